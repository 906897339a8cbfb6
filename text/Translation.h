#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace qv {

// Every text a user reads goes through these calls: the build extracts their first arguments into
// the message catalog (po/quorvane.pot), and at run time they return the text in the user's
// language (GNU gettext, domain "quorvane"). Without a catalog for that language, and always in
// the C locale, they return the English text unchanged, byte for byte.
//
// Values are put into a message by number, "{1}" to "{9}", so that a translation may reorder
// them ("Unable to read {1}: {2}").

// Marks a literal for the catalog where it is written, in a table of texts that Tr translates at
// the point of use: `{"Birthday", ...}` becomes `{QV_MESSAGE("Birthday"), ...}`.
#define QV_MESSAGE(text) text

// The message in the user's language.
const char* Tr(const char* message);

// The same, for a short message whose meaning depends on where it appears ("May" the month,
// "Date" the menu); translators see `context` beside it.
const char* TrIn(const char* context, const char* message);

// The form of a message that fits `count` in the user's language ("1 entry" / "{1} entries").
const char* TrPlural(const char* singular, const char* plural, unsigned long count);

// Tr(message) with its numbered values put in.
std::string TrFormat(const char* message, std::initializer_list<std::string_view> values);

// `pattern` with "{1}" to "{9}" replaced by the values in order; a number without a value and
// any other brace stay as they are.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> values);
// The same with the values in an array (the desktop program's values come as a list of its own).
std::string FormatMessageWith(std::string_view pattern, std::span<const std::string_view> values);
// Appends the formatted message to `out`: for a message put into a long text line after line.
void AppendFormattedMessage(std::string& out, std::string_view pattern,
                            std::initializer_list<std::string_view> values);

// Loads the catalogs installed below `localeFolder` (<folder>/<language>/LC_MESSAGES/quorvane.mo)
// and takes the user's language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
// Only the messages category of the C library's locale is set, so that the rest of the program
// (character classes, number formats) keeps behaving as in the C locale.
void StartTranslations(const std::string& localeFolder);

// The language the messages are shown in, as the catalog names it ("de", "fr", "es"), or an
// empty string when they are shown in English.
std::string MessageLanguage();

// While one lives, every message is the English text, whatever the user's language: for output
// that scripts read (a JSON document), which never changes with the language. One thread only.
class EnglishMessages {
public:
    EnglishMessages();
    ~EnglishMessages();
    EnglishMessages(const EnglishMessages&) = delete;
    EnglishMessages& operator=(const EnglishMessages&) = delete;

private:
    std::string localeFolder_; // where the catalogs were found before
};

} // namespace qv
