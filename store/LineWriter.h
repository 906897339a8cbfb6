#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <sys/types.h>

namespace qv {

// The system calls a rewrite makes that can fail halfway. The program uses the real ones; tests
// put in failing ones to show that a failure never costs a data file.
struct FileOps {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(const char* from, const char* to)> rename;
};

// The real system calls.
const FileOps& SystemFileOps();

// Writes all of `content`, continuing short and interrupted writes: the one write loop of the
// program. 0 or the errno value of the failure.
int WriteAll(int fd, std::string_view content, const FileOps& ops);

// Writes data file lines, each followed by CR LF, through a buffer into an open descriptor.
// Every write is checked: short writes and interrupted calls are continued, and the first
// failure is kept (Error() gives its errno value); nothing is written after it.
class LineWriter {
public:
    LineWriter(int fd, const FileOps& ops = SystemFileOps());
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // False once any write has failed.
    bool WriteLine(std::string_view line);
    // A line written in parts: any number of WritePart() calls, then EndLine(). False once any
    // write has failed.
    bool WritePart(std::string_view part) { return Put(part); }
    bool EndLine() { return Put("\r\n"); }
    // Whole lines that bring their own CR LF ends, written as they are.
    bool WriteEndedLines(std::string_view lines) { return Put(lines); }
    // Hands everything buffered to the system. False once any write has failed.
    bool Flush();

    int Error() const { return error_; }

private:
    bool Put(std::string_view bytes);
    bool WriteAll(const char* data, std::size_t size);

    static constexpr std::size_t kBufferSize = std::size_t{256} * 1024;
    int fd_;
    const FileOps& ops_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    int error_ = 0;
};

} // namespace qv
