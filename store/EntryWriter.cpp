/*
 * Builds the fixed-width lines of an entry from its edit boxes, and writes the entry into or
 * removes it from a data file. Each change is one pass from a LineReader to a LineWriter, which
 * ChangeDataFile supplies. ComposeEntry turns the boxes into a NewEntry through MakeNewEntry and
 * EntryLines. WriteEntry runs MergeEntry and DeleteEntry runs RemoveEntry. Both passes copy
 * untouched lines with CopyDataLine and CopyRestOfFile, which keep overlong lines whole by
 * streaming them in pieces. NextDataLine skips empty lines, so an empty view from it means no
 * further line.
 */
#include "store/EntryWriter.h"

#include "ports/Prompter.h"
#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/LineReader.h"
#include "store/LineWriter.h"
#include "store/RecordLine.h"
#include "store/SafeReplace.h"
#include "store/TextLines.h"

#include <cerrno>
#include <charconv>
#include <new>

namespace qv {

namespace {

// A field of exactly `width` characters: short texts are left-padded with '0', long ones keep
// their last `width` characters.
std::string FixedWidth(std::string_view text, std::size_t width) {
    // Example: "2026" at width 2 keeps "26", and "7" at width 2 becomes "07".
    if (text.size() >= width)
        return std::string(text.substr(text.size() - width));
    return std::string(width - text.size(), '0') + std::string(text);
}

// Reads past the continuation lines of the entry whose first line is `first` (which has just
// been read) and returns the line after them.
std::string_view SkipEntry(LineReader& source, std::string_view first) {
    // A copy: `first` lies in the reader's buffer, which the next read may overwrite.
    const std::string key(record::HeadKey(first));
    // The loop ends at the first line that is not a continuation line with the same head key, or
    // at the end.
    std::string_view line = NextDataLine(source);
    while (!line.empty() && record::IsContinuation(line) && record::HeadKey(line) == key)
        line = NextDataLine(source);
    return line;
}

// Stops at the first failed write and reports false, which MergeEntry passes on.
bool WriteLines(LineWriter& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (!out.WriteLine(line))
            return false;
    return true;
}

} // namespace

// True for any byte below 0x20 other than tab, and for 0x7F; bytes of 0x80 and above, as in UTF-8
// sequences, pass.
bool HoldsControlCharacter(std::string_view textLine) {
    for (const char c : textLine) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F)
            return true;
    }
    return false;
}

// Decodes UTF-8 by hand: an ASCII byte above space (other than 0x7F) is visible, and a multi-byte
// sequence is visible unless its code point is in the blank set below.
bool HasVisibleCharacter(std::string_view textLine) {
    std::size_t i = 0;
    while (i < textLine.size()) {
        const auto lead = static_cast<unsigned char>(textLine[i]);
        if (lead < 0x80) {
            if (lead > 0x20 && lead != 0x7F)
                return true;
            ++i;
            continue;
        }
        // The length comes from the lead byte alone: F0 and above give 4, E0 gives 3, C0 gives 2,
        // and a stray continuation byte (80..BF) gives 1.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A stray byte, or a sequence cut short by the end of the line, counts as visible rather
        // than being skipped.
        if (length == 1 || i + length > textLine.size())
            return true;
        // Shifting 0x7F right by the length keeps the lead's payload bits; for the two-byte lead
        // 0xC3, 0xC3 & 0x1F is 3.
        char32_t code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(textLine[i + k]);
            // A malformed continuation byte also counts as visible.
            if ((next & 0xC0) != 0x80)
                return true;
            code = (code << 6) | (next & 0x3F);
        }
        const bool blank = code == 0x85 || code == 0xA0 || code == 0xAD || code == 0x1680 ||
                           code == 0x180E || (code >= 0x2000 && code <= 0x200F) ||
                           (code >= 0x2028 && code <= 0x202F) ||
                           (code >= 0x205F && code <= 0x2064) || code == 0x3000 || code == 0x3164 ||
                           code == 0xFEFF;
        // A line made only of code points from this set has nothing visible.
        if (!blank)
            return true;
        i += length;
    }
    return false;
}

