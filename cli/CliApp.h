#pragma once

#include "cli/CliContext.h"

#include <string>
#include <vector>

namespace qv::cli {

// Runs one command line (without the program name) and returns the exit status.
int RunCli(std::vector<std::string> args, CliContext& context);

} // namespace qv::cli
