/*
 * Tests the import of birthdays into a data directory's month files, both through ImportBirthdays
 * on prepared NewEntry values and through the CLI's import-contacts command on vCard files. The
 * CLI cases check that the dry run and the real import agree, that a second import adds nothing,
 * and that concurrent processes store each birthday once. They also check that unstorable names
 * and years are skipped with a reason, that names in other charsets are stored as UTF-8, and that
 * anniversaries become special-event lines. Month files hold CRLF lines of a kind letter, an
 * MMDDYYYY date, a marker and the name.
 */
#include "exchange/BirthdayImport.h"
#include "store/DataDirectory.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

// The date field is MMDDYYYY, so (5, 5, 1980, "Anna") is stored as "B05051980 Anna" with a space
// as its marker.
NewEntry Birthday(int month, int day, int year, const std::string& name) {
    return MakeNewEntry(EntryKind::Birthday, TwoDigits(month) + TwoDigits(day) + FourDigits(year),
                        ' ', {name}, month, day, year);
}

} // namespace

TEST(BirthdayImport, CreatesAMissingMonthFileWithoutAskingAndAsksNothingElse) {
    test::TempDir dir;
    // May already holds one line, while June has no file at all.
    dir.Write("may.qrv", test::CrLfLines({"B05011990 Ben"}));
    // A prompter that refuses every question: the import must not depend on one.
    test::ScriptedPrompter prompter(false);
    const std::vector<NewEntry> entries = {Birthday(5, 5, 1980, "Anna"),
                                           Birthday(6, 5, 1981, "Anna")};
    const BirthdayImportResult result =
        ImportBirthdays(DataDirectory(dir.Path()), prompter, entries);
    EXPECT_TRUE(result.Ok()) << result.error;
    // The same name in May and June counts as two birthdays.
    EXPECT_EQ(result.added, 2);
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(prompter.messages.empty());
    // Anna's 05/05 line follows Ben's 05/01 line, in the same CRLF form.
    EXPECT_EQ(dir.Read("may.qrv"), test::CrLfLines({"B05011990 Ben", "B05051980 Anna"}));
    EXPECT_EQ(dir.Read("june.qrv"), test::CrLfLines({"B06051981 Anna"}));
}

namespace {

// A minimal vCard 3.0 with CRLF line ends, whose BDAY value is used as given, such as 1980-05-05
// or the year-less --0607.
std::string Card(const std::string& name, const std::string& birthday) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\nBDAY:" + birthday +
           "\r\nEND:VCARD\r\n";
}

// Runs the CLI binary and returns its exit status and captured output.
test::CliRun ImportFile(const test::TempDir& dir, const std::string& vcf) {
    return test::RunCli({"import-contacts", vcf, "--dir", dir.Path()});
}

} // namespace

