/*
 * Checks in a temporary directory that CreateAlmanac makes an empty file for each month plus the
 * reminder file, keeps files already there and returns the errno of a path it cannot make. Also
 * checks that CopyAlmanac overwrites a target's files.
 */
#include "store/AlmanacFolder.h"
#include "store/DataDirectory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

TEST(AlmanacFolder, AFirstStartMakesTheFolderAndItsEmptyFiles) {
    test::TempDir dir;
    const DataDirectory almanac(dir.File("share/Quorvane"));
    ASSERT_EQ(CreateAlmanac(almanac), 0);
    for (int month = 1; month <= DataDirectory::kMonths; ++month)
        EXPECT_EQ(dir.Read(std::string("share/Quorvane/") + DataDirectory::MonthFileName(month)),
                  "");
    EXPECT_EQ(dir.Read("share/Quorvane/remind.qrv"), "");
    EXPECT_TRUE(AlmanacIsEmpty(almanac));

    // Files that are there already keep what they hold.
    dir.Write("share/Quorvane/march.qrv", "B03051950 Ann\r\n");
    ASSERT_EQ(CreateAlmanac(almanac), 0);
    EXPECT_EQ(dir.Read("share/Quorvane/march.qrv"), "B03051950 Ann\r\n");
    // One stored line is enough for AlmanacIsEmpty to turn false.
    EXPECT_FALSE(AlmanacIsEmpty(almanac));
}

TEST(AlmanacFolder, AFolderThatCannotBeMadeIsReportedAndNothingIsMade) {
    test::TempDir dir;
    dir.Write("taken", "a file where the folder should be");
    // A regular file in the way gives ENOTDIR, whether it stands as a parent or in the folder's
    // own place.
    EXPECT_EQ(CreateAlmanac(DataDirectory(dir.File("taken/Quorvane"))), ENOTDIR);
    EXPECT_EQ(CreateAlmanac(DataDirectory(dir.File("taken"))), ENOTDIR);
    if (::geteuid() != 0) { // root writes anywhere
        // A read-and-execute-only parent makes creation fail with EACCES, and write access is
        // restored afterwards so the directory can be removed.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
        EXPECT_EQ(CreateAlmanac(DataDirectory(dir.File("locked"))), EACCES);
        ::chmod(dir.Path().c_str(), 0700);
    }
    EXPECT_FALSE(dir.Exists("taken/Quorvane"));
}

TEST(AlmanacFolder, ADemoCopyReplacesTheTargetsFilesAndLeavesTheSource) {
    test::TempDir dir;
    const DataDirectory source(dir.File("demo")), target(dir.File("run"));
    ASSERT_EQ(CreateAlmanac(source), 0);
    dir.Write("demo/december.qrv", "B12131976 Ren\xC3\xA9"
                                   "e\r\n");
    ASSERT_EQ(CreateAlmanac(target), 0);
    dir.Write("run/december.qrv", "old");
    ASSERT_EQ(CopyAlmanac(source, target), 0);
    EXPECT_EQ(dir.Read("run/december.qrv"), dir.Read("demo/december.qrv"));
    EXPECT_EQ(dir.Read("run/remind.qrv"), "");
    // A target folder that does not exist is reported as ENOENT.
    EXPECT_EQ(CopyAlmanac(source, DataDirectory(dir.File("no-such-folder"))), ENOENT);
}
