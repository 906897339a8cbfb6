/*
 * Reads and writes the date order choice as an integer setting.
 */
#include "settings/DateOrderSetting.h"

#include "ports/SettingsStore.h"
#include "settings/SettingsKeys.h"

namespace qv {

DateOrderChoice ReadDateOrderChoice(const SettingsStore& store) {
    const int value = store.GetInt(settings::kSettings, settings::kDateOrder,
                                   static_cast<int>(DateOrderChoice::AsTheSystem));
    // Only 1 reads as MonthFirst. 0, a missing value or any other number reads as AsTheSystem.
    return value == static_cast<int>(DateOrderChoice::MonthFirst) ? DateOrderChoice::MonthFirst
                                                                  : DateOrderChoice::AsTheSystem;
}

void WriteDateOrderChoice(SettingsStore& store, DateOrderChoice choice) {
    store.WriteInt(settings::kSettings, settings::kDateOrder, static_cast<int>(choice));
}

} // namespace qv
