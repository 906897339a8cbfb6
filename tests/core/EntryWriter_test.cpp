/*
 * Tests the entry writer, which composes record lines from form input, merges them into a month
 * file or the reminder file, and supplies the formatting helpers behind that. Each merge case
 * writes a starting file into a fresh temporary folder and composes an entry from input and text
 * lines. It then calls WriteEntry, passing the head line of the entry being edited or an empty
 * string, and checks the resulting file, the returned status and path, that no Temp.fil scratch
 * file remains, and that the prompter was never used. Separate tests cover field padding,
 * visible-text detection, text collection and line splitting, creating missing files only after a
 * prompt, error message wording, and a replaced entry that crosses a 256 KiB read buffer edge.
 */
#include "ports/Prompter.h"
#include "store/DataDirectory.h"
#include "store/EntryWriter.h"
#include "store/TextLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The arguments are raw box texts, so cases can pass unpadded, empty or over-long values and check
// how the head columns come out.
EntryInput Birthday(std::string month, std::string day, std::string year) {
    EntryInput input;
    input.kind = EntryKind::Birthday;
    input.birthdayMonth = std::move(month);
    input.birthdayDay = std::move(day);
    input.birthdayYear = std::move(year);
    return input;
}

EntryInput Event(std::string month, std::string day, std::string year) {
    EntryInput input;
    input.kind = EntryKind::SpecialEvent;
    input.eventMonth = std::move(month);
    input.eventDay = std::move(day);
    input.eventYear = std::move(year);
    return input;
}

// The year box is left empty, so the year columns of the head are blank rather than zero-padded.
// In the table, weekday -1 gives a space in the weekday column ("S0901     Picnic") and 0 gives
// '0'.
EntryInput EventOnlyOn(std::string month, std::string day, int weekday) {
    EntryInput input = Event(std::move(month), std::move(day), "");
    input.eventOnlyOn = true;
    input.eventWeekday = weekday;
    return input;
}

EntryInput Reminder(std::string month, std::string day) {
    EntryInput input;
    input.kind = EntryKind::Reminder;
    input.startMonth = std::move(month);
    input.startDay = std::move(day);
    return input;
}

// Each string becomes one CR LF terminated line, which is the line ending the writer produces for
// every line it writes.
std::string Lines(std::initializer_list<std::string> lines) {
    return test::CrLfLines(lines);
}

// file is the name inside the temporary folder. before is its starting content and text holds the
// entry's text lines. replaced is the head line of the edited entry, or empty for a new one. after
// is the exact expected content.
struct MergeCase {
    const char* name;
    std::string file;
    std::string before;
    EntryInput input;
    std::vector<std::string> text;
    std::string replaced;
    std::string after;
};

} // namespace

