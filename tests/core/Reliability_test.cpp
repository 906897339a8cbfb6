// Hostile files, foreign folders, locks and failures that must never cost the user a line.
#include "cli/CliApp.h"
#include "cli/IniSettingsReader.h"
#include "dayview/DayDisplay.h"
#include "editor/EntryEditorForm.h"
#include "editor/EntryOperations.h"
#include "store/AlmanacFolder.h"
#include "store/CQuorvaneDoc.h"
#include "store/CalendarDate.h"
#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/DataFileChange.h"
#include "store/DayLoader.h"
#include "store/EntryWriter.h"
#include "store/FileReplace.h"
#include "store/FolderLock.h"
#include "store/LineReader.h"
#include "store/LineWriter.h"
#include "store/SafeReplace.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <pwd.h>
#include <random>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace qv;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

using test::CliRun;

// The command-line tool in-process; `storedDirectory` is the desktop program's setting.
CliRun RunTool(std::vector<std::string> args, const std::string& input = "",
               std::optional<std::string> storedDirectory = std::nullopt) {
    // Without a stored directory, the tool gets a settings path that does not exist, so no stored
    // folder can take part.
    if (!storedDirectory)
        return test::RunCli(std::move(args), "/nonexistent", input);
    test::TempDir settings;
    std::string value; // escaped the way the desktop program's settings file stores it
    for (const char c : *storedDirectory)
        value += c == '\n' ? std::string("\\n") : std::string(1, c);
    settings.Write("Quorvane.conf", "[Config]\nQuorvDir=" + value + "\n");
    return test::RunCli(std::move(args), settings.File("Quorvane.conf"), input);
}

// Copies every line through and then adds one birthday line, serving as the rewrite transform in
// these tests. A failed write stops the copy and returns false.
bool AppendLine(LineReader& source, LineWriter& out) {
    std::string_view line;
    while (source.Next(line))
        if (!out.WriteLine(line))
            return false;
    return out.WriteLine("B03051950 Added");
}

