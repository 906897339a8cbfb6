// Data files that mix the original platform's single-byte (Windows-1252) lines with UTF-8 ones:
// what reaches a person is the decoded text, typed UTF-8 matches legacy lines, and a change
// rewrites only the lines it touches, copying every other byte as it was.

#include "dayview/DayTextComposer.h"
#include "store/Day.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// "Renée" as this system types it, and as the original platform stored it.
const std::string kReneeUtf8 = "Ren\xC3\xA9"
                               "e";
const std::string kReneeLegacy = "Ren\xE9"
                                 "e";

// A migrated December file: legacy lines (0xE9, the euro sign 0x80, the undefined byte 0x81),
// UTF-8 lines, and a line whose UTF-8 pair sits next to a stray legacy byte.
const std::string kMixedDecember = test::CrLfLines({
    "B12131950 Zo\xC3\xAB",
    "B12131976 " + kReneeLegacy,
    "B12131976CCaf\xE9 owner",
    "B12132001 Price \x80"
    "5 \x81!",
    "S12131990 Snow \xC3\xA9t\xE9",
});

test::CliRun RunIn(const test::TempDir& dir, std::vector<std::string> args) {
    args.push_back("--dir");
    args.push_back(dir.Path());
    return test::RunCli(std::move(args));
}

} // namespace

TEST(LegacyText, TheDayTextShowsUtf8AndLegacyLinesSideBySideAsUtf8) {
    Day day;
    day.date = {2026, 12, 13};
    day.title = "Events for December 13 2026:";
    day.birthdays = {"B12131950 Zo\xC3\xAB", "B12131976 " + kReneeLegacy,
                     "B12131976CCaf\xE9 owner"};
    day.events = {"S12131990 Snow \xC3\xA9t\xE9"};
    day.reminders = {"R1213     Pay \x80"
                     "5"};

    EXPECT_EQ(ComposeDayText(day, LineBreaks::Export),
              "Events for December 13 2026:\n\n\nHappy Birthday To...\n\n\n"
              "In 1950:\t[76]  Zo\xC3\xAB\n\n"
              "In 1976:\t[50]  " +
                  kReneeUtf8 +
                  "\n\t\tCaf\xC3\xA9 owner\n\n\nOn This Day...\n\n\n"
                  "In 1990:\tSnow \xC3\x83\xC2\xA9t\xC3\xA9\n\n\nAnd Remember...\n\n\n"
                  "Pay \xE2\x82\xAC"
                  "5\n\n");
}

TEST(LegacyText, TheToolShowsAndDeletesALegacyLineByItsUtf8Text) {
    test::TempDir dir;
    dir.Write("december.qrv", "B12131976 " + kReneeLegacy + "\r\n");

    const test::CliRun show = RunIn(dir, {"show", "2026-12-13"});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find("In 1976:\t[50]  " + kReneeUtf8 + "\n"), std::string::npos) << show.out;

    const test::CliRun removed = RunIn(dir, {"delete", "2026-12-13", kReneeUtf8});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out,
              "Deleted from " + dir.File("december.qrv") + ":\nB12131976 " + kReneeUtf8 + "\n");
    EXPECT_EQ(dir.Read("december.qrv"), "");
}

TEST(LegacyText, DeletingFromAMixedFileKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        std::string text; // as typed on the command line
        std::string rest; // the file afterwards
    };
    const Case cases[] = {
        {"legacy entry with its continuation line", kReneeUtf8,
         test::CrLfLines({"B12131950 Zo\xC3\xAB",
                          "B12132001 Price \x80"
                          "5 \x81!",
                          "S12131990 Snow \xC3\xA9t\xE9"})},
        {"euro sign and undefined byte, as show prints them",
         "In 2001:\t[25]  Price \xE2\x82\xAC"
         "5 \xC2\x81!",
         test::CrLfLines({"B12131950 Zo\xC3\xAB", "B12131976 " + kReneeLegacy,
                          "B12131976CCaf\xE9 owner", "S12131990 Snow \xC3\xA9t\xE9"})},
        {"UTF-8 entry", "Zo\xC3\xAB",
         test::CrLfLines({"B12131976 " + kReneeLegacy, "B12131976CCaf\xE9 owner",
                          "B12132001 Price \x80"
                          "5 \x81!",
                          "S12131990 Snow \xC3\xA9t\xE9"})},
        {"line with a stray legacy byte", "Snow \xC3\x83\xC2\xA9t\xC3\xA9",
         test::CrLfLines({"B12131950 Zo\xC3\xAB", "B12131976 " + kReneeLegacy,
                          "B12131976CCaf\xE9 owner",
                          "B12132001 Price \x80"
                          "5 \x81!"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.Write("december.qrv", kMixedDecember);
        dir.Write("remind.qrv", "");
        const test::CliRun run = RunIn(dir, {"delete", "2026-12-13", c.text});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(dir.Read("december.qrv"), c.rest);
    }

    // Text that is only close (the stray byte line typed as if it were UTF-8) names nothing.
    test::TempDir dir;
    dir.Write("december.qrv", kMixedDecember);
    dir.Write("remind.qrv", "");
    const test::CliRun run = RunIn(dir, {"delete", "2026-12-13", "Snow \xC3\xA9t\xC3\xA9"});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(dir.Read("december.qrv"), kMixedDecember);
}

TEST(LegacyText, TheToolWritesNewTextAsUtf8) {
    test::TempDir dir;
    dir.Write("december.qrv", kMixedDecember);
    dir.Write("remind.qrv", "");
    // A single-byte terminal hands over Windows-1252 bytes; the file gets UTF-8.
    const test::CliRun run = RunIn(dir, {"add", "birthday", "12/13/1980", "Andr\xE9"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.Read("december.qrv"),
              test::CrLfLines({"B12131950 Zo\xC3\xAB", "B12131976 " + kReneeLegacy,
                               "B12131976CCaf\xE9 owner", "B12131980 Andr\xC3\xA9",
                               "B12132001 Price \x80"
                               "5 \x81!",
                               "S12131990 Snow \xC3\xA9t\xE9"}));
}
