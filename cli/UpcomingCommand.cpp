#include "cli/UpcomingCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "cli/JsonOutput.h"
#include "cli/MergeConflictsCommand.h"
#include "dayview/DayDisplay.h"
#include "dayview/DayEntries.h"
#include "dayview/DayEntryLines.h"
#include "dayview/DayTextComposer.h"
#include "store/DayRange.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <charconv>
#include <cstdint>
#include <new>
#include <ostream>
#include <span>
#include <string_view>

namespace qv::cli {

namespace {

constexpr int kDefaultDays = 7;

struct UpcomingOptions {
    int days = kDefaultDays;
    std::optional<CalendarDate> from;
    std::string format;
};

Checked<UpcomingOptions> ReadOptions(const ParsedArguments& arguments, CalendarDate today) {
    using Result = Checked<UpcomingOptions>;
    UpcomingOptions options;
    if (const auto value = arguments.Value("--days")) {
        int days = 0;
        const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), days);
        if (ec != std::errc() || end != value->data() + value->size() || days < 1 ||
            days > kMaxRangeDays)
            // Translators: {1} is the largest number of days, {2} the value given.
            return Result::Refused(TrFormat("--days takes a number from 1 to {1}, not '{2}'",
                                            {std::to_string(kMaxRangeDays), *value}));
        options.days = days;
    }
    if (const auto value = arguments.Value("--from")) {
        const Checked<CalendarDate> from = ReadDayArgument(*value, today);
        if (!from.Ok())
            return Result::Refused(TrFormat("--from: {1}", {from.Error()}));
        options.from = *from;
    }
    const Checked<std::string> format = ReadFormat(arguments, {"lines", "text", "json"});
    if (!format.Ok())
        return Result::Refused(format.Error());
    options.format = *format;
    return options;
}

// The due reminder lines of each day of a window of the range. A reminder is often due on many
// days of it (on every day of a range of dates, on some days of every month): each line is held
// and its text decoded once, with the set of the window's days it is due on.
class RangeReminders {
public:
    // A window holds at most this many days: one bit of a line's days for each.
    static constexpr std::size_t kMaxDays = 31;
    static_assert(kRangeWindowSplitDay <= static_cast<int>(kMaxDays));

    // False when memory ran out: the line is then left out for that day.
    bool Take(std::size_t day, std::string_view line) {
        if (day >= kMaxDays)
            return false;
        const std::uint32_t bit = std::uint32_t{1} << day;
        try {
            // The days a line is due on take it one after the other; a line that follows the
            // same text in the file is a line of its own.
            if (lines_.empty() || (lines_.back().days & bit) != 0 || line != lastLine_) {
                lastLine_.clear(); // until the line is whole: memory may run out on the way
                const std::size_t start = text_.size();
                text::AppendDecoded(text_, record::Text(line));
                lines_.push_back({start, static_cast<std::uint32_t>(text_.size() - start), 0,
                                  record::IsContinuation(line)});
                lastLine_.assign(line);
            }
            lines_.back().days |= bit;
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    std::vector<DecodedLine> Of(std::size_t day) const {
        std::vector<DecodedLine> lines;
        if (day >= kMaxDays)
            return lines;
        const std::uint32_t bit = std::uint32_t{1} << day;
        for (const Line& line : lines_)
            if ((line.days & bit) != 0)
                lines.push_back({std::string_view(text_.data() + line.start, line.size),
                                 line.continuation != 0});
        return lines;
    }

    // Drops the lines of the window, for the next one (keeping the room they took).
    void Clear() {
        text_.clear();
        lines_.clear();
        lastLine_.clear();
    }

private:
    // Two words a line, whatever the number of days it is due on.
    struct Line {
        std::size_t start;
        std::uint32_t size; // a line read is at most LineReader::kMaxLineLength long
        std::uint32_t days : 31;
        std::uint32_t continuation : 1;
    };
    std::string text_; // the decoded texts of the lines taken
    std::vector<Line> lines_;
    std::string lastLine_; // the last line taken, as stored
};

// A day's reminders as entries: each first line with the continuation lines after it.
void AddReminderEntries(const std::vector<DecodedLine>& lines, const CalendarDate& date,
                        std::vector<DayEntry>& entries) {
    bool anyEntry = false;
    for (const DecodedLine& line : lines) {
        if (line.continuation && anyEntry) {
            entries.back().moreLines.emplace_back(line.text);
            continue;
        }
        anyEntry = true;
        DayEntry entry;
        entry.date = date;
        entry.kind = EntryKind::Reminder;
        entry.text = std::string(line.text);
        entries.push_back(std::move(entry));
    }
}

} // namespace

CommandResult RunUpcoming(const ParsedArguments& arguments, CliContext& context) {
    const Checked<UpcomingOptions> read = ReadOptions(arguments, context.clock.Today());
    if (!read.Ok())
        return CommandResult::Error(read.Error());
    const UpcomingOptions& options = *read;
    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    WarnOfConflictCopies(context, dataDirectory);

    const CalendarDate first = options.from.value_or(context.clock.Today());
    // A month without a file has no entries yet; a file that cannot be read would lose its
    // entries without a word, so it is an error.
    bool unreadable = false;
    bool any = false;
    std::string text;
    JsonListStream json = JsonListStream::ForRange(first, options.days);
    if (options.format == "json")
        json.Begin(text);
    RangeReminders reminders;
    const auto write = [&](std::string_view piece) { WriteOut(context, piece); };
    // Each window's days are written out before the next window is read: the output of a year
    // never waits in memory.
    RangeSink sink;
    sink.problem = [&](const std::string& problem, bool fileUnreadable) {
        context.err << context.Prefix() << problem << '\n';
        unreadable = unreadable || fileUnreadable;
    };
    sink.take = [&](std::size_t day, std::string_view line) { return reminders.Take(day, line); };
    sink.window = [&](std::span<Day> days) {
        for (std::size_t i = 0; i < days.size(); ++i) {
            const Day& day = days[i];
            const std::vector<DecodedLine> dayReminders = reminders.Of(i);
            if (!day.HasEntries() && dayReminders.empty())
                continue;
            any = true;
            if (options.format == "json") {
                std::vector<DayEntry> listed = ListDayEntries(day);
                AddReminderEntries(dayReminders, day.date, listed);
                for (const DayEntry& entry : listed)
                    json.Add(entry, text);
            } else if (options.format == "text") {
                WriteOut(context, text);
                text.clear();
                DayTextStream dayText(day, LineBreaks::Export, write);
                for (const DecodedLine& line : dayReminders)
                    dayText.AddDecodedReminder(line.text, line.continuation);
                dayText.Finish();
            } else {
                AppendDayEntryLines(day, text);
                AppendReminderLines(dayReminders, day.date, text);
            }
            if (text.size() >= kOutputChunk) {
                WriteOut(context, text);
                text.clear();
            }
        }
        reminders.Clear();
        return context.out.good(); // an output that failed needs no more days
    };
    const bool memoryOk = StreamDayRange(dataDirectory, first, options.days, sink);
    if (options.format == "json")
        json.Finish(text);
    WriteOut(context, text);
    if (!memoryOk)
        return FinishOutput(context, CommandResult::Error(Tr(kNoMemoryText)));
    if (unreadable)
        return FinishOutput(context, CommandResult::Error());
    return FinishOutput(context, any ? CommandResult::Done() : CommandResult::NothingFound());
}

} // namespace qv::cli
