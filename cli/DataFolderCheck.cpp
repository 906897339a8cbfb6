/*
 * Checks with stat calls that the data folder and a month file can be used, and turns each failure
 * into a CommandResult with its exit status; Printable makes the paths in those messages readable.
 */
#include "cli/DataFolderCheck.h"

#include "dayview/DayDisplay.h"
#include "store/DataFileAccess.h"
#include "text/Translation.h"

#include <cerrno>
#include <ostream>
#include <sys/stat.h>

namespace qv::cli {

std::string Printable(const std::string& path) {
    static const char* const kHex = "0123456789abcdef";
    std::string text;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes and DEL become escapes, so a line break shows as \x0a; bytes from 0x80 up
        // pass as they are, which keeps UTF-8 paths intact.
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

CommandResult CheckDataFolder(const DataDirectory& directory) {
    struct stat info {};
    // The path ends in '/', so a file in its place fails with ENOTDIR.
    if (::stat(directory.Path().c_str(), &info) == 0)
        return CommandResult::Done();
    // Saved at once, as the translation calls below may change errno.
    const int error = errno;
    // Translators: {1} is the folder, {2} why it cannot be used.
    return CommandResult::Error(TrFormat(
        "the data folder {1} cannot be used: {2}.\nGive the almanac's folder with --dir DIR or "
        "QUORVANE_DIR, or set it in the desktop program's Options; quorvane-cli does not create "
        "it.",
        {Printable(directory.Path()),
         error == ENOTDIR ? std::string(Tr("it is not a folder")) : DescribeError(error)}));
}

bool IsMissing(const std::string& path) {
    struct stat info {};
    // lstat does not follow a link, so a dangling link is not missing; only ENOENT counts, and any
    // other failure such as EACCES does not.
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

CommandResult MonthFileNotRead(CliContext& context, const DataDirectory& directory, int month) {
    if (!IsMissing(directory.MonthFilePath(month)))
        return CommandResult::Error();
    context.err << context.Prefix() << Tr(kNoFileText) << '\n';
    return CommandResult::NothingFound();
}

} // namespace qv::cli
