#include "store/EntryWriter.h"

#include "ports/Prompter.h"
#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/LineReader.h"
#include "store/LineWriter.h"
#include "store/RecordLine.h"
#include "store/SafeReplace.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <new>

namespace qv {

namespace {

// A field of exactly `width` characters: short texts are left-padded with '0', long ones keep
// their last `width` characters.
std::string FixedWidth(std::string_view text, std::size_t width) {
    if (text.size() >= width)
        return std::string(text.substr(text.size() - width));
    return std::string(width - text.size(), '0') + std::string(text);
}

// Reads past the continuation lines of the entry whose first line is `first` (which has just
// been read) and returns the line after them.
std::string_view SkipEntry(LineReader& source, std::string_view first) {
    // A copy: `first` lies in the reader's buffer, which the next read may overwrite.
    const std::string key(record::HeadKey(first));
    std::string_view line = NextDataLine(source);
    while (!line.empty() && record::IsContinuation(line) && record::HeadKey(line) == key)
        line = NextDataLine(source);
    return line;
}

bool WriteLines(LineWriter& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (!out.WriteLine(line))
            return false;
    return true;
}

} // namespace

bool HoldsControlCharacter(std::string_view textLine) {
    for (const char c : textLine) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F)
            return true;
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

bool CopyDataLine(LineReader& source, LineWriter& out, std::string_view line) {
    if (!source.Overlong())
        return out.WriteLine(line);
    return out.WritePart(line) &&
           source.CopyRestOfLine([&](std::string_view piece) { return out.WritePart(piece); }) &&
           out.EndLine();
}

std::string DateFieldText(std::string_view boxText) {
    return FixedWidth(boxText, 2);
}

std::string YearFieldText(std::string_view boxText) {
    return FixedWidth(boxText, 4);
}

int BoxNumber(std::string_view boxText) {
    if (!boxText.empty() && boxText.front() == '+')
        boxText.remove_prefix(1);
    int value = 0;
    const auto [end, error] =
        std::from_chars(boxText.data(), boxText.data() + boxText.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

char WeekdayDigit(int index) {
    return index >= 0 && index <= 9 ? static_cast<char>('0' + index) : ' ';
}

std::string FourCharacterNumber(int number) {
    if (number == 69)
        return "    ";
    const int parts[] = {number / 1000, (number % 1000) / 100, (number % 100) / 10, number % 10};
    std::string text;
    for (const int part : parts)
        text += part >= 0 && part <= 9 ? static_cast<char>('0' + part) : ' ';
    return text;
}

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

std::optional<NewEntry> ComposeEntry(const EntryInput& input,
                                     const std::vector<std::string>& textLines) {
    NewEntry entry;
    std::string key;
    char marker = ' ';
    switch (input.kind) {
    case 0:
        entry.kind = record::kBirthday;
        key = std::string(1, entry.kind) + DateFieldText(input.birthdayMonth) +
              DateFieldText(input.birthdayDay) + YearFieldText(input.birthdayYear);
        entry.month = BoxNumber(input.birthdayMonth);
        entry.day = BoxNumber(input.birthdayDay);
        entry.year = BoxNumber(input.birthdayYear);
        break;
    case 1:
        entry.kind = record::kSpecialEvent;
        key = std::string(1, entry.kind) + DateFieldText(input.eventMonth) +
              DateFieldText(input.eventDay) +
              (input.eventOnlyOn ? std::string("    ") : YearFieldText(input.eventYear));
        if (input.eventOnlyOn)
            marker = WeekdayDigit(input.eventWeekday);
        entry.month = BoxNumber(input.eventMonth);
        entry.day = BoxNumber(input.eventDay);
        entry.year = input.eventOnlyOn ? 0 : BoxNumber(input.eventYear);
        break;
    case 2:
        entry.kind = record::kReminder;
        key = std::string(1, entry.kind);
        if (input.anyMonth)
            key += "00" + DateFieldText(input.fromDay) + "00" + DateFieldText(input.toDay);
        else if (input.displayUntil)
            key += DateFieldText(input.startMonth) + DateFieldText(input.startDay) +
                   DateFieldText(input.untilMonth) + DateFieldText(input.untilDay);
        else
            key += DateFieldText(input.startMonth) + DateFieldText(input.startDay) + "    ";
        if (input.reminderOnlyOn)
            marker = WeekdayDigit(input.reminderWeekday + 1);
        break;
    default:
        return std::nullopt;
    }
    entry.lines = EntryLines(key, marker, textLines);
    return entry;
}

std::optional<std::string> CollectText(const std::vector<std::string>& displayLines) {
    try {
        std::string text;
        for (const std::string& line : displayLines) {
            if (line.empty())
                continue;
            text += line;
            text += "\r\n";
        }
        if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
            text += "\r\n";
        return text;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::vector<std::string> SplitTextLines(std::string_view collectedText) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = collectedText.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = collectedText.size();
        const std::string_view line = collectedText.substr(pos, end - pos);
        if (line.empty() && !lines.empty())
            break;
        lines.emplace_back(line);
        if (end == collectedText.size())
            break;
        const bool pair = collectedText[end] == '\r' && end + 1 < collectedText.size() &&
                          collectedText[end + 1] == '\n';
        pos = end + (pair ? 2 : 1);
    }
    return lines;
}

bool MergeEntry(LineReader& source, LineWriter& out, const NewEntry& entry,
                std::string_view replacedFirstLine) {
    const char kind = entry.kind;
    const std::string_view replaced = replacedFirstLine;
    bool replacedSkipped = replaced.empty();

    // Insertion: copy lines until the new entry's place. `previous` is the kind letter of the
    // last line passed, or 'C' right after a run of lines of the new entry's kind ends.
    std::string_view line = NextDataLine(source);
    char previous = '\0';
    for (;;) {
        const bool placeReached =
            kind == record::kReminder || line.empty() || previous == record::kContinuation ||
            (line[0] == kind && record::Day(line) >= entry.day && record::Year(line) >= entry.year);
        // Never directly before a continuation line: it would become the new entry's own, and
        // go with it when the entry is deleted.
        if (placeReached && !record::IsContinuation(line)) {
            if (replacedSkipped || line != replaced)
                break;
            // The entry takes the replaced one's place, unless a stray continuation line
            // follows that.
            line = SkipEntry(source, line);
            replacedSkipped = true;
            if (line.empty() || !record::IsContinuation(line))
                break;
            continue;
        }
        if (previous != record::kContinuation)
            previous = line[0];
        if (!replacedSkipped && line == replaced) {
            line = SkipEntry(source, line);
            replacedSkipped = true;
        } else {
            if (!CopyDataLine(source, out, line))
                return false;
            line = NextDataLine(source);
        }
        if (!line.empty() && previous == kind && line[0] != kind)
            previous = record::kContinuation;
    }
    if (!WriteLines(out, entry.lines))
        return false;

    // Copy the rest, leaving out the replaced entry if it is still ahead.
    while (!line.empty()) {
        if (!replacedSkipped && line == replaced) {
            line = SkipEntry(source, line);
            replacedSkipped = true;
            continue;
        }
        if (!CopyDataLine(source, out, line))
            return false;
        line = NextDataLine(source);
    }
    return true;
}

WriteResult WriteEntry(const DataDirectory& directory, Prompter& prompter, const NewEntry& entry,
                       std::string_view replacedFirstLine) {
    WriteResult result;
    std::string createFolder;
    if (entry.kind == record::kReminder) {
        result.path = directory.ReminderFilePath();
    } else if (entry.month >= 1 && entry.month <= DataDirectory::kMonths) {
        result.path = directory.MonthFilePath(entry.month);
        createFolder = directory.Path();
    } else {
        result.error = EINVAL;
        return result;
    }

    // The scratch file is made only once the data file is there to be replaced.
    {
        LineReader probe;
        if (!OpenDataFileForReading(result.path, MissingFileQuestion(result.path), createFolder,
                                    prompter, probe)) {
            result.status = WriteResult::Status::Declined;
            return result;
        }
    }
    const std::string replaced(replacedFirstLine);
    const RewriteResult rewrite = RewriteDataFile(
        result.path, directory.ScratchFilePath(), [&](LineReader& source, LineWriter& out) {
            return MergeEntry(source, out, entry, replaced);
        });
    result.status = rewrite.replaced ? WriteResult::Status::Written : WriteResult::Status::Failed;
    result.error = rewrite.error;
    result.syncError = rewrite.syncError;
    if (result.syncError != 0)
        prompter.ShowMessage(NotSyncedMessage(result.syncError), MessageIcon::Exclamation);
    return result;
}

std::string NoChangesMessage(int error) {
    std::string text = kNoChangesText;
    if (error == 0)
        return text;
    std::string reason = error == kDataFileKeptChanging
                             ? "the file kept changing while it was being saved"
                             : DescribeError(error);
    if (!reason.empty())
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    return text + "\n" + reason + ".";
}

std::string NotSyncedMessage(int error) {
    return "The change was written but the folder could not be synced: " + DescribeError(error) +
           ".";
}

} // namespace qv
