#pragma once

#include "cli/CommandLine.h"
#include "dayview/DayEntries.h"
#include "store/AlmanacSearch.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qv {
struct BirthdayCandidate;
}

namespace qv::cli {

// The structured output of --format json: one document per run, texts in UTF-8 (a byte that is
// not UTF-8 becomes U+FFFD), control characters escaped as JSON requires. Each entry holds its
// date, kind, first line ("text"), further lines ("more_lines"), and for a birthday with a year
// the year of birth and the age reached.
std::string DayJson(const CalendarDate& date, const std::vector<DayEntry>& entries);
std::string RangeJson(const CalendarDate& first, int days, const std::vector<DayEntry>& entries);
std::string SearchJson(std::string_view wanted, const std::vector<FoundEntry>& entries);
std::string ImportPlanJson(std::string_view file, const std::vector<BirthdayCandidate>& candidates);

// Checks --format: `allowed` lists its values.
bool IsFormat(const std::string& value, std::initializer_list<const char*> allowed);
// The --format of a command, checked: `allowed` lists its values, the first being the default.
Checked<std::string> ReadFormat(const ParsedArguments& arguments,
                                std::initializer_list<const char*> allowed);

} // namespace qv::cli
