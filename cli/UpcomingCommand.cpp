#include "cli/UpcomingCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "dayview/DayDisplay.h"
#include "dayview/DayEntryLines.h"
#include "dayview/DayTextComposer.h"
#include "store/DayRange.h"

#include <charconv>
#include <ostream>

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

    const LoadedRange range =
        ReadDayRange(dataDirectory, options.from.value_or(context.clock.Today()), options.days);
    for (const std::string& problem : range.problems)
        context.err << problem << '\n';
    if (range.outOfMemory) {
        context.err << kNoMemoryText << '\n';
        return 1;
    }

    bool any = false;
    std::string text;
    for (const Day& day : range.days) {
        if (!day.HasEntries())
            continue;
        any = true;
        if (options.asText)
            text += ComposeDayText(day, LineBreaks::Export);
        else
            AppendDayEntryLines(day, text);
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
