#pragma once

#include "store/EntryKind.h"
#include "store/RecordLine.h"

#include <optional>
#include <string_view>

namespace qv {

// Tells, line by line, how the lines of one data file form entries, by the rule the day view
// reads a day with: a first line of the file's kinds (birthdays and events in a month file,
// reminders in the reminder file) starts an entry, and a continuation line joins the entry above
// when it has the same kind and, for birthdays and events, the same day (the day view finds
// those lines by their day alone; the month and year fields of a further line do not count).
// The first empty line ends the file's data; a line of another kind, one of ten characters or
// fewer (a head without text) and a continuation line without its entry end the entry above and
// belong to none. Every reader of whole files (search, the Find in Almanac index, the calendar
// export, the import's duplicate check) groups the lines with this one rule.
class EntryWalk {
public:
    enum class Step {
        End,     // the data ends here
        Outside, // the line belongs to no entry
        First,   // the line starts an entry
        More,    // the line continues the entry above
    };

    // `fileMonth` 1..12 for a month file, 0 for the reminder file.
    explicit EntryWalk(int fileMonth) : reminderFile_(fileMonth == 0) {}

    Step Take(std::string_view line) {
        if (line.empty()) {
            open_ = false;
            return Step::End;
        }
        if (!IsFilesKind(line)) {
            open_ = false;
            return Step::Outside;
        }
        if (record::IsContinuation(line)) {
            if (open_ && line[0] == letter_ &&
                (reminderFile_ || (line[3] == day_[0] && line[4] == day_[1])))
                return Step::More;
            open_ = false;
            return Step::Outside;
        }
        open_ = true;
        kind_ = *KindOfLetter(line[0]);
        letter_ = line[0];
        day_[0] = line[3];
        day_[1] = line[4];
        return Step::First;
    }

    // The kind of the entry the last First or More line belongs to.
    EntryKind Kind() const { return kind_; }

    // Whether the step of `line` depends on the lines above it, which only a continuation line's
    // does; every other line starts an entry, belongs to none or ends the data whatever came
    // before. A reader that passes over lines without taking them starts again at such a line.
    bool DependsOnLinesAbove(std::string_view line) const {
        return !line.empty() && IsFilesKind(line) && record::IsContinuation(line);
    }

private:
    // A non-empty line with a head and a letter of this file's kinds.
    bool IsFilesKind(std::string_view line) const {
        const std::optional<EntryKind> kind = KindOfLetter(line[0]);
        return kind && (*kind == EntryKind::Reminder) == reminderFile_ &&
               line.size() > record::kHeadLength;
    }

    bool reminderFile_;
    bool open_ = false; // whether a continuation line may join the entry above
    EntryKind kind_ = EntryKind::Birthday;
    char letter_ = '\0';
    char day_[2] = {'\0', '\0'};
};

} // namespace qv
