#pragma once

#include "store/LineEnds.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace qv {

// Streams a data file line by line without holding it whole. Lines end in LF or CR LF; the line
// end is removed. A final line without a line end is returned too. Any other byte, NUL and a
// lone CR included, is part of the line.
//
// Memory stays bounded whatever the file holds: a line longer than kMaxLineLength is returned
// by Next() as its beginning only, flagged by Overlong(); its rest is skipped by the next call,
// or handed out in pieces by CopyRestOfLine(), so that a rewrite can carry it through unchanged.
class LineReader {
public:
    // Longer lines are no entries anyone typed; they are never shown, only copied through.
    static constexpr std::size_t kMaxLineLength = std::size_t{1024} * 1024;

    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens `path` for reading, without waiting on a pipe or a device: anything but a regular
    // file is refused (EISDIR for a folder, kNotARegularFile otherwise). On failure returns
    // false and Error() tells the errno value.
    bool Open(const std::string& path);
    // Takes an already opened descriptor over (it is closed by Close or the destructor).
    void Adopt(int fd);
    bool IsOpen() const { return fd_ >= 0; }
    // Takes over the read buffer of a reader that is done, when this one has none yet: a
    // fresh buffer costs a page fault for each of its pages on its first read, which shows
    // when a day reads two large files one after the other.
    void TakeBufferOf(LineReader& done) {
        if (!buffer_)
            buffer_ = std::move(done.buffer_);
    }
    void Close();
    // Goes back to the beginning of the file for another pass over it, as the same file even
    // when its name now holds another. False, with Error() telling why, when it cannot.
    bool Rewind();

    // The next line, valid until the next call. Returns false at the end of the file or on a
    // read error (then Error() is non-zero). An empty line is returned as such: callers decide
    // whether it ends their data.
    bool Next(std::string_view& line);
    // Whether the line Next() gave last is longer than kMaxLineLength (it then holds the line's
    // beginning, and CopyRestOfLine() gives the rest).
    bool Overlong() const { return overlong_; }
    // Hands the rest of an overlong line, without its line end, to sink(piece) in pieces; stops
    // with false when sink does. Nothing to hand out for any other line.
    template <typename Sink> bool CopyRestOfLine(Sink&& sink) {
        std::string_view piece;
        while (NextPiece(piece))
            if (!sink(piece))
                return false;
        return error_ == 0;
    }

    // Calls visit(line) for each following line until it returns false or the file ends; the
    // fast path for scanning whole files. Overlong lines are passed over. The lines that lie
    // whole in the read buffer are found in one pass over it; only a line that spans a refill
    // goes through Next().
    template <typename Visit> void ForEachLine(Visit&& visit) {
        std::string_view line;
        for (;;) {
            if (pos_ < end_ && !inLongLine_) {
                const std::size_t blockStart = pos_;
                bool stopped = false;
                ForEachLineFeed(buffer_.get() + blockStart, end_ - blockStart,
                                [&](std::size_t offset) {
                                    const std::size_t lineEnd = blockStart + offset;
                                    std::string_view whole(buffer_.get() + pos_, lineEnd - pos_);
                                    pos_ = lineEnd + 1;
                                    overlong_ = false;
                                    if (!whole.empty() && whole.back() == '\r')
                                        whole.remove_suffix(1);
                                    stopped = !visit(whole);
                                    return !stopped;
                                });
                if (stopped)
                    return;
            }
            if (!Next(line))
                return;
            if (overlong_)
                continue;
            if (!visit(line))
                return;
        }
    }

    // Hands the following lines to sink(bytes) as they stand in the file, line ends included, as
    // long as each is a plain line: not empty and ended by CR LF, which a rewrite writes back
    // byte for byte. They go a read buffer's worth at a time rather than line by line. Stops
    // before the first other line (Next() gives it), at the end of the file, or when sink
    // returns false; returns false then or on a read error.
    template <typename Sink> bool CopyPlainLines(Sink&& sink) {
        if (inLongLine_ || heldCarriageReturn_)
            return error_ == 0; // the rest of an overlong line comes first
        for (;;) {
            if (pos_ == end_ && !Fill())
                return error_ == 0;
            const char* start = buffer_.get() + pos_;
            std::size_t lineStart = 0; // of the line after the last plain one
            const bool allPlain = ForEachLineFeed(start, end_ - pos_, [&](std::size_t lineFeed) {
                if (lineFeed < lineStart + 2 || start[lineFeed - 1] != '\r')
                    return false; // empty, or ended by a bare LF
                lineStart = lineFeed + 1;
                return true;
            });
            pos_ += lineStart;
            overlong_ = false;
            if (lineStart > 0 && !sink(std::string_view(start, lineStart)))
                return false;
            // A line that is not plain, or one that goes on in the next read, is Next()'s.
            if (!allPlain || pos_ != end_)
                return true;
        }
    }

    // The lines ahead that lie whole in the read buffer, line ends included: a reader that can
    // tell from many lines at once that it need not look at them one by one passes over them
    // with Pass(). Empty when no whole line is buffered, or while an overlong line is passed over.
    std::string_view BufferedLines() const {
        if (inLongLine_ || heldCarriageReturn_ || pos_ == end_)
            return {};
        const char* start = buffer_.get() + pos_;
        const void* lastLineFeed = ::memrchr(start, '\n', end_ - pos_);
        if (lastLineFeed == nullptr)
            return {};
        return {start,
                static_cast<std::size_t>(static_cast<const char*>(lastLineFeed) - start) + 1};
    }
    // Passes over the first `bytes` bytes of BufferedLines(), which end where a line ends.
    void Pass(std::size_t bytes) {
        pos_ += bytes;
        overlong_ = false;
    }

    int Error() const { return error_; }
    int Descriptor() const { return fd_; }

private:
    bool Fill();
    // The next piece of an overlong line's rest; false once the line has ended.
    bool NextPiece(std::string_view& piece);

    static constexpr std::size_t kBufferSize = std::size_t{256} * 1024;
    int fd_ = -1;
    int error_ = 0;
    std::unique_ptr<char[]> buffer_; // allocated on first read, not zero-filled
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::string carry_;       // a line that spans buffer refills, at most kMaxLineLength long
    bool overlong_ = false;   // the last line returned is longer than kMaxLineLength
    bool inLongLine_ = false; // the rest of that line has not been read yet
    bool heldCarriageReturn_ = false; // a CR at the end of a piece, maybe the line end's
};

// errno value for a data or settings file that is a pipe, a device or a socket.
inline constexpr int kNotARegularFile = EMEDIUMTYPE;

} // namespace qv
