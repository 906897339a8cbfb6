/*
 * Checks how conflict copies left in a data folder by file-sync tools are found and merged.
 * ConflictCopyOf recognises a name and gives its data file, the tool, and the month (0 for the
 * reminder file). FindConflictCopies lists such copies in a DataDirectory. PlanConflictMerge
 * counts the copy's entries the file already has and those it lacks, and MergeConflictCopy adds
 * the lacking ones and moves the copy into conflicts/. The command-line tests show that show and
 * upcoming warn about an unmerged copy, and that merge-conflicts with --dry-run writes nothing. A
 * second merge-conflicts run finds nothing more to do.
 */
#include "exchange/ConflictMerge.h"
#include "store/ConflictCopies.h"
#include "store/DataDirectory.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

using namespace qv;

namespace {

// Every file of the folder and its subfolders with its content.
std::map<std::string, std::string> Snapshot(const test::TempDir& dir) {
    // Folders are recorded as "<folder>", so a folder created by a dry run would change the
    // snapshot as well.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        const std::string name = std::filesystem::relative(entry.path(), dir.Path()).string();
        files[name] = entry.is_regular_file() ? dir.Read(name) : "<folder>";
    }
    return files;
}

} // namespace

TEST(ConflictCopies, RecognisesEachToolsNamingAndNothingElse) {
    struct Case {
        const char* name;
        const char* dataFile; // nullptr: not a conflict copy
        const char* tool;
    };
    // Three naming styles are accepted, one per tool; the Dropbox-style name may carry a trailing
    // number such as "(1)". A name is refused if it has another extension, a shortened date, a
    // base that is not a data file name, a capitalised base, or a plain "(copy)".
    const Case cases[] = {
        {"march.sync-conflict-20261213-101500-ABCDEFG.qrv", "march.qrv", "Syncthing"},
        {"remind.sync-conflict-20261213-101500-7QK2M4Z.qrv", "remind.qrv", "Syncthing"},
        {"march (conflicted copy 2026-12-13 101500).qrv", "march.qrv", "Nextcloud"},
        {"december (conflicted copy 2026-12-13 101500).qrv", "december.qrv", "Nextcloud"},
        {"march (Someone's conflicted copy 2026-12-13).qrv", "march.qrv", "Dropbox"},
        {"remind (Ann Lee's conflicted copy 2026-12-13) (1).qrv", "remind.qrv", "Dropbox"},
        {"march.qrv", nullptr, nullptr},
        {"Temp.fil", nullptr, nullptr},
        {"march.sync-conflict-20261213-101500-ABCDEFG.txt", nullptr, nullptr},
        {"march.sync-conflict-2026-101500-ABCDEFG.qrv", nullptr, nullptr},
        {"marchx.sync-conflict-20261213-101500-ABCDEFG.qrv", nullptr, nullptr},
        {"notes (conflicted copy 2026-12-13 101500).qrv", nullptr, nullptr},
        {"march (copy).qrv", nullptr, nullptr},
        {"March (conflicted copy 2026-12-13 101500).qrv", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ConflictCopy> copy = ConflictCopyOf(c.name);
        if (c.dataFile == nullptr) {
            EXPECT_FALSE(copy.has_value());
            continue;
        }
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(copy->dataFile, c.dataFile);
        EXPECT_EQ(copy->tool, c.tool);
        EXPECT_EQ(copy->name, c.name);
        // The month is 0 for the reminder file and the month's number for a month file: 3 for
        // march, 12 for december.
        EXPECT_EQ(copy->fileMonth, std::string(c.dataFile) == "remind.qrv"
                                       ? 0
                                       : (std::string(c.dataFile) == "march.qrv" ? 3 : 12));
    }
}

// Each tool's copy is merged: the entries its data file lacks are added, whole, and the copy is
// moved into conflicts/; a second copy of the same name there gets a name of its own.
TEST(ConflictCopies, MergeAddsWhatTheFileLacksAndMovesTheCopyAside) {
    const char* const copies[] = {
        "march.sync-conflict-20261213-101500-ABCDEFG.qrv",
        "march (conflicted copy 2026-12-13 101500).qrv",
        "march (Someone's conflicted copy 2026-12-13).qrv",
    };
    // Each naming style runs in a fresh folder, so the results of one cannot affect the next.
    for (const char* name : copies) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        dir.WriteEmptyAlmanac();
        dir.Write("march.qrv",
                  test::CrLfLines({"B03031847 Bell", "S03141879 Einstein", "S03141879CPhysicist"}));
        // Bell is there; Einstein's further line differs, so it is an entry of its own; Ada is
        // new, with her further line, and stands in the copy twice.
        dir.Write(name,
                  test::CrLfLines({"B03031847 Bell", "S03141879 Einstein",
                                   "S03141879CPhysicist and violinist", "B03101815 Ada",
                                   "B03101815CCountess", "B03101815 Ada", "B03101815CCountess"}));
        ::mkdir(dir.File("conflicts").c_str(), 0777);
        // A copy of the same name already in conflicts/ forces the moved copy to take a numbered
        // name.
        dir.Write(std::string("conflicts/") + name, "an older copy\r\n");

        const DataDirectory directory(dir.Path());
        const std::vector<ConflictCopy> found = FindConflictCopies(directory);
        ASSERT_EQ(found.size(), 1u);
        const ConflictMergePlan plan = PlanConflictMerge(directory, found[0]);
        ASSERT_TRUE(plan.Ok()) << plan.error;
        // Only the Bell entry is already present. Einstein with a different further line counts as
        // new, and Ada is counted once although she stands twice in the copy, so two entries are
        // missing, not three.
        EXPECT_EQ(plan.present, 1);
        ASSERT_EQ(plan.missing.size(), 2u);

        test::ScriptedPrompter prompter;
        const ConflictMergeResult result = MergeConflictCopy(directory, prompter, plan);
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.added, 2);
        // The added entries are placed among the existing ones rather than appended, and the
        // copy's Einstein entry stands before the file's own.
        EXPECT_EQ(dir.Read("march.qrv"),
                  test::CrLfLines({"B03031847 Bell", "B03101815 Ada", "B03101815CCountess",
                                   "S03141879 Einstein", "S03141879CPhysicist and violinist",
                                   "S03141879 Einstein", "S03141879CPhysicist"}));
        EXPECT_FALSE(dir.Exists(name));
        std::string moved(name);
        // " (2)" goes before the last dot, so "march.sync-conflict-…-ABCDEFG.qrv" becomes
        // "march.sync-conflict-…-ABCDEFG (2).qrv".
        moved.insert(moved.rfind('.'), " (2)");
        EXPECT_EQ(result.movedTo, "conflicts/" + moved);
        // The moved file still holds the copy's content: its first line with CR LF is 16 bytes.
        EXPECT_EQ(dir.Read(result.movedTo).substr(0, 16), "B03031847 Bell\r\n");
        EXPECT_EQ(dir.Read(std::string("conflicts/") + name), "an older copy\r\n");
        EXPECT_TRUE(FindConflictCopies(directory).empty());
        EXPECT_FALSE(dir.Exists("Temp.fil"));
    }
}

