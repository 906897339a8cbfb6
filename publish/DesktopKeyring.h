#pragma once

#include <optional>
#include <string>

namespace qv {

// The calendar server's password in the desktop keyring, through the Secret Service (libsecret,
// opened on first use). Each password is filed under the server's URL and the user name.
namespace keyring {

// Whether a keyring can be asked at all: libsecret is there and the session has a message bus
// (without one, asking would try to start a bus of its own).
bool Available(std::string& why);
// False, with the reason in `why`, when the keyring refused or cannot be reached.
bool Store(const std::string& url, const std::string& user, const std::string& password,
           std::string& why);
// The stored password; nothing when there is none or the keyring cannot be reached.
std::optional<std::string> Lookup(const std::string& url, const std::string& user);

} // namespace keyring

} // namespace qv
