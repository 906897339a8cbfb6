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

// A document whose last member is a list of entries, written an entry at a time as they are
// found, so that the entries are never held together: Begin, Add for each entry, Finish, each
// appending its text to `out`. The text is the one the whole document would have.
class JsonListStream {
public:
    // A range of days: "from", "days", "entries".
    static JsonListStream ForRange(const CalendarDate& first, int days);
    // A search's results: "search", "entries".
    static JsonListStream ForSearch(std::string_view wanted);

    void Begin(std::string& out) const;
    void Add(const DayEntry& entry, std::string& out);
    void Add(const FoundEntry& entry, std::string& out);
    void Finish(std::string& out) const;

private:
    explicit JsonListStream(std::string head) : head_(std::move(head)) {}
    // Appends one entry's text as the document prints it (`item` at the top level).
    void AddItem(const std::string& item, std::string& out);

    std::string head_; // the document up to the opening of its entries
    bool any_ = false;
};
std::string ImportPlanJson(std::string_view file, const std::vector<BirthdayCandidate>& candidates);

// Checks --format: `allowed` lists its values.
bool IsFormat(const std::string& value, std::initializer_list<const char*> allowed);
// The --format of a command, checked: `allowed` lists its values, the first being the default.
Checked<std::string> ReadFormat(const ParsedArguments& arguments,
                                std::initializer_list<const char*> allowed);

} // namespace qv::cli
