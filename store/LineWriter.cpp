/*
 * Supplies the real system calls behind FileOps and a buffered writer whose bytes all go out
 * through qv::WriteAll. Put() gathers bytes and flushes when they would overflow the buffer. The
 * first failure stays in error_ and blocks every later write.
 */
#include "store/LineWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace qv {

const FileOps& SystemFileOps() {
    // Built once; LineWriter keeps only a reference to its ops, so they must outlive it.
    static const FileOps ops{
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](const char* from, const char* to) { return std::rename(from, to); },
    };
    return ops;
}

LineWriter::LineWriter(int fd, const FileOps& ops)
    : fd_(fd), ops_(ops), buffer_(new char[kBufferSize]) {}

bool LineWriter::WriteLine(std::string_view line) {
    return Put(line) && Put("\r\n");
}

bool LineWriter::Put(std::string_view bytes) {
    if (error_ != 0)
        return false;
    // With 200 KiB buffered, 100 KiB more flushes the 200 KiB and then buffers the new bytes. 300
    // KiB flushes and then goes out directly.
    if (used_ + bytes.size() > kBufferSize) {
        if (!Flush())
            return false;
        if (bytes.size() >= kBufferSize) // a very long line goes out directly
            return WriteAll(bytes.data(), bytes.size());
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
}

bool LineWriter::Flush() {
    if (error_ != 0)
        return false;
    const std::size_t size = used_;
    // used_ is cleared before writing, so a failed buffer is never written again.
    used_ = 0;
    return WriteAll(buffer_.get(), size);
}

bool LineWriter::WriteAll(const char* data, std::size_t size) {
    error_ = qv::WriteAll(fd_, std::string_view(data, size), ops_);
    return error_ == 0;
}

int WriteAll(int fd, std::string_view content, const FileOps& ops) {
    while (!content.empty()) {
        const ssize_t written = ops.write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // A failure that leaves errno at 0 is still reported as an error.
            return errno != 0 ? errno : EIO;
        }
        if (written == 0) // no progress and no reason: treat it as a full disk
            return ENOSPC;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace qv