std::string_view NextDataLine(LineReader& source) {
    std::string_view line;
    while (source.Next(line))
        if (!line.empty())
            return line;
    return {};
}

// For a line the reader marks overlong, `line` holds only the first part; the rest is streamed
// from the reader piece by piece and the line is ended once, so it comes out whole.
bool CopyDataLine(LineReader& source, LineWriter& out, std::string_view line) {
    if (!source.Overlong())
        return out.WriteLine(line);
    return out.WritePart(line) &&
           source.CopyRestOfLine([&](std::string_view piece) { return out.WritePart(piece); }) &&
           out.EndLine();
}

// Alternates between copying one line with care and copying a run of plain lines in bulk.
bool CopyRestOfFile(LineReader& source, LineWriter& out, std::string_view line) {
    while (!line.empty()) {
        // The plain lines after this one go out as they stand, in large pieces; a line that
        // needs more care (an empty one, a bare LF end, an overlong one) goes line by line.
        if (!CopyDataLine(source, out, line) || !source.CopyPlainLines([&](std::string_view lines) {
                return out.WriteEndedLines(lines);
            }))
            return false;
        line = NextDataLine(source);
    }
    // The reader's error is checked at the end, so a failed read is not taken for the end of the
    // file.
    return source.Error() == 0;
}

// Month and day fields are two characters wide, so the box text "3" gives "03".
std::string DateFieldText(std::string_view boxText) {
    return FixedWidth(boxText, 2);
}

std::string YearFieldText(std::string_view boxText) {
    return FixedWidth(boxText, 4);
}

