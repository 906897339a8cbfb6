#include "app/ProgramArguments.h"

#include <gtest/gtest.h>

using namespace qv;
using Action = ProgramArguments::Action;

TEST(ProgramArguments, FileHelpVersionAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string file;
    };
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"/home/ann/almanac/july.qrv"}, Action::Run, "/home/ann/almanac/july.qrv"},
        {{"--", "-odd name.qrv"}, Action::Run, "-odd name.qrv"},
        {{"--help"}, Action::Help, ""},
        {{"a.qrv", "-h"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"--frobnicate"}, Action::Error, ""},
        {{"-x"}, Action::Error, ""},
        {{"a.qrv", "b.qrv"}, Action::Error, ""},
    };
    for (const Case& c : cases) {
        const ProgramArguments parsed = ProgramArguments::Parse(c.args);
        EXPECT_EQ(parsed.action, c.action) << (c.args.empty() ? "" : c.args[0]);
        if (c.action == Action::Run) {
            EXPECT_EQ(parsed.file, c.file);
        }
        EXPECT_EQ(parsed.error.empty(), c.action != Action::Error);
    }
}
