#include "cli/AddCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "store/AlmanacFolder.h"
#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/DateWording.h"
#include "store/EntryWriter.h"
#include "store/TextLines.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <algorithm>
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
    std::vector<std::string> positional; // the date, if any, and the text
    std::optional<std::string> until;
    std::optional<std::string> onlyOn;
    std::optional<std::string> anyMonth;
    CalendarDate today;
};

int ParseDayOfMonth(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.size() > 2 || error != std::errc() ||
        end != text.data() + text.size() || value < 1 || value > 31)
        return 0;
    return value;
}

// The weekday's index in the editor's list: with "today" first for events, without for
// reminders; -1 with a refusal in `error`.
int ParseWeekday(const std::string& name, bool todayAllowed, std::string& error) {
    for (std::size_t i = todayAllowed ? 0 : 1; i < kWeekdayNames.size(); ++i)
        if (name == kWeekdayNames[i])
            return static_cast<int>(todayAllowed ? i : i - 1);
    // Translators: {1} is the value given; the weekday words stay as they are.
    error =
        todayAllowed
            ? TrFormat("--only-on takes today, sun, mon, tue, wed, thu, fri or sat, not '{1}'",
                       {name})
            : TrFormat("--only-on takes sun, mon, tue, wed, thu, fri or sat, not '{1}'", {name});
    return -1;
}

// The entry's text lines: every line break of TEXT starts a further line; empty lines are left
// out, as the editor leaves them out. Data files get UTF-8: a line typed in a single-byte
// terminal (not well-formed UTF-8) is read as Windows-1252, as the program reads its lines.
Checked<std::vector<std::string>> TextLines(const std::string& text) {
    using Result = Checked<std::vector<std::string>>;
    std::vector<std::string> lines;
    for (const std::string_view line : SplitLines(text))
        if (!line.empty())
            lines.push_back(text::Decode(line));
    // Blanks alone would store an entry that shows as nothing.
    if (std::ranges::none_of(lines,
                             [](const std::string& line) { return HasVisibleCharacter(line); }))
        return Result::Refused(Tr("the text is empty"));
    for (const std::string& line : lines)
        if (HoldsControlCharacter(line))
            return Result::Refused(Tr("the text holds a control character (such as NUL or ESC); "
                                      "only tabs, letters and signs can be stored"));
    return lines;
}

// The new entry's head and its place in the data file, built from the checked numbers; the
// text lines come later.
struct EntryHead {
    EntryKind kind = EntryKind::Birthday;
    std::string dateFields; // month, day, and year or display-until fields
    char marker = ' ';
    int month = 0, day = 0, year = 0;
    std::string description; // what is added, for the user
};

using HeadResult = Checked<EntryHead>;

// The positional arguments must be the date and the text, or the text alone.
std::optional<std::string> CountRefusal(const AddArguments& args, std::size_t count,
                                        const char* form) {
    if (args.positional.size() == count)
        return std::nullopt;
    // Translators: {1} is the usage of the kind of entry ("birthday DATE TEXT").
    return args.positional.size() < count ? TrFormat("missing arguments; use: add {1}", {form})
                                          : TrFormat("too many arguments; use: add {1}", {form});
}

std::optional<std::string> NotWith(const AddArguments& args,
                                   const std::optional<std::string>& option, const char* name) {
    if (!option)
        return std::nullopt;
    // Translators: {1} is an option (--until), {2} the kind of entry (birthday, event, reminder).
    return TrFormat("{1} does not go with {2}", {name, args.kind});
}

std::string MonthAndDay(const TypedDate& date) {
    return TwoDigits(date.month) + "/" + TwoDigits(date.day);
}

std::string When(const TypedDate& date) {
    return MonthAndDay(date) + (date.year ? "/" + FourDigits(*date.year) : std::string());
}

HeadResult BirthdayHead(const AddArguments& args) {
    for (const auto& refusal :
         {NotWith(args, args.until, "--until"), NotWith(args, args.onlyOn, "--only-on"),
          NotWith(args, args.anyMonth, "--any-month"), CountRefusal(args, 2, "birthday DATE TEXT")})
        if (refusal)
            return HeadResult::Refused(*refusal);
    const Checked<TypedDate> date = ReadTypedDate(args.positional[0], args.today);
    if (!date.Ok())
        return HeadResult::Refused(date.Error());
    if (date->year && (*date->year < 1 || *date->year > 9999))
        return HeadResult::Refused(Tr("a birth year has four digits"));
    const int year = date->year.value_or(0); // "0000": no year known
    return EntryHead{EntryKind::Birthday,
                     TwoDigits(date->month) + TwoDigits(date->day) + FourDigits(year), ' ',
                     date->month, date->day, year,
                     // Translators: what was added; {1} is its day (03/16/1990 or 03/16).
                     TrFormat("birthday on {1}", {When(*date)})};
}

