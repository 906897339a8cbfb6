#pragma once

#include <iosfwd>
#include <map>
#include <string>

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

// The data folder the desktop program is set to, from the settings file at `path`; empty when
// none is set. A settings file that exists but cannot be read is told of on `err`.
std::string ReadDataDirectorySetting(const std::string& path, std::ostream& err);

} // namespace qv
