/*
 * Lists the coming days that hold entries, turns an entry into its display text, and reads and
 * writes the upcoming panel's settings. Reads check the stored value against its range and fall
 * back to the default, while writes clamp what they are given.
 */
#include "app/UpcomingDays.h"

#include "app/DueNotice.h"
#include "ports/SettingsStore.h"
#include "store/Day.h"
#include "store/DayRange.h"

#include <algorithm>

namespace qv {

UpcomingDays ListUpcomingDays(const DataDirectory& directory, const CalendarDate& today,
                              int count) {
    // count is clamped to 1..kMaxRangeDays, so 0 or a negative count still reads one day.
    const LoadedRange range = ReadDayRange(directory, today, std::clamp(count, 1, kMaxRangeDays));
    UpcomingDays upcoming;
    // Problems and the out-of-memory flag pass through even when no day has entries.
    upcoming.problems = range.problems;
    upcoming.outOfMemory = range.outOfMemory;
    for (const Day& day : range.days) {
        // Empty days are left out, so the list may hold fewer days than `count`.
        if (!day.HasEntries())
            continue;
        upcoming.days.push_back({day.date, DayHeading(day.date, today), ListDayEntries(day)});
    }
    return upcoming;
}

std::string UpcomingEntryText(const DayEntry& entry) {
    std::string text = entry.text;
    if (entry.age)
        text += " (turns " + std::to_string(*entry.age) + ")";
    // Further lines follow, each on a line of its own.
    for (const std::string& line : entry.moreLines)
        text += "\n" + line;
    return text;
}

namespace upcoming {

namespace {
constexpr const char* kPanelShownKey = "UpcomingPanel";

int ReadInRange(const SettingsStore& store, const char* key, int fallback, int least, int most) {
    const int value = store.GetInt(settings::kSettings, key, fallback);
    // An out-of-range stored value yields the fallback, not the nearest limit.
    return value >= least && value <= most ? value : fallback;
}
} // namespace

int ReadPanelDays(const SettingsStore& store) {
    return ReadInRange(store, settings::kUpcomingDays, kDefaultPanelDays, kMinPanelDays,
                       kMaxPanelDays);
}

void WritePanelDays(SettingsStore& store, int days) {
    store.WriteInt(settings::kSettings, settings::kUpcomingDays,
                   std::clamp(days, kMinPanelDays, kMaxPanelDays));
}

int ReadNoticeDaysAhead(const SettingsStore& store) {
    return ReadInRange(store, settings::kNoticeDaysAhead, kDefaultNoticeDaysAhead, 0,
                       kMaxNoticeDaysAhead);
}

void WriteNoticeDaysAhead(SettingsStore& store, int days) {
    store.WriteInt(settings::kSettings, settings::kNoticeDaysAhead,
                   std::clamp(days, 0, kMaxNoticeDaysAhead));
}

bool ReadPanelShown(const SettingsStore& store) {
    // Only a stored 1 counts as shown; a missing key reads as hidden.
    return store.GetInt(settings::kSettings, kPanelShownKey, 0) == 1;
}

void WritePanelShown(SettingsStore& store, bool shown) {
    store.WriteInt(settings::kSettings, kPanelShownKey, shown ? 1 : 0);
}

} // namespace upcoming

} // namespace qv
