/*
 * Tests two link rules of the program. A target is a web address only when it uses the http or
 * https scheme, in any letter case, and has something after the "//". File, mail and script
 * schemes, absolute paths and relative paths are not web addresses.
 */
#include "controls/ProgramLinks.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ProgramLinksTest, OnlyHttpAndHttpsAreWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://quorvane.example.org/help", true},
        {"HTTP://quorvane.example.org/", true},
        {"http://", false},
        {"https:", false},
        {"", false},
        {"file:///etc/hostname", false},
        {"mailto:someone@example.org", false},
        {"javascript:alert(1)", false},
        {"/home/ann/almanac/help/qvhelp.html", false},
        {"help/qvhelp.html", false},
    };
    for (const auto& [target, web] : cases)
        EXPECT_EQ(links::IsWebAddress(target), web) << target;
}

TEST(ProgramLinksTest, TheHelpPageLiesInTheSharedFolder) {
    // The help page is help/qvhelp.html under the shared folder. A separator is added only when
    // the folder lacks one, and an empty folder gives the relative path.
    EXPECT_EQ(links::LocalHelpTarget("/usr/share/quorvane/"),
              "/usr/share/quorvane/help/qvhelp.html");
    EXPECT_EQ(links::LocalHelpTarget("/opt/q"), "/opt/q/help/qvhelp.html");
    EXPECT_EQ(links::LocalHelpTarget(""), "help/qvhelp.html");
}
