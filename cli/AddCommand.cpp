#include "cli/AddCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "store/DataDirectory.h"
#include "store/EntryWriter.h"
#include "store/TextLines.h"
#include "text/TextEncoding.h"

#include <array>
#include <charconv>
#include <istream>
#include <iterator>
#include <ostream>

namespace qv::cli {

namespace {

constexpr std::array<const char*, 8> kWeekdayNames = {"today", "sun", "mon", "tue",
                                                      "wed",   "thu", "fri", "sat"};

// The values given on the command line, before they are checked for the kind.
struct AddArguments {
    std::string kind;
    std::vector<std::string> positional;
    std::optional<std::string> until;
    std::optional<std::string> onlyOn;
    std::optional<std::string> anyMonth;
};

class Refusal {
public:
    explicit Refusal(std::string text) : message(std::move(text)) {}
    std::string message;
};

const char* DayName(int sundayFirst) {
    static const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    return sundayFirst >= 0 && sundayFirst < 7 ? names[sundayFirst] : "";
}

// A month and day that exist in some year (29 February included).
bool IsCalendarDay(int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= CalendarDate::LongestMonth(month);
}

MonthDay ParseDate(const std::string& text, const char* what) {
    const std::optional<MonthDay> date = ParseMonthDay(text);
    if (!date || !IsCalendarDay(date->month, date->day))
        throw Refusal("'" + text + "' is not a " + what);
    return *date;
}

int ParseDayOfMonth(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.size() > 2 || error != std::errc() ||
        end != text.data() + text.size() || value < 1 || value > 31)
        return 0;
    return value;
}

// The weekday's index in the editor's list: with "today" first for events, without for
// reminders.
int ParseWeekday(const std::string& name, bool todayAllowed) {
    for (std::size_t i = todayAllowed ? 0 : 1; i < kWeekdayNames.size(); ++i)
        if (name == kWeekdayNames[i])
            return static_cast<int>(todayAllowed ? i : i - 1);
    throw Refusal("--only-on takes " + std::string(todayAllowed ? "today, " : "") +
                  "sun, mon, tue, wed, thu, fri or sat, not '" + name + "'");
}

AddArguments ReadArguments(std::vector<std::string> args) {
    if (args.empty())
        throw Refusal("say what to add: birthday, event or reminder");
    AddArguments result;
    result.kind = args[0];
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded) {
            result.positional.push_back(arg);
            continue;
        }
        if (arg == "--") { // a text that begins with '-' follows
            optionsEnded = true;
            continue;
        }
        std::optional<std::string>* option = nullptr;
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (const auto equals = arg.find('=');
            arg.starts_with("--") && equals != std::string::npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        if (name == "--until")
            option = &result.until;
        else if (name == "--only-on")
            option = &result.onlyOn;
        else if (name == "--any-month")
            option = &result.anyMonth;
        else if (arg.size() > 1 && arg[0] == '-')
            throw Refusal("unknown option " + arg);
        if (option == nullptr) {
            result.positional.push_back(arg);
            continue;
        }
        if (option->has_value())
            throw Refusal(name + " given twice");
        if (inlineValue) {
            *option = *inlineValue;
        } else {
            if (i + 1 >= args.size())
                throw Refusal(name + " needs a value");
            *option = args[++i];
        }
    }
    return result;
}

// The entry's text lines: every line break of TEXT starts a further line; empty lines are left
// out, as the editor leaves them out. Data files get UTF-8: a line typed in a single-byte
// terminal (not well-formed UTF-8) is read as Windows-1252, as the program reads its lines.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string_view line : SplitLines(text))
        if (!line.empty())
            lines.push_back(text::Decode(line));
    if (lines.empty())
        throw Refusal("the text is empty");
    for (const std::string& line : lines)
        if (HoldsControlCharacter(line))
            throw Refusal("the text holds a control character (such as NUL or ESC); only tabs, "
                          "letters and signs can be stored");
    return lines;
}

// The new entry's head and its place in the data file, built from the checked numbers; the
// text lines come later.
struct EntryHead {
    EntryKind kind = EntryKind::Birthday;
    std::string dateFields; // month, day, and year or display-until fields
    char marker = ' ';
    int month = 0, day = 0, year = 0;
};

