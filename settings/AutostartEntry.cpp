#include "settings/AutostartEntry.h"

#include "store/DataFileAccess.h"
#include "store/FileReplace.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// One Exec argument as the desktop entry rules ask: an argument holding a reserved character
// goes inside double quotes, where a double quote, a backtick, a dollar sign and a backslash
// take a backslash; a '%' is written twice (a field code otherwise); then, as in every string
// value, each backslash is doubled.
std::string ExecArgument(const std::string& argument) {
    const bool plain = argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`=") == std::string::npos;
    std::string quoted;
    if (!plain || argument.empty())
        quoted += '"';
    for (const char c : argument) {
        if (!plain && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    if (!plain || argument.empty())
        quoted += '"';
    std::string escaped;
    for (const char c : quoted) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The path as the user can read it in a message: control characters as \xNN.
std::string Visible(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 0x0F];
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace

std::string NotifyExecValue(const std::string& program, std::string& error) {
    for (const char c : program) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // A line break would end the Exec line and could start another key: nothing of such
            // a path is written.
            error = TrFormat(
                "The login notice cannot be set up: the program's path {1} holds a control "
                "character.",
                {Visible(program)});
            return {};
        }
    }
    if (!text::IsValidUtf8(program)) {
        error = TrFormat("The login notice cannot be set up: the program's path {1} is not valid "
                         "UTF-8, which a desktop entry must be.",
                         {program});
        return {};
    }
    error.clear();
    if (program.find('%') == std::string::npos)
        return ExecArgument(program) + " --notify";
    // A launcher looks for the program under the Exec line's first word as it is written, with
    // the '%' doubled, and finds nothing: a shell that exists starts the program instead, its
    // path given as an argument, where the doubled '%' is read back as one.
    return ExecArgument("/bin/sh") + " -c " + ExecArgument("exec \"$0\" --notify") + " " +
           ExecArgument(program);
}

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
    std::string unused;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quorvane reminders\n"
           "Comment=Tells at login about today's birthdays, events and reminders\n"
           "Exec=" +
           NotifyExecValue(program_, unused) +
           "\n"
           "Icon=quorvane\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartEntry::Install(std::string& error) const {
    if (NotifyExecValue(program_, error).empty())
        return false;
    const std::string folder = configHome_ + "/autostart";
    ::mkdir(configHome_.c_str(), 0700); // an existing folder is fine
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        // Translators: {1} is a folder, {2} why it could not be made.
        error = TrFormat("Unable to create {1}: {2}.", {folder, DescribeError(errno)});
        return false;
    }
    // Replaced whole, so that a half-written entry never runs.
    const FileResult written = ReplaceWholeFile(Path(), Text(), 0644);
    if (!written.Ok()) {
        error = written.Message();
        return false;
    }
    return true;
}

bool AutostartEntry::Remove(std::string& error) const {
    if (::unlink(Path().c_str()) == 0 || errno == ENOENT)
        return true;
    // Translators: {1} is a file, {2} why it could not be removed.
    error = TrFormat("Unable to remove {1}: {2}.", {Path(), DescribeError(errno)});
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
