/*
 * Checks the exit statuses shared by every command in cli::CommandTable: 2 with the prefix
 * "quorvane-cli NAME: " for faults in the folder, the options or the output, 1 when nothing is
 * found, and 0 otherwise. Uses() gives one ordinary use of each command, and the tests assert that
 * every command in the table has one, so a command added later is held to the same checks. In
 * inserts the data folder after the command name. RunProgram runs the built binary through the
 * shell so that its standard output can be sent to /dev/full, where every write fails.
 */
#include "cli/CommandLine.h"
#include "dayview/DayDisplay.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace qv;

namespace {

std::string Contacts() {
    return std::string(QUORVANE_TEST_DATA) + "/vcard/ten-birthdays.vcf";
}

std::string Calendar() {
    return std::string(QUORVANE_TEST_DATA) + "/ical/march-birthday.ics";
}

// A conflicting copy of March left by a file-sync tool.
constexpr const char* kMarchCopy = "march.sync-conflict-20261213-101500-ABCDEFG.qrv";

// One ordinary use of each command, touching March: every command of the table has one, so a
// new command meets the same faults.
const std::map<std::string, std::vector<std::string>>& Uses() {
    // Built once on the first call and shared by every test; the exit-status test copies it before
    // changing any entry.
    static const std::map<std::string, std::vector<std::string>> uses = {
        {"show", {"show", "2026-03-05"}},
        {"add", {"add", "birthday", "3/5", "X"}},
        {"delete", {"delete", "2026-03-05", "X"}},
        // A real import reads each month file as it adds to it, after the contacts' list.
        {"import-contacts", {"import-contacts", "--dry-run", Contacts()}},
        {"import-ical", {"import-ical", Calendar()}},
        {"export-ical", {"export-ical"}},
        // Every fault below stops it before anything is sent; port 9 is the discard service.
        {"publish", {"publish", "--to", "http://127.0.0.1:9/"}},
        {"merge-conflicts", {"merge-conflicts"}},
        {"search", {"search", "X"}},
        {"upcoming", {"upcoming", "--from", "2026-03-05"}},
    };
    return uses;
}

// Inserts "--dir FOLDER" at position 1, right after the command name: {"show", "2026-03-05"}
// becomes {"show", "--dir", FOLDER, "2026-03-05"}. The arguments must not be empty.
std::vector<std::string> In(const std::string& folder, std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--dir", folder});
    return args;
}

// A command of the tool run as a program, its output going to `target`.
struct ProgramRun {
    int status = 0;
    std::string err;
};
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& target,
                      const test::TempDir& scratch) {
    // Each argument is wrapped in single quotes for the shell; standard error goes to err.txt in
    // the scratch folder and is read back after the run.
    std::string command = QUORVANE_CLI_BINARY;
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " > " + target + " 2> " + scratch.File("err.txt");
    const int status = std::system(command.c_str());
    // The program's exit status when it exited normally, and -1 when it did not.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, scratch.Read("err.txt")};
}

} // namespace

TEST(CliExitStatus, EveryCommandMeetsTheSameFaultsWithStatusTwoAndItsPrefix) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    std::filesystem::remove(dir.File("march.qrv"));
    // A directory named march.qrv makes the month file unreadable for every command that touches
    // March.
    std::filesystem::create_directory(dir.File("march.qrv")); // a folder in place of a month file
    dir.Write("not-a-folder", "");
    // An empty conflicting copy is present through all of the faults.
    dir.Write(kMarchCopy, "");

    for (const cli::CommandSpec& command : cli::CommandTable()) {
        // Fails when a command of the table has no entry in Uses().
        ASSERT_EQ(Uses().count(command.name), 1u) << command.name << " has no use in the table";
        const std::vector<std::string>& use = Uses().at(command.name);
        struct Fault {
            const char* name;
            std::vector<std::string> args;
            std::string message;
        };
        // The first fault has an empty message, and find("") always succeeds, so that case checks
        // only the status, the prefix and the empty output.
        const Fault faults[] = {
            {"a folder in place of march.qrv", In(dir.Path(), use), ""},
            {"a missing data folder", In(dir.File("gone"), use),
             "cannot be used: it does not exist"},
            {"a file in place of the data folder", In(dir.File("not-a-folder"), use),
             "cannot be used: it is not a folder"},
            {"an unknown option",
             In(dir.Path(),
                [&] {
                    auto args = use;
                    args.push_back("--frob");
                    return args;
                }()),
             "unknown option --frob"},
            {"a missing value",
             [&] {
                 auto args = use;
                 args.push_back("--dir");
                 return args;
             }(),
             "--dir needs DIR"},
        };
        for (const Fault& fault : faults) {
            SCOPED_TRACE(command.name + ": " + fault.name);
            const test::CliRun run = test::RunCli(fault.args);
            EXPECT_EQ(run.status, 2) << run.err;
            // Every fault must be reported under the name of the command that was run.
            EXPECT_TRUE(run.err.starts_with("quorvane-cli " + command.name + ": ")) << run.err;
            EXPECT_NE(run.err.find(fault.message), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "");
        }
        // None of the faulty runs may replace the folder in place of march.qrv or create the
        // missing data folder.
        EXPECT_TRUE(std::filesystem::is_directory(dir.File("march.qrv")));
        EXPECT_FALSE(dir.Exists("gone"));
    }
}

