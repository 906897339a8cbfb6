#pragma once

#include "cli/CliContext.h"
#include "store/DataDirectory.h"

#include <iosfwd>

namespace qv::cli {

// merge-conflicts [--dry-run] [--dir DIR]: adds the entries of the conflict copies that a
// file-sync tool left in the data folder to their data files, and moves each copy into the
// folder's "conflicts" folder.
int RunMergeConflicts(std::vector<std::string> args, CliContext& context);

// Tells on `err`, one line per copy, which data files have a conflict copy beside them and how
// to merge them.
void WarnOfConflictCopies(const DataDirectory& directory, std::ostream& err);

} // namespace qv::cli
