#include "store/SafeReplace.h"

#include "store/DataDirectory.h"
#include "store/LineReader.h"

#include "store/FileReplace.h"
#include "store/FolderLock.h"
#include "text/Translation.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

std::atomic<RewriteWatcher*> rewriteWatcher{nullptr};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Unchanged(const struct stat& a, const struct stat& b) {
    return SameFile(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The file a data file path names: the path itself, or the final target of a symbolic link.
int ResolveDataFile(const std::string& path, std::string& target, bool& linked) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno;
    linked = S_ISLNK(info.st_mode);
    if (!linked) {
        target = path;
        return 0;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return errno;
    target = resolved;
    return 0;
}

std::string UserName(uid_t uid) {
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return found->pw_name;
    // Translators: a user without a name, by number.
    return TrFormat("user {1}", {std::to_string(uid)});
}

// Where a rewrite makes its scratch file: the data folder's own scratch name, or a unique name
// beside a linked data file's target.
struct ScratchPlace {
    std::string path; // the scratch file itself, or the prefix of a unique name
    bool ownName = true;
};

// One pass: the new content into the scratch file, then the rename. `changed` is set, and
// nothing replaced, when the data file changed on the disk during the pass.
int RewriteOnce(const std::string& target, const ScratchPlace& place, int folderFd,
                const RewriteTransform& transform, const FileOps& ops, bool& changed,
                int& syncError) {
    changed = false;
    struct stat before {};
    if (::stat(target.c_str(), &before) != 0)
        return errno;
    FileReplacement replacement;
    if (const int refused = KeepExistingFile(target, before, replacement))
        return refused;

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

    replacement.target = target;
    replacement.scratch = place.path;
    replacement.scratchName = place.ownName ? ScratchName::Exact : ScratchName::Unique;
    replacement.folderFd = folderFd;
    replacement.ops = &ops;
    replacement.fill = [&](int fd, const FileOps& writeOps) {
        int error = 0;
        try {
            LineWriter out(fd, writeOps);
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
        return error;
    };
    replacement.beforeRename = [&] {
        struct stat now {};
        if (::stat(target.c_str(), &now) != 0)
            return errno;
        if (Unchanged(opened, now))
            return 0;
        changed = true;
        return kDataFileKeptChanging;
    };
    const FileResult replaced = ReplaceFile(replacement);
    syncError = replaced.syncError;
    return changed ? 0 : replaced.error;
}

} // namespace

int CheckLinkTargetOwner(const std::string& dataFilePath, const std::string& dataFolder,
                         std::string* message) {
    struct stat link {};
    if (::lstat(dataFilePath.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return 0;
    struct stat target {
    }, folder{};
    if (::stat(dataFilePath.c_str(), &target) != 0 || ::stat(dataFolder.c_str(), &folder) != 0)
        return 0; // a link that leads nowhere fails on its own
    const uid_t user = ::geteuid();
    if (target.st_uid == user || target.st_uid == folder.st_uid)
        return 0;
    if (message != nullptr) {
        char resolved[PATH_MAX];
        const std::string targetPath =
            ::realpath(dataFilePath.c_str(), resolved) != nullptr ? resolved : dataFilePath;
        // Translators: {1} is the data file, {2} the file it leads to, {3} that file's owner,
        // {4} the user, {5} the owner of the data folder.
        *message = TrFormat("Unable to save {1}: it is a symbolic link to {2}, which belongs to "
                            "{3}, neither to you ({4}) nor to the owner of the data folder ({5}).",
                            {dataFilePath, targetPath, UserName(target.st_uid), UserName(user),
                             UserName(folder.st_uid)});
    }
    return kForeignLinkTarget;
}

RewriteWatcher* WatchRewrites(RewriteWatcher* watcher) {
    return rewriteWatcher.exchange(watcher);
}

RewriteResult RewriteDataFile(const std::string& dataFilePath, const std::string& scratchPath,
                              const RewriteTransform& transform, const FileOps& ops) {
    RewriteResult result;
    result.path = dataFilePath;
    std::string target;
    bool linked = false;
    if ((result.error = ResolveDataFile(dataFilePath, target, linked)) != 0)
        return result;

    // The one lock is on the folder the file lives in, where the rename happens. Nothing is
    // written before it is held, so a wait the user gives up leaves everything as it was.
    const std::string targetFolder = FolderOf(target);
    FolderLock lock;
    if ((result.error = AcquireForChange(lock, targetFolder)) != 0)
        return result;
    // Checked under the lock, on the file that is about to be replaced.
    if (linked &&
        (result.error = CheckLinkTargetOwner(dataFilePath, FolderOf(scratchPath), nullptr)) != 0)
        return result;
    if (RewriteWatcher* watcher = rewriteWatcher.load())
        watcher->BeforeRewrite(dataFilePath);

    ScratchPlace place{scratchPath, true};
    struct stat lockedInfo {
    }, dataFolderInfo{};
    if (::fstat(lock.Descriptor(), &lockedInfo) != 0 ||
        ::stat(FolderOf(scratchPath).c_str(), &dataFolderInfo) != 0 ||
        !SameFile(lockedInfo, dataFolderInfo)) {
        // Outside the data folder a file called Temp.fil may be the user's own: the scratch file
        // gets a name nobody has, and what a killed rewrite left there goes first.
        const std::string prefix = std::string(DataDirectory::kScratchFileName) + ".";
        RemoveStaleScratchFiles(lock, targetFolder, prefix);
        place = ScratchPlace{targetFolder + "/" + prefix, false};
    }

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
    if (::unlink(scratchPath.c_str()) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

void RemoveStaleScratchFiles(const DataDirectory& directory) {
    RemoveStaleScratchFile(directory.ScratchFilePath());
    const std::string prefix = std::string(DataDirectory::kScratchFileName) + ".";
    for (int month = 0; month <= DataDirectory::kMonths; ++month) {
        const std::string path =
            month == 0 ? directory.ReminderFilePath() : directory.MonthFilePath(month);
        std::string target;
        bool linked = false;
        if (ResolveDataFile(path, target, linked) != 0 || !linked)
            continue;
        FolderLock lock;
        const std::string folder = FolderOf(target);
        // Not while a rewrite is under way there (nor where no lock tells that none is).
        if (lock.Acquire(folder, false) == 0)
            RemoveStaleScratchFiles(lock, folder, prefix);
    }
}

} // namespace qv