// A leading '+' is allowed, and trailing characters after the digits are ignored ("12a" gives 12).
// Text that does not start with a number, or a number too large for int, gives 0.
int BoxNumber(std::string_view boxText) {
    if (!boxText.empty() && boxText.front() == '+')
        boxText.remove_prefix(1);
    int value = 0;
    const auto [end, error] =
        std::from_chars(boxText.data(), boxText.data() + boxText.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

// Only 0..9 become a digit; any other index gives a blank marker.
char WeekdayDigit(int index) {
    return index >= 0 && index <= 9 ? static_cast<char>('0' + index) : ' ';
}

std::string FourCharacterNumber(int number) {
    if (number == 69)
        return "    ";
    // Each decimal place becomes one character, and a place outside 0..9 becomes a blank; 12345
    // gives the parts 12, 3, 4, 5 and so the text " 345".
    const int parts[] = {number / 1000, (number % 1000) / 100, (number % 100) / 10, number % 10};
    std::string text;
    for (const int part : parts)
        text += part >= 0 && part <= 9 ? static_cast<char>('0' + part) : ' ';
    return text;
}

// Values outside 0..99 go through FixedWidth: 123 becomes "23" and -5 stays "-5".
std::string TwoDigits(int value) {
    if (value >= 0 && value <= 99) // the usual field, without a number text of its own
        return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
    return FixedWidth(std::to_string(value), 2);
}

std::string FourDigits(int value) {
    return FixedWidth(std::to_string(value), 4);
}

// The first line is the head key, the marker and the first text line. Each further text line
// becomes a continuation line with the same head-key text, which SkipEntry and RemoveEntry match
// to find the whole entry. An empty text list still gives one first line.
std::vector<std::string> EntryLines(std::string_view headKey, char marker,
                                    const std::vector<std::string>& textLines) {
    std::vector<std::string> lines;
    lines.reserve(std::max<std::size_t>(1, textLines.size()));
    std::string first(headKey);
    first += marker;
    if (!textLines.empty())
        first += textLines.front();
    lines.push_back(std::move(first));
    for (std::size_t i = 1; i < textLines.size(); ++i) {
        std::string line(headKey);
        line += record::kContinuation;
        line += textLines[i];
        lines.push_back(std::move(line));
    }
    return lines;
}

// Month, day and year are kept beside the lines; WriteEntry picks the file by kind and month, and
// MergeEntry places the entry by day and year.
NewEntry MakeNewEntry(EntryKind kind, std::string_view dateFields, char marker,
                      const std::vector<std::string>& textLines, int month, int day, int year) {
    NewEntry entry;
    entry.kind = kind;
    entry.month = month;
    entry.day = day;
    entry.year = year;
    entry.lines = EntryLines(KindLetter(kind) + std::string(dateFields), marker, textLines);
    return entry;
}

NewEntry ComposeEntry(const EntryInput& input, const std::vector<std::string>& textLines) {
    switch (input.kind) {
    case EntryKind::Birthday:
        // Boxes "3", "7" and "1990" give the fields "03071990" with a blank marker.
        return MakeNewEntry(input.kind,
                            DateFieldText(input.birthdayMonth) + DateFieldText(input.birthdayDay) +
                                YearFieldText(input.birthdayYear),
                            ' ', textLines, BoxNumber(input.birthdayMonth),
                            BoxNumber(input.birthdayDay), BoxNumber(input.birthdayYear));
    case EntryKind::SpecialEvent:
        // An event held only on a weekday has a blank year field, the weekday digit as its marker
        // and year 0; any other event has its year field and a blank marker.
        return MakeNewEntry(
            input.kind,
            DateFieldText(input.eventMonth) + DateFieldText(input.eventDay) +
                (input.eventOnlyOn ? std::string("    ") : YearFieldText(input.eventYear)),
            input.eventOnlyOn ? WeekdayDigit(input.eventWeekday) : ' ', textLines,
            BoxNumber(input.eventMonth), BoxNumber(input.eventDay),
            input.eventOnlyOn ? 0 : BoxNumber(input.eventYear));
    case EntryKind::Reminder:
        break;
    }
    // The fields are start month and day, then until month and day. For any month, both months are
    // written as 00. Without a display-until date, the until fields are four blanks. The weekday
    // index is written plus one, so index 0 writes '1'.
    std::string fields;
    if (input.anyMonth)
        fields = "00" + DateFieldText(input.fromDay) + "00" + DateFieldText(input.toDay);
    else if (input.displayUntil)
        fields = DateFieldText(input.startMonth) + DateFieldText(input.startDay) +
                 DateFieldText(input.untilMonth) + DateFieldText(input.untilDay);
    else
        fields = DateFieldText(input.startMonth) + DateFieldText(input.startDay) + "    ";
    return MakeNewEntry(input.kind, fields,
                        input.reminderOnlyOn ? WeekdayDigit(input.reminderWeekday + 1) : ' ',
                        textLines);
}

// Ends each non-empty display line with CRLF, and a list with no text still gives one CRLF. Gives
// nothing when memory runs out while joining.
std::optional<std::string> CollectText(const std::vector<std::string>& displayLines) {
    try {
        std::string text;
        for (const std::string& line : displayLines) {
            if (line.empty())
                continue;
            text += line;
            text += "\r\n";
        }
        if (!text.ends_with("\r\n"))
            text += "\r\n";
        return text;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::vector<std::string> SplitTextLines(std::string_view collectedText) {
    std::vector<std::string> lines;
    for (const std::string_view line : SplitLines(collectedText)) {
        // A leading empty line is kept, and the first empty line after some text ends it.
        if (line.empty() && !lines.empty())
            break;
        lines.emplace_back(line);
    }
    return lines;
}

bool MergeEntry(LineReader& source, LineWriter& out, const NewEntry& entry,
                std::string_view replacedFirstLine) {
    const char kind = KindLetter(entry.kind);
    const std::string_view replaced = replacedFirstLine;
    bool replacedSkipped = replaced.empty();

    // Insertion: copy lines until the new entry's place. `previous` is the kind letter of the
    // last line passed, or 'C' right after a run of lines of the new entry's kind ends.
    std::string_view line = NextDataLine(source);
    char previous = '\0';
    for (;;) {
        // The place is reached at the end of the file, at once for a reminder, after the run of
        // the entry's kind has ended, or at a line of its kind whose day and year are each at
        // least the entry's.
        const bool placeReached =
            entry.kind == EntryKind::Reminder || line.empty() ||
            previous == record::kContinuation ||
            (line[0] == kind && record::Day(line) >= entry.day && record::Year(line) >= entry.year);
        // Never directly before a continuation line: it would become the new entry's own, and
        // go with it when the entry is deleted.
        if (placeReached && !record::IsContinuation(line)) {
            // If the place is the replaced entry itself, that entry is skipped first, so the new
            // entry stands where it stood.
            if (replacedSkipped || line != replaced)
                break;
            // The entry takes the replaced one's place, unless a stray continuation line
            // follows that.
            line = SkipEntry(source, line);
            replacedSkipped = true;
            // If a continuation line of another head follows, the loop goes on and copies it, so
            // the new entry does not land above it.
            if (line.empty() || !record::IsContinuation(line))
                break;
            continue;
        }
        // Once set to 'C', `previous` stays 'C', so the place becomes the next line that is not a
        // continuation line.
        if (previous != record::kContinuation)
            previous = line[0];
        // A replaced entry met before the place is dropped together with its continuation lines.
        if (!replacedSkipped && line == replaced) {
            line = SkipEntry(source, line);
            replacedSkipped = true;
        } else {
            if (!CopyDataLine(source, out, line))
                return false;
            line = NextDataLine(source);
        }
        // Example: for a birthday, the first 'S' line after the 'B' lines sets 'C', so the new
        // birthday goes right before that line if no birthday line placed it earlier.
        if (!line.empty() && previous == kind && line[0] != kind)
            previous = record::kContinuation;
    }
    if (!WriteLines(out, entry.lines))
        return false;

    // Copy the rest, leaving out the replaced entry if it is still ahead.
    while (!line.empty() && !replacedSkipped) {
        if (line == replaced) {
            line = SkipEntry(source, line);
            replacedSkipped = true;
            continue;
        }
        if (!CopyDataLine(source, out, line))
            return false;
        line = NextDataLine(source);
    }
    // Once the replaced entry is gone, CopyRestOfFile copies the rest, using its bulk copy.
    return CopyRestOfFile(source, out, line);
}

// Only the first line equal to `firstLine` is dropped, along with the continuation lines after it
// that share its head key; later duplicates are copied. If nothing matches, every line is copied
// and `removed` stays as it was.
bool RemoveEntry(LineReader& source, LineWriter& out, std::string_view firstLine,
                 std::vector<std::string>* removed) {
    const std::string_view key = record::HeadKey(firstLine);
    std::string_view line = NextDataLine(source);
    while (!line.empty()) {
        if (line == firstLine) {
            if (removed != nullptr)
                removed->emplace_back(line);
            line = NextDataLine(source);
            while (!line.empty() && record::IsContinuation(line) && record::HeadKey(line) == key) {
                if (removed != nullptr)
                    removed->emplace_back(line);
                line = NextDataLine(source);
            }
            return CopyRestOfFile(source, out, line);
        }
        if (!CopyDataLine(source, out, line))
            return false;
        line = NextDataLine(source);
    }
    return true;
}

FileChange WriteEntry(const DataDirectory& directory, Prompter& prompter, const NewEntry& entry,
                      std::string_view replacedFirstLine, const FileOps& ops) {
    const std::string replaced(replacedFirstLine);
    // ChangeDataFile supplies the reader and writer for the file of the entry's kind and month,
    // and MergeEntry does the rewrite.
    return ChangeDataFile(
        directory, entry.kind, entry.month, prompter,
        [&](LineReader& source, LineWriter& out) {
            return MergeEntry(source, out, entry, replaced);
        },
        ops);
}

FileChange DeleteEntry(const DataDirectory& directory, Prompter& prompter, EntryKind kind,
                       int month, const std::string& firstLine, std::vector<std::string>& removed,
                       const FileOps& ops) {
    removed.clear();
    FileChange change = ChangeDataFile(
        directory, kind, month, prompter,
        [&](LineReader& source, LineWriter& out) {
            removed.clear(); // a second pass starts afresh
            if (!RemoveEntry(source, out, firstLine, &removed))
                return false;
            // A Failed status with ECANCELED and nothing collected is reported below as NotFound,
            // which OldCopyLeft does not count as a copy left behind.
            return !removed.empty(); // nothing to remove: the file stays as it is
        },
        ops);
    if (change.status == FileChange::Status::Failed && change.error == ECANCELED && removed.empty())
        change.status = FileChange::Status::NotFound;
    if (change.status != FileChange::Status::Done)
        removed.clear(); // nothing was removed after all
    return change;
}

} // namespace qv
