#pragma once

#include "store/CalendarDate.h"
#include "store/LineWriter.h"

#include <string>
#include <string_view>

namespace qv {

// What a saved or printed day is called: "Quorvane 2026-12-13" for 13 December 2026.
std::string DayDocumentTitle(const CalendarDate& date);
// The file name proposed for sending `date` to a file: its title with ".txt".
std::string DayFileName(const CalendarDate& date);

// Writes a text with LF line breaks to `path` as a text file: every LF becomes CR LF. An
// existing file is replaced whole (keeping its mode) or left as it was; a new one gets
// `newFileMode`. Returns 0, or the errno value of the failure.
int WriteExportFile(const std::string& path, std::string_view text, unsigned newFileMode,
                    const FileOps& ops = SystemFileOps());

} // namespace qv
