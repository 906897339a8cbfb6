#include "settings/DataDirectorySetting.h"

#include "ports/SettingsStore.h"
#include "store/DataDirectory.h"

#include <filesystem>
#include <system_error>

namespace qv {

std::string CheckDataDirectorySetting(SettingsStore& store, const std::string& currentDirectory) {
    const std::string stored = store.GetString(settings::kConfig, settings::kDataDirectory, "");
    std::string value = stored.empty() ? currentDirectory : stored;
    if (value.empty())
        return value;
    value = DataDirectory::Normalise(value);
    if (value != stored)
        store.WriteString(settings::kConfig, settings::kDataDirectory, value);
    return value;
}

std::string CurrentDirectory() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

} // namespace qv
