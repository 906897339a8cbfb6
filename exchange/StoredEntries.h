#pragma once

#include "store/EntryKind.h"

#include <string>
#include <vector>

namespace qv {

// One entry as the data files hold it: its first line and the continuation lines that follow it,
// byte for byte.
struct StoredEntry {
    EntryKind kind = EntryKind::Birthday;
    int fileMonth = 0; // the month file it stands in, 1..12; 0 for a reminder
    std::string firstLine;
    std::vector<std::string> continuationLines;
};

struct StoredEntriesResult {
    std::vector<StoredEntry> entries; // month files January to December, then the reminders
    std::string error;                // set when a file exists but cannot be read

    bool Ok() const { return error.empty(); }
};

// Reads every entry of the almanac in `dataDirectory` the way the day view reads the files: the
// first empty line ends a file's data, a line of ten characters or fewer (a head without text)
// ends the entry before it and starts none, and lines of a kind that does not belong in the file
// are skipped. A continuation line joins the entry before it when it has the same kind (and,
// for birthdays and events, the same day); other continuation lines are damaged and skipped. A
// missing file holds no entries. Nothing is ever created or changed.
StoredEntriesResult ReadStoredEntries(const std::string& dataDirectory);
// The entries of one data file read the same way: the month file of `fileMonth`, or with 0 the
// reminder file, whatever its name.
StoredEntriesResult ReadStoredFile(const std::string& path, int fileMonth);

} // namespace qv
