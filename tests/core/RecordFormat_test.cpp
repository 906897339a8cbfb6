/*
 * Tests the fixed-column record line and the date rules around it. Column 0 holds a letter,
 * columns 1 to 4 the month and day, and columns 5 to 8 either a year or an until-month and
 * until-day. Column 9 holds a marker, and the text follows it. Every digit column is read by one
 * rule: '1' to '9' count their value and anything else counts 0. The file also checks leap years,
 * weekdays, valid dates, date normalisation and the data folder's file names.
 */
#include "store/CalendarDate.h"
#include "store/DataDirectory.h"
#include "store/RecordLine.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(RecordLine, FieldsFollowTheDigitRule) {
    struct Case {
        const char* line;
        int month, day, year, untilMonth, untilDay;
    };
    // In "RAB  x-9Z", the letters A and B give month 0, the blanks give day 0, and x, -, 9, Z give
    // year 90. The same columns give until-month 0 (x and -) and until-day 90 (9 and Z).
    const Case cases[] = {
        {"B07041950 Grandmother", 7, 4, 1950, 19, 50},
        {"S0901    2Picnic", 9, 1, 0, 0, 0},
        {"R00010005 Water plants", 0, 1, 5, 0, 5},
        {"RAB  x-9Z Garbage head", 0, 0, 90, 0, 90},
        {"B07", 7, 0, 0, 0, 0}, // short line: missing characters count 0
        {"", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(record::Month(c.line), c.month);
        EXPECT_EQ(record::Day(c.line), c.day);
        EXPECT_EQ(record::Year(c.line), c.year);
        EXPECT_EQ(record::UntilMonth(c.line), c.untilMonth);
        EXPECT_EQ(record::UntilDay(c.line), c.untilDay);
    }
    // The text starts after the marker column, so a line that ends with a blank marker has empty
    // text.
    EXPECT_EQ(record::Text("B07041950 Grandmother"), "Grandmother");
    EXPECT_EQ(record::Text("B07041950 "), "");
    EXPECT_EQ(record::Marker("S12251990CFirst in years"), 'C');
}

// Every byte of a date field, not only the usual blanks and letters, reads as before: '1'..'9'
// count their value, anything else 0.
TEST(RecordLine, EveryByteOfADigitFieldFollowsTheDigitRule) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char c = static_cast<char>(byte);
        const int value = byte >= '1' && byte <= '9' ? byte - '0' : 0;
        // Only columns 1, 4, 5 and 8 are changed. The zeros elsewhere make each field's value come
        // from the probed column alone.
        std::string line = "R00000000 text";
        line[1] = c; // tens of the month
        line[4] = c; // ones of the day
        line[5] = '7';
        line[8] = c; // ones of the display-until day
        EXPECT_EQ(record::DigitValue(c), value);
        EXPECT_EQ(record::Month(line), value * 10);
        EXPECT_EQ(record::Day(line), value);
        // Year reads columns 5 to 8, so '7' in column 5 and the probed byte in column 8 give 7000
        // plus its value.
        EXPECT_EQ(record::Year(line), 7000 + value);
        EXPECT_EQ(record::UntilDay(line), value);
    }
}

TEST(CalendarDate, LeapYearsWeekdaysAndFormats) {
    EXPECT_TRUE(CalendarDate::IsLeapYear(2028));
    EXPECT_FALSE(CalendarDate::IsLeapYear(2027));
    EXPECT_TRUE(CalendarDate::IsLeapYear(1972));
    EXPECT_FALSE(CalendarDate::IsLeapYear(1970));
    EXPECT_EQ(CalendarDate::DaysInMonth(2028, 2), 29);
    EXPECT_EQ(CalendarDate::DaysInMonth(2027, 2), 28);
    EXPECT_EQ(CalendarDate::DaysInMonth(2027, 9), 30);

    // Weekday numbers Sunday as 1, so Thursday is 5.
    EXPECT_EQ((CalendarDate{1970, 1, 1}.Weekday()), 5);   // Thursday
    EXPECT_EQ((CalendarDate{1998, 3, 5}.Weekday()), 5);   // Thursday
    EXPECT_EQ((CalendarDate{2026, 12, 13}.Weekday()), 1); // Sunday
    EXPECT_EQ((CalendarDate{2037, 12, 31}.Weekday()), 5);

    const CalendarDate date{2026, 12, 5};
    // DateKey is the month and day as four digits, with leading zeros.
    EXPECT_EQ(date.DateKey(), "1205");

    // IsValid rejects days that do not exist and any date outside 1970 to 2037.
    EXPECT_FALSE((CalendarDate{2027, 2, 29}.IsValid()));
    EXPECT_FALSE((CalendarDate{1969, 12, 31}.IsValid()));
    EXPECT_FALSE((CalendarDate{2038, 1, 1}.IsValid()));
    EXPECT_TRUE((CalendarDate{2028, 2, 29}.IsValid()));
}

TEST(CalendarDate, NormalisesOverflowingDaysLikeLocalTime) {
    // Days past the month's end carry into the next month: 30 February 2027 is 2 March, but in
    // leap year 2028 it is 1 March.
    EXPECT_EQ(CalendarDate::Normalised(2027, 2, 30), (CalendarDate{2027, 3, 2}));
    EXPECT_EQ(CalendarDate::Normalised(2028, 2, 30), (CalendarDate{2028, 3, 1}));
    EXPECT_EQ(CalendarDate::Normalised(2026, 12, 32), (CalendarDate{2027, 1, 1}));
    EXPECT_EQ(CalendarDate::Normalised(2026, 13, 1), (CalendarDate{2027, 1, 1}));
    // Day 0 is the last day of the previous month, and month 0 is December of the previous year.
    EXPECT_EQ(CalendarDate::Normalised(2026, 3, 0), (CalendarDate{2026, 2, 28}));
    EXPECT_EQ(CalendarDate::Normalised(2026, 0, 15), (CalendarDate{2025, 12, 15}));
    EXPECT_EQ(CalendarDate::Normalised(2026, 4, 45), (CalendarDate{2026, 5, 15}));
}

TEST(DataDirectory, TrailingSeparatorAndMonthTable) {
    // An empty folder becomes "/", and a single trailing separator is added only when it is
    // missing.
    EXPECT_EQ(DataDirectory::Normalise(""), "/");
    EXPECT_EQ(DataDirectory::Normalise("/home/ann/almanac"), "/home/ann/almanac/");
    EXPECT_EQ(DataDirectory::Normalise("/home/ann/almanac/"), "/home/ann/almanac/");
    const DataDirectory dir("/data");
    EXPECT_EQ(dir.MonthFilePath(1), "/data/january.qrv");
    EXPECT_EQ(dir.MonthFilePath(9), "/data/september.qrv");
    EXPECT_EQ(dir.ReminderFilePath(), "/data/remind.qrv");
    EXPECT_EQ(dir.ScratchFilePath(), "/data/Temp.fil");
    EXPECT_STREQ(DataDirectory::MonthFileName(12), "december.qrv");
    // A month outside the table, here 13, gives an empty file name.
    EXPECT_STREQ(DataDirectory::MonthFileName(13), "");
    EXPECT_EQ(DataDirectory("").MonthFilePath(5), "/may.qrv");
}
