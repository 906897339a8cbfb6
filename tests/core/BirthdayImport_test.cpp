#include "exchange/BirthdayImport.h"
#include "store/DataDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

NewEntry Birthday(int month, int day, int year, const std::string& name) {
    return MakeNewEntry(EntryKind::Birthday, TwoDigits(month) + TwoDigits(day) + FourDigits(year),
                        ' ', {name}, month, day, year);
}

} // namespace

TEST(BirthdayImport, CreatesAMissingMonthFileWithoutAskingAndAsksNothingElse) {
    test::TempDir dir;
    dir.Write("may.qrv", test::CrLfLines({"B05011990 Ben"}));
    // A prompter that refuses every question: the import must not depend on one.
    test::ScriptedPrompter prompter(false);
    const std::vector<NewEntry> entries = {Birthday(5, 5, 1980, "Anna"),
                                           Birthday(6, 5, 1981, "Anna")};
    const BirthdayImportResult result =
        ImportBirthdays(DataDirectory(dir.Path()), prompter, entries);
    EXPECT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.added, 2);
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(dir.Read("may.qrv"), test::CrLfLines({"B05011990 Ben", "B05051980 Anna"}));
    EXPECT_EQ(dir.Read("june.qrv"), test::CrLfLines({"B06051981 Anna"}));
}
