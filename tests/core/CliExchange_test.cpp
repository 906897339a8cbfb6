/*
 * Tests the import-contacts and export-ical commands against temporary folders and fixture files.
 * Snapshot maps each name in a folder to its content, so comparing snapshots before and after a
 * run proves that a command wrote nothing or that a repeated import changed nothing. Import puts
 * the command name first and --dir last, so the options and files a test passes sit between them.
 * The import tests check which birthdays are added to which month file, the counts reported, dry
 * runs and refused input. The export tests check output to standard output or to a file, that a
 * replaced file keeps its mode, and that a target that cannot be written is left as it was.
 */
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {

// Builds the path of a vCard fixture under the test data folder given by QUORVANE_TEST_DATA.
std::string Fixture(const std::string& name) {
    return std::string(QUORVANE_TEST_DATA) + "/vcard/" + name;
}

// Every file of the folder with its content: what a command that must write nothing leaves.
std::map<std::string, std::string> Snapshot(const test::TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        // Entries that are not regular files, such as a directory, are recorded under their name
        // without being read, so one that appears or disappears still changes the map.
        files[name] = entry.is_regular_file() ? dir.Read(name) : "<not a file>";
    }
    return files;
}

// Takes the arguments by value so that it can add the command name in front and "--dir PATH" at
// the end.
test::CliRun Import(const test::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), "import-contacts");
    args.insert(args.end(), {"--dir", dir.Path()});
    return test::RunCli(args);
}

} // namespace

TEST(CliImportContacts, AddsEachBirthdayOnceAndASecondImportAddsNone) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    // Ada's birthday is already there (without a year); the rest of December is kept around the
    // new entries.
    dir.Write("december.qrv",
              test::CrLfLines({"B12100000 Ada Lovelace", "S12251990 Snow in town"}));

    // The fixture is imported into a folder where Ada Lovelace's birthday is already present.
    const test::CliRun first = Import(dir, {Fixture("ten-birthdays.vcf")});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("Skipped Nobody Knows: "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("Skipped No Birthday Given: no birthday"), std::string::npos);
    // The counts add up to the fixture's contacts: 9 added plus 1 already present plus 2 without a
    // usable birthday makes 12.
    EXPECT_NE(first.out.find("9 birthdays added, 1 skipped as already present, 2 skipped for "
                             "having no usable birthday."),
              std::string::npos)
        << first.out;

    // New birthdays are merged in with the existing lines: the birthday lines are in order of day
    // (the 9th, 10th and 28th) and come before the event of the 25th. A year of 0000 is written
    // where the contact gave no year.
    EXPECT_EQ(dir.Read("december.qrv"),
              test::CrLfLines({"B12090000 Grace Hopper", "B12100000 Ada Lovelace",
                               "B12281903 John von Neumann", "S12251990 Snow in town"}));
    EXPECT_EQ(dir.Read("february.qrv"), test::CrLfLines({"B02291996 Leap Day Friend"}));
    // The literal is split because a hex escape takes every hex digit that follows it, so
    // "\xB6del" would read "de" as part of the escape; the UTF-8 bytes of the name are kept as
    // they are.
    EXPECT_EQ(dir.Read("april.qrv"), test::CrLfLines({"B04281906 Kurt G\xC3\xB6"
                                                      "del"}));
    EXPECT_EQ(dir.Read("june.qrv"), test::CrLfLines({"B06231912 Alan Turing"}));
    EXPECT_EQ(dir.Read("august.qrv"), test::CrLfLines({"B08260000 Katherine Johnson"}));
    // A month with no imported birthday keeps its empty file.
    EXPECT_EQ(dir.Read("january.qrv"), "");
    EXPECT_FALSE(dir.Exists("Temp.fil"));

    const auto afterFirst = Snapshot(dir);
    const test::CliRun second = Import(dir, {Fixture("ten-birthdays.vcf")});
    EXPECT_EQ(second.status, 0) << second.err;
    // On the second run the 9 birthdays added by the first run count as present along with Ada: 9
    // plus 1 makes the 10 skipped.
    EXPECT_NE(second.out.find("0 birthdays added, 10 skipped as already present, 2 skipped"),
              std::string::npos)
        << second.out;
    // The repeated import leaves every file's content exactly as the first import left it.
    EXPECT_EQ(Snapshot(dir), afterFirst);
}

