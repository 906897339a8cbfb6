#include "store/AlmanacSearch.h"

#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/DayLoader.h"
#include "store/EntryWalk.h"
#include "store/EntryWriter.h"
#include "store/LineEnds.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"
#include "text/CaseFold.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace qv {

namespace {

constexpr const char* kWeekdayNames[] = {"Sundays",   "Mondays", "Tuesdays", "Wednesdays",
                                         "Thursdays", "Fridays", "Saturdays"};

// ", only on Sundays" for a weekday marker '1'..'7'.
std::string WeekdayRuleText(char marker) {
    if (marker >= '1' && marker <= '7')
        return std::string(", only on ") + kWeekdayNames[marker - '1'];
    return {};
}

std::string MonthAndDay(int month, int day) {
    std::string text = TwoDigits(month);
    text += '/';
    text += TwoDigits(day);
    return text;
}

// Groups the lines of one data file into entries by the day view's rule (store/EntryWalk.h).
// With a matcher, only the entries where one of the lines' texts matches are handed out.
class EntryScanner {
public:
    using OnEntry = EntryVisitor;

    EntryScanner(int month, const text::CaseInsensitiveMatcher* matcher,
                 const std::atomic<bool>* cancel, OnEntry onEntry)
        : walk_(month), matcher_(matcher), cancel_(cancel), onEntry_(std::move(onEntry)) {}

    void Run(LineReader& file) {
        std::size_t linesSinceCheck = 0;
        // With a matcher, lines that cannot hold the text are passed over many at a time, and
        // only the lines from where an entry that may match starts are taken one by one.
        const auto mayPass = [&] { return matcher_ != nullptr && linesToTake_ == 0 && !matched_; };
        for (bool paused = true; paused;) {
            if (mayPass()) {
                if (Cancelled())
                    break;
                PassLinesThatCannotMatch(file);
            }
            paused = false;
            file.ForEachLine([&](std::string_view line) {
                if (cancel_ != nullptr && ++linesSinceCheck == 4096) {
                    linesSinceCheck = 0;
                    if (Cancelled())
                        return false;
                }
                const EntryWalk::Step step = walk_.Take(line);
                if (step != EntryWalk::Step::More)
                    Finish();
                if (step == EntryWalk::Step::End)
                    return false;
                if (step == EntryWalk::Step::First)
                    kind_ = walk_.Kind();
                if (step == EntryWalk::Step::First || step == EntryWalk::Step::More)
                    Keep(line);
                if (linesToTake_ > 0)
                    --linesToTake_;
                paused = mayPass();
                return !paused;
            });
        }
        Finish();
    }

private:
    void Keep(std::string_view line) {
        // The lines go end to end into one buffer: one copy of a few bytes per line.
        bytes_.append(line);
        ends_.push_back(bytes_.size());
        matched_ = matched_ || matcher_ == nullptr || (linesToTake_ == 1 && lastToTakeHoldsText_) ||
                   matcher_->Matches(record::Text(line));
    }

    bool Cancelled() const {
        return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed);
    }

