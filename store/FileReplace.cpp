#include "store/FileReplace.h"

#include "store/DataFileAccess.h"
#include "store/FolderLock.h"
#include "store/LineReader.h"
#include "text/Translation.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Creates the scratch file afresh; sets `path` to the file created, the only one a failure may
// remove.
int CreateScratchFile(const FileReplacement& replacement, std::string& path, int& fd) {
    if (replacement.scratchName == ScratchName::Exact) {
        path = replacement.scratch;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return errno;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd < 0 ? errno : 0;
    }
    std::string unique = replacement.scratch + "XXXXXX";
    fd = ::mkostemp(unique.data(), O_CLOEXEC); // O_EXCL, mode 0600
    if (fd < 0)
        return errno;
    path = std::move(unique);
    return 0;
}

bool IsScratchName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

std::string FileResult::Message() const {
    // Translators: {1} is a file, {2} why it could not be written.
    return TrFormat("Unable to write {1}: {2}.", {path, DescribeError(error)});
}

int KeepExistingFile(const std::string& path, const struct stat& info,
                     FileReplacement& replacement) {
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return kNotARegularFile; // never read a device or a pipe as a file of ours
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    replacement.mode = info.st_mode & 07777;
    replacement.setOwner = ::geteuid() == 0 && (info.st_uid != 0 || info.st_gid != 0);
    replacement.owner = info.st_uid;
    replacement.group = info.st_gid;
    return 0;
}

FileResult ReplaceFile(const FileReplacement& replacement) {
    // A file grown over the size limit must fail its write, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const FileOps& ops = replacement.ops != nullptr ? *replacement.ops : SystemFileOps();
    FileResult result;
    result.path = replacement.target;

    std::string scratch;
    int fd = -1;
    if ((result.error = CreateScratchFile(replacement, scratch, fd)) != 0)
        return result;
    int error = replacement.fill ? replacement.fill(fd, ops) : 0;
    if (error == 0 && ops.fsync(fd) != 0)
        error = errno != 0 ? errno : EIO;
    // The mode is set outright: the umask has no say over a data file's permissions.
    if (error == 0 && ::fchmod(fd, replacement.mode) != 0)
        error = errno;
    if (error == 0 && replacement.setOwner)
        (void)!::fchown(fd, replacement.owner, replacement.group); // keep the owner's file theirs
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && replacement.beforeRename)
        error = replacement.beforeRename();
    if (error == 0 && ops.rename(scratch.c_str(), replacement.target.c_str()) != 0)
        error = errno != 0 ? errno : EIO;
    if (error != 0) {
        ::unlink(scratch.c_str());
        result.error = error;
        return result;
    }

    // The new file is in place; flushing the folder makes the rename itself durable. Its
    // failure cannot undo the replace, but the change may be lost in a power cut: it is told.
    int folderFd = replacement.folderFd;
    int opened = -1;
    if (folderFd < 0) {
        opened = ::open(FolderOf(replacement.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folderFd = opened;
    }
    if (folderFd >= 0 && ops.fsync(folderFd) != 0)
        result.syncError = errno != 0 ? errno : EIO;
    if (opened >= 0)
        ::close(opened);
    return result;
}

FileResult ReplaceWholeFile(const std::string& path, std::string_view content, mode_t newFileMode,
                            const FileOps& ops) {
    return ReplaceWholeFileWith(
        path,
        [content](int fd, const FileOps& writeOps) { return WriteAll(fd, content, writeOps); },
        newFileMode, ops);
}

FileResult ReplaceWholeFileWith(const std::string& path,
                                const std::function<int(int fd, const FileOps& ops)>& fill,
                                mode_t newFileMode, const FileOps& ops) {
    FileResult result;
    result.path = path;
    if (path.empty()) {
        result.error = ENOENT;
        return result;
    }
    FileReplacement replacement;
    replacement.target = path;
    replacement.mode = newFileMode & 07777;
    replacement.ops = &ops;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if ((result.error = KeepExistingFile(path, info, replacement)) != 0)
            return result;
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            result.error = errno;
            return result;
        }
        replacement.target = resolved; // replace the file a link points to, not the link
    } else if (errno != ENOENT) {
        result.error = errno;
        return result;
    }

    const std::string folder = FolderOf(replacement.target);
    // The lock guards the clean-up of scratch files; a folder that cannot be locked (or not
    // even be read) is still written, only without that clean-up. A program that must not wait
    // in flock (the desktop program) skips the clean-up while another program holds the lock.
    FolderLock lock;
    if (lock.Acquire(folder, !FolderLockWaiterInstalled()) == 0)
        RemoveStaleScratchFiles(lock, folder, kReplaceScratchPrefix);
    replacement.scratch = folder + "/" + kReplaceScratchPrefix;
    replacement.scratchName = ScratchName::Unique;
    replacement.folderFd = lock.Descriptor();
    replacement.fill = fill;
    result = ReplaceFile(replacement);
    result.path = path;
    return result;
}

void RemoveStaleScratchFiles(const FolderLock& lock, const std::string& folder,
                             std::string_view prefix) {
    if (!lock.Held())
        return;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return;
    const int folderFd = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!IsScratchName(entry->d_name, prefix))
            continue;
        struct stat info {};
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || !Before(info.st_mtim, lock.HeldSince()))
            continue;
        ::unlinkat(folderFd, entry->d_name, 0);
    }
}

} // namespace qv
