/*
 * Makes and removes a scratch data folder for tests: the constructor creates a unique directory,
 * the helpers read and write whole files in it by name, and the destructor deletes it. Files are
 * written and read in binary, so CR LF line ends reach disk unchanged.
 */
#include "tests/support/TempDir.h"

#include "store/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qv::test {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place, so pattern becomes the real name; a
    // failure throws rather than leaving an unusable path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern + "/";
}

TempDir::~TempDir() {
    // Only the error_code overloads are used, so cleanup never throws from the destructor even
    // when a file is already gone.
    std::error_code error;
    // Give back write permission that a test may have taken away, then remove everything.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

void TempDir::Write(const std::string& name, const std::string& content) const {
    std::ofstream file(File(name), std::ios::binary | std::ios::trunc);
    file << content;
}

std::string TempDir::Read(const std::string& name) const {
    std::ifstream file(File(name), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool TempDir::Exists(const std::string& name) const {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link still counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(File(name), error));
}

void TempDir::WriteEmptyAlmanac() const {
    for (int month = 1; month <= DataDirectory::kMonths; ++month)
        Write(DataDirectory::MonthFileName(month), "");
    Write(DataDirectory::kReminderFileName, "");
}

std::string CrLfLines(std::initializer_list<std::string> lines) {
    // Every line, the last one included, ends in CR LF; an empty list gives an empty string.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace qv::test
