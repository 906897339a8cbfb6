#include "store/LineReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

namespace {
std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}
} // namespace

LineReader::~LineReader() {
    Close();
}

bool LineReader::Open(const std::string& path) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    Adopt(fd);
    return true;
}

void LineReader::Adopt(int fd) {
    Close();
    fd_ = fd;
    error_ = 0;
    pos_ = end_ = 0;
    carry_.clear();
}

void LineReader::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
}

bool LineReader::Fill() {
    if (fd_ < 0)
        return false;
    if (!buffer_)
        buffer_.reset(new char[kBufferSize]);
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.get(), kBufferSize);
        if (got > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0)
            return false;
        if (errno != EINTR) {
            error_ = errno;
            return false;
        }
    }
}

bool LineReader::Next(std::string_view& line) {
    bool spansRefill = false;
    carry_.clear();
    for (;;) {
        if (pos_ == end_ && !Fill()) {
            if (spansRefill && error_ == 0) {
                line = WithoutCarriageReturn(carry_);
                return true;
            }
            return false;
        }
        const char* start = buffer_.get() + pos_;
        const std::size_t available = end_ - pos_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        if (newline != nullptr) {
            const auto length = static_cast<std::size_t>(newline - start);
            pos_ += length + 1;
            if (spansRefill) {
                carry_.append(start, length);
                line = WithoutCarriageReturn(carry_);
            } else {
                line = WithoutCarriageReturn(std::string_view(start, length));
            }
            return true;
        }
        carry_.append(start, available);
        pos_ = end_;
        spansRefill = true;
    }
}

} // namespace qv