HeadResult EventHead(const AddArguments& args) {
    for (const auto& refusal :
         {NotWith(args, args.until, "--until"), NotWith(args, args.anyMonth, "--any-month"),
          CountRefusal(args, 2,
                       args.onlyOn ? "event MM/DD --only-on WEEKDAY TEXT" : "event DATE TEXT")})
        if (refusal)
            return HeadResult::Refused(*refusal);
    const Checked<TypedDate> date = ReadTypedDate(args.positional[0], args.today);
    if (!date.Ok())
        return HeadResult::Refused(date.Error());
    const std::string when = MonthAndDay(*date);
    if (!args.onlyOn) {
        if (!date->year)
            return HeadResult::Refused(Tr("an event needs its year (MM/DD/YYYY), or --only-on"));
        if (*date->year < CalendarDate::kFirstYear || *date->year > CalendarDate::kLastYear)
            return HeadResult::Refused(Tr("an event's year is from 1970 to 2037"));
        return EntryHead{EntryKind::SpecialEvent,
                         TwoDigits(date->month) + TwoDigits(date->day) + FourDigits(*date->year),
                         ' ',
                         date->month,
                         date->day,
                         *date->year,
                         TrFormat("special event on {1}", {When(*date)})};
    }
    if (date->year && !date->counted)
        return HeadResult::Refused(Tr("an event shown only on a weekday has no year: give MM/DD"));
    std::string error;
    const int weekday = ParseWeekday(*args.onlyOn, true, error);
    if (weekday < 0)
        return HeadResult::Refused(error);
    return EntryHead{EntryKind::SpecialEvent,
                     TwoDigits(date->month) + TwoDigits(date->day) + "    ", WeekdayDigit(weekday),
                     date->month, date->day, 0,
                     // Translators: {1} is a day (03/16), {2} a weekday's name.
                     weekday == 0 ? TrFormat("special event on {1} every year", {when})
                                  : TrFormat("special event on {1} when it is a {2}",
                                             {when, WeekdayName(weekday)})};
}

HeadResult AnyMonthHead(const AddArguments& args) {
    if (args.until)
        return HeadResult::Refused(Tr("--until does not go with --any-month"));
    if (auto refusal =
            CountRefusal(args, 1, "reminder --any-month FROM-TO [--only-on WEEKDAY] TEXT"))
        return HeadResult::Refused(*refusal);
    const std::string& range = *args.anyMonth;
    const auto dash = range.find('-');
    const int from =
        dash == std::string::npos ? 0 : ParseDayOfMonth(std::string_view(range).substr(0, dash));
    const int to =
        dash == std::string::npos ? 0 : ParseDayOfMonth(std::string_view(range).substr(dash + 1));
    if (from == 0 || to == 0 || from > to)
        return HeadResult::Refused(TrFormat(
            "--any-month takes two days of the month, FROM-TO (such as 1-5), not '{1}'", {range}));
    EntryHead head;
    head.kind = EntryKind::Reminder;
    head.dateFields = "00" + TwoDigits(from) + "00" + TwoDigits(to);
    head.description = TrFormat("reminder on days {1} to {2} of every month",
                                {std::to_string(from), std::to_string(to)});
    return head;
}

HeadResult DatedReminderHead(const AddArguments& args) {
    if (auto refusal =
            CountRefusal(args, 2, "reminder MM/DD [--until MM/DD] [--only-on WEEKDAY] TEXT"))
        return HeadResult::Refused(*refusal);
    const Checked<TypedDate> date = ReadTypedDate(args.positional[0], args.today);
    if (!date.Ok())
        return HeadResult::Refused(date.Error());
    // "today" and "+3" name a day of the year; its year is not kept, as for MM/DD.
    if (date->year && !date->counted)
        return HeadResult::Refused(
            Tr("a reminder comes back every year: give MM/DD without a year"));
    EntryHead head;
    head.kind = EntryKind::Reminder;
    head.dateFields = TwoDigits(date->month) + TwoDigits(date->day) + "    ";
    head.description = TrFormat("reminder on {1}", {MonthAndDay(*date)});
    if (args.until) {
        const Checked<TypedDate> until = ReadTypedDate(*args.until, args.today);
        if (!until.Ok())
            return HeadResult::Refused(TrFormat("--until: {1}", {until.Error()}));
        if (until->year && !until->counted)
            return HeadResult::Refused(Tr("--until takes MM/DD without a year"));
        head.dateFields = TwoDigits(date->month) + TwoDigits(date->day) + TwoDigits(until->month) +
                          TwoDigits(until->day);
        head.description =
            TrFormat("reminder from {1} until {2}", {MonthAndDay(*date), MonthAndDay(*until)});
    }
    return head;
}

