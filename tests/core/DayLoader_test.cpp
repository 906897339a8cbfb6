#include "store/CQuorvaneDoc.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qv;
using namespace std::string_literals;

namespace {
struct LoaderFixture : ::testing::Test {
    test::TempDir dir;
    test::MemorySettings settings;
    test::ScriptedPrompter prompter;
    test::FixedClock clock{{2026, 12, 12}};
    test::RecordingView view;

    CQuorvaneDoc& Doc() {
        if (!doc) {
            settings.Set("Config", "QuorvDir", dir.Path());
            doc = std::make_unique<CQuorvaneDoc>(settings, prompter, clock);
            doc->AttachView(&view);
        }
        return *doc;
    }
    std::vector<std::string> Selected(CLineList& list) { return list.Lines(); }
    std::unique_ptr<CQuorvaneDoc> doc;
};
using Lines = std::vector<std::string>;
} // namespace

TEST_F(LoaderFixture, SelectsTheLinesOfTheDayByKindAndMarker) {
    // 1 September 2025 is a Monday, 1 September 2026 a Tuesday.
    dir.Write("september.qrv", test::CrLfLines({
                                   "B09011950 Grandmother",
                                   "B09011950Cand her sister",
                                   "B09021950 Not today",
                                   "S09011990 Snow",
                                   "S09011990Cin town",
                                   "S0901    2Picnic on Mondays",
                                   "S0901    2Cbring bread",
                                   "S0901    0Every year",
                                   "S0901    XUnknown marker",
                                   "S0901    XCits continuation",
                                   "R09010000 Reminder in a month file",
                                   "B0901",
                                   "Q09011990 Unknown kind",
                               }));
    dir.Write("remind.qrv", "");
    ASSERT_TRUE(Doc().LoadDay({2025, 9, 1}));
    EXPECT_EQ(Doc().Birthdays().Lines(),
              (Lines{"B09011950 Grandmother", "B09011950Cand her sister"}));
    EXPECT_EQ(Doc().Events().Lines(), (Lines{"S09011990 Snow", "S09011990Cin town"}));
    EXPECT_EQ(Doc().OnlyOn().Lines(), (Lines{"S0901    2Picnic on Mondays",
                                             "S0901    2Cbring bread", "S0901    0Every year"}));
    EXPECT_EQ(Doc().DayTitle(), "Events for September 01 2025:");
    EXPECT_EQ(view.caption, "Quorvane - 09/01/25");

    ASSERT_TRUE(Doc().LoadDay({2026, 9, 1}));
    EXPECT_EQ(Doc().OnlyOn().Lines(), (Lines{"S0901    0Every year"}));
}

TEST_F(LoaderFixture, AnEmptyLineEndsTheDataAndLeapDaysStayPut) {
    dir.Write("february.qrv", test::CrLfLines({"B02291980 Leap", "", "B02281980 Hidden"}));
    dir.Write("remind.qrv", "");
    ASSERT_TRUE(Doc().LoadDay({2028, 2, 29}));
    EXPECT_EQ(Doc().Birthdays().Count(), 1u);
    ASSERT_TRUE(Doc().LoadDay({2027, 2, 28}));
    EXPECT_TRUE(Doc().Birthdays().IsEmpty());
}

