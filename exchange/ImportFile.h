#pragma once

#include <cstddef>
#include <string>

namespace qv {

// The text of a file an import takes in, or why there is none.
struct ImportFileText {
    enum class Problem {
        None,
        Unreadable,     // it could not be opened or read; `error` says why
        Folder,         // it is a folder
        NotRegularFile, // a pipe, a device or a socket
        TooLarge,       // larger than the limit
    };
    Problem problem = Problem::None;
    int error = 0; // the errno value for Unreadable
    std::string text;

    bool Ok() const { return problem == Problem::None; }
};

// Reads the whole of a regular file of at most `limit` bytes. Opened without blocking, so that
// a pipe or a device named like the file cannot hang the reader, and never read past the limit,
// even when the file grows meanwhile.
ImportFileText ReadImportFile(const std::string& path, std::size_t limit);

} // namespace qv
