#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace qv {

// Streams a data file line by line without holding it whole. Lines end in LF or CR LF; the line
// end is removed. A final line without a line end is returned too. Any other byte, NUL and a
// lone CR included, is part of the line.
class LineReader {
public:
    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens `path` for reading. On failure returns false and Error() tells the errno value.
    bool Open(const std::string& path);
    // Takes an already opened descriptor over (it is closed by Close or the destructor).
    void Adopt(int fd);
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    // The next line, valid until the next call. Returns false at the end of the file or on a
    // read error (then Error() is non-zero). An empty line is returned as such: callers decide
    // whether it ends their data.
    bool Next(std::string_view& line);

    // Calls visit(line) for each following line until it returns false or the file ends; the
    // fast path for scanning whole files.
    template <typename Visit> void ForEachLine(Visit&& visit) {
        std::string_view line;
        for (;;) {
            const char* start = buffer_.get() + pos_;
            const void* newline = pos_ < end_ ? std::memchr(start, '\n', end_ - pos_) : nullptr;
            if (newline != nullptr) {
                const auto length =
                    static_cast<std::size_t>(static_cast<const char*>(newline) - start);
                pos_ += length + 1;
                line = std::string_view(start, length);
                if (length > 0 && line.back() == '\r')
                    line.remove_suffix(1);
            } else if (!Next(line)) {
                return;
            }
            if (!visit(line))
                return;
        }
    }

    int Error() const { return error_; }
    int Descriptor() const { return fd_; }

private:
    bool Fill();

    static constexpr std::size_t kBufferSize = 256 * 1024;
    int fd_ = -1;
    int error_ = 0;
    std::unique_ptr<char[]> buffer_; // allocated on first read, not zero-filled
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::string carry_; // a line that spans buffer refills
};

} // namespace qv
