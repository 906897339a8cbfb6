#pragma once

#include "store/LineWriter.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

struct stat;

namespace qv {

class FolderLock;

// How a file operation ended: 0, or the errno value of the failure and the file it concerns.
struct FileResult {
    int error = 0;
    std::string path;
    // errno value of a failed flush of the folder after the rename: the new file is in place,
    // but the change may not survive a power cut. 0 when the flush succeeded.
    int syncError = 0;

    bool Ok() const { return error == 0; }
    // "Unable to write <path>: <reason>."
    std::string Message() const;
};

// Where the scratch file of a replace is made.
enum class ScratchName {
    Exact,  // exactly the scratch path; a stale file of that name is removed first
    Unique, // the scratch path is a prefix: six letters or digits make a name nobody has
};

// One replace of a whole file: the new content goes into a scratch file beside the target, is
// flushed to the disk, given the target's mode (and owner) and renamed over the target; then the
// folder is flushed so that the rename itself lasts through a power cut.
struct FileReplacement {
    std::string target;  // the file replaced: a real path, never a symbolic link
    std::string scratch; // in the target's folder, so that the rename stays on one file system
    ScratchName scratchName = ScratchName::Unique;
    mode_t mode = 0600; // set on the new file whatever the umask
    bool setOwner = false;
    uid_t owner = 0;
    gid_t group = 0;
    // The target's folder, open (and locked) by the caller; -1 to have it opened for the flush.
    int folderFd = -1;
    const FileOps* ops = nullptr; // the system's when null
    // Writes the new content into the open scratch file: 0, or the errno value of a failure.
    std::function<int(int fd, const FileOps& ops)> fill;
    // Runs just before the rename: any value but 0 stops the replace (it is the result's error).
    std::function<int()> beforeRename;
};

// Makes `replacement` keep the mode and owner of the existing file at `path` (whose status is
// `info`), after checking that the file may be replaced: the errno value of a refusal, else 0.
// A folder is refused with EISDIR, anything else that is not a regular file with
// kNotARegularFile, a file without any write permission bit with EACCES (root too: the folder's
// permission alone would let the rename replace it) and one this user may not write with the
// reason it may not.
int KeepExistingFile(const std::string& path, const struct stat& info,
                     FileReplacement& replacement);

// Replaces the file. On any failure before the rename the scratch file is removed and the target
// is left exactly as it was.
FileResult ReplaceFile(const FileReplacement& replacement);

// Writes `content` to `path` so that the file is either replaced whole or left exactly as it
// was, holding the lock of its folder meanwhile. A symbolic link is followed (the link stays).
// An existing file keeps its mode and owner; a new one gets `newFileMode`, whatever the umask.
// An existing file that may not be replaced is refused as KeepExistingFile tells. Scratch files a
// killed replace left in that folder are removed first.
FileResult ReplaceWholeFile(const std::string& path, std::string_view content,
                            mode_t newFileMode = 0600, const FileOps& ops = SystemFileOps());

// The same for content made while it is written: `fill` writes it into the open scratch file
// and returns 0, or an errno value that leaves the file as it was.
FileResult ReplaceWholeFileWith(const std::string& path,
                                const std::function<int(int fd, const FileOps& ops)>& fill,
                                mode_t newFileMode = 0600, const FileOps& ops = SystemFileOps());

// Removes what killed writers left in `folder`: regular files named `prefix` and six letters or
// digits, last changed before `lock` (the lock of `folder`) was taken; no writer of ours is busy
// there meanwhile. Nothing is removed while the lock is not held.
void RemoveStaleScratchFiles(const FolderLock& lock, const std::string& folder,
                             std::string_view prefix);

// The scratch prefix of a whole-file replace.
inline constexpr const char* kReplaceScratchPrefix = ".quorvane-";

} // namespace qv
