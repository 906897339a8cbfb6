/*
 * Reads a descriptor in fixed blocks into one buffer and cuts it into lines at each LF. A line
 * that lies whole in the buffer is returned as a view into it, and one that spans a refill as a
 * view into carry_. pos_ and end_ mark the unread part of the buffer, and Fill() overwrites that
 * buffer from its start, so a line crossing a refill must be copied out first. A line longer than
 * kMaxLineLength leaves inLongLine_ set, and NextPiece() drains its rest, through CopyRestOfLine()
 * or at the start of the following Next().
 */
#include "store/LineReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {
// Strips one CR only, so "a\r\r" keeps one CR as part of the line.
std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// A lasting byte for NextPiece() to point a one-byte piece at, because the held CR's own buffer
// byte may already have been overwritten by a refill.
constexpr char kCarriageReturn = '\r';
} // namespace

LineReader::~LineReader() {
    Close();
}

bool LineReader::Open(const std::string& path) {
    // Releases any earlier descriptor first, so a failed Open leaves the reader closed.
    Close();
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    struct stat info {};
    int problem = 0;
    if (::fstat(fd, &info) != 0)
        problem = errno;
    else if (S_ISDIR(info.st_mode))
        problem = EISDIR;
    else if (!S_ISREG(info.st_mode))
        problem = kNotARegularFile;
    if (problem != 0) {
        ::close(fd);
        error_ = problem;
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

bool LineReader::Rewind() {
    if (fd_ < 0)
        return false;
    // lseek returns the new offset, so any result other than 0 counts as a failure.
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        error_ = errno;
        return false;
    }
    error_ = 0;
    pos_ = end_ = 0;
    // Buffered bytes and carried text belong to the old position and are dropped, so the next
    // Fill() reads from the file's start.
    carry_.clear();
    overlong_ = inLongLine_ = heldCarriageReturn_ = false;
    return true;
}

void LineReader::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
    overlong_ = inLongLine_ = heldCarriageReturn_ = false;
}

// Each successful call replaces the whole buffer, which invalidates views handed out earlier. At
// end of file it returns false and leaves error_ untouched, which is how callers tell the end of
// the file from a read error.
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
    if (inLongLine_) { // the caller passed over the rest of an overlong line
        std::string_view piece;
        while (NextPiece(piece)) {
        }
        // A read error while draining ends reading here, with Error() set.
        if (error_ != 0)
            return false;
    }
    overlong_ = false;
    bool spansRefill = false;
    carry_.clear();
    for (;;) {
        if (pos_ == end_ && !Fill()) {
            // Bytes carried at end of file form a last line that has no line end. With nothing
            // carried, nothing is left.
            if (spansRefill && error_ == 0) {
                line = WithoutCarriageReturn(carry_);
                overlong_ = line.size() > kMaxLineLength;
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
            overlong_ = line.size() > kMaxLineLength;
            return true;
        }
        // One byte more than the limit may be the CR of the line end.
        if (carry_.size() + available > kMaxLineLength + 1) {
            // With carry_ at 1048000 bytes and 1000 more bytes without an LF, the sum exceeds
            // 1048577, so 576 bytes are taken and the beginning is exactly 1048576 long. The other
            // 424 stay buffered for NextPiece().
            const std::size_t take =
                carry_.size() < kMaxLineLength ? kMaxLineLength - carry_.size() : 0;
            carry_.append(start, take);
            pos_ += take;
            line = carry_;
            // A CR at the cut is held back: it is the line end's when an LF follows it.
            if (line.back() == '\r') {
                line.remove_suffix(1);
                heldCarriageReturn_ = true;
            }
            overlong_ = inLongLine_ = true;
            return true;
        }
        carry_.append(start, available);
        pos_ = end_;
        spansRefill = true;
    }
}

bool LineReader::NextPiece(std::string_view& piece) {
    while (inLongLine_) {
        if (pos_ == end_ && !Fill()) { // the file ends: a held CR goes, as at any last line
            inLongLine_ = heldCarriageReturn_ = false;
            return false;
        }
        const char* start = buffer_.get() + pos_;
        // If an LF follows the held CR, the CR was the line end and is dropped. Otherwise the CR
        // is text and goes out as its own piece.
        if (heldCarriageReturn_) {
            heldCarriageReturn_ = false;
            if (*start == '\n') {
                ++pos_;
                inLongLine_ = false;
                return false;
            }
            piece = std::string_view(&kCarriageReturn, 1);
            return true;
        }
        const std::size_t available = end_ - pos_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        std::size_t length =
            newline != nullptr ? static_cast<std::size_t>(newline - start) : available;
        pos_ += newline != nullptr ? length + 1 : length;
        if (newline != nullptr) {
            inLongLine_ = false;
            // An LF ends the line, and a CR just before it is its line end, not text.
            if (length > 0 && start[length - 1] == '\r')
                --length;
        } else if (length > 0 && start[length - 1] == '\r') {
            // A CR at the buffer's end may be half of a CR LF split by the refill, so it is held
            // until the next byte is seen.
            --length;
            heldCarriageReturn_ = true;
        }
        // An empty piece, such as an LF at the buffer start, is not handed out, and the loop reads
        // on.
        if (length > 0) {
            piece = std::string_view(start, length);
            return true;
        }
    }
    return false;
}

} // namespace qv
