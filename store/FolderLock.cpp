#include "store/FolderLock.h"

#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv {

namespace {

std::atomic<FolderLockWaiter*> installedWaiter{nullptr};

} // namespace

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

int FolderLock::Acquire(const std::string& folder, bool wait) {
    if (held_)
        return 0;
    if (fd_ < 0)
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
        const int error = errno;
        // A folder that is not locked is not kept open: the next try opens it afresh, and
        // nobody takes its descriptor for one that guards the folder.
        ::close(fd_);
        fd_ = -1;
        return error;
    }
    held_ = true;
    ::clock_gettime(CLOCK_REALTIME, &heldSince_);
    return 0;
}

FolderLockWaiter* InstallFolderLockWaiter(FolderLockWaiter* waiter) {
    return installedWaiter.exchange(waiter);
}

bool FolderLockWaiterInstalled() {
    return installedWaiter.load() != nullptr;
}

int AcquireForChange(FolderLock& lock, const std::string& folder) {
    FolderLockWaiter* waiter = installedWaiter.load();
    if (waiter == nullptr)
        return lock.Acquire(folder);
    const int tried = lock.TryAcquire(folder);
    if (tried != kFolderBusy)
        return tried;
    return waiter->Wait(lock, folder);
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
