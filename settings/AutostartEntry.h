#pragma once

#include <string>

namespace qv {

// The desktop entry that runs "quorvane --notify" when the user logs in, kept in the
// freedesktop autostart folder of the user's configuration folder.
class AutostartEntry {
public:
    // `configHome`: $XDG_CONFIG_HOME, or ~/.config when that is unset; `program`: the path of
    // the desktop program to start.
    AutostartEntry(std::string configHome, std::string program);

    // <configHome>/autostart/quorvane-notify.desktop
    std::string Path() const;
    bool Exists() const;
    // The entry's text.
    std::string Text() const;

    // Writes the entry (creating the autostart folder when needed); false with a message in
    // `error` when the folder or the file cannot be written or the program's path cannot be
    // written faithfully (see NotifyExecValue), and no file is left behind.
    bool Install(std::string& error) const;
    // Removes the entry file and nothing else; false with a message in `error` when it is there
    // and cannot be removed.
    bool Remove(std::string& error) const;

    static constexpr const char* kFileName = "quorvane-notify.desktop";

private:
    std::string configHome_;
    std::string program_;
};

// The Exec value that runs `program` with "--notify", quoted and escaped as the desktop entry
// rules ask. Empty, with the reason in `error`, for a path an entry cannot hold faithfully: one
// with a control character (a line break would start a line of its own) or not UTF-8.
std::string NotifyExecValue(const std::string& program, std::string& error);

// The configuration folder that autostart entries go under: $XDG_CONFIG_HOME when set to an
// absolute path, else $HOME/.config.
std::string UserConfigHome();

} // namespace qv
