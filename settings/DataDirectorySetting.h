#pragma once

#include <string>

namespace qv {

class SettingsStore;

// The start-up check of the data directory setting: an empty setting becomes the current
// directory, and the value always ends in '/'. The setting is written back only when the check
// changed it. Returns the checked value (empty when nothing is set and the current directory is
// unknown; nothing is written then).
std::string CheckDataDirectorySetting(SettingsStore& store, const std::string& currentDirectory);

// The process's current directory, or empty when it cannot be determined.
std::string CurrentDirectory();

} // namespace qv
