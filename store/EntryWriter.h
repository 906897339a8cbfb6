#pragma once

#include "store/DataFileChange.h"
#include "store/EntryKind.h"
#include "text/Translation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class DataDirectory;
class LineReader;
class LineWriter;
class Prompter;

// What the entry writer takes from the editor's Apply: the kind, the texts of the date boxes
// exactly as they were typed, and the rule options. A locked box has an empty text.
struct EntryInput {
    EntryKind kind = EntryKind::Birthday;
    std::string birthdayMonth, birthdayDay, birthdayYear;
    std::string eventMonth, eventDay, eventYear;
    bool eventOnlyOn = false;
    int eventWeekday = -1; // index in "TODAY", "SUN." .. "SAT."; -1 for none
    std::string startMonth, startDay;
    bool displayUntil = false;
    std::string untilMonth, untilDay;
    bool reminderOnlyOn = false;
    int reminderWeekday = -1; // index in "SUN." .. "SAT."; -1 for none
    bool anyMonth = false;
    std::string fromDay, toDay;
};

// An entry ready to be merged into a data file.
struct NewEntry {
    std::vector<std::string> lines; // the first line, then its continuation lines
    EntryKind kind = EntryKind::Birthday;
    int day = 0;   // where it goes among the lines of its kind: day ...
    int year = 0;  // ... and year
    int month = 0; // the month file of a birthday or event; 0 for a reminder
};

// --- Field texts and line heads --------------------------------------------------------------

// A month or day field: a one-character text gets a leading "0". Fields are two characters
// wide; the editor's boxes hold at most two digits, and anything longer keeps only its last
// two characters so that the head keeps its columns.
std::string DateFieldText(std::string_view boxText);
// A year field: left-padded with "0" to four characters ("" gives "0000", "62" gives "0062");
// longer texts keep their last four characters.
std::string YearFieldText(std::string_view boxText);
// The value of a box text read as a signed whole number; 0 when it holds none.
int BoxNumber(std::string_view boxText);
// The marker digit of a weekday rule: list indices 0..9 give '0'..'9', anything else ' '.
char WeekdayDigit(int index);
// A number as four characters: four spaces for exactly 69, otherwise its thousands, hundreds,
// tens and units as digits, each outside 0..9 as a space (62 gives "0062", 0 gives "0000").
std::string FourCharacterNumber(int number);

// A number from 0 to 99 as a two-digit month or day field, and one from 0 to 9999 as a
// four-digit year field ("0000" for no year).
std::string TwoDigits(int value);
std::string FourDigits(int value);

// The first line (head key + marker + first text line) and one continuation line (head key +
// "C") for each further text line. No text lines give a first line of the head only.
std::vector<std::string> EntryLines(std::string_view headKey, char marker,
                                    const std::vector<std::string>& textLines);

// A new entry of `kind`: its head is the kind letter, the eight characters `dateFields` (month,
// day, and year or display-until fields) and `marker`. A birthday or event goes to the month
// file of `month`, among the lines of its kind at `day` and `year`; a reminder needs neither.
NewEntry MakeNewEntry(EntryKind kind, std::string_view dateFields, char marker,
                      const std::vector<std::string>& textLines, int month = 0, int day = 0,
                      int year = 0);

// The entry the editor's typed boxes describe.
NewEntry ComposeEntry(const EntryInput& input, const std::vector<std::string>& textLines);

// --- The entry's text --------------------------------------------------------------------------

// The lines of the editor's text box as displayed, each non-empty one followed by CR LF; a box
// without text gives a single CR LF. Nothing when memory runs out.
std::optional<std::string> CollectText(const std::vector<std::string>& displayLines);
// The text lines of a collected text, as SplitLines cuts them: the first may be empty, and the
// first empty one after it ends the list.
std::vector<std::string> SplitTextLines(std::string_view collectedText);

// Whether entry text holds a control character other than tab (NUL, ESC, DEL, ...); CR and LF
// count too, so check the text line by line. Such text is refused: a NUL in a stored line
// cuts it short for every tool that reads it.
bool HoldsControlCharacter(std::string_view textLine);

// Whether a text line holds a character that shows: anything but spaces, tabs and the blank or
// zero-width Unicode characters (no-break space, the typographic spaces, the byte order mark,
// ...). Text without one would be stored as an entry that shows as nothing, so it counts as
// empty. Bytes that are not well-formed UTF-8 count as visible: they are shown as something.
bool HasVisibleCharacter(std::string_view textLine);

// The catalog's key of the message; Tr() gives it in the user's language where shown.
inline constexpr const char* kControlCharacterText =
    QV_MESSAGE("The text holds a control character; only tabs, letters and signs can be stored.");

// The next line of a data file that is not empty (a rewrite drops empty lines and keeps what
// follows them); an empty view at the end of the file or on a read error. The view is valid
// until the next read.
std::string_view NextDataLine(LineReader& source);
// Writes `line`, the line `source` gave last, to `out` unchanged: an overlong line with the rest
// the reader has not held in memory. False when a write or the read failed.
bool CopyDataLine(LineReader& source, LineWriter& out, std::string_view line);
// Writes `line`, the line `source` gave last, and every data line after it to `out`, as a
// rewrite keeps them: unchanged, without the empty lines. False when a write or the read failed.
bool CopyRestOfFile(LineReader& source, LineWriter& out, std::string_view line);

// --- Merging and writing -------------------------------------------------------------------

// Copies `source` to `out` with the new entry at its place: a reminder first of all; a birthday
// or event before the first line of its kind whose day and year are at least its own, at the
// latest right after the first run of lines of its kind, else at the end. The entry whose first
// line is `replacedFirstLine` (its first occurrence, with its continuation lines) is left out;
// an empty `replacedFirstLine` replaces nothing. Every other line is copied unchanged and in
// order; empty lines, which no data file should hold, are dropped so that no line after them
// is lost. False when a write failed.
bool MergeEntry(LineReader& source, LineWriter& out, const NewEntry& entry,
                std::string_view replacedFirstLine);

// Copies `source` to `out` without the first entry whose first line is `firstLine` (that line
// and the continuation lines of its head right after it). Every other line is copied in order;
// empty lines, which no data file should hold, are dropped. The removed lines go to `removed`
// when given. False when a write failed.
bool RemoveEntry(LineReader& source, LineWriter& out, std::string_view firstLine,
                 std::vector<std::string>* removed = nullptr);

// Writes the entry into its data file (the month file of its month, or the reminder file) in
// place of `replacedFirstLine`, through ChangeDataFile.
FileChange WriteEntry(const DataDirectory& directory, Prompter& prompter, const NewEntry& entry,
                      std::string_view replacedFirstLine, const FileOps& ops = SystemFileOps());

// Removes the entry whose first line is `firstLine` from the data file of `kind` and `month`,
// through ChangeDataFile. NotFound, with the file unchanged, when the file holds no such line.
// The removed lines go to `removed`; it is empty unless the change is Done.
FileChange DeleteEntry(const DataDirectory& directory, Prompter& prompter, EntryKind kind,
                       int month, const std::string& firstLine, std::vector<std::string>& removed,
                       const FileOps& ops = SystemFileOps());

} // namespace qv
