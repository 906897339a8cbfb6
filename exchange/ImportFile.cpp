/*
 * Reads an import file whole into a string through POSIX calls. It opens the path, uses fstat to
 * check that it is a regular file no larger than the limit, and then reads until end of file into
 * a buffer that never grows past one byte beyond the limit. Every failure returns through `fail`,
 * and the Closer closes the descriptor on each return.
 */
#include "exchange/ImportFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

ImportFileText ReadImportFile(const std::string& path, std::size_t limit) {
    const auto fail = [](ImportFileText::Problem problem, int error = 0) {
        return ImportFileText{problem, error, {}};
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(ImportFileText::Problem::Unreadable, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(ImportFileText::Problem::Unreadable, errno);
    if (S_ISDIR(info.st_mode))
        return fail(ImportFileText::Problem::Folder);
    if (!S_ISREG(info.st_mode))
        return fail(ImportFileText::Problem::NotRegularFile);
    if (static_cast<unsigned long long>(info.st_size) > limit)
        return fail(ImportFileText::Problem::TooLarge);

    ImportFileText result;
    std::string& text = result.text;
    // One byte more than the reported size, so a file that grew after fstat fills the buffer and
    // reaches the growth check instead of ending early.
    text.assign(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == text.size()) {
            if (size > limit)
                return fail(ImportFileText::Problem::TooLarge);
            // The buffer is capped at limit + 1. Once that much is read, the file is known to
            // exceed the limit: with limit 100, a 101st byte fills the buffer, and the next pass
            // returns TooLarge.
            text.resize(std::min(limit + 1, text.size() * 2 + 4096));
        }
        const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(ImportFileText::Problem::Unreadable, errno);
        }
        size += static_cast<std::size_t>(got);
    }
    if (size > limit)
        return fail(ImportFileText::Problem::TooLarge);
    text.resize(size);
    return result;
}

} // namespace qv
