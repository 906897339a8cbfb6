#include "cli/CliArguments.h"

#include "store/DateWording.h"
#include "text/Translation.h"

#include <charconv>

namespace qv::cli {

namespace {

constexpr const char* kForms =
    QV_MESSAGE("use YYYY-MM-DD, MM/DD/YYYY, MM/DD, today, tomorrow, yesterday, +N or -N");

// Between minWidth and maxWidth digits, as a number.
std::optional<int> ReadDigits(std::string_view text, std::size_t minWidth, std::size_t maxWidth) {
    if (text.size() < minWidth || text.size() > maxWidth)
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Today moved by a number of days ("+3", "-10", and the words).
std::optional<int> DayOffset(std::string_view text) {
    if (text == "today")
        return 0;
    if (text == "tomorrow")
        return 1;
    if (text == "yesterday")
        return -1;
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    const auto count = ReadDigits(text.substr(1), 1, 5);
    if (!count)
        return std::nullopt;
    return text[0] == '-' ? -*count : *count;
}

// The pieces of "YYYY-MM-DD" or "MM/DD[/YYYY]"; nothing when the text has neither form.
std::optional<TypedDate> Split(std::string_view text) {
    TypedDate date;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const auto year = ReadDigits(text.substr(0, 4), 4, 4);
        const auto month = ReadDigits(text.substr(5, 2), 2, 2);
        const auto day = ReadDigits(text.substr(8, 2), 2, 2);
        if (!year || !month || !day)
            return std::nullopt;
        return TypedDate{*month, *day, *year};
    }
    const auto firstSlash = text.find('/');
    if (firstSlash == std::string_view::npos)
        return std::nullopt;
    const auto secondSlash = text.find('/', firstSlash + 1);
    const auto month = ReadDigits(text.substr(0, firstSlash), 1, 2);
    const auto day = ReadDigits(text.substr(firstSlash + 1, secondSlash == std::string_view::npos
                                                                ? std::string_view::npos
                                                                : secondSlash - firstSlash - 1),
                                1, 2);
    if (!month || !day)
        return std::nullopt;
    date.month = *month;
    date.day = *day;
    if (secondSlash != std::string_view::npos) {
        // A year of four digits: "3/5/26" could mean 1926 or 2026.
        const auto year = ReadDigits(text.substr(secondSlash + 1), 4, 4);
        if (!year)
            return std::nullopt;
        date.year = *year;
    }
    return date;
}

// The Gregorian length of a month, for birth years outside the supported range as well.
int DaysIn(int year, int month) {
    if (month != 2)
        return CalendarDate::LongestMonth(month);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
}

} // namespace

Checked<TypedDate> ReadTypedDate(std::string_view text, CalendarDate today) {
    if (const auto offset = DayOffset(text)) {
        const CalendarDate date =
            CalendarDate::Normalised(today.year, today.month, today.day + *offset);
        return TypedDate{date.month, date.day, date.year, true};
    }
    const std::optional<TypedDate> date = Split(text);
    if (!date)
        // Translators: {1} is the text given, {2} the forms a date may take.
        return Checked<TypedDate>::Refused(
            TrFormat("{1} is not a date ({2})", {Quoted(text), Tr(kForms)}));
    if (date->month < 1 || date->month > 12)
        // Translators: {1} is the text given, {2} the month number read from it, {3} the day.
        return Checked<TypedDate>::Refused(
            TrFormat("{1} is read as month {2}, day {3}: there is no month {2}",
                     {Quoted(text), std::to_string(date->month), std::to_string(date->day)}));
    const int longest =
        date->year ? DaysIn(*date->year, date->month) : CalendarDate::LongestMonth(date->month);
    if (date->day < 1 || date->day > longest) {
        const std::string read = std::string(MonthName(date->month)) + " " +
                                 std::to_string(date->day) +
                                 (date->year ? " " + std::to_string(*date->year) : std::string());
        // Translators: {1} is the text given, {2} the day read from it ("February 30 2026").
        return Checked<TypedDate>::Refused(
            date->year ? TrFormat("{1} is read as {2}, which that year does not have",
                                  {Quoted(text), read})
                       : TrFormat("{1} is read as {2}, which no year has", {Quoted(text), read}));
    }
    return *date;
}

Checked<CalendarDate> ReadDayArgument(std::string_view text, CalendarDate today) {
    const Checked<TypedDate> typed = ReadTypedDate(text, today);
    if (!typed.Ok())
        return Checked<CalendarDate>::Refused(typed.Error());
    const CalendarDate date{typed->year.value_or(today.year), typed->month, typed->day};
    if (!date.IsValid())
        // Translators: {1} is the text given, {2} the date read from it (2040-01-01).
        return Checked<CalendarDate>::Refused(TrFormat(
            "{1} is read as {2}, outside 1970-01-01 to 2037-12-31", {Quoted(text), date.Iso()}));
    return date;
}

} // namespace qv::cli
