/*
 * Implements ReplaceWholeFile in one pass. It checks any existing file and takes its mode and
 * resolved target. A scratch file in the target's folder then receives the content through
 * WriteAll, gets that mode, is flushed, closed and renamed over the target. A failure after the
 * scratch file exists removes it and returns the first errno seen.
 */
#include "exchange/WholeFileReplace.h"

#include "store/LineReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Writes everything, continuing short and interrupted writes. 0 or the errno value.
int WriteAll(int fd, std::string_view content) {
    // A write may take fewer bytes than asked, so the bytes written are dropped from the front and
    // the loop goes on until nothing is left; empty content writes nothing and returns 0.
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Folder part of a path: "notes.ics" gives ".", "/notes" gives "/", "a/b/c" gives "a/b".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode() {
    // The umask can only be read by setting it, so it is set to 0 and restored at once; with a
    // mask of 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

int ReplaceWholeFile(const std::string& path, std::string_view content) {
    if (path.empty())
        return ENOENT;
    std::string target = path;
    mode_t mode = NewFileMode();
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return EISDIR;
        if (!S_ISREG(info.st_mode))
            return kNotARegularFile;
        if ((info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
            return EACCES;
        // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits before
        // they go to fchmod.
        mode = info.st_mode & 07777;
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr)
            return errno;
        target = resolved; // replace the file a link points to, not the link
    } else if (errno != ENOENT) {
        return errno;
    }

    // The scratch file is made in the target's own folder, so the rename never crosses file
    // systems.
    const std::string folder = FolderOf(target);
    std::string scratch = folder + "/.quorvane-XXXXXX";
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, content);
    if (error == 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Close runs even after a failed write, so the descriptor is not left open; its error counts
    // only when nothing failed before it.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(scratch.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(scratch.c_str());
        return error;
    }
    // The rename is in place; flushing the folder makes it last through a power cut.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return 0;
}

} // namespace qv
