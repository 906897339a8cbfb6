#include "text/Translation.h"

#include <algorithm>
#include <clocale>
#include <libintl.h>

namespace qv {

namespace {

constexpr const char* kDomain = "quorvane";

} // namespace

const char* Tr(const char* message) {
    return ::dgettext(kDomain, message);
}

const char* TrIn(const char* context, const char* message) {
    // gettext keeps a context in the key itself, joined to the message by EOT.
    std::string key = std::string(context) + '\004' + message;
    const char* translated = ::dgettext(kDomain, key.c_str());
    return translated == key.c_str() ? message : translated;
}

const char* TrPlural(const char* singular, const char* plural, unsigned long count) {
    return ::dngettext(kDomain, singular, plural, count);
}

std::string TrFormat(const char* message, std::initializer_list<std::string_view> values) {
    return FormatMessage(Tr(message), values);
}

namespace {

void AppendFormatted(std::string& text, std::string_view pattern,
                     std::span<const std::string_view> values) {
    // The text between the braces goes in a run at a time.
    for (std::size_t i = 0; i < pattern.size();) {
        const std::size_t brace = std::min(pattern.find('{', i), pattern.size());
        text.append(pattern.substr(i, brace - i));
        if (brace == pattern.size())
            return;
        const bool isValue = brace + 2 < pattern.size() && pattern[brace + 1] >= '1' &&
                             pattern[brace + 1] <= '9' && pattern[brace + 2] == '}';
        const std::size_t index = isValue ? static_cast<std::size_t>(pattern[brace + 1] - '1') : 0;
        if (isValue && index < values.size()) {
            text += values[index];
            i = brace + 3;
        } else {
            text += '{';
            i = brace + 1;
        }
    }
}

} // namespace

std::string FormatMessageWith(std::string_view pattern, std::span<const std::string_view> values) {
    std::string text;
    text.reserve(pattern.size() + 32);
    AppendFormatted(text, pattern, values);
    return text;
}

void AppendFormattedMessage(std::string& out, std::string_view pattern,
                            std::initializer_list<std::string_view> values) {
    AppendFormatted(out, pattern, std::span<const std::string_view>(values.begin(), values.size()));
}

std::string FormatMessage(std::string_view pattern,
                          std::initializer_list<std::string_view> values) {
    return FormatMessageWith(pattern,
                             std::span<const std::string_view>(values.begin(), values.size()));
}

void StartTranslations(const std::string& localeFolder) {
    std::setlocale(LC_MESSAGES, "");
    ::bindtextdomain(kDomain, localeFolder.c_str());
    // The programs write UTF-8 whatever the locale's character set.
    ::bind_textdomain_codeset(kDomain, "UTF-8");
}

EnglishMessages::EnglishMessages() {
    const char* bound = ::bindtextdomain(kDomain, nullptr);
    localeFolder_ = bound != nullptr ? bound : "";
    // A folder that can hold no catalog: every message is then looked up in vain, and gettext
    // gives back the English text.
    ::bindtextdomain(kDomain, "/dev/null");
}

EnglishMessages::~EnglishMessages() {
    if (!localeFolder_.empty())
        ::bindtextdomain(kDomain, localeFolder_.c_str());
}

std::string MessageLanguage() {
    // A catalog translates the empty message to its header, whose "Language:" line names it.
    const char* header = ::dgettext(kDomain, "");
    if (header == nullptr || *header == '\0')
        return std::string();
    const std::string_view text(header);
    const std::string_view field = "Language: ";
    const std::size_t start = text.find(field);
    if (start == std::string_view::npos)
        return std::string();
    const std::size_t end = text.find('\n', start);
    return std::string(text.substr(start + field.size(), end == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : end - start - field.size()));
}

} // namespace qv
