#pragma once

#include <string>

namespace qv {

struct PasswordCommandResult {
    std::string password; // the first line the command printed
    std::string error;    // why there is no password; never holds the command's output

    bool Ok() const { return error.empty(); }
};

// Runs `command` with /bin/sh, as mail and sync tools run theirs (for example
// "secret-tool lookup service quorvane" or "pass show calendar"), and takes the first line it
// prints as the password. Its standard error and input stay the terminal's, so a command that
// asks for a passphrase can.
PasswordCommandResult RunPasswordCommand(const std::string& command);

} // namespace qv
