#pragma once

#include <string>

namespace qv {

class SettingsStore;

// The data directory the program starts with.
struct StartDirectory {
    std::string path;        // always ends in '/'; empty when none could be determined
    bool firstStart = false; // nothing was set yet: `path` is the per-user default folder
};

// The start-up check of the data directory setting. A stored value gets its trailing '/' and is
// written back only when that changed it. With nothing stored, the per-user default folder is
// the answer and nothing is written: the caller stores it once the folder is ready (see
// StoreDataDirectory), so that a folder that could not be made is tried again next time.
StartDirectory CheckDataDirectorySetting(SettingsStore& store, const std::string& defaultFolder);

// The data directory setting as stored (empty when none is).
std::string StoredDataDirectory(const SettingsStore& store);

// Stores `directory` as the data directory setting.
void StoreDataDirectory(SettingsStore& store, const std::string& directory);

// The per-user data folder of the almanac: $XDG_DATA_HOME/Quorvane/ when XDG_DATA_HOME holds an
// absolute path, else $HOME/.local/share/Quorvane/; empty when neither is known. The arguments
// are the two variables' values (null when unset).
std::string DefaultDataDirectory(const char* xdgDataHome, const char* home);
// The same from this process's environment.
std::string DefaultDataDirectory();

} // namespace qv