TEST(CliExitStatus, NothingFoundIsOneAndAMissingMonthFileAWarning) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // The expected statuses against an almanac of empty files, in order: search and upcoming list
    // nothing, delete finds nothing (1 each); show, export and the dry-run imports succeed (0).
    const Case cases[] = {
        {{"search", "nobody"}, 1},
        {{"upcoming"}, 1},
        {{"delete", "2026-03-05", "nobody"}, 1},
        {{"show", "2026-03-05"}, 0},
        {{"export-ical"}, 0},
        {{"import-contacts", "--dry-run", Contacts()}, 0},
        {{"import-ical", "--dry-run", Calendar()}, 0},
        {{"merge-conflicts"}, 0}, // no copy to merge is no error
    };
    for (const Case& c : cases) {
        const test::CliRun run = test::RunCli(In(dir.Path(), c.args));
        EXPECT_EQ(run.status, c.status) << c.args[0] << run.err;
    }
    std::filesystem::remove(dir.File("march.qrv"));
    const test::CliRun show = test::RunCli(In(dir.Path(), {"show", "2026-03-05"}));
    EXPECT_EQ(show.status, 1);
    // When the day's month file is missing, show prints the warning and then kNoFileText, each on
    // its own prefixed line, and exits with status 1.
    EXPECT_EQ(show.err, "quorvane-cli show: The file " + dir.File("march.qrv") +
                            " not Found.\nquorvane-cli show: " + kNoFileText + "\n");
    const test::CliRun upcoming = test::RunCli(In(dir.Path(), {"upcoming", "--from", "3/1"}));
    EXPECT_EQ(upcoming.status, 1); // nothing listed; the missing file is only a warning
    EXPECT_EQ(upcoming.err,
              "quorvane-cli upcoming: The file " + dir.File("march.qrv") + " not Found.\n");
    // Neither run creates the missing month file.
    EXPECT_FALSE(dir.Exists("march.qrv"));
}

TEST(CliExitStatus, AFailedWriteOfTheOutputIsReportedByEveryCommand) {
    // The scratch folder keeps err.txt and the other redirected output out of the data folder.
    test::TempDir dir, scratch;
    dir.WriteEmptyAlmanac();
    // In this order each command has something to write.
    const std::vector<std::string> order = {"add",
                                            "show",
                                            "search",
                                            "upcoming",
                                            "export-ical",
                                            "import-ical",
                                            "import-contacts",
                                            "delete",
                                            "merge-conflicts"};
    // publish writes only after a calendar server answered: its run against a real server
    // checks this (tests/publish).
    const std::vector<std::string> elsewhere = {"publish"};
    // The imports are switched to dry runs so that, in the loop, only add and delete change
    // march.qrv; the real imports are run after the loop.
    std::map<std::string, std::vector<std::string>> uses = Uses();
    uses["import-contacts"] = {"import-contacts", "--dry-run", Contacts()};
    uses["import-ical"] = {"import-ical", "--dry-run", Calendar()};
    // Each command must be in one of the two lists, so a new command cannot skip this check.
    for (const cli::CommandSpec& command : cli::CommandTable())
        ASSERT_TRUE(std::find(order.begin(), order.end(), command.name) != order.end() ||
                    std::find(elsewhere.begin(), elsewhere.end(), command.name) != elsewhere.end())
            << command.name;
    // Trace of the order: add writes birthday X on March 5th; show, search and upcoming then each
    // have X to print; delete removes it, so march.qrv ends empty.
    for (const std::string& name : order) {
        SCOPED_TRACE(name);
        // Writes to /dev/full fail with "no space left on device", which the tool reports as a
        // full disk.
        const ProgramRun run = RunProgram(In(dir.Path(), uses.at(name)), "/dev/full", scratch);
        EXPECT_EQ(run.status, 2);
        // add and delete append a sentence saying that their change to the data was made even
        // though the output failed.
        EXPECT_TRUE(run.err.ends_with("quorvane-cli " + name +
                                      ": the output could not be written: " + "the disk is full." +
                                      (name == "add"      ? " The entry was added all the same.\n"
                                       : name == "delete" ? " The entry was deleted all the same.\n"
                                                          : "\n")))
            << run.err;
    }
    EXPECT_EQ(dir.Read("march.qrv"), ""); // added, then deleted: both changes were made
    // A real import reports it too, and says the birthdays are in.
    const ProgramRun imported =
        RunProgram(In(dir.Path(), {"import-contacts", Contacts()}), "/dev/full", scratch);
    EXPECT_EQ(imported.status, 2);
    EXPECT_NE(imported.err.find("The birthdays were added all the same."), std::string::npos)
        << imported.err;
    const ProgramRun calendar =
        RunProgram(In(dir.Path(), {"import-ical", Calendar()}), "/dev/full", scratch);
    EXPECT_EQ(calendar.status, 2);
    EXPECT_NE(calendar.err.find("The entries were added all the same."), std::string::npos)
        << calendar.err;
    // Gives merge-conflicts a non-empty copy of March to merge, so that it has something to write.
    dir.Write(kMarchCopy, test::CrLfLines({"B03071990 From the copy"}));
    const ProgramRun merged = RunProgram(In(dir.Path(), {"merge-conflicts"}), "/dev/full", scratch);
    EXPECT_EQ(merged.status, 2);
    EXPECT_NE(merged.err.find("The conflicting copies were merged all the same."),
              std::string::npos)
        << merged.err;
    // The copy's line is merged into march.qrv and the copy itself is moved into the conflicts
    // folder.
    EXPECT_NE(dir.Read("march.qrv").find("From the copy"), std::string::npos);
    EXPECT_TRUE(dir.Exists(std::string("conflicts/") + kMarchCopy));
}
