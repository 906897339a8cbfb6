#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// show [YYYY-MM-DD] [--dir DIR]: prints the day's text.
CommandResult RunShow(const ParsedArguments& arguments, CliContext& context);

} // namespace qv::cli
