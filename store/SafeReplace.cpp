#include "store/SafeReplace.h"

#include "store/DataDirectory.h"
#include "store/LineReader.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// An open folder, locked exclusively against other copies of the program while it lives.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_); // closing releases the lock
    }

    // With `wait` false, a lock another process holds fails with EWOULDBLOCK.
    int Acquire(const std::string& folder, bool wait = true) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return errno;
        while (::flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            // A file system without locks still gets the safe rename, only unlocked.
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
                break;
            return errno;
        }
        return 0;
    }
    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Unchanged(const struct stat& a, const struct stat& b) {
    return SameFile(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Removes `path` unless it is absent; the errno value of a failure, else 0.
int RemoveIfPresent(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

// The file a data file path names: the path itself, or the final target of a symbolic link.
int ResolveDataFile(const std::string& path, std::string& target) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno;
    if (!S_ISLNK(info.st_mode)) {
        target = path;
        return 0;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return errno;
    target = resolved;
    return 0;
}

// Where a rewrite makes its scratch file: the data folder's own scratch name, or a unique name
// beside a linked data file's target.
struct ScratchPlace {
    std::string path; // the scratch file itself, or the folder (ending in '/') for a unique name
    bool ownName = true;
};

// Creates the scratch file afresh; sets `path` to the file created, the only one a failure
// may remove.
int CreateScratchFile(const ScratchPlace& place, std::string& path, int& fd) {
    if (place.ownName) {
        path = place.path;
        if (const int error = RemoveIfPresent(path))
            return error;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd < 0 ? errno : 0;
    }
    // Outside the data folder a file called Temp.fil may be the user's own: the scratch file
    // gets a name nobody has (mkostemp creates it with O_EXCL).
    std::string unique = place.path + DataDirectory::kScratchFileName + ".XXXXXX";
    fd = ::mkostemp(unique.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    path = std::move(unique);
    return 0;
}

// One pass: the new content into the scratch file, then the rename. `changed` is set, and
// nothing replaced, when the data file changed on the disk during the pass.
int RewriteOnce(const std::string& target, const ScratchPlace& place, int folderFd,
                const RewriteTransform& transform, const FileOps& ops, bool& changed,
                int& syncError) {
    changed = false;
    struct stat before {};
    if (::stat(target.c_str(), &before) != 0)
        return errno;
    if (S_ISDIR(before.st_mode))
        return EISDIR;
    if (!S_ISREG(before.st_mode))
        return kNotARegularFile; // never read a device or a pipe as a data file
    // A data file its owner made read-only stays as it is: the folder's permission alone would
    // let the rename replace it, and root passes every permission check.
    if ((before.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;

    LineReader source;
    if (!source.Open(target))
        return source.Error();
    struct stat opened {};
    if (::fstat(source.Descriptor(), &opened) != 0)
        return errno;
    if (!Unchanged(before, opened)) {
        changed = true;
        return 0;
    }

    std::string scratch;
    int fd = -1;
    if (const int error = CreateScratchFile(place, scratch, fd))
        return error;

    int error = 0;
    try {
        LineWriter out(fd, ops);
        const bool completed = transform(source, out);
        if (source.Error() != 0)
            error = source.Error();
        else if (!out.Flush())
            error = out.Error();
        else if (!completed)
            error = out.Error() != 0 ? out.Error() : ECANCELED;
    } catch (const std::bad_alloc&) {
        error = ENOMEM; // the scratch file still goes, and the data file stays
    }
    if (error == 0 && ops.fsync(fd) != 0)
        error = errno != 0 ? errno : EIO;
    if (error == 0) {
        if (::fchmod(fd, before.st_mode & 07777) != 0)
            error = errno;
        else if (::geteuid() == 0 && (before.st_uid != 0 || before.st_gid != 0))
            (void)!::fchown(fd, before.st_uid, before.st_gid); // keep the owner's file theirs
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0) {
        struct stat now {};
        if (::stat(target.c_str(), &now) != 0)
            error = errno;
        else if (!Unchanged(opened, now))
            changed = true;
    }
    if (error == 0 && !changed && ops.rename(scratch.c_str(), target.c_str()) != 0)
        error = errno != 0 ? errno : EIO;
    if (error != 0 || changed) {
        ::unlink(scratch.c_str());
        return error;
    }
    // The new file is in place; flushing the folder makes the rename itself durable. Its
    // failure cannot undo the replace, but the change may be lost in a power cut: it is told.
    if (folderFd >= 0 && ops.fsync(folderFd) != 0)
        syncError = errno != 0 ? errno : EIO;
    return 0;
}

} // namespace

RewriteResult RewriteDataFile(const std::string& dataFilePath, const std::string& scratchPath,
                              const RewriteTransform& transform, const FileOps& ops) {
    // A file grown over the size limit must fail its write, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);

    RewriteResult result;
    std::string target;
    if ((result.error = ResolveDataFile(dataFilePath, target)) != 0)
        return result;

    // The one lock is on the folder the file lives in, where the rename happens.
    const std::string targetFolder = FolderOf(target);
    FolderLock lock;
    if ((result.error = lock.Acquire(targetFolder)) != 0)
        return result;
    ScratchPlace place{scratchPath, true};
    struct stat lockedInfo {
    }, dataFolderInfo{};
    if (::fstat(lock.Descriptor(), &lockedInfo) != 0 ||
        ::stat(FolderOf(scratchPath).c_str(), &dataFolderInfo) != 0 ||
        !SameFile(lockedInfo, dataFolderInfo))
        place = ScratchPlace{targetFolder + "/", false};

    for (int attempt = 0; attempt < 2; ++attempt) {
        bool changed = false;
        result.error = RewriteOnce(target, place, lock.Descriptor(), transform, ops, changed,
                                   result.syncError);
        if (result.error != 0)
            return result;
        if (!changed) {
            result.replaced = true;
            return result;
        }
    }
    result.error = kDataFileKeptChanging;
    return result;
}

int RemoveStaleScratchFile(const std::string& scratchPath) {
    FolderLock lock;
    if (const int error = lock.Acquire(FolderOf(scratchPath), false))
        return error == EWOULDBLOCK ? 0 : error; // a rewrite is under way: its file is not stale
    return RemoveIfPresent(scratchPath);
}

} // namespace qv
