/*
 * Checks which days of a month are marked as having entries, worked out from the month file and
 * the reminder file of a data directory. It also checks that the cache in front of that lookup
 * reads the files again after they change. Each result is compared against a MonthDays value built
 * by Days, and every test gets its own temporary directory.
 */
#include "navigation/DaysWithEntries.h"
#include "store/DataDirectory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qv;

namespace {
// Sets one bit per listed day and uses the day number itself as the index, so bit 0 is never set
// and the days of a month run from 1 up.
MonthDays Days(std::initializer_list<int> days) {
    MonthDays marked;
    for (int day : days)
        marked.set(static_cast<std::size_t>(day));
    return marked;
}
} // namespace

// March 2028 begins on a Wednesday, so the 20th is a Monday and the 21st a Tuesday.
TEST(DaysWithEntries, MarksTheDaysTheDayViewWouldFill) {
    test::TempDir dir;
    // The 20th is marked because its entry is limited to Mondays and the 20th is a Monday; the
    // same limit drops the entry on the 21st. The continuation line on the 31st adds no day of its
    // own.
    dir.Write("march.qrv", test::CrLfLines({
                               "B03031990 Birthday",
                               "S0315    0Every fifteenth",
                               "S0320    2Mondays on the twentieth",
                               "S0321    2Mondays on the twenty-first",
                               "S03312001 Last day",
                               "S0331    Cand its second line",
                           }));
    dir.Write("remind.qrv", test::CrLfLines({
                                "R0325     Once on the twenty-fifth",
                                "R00070007 Seventh of any month",
                                "R00080009 Eighth and ninth of any month: recurring",
                                "R032003312Mondays to the end of March: recurring",
                                "R0410     In April",
                                "R12010405 Winter until the fifth of April: recurring",
                                "R04050410 Fifth to tenth of April: recurring",
                            }));
    // A reminder marks its day when it is due on that one day of the month; reminders that come
    // back within the month (a range, a weekday, a season) mark nothing.
    EXPECT_EQ(DaysWithEntries(DataDirectory(dir.Path()), 2028, 3), Days({3, 7, 15, 20, 25, 31}));
    // April keeps only the seventh, from the any-month reminder, and the tenth, from the one-day
    // reminder; the two ranges that reach into April mark nothing.
    EXPECT_EQ(DaysWithEntries(DataDirectory(dir.Path()), 2028, 4), Days({7, 10}));
    EXPECT_EQ(DaysWithEntries(DataDirectory(dir.Path()), 2028, 6), Days({7}));
}

TEST(DaysWithEntries, MissingFilesMarkNothingAndStayMissing) {
    test::TempDir dir;
    const DataDirectory directory(dir.Path());
    EXPECT_TRUE(DaysWithEntries(directory, 2028, 3).none());
    // Reading marks nothing here and must not create the month file or the reminder file.
    EXPECT_FALSE(std::filesystem::exists(directory.MonthFilePath(3)));
    EXPECT_FALSE(std::filesystem::exists(directory.ReminderFilePath()));
    // Dates the almanac does not cover mark nothing.
    EXPECT_TRUE(DaysWithEntries(directory, 1969, 12).none());
    EXPECT_TRUE(DaysWithEntries(directory, 2028, 13).none());
}

TEST(DaysWithEntries, TheCacheReadsAgainOnlyWhenAFileOrTheMonthChanges) {
    test::TempDir dir;
    const DataDirectory directory(dir.Path());
    dir.Write("march.qrv", test::CrLfLines({"B03031990 Birthday"}));
    MonthMarksCache cache;
    EXPECT_EQ(cache.DaysWithEntries(directory, 2028, 3), Days({3}));
    // Each rewrite between calls has to show up in the next result, so a cached set is not reused
    // after a file changes.
    dir.Write("march.qrv", test::CrLfLines({"B03041990 Another birthday"}));
    EXPECT_EQ(cache.DaysWithEntries(directory, 2028, 3), Days({4}));
    dir.Write("remind.qrv", test::CrLfLines({"R0310     Once"}));
    EXPECT_EQ(cache.DaysWithEntries(directory, 2028, 3), Days({4, 10}));
    EXPECT_TRUE(cache.DaysWithEntries(directory, 2028, 4).none());
    // March 2029 gives the same days as March 2028 because both entries fall on the same date
    // every year.
    EXPECT_EQ(cache.DaysWithEntries(directory, 2029, 3), Days({4, 10}));
}
