#include "cli/DataFolderCheck.h"

#include "store/DataFileAccess.h"

#include <cerrno>
#include <ostream>
#include <sys/stat.h>

namespace qv::cli {

namespace {
// The folder as the user can read it: control characters (a line break from a damaged
// setting, say) are shown as escapes.
std::string Printable(const std::string& path) {
    static const char* const kHex = "0123456789abcdef";
    std::string text;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}
} // namespace

bool CheckDataFolder(const DataDirectory& directory, std::ostream& err,
                     std::string_view commandName) {
    struct stat info {};
    // The path ends in '/', so a file in its place fails with ENOTDIR.
    if (::stat(directory.Path().c_str(), &info) == 0)
        return true;
    const int error = errno;
    err << "quorvane-cli " << commandName << ": the data folder " << Printable(directory.Path())
        << " cannot be used: "
        << (error == ENOTDIR ? std::string("it is not a folder") : DescribeError(error))
        << ".\nGive the almanac's folder with --dir DIR, or set it in the desktop program's "
           "Options; quorvane-cli does not create it.\n";
    return false;
}

} // namespace qv::cli