TEST(CliImportContacts, DryRunListsWhatItWouldAddAndWritesNothing) {
    test::TempDir dir;
    dir.Write("june.qrv", test::CrLfLines({"B06231912 Alan Turing"}));
    const auto before = Snapshot(dir);
    const test::CliRun run = Import(dir, {"--dry-run", Fixture("ten-birthdays.vcf")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Would add 9 birthdays:\n"), std::string::npos) << run.out;
    // Each planned entry is listed as month/day, followed by /year only when the contact gave a
    // year.
    EXPECT_NE(run.out.find("  12/09  Grace Hopper\n"), std::string::npos);
    EXPECT_NE(run.out.find("  02/29/1996  Leap Day Friend\n"), std::string::npos);
    EXPECT_EQ(run.out.find("Alan Turing"), std::string::npos); // present: not listed
    EXPECT_NE(run.out.find("Nothing was written: 9 birthdays to add, 1 skipped as already "
                           "present, 2 skipped"),
              std::string::npos);
    // A dry run leaves every file in the folder unchanged.
    EXPECT_EQ(Snapshot(dir), before);
}

TEST(CliImportContacts, RefusesBadFilesAndArgumentsWritingNothing) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    // 100 MB, sparse so that it costs no disk space; in a folder of its own, so that the
    // snapshot of the data folder does not read it.
    test::TempDir contacts;
    const std::string huge = contacts.File("huge.vcf");
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // Extends the file to 100,000,000 bytes without writing any data.
    ASSERT_EQ(::ftruncate(fd, 100'000'000), 0);
    ::close(fd);
    const auto before = Snapshot(dir);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Each case must fail with status 2 and a standard error message containing the given text, in
    // order: wrong content, a card without its end line, an oversized file, a missing file, no
    // file, two files, and an unknown option.
    const Case cases[] = {
        {{Fixture("not-a-vcard.vcf")}, 2, "not a vCard file"},
        {{Fixture("truncated.vcf")}, 2, "END:VCARD"},
        {{huge}, 2, "too large for a vCard file"},
        {{dir.File("missing.vcf")}, 2, "missing.vcf"},
        {{}, 2, "missing FILE"},
        {{Fixture("truncated.vcf"), "x.vcf"}, 2, "too many arguments"},
        {{"--force", Fixture("ten-birthdays.vcf")}, 2, "unknown option --force"},
    };
    for (const Case& c : cases) {
        const test::CliRun run = Import(dir, c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Only runs given exactly one file must add "Nothing was imported.": the case with no
        // arguments (size 0) and the two cases with two arguments fail in argument parsing.
        if (c.message.find("FILE") == std::string::npos && c.args.size() == 1) {
            EXPECT_NE(run.err.find("Nothing was imported."), std::string::npos) << run.err;
        }
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // No refused run may change the data folder.
    EXPECT_EQ(Snapshot(dir), before);
}

TEST(CliExportIcal, WritesTheCalendarToAFileOrStandardOutput) {
    test::TempDir dir;
    dir.Write("december.qrv", test::CrLfLines({"B12131950 Grandmother"}));
    dir.Write("remind.qrv", test::CrLfLines({"R0601     Team lunch"}));

    // With no target the calendar goes to standard output; "-" as the target is accepted as well.
    const test::CliRun toOutput = test::RunCli({"export-ical", "--dir", dir.Path()});
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_TRUE(toOutput.out.starts_with("BEGIN:VCALENDAR\r\n")) << toOutput.out;
    // A birthday's summary carries its birth year, here 1950 from the line B12131950.
    EXPECT_NE(toOutput.out.find("SUMMARY:Grandmother (born 1950)\r\n"), std::string::npos);
    EXPECT_NE(toOutput.out.find("SUMMARY:Team lunch\r\n"), std::string::npos);
    EXPECT_EQ(test::RunCli({"export-ical", "-", "--dir", dir.Path()}).status, 0);

    // An existing file is replaced whole, and keeps its mode.
    dir.Write("out.ics", std::string(100000, 'x'));
    ASSERT_EQ(::chmod(dir.File("out.ics").c_str(), 0640), 0);
    const test::CliRun toFile =
        test::RunCli({"export-ical", dir.File("out.ics"), "--dir", dir.Path()});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    const std::string written = dir.Read("out.ics");
    EXPECT_TRUE(written.starts_with("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(written.ends_with("END:VCALENDAR\r\n"));
    EXPECT_NE(written.find("SUMMARY:Grandmother (born 1950)\r\n"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("out.ics").c_str(), &info), 0);
    // Only the permission bits are compared; 0640 must survive the replacement.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(CliExportIcal, ATargetThatCannotBeWrittenIsLeftAsItWas) {
    test::TempDir dir;
    dir.Write("december.qrv", test::CrLfLines({"B12131950 Grandmother"}));
    dir.Write("locked.ics", "old calendar\r\n");
    ASSERT_EQ(::chmod(dir.File("locked.ics").c_str(), 0444), 0);
    std::filesystem::create_directory(dir.File("folder.ics"));
    const auto before = Snapshot(dir);

    struct Case {
        std::string target;
        std::string reason;
    };
    // A read-only file, a directory in the target's place, and a target whose parent folder does
    // not exist.
    const Case cases[] = {
        {dir.File("locked.ics"), "unable to write " + dir.File("locked.ics") + ": "},
        {dir.File("folder.ics"), "unable to write " + dir.File("folder.ics") + ": "},
        {dir.File("no-such-folder/out.ics"), "unable to write " + dir.File("no-such-folder/")},
    };
    for (const Case& c : cases) {
        const test::CliRun run = test::RunCli({"export-ical", c.target, "--dir", dir.Path()});
        EXPECT_EQ(run.status, 2) << c.target;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("The file was left as it was."), std::string::npos) << run.err;
    }
    EXPECT_EQ(Snapshot(dir), before); // no scratch file left behind either
    EXPECT_EQ(dir.Read("locked.ics"), "old calendar\r\n");

    // A data file that cannot be read stops the export before anything is written.
    std::filesystem::create_directory(dir.File("march.qrv"));
    const test::CliRun unreadable =
        test::RunCli({"export-ical", dir.File("new.ics"), "--dir", dir.Path()});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.err.find("Nothing was written."), std::string::npos) << unreadable.err;
    // The export stops at the unreadable march.qrv before new.ics is created.
    EXPECT_FALSE(dir.Exists("new.ics"));
}
