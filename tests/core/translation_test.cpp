/*
 * Tests message formatting and the behaviour with no catalog. FormatMessage puts the n-th value,
 * counting from 1, in place of {n} and leaves every other brace as written. After
 * StartTranslations on a folder that does not exist, every lookup returns its English text.
 */
#include "text/Translation.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(FormatMessage, PutsNumberedValuesInAnyOrderAndLeavesOtherBracesAlone) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    // {0}, a number past the last value, a letter and an unclosed brace all stay literal.
    const Case cases[] = {
        {"Unable to read {1}: {2}",
         {"may.qrv", "Permission denied"},
         "Unable to read may.qrv: Permission denied"},
        {"{2}. {1} {3}", {"Dezember", "13", "2026"}, "13. Dezember 2026"},
        {"{1}{1}", {"ab"}, "abab"},
        {"{3} has no value", {"x"}, "{3} has no value"},
        {"{0} {a} {1", {"x"}, "{0} {a} {1"},
        {"ends with {", {}, "ends with {"},
        {"{1}", {"{2}"}, "{2}"}, // a value is put in as it is, never read as a pattern
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMessage(c.pattern, c.values), c.expected) << c.pattern;
}

TEST(Translation, WithoutACatalogEveryMessageStaysEnglish) {
    StartTranslations("/nonexistent/");
    EXPECT_STREQ(Tr("Events for"), "Events for");
    EXPECT_STREQ(TrIn("month", "May"), "May");
    // Without a catalog the English rule applies: a count of 1 picks the singular and 2 picks the
    // plural.
    EXPECT_STREQ(TrPlural("{1} entry", "{1} entries", 1), "{1} entry");
    EXPECT_STREQ(TrPlural("{1} entry", "{1} entries", 2), "{1} entries");
    EXPECT_EQ(TrFormat("{1} added", {"3"}), "3 added");
    EXPECT_EQ(MessageLanguage(), "");
}

} // namespace
} // namespace qv