TEST(BirthdayImport, AddsEachBirthdayOnceWhateverTheAlmanacAndTheFileHold) {
    struct Case {
        const char* what;
        std::string stored; // june.qrv before the import
        std::string contacts;
        std::string june; // after the first import
        int added;
    };
    // In the Bo case a year-less BDAY for the same name and day matches the dated one. In the Cy
    // case the stored year 0000 and the padded name still match "Cy".
    const Case cases[] = {
        {"the same name in another month is another birthday", "",
         Card("Anna", "1980-05-05") + Card("Anna", "1981-06-05"),
         test::CrLfLines({"B06051981 Anna"}), 2},
        {"a legacy Windows-1252 line holds the same name as a UTF-8 contact",
         test::CrLfLines({"B06031978 Ren\xE9"
                          "e"}),
         Card("Ren\xC3\xA9"
              "e",
              "1978-06-03"),
         test::CrLfLines({"B06031978 Ren\xE9"
                          "e"}),
         0},
        {"a card twice in one file is added once", "",
         Card("Bo", "1990-06-07") + Card("Bo", "--0607"), test::CrLfLines({"B06071990 Bo"}), 1},
        {"the year and blanks around the stored name do not matter",
         test::CrLfLines({"B06090000   Cy  "}), Card("Cy", "1970-06-09"),
         test::CrLfLines({"B06090000   Cy  "}), 0},
        {"another kind on the same day holds no birthday", test::CrLfLines({"S06111990 Di"}),
         Card("Di", "1990-06-11"), test::CrLfLines({"S06111990 Di", "B06111990 Di"}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        dir.WriteEmptyAlmanac();
        dir.Write("june.qrv", c.stored);
        dir.Write("contacts.vcf", c.contacts);
        // The dry run's look and the import's decision under the lock agree.
        const test::CliRun dry = test::RunCli(
            {"import-contacts", dir.File("contacts.vcf"), "--dry-run", "--dir", dir.Path()});
        // The dry run writes nothing; the prefix match fits both "birthday" and "birthdays".
        EXPECT_NE(dry.out.find("Would add " + std::to_string(c.added) + " birthday"),
                  std::string::npos)
            << dry.out;
        const test::CliRun first = ImportFile(dir, dir.File("contacts.vcf"));
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_NE(first.out.find(std::to_string(c.added) + " birthday"), std::string::npos)
            << first.out;
        // Where nothing is added, June's file must stay byte for byte as stored, including the
        // Windows-1252 byte and the blanks.
        EXPECT_EQ(dir.Read("june.qrv"), c.june);
        // A second import finds everything present and changes nothing.
        const std::string may = dir.Read("may.qrv");
        const test::CliRun second = ImportFile(dir, dir.File("contacts.vcf"));
        EXPECT_EQ(second.status, 0) << second.err;
        EXPECT_NE(second.out.find("0 birthdays added"), std::string::npos) << second.out;
        EXPECT_EQ(dir.Read("june.qrv"), c.june);
        EXPECT_EQ(dir.Read("may.qrv"), may);
    }
}

// Several processes of the command-line tool import the same contacts at once: each birthday
// is stored once, because each import decides while it holds the lock of the file it changes.
TEST(BirthdayImport, ConcurrentImportsOfTheSameFileAddEachBirthdayOnce) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    std::string contacts;
    // Distinct names with dates spread over all months, e.g. i = 13 gives 1963-02-14 (50 + 13 % 40
    // = 63, 1 + 13 % 12 = 2, 1 + 13 % 28 = 14).
    for (int i = 0; i < 200; ++i)
        contacts += Card("Person " + std::to_string(i), "19" + TwoDigits(50 + i % 40) + "-" +
                                                            TwoDigits(1 + i % 12) + "-" +
                                                            TwoDigits(1 + i % 28));
    dir.Write("contacts.vcf", contacts);

    constexpr int kProcesses = 8;
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child becomes the CLI with stdout sent to /dev/null; _exit(127) is reached only if
        // execl fails, and it skips the parent's exit handlers.
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::execl(QUORVANE_CLI_BINARY, QUORVANE_CLI_BINARY, "import-contacts",
                    dir.File("contacts.vcf").c_str(), "--dir", dir.Path().c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        children.push_back(pid);
    }
    // Every child must exit with status 0, so a failed import shows here and not as a missing
    // line.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Counts each line over all twelve month files; getline keeps the trailing CR, which does not
    // change the counting.
    std::map<std::string, int> stored;
    for (int month = 1; month <= 12; ++month) {
        std::istringstream file(dir.Read(DataDirectory::MonthFileName(month)));
        for (std::string line; std::getline(file, line);)
            ++stored[line];
    }
    // Exactly 200 distinct lines, each seen once, means no birthday was lost or stored twice.
    EXPECT_EQ(stored.size(), 200u);
    for (const auto& [line, count] : stored)
        EXPECT_EQ(count, 1) << line;
}

TEST(BirthdayImport, RefusesNamesAndYearsThatCannotBeStoredAndSaysWhy) {
    // The longest name that fits: the line limit minus the head before the name.
    const std::string longest(LineReader::kMaxLineLength - record::kHeadLength, 'x');
    struct Case {
        const char* what;
        std::string name;
        std::string birthday;
        std::string june;    // after the import
        std::string message; // in the summary; empty when the birthday is added
    };
    // Invisible format characters are removed, except a zero-width joiner inside a name, so the
    // direction controls leave "Anna Bob".
    const Case cases[] = {
        {"only zero-width and format characters", "\u200B\u200D\u2060\uFEFF", "1990-06-01", "",
         "the name is empty once its invisible characters are removed"},
        {"direction overrides and isolates are removed", "\u202EAnna\u202C B\u2067o\u2069b",
         "1990-06-02", test::CrLfLines({"B06021990 Anna Bob"}), ""},
        {"a zero-width joiner inside a name stays", "Ka\u200Dya", "1990-06-02",
         test::CrLfLines({"B06021990 Ka\u200Dya"}), ""},
        {"a birth year after this year", "Fay", "2027-06-03", "",
         "Skipped Fay: the birth year 2027 is after this year"},
        {"a birth year this year", "Gil", "2026-06-03", test::CrLfLines({"B06032026 Gil"}), ""},
        {"a name as long as the longest line a day shows", longest, "--0604",
         test::CrLfLines({"B06040000 " + longest}), ""},
        {"a longer name", longest + "y", "--0604", "",
         "the name is longer than the longest line a day shows (1 MiB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        dir.WriteEmptyAlmanac();
        dir.Write("contacts.vcf", Card(c.name, c.birthday));
        // Each case is imported twice: a refused name stays refused, and an added birthday is
        // found present the second time.
        for (int round = 0; round < 2; ++round) {
            const test::CliRun run = ImportFile(dir, dir.File("contacts.vcf"));
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(dir.Read("june.qrv"), c.june);
            if (!c.message.empty()) {
                EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out.substr(0, 300);
                EXPECT_NE(run.out.find("0 birthdays added"), std::string::npos);
            } else {
                // In the second round the birthday is reported as one skipped for being already
                // present.
                EXPECT_NE(run.out.find(round == 0 ? "1 birthday added" : "0 birthdays added, 1 "),
                          std::string::npos)
                    << run.out.substr(0, 300);
            }
            EXPECT_LT(run.out.size(), 1000u); // a long name is cut short in the summary
        }
    }
}

// A vCard of almost 20 MiB in one line of name: refused by the name rule, so a second import
// adds nothing either.
TEST(BirthdayImport, AHugeOneLineNameIsRefusedEveryTime) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    const std::string card = Card(std::string(20 * 1024 * 1024 - 100, 'z'), "1990-06-05");
    // The card is below the reader's size limit, so the name rule refuses it, not the size rule.
    ASSERT_LT(card.size(), VCardReader::kDefaultSizeLimit);
    dir.Write("huge.vcf", card);
    for (int round = 0; round < 2; ++round) {
        const test::CliRun run = ImportFile(dir, dir.File("huge.vcf"));
        EXPECT_EQ(run.status, 0) << run.err;
        // The card counts once, as a name that cannot be stored, and under no other heading.
        EXPECT_NE(run.out.find("0 birthdays added, 0 skipped as already present, 0 skipped for "
                               "having no usable birthday, 1 skipped for a name that cannot be "
                               "stored."),
                  std::string::npos)
            << run.out.substr(0, 300);
        EXPECT_EQ(dir.Read("june.qrv"), "");
    }
}

TEST(BirthdayImport, StoresANameFromAnyCharsetAsUtf8AndMarksOneThatCouldNotBeRead) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    // The first card declares SHIFT_JIS and the second an unknown charset; both use the basic BDAY
    // form without hyphens.
    dir.Write("contacts.vcf",
              "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=SHIFT_JIS:\x88\xC0\x93\xA1 \x83\x8D\x83"
              "C\x83h 1\r\nBDAY:19900702\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=X-MADE-UP:Zo\xEB\r\nBDAY:19900703\r\n"
              "END:VCARD\r\n");
    const test::CliRun dry = test::RunCli(
        {"import-contacts", dir.File("contacts.vcf"), "--dry-run", "--dir", dir.Path()});
    // A dry-run line is two spaces, MM/DD/YYYY, two spaces, then the name converted to UTF-8.
    EXPECT_NE(dry.out.find("  07/02/1990  \xE5\xAE\x89\xE8\x97\xA4 \xE3\x83\xAD\xE3\x82\xA4\xE3\x83"
                           "\x89 1\n"),
              std::string::npos)
        << dry.out;
    // A name whose charset could not be read is still listed, followed by a note naming that
    // charset.
    EXPECT_NE(dry.out.find("  07/03/1990  Zo\xC3\xAB  (the name's charset X-MADE-UP could not be "
                           "read: check its spelling)\n"),
              std::string::npos)
        << dry.out;
    const test::CliRun run = ImportFile(dir, dir.File("contacts.vcf"));
    EXPECT_EQ(run.status, 0) << run.err;
    // Both names reach july.qrv as UTF-8, the second one as shown in the dry run despite its
    // unreadable charset.
    EXPECT_EQ(dir.Read("july.qrv"),
              test::CrLfLines({"B07021990 \xE5\xAE\x89\xE8\x97\xA4 \xE3\x83\xAD\xE3\x82\xA4\xE3\x83"
                               "\x89 1",
                               "B07031990 Zo\xC3\xAB"}));
}

