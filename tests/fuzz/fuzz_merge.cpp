// Merges an entry into an arbitrary data file, replacing a first line that is either a line of
// the file (chosen by a byte) or an arbitrary text. The entry is composed the way the editor's
// Apply composes it (from the texts of the date boxes) or the way an edit does (from numbers).
// Properties: the merge succeeds; the result holds every line of the old file except the
// replaced entry's (the first occurrence of the replaced line and the continuation lines of its
// head right after it), in order, and the new entry's lines exactly once, contiguous, never right
// before a continuation line; a reminder goes first but for continuation lines; every other line
// of the entry's kind before it is one the entry does not go before; every line is written with
// CR LF.
#include "editor/EntryOperations.h"
#include "store/EntryWriter.h"
#include "store/LineReader.h"
#include "store/LineWriter.h"
#include "store/RecordLine.h"
#include "tests/fuzz/DataFileModel.h"

using namespace qv;

namespace {

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = text.find(separator, pos);
        pieces.push_back(text.substr(pos, end == std::string::npos ? end : end - pos));
        if (end == std::string::npos)
            return pieces;
        pos = end + 1;
    }
}

// A number from two bytes in [low, high].
int Number(fuzz::InputParts& parts, int low, int high) {
    const int raw = static_cast<int>(parts.Byte() * 256 + parts.Byte());
    return low + raw % (high - low + 1);
}

// The editor's boxes as typed: any texts (the dialog lets digits only through, the command line
// gives numbers; the writer must keep its columns whatever it gets).
NewEntry FromBoxTexts(unsigned kind, unsigned flags, unsigned weekday, const std::string& boxes,
                      const std::vector<std::string>& textLines) {
    std::vector<std::string> box = SplitAt(fuzz::OneLine(boxes), '/');
    box.resize(6);
    EntryInput input;
    input.kind = static_cast<EntryKind>(kind);
    input.birthdayMonth = input.eventMonth = input.startMonth = box[0];
    input.birthdayDay = input.eventDay = input.startDay = box[1];
    input.birthdayYear = input.eventYear = box[2];
    input.untilMonth = box[3];
    input.untilDay = input.fromDay = box[4];
    input.toDay = box[5];
    input.eventOnlyOn = input.reminderOnlyOn = (flags & 1) != 0;
    input.displayUntil = (flags & 2) != 0;
    input.anyMonth = (flags & 4) != 0;
    input.eventWeekday = static_cast<int>(weekday % 12) - 1;
    input.reminderWeekday = static_cast<int>(weekday % 10) - 1;
    return ComposeEntry(input, textLines);
}

// An edit's validated fields: numbers in the ranges the editor lets through, and a little
// beyond.
NewEntry FromNumbers(unsigned kind, unsigned flags, unsigned weekday, fuzz::InputParts& parts,
                     const std::vector<std::string>& textLines) {
    EntryEditorFields f;
    f.kind = static_cast<EntryKind>(kind);
    f.birthdayMonth = f.eventMonth = f.startMonth = Number(parts, 0, 13);
    f.birthdayDay = f.eventDay = f.startDay = Number(parts, 0, 32);
    f.birthdayYear = f.eventYear = Number(parts, -1, 10000);
    f.untilMonth = Number(parts, 0, 13);
    f.untilDay = f.fromDay = Number(parts, 0, 32);
    f.toDay = Number(parts, 0, 32);
    f.eventOnlyOn = f.reminderOnlyOn = (flags & 1) != 0;
    f.displayUntil = (flags & 2) != 0;
    f.anyMonth = (flags & 4) != 0;
    f.eventWeekday = static_cast<int>(weekday % 12) - 1;
    f.reminderWeekday = static_cast<int>(weekday % 10) - 1;
    const int displayedYear = Number(parts, 1970, 2037);
    return EntryOperations::ComposeEditedEntry(f, textLines, displayedYear).entry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputParts parts(data, size);
    const unsigned kind = parts.Byte() % 3;
    const unsigned flags = parts.Byte();
    const unsigned weekday = parts.Byte();
    const unsigned choice = parts.Byte();
    const std::string content = parts.Next();
    const std::string text = parts.Next();
    const std::string boxes = parts.Next();
    const std::string otherLine = parts.Next();

    // The text box's lines as the editor collects them.
    const std::optional<std::string> collected = CollectText(SplitAt(text, '\n'));
    QV_FUZZ_CHECK(collected.has_value());
    const std::vector<std::string> textLines = SplitTextLines(*collected);
    const NewEntry entry = (flags & 8) != 0 ? FromNumbers(kind, flags, weekday, parts, textLines)
                                            : FromBoxTexts(kind, flags, weekday, boxes, textLines);
    for (const std::string& line : entry.lines) {
        QV_FUZZ_CHECK(line.size() >= record::kHeadLength);
        QV_FUZZ_CHECK(line[0] == KindLetter(entry.kind));
        QV_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        QV_FUZZ_CHECK(record::HeadKey(line) == record::HeadKey(entry.lines.front()));
    }
    for (std::size_t i = 1; i < entry.lines.size(); ++i)
        QV_FUZZ_CHECK(record::IsContinuation(entry.lines[i]));

    const fuzz::Lines before = fuzz::NonEmptyLines(content);
    std::string replaced;
    if (choice < 160 && !before.empty())
        replaced = before[choice % before.size()];
    else if (choice < 200)
        replaced = otherLine;

    const int in = fuzz::MemoryFile(content);
    const int out = fuzz::MemoryFile("");
    QV_FUZZ_CHECK(in >= 0 && out >= 0);
    {
        LineReader source;
        source.Adopt(in);
        LineWriter writer(out);
        QV_FUZZ_CHECK(MergeEntry(source, writer, entry, replaced));
        QV_FUZZ_CHECK(writer.Flush());
        QV_FUZZ_CHECK(source.Error() == 0);
    }
    const std::string written = fuzz::ReadAll(out);
    ::close(out);
    const fuzz::Lines after = fuzz::NonEmptyLines(written);
    QV_FUZZ_CHECK(written == fuzz::FileContent(after));

    fuzz::Lines rest = before;
    if (!replaced.empty())
        if (const auto run = fuzz::FindEntry(before, replaced))
            rest = fuzz::Without(before, *run);

    // Somewhere the entry's lines stand as one block, with the rest of the file around it.
    const std::size_t n = entry.lines.size();
    QV_FUZZ_CHECK(after.size() == rest.size() + n);
    bool placed = false;
    for (std::size_t p = 0; p <= rest.size() && !placed; ++p) {
        if (!std::equal(entry.lines.begin(), entry.lines.end(),
                        after.begin() + static_cast<long>(p)) ||
            !std::equal(rest.begin(), rest.begin() + static_cast<long>(p), after.begin()) ||
            !std::equal(rest.begin() + static_cast<long>(p), rest.end(),
                        after.begin() + static_cast<long>(p + n)))
            continue;
        // Never directly before a continuation line, which would become the entry's own.
        if (p < rest.size() && record::IsContinuation(rest[p]))
            continue;
        bool passedFairly = true;
        for (std::size_t i = 0; i < p; ++i) {
            if (record::IsContinuation(rest[i]))
                continue;
            if (entry.kind == EntryKind::Reminder ||
                (rest[i][0] == KindLetter(entry.kind) && record::Day(rest[i]) >= entry.day &&
                 record::Year(rest[i]) >= entry.year))
                passedFairly = false;
        }
        placed = passedFairly;
    }
    QV_FUZZ_CHECK(placed);
    return 0;
}
