#include "store/DataFileAccess.h"

#include "ports/Prompter.h"
#include "store/AlmanacFolder.h"
#include "store/DataDirectory.h"
#include "store/FolderLock.h"
#include "store/LineReader.h"
#include "store/SafeReplace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

std::string MissingFileQuestion(const std::string& path) {
    return "The file " + path + " not Found.\nWould you like to create one?";
}

std::string DescribeError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EROFS:
        return "the folder is on a read-only file system";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "it is a folder, not a file";
    case ENOENT:
        return "it does not exist";
    case EFBIG:
        return "the file is too large";
    case ELOOP:
        return "it is a symbolic link that leads to no file";
    case kNotARegularFile:
        return "it is not a regular file (a pipe, a device or a socket)";
    case kForeignLinkTarget:
        return "it is a symbolic link to a file of another user";
    default:
        return std::strerror(error);
    }
}

bool OpenDataFileForReading(const std::string& path, const std::string& question,
                            const std::string& createDirectory, Prompter& prompter,
                            LineReader& file, bool ask) {
    // Folders, pipes and devices are refused here, without waiting on them.
    if (file.Open(path))
        return true;
    if (file.Error() != ENOENT) {
        prompter.ShowMessage("Unable to read " + path + ": " + DescribeError(file.Error()) + ".",
                             MessageIcon::Stop);
        return false;
    }
    if (ask && !prompter.AskYesNo(question, MessageIcon::Question))
        return false;
    if (!createDirectory.empty())
        ::mkdir(createDirectory.c_str(), 0700); // one level; an existing folder is fine
    // A new data file gets the mode its companions have, whatever the umask. Never truncate: a
    // file that appeared meanwhile is simply opened.
    const mode_t mode = DataFileMode(DataDirectory(FolderOf(path)));
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd >= 0)
        ::fchmod(fd, mode);
    else if (errno == EEXIST)
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        prompter.ShowMessage("Unable to create " + path + ": " + DescribeError(errno) + ".",
                             MessageIcon::Stop);
        return false;
    }
    ::close(fd);
    // Read through the same checks as a file that was there.
    if (!file.Open(path)) {
        prompter.ShowMessage("Unable to read " + path + ": " + DescribeError(file.Error()) + ".",
                             MessageIcon::Stop);
        return false;
    }
    return true;
}

} // namespace qv
