#pragma once

#include "store/FileReplace.h"
#include "store/LineWriter.h"

#include <cerrno>
#include <functional>
#include <string>

namespace qv {

class DataDirectory;
class LineReader;

// Produces the new content of a data file from its current content: reads `source` line by
// line and writes the new lines through `out`. Returns false to give up (nothing is replaced).
// It runs a second time, on a fresh source, when the data file changed on the disk meanwhile.
using RewriteTransform = std::function<bool(LineReader& source, LineWriter& out)>;

// The file operations' result (errno, path, folder flush) and whether the file was replaced.
struct RewriteResult : FileResult {
    bool replaced = false;
};

// Rewrites one data file safely. While an exclusive lock on the folder that holds the data file
// is taken (one lock only, so that two data folders whose files link into each other cannot
// wait on each other), the new content is streamed into a scratch file, flushed to the disk,
// given the data file's mode and renamed over the data file, and the folder is flushed too. If
// the data file changed on the disk meanwhile, the rewrite starts over once from its new
// content.
//
// The scratch file is `scratchPath` (Temp.fil in the data folder; a stale one from a crash is
// removed first). A data file that is a symbolic link is replaced at its target (the link
// stays); when the target lies in another folder, the scratch file is made beside the target
// under a fresh unique name, so that the rename stays within one file system and no file of
// the user's is ever removed or written over.
//
// On any failure before the rename the scratch file is removed and the data file is left
// exactly as it was; the result tells the errno value. A read error on the data file is a
// failure too: a shortened copy never replaces it. A data file without write permission (no
// write bit at all, or none for this user) is refused with EACCES, for root as well; one that is
// not a regular file with EISDIR or kNotARegularFile; a link whose target belongs to another user
// (see CheckLinkTargetOwner) with kForeignLinkTarget.
RewriteResult RewriteDataFile(const std::string& dataFilePath, const std::string& scratchPath,
                              const RewriteTransform& transform,
                              const FileOps& ops = SystemFileOps());

// Told of every data file a rewrite of this process is about to replace, once its folder's lock
// is held: what it reads there then is what the rewrite starts from, whatever another program
// wrote before.
class RewriteWatcher {
public:
    virtual ~RewriteWatcher() = default;
    virtual void BeforeRewrite(const std::string& dataFilePath) = 0;
};
// Makes `watcher` the one told (null: none); returns the one before.
RewriteWatcher* WatchRewrites(RewriteWatcher* watcher);

// Removes a scratch file a killed rewrite left at `scratchPath`, under the folder's lock; a
// rewrite under way (the lock is held) is left alone. The errno value of a failure, else 0.
int RemoveStaleScratchFile(const std::string& scratchPath);
// The same for a whole data folder: its own scratch file, and the uniquely named ones a killed
// rewrite of a linked data file left beside the link's target.
void RemoveStaleScratchFiles(const DataDirectory& directory);

// A data file that is a symbolic link is rewritten at its target only when the target belongs
// to the running user or to the owner of `dataFolder`, so that a privileged run never rewrites
// someone else's file through a link another user made. kForeignLinkTarget (with the reason in
// `message`, naming the target's owner, the user and the folder's owner) when it does not.
int CheckLinkTargetOwner(const std::string& dataFilePath, const std::string& dataFolder,
                         std::string* message);

// errno value reported when the data file kept changing while it was being rewritten.
inline constexpr int kDataFileKeptChanging = EAGAIN;
// errno value reported for a linked data file whose target belongs to another user.
inline constexpr int kForeignLinkTarget = EREMCHG;

} // namespace qv
