/*
 * Works out how dates are shown to the user and writes them. SystemDateStyle reads the short date
 * pattern of the environment's time locale and DateStyleOfPattern turns it into an order and a
 * separator. SetDateStyle stores a style in one program-wide value, and CurrentDateStyle returns a
 * reference to it. MonthAndDay and NumericDate use that current style unless given another. The
 * month and weekday names come from the translation catalog by number.
 */
#include "store/DateWording.h"

#include "text/Translation.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace qv {

namespace {

// A function-local static, built on first use with DateStyle's defaults, so it holds the classic
// style until SetDateStyle replaces it.
DateStyle& StyleInUse() {
    static DateStyle style;
    return style;
}

// Keeps the last two digits and wraps negatives: 2026 gives "26", 7 gives "07", and -1 becomes
// ((-1 % 100) + 100) % 100 = 99.
std::string TwoDigits(int value) {
    value = ((value % 100) + 100) % 100;
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

enum class Field { None, Day, Month, Year };

// The field a pattern letter stands for: the C library's conversions (%d %e %m %y %Y) and the
// toolkit's letters (d M y) alike.
Field FieldOf(char letter, bool afterPercent) {
    switch (letter) {
    case 'd':
    case 'e':
        return Field::Day;
    case 'm':
        return afterPercent ? Field::Month : Field::None; // the toolkit's 'm' is minutes
    case 'M':
        return afterPercent ? Field::None : Field::Month;
    case 'y':
    case 'Y':
        return Field::Year;
    default:
        return Field::None;
    }
}

bool IsSeparator(char c) {
    return c == '/' || c == '.' || c == '-';
}

} // namespace

DateStyle DateStyleOfPattern(std::string_view pattern) {
    // Whole-date conversions of the C library.
    if (pattern.find("%D") != std::string_view::npos)
        return kClassicDateStyle;
    if (pattern.find("%F") != std::string_view::npos)
        return {DateOrder::YearFirst, '-'};
    // Only the first three fields are collected; the loop stops once three are found.
    Field fields[3] = {Field::None, Field::None, Field::None};
    int count = 0;
    char separator = 0;
    bool percent = false;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size() && count < 3; ++i) {
        const char c = pattern[i];
        // The toolkit quotes literal words ("d 'de' MMMM"): their letters are no fields.
        if (c == '\'' && !percent) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        // A second % right after a first one ("%%") goes to FieldOf as a plain character, gives no
        // field and clears `percent`.
        if (c == '%' && !percent) {
            percent = true;
            continue;
        }
        // The C library's modifiers (%Ey, %Od, %-d) sit between the % and the letter.
        if (percent && (c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^'))
            continue;
        const Field field = FieldOf(c, percent);
        const bool wasPercent = percent;
        percent = false;
        if (field != Field::None) {
            // A run of the same letter ("dd", "yyyy") is one field.
            if (count > 0 && fields[count - 1] == field && !wasPercent && i > 0 &&
                pattern[i - 1] == c)
                continue;
            fields[count++] = field;
        } else if (count == 1 && separator == 0 && IsSeparator(c)) {
            separator = c;
        }
    }
    int dayAt = -1, monthAt = -1, yearAt = -1;
    for (int i = 0; i < count; ++i) {
        if (fields[i] == Field::Day && dayAt < 0)
            dayAt = i;
        if (fields[i] == Field::Month && monthAt < 0)
            monthAt = i;
        if (fields[i] == Field::Year && yearAt < 0)
            yearAt = i;
    }
    // Without both a day and a month the classic style is returned, even if a separator was seen.
    if (dayAt < 0 || monthAt < 0)
        return kClassicDateStyle;
    DateStyle style;
    style.separator = separator != 0 ? separator : '/';
    // The year counts as first only when it comes before both other fields. "yyyy-MM-dd" gives
    // YearFirst with '-', "%d.%m.%Y" gives DayFirst with '.', and "%m/%d/%y" gives MonthFirst.
    if (yearAt >= 0 && yearAt < monthAt && yearAt < dayAt)
        style.order = DateOrder::YearFirst;
    else if (dayAt < monthAt)
        style.order = DateOrder::DayFirst;
    else
        style.order = DateOrder::MonthFirst;
    return style;
}

DateStyle SystemDateStyle() {
    // A locale object of its own: the program's locale (character classes, numbers) stays C.
    const locale_t time = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (time == static_cast<locale_t>(nullptr))
        return kClassicDateStyle;
    const char* pattern = ::nl_langinfo_l(D_FMT, time);
    // The pattern belongs to `time`, so it is parsed into a DateStyle value before freelocale
    // releases the locale.
    const DateStyle style = pattern != nullptr ? DateStyleOfPattern(pattern) : kClassicDateStyle;
    ::freelocale(time);
    return style;
}

const DateStyle& CurrentDateStyle() {
    return StyleInUse();
}

void SetDateStyle(const DateStyle& style) {
    // References returned earlier by CurrentDateStyle see the new style, because they name the
    // same static.
    StyleInUse() = style;
}

const char* MonthName(int month) {
    // One call a name, so that the catalog holds each month with its context.
    switch (month) {
    case 1:
        return TrIn("month", "January");
    case 2:
        return TrIn("month", "February");
    case 3:
        return TrIn("month", "March");
    case 4:
        return TrIn("month", "April");
    case 5:
        return TrIn("month", "May");
    case 6:
        return TrIn("month", "June");
    case 7:
        return TrIn("month", "July");
    case 8:
        return TrIn("month", "August");
    case 9:
        return TrIn("month", "September");
    case 10:
        return TrIn("month", "October");
    case 11:
        return TrIn("month", "November");
    case 12:
        return TrIn("month", "December");
    default:
        // Any number outside 1..12 gives an empty string, not a translated name.
        return "";
    }
}

// Numbering starts at 1 for Sunday, matching DateStyle::firstWeekday.
const char* WeekdayName(int weekday) {
    switch (weekday) {
    case 1:
        return TrIn("weekday", "Sunday");
    case 2:
        return TrIn("weekday", "Monday");
    case 3:
        return TrIn("weekday", "Tuesday");
    case 4:
        return TrIn("weekday", "Wednesday");
    case 5:
        return TrIn("weekday", "Thursday");
    case 6:
        return TrIn("weekday", "Friday");
    case 7:
        return TrIn("weekday", "Saturday");
    default:
        return "";
    }
}

const char* WeekdayInitial(int weekday) {
    // Each with its own context: Sunday and Saturday are both "S" in English.
    switch (weekday) {
    case 1:
        return TrIn("Sunday initial", "S");
    case 2:
        return TrIn("Monday initial", "M");
    case 3:
        return TrIn("Tuesday initial", "Tu");
    case 4:
        return TrIn("Wednesday initial", "W");
    case 5:
        return TrIn("Thursday initial", "Th");
    case 6:
        return TrIn("Friday initial", "F");
    case 7:
        return TrIn("Saturday initial", "S");
    default:
        return "";
    }
}

// YearFirst has no year to put first here, so it falls to month-first order: month 12, day 13 with
// '-' gives "12-13".
std::string MonthAndDay(int month, int day, const DateStyle& style) {
    const std::string mark(1, style.separator);
    if (style.order == DateOrder::DayFirst)
        return TwoDigits(day) + mark + TwoDigits(month);
    return TwoDigits(month) + mark + TwoDigits(day);
}

// Each part passes through TwoDigits. December 13, 2026 in DayFirst with '.' gives "13.12.26".
std::string NumericDate(const CalendarDate& date, const DateStyle& style) {
    const std::string mark(1, style.separator);
    switch (style.order) {
    case DateOrder::DayFirst:
        return TwoDigits(date.day) + mark + TwoDigits(date.month) + mark + TwoDigits(date.year);
    case DateOrder::YearFirst:
        return TwoDigits(date.year) + mark + TwoDigits(date.month) + mark + TwoDigits(date.day);
    case DateOrder::MonthFirst:
        break;
    }
    return TwoDigits(date.month) + mark + TwoDigits(date.day) + mark + TwoDigits(date.year);
}

} // namespace qv