// The entry the arguments describe; `description` tells the user what is added.
EntryHead BuildHead(const AddArguments& args, std::string& description) {
    EntryHead head;
    const auto needs = [&](std::size_t count, const char* form) {
        if (args.positional.size() != count)
            throw Refusal(std::string(args.positional.size() < count ? "missing" : "too many") +
                          " arguments; use: add " + form);
    };
    const auto refuse = [&](const std::optional<std::string>& option, const char* name) {
        if (option)
            throw Refusal(std::string(name) + " does not go with " + args.kind);
    };

    if (args.kind == "birthday") {
        refuse(args.until, "--until");
        refuse(args.onlyOn, "--only-on");
        refuse(args.anyMonth, "--any-month");
        needs(2, "birthday MM/DD[/YYYY] TEXT");
        const MonthDay date = ParseDate(args.positional[0], "date (MM/DD or MM/DD/YYYY)");
        const int year = date.year.value_or(0); // "0000": no year known
        head = {EntryKind::Birthday,
                TwoDigits(date.month) + TwoDigits(date.day) + FourDigits(year),
                ' ',
                date.month,
                date.day,
                year};
        description = "birthday on " + TwoDigits(date.month) + "/" + TwoDigits(date.day) +
                      (date.year ? "/" + FourDigits(year) : "");
    } else if (args.kind == "event") {
        refuse(args.until, "--until");
        refuse(args.anyMonth, "--any-month");
        if (args.onlyOn) {
            needs(2, "event MM/DD --only-on WEEKDAY TEXT");
            const MonthDay date = ParseDate(args.positional[0], "date (MM/DD)");
            if (date.year)
                throw Refusal("an event shown only on a weekday has no year: give MM/DD");
            const int weekday = ParseWeekday(*args.onlyOn, true);
            head = {EntryKind::SpecialEvent,
                    TwoDigits(date.month) + TwoDigits(date.day) + "    ",
                    WeekdayDigit(weekday),
                    date.month,
                    date.day,
                    0};
            const std::string when = TwoDigits(date.month) + "/" + TwoDigits(date.day);
            description =
                weekday == 0 ? "special event on " + when + " every year"
                             : "special event on " + when + " when it is a " + DayName(weekday - 1);
        } else {
            needs(2, "event MM/DD/YYYY TEXT");
            const MonthDay date = ParseDate(args.positional[0], "date (MM/DD/YYYY)");
            if (!date.year)
                throw Refusal("an event needs its year (MM/DD/YYYY), or --only-on");
            head = {EntryKind::SpecialEvent,
                    TwoDigits(date.month) + TwoDigits(date.day) + FourDigits(*date.year),
                    ' ',
                    date.month,
                    date.day,
                    *date.year};
            description = "special event on " + TwoDigits(date.month) + "/" + TwoDigits(date.day) +
                          "/" + FourDigits(*date.year);
        }
    } else if (args.kind == "reminder") {
        head.kind = EntryKind::Reminder;
        if (args.anyMonth) {
            if (args.until)
                throw Refusal("--until does not go with --any-month");
            needs(1, "reminder --any-month FROM-TO [--only-on WEEKDAY] TEXT");
            const std::string& range = *args.anyMonth;
            const auto dash = range.find('-');
            const int from = dash == std::string::npos
                                 ? 0
                                 : ParseDayOfMonth(std::string_view(range).substr(0, dash));
            const int to = dash == std::string::npos
                               ? 0
                               : ParseDayOfMonth(std::string_view(range).substr(dash + 1));
            if (from == 0 || to == 0 || from > to)
                throw Refusal("--any-month takes two days of the month, FROM-TO (such as 1-5), "
                              "not '" +
                              range + "'");
            head.dateFields = "00" + TwoDigits(from) + "00" + TwoDigits(to);
            description = "reminder on days " + std::to_string(from) + " to " + std::to_string(to) +
                          " of every month";
        } else {
            needs(2, "reminder MM/DD [--until MM/DD] [--only-on WEEKDAY] TEXT");
            const MonthDay date = ParseDate(args.positional[0], "date (MM/DD)");
            if (date.year)
                throw Refusal("a reminder comes back every year: give MM/DD without a year");
            head.dateFields = TwoDigits(date.month) + TwoDigits(date.day) + "    ";
            const std::string when = TwoDigits(date.month) + "/" + TwoDigits(date.day);
            description = "reminder on " + when;
            if (args.until) {
                const MonthDay until = ParseDate(*args.until, "date for --until (MM/DD)");
                if (until.year)
                    throw Refusal("--until takes MM/DD without a year");
                head.dateFields = TwoDigits(date.month) + TwoDigits(date.day) +
                                  TwoDigits(until.month) + TwoDigits(until.day);
                description = "reminder from " + when + " until " + TwoDigits(until.month) + "/" +
                              TwoDigits(until.day);
            }
        }
        if (args.onlyOn) {
            const int weekday = ParseWeekday(*args.onlyOn, false); // 0 = Sunday
            head.marker = WeekdayDigit(weekday + 1);
            description += std::string(", only on a ") + DayName(weekday);
        }
    } else {
        throw Refusal("cannot add '" + args.kind + "': say birthday, event or reminder");
    }
    return head;
}

} // namespace

int RunAdd(std::vector<std::string> args, CliContext& context) {
    std::optional<std::string> directory;
    std::string error;
    if (!TakeDirectoryOption(args, directory, error)) {
        context.err << "quorvane-cli add: " << error << '\n';
        return 2;
    }
    NewEntry entry;
    std::vector<std::string> lines;
    std::string description;
    try {
        const AddArguments parsed = ReadArguments(std::move(args));
        const EntryHead head = BuildHead(parsed, description);
        std::string text = parsed.positional.back();
        if (text == "-")
            text.assign(std::istreambuf_iterator<char>(context.in),
                        std::istreambuf_iterator<char>());
        lines = TextLines(text);
        entry = MakeNewEntry(head.kind, head.dateFields, head.marker, lines, head.month, head.day,
                             head.year);
    } catch (const Refusal& refusal) {
        context.err << "quorvane-cli add: " << refusal.message << '\n';
        return 2;
    }

    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "add"))
        return 1;
    TerminalPrompter prompter(context.err, true); // a missing data file is created
    const FileChange result = WriteEntry(dataDirectory, prompter, entry, "");
    if (result.status != FileChange::Status::Done) {
        std::string message = NoChangesMessage(result.error);
        for (char& c : message)
            if (c == '\n')
                c = ' ';
        context.err << "quorvane-cli add: " << message << '\n';
        return 1;
    }
    context.out << "Added " << description << " to " << result.path << ":\n";
    for (const std::string& line : lines)
        context.out << "  " << line << '\n';
    context.out.flush();
    // A change that may not survive a power cut is no clean success (the prompter said why).
    return context.out.good() && result.syncError == 0 ? 0 : 1;
}

} // namespace qv::cli
