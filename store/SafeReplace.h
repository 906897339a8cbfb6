#pragma once

#include "store/LineWriter.h"

#include <cerrno>
#include <functional>
#include <string>

namespace qv {

class LineReader;

// Produces the new content of a data file from its current content: reads `source` line by
// line and writes the new lines through `out`. Returns false to give up (nothing is replaced).
// It runs a second time, on a fresh source, when the data file changed on the disk meanwhile.
using RewriteTransform = std::function<bool(LineReader& source, LineWriter& out)>;

struct RewriteResult {
    bool replaced = false;
    int error = 0; // errno of the failure when not replaced
};

// Rewrites one data file safely. While an exclusive lock on the data directory is held, the new
// content is streamed into the scratch file (created afresh; a stale one from a crash is
// removed first), flushed to the disk, given the data file's mode and renamed over the data
// file, and the directory is flushed too. If the data file changed on the disk meanwhile, the
// rewrite starts over once from its new content.
//
// On any failure before the rename the scratch file is removed and the data file is left
// exactly as it was; the result tells the errno value. A read error on the data file is a
// failure too: a shortened copy never replaces it. A data file without write permission (no
// write bit at all, or none for this user) is refused with EACCES, for root as well. A data file
// that is a symbolic link is replaced at its target (the link stays); when the target lies in
// another folder, the scratch file of the same name is made beside the target, so that the rename
// stays within one file system.
RewriteResult RewriteDataFile(const std::string& dataFilePath, const std::string& scratchPath,
                              const RewriteTransform& transform,
                              const FileOps& ops = SystemFileOps());

// errno value reported when the data file kept changing while it was being rewritten.
inline constexpr int kDataFileKeptChanging = EAGAIN;

} // namespace qv
