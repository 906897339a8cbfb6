// The command-line tool reads the desktop program's settings file: garbage in it must neither
// stop the tool nor make it write anywhere but into a usable data directory.
#include "cli/IniSettingsReader.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace qv;

namespace {

// The fixed date 2026-12-05 makes "show" read december.qrv in the configured folder.
test::CliRun RunWithSettings(std::vector<std::string> args, const std::string& settingsFile) {
    return test::RunCli(std::move(args), settingsFile, "", {2026, 12, 5});
}

// Every file below `root` with its content.
std::map<std::string, std::string> Snapshot(const std::string& root) {
    // Folders are recorded as "<folder>", so a folder the tool creates shows up as a difference.
    // Files are read in binary, so CR bytes are compared too.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string content = "<folder>";
        if (entry.is_regular_file()) {
            std::ostringstream read;
            read << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            content = read.str();
        }
        files[entry.path().string()] = content;
    }
    return files;
}

} // namespace

// The settings file mixes a byte-order mark, lines without "=", an unclosed section, a key-less
// value, and binary bytes including a NUL. The explicit length 11 keeps the NUL in the string. It
// also has a CRLF line, broken escapes, an "@Variant" value and a 100000-digit number.
TEST(SettingsGarbage, TheDataDirectoryIsFoundAmongGarbageLines) {
    test::TempDir dir;
    dir.Write("december.qrv", test::CrLfLines({"B12051950 Grandmother"}));
    dir.Write("remind.qrv", "");
    const std::string garbage = std::string("\xEF\xBB\xBF[General]\n"
                                            "a line without an equals sign\n"
                                            "[Unclosed section\n"
                                            "=a value without a key\n") +
                                std::string("\0\x01\x02 binary\n", 11) +
                                "[Config]\r\n"
                                "QuorvDir=" +
                                dir.Path() +
                                "\r\n"
                                "WindowSizeX=\\x\n"
                                "WindowSizeY=\\\n"
                                "[Settings]\n"
                                "ConfirmDel=@Variant(\\0\\0\\0\\x7f)\n"
                                "lfHeight=" +
                                std::string(100000, '9') + "\n";
    dir.Write("settings.conf", garbage);

    const IniSettingsReader reader(dir.File("settings.conf"));
    // QuorvDir must still be found among the garbage, and each unreadable integer must fall back
    // to its default.
    EXPECT_EQ(reader.GetString("Config", "QuorvDir", ""), dir.Path());
    EXPECT_EQ(reader.GetInt("Config", "WindowSizeX", 600), 600);
    EXPECT_EQ(reader.GetInt("Config", "WindowSizeY", 600), 600);
    EXPECT_EQ(reader.GetInt("Settings", "ConfirmDel", 1), 1);
    EXPECT_EQ(reader.GetInt("Settings", "lfHeight", 0), 0);

    // The whole tool, given the same file, must then show the birthday stored in that directory.
    const test::CliRun run = RunWithSettings({"show", "2026-12-05"}, dir.File("settings.conf"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Grandmother"), std::string::npos);
}

// Each bad directory is tried with each command in a fresh folder. Equal snapshots before and
// after show that nothing was created, changed or removed.
TEST(SettingsGarbage, AnUnusableDataDirectoryIsReportedAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::string directory; // relative to the scratch folder
        const char* said;      // what the message says (a regular expression)
    };
    const Case cases[] = {
        // The tool names the folder and never creates it.
        {"two levels that do not exist", "missing/deeper",
         "the data folder .*/missing/deeper/ cannot be used: it does not exist"},
        {"a file", "notes.txt", "the data folder .*/notes.txt/ cannot be used: it is not a folder"},
        // The system would stop reading the month file's path at the NUL, at notes.txt itself.
        {"a file and a NUL", std::string("notes.txt\0x", 11),
         "the data folder .*/notes.txt/ cannot be used: it is not a folder"},
    };
    // One reading command and two writing ones, since the writing ones must not create the folder
    // or write elsewhere.
    const std::vector<std::vector<std::string>> commands = {
        {"show", "2026-12-05"},
        {"add", "birthday", "12/5", "Ann"},
        {"delete", "2026-12-05", "Grandmother"},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(std::string(c.name) + ": " + command.front());
            test::TempDir dir;
            dir.Write("notes.txt", test::CrLfLines({"B12051950 Grandmother", "my own notes"}));
            dir.Write("december.qrv", "not to be touched\r\n");
            std::string settings = "[Config]\nQuorvDir=" + dir.Path();
            // A NUL is written into the settings text as backslash-zero. The expected message
            // names the folder as ending at notes.txt.
            for (const char ch : c.directory)
                settings += ch == '\0' ? std::string("\\0") : std::string(1, ch);
            dir.Write("settings.conf", settings + "\n");
            const auto before = Snapshot(dir.Path());

            const test::CliRun run = RunWithSettings(command, dir.File("settings.conf"));
            EXPECT_NE(run.status, 0);
            // regex_search matches anywhere in the message, so the message may carry more text
            // around the expected part.
            EXPECT_TRUE(std::regex_search(run.err, std::regex(c.said))) << run.err;
            EXPECT_EQ(Snapshot(dir.Path()), before);
        }
    }
}
