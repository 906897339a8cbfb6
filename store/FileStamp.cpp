/*
 * Reads a file's device, inode, size and change time by path or open descriptor, so that two
 * versions of the file can be compared.
 */
#include "store/FileStamp.h"

#include <sys/stat.h>

namespace qv {

namespace {

FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    // Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

} // namespace

FileStamp StampOf(const std::string& path) {
    struct stat info {};
    // A failed stat gives the default stamp, whose exists is false.
    return ::stat(path.c_str(), &info) == 0 ? StampOf(info) : FileStamp();
}

FileStamp StampOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? StampOf(info) : FileStamp();
}

} // namespace qv
