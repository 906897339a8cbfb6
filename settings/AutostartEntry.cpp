#include "settings/AutostartEntry.h"

#include "store/DataFileAccess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// An Exec argument quoted by the desktop entry rules: inside double quotes, '"', '`', '$' and
// '\' take a backslash; then, as for every string value, each backslash is written twice.
std::string ExecArgument(const std::string& argument) {
    const bool plain = argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") == std::string::npos;
    if (plain && !argument.empty())
        return argument;
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (const char c : quoted) {
        if (c == '\\')
            escaped += '\\';
        if (c == '%')
            escaped += '%'; // a field code otherwise
        escaped += c;
    }
    return escaped;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

AutostartEntry::AutostartEntry(std::string configHome, std::string program)
    : configHome_(std::move(configHome)), program_(std::move(program)) {
    while (configHome_.size() > 1 && configHome_.back() == '/')
        configHome_.pop_back();
}

std::string AutostartEntry::Path() const {
    return configHome_ + "/autostart/" + kFileName;
}

bool AutostartEntry::Exists() const {
    struct stat info {};
    return ::lstat(Path().c_str(), &info) == 0;
}

std::string AutostartEntry::Text() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quorvane reminders\n"
           "Comment=Tells at login about today's birthdays, events and reminders\n"
           "Exec=" +
           ExecArgument(program_) +
           " --notify\n"
           "Icon=quorvane\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartEntry::Install(std::string& error) const {
    const std::string folder = configHome_ + "/autostart";
    ::mkdir(configHome_.c_str(), 0700); // an existing folder is fine
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "Unable to create " + folder + ": " + DescribeError(errno) + ".";
        return false;
    }
    // Written beside the entry and renamed over it, so that a half-written entry never runs.
    const std::string scratch = Path() + ".new";
    const int fd =
        ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "Unable to write " + Path() + ": " + DescribeError(errno) + ".";
        return false;
    }
    const bool written = WriteAll(fd, Text());
    const int writeError = errno;
    if (::close(fd) != 0 || !written || std::rename(scratch.c_str(), Path().c_str()) != 0) {
        const int failure = written ? errno : writeError;
        ::unlink(scratch.c_str());
        error = "Unable to write " + Path() + ": " + DescribeError(failure) + ".";
        return false;
    }
    return true;
}

bool AutostartEntry::Remove(std::string& error) const {
    if (::unlink(Path().c_str()) == 0 || errno == ENOENT)
        return true;
    error = "Unable to remove " + Path() + ": " + DescribeError(errno) + ".";
    return false;
}

std::string UserConfigHome() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/')
        return configHome;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config";
}

} // namespace qv
