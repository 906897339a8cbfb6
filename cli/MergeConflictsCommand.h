#pragma once

#include "cli/CliContext.h"
#include "store/DataDirectory.h"

namespace qv::cli {

// merge-conflicts [--dry-run] [--dir DIR]: adds the entries of the conflict copies that a
// file-sync tool left in the data folder to their data files, and moves each copy into the
// folder's "conflicts" folder.
CommandResult RunMergeConflicts(const ParsedArguments& arguments, CliContext& context);

// Tells on the error stream, one line per copy after the running command's prefix, which data
// files have a conflict copy beside them and how to merge them.
void WarnOfConflictCopies(const CliContext& context, const DataDirectory& directory);

} // namespace qv::cli
