#pragma once

#include "ports/SettingsStore.h"

#include <iosfwd>
#include <string_view>

namespace qv::cli {

// The command-line tool never creates a data folder: a missing one is far more often a wrong or
// damaged setting than a wish, and a relative setting would make it below the working folder.
// True when the data folder `settings` name exists; otherwise tells on `err`, after
// `commandName`, which folder is missing and how to set another.
bool CheckDataFolder(const SettingsStore& settings, std::ostream& err,
                     std::string_view commandName);

} // namespace qv::cli