TEST(ConflictCopies, ACopyIsKeptWhenItsEntriesCannotBeAdded) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    const std::string name = "remind (conflicted copy 2026-12-13 101500).qrv";
    dir.Write(name, test::CrLfLines({"R0301     Phone reminder"}));
    const DataDirectory directory(dir.Path());
    // The plan is made while the reminder file is still a file, so the failure below comes from
    // writing, not from planning.
    const ConflictMergePlan plan = PlanConflictMerge(directory, *ConflictCopyOf(name));
    ASSERT_EQ(plan.missing.size(), 1u);
    // Then the reminder file cannot be rewritten: a folder takes its place.
    std::filesystem::remove(dir.File("remind.qrv"));
    ASSERT_EQ(::mkdir(dir.File("remind.qrv").c_str(), 0777), 0);
    test::ScriptedPrompter prompter;
    const ConflictMergeResult result = MergeConflictCopy(directory, prompter, plan);
    // A failed write adds nothing, leaves the copy where it was with its content intact, and does
    // not even create conflicts/.
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.added, 0);
    EXPECT_TRUE(result.movedTo.empty());
    EXPECT_EQ(dir.Read(name), test::CrLfLines({"R0301     Phone reminder"}));
    EXPECT_FALSE(dir.Exists("conflicts"));
}

TEST(CliMergeConflicts, ShowAndUpcomingWarnAndMergeConflictsMergesOnce) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    dir.Write("december.qrv", test::CrLfLines({"B12101815 Ada"}));
    const std::string copy = "december.sync-conflict-20261213-101500-ABCDEFG.qrv";
    dir.Write(copy, test::CrLfLines({"B12101815 Ada", "B12121990 Phone friend"}));
    // The warning text is the same for show and upcoming except for the command name that starts
    // it.
    const std::string warning =
        ": december.qrv has a conflicting copy from another device (" + copy +
        ", Syncthing); its entries are not shown until you run quorvane-cli merge-conflicts\n";

    const test::CliRun show = test::RunCli({"show", "2026-12-12", "--dir", dir.Path()});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.err, "quorvane-cli show" + warning);
    // The copy's entries are kept out of the display until they are merged.
    EXPECT_EQ(show.out.find("Phone friend"), std::string::npos);
    const test::CliRun upcoming = test::RunCli({"upcoming", "--dir", dir.Path()});
    EXPECT_EQ(upcoming.err, "quorvane-cli upcoming" + warning);

    const auto before = Snapshot(dir);
    const test::CliRun dryRun = test::RunCli({"merge-conflicts", "--dry-run", "--dir", dir.Path()});
    EXPECT_EQ(dryRun.status, 0) << dryRun.err;
    EXPECT_EQ(dryRun.out, copy + " (Syncthing): 1 entry to add to december.qrv, 1 already "
                                 "there.\nNothing was written.\n");
    // The snapshot check proves --dry-run changed no file and created no folder.
    EXPECT_EQ(Snapshot(dir), before);

    const test::CliRun merge = test::RunCli({"merge-conflicts", "--dir", dir.Path()});
    EXPECT_EQ(merge.status, 0) << merge.err;
    // conflicts/ did not exist here, so the copy keeps its own name when moved.
    EXPECT_EQ(merge.out, copy +
                             " (Syncthing): 1 entry added to december.qrv, 1 already there; "
                             "moved to conflicts/" +
                             copy + ".\n");
    const test::CliRun after = test::RunCli({"show", "2026-12-12", "--dir", dir.Path()});
    EXPECT_EQ(after.err, "");
    EXPECT_NE(after.out.find("Phone friend"), std::string::npos);
    const test::CliRun again = test::RunCli({"merge-conflicts", "--dir", dir.Path()});
    EXPECT_EQ(again.status, 0);
    // A second run finds no copy and still exits with status 0.
    EXPECT_EQ(again.out, "No conflicting copies in " + dir.Path() + ".\n");
    // Any argument other than options is a usage error.
    EXPECT_EQ(test::RunCli({"merge-conflicts", "now", "--dir", dir.Path()}).status, 2);
}
