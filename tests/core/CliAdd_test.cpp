/*
 * Exercises the add command of quorvane-cli: each kind, date form and option must become exactly
 * the expected stored line in the right month file or in remind.qrv. Every refusal must exit with
 * status 2, print nothing to standard output, name the command on standard error and leave no
 * file. Add prepends the command name and runs with a settings path that does not exist, and
 * FileCount then shows that a run left exactly the files expected and nothing else.
 */
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qv;

namespace {

// The vector comes by value, so inserting "add" leaves the caller's list alone; input becomes
// standard input, which the tool reads when the text argument is "-".
test::CliRun Add(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "add");
    return test::RunCli(args, "/nonexistent", input);
}

// Counts every top-level entry, files and folders alike, so a leftover scratch folder counts too.
std::size_t FileCount(const test::TempDir& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++count;
    return count;
}

} // namespace

TEST(CliAdd, WritesEachFormIntoItsFile) {
    struct Case {
        std::vector<std::string> args;
        const char* file;
        std::string content;
        const char* said;
    };
    // The rows show how input is normalised: 3/5/1950 becomes 03/05/1950, a second text line is
    // stored with C, and --only-on drops the year, with mon stored as 2, sat as 7 and today as 0
    // ("every year"). With --any-month the range 1-5 becomes month 00, days 0001 to 0005, and a
    // text that starts with a dash needs "--" before it.
    const Case cases[] = {
        {{"birthday", "3/5/1950", "Grandmother\nand her sister"},
         "march.qrv",
         test::CrLfLines({"B03051950 Grandmother", "B03051950Cand her sister"}),
         "Added birthday on 03/05/1950 to "},
        {{"birthday", "07/04", "No year known"},
         "july.qrv",
         test::CrLfLines({"B07040000 No year known"}),
         "Added birthday on 07/04 to "},
        {{"event", "12/25/1990", "Snow in town"},
         "december.qrv",
         test::CrLfLines({"S12251990 Snow in town"}),
         "Added special event on 12/25/1990 to "},
        {{"event", "9/1", "--only-on", "mon", "Picnic"},
         "september.qrv",
         test::CrLfLines({"S0901    2Picnic"}),
         "Added special event on 09/01 when it is a Monday to "},
        {{"event", "--only-on=today", "2/14", "Flowers"},
         "february.qrv",
         test::CrLfLines({"S0214    0Flowers"}),
         "Added special event on 02/14 every year to "},
        {{"reminder", "6/1", "Team lunch"},
         "remind.qrv",
         test::CrLfLines({"R0601     Team lunch"}),
         "Added reminder on 06/01 to "},
        {{"reminder", "3/10", "--until", "4/15", "--only-on", "sat", "Pay the tax"},
         "remind.qrv",
         test::CrLfLines({"R031004157Pay the tax"}),
         "Added reminder from 03/10 until 04/15, only on a Saturday to "},
        {{"reminder", "--any-month", "1-5", "--", "-water plants"},
         "remind.qrv",
         test::CrLfLines({"R00010005 -water plants"}),
         "Added reminder on days 1 to 5 of every month to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        test::TempDir dir;
        // The folder goes before the arguments: after "--" everything is text.
        std::vector<std::string> args = {"--dir", dir.Path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::CliRun run = Add(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(dir.Read(c.file), c.content);
        // rfind with position 0 matches only at the start, so this is a prefix test: the message,
        // the full path of the file, then a colon and a line break.
        EXPECT_EQ(run.out.rfind(c.said + dir.File(c.file) + ":\n", 0), 0u) << run.out;
        EXPECT_EQ(FileCount(dir), 1u); // the missing file was created; no scratch file is left
    }
}

TEST(CliAdd, JoinsTheDataFileAtTheEntrysPlace) {
    test::TempDir dir;
    dir.Write("march.qrv", test::CrLfLines({"B03011950 A", "B03101940 C", "S03011990 E"}));
    dir.Write("remind.qrv", test::CrLfLines({"R0101     Old"}));
    // The text comes from standard input; its empty lines are left out.
    const test::CliRun run =
        Add({"birthday", "3/20/1960", "-", "--dir", dir.Path()}, "New\r\n\r\nsecond line\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Each stored line is echoed with a two-space indent, without the carriage return read from
    // input.
    EXPECT_EQ(run.out, "Added birthday on 03/20/1960 to " + dir.File("march.qrv") +
                           ":\n  New\n  second line\n");
    // The new birthday of 03/20 lands after the birthdays of earlier days and ahead of the S line
    // of the same month.
    EXPECT_EQ(dir.Read("march.qrv"), test::CrLfLines({"B03011950 A", "B03101940 C", "B03201960 New",
                                                      "B03201960Csecond line", "S03011990 E"}));
    EXPECT_EQ(Add({"reminder", "1/2", "Top", "--dir", dir.Path()}).status, 0);
    // As the expected file shows, the new reminder goes ahead of the existing R0101 line.
    EXPECT_EQ(dir.Read("remind.qrv"), test::CrLfLines({"R0102     Top", "R0101     Old"}));
}

TEST(CliAdd, InvalidInputWritesNothing) {
    // The refused forms include an unknown kind, an impossible date, a five-digit year, a missing
    // or second text, empty or blank text, and a weekday on a birthday. Others are an event with
    // no year and no weekday, or with both; a full weekday name; a reminder with a year or with
    // "today"; a bad or repeated --until; a reversed, out-of-range or single-day --any-month, or
    // one combined with a date; an unknown option; and a trailing --dir with no value.
    const std::vector<std::string> bad[] = {
        {},
        {"anniversary", "3/5", "X"},
        {"birthday", "13/5", "X"},
        {"birthday", "2/30", "X"},
        {"birthday", "3/5/12345", "X"},
        {"birthday", "3/5"},
        {"birthday", "3/5", "X", "Y"},
        {"birthday", "3/5", ""},
        {"birthday", "3/5", "\n\r\n"},
        {"birthday", "3/5", "   \n  "},
        {"birthday", "3/5", "\t\xC2\xA0"},
        {"birthday", "3/5", "--only-on", "mon", "X"},
        {"event", "12/25", "X"},
        {"event", "9/1/1990", "--only-on", "mon", "X"},
        {"event", "9/1", "--only-on", "monday", "X"},
        {"event", "9/1", "--only-on", "X"},
        {"reminder", "6/1/2000", "X"},
        {"reminder", "6/1", "--only-on", "today", "X"},
        {"reminder", "6/1", "--until", "13/1", "X"},
        {"reminder", "6/1", "--until", "7/1", "--until", "7/2", "X"},
        {"reminder", "--any-month", "5-1", "X"},
        {"reminder", "--any-month", "1-32", "X"},
        {"reminder", "--any-month", "1", "X"},
        {"reminder", "--any-month", "1-5", "--until", "7/1", "X"},
        {"reminder", "--any-month", "1-5", "6/1", "X"},
        {"reminder", "6/1", "--frobnicate", "X"},
        {"reminder", "6/1", "X", "--dir"},
    };
    test::TempDir dir;
    for (std::vector<std::string> args : bad) {
        std::string shown;
        for (const std::string& arg : args)
            shown += arg + " ";
        // The row that ends in --dir keeps its missing value; every other row gets the shared
        // folder appended.
        if (args.empty() || args.back() != "--dir") {
            args.push_back("--dir");
            args.push_back(dir.Path());
        }
        const test::CliRun run = Add(args);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_TRUE(run.err.starts_with("quorvane-cli add: ")) << shown << run.err;
        // One folder serves all rows, so a file written by any refused row would also fail the
        // count of every later row.
        EXPECT_EQ(FileCount(dir), 0u) << shown;
    }
    // An empty text from standard input too, and one of blanks alone, with the same message.
    EXPECT_EQ(Add({"birthday", "3/5", "-", "--dir", dir.Path()}, "\n").status, 2);
    for (const char* text : {"", "   \n  \n"}) {
        const test::CliRun run = Add({"birthday", "3/5", "-", "--dir", dir.Path()}, text);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "quorvane-cli add: the text is empty\n");
    }
    EXPECT_EQ(FileCount(dir), 0u);
}

TEST(CliAdd, AFailedWriteSaysSoAndKeepsTheFile) {
    test::TempDir dir;
    const std::string before = test::CrLfLines({"B03011950 A"});
    dir.Write("march.qrv", before);
    // A non-empty folder named Temp.fil sits where the scratch file goes, so the write cannot
    // happen; the error names the cause and march.qrv keeps its bytes.
    std::filesystem::create_directories(dir.File("Temp.fil/in the way"));
    const test::CliRun run = Add({"birthday", "3/5", "X", "--dir", dir.Path()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "quorvane-cli add: No changes made due to error. It is a folder, not a file.\n");
    EXPECT_EQ(dir.Read("march.qrv"), before);
}

TEST(CliAdd, TheBuiltBinaryReadsTheTextFromStandardInput) {
    test::TempDir dir;
    // printf turns the two \n escapes into two lines on the pipe, and standard output goes to
    // out.txt so the announcement can be compared.
    const std::string command = "printf 'Pay the\\ntax\\n' | " + std::string(QUORVANE_CLI_BINARY) +
                                " add reminder 3/10 --until 4/15 - --dir " + dir.Path() + " > " +
                                dir.File("out.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.Read("remind.qrv"), test::CrLfLines({"R03100415 Pay the", "R03100415Ctax"}));
    EXPECT_EQ(dir.Read("out.txt"), "Added reminder from 03/10 until 04/15 to " +
                                       dir.File("remind.qrv") + ":\n  Pay the\n  tax\n");
}
