#pragma once

#include "store/DataDirectory.h"

#include <iosfwd>
#include <string_view>

namespace qv::cli {

// The command-line tool never creates a data folder: a missing one is far more often a wrong or
// damaged setting than a wish, and a relative setting would make it below the working folder.
// True when `directory` exists; otherwise tells on `err`, after `commandName`, which folder is
// missing and how to set another.
bool CheckDataFolder(const DataDirectory& directory, std::ostream& err,
                     std::string_view commandName);

} // namespace qv::cli
