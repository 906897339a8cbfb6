/*
 * Names an exported day by its date and writes its text with CR LF line breaks, replacing the
 * whole file in one call.
 */
#include "dayview/ExportFile.h"

#include "store/FileReplace.h"

namespace qv {

std::string DayDocumentTitle(const CalendarDate& date) {
    return "Quorvane " + date.Iso();
}

std::string DayFileName(const CalendarDate& date) {
    return DayDocumentTitle(date) + ".txt";
}

int WriteExportFile(const std::string& path, std::string_view text, unsigned newFileMode,
                    const FileOps& ops) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        // Example: "a\nb" becomes "a\r\nb", four bytes.
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return ReplaceWholeFile(path, bytes, newFileMode, ops).error;
}

} // namespace qv
