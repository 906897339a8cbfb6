#include "dayview/DayEntries.h"
#include "editor/DeleteQuestion.h"
#include "navigation/CalendarGrid.h"
#include "navigation/DateBarModel.h"
#include "store/DateWording.h"
#include "store/DaySelection.h"
#include "tests/support/TempDir.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qv {
namespace {

// Sets a date style for one test and puts the classic one back after it.
class WithDateStyle {
public:
    explicit WithDateStyle(const DateStyle& style) { SetDateStyle(style); }
    ~WithDateStyle() { SetDateStyle(kClassicDateStyle); }
    WithDateStyle(const WithDateStyle&) = delete;
    WithDateStyle& operator=(const WithDateStyle&) = delete;
};

constexpr DateStyle kGerman{DateOrder::DayFirst, '.', 2};
constexpr DateStyle kIso{DateOrder::YearFirst, '-', 2};

TEST(DateStyleOfPattern, ReadsOrderAndSeparatorOfTheLibrarysAndTheToolkitsPatterns) {
    struct Case {
        const char* pattern;
        DateOrder order;
        char separator;
    };
    const Case cases[] = {
        // The C library's D_FMT of the C, en_US, de_DE, en_GB, fr_FR, ja_JP, hu_HU locales.
        {"%m/%d/%y", DateOrder::MonthFirst, '/'},
        {"%m/%d/%Y", DateOrder::MonthFirst, '/'},
        {"%d.%m.%Y", DateOrder::DayFirst, '.'},
        {"%d/%m/%y", DateOrder::DayFirst, '/'},
        {"%d/%m/%Y", DateOrder::DayFirst, '/'},
        {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", DateOrder::YearFirst, '/'},
        {"%Y-%m-%d", DateOrder::YearFirst, '-'},
        {"%Y. %m. %d.", DateOrder::YearFirst, '.'},
        {"%F", DateOrder::YearFirst, '-'},
        {"%D", DateOrder::MonthFirst, '/'},
        {"%e.%m.%Y", DateOrder::DayFirst, '.'},
        {"%-d.%-m.%Ey", DateOrder::DayFirst, '.'},
        // The toolkit's short formats: en_US, de, ja, a quoted word that holds pattern letters.
        {"M/d/yy", DateOrder::MonthFirst, '/'},
        {"dd.MM.yy", DateOrder::DayFirst, '.'},
        {"yyyy/MM/dd", DateOrder::YearFirst, '/'},
        {"d 'de' MMMM 'de' yyyy", DateOrder::DayFirst, '/'},
        // Patterns without a day and a month keep the classic order.
        {"", DateOrder::MonthFirst, '/'},
        {"%H:%M:%S", DateOrder::MonthFirst, '/'},
        {"%Y", DateOrder::MonthFirst, '/'},
    };
    for (const Case& c : cases) {
        const DateStyle style = DateStyleOfPattern(c.pattern);
        EXPECT_EQ(style.order, c.order) << c.pattern;
        EXPECT_EQ(style.separator, c.separator) << c.pattern;
        EXPECT_EQ(style.firstWeekday, 1) << c.pattern;
    }
}

TEST(DateStyle, TheCLocaleKeepsTheClassicLook) {
    const char* saved = std::getenv("LC_ALL");
    const std::string before = saved != nullptr ? saved : "";
    for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
        ::setenv("LC_ALL", locale, 1);
        EXPECT_EQ(SystemDateStyle(), kClassicDateStyle) << locale;
    }
    if (saved != nullptr)
        ::setenv("LC_ALL", before.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST(DateStyle, WritesNumbersInTheStylesOrder) {
    struct Case {
        DateStyle style;
        CalendarDate date;
        const char* numeric;
        const char* monthAndDay;
    };
    const Case cases[] = {
        {kClassicDateStyle, {2026, 12, 13}, "12/13/26", "12/13"},
        {kClassicDateStyle, {2000, 1, 5}, "01/05/00", "01/05"},
        {kGerman, {2026, 12, 13}, "13.12.26", "13.12"},
        {kGerman, {1970, 2, 1}, "01.02.70", "01.02"},
        {{DateOrder::DayFirst, '/', 2}, {2037, 3, 4}, "04/03/37", "04/03"},
        {kIso, {2026, 12, 13}, "26-12-13", "12-13"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumericDate(c.date, c.style), c.numeric);
        EXPECT_EQ(MonthAndDay(c.date.month, c.date.day, c.style), c.monthAndDay);
    }
    EXPECT_EQ(NumericDate({2026, 12, 13}), "12/13/26"); // the classic style until one is set
}

TEST(DateStyle, DayTextsAndNotesFollowTheStyleInUse) {
    {
        WithDateStyle german(kGerman);
        EXPECT_EQ(WeekdayAndDate({2026, 12, 13}), "Sunday, 13.12");
        EXPECT_EQ(DateBarModel::CorrectionNote(2, 28), "February has only 28 days: showing 28.02");
        EXPECT_EQ(DeleteQuestion("B12131950 Grandmother"),
                  "Delete the birthday \"Grandmother\" of 13.12?");
        // The day title names the month: its words come from the language, not the order.
        EXPECT_EQ(DayTitle({2026, 12, 13}), "Events for December 13 2026:");
    }
    EXPECT_EQ(WeekdayAndDate({2026, 12, 13}), "Sunday, 12/13");
    EXPECT_EQ(DateBarModel::CorrectionNote(4, 30), "April has only 30 days: showing 04/30");
    EXPECT_EQ(DayTitle({1998, 3, 5}), "Events for March 05 1998:");
    EXPECT_STREQ(MonthName(5), "May");
    EXPECT_STREQ(MonthName(13), "");
    EXPECT_STREQ(WeekdayName(1), "Sunday");
    EXPECT_STREQ(WeekdayName(0), "");
}

// A language may put the day before the month in the day title, with the month's own name.
TEST(DateWording, ATranslationReordersTheDayTitleAndNamesTheMonth) {
    test::TempDir dir;
    dir.Write("de.po",
              "msgid \"\"\nmsgstr \"Language: de\\n\"\n"
              "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
              "msgid \"Events for {1} {2} {3}:\"\nmsgstr \"Ereignisse am {2}. {1} {3}:\"\n\n"
              "msgctxt \"month\"\nmsgid \"December\"\nmsgstr \"Dezember\"\n\n"
              "msgctxt \"weekday\"\nmsgid \"Sunday\"\nmsgstr \"Sonntag\"\n");
    const std::string folder = dir.Path() + "/locale/de/LC_MESSAGES";
    std::filesystem::create_directories(folder);
    const std::string command = "msgfmt -o '" + folder + "/quorvane.mo' '" + dir.Path() + "/de.po'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    // LANGUAGE counts only outside the plain C locale; C.UTF-8 is on every Debian system.
    const char* saved = std::getenv("LC_ALL");
    const std::string before = saved != nullptr ? saved : "";
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "de", 1);
    StartTranslations(dir.Path() + "/locale");
    const std::string title = DayTitle({2026, 12, 13});
    const std::string heading = WeekdayAndDate({2026, 12, 13});
    const std::string language = MessageLanguage();
    ::unsetenv("LANGUAGE");
    if (saved != nullptr)
        ::setenv("LC_ALL", before.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    StartTranslations("/nonexistent/");
    EXPECT_EQ(language, "de");
    EXPECT_EQ(title, "Ereignisse am 13. Dezember 2026:");
    EXPECT_EQ(heading, "Sonntag, 12/13");
    EXPECT_STREQ(MonthName(5), "May"); // a month the catalog lacks stays English
}

TEST(CalendarGrid, StartsTheWeekOnTheStylesFirstWeekday) {
    // December 2026 begins on a Tuesday.
    struct Case {
        int firstWeekday;
        int firstCell;
    };
    for (const Case c : {Case{1, 2}, Case{2, 1}, Case{3, 0}, Case{7, 3}}) {
        WithDateStyle style({DateOrder::DayFirst, '.', c.firstWeekday});
        CalendarGrid grid;
        grid.FillGrid(2026, 12, 13);
        EXPECT_EQ(grid.CellOf(1), c.firstCell) << c.firstWeekday;
        EXPECT_EQ(grid.CellOf(31), c.firstCell + 30) << c.firstWeekday;
        EXPECT_EQ(grid.DayAt(grid.SelectedCell()), 13);
    }
    // A month that starts the day before the first weekday fills the last of the 37 cells.
    WithDateStyle monday({DateOrder::DayFirst, '.', 2});
    CalendarGrid grid;
    grid.FillGrid(2026, 3, 1); // March 2026 begins on a Sunday
    EXPECT_EQ(grid.CellOf(1), 6);
    EXPECT_EQ(grid.DayAt(CalendarGrid::kCells - 1), 31);
}

} // namespace
} // namespace qv
