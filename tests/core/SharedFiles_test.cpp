/*
 * Tests where the shared-data and module folders are derived from a program's path. The result is
 * the parent of the program's folder plus share/quorvane/ or lib/quorvane/modules/, for absolute
 * and relative paths alike. The build tree's CLI binary must find the help page and the demo month
 * files there, and RunningProgramPath must name an existing regular file.
 */
#include "settings/SharedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qv;

TEST(SharedFiles, TheFolderLiesBesideTheProgramsFolder) {
    EXPECT_EQ(SharedFolderOf("/usr/bin/quorvane"), "/usr/share/quorvane/");
    EXPECT_EQ(SharedFolderOf("/home/me/src/build/app/quorvane"),
              "/home/me/src/build/share/quorvane/");
    // The parent of /bin is the root, so the shared folder comes out directly under it.
    EXPECT_EQ(SharedFolderOf("/bin/quorvane"), "/share/quorvane/");
    EXPECT_EQ(SharedFolderOf("bin/quorvane"), "share/quorvane/");
    EXPECT_EQ(ModuleFolderOf("/usr/bin/quorvane"), "/usr/lib/quorvane/modules/");
    EXPECT_EQ(ModuleFolderOf("/home/me/src/build/app/quorvane"),
              "/home/me/src/build/lib/quorvane/modules/");
}

TEST(SharedFiles, TheBuildTreeHoldsTheHelpPageAndTheDemoAlmanac) {
    // The CLI binary's path is used as a program path, so the build tree must lay out share/
    // beside its folder's parent as an install would.
    const std::string folder = SharedFolderOf(QUORVANE_CLI_BINARY);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "help/qvhelp.html")) << folder;
    for (const char* file : {"demo/january.qrv", "demo/december.qrv", "demo/remind.qrv"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + file)) << folder << file;
}

TEST(SharedFiles, TheRunningProgramIsKnown) {
    EXPECT_TRUE(std::filesystem::is_regular_file(RunningProgramPath()));
}
