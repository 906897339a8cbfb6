#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// add birthday|event|reminder ... TEXT [--dir DIR]: writes a new entry into its data file, the
// same way the editor's Apply does.
CommandResult RunAdd(const ParsedArguments& arguments, CliContext& context);

} // namespace qv::cli
