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
#include <new>
#include <ostream>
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

// How much listed text is held before it is written out.
constexpr std::size_t kOutputChunk = std::size_t{64} * 1024;

// The due reminder lines of each day of a range. A reminder is often due on many days of it (on
// every day of a range of dates, on some days of every month): each line is held and its text
// decoded once, and each day lists where its lines are.
class RangeReminders {
public:
    explicit RangeReminders(std::size_t days) : byDay_(days) {}

    // False when memory ran out: the line is then left out for that day.
    bool Take(std::size_t day, std::string_view line) {
        try {
            // The days a line is due on take it one after the other.
            if (!haveLast_ || line != lastLine_) {
                haveLast_ = false; // until the line is whole: memory may run out on the way
                lastLine_.assign(line);
                const std::size_t start = text_.size();
                text::AppendDecoded(text_, record::Text(line));
                last_.start = start;
                last_.size = text_.size() - start;
                last_.continuation = record::IsContinuation(line) ? 1 : 0;
                haveLast_ = true;
            }
            byDay_[day].push_back(last_);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    std::vector<DecodedLine> Of(std::size_t day) const {
        std::vector<DecodedLine> lines;
        lines.reserve(byDay_[day].size());
        for (const Piece& piece : byDay_[day])
            lines.push_back({std::string_view(text_.data() + piece.start, piece.size),
                             piece.continuation != 0});
        return lines;
    }

private:
    // Two words, as many as a view: a year's range lists millions of them.
    struct Piece {
        std::size_t start;
        std::size_t size : 63;
        std::size_t continuation : 1;
    };
    std::string text_; // the decoded texts of the lines taken
    std::vector<std::vector<Piece>> byDay_;
    std::string lastLine_; // the last line taken, as stored
    bool haveLast_ = false;
    Piece last_{0, 0, 0};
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
    RangeReminders reminders(static_cast<std::size_t>(options.days));
    const LoadedRange range = ReadDayRangePassingReminders(
        dataDirectory, first, options.days,
        [&](std::size_t day, std::string_view line) { return reminders.Take(day, line); });
    // A month without a file has no entries yet; a file that cannot be read would lose its
    // entries without a word, so it is an error.
    for (const std::string& problem : range.problems)
        context.err << context.Prefix() << problem << '\n';
    const bool unreadable = range.unreadable;
    if (range.outOfMemory)
        return CommandResult::Error(Tr(kNoMemoryText));

    bool any = false;
    std::string text;
    std::vector<DayEntry> listed; // for json
    const auto write = [&](std::string_view piece) { WriteOut(context, piece); };
    for (std::size_t i = 0; i < range.days.size(); ++i) {
        const Day& day = range.days[i];
        const std::vector<DecodedLine> dayReminders = reminders.Of(i);
        if (!day.HasEntries() && dayReminders.empty())
            continue;
        any = true;
        if (options.format == "json") {
            for (DayEntry& entry : ListDayEntries(day))
                listed.push_back(std::move(entry));
            AddReminderEntries(dayReminders, day.date, listed);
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
    WriteOut(context, text);
    if (options.format == "json")
        context.out << RangeJson(first, options.days, listed);
    if (unreadable)
        return FinishOutput(context, CommandResult::Error());
    return FinishOutput(context, any ? CommandResult::Done() : CommandResult::NothingFound());
}

} // namespace qv::cli
