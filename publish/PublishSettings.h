#pragma once

#include <string>

namespace qv {

class SettingsStore;

// Where and as whom the almanac is published. The password is never among them: it comes from
// the desktop keyring, ~/.netrc, or the command `passwordCommand` names.
struct PublishSettings {
    std::string url;
    std::string user;
    std::string passwordCommand;
    bool afterEveryChange = false;

    // The data folder is watched, to publish after each change, only with a server to send to.
    bool FollowsChanges() const { return afterEveryChange && !url.empty(); }
};

namespace publishing {
PublishSettings Read(const SettingsStore& store);
// Stores the server, the user and the check box; the password command is the user's to write.
void Write(SettingsStore& store, const PublishSettings& settings);
} // namespace publishing

} // namespace qv