TEST(EntryWriter, MergesTheEntryAtItsPlace) {
    EntryInput anyMonth = Reminder("", "");
    anyMonth.anyMonth = true;
    anyMonth.displayUntil = true; // "On Any Month" wins over the start and until dates
    anyMonth.fromDay = "1";
    anyMonth.toDay = "45";
    anyMonth.reminderOnlyOn = true;
    anyMonth.reminderWeekday = 5; // FRI.
    // The expected head "R11100220" is the kind letter, the start date 11/10 and then the until
    // date 02/20 in the four columns a birthday or event uses for its year.
    EntryInput until = Reminder("11", "10");
    until.displayUntil = true;
    until.untilMonth = "2";
    until.untilDay = "20";
    // Only-on is set but no weekday is chosen. The reminder head gets '0' here, where an event
    // with no weekday gets a space. With weekday 5 in anyMonth the digit is '6', so both reminder
    // cases show the digit one above the weekday value.
    EntryInput noWeekday = Reminder("6", "1");
    noWeekday.reminderOnlyOn = true;

    // A head is ten characters: the kind letter, two month digits, two day digits, four year or
    // until digits, then one column that holds the weekday digit or a space on the first line and
    // 'C' on continuation lines. Text follows directly, so "B03051950 Grandmother" holds the date
    // 03/05/1950.
    const MergeCase cases[] = {
        {"empty file",
         "march.qrv",
         "",
         Birthday("3", "5", "1950"),
         {"Grandmother"},
         "",
         Lines({"B03051950 Grandmother"})},
        {"continuation lines",
         "march.qrv",
         "",
         Birthday("03", "05", ""),
         {"Grand", "mother"},
         "",
         Lines({"B03050000 Grand", "B03050000Cmother"})},
        {"empty text is the head alone",
         "december.qrv",
         "",
         Event("12", "25", "62"),
         {""},
         "",
         Lines({"S12250062 "})},
        {"only on, no weekday chosen",
         "september.qrv",
         "",
         EventOnlyOn("9", "1", -1),
         {"Picnic"},
         "",
         Lines({"S0901     Picnic"})},
        {"only on TODAY",
         "february.qrv",
         "",
         EventOnlyOn("2", "14", 0),
         {"Flowers"},
         "",
         Lines({"S0214    0Flowers"})},
        {"before the first later line of its kind",
         "march.qrv",
         Lines({"S03011990 E", "B03011950 A", "B03101980 C", "S03021990 F"}),
         Birthday("3", "5", "1960"),
         {"N"},
         "",
         Lines({"S03011990 E", "B03011950 A", "B03051960 N", "B03101980 C", "S03021990 F"})},
        {"after the first run of its kind",
         "march.qrv",
         Lines({"S03011990 E", "B03011950 A", "B03021950 B", "B03021950CB2", "S03021990 F",
                "B03251950 Z"}),
         Birthday("3", "20", "1960"),
         {"N"},
         "",
         Lines({"S03011990 E", "B03011950 A", "B03021950 B", "B03021950CB2", "B03201960 N",
                "S03021990 F", "B03251950 Z"})},
        {"at the end without a line of its kind",
         "march.qrv",
         Lines({"S03011990 E", "S03011990CE2"}),
         Birthday("3", "20", "1960"),
         {"N"},
         "",
         Lines({"S03011990 E", "S03011990CE2", "B03201960 N"})},
        {"a later year of the same day",
         "march.qrv",
         Lines({"B03051950 A", "B03051970 B"}),
         Birthday("3", "5", "1960"),
         {"N"},
         "",
         Lines({"B03051950 A", "B03051960 N", "B03051970 B"})},
        {"reminders go on top",
         "remind.qrv",
         Lines({"R03100415 Pay", "R0601    6Lunch"}),
         until,
         {"Snow"},
         "",
         Lines({"R11100220 Snow", "R03100415 Pay", "R0601    6Lunch"})},
        {"any month with a weekday",
         "remind.qrv",
         "",
         anyMonth,
         {"Water"},
         "",
         Lines({"R000100456Water"})},
        {"reminder only on, no weekday chosen",
         "remind.qrv",
         "",
         noWeekday,
         {"Lunch"},
         "",
         Lines({"R0601    0Lunch"})},
        {"replaced in place",
         "march.qrv",
         Lines({"B03011950 A", "B03051960 Old", "B03051960COld2", "B03101940 C"}),
         Birthday("3", "5", "1960"),
         {"New"},
         "B03051960 Old",
         Lines({"B03011950 A", "B03051960 New", "B03101940 C"})},
        {"an earlier line of its kind takes the edited entry",
         "march.qrv",
         Lines({"B03051970 Z", "B03051960 Old", "B03051960COld2"}),
         Birthday("3", "5", "1960"),
         {"New"},
         "B03051960 Old",
         Lines({"B03051960 New", "B03051970 Z"})},
        {"an edited reminder goes to the top",
         "remind.qrv",
         Lines({"R0101     A", "R0601    6Lunch", "R0601    CTeam", "R0701     B"}),
         Reminder("6", "2"),
         {"Lunch"},
         "R0601    6Lunch",
         Lines({"R0602     Lunch", "R0101     A", "R0701     B"})},
        // The line after a skipped replaced entry is tested like any other: the new entry
        // never splits another entry from its continuation lines.
        {"no landing inside the following entry",
         "march.qrv",
         Lines({"B03011950 A", "B03051960 Old", "B03101940 C", "B03101940CC2"}),
         Birthday("3", "8", "1930"),
         {"New"},
         "B03051960 Old",
         Lines({"B03011950 A", "B03081930 New", "B03101940 C", "B03101940CC2"})},
        {"the run of its kind ends after the replaced entry",
         "march.qrv",
         Lines({"B03011950 A", "B03101960 Old", "S03011990 E"}),
         Birthday("3", "20", "1960"),
         {"New"},
         "B03101960 Old",
         Lines({"B03011950 A", "B03201960 New", "S03011990 E"})},
        // Editing one of two identical entries keeps the other.
        {"only the first of two identical entries",
         "march.qrv",
         Lines({"B03051960 Same", "B03051960CMore", "B03101940 C", "B03051960 Same",
                "B03051960CMore"}),
         Birthday("3", "5", "1960"),
         {"Changed"},
         "B03051960 Same",
         Lines({"B03051960 Changed", "B03101940 C", "B03051960 Same", "B03051960CMore"})},
        {"identical entries, the first one replaced further on",
         "march.qrv",
         Lines({"B03011950 A", "B03021960 Same", "B03021960 Same"}),
         Birthday("3", "1", "1940"),
         {"Moved"},
         "B03021960 Same",
         Lines({"B03011940 Moved", "B03011950 A", "B03021960 Same"})},
        // An empty line no longer ends the data: every line after it is kept; empty lines go.
        {"empty line in a month file",
         "march.qrv",
         Lines({"B03011950 A", "", "B03101940 C", "", "S03011990 E"}),
         Birthday("3", "20", "1960"),
         {"N"},
         "",
         Lines({"B03011950 A", "B03101940 C", "B03201960 N", "S03011990 E"})},
        {"empty line in the reminder file",
         "remind.qrv",
         Lines({"R0101     A", "", "R0701     B"}),
         Reminder("6", "2"),
         {"N"},
         "",
         Lines({"R0602     N", "R0101     A", "R0701     B"})},
        {"unknown lines are copied",
         "march.qrv",
         "R0101 in a month file\r\nnot a record\n",
         Birthday("3", "1", "0"),
         {"N"},
         "",
         Lines({"R0101 in a month file", "not a record", "B03010000 N"})},
    };
    // Every case gets its own temporary folder, so no case sees files left by another.
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const DataDirectory directory(dir.Path());
        // The file is written even when before is empty, so it exists and the missing-file prompt
        // is never reached. The empty questions check depends on this.
        dir.Write(c.file, c.before);
        test::ScriptedPrompter prompter;
        const NewEntry entry = ComposeEntry(c.input, c.text);
        // When replaced is not empty, the cases show that the first entry whose head line matches
        // is removed together with its continuation lines. The new entry is then placed by its own
        // date, so it need not sit where the old one was.
        const FileChange result = WriteEntry(directory, prompter, entry, c.replaced);
        EXPECT_EQ(result.status, FileChange::Status::Done);
        EXPECT_EQ(result.path, dir.File(c.file));
        EXPECT_EQ(dir.Read(c.file), c.after);
        // The scratch file may exist while the writer works, but it must be gone once the change
        // is Done.
        EXPECT_FALSE(dir.Exists("Temp.fil"));
        EXPECT_TRUE(prompter.questions.empty());
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// Date fields keep their last two characters and pad with zeros to the left, so "123" gives "23".
// Year fields do the same with four characters, so "12345" gives "2345".
TEST(EntryWriter, FieldTextsKeepTheHeadColumns) {
    EXPECT_EQ(DateFieldText("7"), "07");
    EXPECT_EQ(DateFieldText("12"), "12");
    EXPECT_EQ(DateFieldText(""), "00");
    EXPECT_EQ(DateFieldText("123"), "23");
    EXPECT_EQ(YearFieldText(""), "0000");
    EXPECT_EQ(YearFieldText("62"), "0062");
    EXPECT_EQ(YearFieldText("1950"), "1950");
    EXPECT_EQ(YearFieldText("12345"), "2345");
    // Only the values 0 to 7 become digits; -1 and 10 both give the space used for no weekday.
    EXPECT_EQ(WeekdayDigit(-1), ' ');
    EXPECT_EQ(WeekdayDigit(0), '0');
    EXPECT_EQ(WeekdayDigit(7), '7');
    EXPECT_EQ(WeekdayDigit(10), ' ');
    // Leading zeros and a minus sign are both read, and an empty box reads as 0.
    EXPECT_EQ(BoxNumber("0062"), 62);
    EXPECT_EQ(BoxNumber(""), 0);
    EXPECT_EQ(BoxNumber("-3"), -3);
    // The numeric form used when an edited entry is written back.
    EXPECT_EQ(FourCharacterNumber(69), "    ");
    EXPECT_EQ(FourCharacterNumber(1969), "1969");
    EXPECT_EQ(FourCharacterNumber(62), "0062");
    EXPECT_EQ(FourCharacterNumber(0), "0000");
    EXPECT_EQ(FourCharacterNumber(1015), "1015");
    EXPECT_EQ(FourCharacterNumber(12345), " 345");

    // Whatever the boxes hold, every head is ten characters wide.
    EntryInput wide = Birthday("123", "4567", "123456");
    EntryInput wideEvent = Event("", "", "99999");
    EntryInput wideReminder = Reminder("100", "");
    wideReminder.displayUntil = true;
    wideReminder.untilMonth = "1234";
    // The three inputs overflow or leave empty different boxes. Each first line is the
    // ten-character head plus the one-character text "T", so it is 11 long. The continuation line
    // repeats the first nine head characters and then 'C'.
    for (const EntryInput& input : {wide, wideEvent, wideReminder}) {
        const NewEntry entry = ComposeEntry(input, {"T", "U"});
        ASSERT_EQ(entry.lines.size(), 2u);
        EXPECT_EQ(entry.lines[0].size(), 11u) << entry.lines[0];
        EXPECT_EQ(entry.lines[1].substr(0, 10), entry.lines[0].substr(0, 9) + "C");
    }

    // The number form the command-line tool builds entries from.
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(31), "31");
    EXPECT_EQ(FourDigits(0), "0000");
    EXPECT_EQ(FourDigits(62), "0062");
    EXPECT_EQ(FourDigits(1950), "1950");
    // MakeNewEntry takes the eight date digits and the weekday character ready-made. The month and
    // day it reports come from the last two arguments, and the year comes out 0 for the "0000"
    // year digits.
    const NewEntry made = MakeNewEntry(EntryKind::SpecialEvent, "03050000", '2', {"a", "b"}, 3, 5);
    EXPECT_EQ(made.lines, (std::vector<std::string>{"S030500002a", "S03050000Cb"}));
    EXPECT_EQ(made.month, 3);
    EXPECT_EQ(made.day, 5);
    EXPECT_EQ(made.year, 0);
}

