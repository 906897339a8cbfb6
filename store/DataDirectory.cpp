#include "store/DataDirectory.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {
constexpr std::array<const char*, DataDirectory::kMonths> kMonthFiles{
    "january.qrv", "february.qrv", "march.qrv",     "april.qrv",   "may.qrv",      "june.qrv",
    "july.qrv",    "august.qrv",   "september.qrv", "october.qrv", "november.qrv", "december.qrv",
};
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
    return month >= 1 && month <= kMonths ? kMonthFiles[month - 1] : "";
}

} // namespace qv
