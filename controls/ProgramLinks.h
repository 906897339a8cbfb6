#pragma once

#include <string>

namespace qv::links {

// The program's pages on the web, opened from the about box.
inline constexpr const char* kWebHelpAddress = "https://quorvane.example.org/help";
inline constexpr const char* kCommentAddress = "https://quorvane.example.org/contact";

// The local help page inside the data directory.
inline constexpr const char* kLocalHelpFile = "help/qvhelp.html";

// What a link label tells the user when its target cannot be opened; the target follows.
inline constexpr const char* kOpenFailedMessage =
    "Can't open default browser or file not found.\nTarget page was:";

// The local help page of a data directory. A directory without its trailing '/' gets one; no
// directory at all gives the relative path, resolved against the current directory.
std::string LocalHelpTarget(const std::string& dataDirectory);

// True for an http or https address; every other target is a local file path.
bool IsWebAddress(const std::string& target);

} // namespace qv::links
