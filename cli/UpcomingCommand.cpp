#include "cli/UpcomingCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "cli/MergeConflictsCommand.h"
#include "dayview/DayDisplay.h"
#include "dayview/DayEntryLines.h"
#include "dayview/DayTextComposer.h"
#include "store/DayRange.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"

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
    bool asText = false;
};

// Reads the value of the option at args[i] ("--days N" or "--days=N"); false when it is missing.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               std::string& value) {
    const std::string& arg = args[i];
    if (arg.starts_with(name + "=")) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= args.size())
        return false;
    value = args[++i];
    return true;
}

// False with a message in `error` for anything malformed.
bool ParseOptions(const std::vector<std::string>& args, UpcomingOptions& options,
                  std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        const auto is = [&](const char* name) {
            return arg == name || arg.starts_with(std::string(name) + "=");
        };
        if (is("--days")) {
            if (!TakeValue(args, i, "--days", value)) {
                error = "--days needs a number of days";
                return false;
            }
            int days = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), days);
            if (ec != std::errc() || end != value.data() + value.size() || days < 1 ||
                days > kMaxRangeDays) {
                error = "--days takes a number from 1 to " + std::to_string(kMaxRangeDays) +
                        ", not '" + value + "'";
                return false;
            }
            options.days = days;
        } else if (is("--from")) {
            if (!TakeValue(args, i, "--from", value) || !(options.from = ParseIsoDate(value))) {
                error = "--from takes a date from 1970-01-01 to 2037-12-31 (YYYY-MM-DD), not '" +
                        value + "'";
                return false;
            }
        } else if (is("--format")) {
            if (!TakeValue(args, i, "--format", value) || (value != "lines" && value != "text")) {
                error = "--format takes lines or text, not '" + value + "'";
                return false;
            }
            options.asText = value == "text";
        } else if (arg.starts_with("-")) {
            error = "unknown option " + arg;
            return false;
        } else {
            error = "unexpected argument '" + arg + "'";
            return false;
        }
    }
    return true;
}

// How much listed text is held before it is written out.
constexpr std::size_t kOutputChunk = 64 * 1024;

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

} // namespace

int RunUpcoming(std::vector<std::string> args, CliContext& context) {
    std::optional<std::string> directory;
    std::string error;
    UpcomingOptions options;
    if (!TakeDirectoryOption(args, directory, error) || !ParseOptions(args, options, error)) {
        context.err << "quorvane-cli upcoming: " << error << '\n';
        return 2;
    }
    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "upcoming"))
        return 1;
    WarnOfConflictCopies(dataDirectory, context.err);

    const CalendarDate first = options.from.value_or(context.clock.Today());
    RangeReminders reminders(static_cast<std::size_t>(options.days));
    const LoadedRange range = ReadDayRangePassingReminders(
        dataDirectory, first, options.days,
        [&](std::size_t day, std::string_view line) { return reminders.Take(day, line); });
    for (const std::string& problem : range.problems)
        context.err << problem << '\n';
    if (range.outOfMemory) {
        context.err << kNoMemoryText << '\n';
        return 1;
    }

    bool any = false;
    std::string text;
    const auto write = [&](std::string_view piece) { context.out << piece; };
    for (std::size_t i = 0; i < range.days.size(); ++i) {
        const Day& day = range.days[i];
        const std::vector<DecodedLine> dayReminders = reminders.Of(i);
        if (!day.HasEntries() && dayReminders.empty())
            continue;
        any = true;
        if (options.asText) {
            context.out << text;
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
            context.out << text;
            text.clear();
        }
    }
    context.out << text;
    context.out.flush();
    if (!context.out.good())
        return 1;
    return any ? 0 : 1;
}

} // namespace qv::cli
