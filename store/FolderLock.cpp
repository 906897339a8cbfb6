#include "store/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv {

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

int FolderLock::Acquire(const std::string& folder, bool wait) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return errno;
    // Exclusive on both paths: a shared lock here would let two writers in together.
    const int operation = wait ? LOCK_EX : LOCK_EX | LOCK_NB;
    while (::flock(fd_, operation) != 0) {
        if (errno == EINTR)
            continue;
        // A file system without locks still gets the safe rename, only unlocked.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
            return 0;
        return errno;
    }
    held_ = true;
    ::clock_gettime(CLOCK_REALTIME, &heldSince_);
    return 0;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace qv
