/*
 * Turns a vCard BDAY value into a month, a day and an optional year, or into a translated reason
 * it cannot. ReadVCardBirthday trims the value, cuts off any time part and takes the year, month
 * and day from one of four fixed layouts. It then drops a year that means none and checks the date
 * against month lengths and the Gregorian leap rule.
 */
#include "exchange/VCardBirthday.h"

#include "text/Translation.h"

#include <cstdio>

namespace qv {

namespace {

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int Number(std::string_view digits) {
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

bool IsGregorianLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Month lengths with 29 days for February: the longest each month can be.
int LongestMonth(int month) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Precondition: month is 1..12, which the caller checks first.
    return kDays[month - 1];
}

std::string Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string DateText(std::optional<int> year, int month, int day) {
    char text[32];
    if (year)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", *year, month, day);
    else
        std::snprintf(text, sizeof text, "--%02d-%02d", month, day);
    return text;
}

BirthdayReading Problem(std::string problem) {
    BirthdayReading reading;
    reading.problem = std::move(problem);
    return reading;
}

} // namespace

BirthdayReading ReadVCardBirthday(std::string_view value, std::optional<int> omittedYear) {
    const std::string text = Trimmed(value);
    if (text.empty())
        return Problem(Tr("the birthday is empty"));

    // The date part ends where a time part begins.
    std::string_view date = text;
    // A space or a T in either case starts the time part, so 1950-12-13T00:00:00Z keeps
    // 1950-12-13.
    const std::size_t timeStart = date.find_first_of("Tt ");
    if (timeStart != std::string_view::npos)
        date = date.substr(0, timeStart);

    std::optional<int> year;
    std::string_view month;
    std::string_view day;
    if (date.size() == 6 && date.starts_with("--")) { // --MMDD
        month = date.substr(2, 2);
        day = date.substr(4, 2);
    } else if (date.size() == 7 && date.starts_with("--") && date[4] == '-') { // --MM-DD
        month = date.substr(2, 2);
        day = date.substr(5, 2);
    } else if (date.size() == 8 && AllDigits(date)) { // YYYYMMDD
        year = Number(date.substr(0, 4));
        month = date.substr(4, 2);
        day = date.substr(6, 2);
    } else if (date.size() == 10 && date[4] == '-' && date[7] == '-' &&
               AllDigits(date.substr(0, 4))) { // YYYY-MM-DD
        year = Number(date.substr(0, 4));
        month = date.substr(5, 2);
        day = date.substr(8, 2);
    }
    // A value that matches no layout leaves month and day empty and fails here, as does a
    // non-digit in them, such as 1950-1x-13.
    if (!AllDigits(month) || !AllDigits(day))
        // Translators: {1} is the date value of the contacts file.
        return Problem(TrFormat("not a date: \"{1}\"", {text}));

    // year == omittedYear compares optionals, so it holds only when a marker was given and equals
    // the year. With marker 1604, the value 1604-03-05 becomes 5 March with no year, and without a
    // year the leap check below no longer applies.
    if (year && (*year == 0 || year == omittedYear))
        year.reset();
    const int m = Number(month);
    const int d = Number(day);
    // Checked against the longest length, so 02-29 passes here and only a known year can refuse it
    // below; 1990-02-30 fails here.
    if (m < 1 || m > 12 || d < 1 || d > LongestMonth(m))
        // Translators: {1} is a date as the contacts file gives it (1990-02-30).
        return Problem(TrFormat("impossible date {1}", {DateText(year, m, d)}));
    // 1900-02-29 is refused, because 1900 divides by 100 but not by 400.
    if (year && m == 2 && d == 29 && !IsGregorianLeapYear(*year))
        // Translators: {1} is a date (1990-02-29), {2} its year.
        return Problem(TrFormat("impossible date {1}: {2} is not a leap year",
                                {DateText(year, m, d), std::to_string(*year)}));

    BirthdayReading reading;
    reading.birthday = VCardBirthday{m, d, year};
    return reading;
}

} // namespace qv