    // Passes over the whole lines ahead in the read buffer that neither hold the text nor change
    // how the lines after them form entries: those before the entry of the first line that may
    // hold it (or, when none may, of the last line), stopping at an empty line, which ends the
    // data. Sets how many lines are to be taken one by one from there: through that line.
    void PassLinesThatCannotMatch(LineReader& file) {
        linesToTake_ = 1;
        lastToTakeHoldsText_ = false;
        const std::string_view lines = file.BufferedLines();
        if (lines.empty())
            return; // the next line spans a read, or the file ends
        const auto lineStart = [&](std::size_t at) {
            const void* lineFeed = ::memrchr(lines.data(), '\n', at);
            return lineFeed == nullptr ? 0
                                       : static_cast<std::size_t>(
                                             static_cast<const char*>(lineFeed) - lines.data()) +
                                             1;
        };
        const auto lineAt = [&](std::size_t start) {
            std::string_view line = lines.substr(start, lines.find('\n', start) - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            return line;
        };
        const std::size_t found = matcher_->FindPossibleMatch(lines);
        const std::size_t place = std::min(found, lines.size() - 1);
        std::size_t start = lineStart(place);
        // The needle found in ASCII letters within a line's text, with no byte outside ASCII
        // after it (a combining mark there could join its last letter into another character):
        // that line holds the text, which Matches need not find again.
        if (found < lines.size() && static_cast<unsigned char>(lines[found]) < 0x80) {
            const std::string_view line = lineAt(start);
            const std::size_t at = found - start;
            const std::size_t end = at + matcher_->Folded().size();
            lastToTakeHoldsText_ =
                at >= record::kHeadLength && end <= line.size() &&
                (end == line.size() || static_cast<unsigned char>(line[end]) < 0x80);
        }
        std::size_t count = 1;
        while (start > 0 && walk_.DependsOnLinesAbove(lineAt(start))) {
            start = lineStart(start - 1);
            ++count;
        }
        linesToTake_ = count;
        if (start == 0)
            return; // nothing to pass: the next line is one to take
        // An empty line ends the data: it is taken one by one, where it stands.
        if (const std::size_t empty = lineAt(0).empty() ? 0 : FindEmptyLine(lines.data(), start);
            empty < start) {
            linesToTake_ = 1;
            lastToTakeHoldsText_ = false;
            file.Pass(empty);
            return;
        }
        // The entry open before `start` holds no place that may match: the line there ends it.
        file.Pass(start);
    }

    void Finish() {
        if (!ends_.empty() && matched_) {
            views_.clear();
            std::size_t begin = 0;
            for (const std::size_t end : ends_) {
                views_.emplace_back(bytes_.data() + begin, end - begin);
                begin = end;
            }
            onEntry_(kind_, views_);
        }
        matched_ = false;
        bytes_.clear();
        ends_.clear();
    }

    EntryWalk walk_;
    const text::CaseInsensitiveMatcher* matcher_;
    const std::atomic<bool>* cancel_;
    OnEntry onEntry_;
    // The current entry's lines, reused to spare allocations.
    std::string bytes_;
    std::vector<std::size_t> ends_;
    std::vector<std::string_view> views_;
    EntryKind kind_ = EntryKind::Birthday; // the current entry's
    bool matched_ = false;
    // With a matcher: the lines still to take one by one before looking ahead again, and whether
    // the last of them is known to hold the text.
    std::size_t linesToTake_ = 0;
    bool lastToTakeHoldsText_ = false;
};

// Scans one data file; a missing file is no error, one that cannot be read is added to
// `unreadable`.
void ScanFile(const std::string& path, int month, const text::CaseInsensitiveMatcher* matcher,
              const std::atomic<bool>* cancel, const EntryScanner::OnEntry& onEntry,
              std::vector<std::string>& unreadable) {
    LineReader file;
    if (!file.Open(path)) {
        if (file.Error() != ENOENT)
            unreadable.push_back(path + ": " + DescribeError(file.Error()));
        return;
    }
    EntryScanner(month, matcher, cancel, onEntry).Run(file);
    if (file.Error() != 0)
        unreadable.push_back(path + ": " + DescribeError(file.Error()));
}

} // namespace

void ForEachEntry(const std::string& path, int month, const EntryVisitor& visit,
                  std::vector<std::string>& unreadable, const std::atomic<bool>* cancel) {
    ScanFile(path, month, nullptr, cancel, visit, unreadable);
}

namespace {

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

} // namespace

AlmanacSearchResult SearchAlmanac(const DataDirectory& directory, std::string_view text,
                                  const std::function<void(const FoundEntry&)>& onFound,
                                  const std::atomic<bool>* cancel) {
    AlmanacSearchResult result;
    const text::CaseInsensitiveMatcher matcher(text);
    if (matcher.IsEmpty())
        return result;
    // One file's entries found, their lines end to end in one buffer: a search that finds a
    // large part of the almanac makes no allocation per entry. Each is handed out through one
    // FoundEntry whose strings keep their room from entry to entry.
    struct Kept {
        EntryKind kind;
        std::size_t firstLine; // in lineEnds
        std::size_t lineCount;
    };
    std::string bytes;
    std::vector<std::size_t> lineEnds;
    std::vector<Kept> kept;
    std::array<std::vector<std::uint32_t>, 100> byDay;
    FoundEntry entry;
    for (int month = 0; month <= DataDirectory::kMonths && !Cancelled(cancel); ++month) {
        const int fileMonth = month < DataDirectory::kMonths ? month + 1 : 0; // reminders last
        bytes.clear();
        lineEnds.clear();
        kept.clear();
        const auto keep = [&](EntryKind kind, std::span<const std::string_view> lines) {
            kept.push_back({kind, lineEnds.size(), lines.size()});
            for (const std::string_view line : lines) {
                bytes.append(line);
                lineEnds.push_back(bytes.size());
            }
        };
        ScanFile(fileMonth == 0 ? directory.ReminderFilePath() : directory.MonthFilePath(fileMonth),
                 fileMonth, &matcher, cancel, keep, result.unreadable);
        const auto handOut = [&](const Kept& found) {
            entry.kind = found.kind;
            entry.month = fileMonth;
            entry.lines.resize(found.lineCount);
            for (std::size_t i = 0; i < found.lineCount; ++i) {
                const std::size_t line = found.firstLine + i;
                const std::size_t begin = line == 0 ? 0 : lineEnds[line - 1];
                entry.lines[i].assign(bytes, begin, lineEnds[line] - begin);
            }
            entry.when = DescribeWhen(entry.lines.front());
            onFound(entry);
        };
        // A month file is kept in day order, but nothing relies on that: the entries are handed
        // out day by day (a day field reads 0..99), in the file's order within one day.
        if (fileMonth == 0) {
            for (const Kept& found : kept)
                handOut(found);
            continue;
        }
        for (std::vector<std::uint32_t>& day : byDay)
            day.clear();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const std::size_t first = kept[i].firstLine;
            const std::size_t begin = first == 0 ? 0 : lineEnds[first - 1];
            byDay[static_cast<std::size_t>(
                      record::Day(std::string_view(bytes).substr(begin, lineEnds[first] - begin)))]
                .push_back(static_cast<std::uint32_t>(i));
        }
        for (const std::vector<std::uint32_t>& day : byDay)
            for (const std::uint32_t i : day)
                handOut(kept[i]);
    }
    result.cancelled = Cancelled(cancel);
    return result;
}

