#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class DataDirectory;

// A copy of a data file that a file-sync tool left beside it when it met two changes of the file
// ("march.sync-conflict-20261213-101500-ABCDEFG.qrv" from Syncthing, "march (conflicted copy
// 2026-12-13 101500).qrv" from Nextcloud, "march (Someone's conflicted copy 2026-12-13).qrv"
// from Dropbox). The program reads only the data files themselves, so the entries of such a
// copy are out of sight until they are merged.
struct ConflictCopy {
    std::string name;     // the copy's file name
    std::string dataFile; // the data file it is a copy of: "march.qrv", "remind.qrv"
    int fileMonth = 0;    // that file's month, 1..12; 0 for the reminder file
    std::string tool;     // "Syncthing", "Nextcloud" or "Dropbox"
};

// What a file name is a conflict copy of; nothing for any other name.
std::optional<ConflictCopy> ConflictCopyOf(std::string_view name);

// The conflict copies among the regular files of the data directory, by name. A folder that
// cannot be read has none.
std::vector<ConflictCopy> FindConflictCopies(const DataDirectory& directory);

// "march.qrv has a conflicting copy from another device"
std::string ConflictCopyNotice(const ConflictCopy& copy);

// The folder of the data directory that merged copies are moved into.
inline constexpr const char* kConflictsFolderName = "conflicts";

} // namespace qv
