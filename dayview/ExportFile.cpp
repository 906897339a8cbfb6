#include "dayview/ExportFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

namespace {

int WriteAll(int fd, const std::string& bytes, const FileOps& ops) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno != 0 ? errno : EIO;
        }
        if (written == 0)
            return EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace

int WriteExportFile(const std::string& path, std::string_view text, const FileOps& ops) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }

    // Non-blocking only for the open: a named pipe without a reader fails instead of hanging.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return errno;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int error = WriteAll(fd, bytes, ops);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace qv