Lines Names(const std::string& folder) {
    Lines names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory order is unspecified, so names are sorted before listings are compared.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `work` on another thread; when it has not finished after a generous time (it waits on a
// pipe, say), `unblock` is called so that it can end, and the test fails.
template <typename Result>
Result FinishesWithoutWaiting(std::function<Result()> work, const std::function<void()>& unblock) {
    // launch::async gives the work its own thread. The future's get would wait without end, so on
    // a timeout unblock runs first and lets the work return.
    auto running = std::async(std::launch::async, std::move(work));
    if (running.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "still waiting after 20 seconds";
        unblock();
    }
    return running.get();
}

// Opens a pipe's writing end and closes it again: a reader waiting in open() then reads the end.
void ReleasePipeReaders(const std::string& path) {
    // O_NONBLOCK makes the open fail at once when no reader waits, instead of hanging the helper
    // itself.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

FileOps FailingFolderSync(std::vector<std::string>* calls = nullptr) {
    // Wraps the real file operations. Consecutive writes are logged once as "write". fsync fails
    // with EIO only on a folder, while a file is really flushed. Renames go through to the real
    // rename.
    const FileOps& real = SystemFileOps();
    return FileOps{
        [calls, real](int fd, const void* data, std::size_t size) {
            if (calls != nullptr && (calls->empty() || calls->back() != "write"))
                calls->push_back("write");
            return real.write(fd, data, size);
        },
        [calls](int fd) {
            // fstat tells a folder from a file, because the rewrite flushes both through the same
            // fsync entry.
            struct stat info {};
            ::fstat(fd, &info);
            if (S_ISDIR(info.st_mode)) {
                if (calls != nullptr)
                    calls->push_back("fsync folder");
                errno = EIO;
                return -1;
            }
            if (calls != nullptr)
                calls->push_back("fsync file");
            return ::fsync(fd);
        },
        [calls, real](const char* from, const char* to) {
            if (calls != nullptr)
                calls->push_back("rename");
            return real.rename(from, to);
        },
    };
}

} // namespace

// --- Files the program did not create -----------------------------------------------------

TEST(ForeignFolders, AFileNamedTempFilBesideALinkedDataFileIsNeverTouched) {
    // The data file in D is a link into docs, so the rewrite works in docs. A Temp.fil there that
    // the user owns must survive a successful rewrite and also one whose rename fails with EIO.
    const FileOps& real = SystemFileOps();
    const auto failingRename = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    struct Case {
        const char* name;
        FileOps ops;
        bool replaced;
    };
    const Case cases[] = {
        {"a rewrite that succeeds", real, true},
        {"a rewrite that fails", {real.write, real.fsync, failingRename}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        fs::create_directory(dir.File("D"));
        fs::create_directory(dir.File("docs"));
        dir.Write("docs/march.qrv", test::CrLfLines({"B03011950 A"}));
        dir.Write("docs/Temp.fil", "the user's own notes");
        ASSERT_EQ(::symlink("../docs/march.qrv", dir.File("D/march.qrv").c_str()), 0);

        // D/Temp.fil is the scratch name passed in, yet D ends up holding only the link and docs
        // only its two files.
        const RewriteResult result =
            RewriteDataFile(dir.File("D/march.qrv"), dir.File("D/Temp.fil"), AppendLine, c.ops);
        EXPECT_EQ(result.replaced, c.replaced);
        EXPECT_EQ(dir.Read("docs/Temp.fil"), "the user's own notes");
        // The scratch file made beside the target is gone either way; nothing else is there.
        EXPECT_EQ(Names(dir.File("docs")), (Lines{"Temp.fil", "march.qrv"}));
        EXPECT_EQ(Names(dir.File("D")), (Lines{"march.qrv"}));
        EXPECT_EQ(dir.Read("docs/march.qrv"),
                  c.replaced ? test::CrLfLines({"B03011950 A", "B03051950 Added"})
                             : test::CrLfLines({"B03011950 A"}));
    }
}

TEST(ForeignFolders, FoldersLinkingIntoEachOtherTakeOneLockAtATime) {
    // D1/march.qrv lives in D2 and D2/april.qrv in D1. Taking the data folder's lock and then
    // the target folder's would take them in opposite orders; only the target folder is locked.
    test::TempDir dir;
    fs::create_directory(dir.File("D1"));
    fs::create_directory(dir.File("D2"));
    dir.Write("D2/real-march.qrv", test::CrLfLines({"B03011950 A"}));
    ASSERT_EQ(::symlink("../D2/real-march.qrv", dir.File("D1/march.qrv").c_str()), 0);

    // Another program holds D1's lock (as a rewrite of D2/april.qrv into D1 would).
    int held = ::open(dir.File("D1").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // release closes the descriptor once. FinishesWithoutWaiting may call it on a timeout before
    // the call below, and the -1 guard keeps that second call from closing anything.
    const auto release = [&] {
        if (held >= 0)
            ::close(held);
        held = -1;
    };
    // The rewrite must finish while D1 stays locked. This shows it asks only for the lock of D2,
    // where the link's target lies.
    const RewriteResult result = FinishesWithoutWaiting<RewriteResult>(
        [&] {
            return RewriteDataFile(dir.File("D1/march.qrv"), dir.File("D1/Temp.fil"), AppendLine);
        },
        release);
    release();
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(dir.Read("D2/real-march.qrv"), test::CrLfLines({"B03011950 A", "B03051950 Added"}));
}

TEST(FolderLock, ARewriteWaitsWhileAnotherProgramHoldsTheLock) {
    test::TempDir dir;
    dir.Write("march.qrv", test::CrLfLines({"B03011950 A"}));
    // The folder lock is flock on the folder itself, so holding it from another descriptor must
    // keep the rewrite waiting.
    const int held = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::atomic<bool> finished{false};
    std::thread rewrite([&] {
        RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"), AppendLine);
        finished = true;
    });
    // After 300 ms the rewrite must still be waiting and the file unchanged. Closing the
    // descriptor then drops the lock and lets the rewrite finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(finished) << "the rewrite did not wait for the folder lock";
    EXPECT_EQ(dir.Read("march.qrv"), test::CrLfLines({"B03011950 A"}));
    ::close(held);
    rewrite.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(dir.Read("march.qrv"), test::CrLfLines({"B03011950 A", "B03051950 Added"}));
}

TEST(FolderLock, AStaleScratchFileGoesUnlessARewriteHoldsTheLock) {
    test::TempDir dir;
    dir.Write("Temp.fil", std::string(1000, 'x'));
    const int held = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The function returns 0 both when it leaves the file because the folder is locked and, below,
    // when there is nothing left to remove.
    EXPECT_EQ(RemoveStaleScratchFile(dir.File("Temp.fil")), 0);
    EXPECT_TRUE(dir.Exists("Temp.fil")); // a rewrite under way owns it
    ::close(held);
    EXPECT_EQ(RemoveStaleScratchFile(dir.File("Temp.fil")), 0);
    EXPECT_FALSE(dir.Exists("Temp.fil"));
    EXPECT_EQ(RemoveStaleScratchFile(dir.File("Temp.fil")), 0); // none left: nothing to do
}

TEST(FolderLock, TwoRewritesOfOneFolderNeverRunTogether) {
    // The first rewrite stops inside its transform, holding the lock; the second must not get
    // in until it ends.
    test::TempDir dir;
    dir.Write("march.qrv", test::CrLfLines({"B03011950 A"}));
    // firstInside tells the main thread that the first rewrite is inside its transform and holds
    // the lock; go keeps it there until letFirstGo is set.
    std::promise<void> firstInside, letFirstGo;
    std::shared_future<void> go = letFirstGo.get_future().share();
    std::thread first([&] {
        RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"),
                        [&](LineReader& source, LineWriter& out) {
                            firstInside.set_value();
                            go.wait();
                            return AppendLine(source, out);
                        });
    });
    // The second rewrite starts only once the first one holds the lock.
    firstInside.get_future().wait();
    std::atomic<bool> secondInside{false};
    std::thread second([&] {
        RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"),
                        [&](LineReader& source, LineWriter& out) {
                            secondInside = true;
                            return AppendLine(source, out);
                        });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(secondInside) << "two rewrites held the folder at once";
    letFirstGo.set_value();
    first.join();
    second.join();
    // Both added lines are in the file. The second rewrite therefore read what the first one
    // wrote, not the original file.
    EXPECT_EQ(dir.Read("march.qrv"),
              test::CrLfLines({"B03011950 A", "B03051950 Added", "B03051950 Added"}));
}

// A program that must not wait in flock (the desktop program) tries the lock first and hands a
// busy one to its waiter, which takes it or gives the change up with nothing written; a try
// tells a busy lock apart from a failure, and a lock that only guards a clean-up is not waited
// for at all.
TEST(FolderLock, ATryTellsBusyFromFailedAndAWaiterDecidesForAChange) {
    test::TempDir dir;
    const std::string folder = dir.File("D");
    fs::create_directory(folder);
    const std::string march = test::CrLfLines({"B03011950 A"});
    dir.Write("D/march.qrv", march);
    int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const auto release = [&] {
        if (held >= 0)
            ::close(held);
        held = -1;
    };

    FolderLock probe;
    // A try on a held lock returns kFolderBusy without blocking and keeps no descriptor open.
    EXPECT_EQ(probe.TryAcquire(folder), kFolderBusy);
    EXPECT_FALSE(probe.Held());
    EXPECT_EQ(probe.Descriptor(), -1); // nothing kept open that looks like a held lock
    FolderLock missing;
    // A real failure is returned as its errno, here ENOENT for a missing folder, so it is never
    // mistaken for busy.
    EXPECT_EQ(missing.TryAcquire(dir.File("none")), ENOENT);

    // Records each folder the waiter is asked about and leaves the decision to the function set
    // for each step.
    struct Waiter : FolderLockWaiter {
        std::function<int(FolderLock&, const std::string&)> wait;
        std::vector<std::string> folders;
        int Wait(FolderLock& lock, const std::string& folder) override {
            folders.push_back(folder);
            return wait(lock, folder);
        }
    } waiter;
    // Installing returns the earlier waiter, which is put back at the end so later tests see none.
    FolderLockWaiter* const before = InstallFolderLockWaiter(&waiter);
    EXPECT_TRUE(FolderLockWaiterInstalled());
    const DataDirectory directory(folder);
    test::ScriptedPrompter prompter;
    // Each change runs under FinishesWithoutWaiting. A change that blocked in flock instead of
    // asking the waiter fails the test rather than hanging, and release then frees the lock.
    const auto change = [&] {
        return FinishesWithoutWaiting<qv::FileChange>(
            [&] { return ChangeDataFile(directory, EntryKind::Birthday, 3, prompter, AppendLine); },
            release);
    };

    // Given up: nothing written, no scratch file, and the reason says what happened.
    waiter.wait = [](FolderLock&, const std::string&) { return kLockWaitCancelled; };
    // kLockWaitCancelled makes the change Abandoned.
    const qv::FileChange abandoned = change();
    EXPECT_TRUE(abandoned.Abandoned());
    EXPECT_EQ(dir.Read("D/march.qrv"), march);
    EXPECT_FALSE(dir.Exists("D/Temp.fil"));
    EXPECT_EQ(FailureReason(abandoned.error),
              "the change was cancelled while another program was writing to the almanac");
    // The waiter was asked once, for the folder D itself.
    EXPECT_EQ(waiter.folders, (Lines{folder}));

    // An export into the busy folder is written at once, without its clean-up and without the
    // waiter.
    const FileResult exported = FinishesWithoutWaiting<FileResult>(
        [&] { return ReplaceWholeFile(dir.File("D/export.ics"), "calendar", 0600); }, release);
    EXPECT_EQ(exported.error, 0);
    EXPECT_EQ(dir.Read("D/export.ics"), "calendar");
    // The export did not consult the waiter: the list still has one entry.
    EXPECT_EQ(waiter.folders.size(), 1u);

    // Taken once the other program is done: the change goes on as it would have.
    waiter.wait = [&](FolderLock& lock, const std::string& lockFolder) {
        // Inside the waiter the lock is still busy. After release, the second try's result goes
        // back to the change, which then goes ahead.
        EXPECT_EQ(lock.TryAcquire(lockFolder), kFolderBusy);
        release();
        return lock.TryAcquire(lockFolder);
    };
    const qv::FileChange done = change();
    EXPECT_EQ(done.status, qv::FileChange::Status::Done);
    EXPECT_EQ(dir.Read("D/march.qrv"), test::CrLfLines({"B03011950 A", "B03051950 Added"}));
    EXPECT_EQ(waiter.folders.size(), 2u);

    // A free lock never reaches the waiter.
    EXPECT_EQ(change().status, qv::FileChange::Status::Done);
    // The third change found the lock free, so the waiter list did not grow.
    EXPECT_EQ(waiter.folders.size(), 2u);
    InstallFolderLockWaiter(before);
    EXPECT_FALSE(FolderLockWaiterInstalled());
    // None of the three changes showed the user a message.
    EXPECT_TRUE(prompter.messages.empty());
}

// --- Scratch files a killed writer left --------------------------------------------------------

namespace {

// Gives `path` a modification time `seconds` away from now (negative: in the past).
void SetAge(const std::string& path, int seconds) {
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    // Both the access time and the modification time are set. AT_SYMLINK_NOFOLLOW ages a link
    // itself rather than its missing target.
    times[0].tv_sec += seconds;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Fills `folder` with names around a scratch `prefix`; only `prefix` + "Ab12Cd" is stale and
// ours. Returns the names that must stay.
Lines LitterAround(const test::TempDir& dir, const std::string& folder, const std::string& prefix) {
    // Each other name differs in one way from the stale one: one character short, one character
    // long, an underscore, a foreign first letter, a time in the future, a folder and a link.
    const Lines others = {prefix + "Ab12C",        prefix + "Ab12Cd7", prefix + "Ab_2Cd",
                          "x" + prefix + "Ab12Cd", prefix + "Fresh1",  prefix + "Dir123",
                          prefix + "Lnk123"};
    // Only this file has the right name, is a regular file and is an hour old.
    dir.Write(folder + "/" + prefix + "Ab12Cd", "a whole calendar");
    SetAge(dir.File(folder + "/" + prefix + "Ab12Cd"), -3600);
    for (const std::string& name : others) {
        const std::string path = dir.File(folder + "/" + name);
        if (name == prefix + "Dir123")
            fs::create_directory(path);
        else if (name == prefix + "Lnk123")
            fs::create_symlink("elsewhere", path);
        else
            dir.Write(folder + "/" + name, "not stale or not ours");
        // Newer than any lock taken now: a writer that started after it is still busy.
        SetAge(path, name == prefix + "Fresh1" ? 3600 : -3600);
    }
    return others;
}

} // namespace

TEST(StaleScratch, ExportsAndLinkedRewritesClearWhatAKilledWriterLeftAndNothingElse) {
    test::TempDir dir;
    fs::create_directory(dir.File("D"));
    fs::create_directory(dir.File("out"));
    fs::create_directory(dir.File("real"));
    dir.Write("real/july.qrv", test::CrLfLines({"B07041950 A"}));
    ASSERT_EQ(::symlink("../real/july.qrv", dir.File("D/july.qrv").c_str()), 0);
    dir.Write("real/Temp.fil", "the user's own notes");

    // An export into out must clear the stale file that carries the export's own scratch prefix.
    Lines exportStays = LitterAround(dir, "out", kReplaceScratchPrefix);
    ASSERT_TRUE(ReplaceWholeFile(dir.File("out/almanac.ics"), "BEGIN:VCALENDAR\r\n").Ok());
    exportStays.push_back("almanac.ics");
    std::sort(exportStays.begin(), exportStays.end());
    EXPECT_EQ(Names(dir.File("out")), exportStays);

    // A rewrite through the link works in real, so it must clear the stale "Temp.fil." file there
    // and keep the user's Temp.fil.
    Lines linkedStays = LitterAround(dir, "real", "Temp.fil.");
    EXPECT_TRUE(
        RewriteDataFile(dir.File("D/july.qrv"), dir.File("D/Temp.fil"), AppendLine).replaced);
    linkedStays.insert(linkedStays.end(), {"Temp.fil", "july.qrv"});
    std::sort(linkedStays.begin(), linkedStays.end());
    EXPECT_EQ(Names(dir.File("real")), linkedStays);
    EXPECT_EQ(dir.Read("real/Temp.fil"), "the user's own notes");
}

TEST(StaleScratch, TheStartClearsLinkedFoldersUnlessARewriteHoldsTheirLock) {
    test::TempDir dir;
    fs::create_directory(dir.File("D"));
    fs::create_directory(dir.File("real"));
    dir.Write("real/july.qrv", "");
    ASSERT_EQ(::symlink("../real/july.qrv", dir.File("D/july.qrv").c_str()), 0);
    dir.Write("D/Temp.fil", "left by a killed rewrite");
    dir.Write("real/Temp.fil.Ab12Cd", "left by a killed rewrite");
    SetAge(dir.File("real/Temp.fil.Ab12Cd"), -3600);

    // A rewrite in the target's folder holds the lock: its scratch file is not stale.
    const int held = ::open(dir.File("real").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    RemoveStaleScratchFiles(DataDirectory(dir.File("D")));
    EXPECT_TRUE(dir.Exists("real/Temp.fil.Ab12Cd"));
    EXPECT_FALSE(dir.Exists("D/Temp.fil"));
    ::close(held);

    RemoveStaleScratchFiles(DataDirectory(dir.File("D")));
    // Once the lock is gone, the next call clears real down to the month file.
    EXPECT_EQ(Names(dir.File("real")), (Lines{"july.qrv"}));
}

// --- Other people's files ----------------------------------------------------------------------

TEST(ForeignFolders, ALinkToAnotherUsersFileIsNotRewritten) {
    // Giving a file to another user needs root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const uid_t other = nobody->pw_uid;
    struct Case {
        const char* name;
        uid_t targetOwner;
        uid_t folderOwner;
        bool rewritten;
    };
    // A link's target is rewritten only when it belongs to the running user (root here, uid 0) or
    // to the owner of the data folder.
    const Case cases[] = {
        {"the target is another user's", other, 0, false},
        {"the target is the running user's", 0, other, true},
        {"the target is the data folder owner's", other, other, true},
    };
    const std::string before = "a line\nanother line\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        fs::create_directory(dir.File("U"));
        fs::create_directory(dir.File("etc"));
        dir.Write("etc/system.conf", before);
        ASSERT_EQ(::chown(dir.File("etc/system.conf").c_str(), c.targetOwner, 0), 0);
        ASSERT_EQ(::chown(dir.File("U").c_str(), c.folderOwner, 0), 0);
        ASSERT_EQ(::symlink("../etc/system.conf", dir.File("U/july.qrv").c_str()), 0);

        const RewriteResult direct =
            RewriteDataFile(dir.File("U/july.qrv"), dir.File("U/Temp.fil"), AppendLine);
        EXPECT_EQ(direct.replaced, c.rewritten);
        // A refused target reports kForeignLinkTarget as its error and is not replaced.
        EXPECT_EQ(direct.error, c.rewritten ? 0 : kForeignLinkTarget);
        if (c.rewritten)
            continue;
        EXPECT_EQ(dir.Read("etc/system.conf"), before);

        // The tool must fail with status 2 and name the target and both owners in its message.
        const CliRun run = RunTool({"add", "birthday", "07/04/1990", "X", "--dir", dir.File("U")});
        EXPECT_EQ(run.status, 2); // a refused change is an error
        EXPECT_EQ(dir.Read("etc/system.conf"), before);
        EXPECT_NE(run.err.find(dir.File("etc/system.conf") + ", which belongs to nobody, neither "
                                                             "to you (root) nor to the owner of "
                                                             "the data folder (root)"),
                  std::string::npos)
            << run.err;
        // No scratch file is left in either folder.
        EXPECT_EQ(Names(dir.File("U")), (Lines{"july.qrv"}));
        EXPECT_EQ(Names(dir.File("etc")), (Lines{"system.conf"}));
    }
}

// --- Permissions of new files ------------------------------------------------------------------

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Masks off the file type, keeping the permission bits and the special bits.
    return info.st_mode & 07777;
}

// Sets the process's umask for one scope.
class Umask {
public:
    // umask returns the previous mask, which the destructor restores. Copying is deleted, so only
    // one object restores it.
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

} // namespace

TEST(FileModes, NewFilesTakeTheAlmanacsModeWhateverTheUmask) {
    struct Case {
        const char* name;
        mode_t umask;
        mode_t existing; // the mode of the data files there; 0: none there
        mode_t made;
    };
    // New files get 0600, or the mode of a data file already in the folder, whatever the umask.
    // Umask 0277 would otherwise strip the owner's write bit, and 0077 would strip the group bits
    // from 0640.
    const Case cases[] = {
        {"no data file yet, no umask", 0000, 0, 0600},
        {"no data file yet, a strict umask", 0277, 0, 0600},
        {"private data files, no umask", 0000, 0600, 0600},
        {"data files shared with a group", 0077, 0640, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const Umask umask(c.umask);
        const DataDirectory almanac(dir.File("D"));
        fs::create_directory(dir.File("D"));
        if (c.existing != 0) {
            dir.Write("D/march.qrv", test::CrLfLines({"B03011950 A"}));
            ::chmod(dir.File("D/march.qrv").c_str(), c.existing);
        }
        // A month file that add makes, and a calendar exported to a new file.
        const CliRun added =
            RunTool({"add", "birthday", "07/04/1990", "X", "--dir", almanac.Path()});
        EXPECT_EQ(added.status, 0) << added.err;
        // july.qrv did not exist before, so add made it with the folder's mode.
        EXPECT_EQ(ModeOf(dir.File("D/july.qrv")), c.made);
        const CliRun exported =
            RunTool({"export-ical", dir.File("out.ics"), "--dir", almanac.Path()});
        EXPECT_EQ(exported.status, 0) << exported.err;
        // The exported calendar file takes the same mode as the new month file.
        EXPECT_EQ(ModeOf(dir.File("out.ics")), c.made);

        // A replaced file keeps its own mode.
        ::chmod(dir.File("D/july.qrv").c_str(), 0604);
        ::chmod(dir.File("out.ics").c_str(), 0644);
        EXPECT_EQ(RunTool({"add", "birthday", "07/05/1990", "Y", "--dir", almanac.Path()}).status,
                  0);
        EXPECT_EQ(RunTool({"export-ical", dir.File("out.ics"), "--dir", almanac.Path()}).status, 0);
        // A second add and a second export replace the existing files, which keep the modes just
        // set instead of taking the folder's.
        EXPECT_EQ(ModeOf(dir.File("D/july.qrv")), 0604u);
        EXPECT_EQ(ModeOf(dir.File("out.ics")), 0644u);
    }
    // The first start's files are private and writable too.
    test::TempDir dir;
    const Umask umask(0277);
    // Under the same strict umask, CreateAlmanac gives its month and reminder files 0600, so the
    // owner can still write them.
    ASSERT_EQ(CreateAlmanac(DataDirectory(dir.File("first"))), 0);
    EXPECT_EQ(ModeOf(dir.File("first/june.qrv")), 0600u);
    EXPECT_EQ(ModeOf(dir.File("first/remind.qrv")), 0600u);
}

// --- Flushing the folder ---------------------------------------------------------------------

TEST(FolderSync, TheFolderIsFlushedAfterTheRenameAndAFailureIsTold) {
    test::TempDir dir;
    dir.Write("march.qrv", test::CrLfLines({"B03011950 A"}));
    std::vector<std::string> calls;
    const RewriteResult result = RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"),
                                                 AppendLine, FailingFolderSync(&calls));
    // The scratch file is written and flushed, renamed over the target, and only then is the
    // folder flushed.
    EXPECT_EQ(calls, (Lines{"write", "fsync file", "rename", "fsync folder"}));
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(result.error, 0);
    // The folder's EIO goes to syncError, while replaced stays true and error stays 0, because the
    // new content is already in place.
    EXPECT_EQ(result.syncError, EIO);
    EXPECT_EQ(dir.Read("march.qrv"), test::CrLfLines({"B03011950 A", "B03051950 Added"}));

    // The day view's delete tells the user, and the tool's status depends on syncError.
    dir.Write("remind.qrv", "");
    test::ScriptedPrompter prompter;
    test::FixedClock clock({2026, 3, 1});
    CQuorvaneDoc doc(prompter, clock);
    doc.SetDirectory(DataDirectory(dir.Path()));
    ASSERT_TRUE(ShowDay(doc, {2026, 3, 1}));
    const FileOps ops = FailingFolderSync();
    EntryOperations::Ports ports;
    // The day view's delete takes the same failing folder flush through its ports.
    ports.fileOps = &ops;
    ports.confirmDelete = [] { return false; };
    EntryOperations operations(doc, ports);
    const EntryChange change = operations.DeleteSelectedEntry("A");
    EXPECT_EQ(change.outcome, EntryChange::Outcome::Done);
    EXPECT_EQ(change.syncError, EIO);
    // The change is still Done. The only message tells the user about the sync, using
    // DescribeError's text.
    EXPECT_EQ(prompter.messages,
              Lines{"The change was written but the folder could not be synced: " +
                    DescribeError(EIO) + "."});
}

// --- Pipes, devices and very long lines -------------------------------------------------------

TEST(HostileFiles, APipeOrADeviceInPlaceOfADataFileIsRefusedAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* file; // made a pipe
    };
    const Case cases[] = {
        {"show", {"show", "2026-03-05"}, "march.qrv"},
        {"show, the reminder file", {"show", "2026-03-05"}, "remind.qrv"},
        {"add", {"add", "birthday", "3/5/1950", "Ann"}, "march.qrv"},
        {"delete", {"delete", "2026-03-05", "Ann"}, "march.qrv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.Write("march.qrv", test::CrLfLines({"B03051950 Ann"}));
        dir.Write("remind.qrv", "");
        fs::remove(dir.File(c.file));
        // The data file is replaced by a FIFO, which would block an open for reading until a
        // writer appears. FinishesWithoutWaiting together with ReleasePipeReaders turns such a
        // wait into a failure instead of a hang.
        ASSERT_EQ(::mkfifo(dir.File(c.file).c_str(), 0644), 0);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--dir", dir.Path()});
        const CliRun run = FinishesWithoutWaiting<CliRun>(
            [&] { return RunTool(args); }, [&] { ReleasePipeReaders(dir.File(c.file)); });
        EXPECT_NE(run.err.find("it is not a regular file"), std::string::npos) << run.err;
        // Every case must report the pipe, but only a pipe in place of the month file is required
        // to fail the run.
        if (std::string(c.file) == "march.qrv") {
            EXPECT_NE(run.status, 0);
        }
        // The pipe is left in place and no scratch file is made.
        EXPECT_TRUE(fs::is_fifo(dir.File(c.file)));
        EXPECT_FALSE(dir.Exists("Temp.fil"));
    }

    // A link to an endless device is refused the same way, not read until memory runs out.
    test::TempDir dir;
    dir.Write("remind.qrv", "");
    ASSERT_EQ(::symlink("/dev/zero", dir.File("march.qrv").c_str()), 0);
    const CliRun run = RunTool({"show", "2026-03-05", "--dir", dir.Path()});
    // The link to /dev/zero resolves to a device, which is refused before any reading.
    EXPECT_EQ(run.status, 2); // an unreadable month file is an error, not a missing one
    EXPECT_NE(run.err.find("it is not a regular file"), std::string::npos) << run.err;

    // The settings file: a pipe there is not waited on either.
    ASSERT_EQ(::mkfifo(dir.File("Quorvane.conf").c_str(), 0644), 0);
    const int error = FinishesWithoutWaiting<int>(
        [&] { return IniSettingsReader(dir.File("Quorvane.conf")).Error(); },
        [&] { ReleasePipeReaders(dir.File("Quorvane.conf")); });
    // The settings reader reports kNotARegularFile for a pipe instead of waiting on it.
    EXPECT_EQ(error, kNotARegularFile);
}

TEST(HostileFiles, LinesAroundTheLengthLimitAreCopiedThroughExactly) {
    const std::size_t limit = LineReader::kMaxLineLength;
    // The lengths sit just below, at and over kMaxLineLength. They include a lone CR at the cut
    // and a CR right before the line end, so that cutting the line must never move or lose a byte.
    const std::string lines[] = {
        std::string(limit - 1, 'q'),
        std::string(limit, 'q'),
        std::string(limit + 1, 'q'),
        std::string(limit - 1, 'q') + "\r" + std::string(10, 'z'), // a lone CR at the cut
        std::string(limit, 'q') + "\r" + std::string(10, 'z'),
        std::string(limit + 1, 'q') + "\r", // a CR of its own before the line end
        std::string(3 * limit + 7, 'q'),
    };
    for (const std::string& longLine : lines) {
        SCOPED_TRACE("a line of " + std::to_string(longLine.size()) + " bytes");
        test::TempDir dir;
        const std::string content = "B03011950 head\r\n" + longLine + "\r\nB03021950 tail\r\n";
        dir.Write("in.qrv", content);
        LineReader source;
        ASSERT_TRUE(source.Open(dir.File("in.qrv")));
        const int fd = ::open(dir.File("out.qrv").c_str(), O_WRONLY | O_CREAT, 0600);
        {
            LineWriter out(fd);
            std::string_view line;
            std::vector<bool> overlong;
            while (source.Next(line)) {
                // Next returns at most the start of a long line. Overlong marks a line past the
                // limit, and CopyDataLine copies the rest from the reader after the part it was
                // given.
                EXPECT_LT(line.size(), 2 * limit); // never held whole
                overlong.push_back(source.Overlong());
                ASSERT_TRUE(CopyDataLine(source, out, line));
            }
            ASSERT_TRUE(out.Flush());
            // Only the middle line can be overlong, and only when it is longer than the limit: a
            // line of exactly the limit is not.
            EXPECT_EQ(overlong, (std::vector<bool>{false, longLine.size() > limit, false}));
        }
        ::close(fd);
        // EXPECT_TRUE with == keeps gtest from printing the multi-megabyte contents on a failure.
        EXPECT_TRUE(dir.Read("out.qrv") == content);
    }
}

namespace {

// What a rewrite keeps of `content` after its first data line, copied line by line and with the
// bulk copy of plain lines.
std::pair<std::string, std::string> LineByLineAndBulk(const std::string& content) {
    test::TempDir dir;
    dir.Write("in.qrv", content);
    std::string results[2];
    // Pass 0 copies line by line until NextDataLine gives an empty view. Pass 1 hands the first
    // line to CopyRestOfFile, so both outputs can be compared.
    for (int bulk = 0; bulk < 2; ++bulk) {
        LineReader source;
        EXPECT_TRUE(source.Open(dir.File("in.qrv")));
        const std::string out = "out" + std::to_string(bulk) + ".qrv";
        const int fd = ::open(dir.File(out).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        {
            LineWriter writer(fd);
            std::string_view line = NextDataLine(source);
            if (bulk == 1) {
                EXPECT_TRUE(CopyRestOfFile(source, writer, line));
            } else {
                for (; !line.empty(); line = NextDataLine(source))
                    EXPECT_TRUE(CopyDataLine(source, writer, line));
            }
            EXPECT_TRUE(writer.Flush());
        }
        ::close(fd);
        results[bulk] = dir.Read(out);
    }
    return {results[0], results[1]};
}

} // namespace

// The bulk copy of plain lines writes exactly what copying line by line writes, whatever lies
// between the plain lines and wherever the read buffer's end falls.
TEST(HostileFiles, TheBulkCopyOfARewriteMatchesTheLineByLineCopy) {
    const std::string plain = "B03051950 Someone\r\n";
    const std::string odd[] = {
        "\r\n",                                                    // an empty line
        "\n",                                                      // an empty line with a bare LF
        "B03061950 bare LF\n",                                     // a bare LF end
        "B03071950 a lone\rCR inside\r\n",                         // a lone CR in the line
        "B03081950 two CRs\r\r\n",                                 // a CR before the line end's
        "\r\r\n",                                                  // a line that is one CR
        std::string(LineReader::kMaxLineLength + 5, 'q') + "\r\n", // an overlong line
        "B03091950 no line end",                                   // a last line without an end
    };
    // The fixed seed keeps the trailing run's length, 30000 to 30099 lines, the same on every run.
    std::mt19937 random(7);
    for (const std::string& oddLine : odd) {
        // Plain runs around the odd line, long enough to cross several read buffers, with the
        // odd line at a few places, among them right at a buffer's end.
        for (const std::size_t plainLines :
             {std::size_t{0}, std::size_t{1}, std::size_t{13107}, std::size_t{40000}}) {
            std::string content = "S03011900 first\r\n";
            for (std::size_t i = 0; i < plainLines; ++i)
                content += plain;
            content += oddLine;
            for (std::size_t i = 0; i < 30000 + random() % 100; ++i)
                content += i % 7 == 0 ? "B0305" + std::to_string(1900 + i % 100) + " x\r\n" : plain;
            if (!oddLine.ends_with('\n'))
                content += "\r\n" + oddLine; // the line without an end goes last
            const auto [lineByLine, bulk] = LineByLineAndBulk(content);
            EXPECT_TRUE(bulk == lineByLine) << "odd line of " << oddLine.size() << " bytes after "
                                            << plainLines << " plain lines";
            // More than half the input must come through, so that two equally empty outputs cannot
            // pass as equal.
            EXPECT_GT(bulk.size(), content.size() / 2);
        }
    }
}

TEST(HostileFiles, AnOverlongLineIsNeverShownAndSurvivesAddAndDelete) {
    test::TempDir dir;
    // The entry's text alone is three times the length limit, so the line is always overlong.
    const std::string longLine = "B03051950 " + std::string(3 * LineReader::kMaxLineLength, 'x');
    const std::string before = test::CrLfLines({longLine, "B03051960 Short"});
    dir.Write("march.qrv", before);
    dir.Write("remind.qrv", "");

    const CliRun show = RunTool({"show", "2026-03-05", "--dir", dir.Path()});
    EXPECT_EQ(show.status, 0);
    EXPECT_NE(show.out.find("Short"), std::string::npos);
    // The overlong entry is left out of the day shown, while the short one on the same day
    // appears.
    EXPECT_EQ(show.out.find("xxxx"), std::string::npos);

    // Add and delete both rewrite march.qrv, and each must copy the overlong line through
    // unchanged.
    EXPECT_EQ(RunTool({"add", "birthday", "3/6/1970", "New", "--dir", dir.Path()}).status, 0);
    EXPECT_TRUE(dir.Read("march.qrv") ==
                test::CrLfLines({longLine, "B03051960 Short", "B03061970 New"}));
    EXPECT_EQ(RunTool({"delete", "2026-03-05", "Short", "--dir", dir.Path()}).status, 0);
    EXPECT_TRUE(dir.Read("march.qrv") == test::CrLfLines({longLine, "B03061970 New"}));
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

// --- Continuation lines that belong to nobody ---------------------------------------------------

TEST(StrayContinuationLines, ANewEntryNeverAdoptsOne) {
    test::TempDir dir;
    // "B03151980Cstray" has the continuation marker C but no head line of its own above it.
    dir.Write("march.qrv", test::CrLfLines({"B03141970 Anna", "B03151980Cstray note kept by hand",
                                            "B03201990 Carl"}));
    dir.Write("remind.qrv", test::CrLfLines({"R0101    Cstray reminder line", "R0201     B"}));

    EXPECT_EQ(RunTool({"add", "birthday", "03/15/1980", "Berta", "--dir", dir.Path()}).status, 0);
    // The new Berta line goes after the stray line, so the stray line is never read as Berta's
    // continuation.
    EXPECT_EQ(dir.Read("march.qrv"),
              test::CrLfLines({"B03141970 Anna", "B03151980Cstray note kept by hand",
                               "B03151980 Berta", "B03201990 Carl"}));
    const CliRun deleted = RunTool({"delete", "2026-03-15", "Berta", "--dir", dir.Path()});
    EXPECT_EQ(deleted.status, 0);
    // Deleting Berta removes only Berta's own head line and leaves the stray line in place.
    EXPECT_EQ(deleted.out, "Deleted from " + dir.File("march.qrv") + ":\nB03151980 Berta\n");
    EXPECT_EQ(
        dir.Read("march.qrv"),
        test::CrLfLines({"B03141970 Anna", "B03151980Cstray note kept by hand", "B03201990 Carl"}));

    // A reminder goes first, but after a stray line at the top.
    EXPECT_EQ(RunTool({"add", "reminder", "01/01", "New", "--dir", dir.Path()}).status, 0);
    // The new reminder goes right below the stray line at the top, so the stray line keeps its
    // place instead of following the new head line.
    EXPECT_EQ(dir.Read("remind.qrv"),
              test::CrLfLines({"R0101    Cstray reminder line", "R0101     New", "R0201     B"}));
}

TEST(StrayContinuationLines, AnEditedReminderMovesToTheTop) {
    test::TempDir dir;
    dir.Write("in.qrv", test::CrLfLines({"R0101     First", "R0301     Edited", "R0301    Cmore"}));
    EntryInput input;
    input.kind = EntryKind::Reminder;
    input.startMonth = "6";
    input.startDay = "1";
    // Start month 6 and day 1 give the head line "R0601     Edited later".
    const NewEntry entry = ComposeEntry(input, {"Edited later"});
    LineReader source;
    ASSERT_TRUE(source.Open(dir.File("in.qrv")));
    const int fd = ::open(dir.File("out.qrv").c_str(), O_WRONLY | O_CREAT, 0600);
    {
        LineWriter out(fd);
        // MergeEntry drops the old head line "R0301     Edited" and its continuation "R0301
        // Cmore", and writes the composed reminder first, ahead of the reminder that came before
        // it.
        ASSERT_TRUE(MergeEntry(source, out, entry, "R0301     Edited"));
        ASSERT_TRUE(out.Flush());
    }
    ::close(fd);
    EXPECT_EQ(dir.Read("out.qrv"), test::CrLfLines({"R0601     Edited later", "R0101     First"}));
}

// --- The data folder of the command-line tool ---------------------------------------------------

TEST(CliDataFolder, AMissingFolderIsNamedAndNeverCreated) {
    test::TempDir dir;
    const std::string missing = dir.File("gone");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> stored;
        std::string shown; // the folder as the message names it
    };
    // A line break in the folder's name is shown as \x0a, which keeps the message on one line.
    const Case cases[] = {
        {"add with --dir",
         {"add", "birthday", "3/5", "Ann", "--dir", missing},
         std::nullopt,
         missing + "/"},
        {"add with the stored setting", {"add", "birthday", "3/5", "Ann"}, missing, missing + "/"},
        {"a relative setting holding a line break",
         {"add", "reminder", "3/5", "Ann"},
         std::string("quorv\ndata"),
         "quorv\\x0adata/"},
        {"show", {"show", "2026-03-05", "--dir", missing}, std::nullopt, missing + "/"},
        {"delete", {"delete", "2026-03-05", "Ann", "--dir", missing}, std::nullopt, missing + "/"},
    };
    const fs::path workingFolder = fs::current_path();
    // The working folder becomes the temp folder, so the relative setting resolves inside it and
    // the empty listing covers it. The old working folder is restored at the end.
    fs::current_path(dir.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunTool(c.args, "", c.stored);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("the data folder " + c.shown + " cannot be used: it does not exist"),
                  std::string::npos)
            << run.err;
        // The message also points to --dir.
        EXPECT_NE(run.err.find("--dir DIR"), std::string::npos);
        EXPECT_EQ(Names(dir.Path()), Lines{}); // nothing made, here or anywhere below
    }
    fs::current_path(workingFolder);
}

// --- Entry text --------------------------------------------------------------------------------

TEST(EntryText, ControlCharactersAreRefusedButTabsKept) {
    test::TempDir dir;
    // WriteEmptyAlmanac provides the march.qrv contents to compare against.
    dir.WriteEmptyAlmanac();
    const std::string before = dir.Read("march.qrv");
    // NUL, an escape sequence, DEL and BEL each come on standard input through the "-" text. The
    // tool and the editor form must both refuse them.
    for (const std::string& text : {std::string("nul\0byte", 8), std::string("esc\x1b[31m"),
                                    std::string("del\x7f"), std::string("bell\a")}) {
        SCOPED_TRACE(text);
        const CliRun run = RunTool({"add", "birthday", "3/5/1950", "-", "--dir", dir.Path()}, text);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("control character"), std::string::npos);
        EXPECT_EQ(dir.Read("march.qrv"), before);

        test::ScriptedPrompter prompter;
        test::FixedClock clock({2026, 3, 5});
        EntryEditorForm form(DataDirectory(dir.Path()), prompter, clock);
        form.fields.kind = EntryKind::Birthday;
        form.fields.birthdayDay = 5;
        form.fields.birthdayMonth = 3;
        form.fields.birthdayYear = 1950;
        form.Open();
        // A control character in any line keeps the form open, and kControlCharacterText is shown
        // once.
        EXPECT_FALSE(form.PressOk({"first line", text}).close);
        EXPECT_EQ(prompter.messages, Lines{kControlCharacterText});
        // Apply with the same text writes nothing either.
        form.Apply({text});
        EXPECT_EQ(dir.Read("march.qrv"), before);
    }
    // A tab is accepted and written as it is.
    EXPECT_EQ(RunTool({"add", "birthday", "3/5/1950", "-", "--dir", dir.Path()}, "a\tb").status, 0);
    EXPECT_EQ(dir.Read("march.qrv"), test::CrLfLines({"B03051950 a\tb"}));
}

// --- Dates and the day's selection ----------------------------------------------------------

TEST(CalendarRules, TheYear2000IsALeapYear) {
    struct Case {
        int year;
        int februaryDays;
    };
    // 2000 is the one century year of the almanac's years (1970..2037), and a leap year.
    const Case cases[] = {{2000, 29}, {1972, 29}, {1999, 28}, {2024, 29}, {2036, 29}, {2037, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(CalendarDate::DaysInMonth(c.year, 2), c.februaryDays);
        EXPECT_EQ(CalendarDate::IsLeapYear(c.year), c.februaryDays == 29);
    }
    test::TempDir dir;
    dir.Write("february.qrv", test::CrLfLines({"B02291960 Leap baby"}));
    dir.Write("remind.qrv", "");
    // The tool must take 29 February 2000 as a valid day and show the birthday on it.
    const CliRun run = RunTool({"show", "2000-02-29", "--dir", dir.Path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Leap baby"), std::string::npos);
}

TEST(CalendarRules, TheToolTakesTheLastDayOfAMonthAndOneDayRanges) {
    struct Case {
        std::vector<std::string> args;
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {{"add", "birthday", "12/31/1999", "Eve"}, "december.qrv", "B12311999 Eve"},
        {{"add", "birthday", "2/29/2024", "Leap"}, "february.qrv", "B02292024 Leap"},
        {{"add", "event", "4/30/2020", "Month end"}, "april.qrv", "S04302020 Month end"},
        {{"add", "reminder", "12/31", "--until", "1/31", "Winter"},
         "remind.qrv",
         "R12310131 Winter"},
        {{"add", "reminder", "--any-month", "5-5", "Fifth"}, "remind.qrv", "R00050005 Fifth"},
        {{"add", "reminder", "--any-month", "31-31", "Last"}, "remind.qrv", "R00310031 Last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::TempDir dir;
        dir.WriteEmptyAlmanac();
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--dir", dir.Path()});
        const CliRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(dir.Read(c.file), test::CrLfLines({c.line}));
    }
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    dir.Write("december.qrv", test::CrLfLines({"B12311999 Eve"}));
    // A show on the last valid day, 2037-12-31, succeeds.
    EXPECT_EQ(RunTool({"show", "2037-12-31", "--dir", dir.Path()}).status, 0);
    // A delete on 2030-12-31 finds the 1999 birthday by its month and day and leaves the file
    // empty.
    EXPECT_EQ(RunTool({"delete", "2030-12-31", "Eve", "--dir", dir.Path()}).status, 0);
    EXPECT_EQ(dir.Read("december.qrv"), "");
}

TEST(DaySelection, HeadOnlyLinesAndLinesAfterAnEmptyLineAreNotShown) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    // A head line with a blank marker and no text is not shown, so the empty birthday and the
    // empty event vanish.
    dir.Write("march.qrv", test::CrLfLines({"B03051950 ", "S03051990 ", "B03051960 Shown"}));
    // In remind.qrv an empty line hides the reminder that follows it.
    dir.Write("remind.qrv", test::CrLfLines({"R0305     Reminder", "", "R0305     Hidden"}));
    test::ScriptedPrompter prompter;
    const LoadedDay loaded = ReadDay(DataDirectory(dir.Path()), {2026, 3, 5}, prompter);
    // The day is loaded directly through ReadDay, without the tool, so the entry lists themselves
    // can be compared.
    ASSERT_EQ(loaded.status, LoadedDay::Status::Loaded);
    EXPECT_EQ(loaded.day.birthdays.Lines(), Lines{"B03051960 Shown"});
    EXPECT_TRUE(loaded.day.events.IsEmpty());
    EXPECT_EQ(loaded.day.reminders.Lines(), Lines{"R0305     Reminder"});
}
