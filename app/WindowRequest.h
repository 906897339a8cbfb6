#pragma once

#include <string>

namespace qv {

// What a later start of the program asks the open window over the session bus: to come forward
// and, optionally, to show a data file. Only the user's own programs reach the session bus, but
// what arrives is still checked before it is used, and nothing in it is ever run.
struct WindowRequest {
    std::string file;            // absolute path of a data file to show; empty: none
    std::string activationToken; // the launcher's token that lets the window take the focus

    // A path the open window takes: absolute, at most kMaxPathBytes long, valid UTF-8, without
    // control characters (C0, DEL or C1) that could rewrite a caption or a message.
    static bool IsAcceptableFile(const std::string& path);
    // A launcher's activation or startup-notification token: printable ASCII without blanks,
    // 1 to kMaxTokenBytes long.
    static bool IsAcceptableToken(const std::string& token);

    static constexpr std::size_t kMaxPathBytes = 4096;
    static constexpr std::size_t kMaxTokenBytes = 1024;
};

} // namespace qv