// Ordinary, no-break and wide spaces, zero-width spaces and a byte order mark all count as blank.
// Bytes that are not valid or complete UTF-8 count as visible.
TEST(EntryWriter, TellsWhetherATextLineShowsAnything) {
    const struct {
        const char* line;
        bool visible;
    } cases[] = {
        {"", false},
        {"   ", false},
        {" \t ", false},
        {"\xC2\xA0\xE2\x80\x83\xE3\x80\x80", false}, // no-break, em and ideographic space
        {"\xE2\x80\x8B\xEF\xBB\xBF", false},         // zero-width space, byte order mark
        {"  x", true},
        {"\xC3\xA9", true},         // e acute
        {"\xE2\x82\xAC", true},     // euro sign
        {"\xF0\x9F\x8E\x82", true}, // birthday cake
        {" \xA0", true},            // not UTF-8: shown as something
        {"\xE2\x80", true},         // cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasVisibleCharacter(c.line), c.visible) << c.line;
}

TEST(EntryWriter, CollectsAndSplitsTheText) {
    // Empty lines are dropped and the rest are joined with CR LF. When nothing is left, the result
    // is a single CR LF, never an empty string.
    EXPECT_EQ(CollectText({}), "\r\n");
    EXPECT_EQ(CollectText({"", ""}), "\r\n");
    EXPECT_EQ(CollectText({"Pay the ", "", "tax"}), "Pay the \r\ntax\r\n");
    using Lines = std::vector<std::string>;
    // A trailing line end adds no extra line. Reading stops at the first empty line that follows a
    // non-empty one, so "a", "", "b" gives only "a". A leading empty line is kept, as the fourth
    // check shows.
    EXPECT_EQ(SplitTextLines("\r\n"), Lines{""});
    EXPECT_EQ(SplitTextLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitTextLines("a\rb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(SplitTextLines("\r\nb\r\n"), (Lines{"", "b"}));
    EXPECT_EQ(SplitTextLines("a\r\n\r\nb\r\n"), Lines{"a"});

    // The one line splitter under all of them: CR LF, a lone CR and a lone LF each end a line.
    using Views = std::vector<std::string_view>;
    // SplitLines always returns at least one view. A final terminator gives a trailing empty view,
    // and "\n\r" counts as two line ends, not one.
    EXPECT_EQ(SplitLines(""), Views{""});
    EXPECT_EQ(SplitLines("a"), Views{"a"});
    EXPECT_EQ(SplitLines("a\r\n"), (Views{"a", ""}));
    EXPECT_EQ(SplitLines("a\n\rb"), (Views{"a", "", "b"}));
    EXPECT_EQ(SplitLines("\r\r\n\n"), (Views{"", "", "", ""}));
}

TEST(EntryWriter, MissingFilesAreCreatedOnlyAfterYes) {
    test::TempDir dir;
    // The "data" folder is not created, so both the month file and the reminder file are missing
    // at first.
    const DataDirectory directory(dir.Path() + "data");
    const NewEntry birthday = ComposeEntry(Birthday("3", "5", "1950"), {"Grandmother"});
    const NewEntry reminder = ComposeEntry(Reminder("6", "1"), {"Lunch"});

    // No: nothing is created, not even the scratch file.
    test::ScriptedPrompter no(false);
    // The prompter's false answer declines the one question. The question names the full path of
    // the month file, and nothing is written.
    FileChange result = WriteEntry(directory, no, birthday, "");
    EXPECT_EQ(result.status, FileChange::Status::Declined);
    EXPECT_EQ(no.questions, std::vector<std::string>{"The file " + dir.Path() +
                                                     "data/march.qrv not Found.\nWould you like "
                                                     "to create one?"});
    EXPECT_FALSE(dir.Exists("data"));

    // The reminder file's folder is never created.
    result = WriteEntry(directory, no, reminder, "");
    EXPECT_EQ(result.status, FileChange::Status::Declined);
    test::ScriptedPrompter yes(true);
    result = WriteEntry(directory, yes, reminder, "");
    EXPECT_EQ(result.status, FileChange::Status::Declined);
    EXPECT_FALSE(dir.Exists("data"));
    ASSERT_EQ(yes.questions.size(), 1u);
    EXPECT_EQ(yes.questions[0], "The file " + dir.Path() +
                                    "data/remind.qrv not Found.\nWould you like to create one?");

    // Yes: the month file's folder and the file are made, and the file holds just the entry.
    result = WriteEntry(directory, yes, birthday, "");
    EXPECT_EQ(result.status, FileChange::Status::Done);
    EXPECT_EQ(dir.Read("data/march.qrv"), test::CrLfLines({"B03051950 Grandmother"}));
    result = WriteEntry(directory, yes, reminder, "");
    EXPECT_EQ(result.status, FileChange::Status::Done);
    EXPECT_EQ(dir.Read("data/remind.qrv"), test::CrLfLines({"R0601     Lunch"}));
    EXPECT_FALSE(dir.Exists("data/Temp.fil"));
}

// An error number adds a second line describing the cause, and 0 leaves the first line alone. With
// an empty file name, NoChangesToFileMessage gives the same text as NoChangesMessage.
TEST(EntryWriter, NoChangesMessageGivesTheReason) {
    EXPECT_EQ(NoChangesMessage(0), "No changes made due to error.");
    EXPECT_EQ(NoChangesMessage(ENOSPC), "No changes made due to error.\nThe disk is full.");
    EXPECT_EQ(NoChangesMessage(EROFS),
              "No changes made due to error.\nThe folder is on a read-only file system.");
    // With the file known, the second line names it as a failed save does.
    EXPECT_EQ(NoChangesToFileMessage("/d/september.qrv", EROFS),
              "No changes made due to error.\nUnable to save /d/september.qrv: the folder is on a "
              "read-only file system.");
    EXPECT_EQ(NoChangesToFileMessage("/d/remind.qrv", 0),
              "No changes made due to error.\nUnable to save /d/remind.qrv.");
    EXPECT_EQ(NoChangesToFileMessage("", ENOSPC), NoChangesMessage(ENOSPC));
}

TEST(EntryWriter, ReplacingAnEntryWhoseLinesStraddleAReadBufferEdge) {
    // The reader refills its 256 KiB buffer in the middle of the replaced entry's continuation
    // line; the entry must still be replaced whole.
    std::string filler;
    // Each filler line is 100 bytes, and the loop stops at 2621 lines, 262100 bytes. The 11-byte
    // line that follows brings the total to 262111. Adding the 23-byte first line of old gives
    // 262134, still inside the 262144-byte buffer, while the whole of old reaches 262160. So the
    // buffer edge falls inside the continuation line.
    const std::string fillerLine = "S03010000 " + std::string(88, 'x') + "\r\n"; // 100 bytes
    while (filler.size() + fillerLine.size() <= 262111)
        filler += fillerLine;
    filler += std::string("S03010000") + "\r\n";
    ASSERT_EQ(filler.size(), 262111u);
    const std::string old = "B03051950 Grandmother\r\nB03051950Cand her sister\r\n";
    ASSERT_LT(filler.size() + 23, 256u * 1024);
    ASSERT_GT(filler.size() + old.size(), 256u * 1024);

    // Enough lines after it that the refill overwrites the whole buffer.
    const std::string after = "S03310000 after\r\n" + filler;
    test::TempDir dir;
    dir.Write("march.qrv", filler + old + after);
    test::ScriptedPrompter prompter;
    // The new entry keeps the old date, so it lands where the old entry stood and only the text of
    // its first line differs in the expected file.
    const NewEntry entry = ComposeEntry(Birthday("3", "5", "1950"), {"Grandma", "and her sister"});
    const FileChange result =
        WriteEntry(DataDirectory(dir.Path()), prompter, entry, "B03051950 Grandmother");
    ASSERT_EQ(result.status, FileChange::Status::Done);
    EXPECT_EQ(dir.Read("march.qrv"),
              filler + "B03051950 Grandma\r\nB03051950Cand her sister\r\n" + after);
}
