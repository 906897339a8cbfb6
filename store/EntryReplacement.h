#pragma once

#include "store/DataFileChange.h"
#include "store/EntryWriter.h"

#include <optional>
#include <string>

namespace qv {

// Where an edited entry was read from: its kind and, for a birthday or event, the month file.
struct StoredPlace {
    EntryKind kind = EntryKind::Birthday;
    int month = 0;
};

// The file an entry's first line names: its kind letter and month (a reminder's month is not
// used).
StoredPlace PlaceOfLine(std::string_view firstLine);

// What storing an edited entry did.
struct EntryReplacement {
    FileChange write;                  // the edited entry in its data file
    std::optional<FileChange> removal; // the old entry out of its own file, after a move
    std::vector<std::string> removedLines;

    // The entry was written, but its old copy could not be taken out of the file it was in.
    bool OldCopyLeft() const {
        return removal && removal->status != FileChange::Status::Done &&
               removal->status != FileChange::Status::NotFound;
    }
};

// Stores `entry` in place of the entry whose first line is `replacedFirstLine`, read from
// `oldPlace`. When the entry stays in the same data file, one rewrite replaces it there. When
// it moved to another file (another month or kind), it is written there first and only then
// removed from its old file, each with a safe rewrite: a failure can leave both copies, never
// none. A new entry (empty `replacedFirstLine`) is only written.
EntryReplacement ReplaceEntry(const DataDirectory& directory, Prompter& prompter,
                              const NewEntry& entry, const std::string& replacedFirstLine,
                              StoredPlace oldPlace, const FileOps& ops = SystemFileOps());

// What the user is told when the moved entry's old copy stayed in `path`.
std::string OldCopyLeftMessage(const std::string& path, int error);

} // namespace qv
