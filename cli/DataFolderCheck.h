#pragma once

#include "cli/CliContext.h"
#include "store/DataDirectory.h"

#include <string>

namespace qv::cli {

// The command-line tool never creates a data folder: a missing one is far more often a wrong or
// damaged setting than a wish, and a relative setting would make it below the working folder.
// Done when `directory` exists; otherwise an error telling which folder is missing and how to
// set another.
CommandResult CheckDataFolder(const DataDirectory& directory);

// Whether a data file that could not be opened is missing (a warning: the almanac has no entries
// there yet) rather than unreadable (an error).
bool IsMissing(const std::string& path);

// A day whose month file could not be read: nothing found, with a warning, when the file is
// missing (that month has no entries yet); an error when it is there but unreadable (the reason
// has been written).
CommandResult MonthFileNotRead(CliContext& context, const DataDirectory& directory, int month);

// A path as the user can read it: control characters (a line break from a damaged setting, say)
// are shown as escapes.
std::string Printable(const std::string& path);

} // namespace qv::cli
