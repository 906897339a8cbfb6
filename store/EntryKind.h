#pragma once

#include <optional>

namespace qv {

// The three kinds of entry the almanac keeps. Each has a letter that starts every line of its
// entries in the data files.
enum class EntryKind { Birthday, SpecialEvent, Reminder };

constexpr char KindLetter(EntryKind kind) {
    switch (kind) {
    case EntryKind::Birthday:
        return 'B';
    case EntryKind::SpecialEvent:
        return 'S';
    case EntryKind::Reminder:
        break;
    }
    return 'R';
}

// The kind's word in the command-line tool's lists and the search results: "birthday", "event"
// or "reminder".
constexpr const char* KindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::Birthday:
        return "birthday";
    case EntryKind::SpecialEvent:
        return "event";
    case EntryKind::Reminder:
        break;
    }
    return "reminder";
}

// The kind a line's first character names; nothing for any other character.
constexpr std::optional<EntryKind> KindOfLetter(char letter) {
    for (const EntryKind kind : {EntryKind::Birthday, EntryKind::SpecialEvent, EntryKind::Reminder})
        if (KindLetter(kind) == letter)
            return kind;
    return std::nullopt;
}

} // namespace qv
