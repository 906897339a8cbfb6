#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// upcoming [--days N] [--from YYYY-MM-DD] [--format lines|text] [--dir DIR]: prints the entries
// of the coming days.
CommandResult RunUpcoming(const ParsedArguments& arguments, CliContext& context);

} // namespace qv::cli
