/*
 * Reads the data directory setting at start and works out the per-user default folder from
 * XDG_DATA_HOME or HOME. Both paths go through DataDirectory::Normalise before use.
 */
#include "settings/DataDirectorySetting.h"

#include "ports/SettingsStore.h"
#include "settings/SettingsKeys.h"
#include "store/DataDirectory.h"

#include <cstdlib>

namespace qv {

StartDirectory CheckDataDirectorySetting(SettingsStore& store, const std::string& defaultFolder) {
    const std::string stored = StoredDataDirectory(store);
    // Nothing stored means first start. The default is normalised unless it is empty, and it is
    // not written here.
    if (stored.empty())
        return {defaultFolder.empty() ? std::string() : DataDirectory::Normalise(defaultFolder),
                true};
    const std::string value = DataDirectory::Normalise(stored);
    // Only a value that normalising changed is written back, so an unchanged setting causes no
    // write.
    if (value != stored)
        StoreDataDirectory(store, value);
    return {value, false};
}

std::string StoredDataDirectory(const SettingsStore& store) {
    return store.GetString(settings::kConfig, settings::kDataDirectory, "");
}

void StoreDataDirectory(SettingsStore& store, const std::string& directory) {
    store.WriteString(settings::kConfig, settings::kDataDirectory, directory);
}

std::string DefaultDataDirectory(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
        return DataDirectory::Normalise(xdgDataHome) + "Quorvane/";
    // A relative HOME is skipped too. If neither variable is usable, the result is empty.
    if (home != nullptr && home[0] == '/')
        return DataDirectory::Normalise(home) + ".local/share/Quorvane/";
    return {};
}

std::string DefaultDataDirectory() {
    return DefaultDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

} // namespace qv
