/*
 * Tests the delete command by running the tool on month and reminder files written into a
 * temporary folder, then checking exit status, standard output, standard error and the files
 * afterwards. An entry is named by its date and the exact text of its first line, and the lines
 * that continue it are removed with it. Partial or continuation text and a wrong day give status 1
 * and leave the files unchanged. Files that do not exist are never created, malformed arguments
 * give status 2, and the built binary run through the shell accepts "--" before a text that begins
 * with a dash.
 */
#include "editor/EntryOperations.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qv;

namespace {

test::CliRun RunIn(const std::vector<std::string>& args) {
    return test::RunCli(args);
}

// On September 1st: Grandmother's birthday with a continuation line, Tim's birthday, and an event
// line of another kind.
const std::string kSeptember = test::CrLfLines({
    "B09011950 Grandmother",
    "B09011950Cand her sister",
    "B09012001 Tim",
    "S09011990 Snow in town",
});
// One reminder of September 1st whose second line, "tax", continues "Pay the"; the refusal test
// shows that this second line cannot name the entry.
const std::string kReminders = test::CrLfLines({"R0901     Pay the", "R0901    Ctax"});

} // namespace

TEST(CliDelete, RemovesTheEntryAndPrintsItsLines) {
    test::TempDir dir;
    dir.Write("september.qrv", kSeptember);
    dir.Write("remind.qrv", kReminders);

    // The text is given in the form the day view shows, with the year, a tab and the age: 2025
    // minus 1950 gives the [75], and it still matches the first line "Grandmother".
    const test::CliRun birthday =
        RunIn({"delete", "2025-09-01", "In 1950:\t[75]  Grandmother", "--dir", dir.Path()});
    EXPECT_EQ(birthday.status, 0);
    // The output names the changed file and prints each removed line ending in a plain newline,
    // although the file itself uses CR LF.
    EXPECT_EQ(birthday.out, "Deleted from " + dir.File("september.qrv") +
                                ":\nB09011950 Grandmother\nB09011950Cand her sister\n");
    EXPECT_EQ(birthday.err, "");
    EXPECT_EQ(dir.Read("september.qrv"),
              test::CrLfLines({"B09012001 Tim", "S09011990 Snow in town"}));

    // The --dir=PATH form comes before the positional arguments; the reminder is found in
    // remind.qrv while september.qrv stays as the first run left it.
    const test::CliRun reminder = RunIn({"delete", "--dir=" + dir.Path(), "2025-09-01", "Pay the"});
    EXPECT_EQ(reminder.status, 0);
    // Removing the only entry leaves remind.qrv empty but present.
    EXPECT_EQ(dir.Read("remind.qrv"), "");
    EXPECT_EQ(dir.Read("september.qrv"),
              test::CrLfLines({"B09012001 Tim", "S09011990 Snow in town"}));
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

TEST(CliDelete, RefusesWhatIsNotAnEntrysFirstLine) {
    test::TempDir dir;
    dir.Write("september.qrv", kSeptember);
    dir.Write("remind.qrv", kReminders);
    // A prefix of a first line, a birthday's continuation line, a reminder's continuation line,
    // the empty text and text found nowhere must all fail the same way.
    for (const char* text : {"Grandmoth", "and her sister", "tax", "", "Happy Birthday To..."}) {
        SCOPED_TRACE(text);
        const test::CliRun run = RunIn({"delete", "2025-09-01", text, "--dir", dir.Path()});
        EXPECT_EQ(run.status, 1); // nothing found
        EXPECT_EQ(run.out, "");
        // The refused text is quoted back exactly as given, even when it is empty.
        EXPECT_EQ(run.err, "quorvane-cli delete: no entry of 2025-09-01 has the first line '" +
                               std::string(text) + "'\n");
    }
    // Another day has no such entry either.
    const test::CliRun otherDay = RunIn({"delete", "2025-09-02", "Tim", "--dir", dir.Path()});
    EXPECT_EQ(otherDay.status, 1);
    // After all the refused runs both files are byte for byte as written.
    EXPECT_EQ(dir.Read("september.qrv"), kSeptember);
    EXPECT_EQ(dir.Read("remind.qrv"), kReminders);
}

TEST(CliDelete, NeverCreatesFiles) {
    test::TempDir dir;
    dir.Write("september.qrv", kSeptember);
    const test::CliRun run = RunIn({"delete", "2025-09-01", "Tim", "--dir", dir.Path()});
    EXPECT_EQ(run.status, 0); // the reminders are missing, the birthday goes all the same
    EXPECT_FALSE(dir.Exists("remind.qrv"));
    EXPECT_EQ(dir.Read("september.qrv"),
              test::CrLfLines(
                  {"B09011950 Grandmother", "B09011950Cand her sister", "S09011990 Snow in town"}));

    // October has no file: status 1 with the no-file message, and october.qrv is not created.
    const test::CliRun noMonth = RunIn({"delete", "2025-10-01", "Tim", "--dir", dir.Path()});
    EXPECT_EQ(noMonth.status, 1);
    EXPECT_NE(noMonth.err.find("No Quorv File Found."), std::string::npos);
    EXPECT_FALSE(dir.Exists("october.qrv"));
}

TEST(CliDelete, RefusesMalformedArguments) {
    // In order: no date or text, no text, September 31st, a one-digit month, two texts, an unknown
    // option, and --dir with no value.
    const std::vector<std::string> bad[] = {
        {"delete"},
        {"delete", "2025-09-01"},
        {"delete", "2025-09-31", "Tim"},
        {"delete", "2025-9-01", "Tim"},
        {"delete", "2025-09-01", "Tim", "Tom"},
        {"delete", "2025-09-01", "--frobnicate", "Tim"},
        {"delete", "2025-09-01", "Tim", "--dir"},
    };
    for (const auto& args : bad) {
        const test::CliRun run = RunIn(args);
        // The last argument is printed on failure so that the failing case can be told apart.
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(run.out, "");
    }
    // The help text must list delete among the commands.
    const test::CliRun help = RunIn({"--help"});
    EXPECT_NE(help.out.find("  delete "), std::string::npos);
}

// Runs the built program through the shell so that its own argument parsing is used: "--" ends the
// options, so "-Tim-" is read as the text and not as an option.
TEST(CliDelete, TheBuiltBinaryDeletesATextBeginningWithADash) {
    test::TempDir dir;
    dir.Write("september.qrv", test::CrLfLines({"B09012001 -Tim-", "B09012002 Tom"}));
    dir.Write("remind.qrv", "");
    const std::string command = std::string(QUORVANE_CLI_BINARY) + " delete --dir " + dir.Path() +
                                " 2025-09-01 -- -Tim- > " + dir.File("out.txt");
    // std::system returns 0 only when the command ran and exited with status 0.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.Read("out.txt"),
              "Deleted from " + dir.File("september.qrv") + ":\nB09012001 -Tim-\n");
    // Only the named entry goes; Tom's line on the next day stays.
    EXPECT_EQ(dir.Read("september.qrv"), test::CrLfLines({"B09012002 Tom"}));
}