TEST_F(LoaderFixture, ReminderRules) {
    struct Case {
        const char* line;
        CalendarDate date;
        bool applies;
    };
    // 2026-03-13 and 2026-05-15 are Fridays.
    const Case cases[] = {
        {"R00010005 days 1-5", {2026, 7, 3}, true},
        {"R00010005 days 1-5", {2026, 7, 6}, false},
        {"R00100005 to-day before from-day", {2026, 7, 10}, true},
        {"R00100005 to-day before from-day", {2026, 7, 11}, false},
        {"R0601     start only", {2030, 6, 1}, true},
        {"R0601     start only", {2030, 6, 2}, false},
        {"R11100220 over new year", {2026, 11, 9}, false},
        {"R11100220 over new year", {2026, 11, 10}, true},
        {"R11100220 over new year", {2026, 12, 31}, true},
        {"R11100220 over new year", {2027, 1, 15}, true},
        {"R11100220 over new year", {2027, 2, 20}, true},
        {"R11100220 over new year", {2027, 2, 21}, false},
        {"R04100405 same month, to < from", {2026, 4, 10}, true},
        {"R04100405 same month, to < from", {2026, 4, 11}, false},
        {"R04050410 same month", {2026, 4, 7}, true},
        {"R04050410 same month", {2026, 5, 7}, false},
        {"R03100520 range", {2026, 4, 1}, true},
        {"R03100520 range", {2026, 3, 9}, false},
        {"R03100520 range", {2026, 5, 21}, false},
        {"R031005206Fridays in range", {2026, 3, 13}, true},
        {"R031005206Fridays in range", {2026, 3, 12}, false},
        {"R031005206Fridays in range", {2026, 5, 15}, true},
        {"R0313    0weekday rule without weekday", {2026, 3, 13}, false},
        {"R0313    8bad weekday", {2026, 3, 13}, false},
        // The last day of a range is in it; a start date alone is one day a year.
        {"R00010005 days 1-5", {2026, 7, 5}, true},
        {"R04050410 same month", {2026, 4, 10}, true},
        {"R03100520 range", {2026, 5, 20}, true},
        {"R0601     start only", {2030, 7, 1}, false},
        {"R0601     start only", {2031, 6, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " on " + c.date.Iso());
        dir.Write(std::string("remind.qrv"), test::CrLfLines({c.line}));
        dir.Write(DataDirectory::MonthFileName(c.date.month), "");
        ASSERT_TRUE(Doc().LoadDay(c.date));
        EXPECT_EQ(Doc().Reminders().Count(), c.applies ? 1u : 0u);
    }
}

TEST_F(LoaderFixture, ReminderContinuationsFollowTheirFirstLine) {
    dir.Write("june.qrv", "");
    dir.Write("remind.qrv", test::CrLfLines({
                                "R0601    6Team lunch",
                                "R0601    6Cat noon",
                                "R0602     Other day",
                                "R0602    CNot shown",
                                "R0601     First",
                                "B0601     birthday in reminder file",
                                "R0601    CStray after a foreign line",
                                "R0601",
                            }));
    ASSERT_TRUE(Doc().LoadDay({2029, 6, 1})); // a Friday
    EXPECT_EQ(Doc().Reminders().Lines(),
              (Lines{"R0601    6Team lunch", "R0601    6Cat noon", "R0601     First"}));
}

TEST_F(LoaderFixture, MissingMonthFileAsksAndCreatesOnYes) {
    prompter.answers = {false};
    EXPECT_FALSE(Doc().LoadDay({2026, 3, 5}));
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0],
              "The file " + dir.Path() + "march.qrv not Found.\nWould you like to create one?");
    EXPECT_EQ(view.text, CQuorvaneDoc::kNoFileText);
    EXPECT_TRUE(view.showingNoFileText);
    EXPECT_EQ(view.caption, ""); // the caption stays as it was
    EXPECT_FALSE(dir.Exists("march.qrv"));

    prompter.answers = {true, false};
    EXPECT_TRUE(Doc().LoadDay({2026, 3, 5}));
    EXPECT_TRUE(dir.Exists("march.qrv"));
    EXPECT_EQ(dir.Read("march.qrv"), "");
    EXPECT_EQ(prompter.questions.back(),
              "The file " + dir.Path() + "remind.qrv not Found.\nWould you like to create one?");
    EXPECT_EQ(prompter.messages.back(), "Unable to load reminders");
    EXPECT_EQ(prompter.messageIcons.back(), MessageIcon::Exclamation);
    EXPECT_FALSE(dir.Exists("remind.qrv"));
    EXPECT_EQ(view.text, "No Date Information Saved for Today.\r\n\r\n");
}

TEST_F(LoaderFixture, MissingDirectoryIsCreatedOneLevelDeep) {
    settings.Set("Config", "QuorvDir", dir.Path() + "almanac");
    CQuorvaneDoc almanac(settings, prompter, clock);
    prompter.answers = {true, true};
    EXPECT_TRUE(almanac.LoadDay({2026, 1, 1}));
    EXPECT_TRUE(dir.Exists("almanac/january.qrv"));
    EXPECT_TRUE(dir.Exists("almanac/remind.qrv"));

    settings.Set("Config", "QuorvDir", dir.Path() + "a/b/c/");
    almanac.ReloadDataDirectory();
    prompter.answers = {true};
    EXPECT_FALSE(almanac.LoadDay({2026, 1, 1}));
    EXPECT_FALSE(dir.Exists("a"));
}

TEST_F(LoaderFixture, AnUnreadableMonthFileIsReportedNotRecreated) {
    std::filesystem::create_directory(dir.File("may.qrv"));
    EXPECT_FALSE(Doc().LoadDay({2026, 5, 1}));
    EXPECT_TRUE(prompter.questions.empty());
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_NE(prompter.messages[0].find("may.qrv"), std::string::npos);
}

TEST_F(LoaderFixture, DamagedFilesNeverCrash) {
    std::string garbage;
    for (int i = 0; i < 200000; ++i)
        garbage += static_cast<char>((i * 2654435761u) >> 13);
    const std::string nasty[] = {
        garbage,
        "B0101\0\0\0\0\0\0\0x\r\nB01011990\0nul text\r\n"s,
        "B01011990 no final newline",
        "B01011990 a\rB01011990 cr only\rS0101    C\r",
        "S0101    C orphan continuation\r\nR0000000000\r\n" + std::string(10 * 1024 * 1024, 'B'),
        "\xff\xfe\r\n\r\n",
    };
    for (const std::string& content : nasty) {
        dir.Write("january.qrv", content);
        dir.Write("remind.qrv", content);
        ASSERT_TRUE(Doc().LoadDay({2026, 1, 1}));
        const bool titled = view.text.rfind("Events for January 01 2026:\r\n", 0) == 0 ||
                            view.text == "No Date Information Saved for Today.\r\n\r\n";
        EXPECT_TRUE(titled) << view.text.substr(0, 80);
    }
    // Bytes such as NUL are data: the line is shown with them.
    dir.Write("january.qrv", std::string("B01011990 a\0b\r\n", 16));
    ASSERT_TRUE(Doc().LoadDay({2026, 1, 1}));
    EXPECT_EQ(Doc().Birthdays().Lines(), (Lines{std::string("B01011990 a\0b", 13)}));
    // A file without line breaks is one line; a lone CR does not split it.
    dir.Write("january.qrv", "B01011990 a\rB01011990 b");
    ASSERT_TRUE(Doc().LoadDay({2026, 1, 1}));
    EXPECT_EQ(Doc().Birthdays().Count(), 1u);
}
