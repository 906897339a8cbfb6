#pragma once

// A plain model of a data file for the fuzz targets' properties, written without the program's
// reader and writer: what the lines of a file are, and what removing one entry leaves.

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace qv::fuzz {

using Lines = std::vector<std::string>;

// The lines a rewrite carries over: split at LF, one CR at the end of each removed (also on a
// last line without a line end, which is kept), empty lines left out.
inline Lines NonEmptyLines(std::string_view content) {
    Lines lines;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.emplace_back(line);
        content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
    }
    return lines;
}

// The bytes of a data file holding `lines`: each line followed by CR LF.
inline std::string FileContent(const Lines& lines) {
    std::string content;
    for (const std::string& line : lines)
        content += line + "\r\n";
    return content;
}

// Where the entry whose first line is `first` stands in `lines`: its first occurrence and the
// continuation lines of its head right after it. Nothing when `first` is not there.
struct Run {
    std::size_t begin = 0;
    std::size_t end = 0;
};
inline std::optional<Run> FindEntry(const Lines& lines, std::string_view first) {
    const std::string_view key = first.substr(0, std::min<std::size_t>(first.size(), 9));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != first)
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].size() > 9 && lines[end][9] == 'C' &&
               std::string_view(lines[end]).substr(0, 9) == key)
            ++end;
        return Run{i, end};
    }
    return std::nullopt;
}

inline Lines Without(const Lines& lines, Run run) {
    Lines rest(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(run.begin));
    rest.insert(rest.end(), lines.begin() + static_cast<std::ptrdiff_t>(run.end), lines.end());
    return rest;
}

// Whether `after` is `before` less one contiguous run of lines: a line and the continuation
// lines of its head right after it (column 9 'C', columns 0..8 equal to its own).
inline bool LessOneEntry(const Lines& before, const Lines& after) {
    if (after.size() >= before.size())
        return false;
    std::size_t prefix = 0;
    while (prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    // Every place the run can start at (equal neighbours make it ambiguous) is tried.
    for (std::size_t begin = 0; begin <= prefix; ++begin) {
        const std::size_t length = before.size() - after.size();
        const Run run{begin, begin + length};
        if (Without(before, run) != after)
            continue;
        const std::string& first = before[begin];
        // The run holds all the continuation lines that follow its first line.
        const auto found = FindEntry(
            Lines(before.begin() + static_cast<std::ptrdiff_t>(begin), before.end()), first);
        if (found && found->begin == 0 && found->end == length)
            return true;
    }
    return false;
}

// An anonymous in-memory file holding `content`, positioned at its start; -1 on failure.
inline int MemoryFile(std::string_view content) {
    const int fd = ::memfd_create("quorvane-fuzz", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written <= 0) {
            ::close(fd);
            return -1;
        }
        done += static_cast<std::size_t>(written);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// Everything in a descriptor, read from its start.
inline std::string ReadAll(int fd) {
    std::string content;
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got <= 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

// A byte string without line breaks, as the program's texts are.
inline std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

} // namespace qv::fuzz
