#pragma once

#include "store/EntryKind.h"
#include "store/FolderLock.h"
#include "store/LineWriter.h"
#include "store/SafeReplace.h"
#include "text/Translation.h"

#include <string>

namespace qv {

class DataDirectory;
class Prompter;

// How a change to a data file ended.
struct FileChange {
    enum class Status {
        Done,     // the data file was replaced with its new content
        Declined, // the file was missing and the user did not want it created (or it could not
                  // be opened or created, or it links to another user's file; the user has been
                  // told why)
        NotFound, // the entry to remove was not in the file: the file stays as it was
        Failed,   // the rewrite failed: the file stays as it was
    };
    Status status = Status::Failed;
    int error = 0;     // errno of a failure
    int syncError = 0; // Done, but the folder could not be flushed (the user has been told)
    std::string path;  // the data file; empty when the month was not one of 1..12

    // The user gave up waiting while another program was writing: nothing was written, and
    // nothing is to be reported as an error.
    bool Abandoned() const { return status == Status::Failed && error == kLockWaitCancelled; }
};

// What a change does when its data file is missing.
enum class MissingFile {
    Ask,    // asks the user whether to create it
    Create, // creates it without a question: the user asked for this change to be written
};

// The data file that holds entries of `kind`: the reminder file, or the month file of `month`.
// Empty for a birthday or event month outside 1..12.
std::string DataFileFor(const DataDirectory& directory, EntryKind kind, int month);

// The one way a data file is changed. Opens the data file of `kind` and `month`; a missing one
// is created (a month file together with the data directory) only after the user agrees, or
// without a question when `missing` is MissingFile::Create. Then
// it is rewritten safely through `transform`; a transform that gives up (returns false) without
// a write error fails with ECANCELED. A declined or failed change leaves the file as it was and
// leaves no scratch file behind; nothing is shown to the user but the question, the reason a
// file could not be opened and, after a change whose folder could not be flushed to the disk,
// NotSyncedMessage.
FileChange ChangeDataFile(const DataDirectory& directory, EntryKind kind, int month,
                          Prompter& prompter, const RewriteTransform& transform,
                          const FileOps& ops = SystemFileOps(),
                          MissingFile missing = MissingFile::Ask);

// Why a change failed, for the user ("the disk is full", ...).
std::string FailureReason(int error);
// "No changes made due to error.", with the reason of a failure on a second line.
std::string NoChangesMessage(int error);
// What the user is told when a change is in place but its folder could not be flushed to the
// disk, so that it may not survive a power cut.
std::string NotSyncedMessage(int error);
// "Unable to save <path>: <reason>."
std::string UnableToSaveMessage(const std::string& path, int error);
// "No changes made due to error.", then on a second line the file and why, as
// UnableToSaveMessage says them; NoChangesMessage when no file is known.
std::string NoChangesToFileMessage(const std::string& path, int error);

// The catalog's key of the message; Tr() gives it in the user's language where shown.
inline constexpr const char* kNoChangesText = QV_MESSAGE("No changes made due to error.");

} // namespace qv
