/*
 * Turns the path of an opened data file into the folder to show and the day to show in it, by
 * matching the file's lowered name against the month file names.
 */
#include "app/OpenedDataFile.h"

#include "store/DataDirectory.h"

#include <algorithm>
#include <cctype>

namespace qv {

namespace {
// Goes through unsigned char, since std::tolower on a negative char is undefined.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

OpenedDataFile OpenedDataFile::Of(const std::string& path, const CalendarDate& today) {
    OpenedDataFile opened;
    opened.date = today;
    const std::size_t slash = path.rfind('/');
    // A bare name has no folder part, so the current folder "./" is used.
    opened.folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    const std::string name = Lowered(slash == std::string::npos ? path : path.substr(slash + 1));
    for (int month = 1; month <= DataDirectory::kMonths; ++month) {
        if (name != DataDirectory::MonthFileName(month))
            continue;
        opened.date.month = month;
        // The day is kept where the month allows it: today the 31st and the February file in a
        // non-leap year give the 28th.
        opened.date.day = std::min(today.day, CalendarDate::DaysInMonth(today.year, month));
        break;
    }
    return opened;
}

} // namespace qv
