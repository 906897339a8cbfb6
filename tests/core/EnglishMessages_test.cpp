/*
 * Checks that an EnglishMessages object turns message translation off while it exists and back on
 * once it goes out of scope. A one-message catalog for a made-up language is compiled into a
 * temporary folder, and the locale variables point at it for the test's length. Afterwards
 * translations are restarted with an absent folder so that later tests in the same process see
 * English.
 */
#include "text/Translation.h"

#include "tests/support/TempDir.h"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace qv {
namespace {

// An environment variable set for the test's length, then put back as it was.
class ScopedVariable {
public:
    // The old value is copied out before setenv, because the pointer getenv returned may not stay
    // valid once the variable changes.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore or unset the same variable a second time.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A catalog of one message for the language "xx", compiled as the build compiles the real ones.
bool WriteCatalog(const test::TempDir& folder) {
    folder.Write("xx.po", "msgid \"\"\n"
                          "msgstr \"\"\n"
                          "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                          "\"Language: xx\\n\"\n"
                          "\n"
                          "msgid \"the text is empty\"\n"
                          "msgstr \"xx: der Text ist leer\"\n");
    // Needs a shell with msgfmt on the path. The compiled file goes under the language's
    // LC_MESSAGES folder, where StartTranslations finds it, and any failing step makes the ASSERT
    // stop the test.
    const std::string command = "mkdir -p '" + folder.File("xx/LC_MESSAGES") + "' && msgfmt -o '" +
                                folder.File("xx/LC_MESSAGES/quorvane.mo") + "' '" +
                                folder.File("xx.po") + "'";
    return std::system(command.c_str()) == 0;
}

TEST(EnglishMessages, SpeaksEnglishWhileItLivesAndTheUsersLanguageAgainAfter) {
    const test::TempDir folder;
    ASSERT_TRUE(WriteCatalog(folder));
    {
        const ScopedVariable locale("LC_ALL", "C.UTF-8");
        const ScopedVariable language("LANGUAGE", "xx");
        StartTranslations(folder.Path());
        EXPECT_STREQ(Tr("the text is empty"), "xx: der Text ist leer");
        EXPECT_EQ(MessageLanguage(), "xx");
        {
            const EnglishMessages english;
            EXPECT_STREQ(Tr("the text is empty"), "the text is empty");
            EXPECT_EQ(MessageLanguage(), "");
        }
        EXPECT_STREQ(Tr("the text is empty"), "xx: der Text ist leer");
    }
    // The rest of the tests run in English, as before.
    StartTranslations("/nonexistent/");
    std::setlocale(LC_MESSAGES, "C");
    EXPECT_STREQ(Tr("the text is empty"), "the text is empty");
}

} // namespace
} // namespace qv
