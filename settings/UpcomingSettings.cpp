/*
 * Reads and writes the upcoming panel's day count, its shown flag and the login notice's
 * look-ahead in the [Settings] section. Reads fall back to the defaults, and writes clamp to the
 * same ranges, so a written count lies in the range a read accepts.
 */
#include "settings/UpcomingSettings.h"

#include "ports/SettingsStore.h"
#include "settings/SettingsKeys.h"

#include <algorithm>

namespace qv {

namespace upcoming {

namespace {

// GetInt is given the fallback for a missing key, and a value outside least..most also reads as
// the fallback: a stored 0 panel days reads as 14.
int ReadInRange(const SettingsStore& store, const char* key, int fallback, int least, int most) {
    const int value = store.GetInt(settings::kSettings, key, fallback);
    return value >= least && value <= most ? value : fallback;
}
} // namespace

int ReadPanelDays(const SettingsStore& store) {
    return ReadInRange(store, settings::kUpcomingDays, kDefaultPanelDays, kMinPanelDays,
                       kMaxPanelDays);
}

void WritePanelDays(SettingsStore& store, int days) {
    // Clamped, not refused: 400 days is written as 366 and -3 notice days as 0.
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
    // Only a stored 1 means shown; 2 or a missing key reads as hidden.
    return store.GetInt(settings::kSettings, settings::kUpcomingPanelShown, 0) == 1;
}

void WritePanelShown(SettingsStore& store, bool shown) {
    store.WriteInt(settings::kSettings, settings::kUpcomingPanelShown, shown ? 1 : 0);
}

} // namespace upcoming

} // namespace qv
