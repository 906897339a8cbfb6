#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace qv {

// Reads the desktop program's settings file (the INI form the desktop settings store writes)
// without linking the GUI toolkit. The command-line tool only reads settings: it has no way
// to change them.
class IniSettingsReader {
public:
    // Reads `path`; a missing or unreadable file, or one that is not a regular file (a pipe
    // is never waited on), gives an empty store and Error() tells why.
    explicit IniSettingsReader(const std::string& path);
    // The errno value of the failed read, ENOENT for a missing file; 0 when it was read.
    int Error() const { return error_; }
    // $XDG_CONFIG_HOME/Nevlan/Quorvane.conf, or ~/.config/Nevlan/Quorvane.conf.
    static std::string DefaultPath();

    int GetInt(const std::string& section, const std::string& key, int fallback) const;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& fallback) const;

    // One stored value, unquoted and unescaped.
    static std::string UnescapeValue(const std::string& raw);

private:
    const std::string* Find(const std::string& section, const std::string& key) const;
    std::map<std::string, std::string> values_; // "section/key" -> value
    int error_ = 0;
};

// The desktop program's settings file as a command reads it: once, when the first value is
// asked for, so that the data folder and the publishing settings come from one reading.
class SettingsFile {
public:
    SettingsFile(std::string path, std::ostream& err) : path_(std::move(path)), err_(err) {}

    // One value; empty when unset or when the file cannot be read.
    std::string Value(const std::string& section, const std::string& key);
    // The data folder the desktop program is set to; empty when none is set. A settings file
    // that exists but cannot be read is told of on `err`, once.
    std::string DataDirectory();

private:
    const IniSettingsReader& Reader();
    std::string path_;
    std::ostream& err_;
    std::optional<IniSettingsReader> reader_;
    bool told_ = false;
};

} // namespace qv
