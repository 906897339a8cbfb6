#pragma once

#include "store/DataFileChange.h"
#include "store/EntryWriter.h"

#include <string>
#include <vector>

namespace qv {

class DataDirectory;
class Prompter;

struct EntryBatchResult {
    int added = 0;          // entries now in the almanac
    std::string error;      // why a data file could not be changed; its entries are not added
    bool notSynced = false; // a change is in place but its folder could not be flushed

    bool Ok() const { return error.empty(); }
};

// Why a batch could not change the data file of `month` (0: the reminder file), for its error:
// the file's path, or "month N" before it has one, and the reason; `readError` is the errno value
// of a failed read of the file, when that was what stopped the change.
std::string BatchChangeError(const FileChange& change, int month, int readError = 0);

// Adds the entries to their data files, each file rewritten once and safely through
// ChangeDataFile, every entry placed as the editor places it; entries that tie keep their order.
// A missing data file is created without asking (the user asked for the change); messages go to
// `prompter`. Stops at the first file that cannot be changed; the files done before it keep
// their entries.
EntryBatchResult AddEntries(const DataDirectory& directory, Prompter& prompter,
                            const std::vector<NewEntry>& entries,
                            const FileOps& ops = SystemFileOps());

} // namespace qv
