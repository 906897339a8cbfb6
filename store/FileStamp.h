#pragma once

#include <cstdint>
#include <string>

namespace qv {

// What tells two versions of a file apart without reading them: every replace puts a new file
// in place (another inode) and every write changes the size or the time of the last change.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` (a symbolic link is followed); one that does not exist when it
// cannot be looked at.
FileStamp StampOf(const std::string& path);
// The stamp of an open file.
FileStamp StampOf(int fd);

} // namespace qv
