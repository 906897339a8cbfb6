#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// show [YYYY-MM-DD] [--dir DIR]: prints the day's text.
int RunShow(std::vector<std::string> args, CliContext& context);

} // namespace qv::cli
