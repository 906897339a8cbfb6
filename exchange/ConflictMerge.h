#pragma once

#include "store/ConflictCopies.h"
#include "store/DataFileChange.h"
#include "store/EntryWriter.h"

#include <string>
#include <vector>

namespace qv {

class DataDirectory;
class Prompter;

// What merging one conflict copy into its data file does.
struct ConflictMergePlan {
    ConflictCopy copy;
    std::vector<NewEntry> missing; // the copy's entries the data file lacks, in the copy's order
    int present = 0;               // the copy's entries the data file already holds
    std::string error;             // the copy or the data file could not be read

    bool Ok() const { return error.empty(); }
};

// Compares the copy with its data file. An entry is its first line with its further lines: one
// the data file holds with exactly these lines is present, any other is missing (also when an
// entry of the same first line has other further lines). An entry the copy holds twice is
// counted once.
ConflictMergePlan PlanConflictMerge(const DataDirectory& directory, const ConflictCopy& copy);

// What merging would add, told for a message: the copy's own name and the entries its data file
// lacks, line by line as the day view reads them (the first 40 entries, then how many more).
std::string DescribeConflictMerge(const ConflictMergePlan& plan);

struct ConflictMergeResult {
    int added = 0;          // entries added to the data file
    std::string movedTo;    // where the copy went: "conflicts/<name>", empty when not moved
    std::string error;      // why the merge stopped; the data file and the copy are as they were
                            // unless `added` says otherwise
    bool notSynced = false; // a change is in place but its folder could not be flushed

    bool Ok() const { return error.empty(); }
};

// Adds the missing entries to the data file through the safe change path, then moves the copy
// into the data directory's "conflicts" folder (made when missing) under a name no file there
// has yet. The copy is never deleted: when the entries cannot be added it stays where it is.
ConflictMergeResult MergeConflictCopy(const DataDirectory& directory, Prompter& prompter,
                                      const ConflictMergePlan& plan,
                                      const FileOps& ops = SystemFileOps());

} // namespace qv
