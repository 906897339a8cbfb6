#pragma once

#include "text/Translation.h"

#include <string>

namespace qv::links {

// The help page, installed with the program in its shared folder (see app/SharedFiles.h).
inline constexpr const char* kLocalHelpFile = "help/qvhelp.html";

// What a link label tells the user when its target cannot be opened; the target follows.
// Both are the catalog's keys: Tr() gives them in the user's language where shown.
inline constexpr const char* kOpenFailedMessage =
    QV_MESSAGE("Can't open default browser or file not found.\nTarget page was: ");
// Follows the target when the file is there but the desktop had no program to open it.
inline constexpr const char* kNoBrowserHint =
    QV_MESSAGE("\nNo program on this computer opens it: install a web browser and the Debian "
               "package xdg-utils (which provides xdg-open).");

// The help page in a shared folder. A folder without its trailing '/' gets one; no folder at
// all gives the relative path, resolved against the current directory.
std::string LocalHelpTarget(const std::string& sharedFolder);

// True for an http or https address; every other target is a local file path.
bool IsWebAddress(const std::string& target);

} // namespace qv::links
