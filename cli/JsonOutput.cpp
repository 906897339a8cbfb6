/*
 * Builds the documents of --format json with nlohmann's ordered_json, so members print in the
 * order they are inserted, and checks a command's --format value. A day's view and an import plan
 * are built whole and printed by Dump. JsonListStream instead prints the document's head once and
 * then each entry on its own, re-indented by AddItem so that the joined text equals one whole
 * dump. Begin must come before any Add, and Finish must come last, because Finish closes the list
 * and the object that the head left open.
 */
#include "cli/JsonOutput.h"

#include "exchange/BirthdayImport.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <nlohmann/json.hpp>

namespace qv::cli {

namespace {

using Json = nlohmann::ordered_json;

// Indents by two spaces and keeps non-ASCII bytes as they are. Invalid UTF-8 is replaced rather
// than throwing, and the trailing newline ends the output line.
std::string Dump(const Json& document) {
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json EntryJson(const DayEntry& entry) {
    Json item = {{"date", entry.date.Iso()},
                 {"kind", KindName(entry.kind)},
                 {"text", entry.text},
                 {"more_lines", entry.moreLines}};
    if (entry.age) {
        // The year of birth comes from the shown date: an age of 30 on a 2024 date gives 1994.
        item["year"] = entry.date.year - *entry.age;
        item["age"] = *entry.age;
    }
    return item;
}

Json EntriesJson(const std::vector<DayEntry>& entries) {
    Json list = Json::array();
    for (const DayEntry& entry : entries)
        list.push_back(EntryJson(entry));
    return list;
}

} // namespace

std::string DayJson(const CalendarDate& date, const std::vector<DayEntry>& entries) {
    return Dump({{"date", date.Iso()}, {"entries", EntriesJson(entries)}});
}

namespace {

// Uses the same settings as Dump but adds no newline, because AddItem places the entry inside the
// list itself.
std::string DumpItem(const Json& item) {
    return item.dump(2, ' ', false, Json::error_handler_t::replace);
}

// The whole document's text with no entry, cut before the empty list closes: the entries then
// follow as the whole document would show them.
std::string HeadOf(const Json& documentWithoutEntries) {
    std::string head = Dump(documentWithoutEntries);
    // ordered_json keeps "entries" last, so the last ']' is the empty list's own. The head
    // therefore ends with "entries": [ and the "]\n}\n" after it is dropped.
    head.resize(head.rfind(']'));
    return head;
}

} // namespace

JsonListStream JsonListStream::ForRange(const CalendarDate& first, int days) {
    return JsonListStream(
        HeadOf({{"from", first.Iso()}, {"days", days}, {"entries", Json::array()}}));
}

JsonListStream JsonListStream::ForSearch(std::string_view wanted) {
    return JsonListStream(HeadOf({{"search", std::string(wanted)}, {"entries", Json::array()}}));
}

void JsonListStream::Begin(std::string& out) const {
    out += head_;
}

void JsonListStream::Add(const DayEntry& entry, std::string& out) {
    AddItem(DumpItem(EntryJson(entry)), out);
}

void JsonListStream::Add(const FoundEntry& entry, std::string& out) {
    // Stored lines are record text and are decoded before they enter the document. The first line
    // becomes "text" and the rest become "more_lines"; both are empty when the entry has no line.
    std::vector<std::string> lines;
    for (const std::string& line : entry.lines)
        lines.push_back(text::Decode(record::Text(line)));
    Json item = {{"when", entry.when},
                 {"kind", KindName(entry.kind)},
                 {"text", lines.empty() ? std::string() : lines.front()}};
    item["more_lines"] = lines.empty() ? std::vector<std::string>()
                                       : std::vector<std::string>(lines.begin() + 1, lines.end());
    AddItem(DumpItem(item), out);
}

void JsonListStream::AddItem(const std::string& item, std::string& out) {
    // An entry stands two levels deep in the document: each of its lines moves in by four
    // spaces (its strings hold no line break, which JSON writes escaped).
    out += any_ ? ",\n    " : "\n    ";
    any_ = true;
    // Each line break in the item is followed by four spaces, so members at indent 2 land at 6 and
    // the closing brace at 4, as at depth two of a whole dump. The last line has no break and is
    // copied as it is.
    std::size_t from = 0;
    for (std::size_t lineEnd = item.find('\n'); lineEnd != std::string::npos;
         lineEnd = item.find('\n', from)) {
        out.append(item, from, lineEnd + 1 - from);
        out += "    ";
        from = lineEnd + 1;
    }
    out.append(item, from);
}

void JsonListStream::Finish(std::string& out) const {
    // With no entry, the head's '[' is closed at once, giving "[]" as an empty list dumps.
    // Otherwise the bracket goes on its own line at the list's indent of two.
    out += any_ ? "\n  ]\n}\n" : "]\n}\n";
}

std::string ImportPlanJson(std::string_view file,
                           const std::vector<BirthdayCandidate>& candidates) {
    Json add = Json::array();
    Json skipped = Json::array();
    int present = 0;
    for (const BirthdayCandidate& candidate : candidates) {
        switch (candidate.state) {
        case BirthdayCandidate::State::New: {
            Json item = {{"kind", KindName(candidate.kind)},
                         {"month", candidate.entry.month},
                         {"day", candidate.entry.day},
                         {"text", candidate.name}};
            // A year of 0 means none is known, so the member is left out.
            if (candidate.entry.year != 0)
                item["year"] = candidate.entry.year;
            add.push_back(std::move(item));
            break;
        }
        case BirthdayCandidate::State::Present:
            ++present;
            break;
        // Both kinds of skipped candidate go under "no_birthday" with their reason, while a
        // present one is only counted.
        case BirthdayCandidate::State::NoBirthday:
        case BirthdayCandidate::State::Refused:
            skipped.push_back({{"name", candidate.name}, {"reason", candidate.reason}});
            break;
        }
    }
    return Dump({{"file", std::string(file)},
                 {"add", std::move(add)},
                 {"already_present", present},
                 {"no_birthday", std::move(skipped)}});
}

bool IsFormat(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* name : allowed)
        if (value == name)
            return true;
    return false;
}

Checked<std::string> ReadFormat(const ParsedArguments& arguments,
                                std::initializer_list<const char*> allowed) {
    // An absent --format takes the first allowed value, so `allowed` must not be empty.
    std::string format = arguments.Value("--format").value_or(*allowed.begin());
    if (IsFormat(format, allowed))
        return format;
    // "--format takes lines, text or json, not 'xml'"
    std::string names;
    // Each name after the first is preceded by ", ", and the last by the translated " or ":
    // {"lines", "text", "json"} gives "lines, text or json".
    for (const char* const* name = allowed.begin(); name != allowed.end(); ++name) {
        if (name != allowed.begin())
            // Translators: joins the last two formats of a list ("lines, text or json").
            names += name + 1 == allowed.end() ? Tr(" or ") : ", ";
        names += *name;
    }
    // Translators: {1} lists the formats ("lines, text or json"), {2} is the one given.
    return Checked<std::string>::Refused(
        TrFormat("--format takes {1}, not '{2}'", {names, format}));
}

} // namespace qv::cli
