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

// The document of a range of days ("from", "days", "entries"), written an entry at a time as the
// days are read, so that a year's entries are never held together: Begin, Add for each entry,
// Finish, each appending its text to `out`.
class RangeJsonStream {
public:
    RangeJsonStream(const CalendarDate& first, int days);
    void Begin(std::string& out) const;
    void Add(const DayEntry& entry, std::string& out);
    void Finish(std::string& out) const;

private:
    std::string head_; // the document up to the opening of its entries
    bool any_ = false;
};
std::string SearchJson(std::string_view wanted, const std::vector<FoundEntry>& entries);
std::string ImportPlanJson(std::string_view file, const std::vector<BirthdayCandidate>& candidates);

// Checks --format: `allowed` lists its values.
bool IsFormat(const std::string& value, std::initializer_list<const char*> allowed);
// The --format of a command, checked: `allowed` lists its values, the first being the default.
Checked<std::string> ReadFormat(const ParsedArguments& arguments,
                                std::initializer_list<const char*> allowed);

} // namespace qv::cli
