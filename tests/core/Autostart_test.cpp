/*
 * Checks that AutostartEntry writes its fixed-name desktop entry under the autostart subfolder of
 * a given folder and removes only that file. The tests also check that the Exec line is quoted so
 * desktop-file-validate accepts it and GLib's launcher starts exactly the given program with
 * --notify alone. A path that cannot be written faithfully, such as one with control characters or
 * bytes that are not UTF-8, must be refused with a message and leave no entry behind. A folder
 * that cannot be made must be reported by its path.
 */
#include "settings/AutostartEntry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

using namespace qv;

namespace {
// desktop-file-validate's verdict on a file: its exit status.
int Validate(const std::string& path) {
    // The path goes inside single shell quotes, and the tool's report goes to stderr so it shows
    // in the test log; system() returns 0 only when validation passed.
    return std::system(("desktop-file-validate '" + path + "' >&2").c_str());
}
} // namespace

TEST(AutostartEntry, WritesAValidEntryAndRemovesOnlyIt) {
    test::TempDir dir;
    // A program path that needs quoting in the Exec line.
    const AutostartEntry entry(dir.Path() + "config/", "/opt/my apps/quorvane");
    // The autostart subfolder need not exist beforehand: a successful Install creates it.
    EXPECT_EQ(entry.Path(), dir.Path() + "config/autostart/quorvane-notify.desktop");
    EXPECT_FALSE(entry.Exists());

    std::string error;
    ASSERT_TRUE(entry.Install(error)) << error;
    EXPECT_TRUE(entry.Exists());
    EXPECT_EQ(Validate(entry.Path()), 0);
    const std::string text = dir.Read("config/autostart/quorvane-notify.desktop");
    // A path with a space becomes one quoted Exec argument, with --notify after it as a separate
    // word.
    EXPECT_NE(text.find("\nExec=\"/opt/my apps/quorvane\" --notify\n"), std::string::npos) << text;
    // No staging file with a .new suffix may be left once Install succeeds.
    EXPECT_FALSE(dir.Exists("config/autostart/quorvane-notify.desktop.new"));

    // Removing leaves the folder and every other entry in it.
    dir.Write("config/autostart/other.desktop", "[Desktop Entry]\n");
    ASSERT_TRUE(entry.Remove(error)) << error;
    EXPECT_FALSE(entry.Exists());
    EXPECT_TRUE(dir.Exists("config/autostart/other.desktop"));
    // Removing again succeeds even though the file is already gone.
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
        // A launcher looks the first word up as written, so a '%' path runs through a shell.
        {"/home/100%/quorvane",
         "Exec=/bin/sh -c \"exec \\\\\"\\\\$0\\\\\" --notify\" /home/100%%/quorvane"},
    };
    // In the '$' case the quoted program gets a backslash before '$', and that backslash is
    // doubled again by the escaping of the key's value, so the file holds two backslashes.
    for (const auto& c : cases) {
        const AutostartEntry entry(dir.Path(), c.program);
        std::string error;
        ASSERT_TRUE(entry.Install(error)) << error;
        // Text() is the entry's content; each expected Exec line must appear whole, between
        // newlines.
        EXPECT_NE(entry.Text().find(std::string("\n") + c.exec + "\n"), std::string::npos)
            << entry.Text();
        EXPECT_EQ(Validate(entry.Path()), 0) << c.program;
    }
}

// Each awkward program path is written into an entry, which GLib's own launcher reads back and
// starts: the program found must be exactly the one at that path, with "--notify" alone.
TEST(AutostartEntry, GLibLaunchesExactlyTheProgramForAwkwardPaths) {
    test::TempDir dir;
    // The file where each started script records its $0, its argument count and its arguments,
    // joined by '|'.
    const std::string record = dir.File("launched");
    const char* folders[] = {
        "my apps",
        "100%",
        "100% sure",
        "%f and %u",
        "say \"hi\"",
        "back\\slash",
        "back`tick",
        "$HOME",
        "it's",
        "a=b",
        "semi;colon & pipe|",
        "~tilde #hash (paren) <in> *?",
        "\xC3\x9Cn\xC3\xAF"
        "code",
        "a\\\"$`%%b",
    };
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        // Each folder starts from an empty p directory, so no earlier case leaves a script behind.
        std::filesystem::remove_all(dir.File("p"));
        std::filesystem::create_directories(dir.File("p/") + folder);
        const std::string program = dir.File("p/") + folder + "/quorvane";
        {
            std::ofstream script(program);
            script << "#!/bin/sh\nprintf '%s|%s|%s' \"$0\" \"$#\" \"$*\" > '" << record << "'\n";
        }
        ::chmod(program.c_str(), 0755);
        // The record of the previous case is removed, so the wait below sees only this launch.
        std::filesystem::remove(record);

        const AutostartEntry entry(dir.Path() + "config", program);
        std::string error;
        ASSERT_TRUE(entry.Install(error)) << error;
        EXPECT_EQ(Validate(entry.Path()), 0) << entry.Text();
        ASSERT_EQ(std::system(("gio launch '" + entry.Path() + "' >&2").c_str()), 0)
            << entry.Text();
        // The launcher starts the program and returns: wait for what it records.
        for (int i = 0; i < 100 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The shell creates the record when it opens the redirect, before printf writes, so a
        // short extra pause lets the text arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Exactly one argument: no word of the path was split off, expanded or passed on as an
        // extra argument.
        EXPECT_EQ(dir.Read("launched"), program + "|1|--notify") << entry.Text();
    }
}

TEST(AutostartEntry, APathThatCannotBeWrittenFaithfullyIsRefused) {
    test::TempDir dir;
    const struct {
        const char* program;
        const char* shown; // how the message shows the path
    } cases[] = {
        {"/opt/a\nExec=/tmp/evil.sh #/quorvane", "/opt/a\\x0AExec=/tmp/evil.sh #/quorvane"},
        {"/opt/tab\there/quorvane", "/opt/tab\\x09here/quorvane"},
        {"/opt/cr\r/quorvane", "/opt/cr\\x0D/quorvane"},
        {"/opt/del\x7F/quorvane", "/opt/del\\x7F/quorvane"},
        {"/opt/ren\xE9"
         "e/quorvane",
         "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const AutostartEntry entry(dir.Path() + "config", c.program);
        std::string error;
        // Refusal happens before anything is written: no entry exists, and an autostart folder, if
        // one was made, stays empty.
        EXPECT_FALSE(entry.Install(error));
        EXPECT_NE(error.find("The login notice cannot be set up"), std::string::npos) << error;
        // Control characters appear as \xNN escapes in the message, while a path that is not UTF-8
        // is described as such.
        EXPECT_NE(error.find(c.shown), std::string::npos) << error;
        EXPECT_FALSE(entry.Exists());
        EXPECT_FALSE(dir.Exists("config/autostart") &&
                     !std::filesystem::is_empty(dir.File("config/autostart")));
    }
}

TEST(AutostartEntry, AnUnwritableFolderIsReported) {
    test::TempDir dir;
    // A regular file named config stops config/autostart from being created.
    dir.Write("config", "a file where the folder belongs");
    const AutostartEntry entry(dir.Path() + "config", "/usr/bin/quorvane");
    std::string error;
    EXPECT_FALSE(entry.Install(error));
    // The message names the folder that could not be made.
    EXPECT_NE(error.find(dir.Path() + "config/autostart"), std::string::npos) << error;
    EXPECT_FALSE(entry.Exists());
}
