/*
 * Builds the due notice from a range of days read out of the data directory. ComposeDueNotice
 * takes the loaded range and returns a title and a body, or nothing when there is nothing to
 * report. The body lists today's birthdays, events and reminders, then the birthdays in the rest
 * of the range; events on later days are not listed ahead.
 */
#include "dayview/DueNotice.h"
#include "store/DataDirectory.h"
#include "store/DayRange.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(DueNotice, TodayThenTheBirthdaysAhead) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    // 13 December 2026 is a Sunday.
    dir.Write("december.qrv", test::CrLfLines({
                                  "B12131950 Grandmother",
                                  "B1213     Friend without a year",
                                  "S12131990 Moved to town",
                                  "S1213    1Sunday market",
                                  "B12142000 Tomorrow's child",
                                  "S12152001 Not a birthday",
                                  "B12161990 Anna",
                                  "B12161990CDetail line",
                                  "B12211990 Beyond the week",
                              }));
    dir.Write("remind.qrv", test::CrLfLines({"R1213     Buy a present"}));
    // Eight days from the 13th reach the 20th, so the birthday on the 21st is left out. The age is
    // the range's year minus the birth year (2026 - 1950 = 76), and a birthday without a year
    // shows none.
    const LoadedRange range = ReadDayRange(DataDirectory(dir.Path()), {2026, 12, 13}, 8);
    const std::optional<DueNotice> notice = ComposeDueNotice(range);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "Quorvane: today, Sunday, 12/13");
    EXPECT_EQ(notice->body, "Birthdays today:\n"
                            "Friend without a year\n"
                            "Grandmother (turns 76)\n"
                            "Today:\n"
                            "Sunday market\n"
                            "Moved to town\n"
                            "Remember:\n"
                            "Buy a present\n"
                            "Birthdays ahead:\n"
                            "Tomorrow: Tomorrow's child (turns 26)\n"
                            "Wednesday, 12/16: Anna (turns 36)");

    // Nothing today, nothing ahead: no notice. Birthdays ahead alone make one.
    EXPECT_FALSE(ComposeDueNotice(ReadDayRange(DataDirectory(dir.Path()), {2026, 12, 1}, 8)));
    // A range of zero days yields no notice, even though the 13th has entries.
    EXPECT_FALSE(ComposeDueNotice(ReadDayRange(DataDirectory(dir.Path()), {2026, 12, 13}, 0)));
    const std::optional<DueNotice> ahead =
        ComposeDueNotice(ReadDayRange(DataDirectory(dir.Path()), {2026, 12, 10}, 5));
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->body, "Birthdays ahead:\nSunday, 12/13: Friend without a year\n"
                           "Sunday, 12/13: Grandmother (turns 76)\nMonday, 12/14: Tomorrow's child "
                           "(turns 26)");
}
