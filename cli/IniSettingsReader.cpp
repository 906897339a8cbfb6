/*
 * Reads an INI-style settings file into a flat map keyed "section/key", decoding percent-encoded
 * names and backslash escapes in values, and offers typed lookups that fall back to a given
 * default. SettingsFile wraps one reader that it builds on first use, so the file is read at most
 * once, and reports an unreadable file on its error stream just once. A read error is kept beside
 * whatever values were read before it.
 */
#include "cli/IniSettingsReader.h"

#include "settings/SettingsKeys.h"
#include "store/DataFileAccess.h"
#include "store/LineReader.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ostream>

namespace qv {

namespace {

// Strips spaces, tabs and carriage returns from both ends; a line of only these yields an empty
// string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned long HexValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned long>(c) - '0';
    // Precondition: c is a hex digit; OR with 0x20 lowercases a letter, so 'B' and 'b' both give
    // 11.
    return static_cast<unsigned long>(c | 0x20) - 'a' + 10;
}

// Section and key names are stored percent-encoded when they hold special characters.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is copied as it is; "%2F" becomes '/'.
        if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) &&
            IsHexDigit(text[i + 2])) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string IniSettingsReader::DefaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // XDG_CONFIG_HOME is used only when it is absolute; otherwise $HOME/.config, and with no HOME
    // a relative .config below the working folder.
    if (xdg != nullptr && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr)
        base = std::string(home) + "/.config";
    else
        base = ".config";
    return base + "/Nevlan/Quorvane.conf";
}

IniSettingsReader::IniSettingsReader(const std::string& path) {
    // Read like a data file: a pipe or a device in the file's place is refused, not waited on,
    // and no line is held longer than the reader's limit.
    LineReader file;
    if (!file.Open(path)) {
        error_ = file.Error();
        return;
    }
    std::string section = "General";
    file.ForEachLine([&](std::string_view text) {
        const std::string line = Trim(std::string(text));
        if (line.empty() || line[0] == ';' || line[0] == '#')
            return true;
        // A bracketed line switches the section for every following key, and keys before any
        // header go under General; a line with no '=' is skipped.
        if (line.front() == '[' && line.back() == ']') {
            section = PercentDecode(line.substr(1, line.size() - 2));
            return true;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return true;
        const std::string key = PercentDecode(Trim(line.substr(0, equals)));
        // A key met twice keeps its last value.
        values_[section + "/" + key] = UnescapeValue(Trim(line.substr(equals + 1)));
        return true;
    });
    // A read error after some lines keeps the values already stored; callers see it through
    // Error().
    if (file.Error() != 0)
        error_ = file.Error();
}

std::string IniSettingsReader::UnescapeValue(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // Quotes are dropped wherever they appear, so "a b" and a b give the same value.
        if (c == '"') {
            continue; // quotes only protect what they enclose
        } else if (c == '\\' && i + 1 < raw.size()) {
            const char e = raw[++i];
            switch (e) {
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            case 'x': {
                std::size_t j = i + 1;
                unsigned long code = 0;
                // Up to four hex digits are read and the code point appended as UTF-8: \x41 gives
                // 'A', and \x with no digit passes code 0.
                while (j < raw.size() && IsHexDigit(raw[j]) && j < i + 5) {
                    code = code * 16 + HexValue(raw[j]);
                    ++j;
                }
                text::AppendUtf8(out, static_cast<char32_t>(code));
                i = j - 1;
                break;
            }
            case '0': {
                std::size_t j = i + 1;
                unsigned long code = 0;
                // After the 0, up to three octal digits are read, so \0101 gives 'A'.
                while (j < raw.size() && raw[j] >= '0' && raw[j] <= '7' && j < i + 4) {
                    code = code * 8 + static_cast<unsigned long>(raw[j] - '0');
                    ++j;
                }
                text::AppendUtf8(out, static_cast<char32_t>(code));
                i = j - 1;
                break;
            }
            default:
                out += e; // \\ \" \; \, and anything else stand for themselves
            }
        } else {
            out += c;
        }
    }
    // A leading '@' is doubled so that it is not taken for a type marker.
    if (out.starts_with("@@"))
        out.erase(0, 1);
    return out;
}

const std::string* IniSettingsReader::Find(const std::string& section,
                                           const std::string& key) const {
    const auto it = values_.find(section + "/" + key);
    return it == values_.end() ? nullptr : &it->second;
}

int IniSettingsReader::GetInt(const std::string& section, const std::string& key,
                              int fallback) const {
    const std::string* value = Find(section, key);
    if (value == nullptr)
        return fallback;
    int result = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), result);
    // The whole value must be a number: "12x", an empty value or one out of int range gives the
    // fallback.
    if (error != std::errc() || end != value->data() + value->size())
        return fallback;
    return result;
}

std::string IniSettingsReader::GetString(const std::string& section, const std::string& key,
                                         const std::string& fallback) const {
    const std::string* value = Find(section, key);
    return value == nullptr ? fallback : *value;
}

const IniSettingsReader& SettingsFile::Reader() {
    // Built on first call and kept, so later lookups reuse the same parsed file.
    if (!reader_)
        reader_.emplace(path_);
    return *reader_;
}

std::string SettingsFile::Value(const std::string& section, const std::string& key) {
    return Reader().GetString(section, key, "");
}

std::string SettingsFile::DataDirectory() {
    const IniSettingsReader& settings = Reader();
    // A missing file is a fresh installation; anything else the user should hear of.
    if (settings.Error() != 0 && settings.Error() != ENOENT && !told_) {
        // Translators: {1} is the settings file, {2} why it cannot be read.
        err_ << TrFormat("quorvane-cli: the settings file {1} is not read: {2}.",
                         {path_, DescribeError(settings.Error())})
             << '\n';
        // Keeps the message to one per SettingsFile; a missing file stays silent, and the lookup
        // below then returns an empty string.
        told_ = true;
    }
    return settings.GetString(settings::kConfig, settings::kDataDirectory, "");
}

} // namespace qv
