#include "settings/AutostartEntry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qv;

namespace {
// desktop-file-validate's verdict on a file: its exit status.
int Validate(const std::string& path) {
    return std::system(("desktop-file-validate '" + path + "' >&2").c_str());
}
} // namespace

TEST(AutostartEntry, WritesAValidEntryAndRemovesOnlyIt) {
    test::TempDir dir;
    // A program path that needs quoting in the Exec line.
    const AutostartEntry entry(dir.Path() + "config/", "/opt/my apps/quorvane");
    EXPECT_EQ(entry.Path(), dir.Path() + "config/autostart/quorvane-notify.desktop");
    EXPECT_FALSE(entry.Exists());

    std::string error;
    ASSERT_TRUE(entry.Install(error)) << error;
    EXPECT_TRUE(entry.Exists());
    EXPECT_EQ(Validate(entry.Path()), 0);
    const std::string text = dir.Read("config/autostart/quorvane-notify.desktop");
    EXPECT_NE(text.find("\nExec=\"/opt/my apps/quorvane\" --notify\n"), std::string::npos) << text;
    EXPECT_FALSE(dir.Exists("config/autostart/quorvane-notify.desktop.new"));

    // Removing leaves the folder and every other entry in it.
    dir.Write("config/autostart/other.desktop", "[Desktop Entry]\n");
    ASSERT_TRUE(entry.Remove(error)) << error;
    EXPECT_FALSE(entry.Exists());
    EXPECT_TRUE(dir.Exists("config/autostart/other.desktop"));
    EXPECT_TRUE(entry.Remove(error)); // nothing to remove is fine
}

TEST(AutostartEntry, ExecQuotingFollowsTheDesktopEntryRules) {
    test::TempDir dir;
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/usr/bin/quorvane", "Exec=/usr/bin/quorvane --notify"},
        {"/home/a$b/quorvane", "Exec=\"/home/a\\\\$b/quorvane\" --notify"},
        {"/home/100%/quorvane", "Exec=\"/home/100%%/quorvane\" --notify"},
    };
    for (const auto& c : cases) {
        const AutostartEntry entry(dir.Path(), c.program);
        std::string error;
        ASSERT_TRUE(entry.Install(error)) << error;
        EXPECT_NE(entry.Text().find(std::string("\n") + c.exec + "\n"), std::string::npos)
            << entry.Text();
        EXPECT_EQ(Validate(entry.Path()), 0) << c.program;
    }
}

TEST(AutostartEntry, AnUnwritableFolderIsReported) {
    test::TempDir dir;
    dir.Write("config", "a file where the folder belongs");
    const AutostartEntry entry(dir.Path() + "config", "/usr/bin/quorvane");
    std::string error;
    EXPECT_FALSE(entry.Install(error));
    EXPECT_NE(error.find(dir.Path() + "config/autostart"), std::string::npos) << error;
    EXPECT_FALSE(entry.Exists());
}
