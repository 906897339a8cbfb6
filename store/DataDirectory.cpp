#include "store/DataDirectory.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {
struct MonthRow {
    const char* fileName;
    const char* displayName;
};
constexpr std::array<MonthRow, DataDirectory::kMonths> kMonthTable{{
    {"january.qrv", "January"},
    {"february.qrv", "February"},
    {"march.qrv", "March"},
    {"april.qrv", "April"},
    {"may.qrv", "May"},
    {"june.qrv", "June"},
    {"july.qrv", "July"},
    {"august.qrv", "August"},
    {"september.qrv", "September"},
    {"october.qrv", "October"},
    {"november.qrv", "November"},
    {"december.qrv", "December"},
}};
} // namespace

std::string DataDirectory::Normalise(std::string value) {
    // The system stops reading a path at a NUL: the directory is what comes before it, so that
    // its files are named as the system finds them (never the file the NUL would cut them to).
    value.resize(std::min(value.size(), value.find('\0')));
    if (value.empty() || value.back() != '/')
        value += '/';
    return value;
}

const char* DataDirectory::MonthFileName(int month) {
    return month >= 1 && month <= kMonths ? kMonthTable[month - 1].fileName : "";
}

const char* DataDirectory::MonthDisplayName(int month) {
    return month >= 1 && month <= kMonths ? kMonthTable[month - 1].displayName : "";
}

} // namespace qv
