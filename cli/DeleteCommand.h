#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// delete YYYY-MM-DD TEXT [--dir DIR]: removes the entry of that day whose first line TEXT is,
// as the day view's "Delete Item" does with TEXT selected (without asking), and prints the
// removed lines. Never creates a file.
CommandResult RunDelete(const ParsedArguments& arguments, CliContext& context);

} // namespace qv::cli
