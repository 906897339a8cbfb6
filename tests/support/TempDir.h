#pragma once

#include <string>

namespace qv::test {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory path, ending in '/'.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }

    void Write(const std::string& name, const std::string& content) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // The twelve month files and the reminder file, all empty: a data directory with no entries.
    void WriteEmptyAlmanac() const;

private:
    std::string path_;
};

// Joins lines with CR LF after each, as the data files hold them.
std::string CrLfLines(std::initializer_list<std::string> lines);

} // namespace qv::test