TEST(BirthdayImport, AnniversariesBecomeSpecialEventsWithTheirYear) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    // Ann has a BDAY and a dated ANNIVERSARY; Cem has no BDAY, only a year-less
    // X-EVOLUTION-ANNIVERSARY.
    dir.Write("contacts.vcf",
              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nBDAY:19700601\r\nANNIVERSARY:19990612\r\n"
              "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cem\r\n"
              "X-EVOLUTION-ANNIVERSARY:--0610\r\nEND:VCARD\r\n");
    // With --no-anniversaries only Ann's birthday is written.
    const test::CliRun only = test::RunCli(
        {"import-contacts", dir.File("contacts.vcf"), "--no-anniversaries", "--dir", dir.Path()});
    EXPECT_EQ(only.status, 0) << only.err;
    EXPECT_EQ(dir.Read("june.qrv"), test::CrLfLines({"B06011970 Ann"}));

    const test::CliRun dry = test::RunCli(
        {"import-contacts", dir.File("contacts.vcf"), "--dry-run", "--dir", dir.Path()});
    // A year-less anniversary is listed with MM/DD only.
    EXPECT_NE(dry.out.find("Would add 0 birthdays.\nWould add 2 anniversaries:\n"
                           "  06/12/1999  Anniversary: Ann\n  06/10  Anniversary: Cem\n"),
              std::string::npos)
        << dry.out;
    const test::CliRun run = ImportFile(dir, dir.File("contacts.vcf"));
    EXPECT_EQ(run.status, 0) << run.err;
    // The skip is Ann's birthday, which the --no-anniversaries run already stored.
    EXPECT_NE(run.out.find("0 birthdays and 2 anniversaries added, 1 skipped as already present"),
              std::string::npos)
        << run.out;
    // Anniversaries become S lines with an "Anniversary: " prefix, a missing year is stored as
    // 0000, and June's lines end up ordered by day.
    EXPECT_EQ(dir.Read("june.qrv"), test::CrLfLines({"B06011970 Ann", "S06100000 Anniversary: Cem",
                                                     "S06121999 Anniversary: Ann"}));
    const test::CliRun again = ImportFile(dir, dir.File("contacts.vcf"));
    // All three entries are now present, so nothing is added.
    EXPECT_NE(again.out.find("0 birthdays and 0 anniversaries added, 3 skipped as already present"),
              std::string::npos)
        << again.out;
}