HeadResult ReminderHead(const AddArguments& args) {
    HeadResult head = args.anyMonth ? AnyMonthHead(args) : DatedReminderHead(args);
    if (!head.Ok() || !args.onlyOn)
        return head;
    std::string error;
    const int weekday = ParseWeekday(*args.onlyOn, false, error); // 0 = Sunday
    if (weekday < 0)
        return HeadResult::Refused(error);
    EntryHead withWeekday = *head;
    withWeekday.marker = WeekdayDigit(weekday + 1);
    // Translators: {1} is what is added ("reminder on 03/16"), {2} a weekday's name.
    withWeekday.description =
        TrFormat("{1}, only on a {2}", {withWeekday.description, WeekdayName(weekday + 1)});
    return withWeekday;
}

// The entry the arguments describe.
HeadResult BuildHead(const AddArguments& args) {
    if (args.kind == "birthday")
        return BirthdayHead(args);
    if (args.kind == "event")
        return EventHead(args);
    if (args.kind == "reminder")
        return ReminderHead(args);
    // Translators: {1} is the kind given; birthday, event and reminder stay as they are.
    return HeadResult::Refused(
        TrFormat("cannot add '{1}': say birthday, event or reminder", {args.kind}));
}

} // namespace

CommandResult RunAdd(const ParsedArguments& arguments, CliContext& context) {
    AddArguments args;
    args.kind = arguments.positional[0];
    args.positional.assign(arguments.positional.begin() + 1, arguments.positional.end());
    args.until = arguments.Value("--until");
    args.onlyOn = arguments.Value("--only-on");
    args.anyMonth = arguments.Value("--any-month");
    args.today = context.clock.Today();
    const HeadResult head = BuildHead(args);
    if (!head.Ok())
        return CommandResult::Error(head.Error());
    std::string text = args.positional.back();
    if (text == "-")
        text.assign(std::istreambuf_iterator<char>(context.in), std::istreambuf_iterator<char>());
    const Checked<std::vector<std::string>> lines = TextLines(text);
    if (!lines.Ok())
        return CommandResult::Error(lines.Error());
    const NewEntry entry = MakeNewEntry(head->kind, head->dateFields, head->marker, *lines,
                                        head->month, head->day, head->year);

    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    // The default folder before the desktop program's first start: made as that start makes it,
    // so that the first entry can come from the terminal as well.
    if (IsDefaultDirectory(context, arguments) && IsMissing(dataDirectory.Path()))
        if (const int error = CreateAlmanac(dataDirectory); error != 0)
            // Translators: {1} is a folder, {2} why it could not be made.
            return CommandResult::Error(TrFormat("the data folder {1} could not be made: {2}.",
                                                 {dataDirectory.Path(), DescribeError(error)}));
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    TerminalPrompter prompter(context, true); // a missing data file is created
    const FileChange result = WriteEntry(dataDirectory, prompter, entry, "");
    if (result.status != FileChange::Status::Done) {
        std::string message = NoChangesMessage(result.error);
        for (char& c : message)
            if (c == '\n')
                c = ' ';
        return CommandResult::Error(message);
    }
    // Translators: {1} is what was added ("birthday on 03/16/1990"), {2} the data file.
    context.out << TrFormat("Added {1} to {2}:", {head->description, result.path}) << '\n';
    for (const std::string& line : *lines)
        context.out << "  " << ForOutput(context, line) << '\n';
    // A change that may not survive a power cut is no clean success (the prompter said why).
    return FinishOutput(context,
                        result.syncError == 0 ? CommandResult::Done() : CommandResult::Error(),
                        Tr("The entry was added all the same."));
}

} // namespace qv::cli