AlmanacSearchResult SearchAlmanac(const DataDirectory& directory, std::string_view text,
                                  const std::atomic<bool>* cancel) {
    std::vector<FoundEntry> entries;
    AlmanacSearchResult result = SearchAlmanac(
        directory, text, [&](const FoundEntry& entry) { entries.push_back(entry); }, cancel);
    result.entries = std::move(entries);
    return result;
}

std::string DescribeWhen(std::string_view firstLine) {
    const int month = record::Month(firstLine);
    const int day = record::Day(firstLine);
    const char marker = record::Marker(firstLine);
    const std::optional<EntryKind> kind =
        firstLine.empty() ? std::nullopt : KindOfLetter(firstLine[0]);
    if (kind == EntryKind::Reminder) {
        const int untilMonth = record::UntilMonth(firstLine);
        const int untilDay = record::UntilDay(firstLine);
        std::string when;
        if (month == 0 && untilMonth == 0) {
            when = untilDay > day ? "days " + std::to_string(day) + " to " +
                                        std::to_string(untilDay) + " of every month"
                                  : "day " + std::to_string(day) + " of every month";
        } else if (untilMonth == 0) {
            when = MonthAndDay(month, day);
        } else {
            when = MonthAndDay(month, day) + " to " + MonthAndDay(untilMonth, untilDay);
        }
        if (marker == '0')
            return when + ", never (no weekday chosen)";
        return when + WeekdayRuleText(marker);
    }
    // Built in place: a search that finds a large part of the almanac describes every entry.
    std::string when = MonthAndDay(month, day);
    if (kind == EntryKind::SpecialEvent && marker == '0')
        when += ", every year";
    else if (kind == EntryKind::SpecialEvent && marker != ' ')
        when += WeekdayRuleText(marker);
    else if (const int year = record::Year(firstLine); year != 0)
        (when += '/') += std::to_string(year);
    return when;
}

std::optional<CalendarDate> NextShowingDay(std::string_view firstLine, const CalendarDate& today) {
    if (firstLine.empty())
        return std::nullopt;
    const std::optional<EntryKind> kind = KindOfLetter(firstLine[0]);
    if (!kind)
        return std::nullopt;
    if (*kind == EntryKind::Reminder) {
        for (CalendarDate date = today; date.year <= CalendarDate::kLastYear;
             date = CalendarDate::Normalised(date.year, date.month, date.day + 1)) {
            // A weekday rule can skip years, so every day up to the last one is tried.
            if (ReminderApplies(firstLine, date))
                return date;
        }
        return std::nullopt;
    }
    const char marker = record::Marker(firstLine);
    const bool weekdayRule = *kind == EntryKind::SpecialEvent && marker >= '1' && marker <= '7';
    if (*kind == EntryKind::SpecialEvent && marker != ' ' && marker != '0' && !weekdayRule)
        return std::nullopt; // a marker the day view never shows
    const CalendarDate first{today.year, record::Month(firstLine), record::Day(firstLine)};
    for (int year = today.year; year <= CalendarDate::kLastYear; ++year) {
        const CalendarDate date{year, first.month, first.day};
        if (!date.IsValid() ||
            (year == today.year &&
             (date.month < today.month || (date.month == today.month && date.day < today.day))))
            continue;
        if (!weekdayRule || date.Weekday() == marker - '0')
            return date;
    }
    return std::nullopt;
}

} // namespace qv
