#pragma once

#include "cli/CliContext.h"

namespace qv::cli {

// search TEXT [--dir DIR]: lists every entry holding TEXT, regardless of case, one line each:
// when it happens, a tab, its kind, a tab, its first line's text; each further line of the entry
// follows on a line of its own after a tab. Exit status 0 when something was found, 1 when
// nothing was (with no output), 2 on an error (an unreadable data file is named on the error
// stream; a missing one is skipped).
CommandResult RunSearch(const ParsedArguments& arguments, CliContext& context);

} // namespace qv::cli
