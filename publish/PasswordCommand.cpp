/*
 * Runs the user's password command under /bin/sh and takes the first line of its standard output
 * as the password. The output comes back through a close-on-exec pipe whose write end is
 * duplicated onto the child's standard output only. The command's exit status decides between a
 * password and an error. The read buffer and the collected output are overwritten before
 * returning, and error texts come from strerror, the exit status or fixed messages.
 */
#include "publish/PasswordCommand.h"

#include "text/Translation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qv {

namespace {
// A password is a line; anything longer than this is not one.
constexpr std::size_t kMaxOutput = std::size_t{64} * 1024;
} // namespace

PasswordCommandResult RunPasswordCommand(const std::string& command) {
    PasswordCommandResult result;
    int pipeEnds[2];
    // O_CLOEXEC keeps both ends out of the child except through dup2, whose copy does not inherit
    // the flag. The child therefore holds only its standard output as a write end.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.error =
            TrFormat("the password command cannot be started: {1}", {std::strerror(errno)});
        return result;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, "/bin/sh", &actions, nullptr,
                                      const_cast<char* const*>(argv), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // posix_spawn reports its failure through its return value, not through errno.
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        result.error =
            TrFormat("the password command cannot be started: {1}", {std::strerror(spawned)});
        return result;
    }
    std::string output;
    char buffer[4096];
    // Reads until end of file, which comes once every holder of the write end has closed it.
    // Output past kMaxOutput is still read, then dropped, so a chatty child is not left blocked on
    // a full pipe.
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // The check comes before the append, so output can pass the limit by less than one buffer.
        // For example, 65535 bytes held plus a 4096-byte read gives 69631.
        if (output.size() < kMaxOutput)
            output.append(buffer, static_cast<std::size_t>(n));
    }
    std::fill(std::begin(buffer), std::end(buffer), '\0');
    ::close(pipeEnds[0]);
    int status = 0;
    // Retried after an interruption, so the child is reaped before its status is read.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A shell that cannot find the command exits with a nonzero status, so that case is reported
    // here as a failed command.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = WIFEXITED(status)
                           ? TrFormat("the password command failed (exit status {1})",
                                      {std::to_string(WEXITSTATUS(status))})
                           : std::string(Tr("the password command was ended by a signal"));
    } else {
        // find_first_of returns npos when there is no line break, and substr then takes
        // everything. For example, "abc\r\nxyz" gives "abc".
        const std::size_t end = output.find_first_of("\r\n");
        result.password = output.substr(0, end);
        // An empty first line counts as a failure even when the command exited with 0.
        if (result.password.empty())
            result.error = Tr("the password command printed no password");
    }
    std::fill(output.begin(), output.end(), '\0');
    return result;
}

} // namespace qv
