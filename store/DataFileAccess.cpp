#include "store/DataFileAccess.h"

#include "ports/Prompter.h"
#include "store/AlmanacFolder.h"
#include "store/DataDirectory.h"
#include "store/FolderLock.h"
#include "store/LineReader.h"
#include "store/SafeReplace.h"
#include "text/Translation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

std::string MissingFileQuestion(const std::string& path) {
    return TrFormat("The file {1} not Found.\nWould you like to create one?", {path});
}

std::string DescribeError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Tr("the disk is full");
    case EROFS:
        return Tr("the folder is on a read-only file system");
    case EACCES:
    case EPERM:
        return Tr("permission denied");
    case EISDIR:
        return Tr("it is a folder, not a file");
    case ENOENT:
        return Tr("it does not exist");
    case EFBIG:
        return Tr("the file is too large");
    case ELOOP:
        return Tr("it is a symbolic link that leads to no file");
    case kNotARegularFile:
        return Tr("it is not a regular file (a pipe, a device or a socket)");
    case kForeignLinkTarget:
        return Tr("it is a symbolic link to a file of another user");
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
        prompter.ShowMessage(
            TrFormat("Unable to read {1}: {2}.", {path, DescribeError(file.Error())}),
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
        // Translators: {1} is a file, {2} why it could not be made.
        prompter.ShowMessage(TrFormat("Unable to create {1}: {2}.", {path, DescribeError(errno)}),
                             MessageIcon::Stop);
        return false;
    }
    ::close(fd);
    // Read through the same checks as a file that was there.
    if (!file.Open(path)) {
        prompter.ShowMessage(
            TrFormat("Unable to read {1}: {2}.", {path, DescribeError(file.Error())}),
            MessageIcon::Stop);
        return false;
    }
    return true;
}

} // namespace qv