// The import's cost grows with the file and the entries, not their product: each month file is
// written once, in one pass, however many entries it receives.
TEST(BirthdayImport, WritesEachMonthFileOnceInOnePass) {
    test::TempDir dir;
    std::vector<std::string> may;
    // 2000 stored May birthdays spread over days 1 to 28.
    for (int i = 0; i < 2000; ++i)
        may.push_back("B05" + TwoDigits(1 + i % 28) + "1950 Stored person " + std::to_string(i));
    std::string stored;
    for (const std::string& line : may)
        stored += line + "\r\n";
    dir.Write("may.qrv", stored);
    std::vector<NewEntry> entries;
    // New entries alternate between May and June, 250 each.
    for (int i = 0; i < 500; ++i)
        entries.push_back(Birthday(5 + i % 2, 1 + i % 28, 1960, "New person " + std::to_string(i)));

    std::size_t written = 0;
    int renames = 0;
    // Wraps write and rename to count bytes and renames before calling the system versions.
    FileOps counting = SystemFileOps();
    counting.write = [&](int fd, const void* data, std::size_t size) {
        written += size;
        return SystemFileOps().write(fd, data, size);
    };
    counting.rename = [&](const char* from, const char* to) {
        ++renames;
        return SystemFileOps().rename(from, to);
    };
    test::ScriptedPrompter prompter;
    const BirthdayImportResult result =
        ImportBirthdays(DataDirectory(dir.Path()), prompter, entries, counting);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.added, 500);
    // One rename for each changed month: each file is written under another name and renamed into
    // place once.
    EXPECT_EQ(renames, 2); // May and June
    // Bytes written equal the final sizes of the two files, so no part of either was written
    // twice.
    EXPECT_EQ(written, dir.Read("may.qrv").size() + dir.Read("june.qrv").size());
}
