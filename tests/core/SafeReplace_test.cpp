#include "store/DataDirectory.h"
#include "store/EntryWriter.h"
#include "store/LineReader.h"
#include "store/SafeReplace.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {

// Copies every line and adds one at the end.
bool AppendLine(LineReader& source, LineWriter& out) {
    // Reads until Next reports no more lines. It returns false at the first refused WriteLine so
    // the rewrite sees that the transform stopped, then adds the line every test expects last. For
    // example, the one-line file "B03011950 A" becomes two lines.
    std::string_view line;
    while (source.Next(line))
        if (!out.WriteLine(line))
            return false;
    return out.WriteLine("B03051950 Added");
}

// Input for 5 March 1950, from which the full-disk and read-only tests compose an entry that lands
// in march.qrv.
EntryInput MarchFifth() {
    EntryInput input;
    input.birthdayMonth = "3";
    input.birthdayDay = "5";
    input.birthdayYear = "1950";
    return input;
}

// The stat result is not checked, so on failure info stays zeroed and this yields 0.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The 07777 mask drops the file-type bits, so the result can be compared with plain modes such
    // as 0640.
    return info.st_mode & 07777;
}

// A small file system of its own (root only), for a real full disk and a read-only folder.
class SmallFileSystem {
public:
    // The folder is created even without root, so the tests can still write into it and the
    // read-only test can fall back to chmod.
    explicit SmallFileSystem(const std::string& folder, const char* size) : folder_(folder) {
        std::filesystem::create_directory(folder_);
        if (::geteuid() != 0) {
            reason_ = "needs root to mount a file system";
            return;
        }
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0)
            reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        else
            mounted_ = true;
    }
    // MNT_DETACH detaches the mount even if something below it is still open. Only a mount this
    // object made is undone.
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    // Remounts the same tmpfs in place. A false result lets the caller fall back to permission
    // bits.
    bool MakeReadOnly() {
        return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string folder_;
    // Set only after mount succeeded; Reason stays empty in that case.
    bool mounted_ = false;
    std::string reason_;
};

} // namespace

// Checks that a 0640 file keeps its mode after replacement. A stale Temp.fil that is a symlink
// must be removed rather than followed, so "elsewhere" still holds "keep".
TEST(SafeReplace, ReplacesTheFileAndKeepsItsMode) {
    test::TempDir dir;
    dir.Write("march.qrv", test::CrLfLines({"B03011950 A"}));
    ::chmod(dir.File("march.qrv").c_str(), 0640);
    // A stale scratch file (here a link to a file elsewhere) is removed, never written through.
    dir.Write("elsewhere", "keep");
    // ASSERT stops the test here, because without the link the later checks prove nothing.
    ASSERT_EQ(::symlink(dir.File("elsewhere").c_str(), dir.File("Temp.fil").c_str()), 0);

    const RewriteResult result =
        RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"), AppendLine);
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(dir.Read("march.qrv"), test::CrLfLines({"B03011950 A", "B03051950 Added"}));
    EXPECT_EQ(ModeOf(dir.File("march.qrv")), 0640u);
    EXPECT_EQ(dir.Read("elsewhere"), "keep");
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

// The link target is relative to the link's own folder. The new content must land at
// real/march.qrv, while data/march.qrv stays a link and neither folder keeps a scratch file.
TEST(SafeReplace, ALinkedDataFileIsReplacedAtItsTarget) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("data"));
    std::filesystem::create_directory(dir.File("real"));
    dir.Write("real/march.qrv", test::CrLfLines({"B03011950 A"}));
    ASSERT_EQ(::symlink("../real/march.qrv", dir.File("data/march.qrv").c_str()), 0);

    const RewriteResult result =
        RewriteDataFile(dir.File("data/march.qrv"), dir.File("data/Temp.fil"), AppendLine);
    EXPECT_TRUE(result.replaced);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("data/march.qrv")));
    EXPECT_EQ(dir.Read("real/march.qrv"), test::CrLfLines({"B03011950 A", "B03051950 Added"}));
    EXPECT_FALSE(dir.Exists("data/Temp.fil"));
    EXPECT_FALSE(dir.Exists("real/Temp.fil"));
}

TEST(SafeReplace, FailuresLeaveTheDataFileAsItWas) {
    struct Fault {
        const char* name;
        FileOps ops;
        int error;
    };
    const FileOps& real = SystemFileOps();
    const auto failWith = [](int error) {
        return [error](auto...) {
            errno = error;
            return -1;
        };
    };
    int writes = 0;
    const Fault faults[] = {
        {"the first write", {failWith(ENOSPC), real.fsync, real.rename}, ENOSPC},
        {"a later write",
         {[&](int fd, const void* data, std::size_t size) -> ssize_t {
              // The first call writes at most 100 bytes, a short write, and the second call fails.
              // Expecting EFBIG shows the rewrite issued another write for the rest rather than
              // taking the short one as complete.
              if (++writes > 1) {
                  errno = EFBIG;
                  return -1;
              }
              return ::write(fd, data, size < 100 ? size : 100); // a short write first
          },
          real.fsync, real.rename},
         EFBIG},
        {"the flush to the disk", {real.write, failWith(EIO), real.rename}, EIO},
        {"the rename", {real.write, real.fsync, failWith(EACCES)}, EACCES},
    };
    // Big enough for several buffers, so that writes happen while the file is being read.
    std::string before;
    // 1000 + i % 9000 always gives four digits, so each line is 34 bytes and the file is 30000 ×
    // 34 = 1,020,000 bytes.
    for (int i = 0; i < 30000; ++i)
        before += "B0301" + std::to_string(1000 + i % 9000) + " A line of text to copy\r\n";
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        writes = 0;
        test::TempDir dir;
        dir.Write("march.qrv", before);
        const RewriteResult result =
            RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"), AppendLine, fault.ops);
        EXPECT_FALSE(result.replaced);
        EXPECT_EQ(result.error, fault.error);
        // EXPECT_TRUE on == keeps a mismatch from printing a megabyte of text, which EXPECT_EQ
        // would do.
        EXPECT_TRUE(dir.Read("march.qrv") == before);
        EXPECT_FALSE(dir.Exists("Temp.fil"));
    }
}

TEST(SafeReplace, AReadErrorNeverReplacesWithAShortCopy) {
    test::TempDir dir;
    std::string before;
    for (int i = 0; i < 40000; ++i) // more than one read buffer
        before += "B03011950 line " + std::to_string(i) + "\r\n";
    dir.Write("march.qrv", before);
    // Copies until the reader stops, as any transform would; the reader fails halfway because
    // its descriptor is swapped for a folder's.
    const auto failingRead = [&](LineReader& source, LineWriter& out) {
        std::string_view line;
        // One line is read first, so the swap happens after the reader has already filled a buffer
        // from the real file.
        source.Next(line);
        const int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
        ::dup2(folder, source.Descriptor());
        ::close(folder);
        while (source.Next(line))
            out.WriteLine(line);
        return true;
    };
    const RewriteResult result =
        RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"), failingRead);
    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(result.error, EISDIR);
    EXPECT_TRUE(dir.Read("march.qrv") == before);
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

// The first run rewrites march.qrv mid-copy. The rewrite must see the change, run the transform
// again on the new content, and keep B in the result.
TEST(SafeReplace, AFileChangedMeanwhileIsRewrittenFromItsNewContent) {
    test::TempDir dir;
    dir.Write("march.qrv", test::CrLfLines({"B03011950 A"}));
    int runs = 0;
    const auto changedOnce = [&](LineReader& source, LineWriter& out) {
        if (++runs == 1) // another program saves the file while it is being copied
            dir.Write("march.qrv", test::CrLfLines({"B03011950 A", "B03021950 B"}));
        return AppendLine(source, out);
    };
    RewriteResult result =
        RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"), changedOnce);
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(dir.Read("march.qrv"),
              test::CrLfLines({"B03011950 A", "B03021950 B", "B03051950 Added"}));

    // A file that keeps changing is left to the other program.
    const auto alwaysChanged = [&](LineReader& source, LineWriter& out) {
        // Every run appends C, so the file never settles.
        dir.Write("march.qrv", dir.Read("march.qrv") + "B03031950 C\r\n");
        return AppendLine(source, out);
    };
    // Two appended C lines mean the transform runs exactly twice before the rewrite gives up with
    // kDataFileKeptChanging and leaves the other program's version in place.
    const std::string expected = dir.Read("march.qrv") + "B03031950 C\r\nB03031950 C\r\n";
    result = RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"), alwaysChanged);
    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(result.error, kDataFileKeptChanging);
    EXPECT_EQ(dir.Read("march.qrv"), expected);
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

// A folder at the data path must give EISDIR and be left as it is.
TEST(SafeReplace, ADataFileReplacedByAFolderIsRefused) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("march.qrv"));
    const RewriteResult result =
        RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"), AppendLine);
    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(result.error, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("march.qrv")));
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

// 64 KiB of tmpfs less 40 KiB of filler leaves less room than the 600 × 60 = 36000 bytes of entry
// text. WriteEntry must then report Failed with ENOSPC and keep the old file.
TEST(SafeReplace, ARealFullDiskKeepsTheOldFile) {
    test::TempDir dir;
    SmallFileSystem small(dir.File("small"), "64k");
    // Without root, or where mounting is refused, there is no real full disk, so the test is
    // skipped.
    if (!small.Mounted())
        GTEST_SKIP() << "full disk not tried: " << small.Reason();
    const std::string before = test::CrLfLines({"B03011950 A", "B03101940 C"});
    dir.Write("small/march.qrv", before);
    dir.Write("small/filler", std::string(40 * 1024, 'x'));

    // The entry is written through the writer, with text enough to overflow the disk.
    std::vector<std::string> text(600, std::string(60, 't'));
    const NewEntry entry = ComposeEntry(MarchFifth(), text);
    test::ScriptedPrompter prompter;
    const FileChange result = WriteEntry(DataDirectory(dir.File("small")), prompter, entry, "");
    EXPECT_EQ(result.status, FileChange::Status::Failed);
    EXPECT_EQ(result.error, ENOSPC);
    EXPECT_EQ(dir.Read("small/march.qrv"), before);
    EXPECT_FALSE(dir.Exists("small/Temp.fil"));
}

TEST(SafeReplace, AReadOnlyFolderKeepsTheOldFile) {
    test::TempDir dir;
    SmallFileSystem small(dir.File("small"), "1m");
    const std::string before = test::CrLfLines({"B03011950 A"});
    dir.Write("small/march.qrv", before);
    int expected = EROFS;
    // A read-only remount gives EROFS. Otherwise a non-root user gets EACCES from a 0555 folder.
    // Root is skipped, since permission bits do not stop it.
    if (!small.Mounted() || !small.MakeReadOnly()) {
        if (::geteuid() == 0)
            GTEST_SKIP() << "read-only folder not tried: " << small.Reason();
        ::chmod(dir.File("small").c_str(), 0555); // permission bits hold for other users
        expected = EACCES;
    }
    const NewEntry entry = ComposeEntry(MarchFifth(), {"N"});
    test::ScriptedPrompter prompter;
    const FileChange result = WriteEntry(DataDirectory(dir.File("small")), prompter, entry, "");
    EXPECT_EQ(result.status, FileChange::Status::Failed);
    EXPECT_EQ(result.error, expected);
    EXPECT_EQ(dir.Read("small/march.qrv"), before);
    EXPECT_FALSE(dir.Exists("small/Temp.fil"));
}

// A 0444 file must make RewriteDataFile refuse with EACCES and leave both content and mode
// unchanged.
TEST(SafeReplace, AWriteProtectedDataFileIsNotReplaced) {
    // The folder is writable, so the rename alone would replace the file; a file without any
    // write permission is the user's protection of it, and holds for root too.
    test::TempDir dir;
    const std::string before = test::CrLfLines({"B03011950 A"});
    dir.Write("march.qrv", before);
    ::chmod(dir.File("march.qrv").c_str(), 0444);
    const RewriteResult result =
        RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"), AppendLine);
    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(result.error, EACCES);
    EXPECT_EQ(dir.Read("march.qrv"), before);
    EXPECT_EQ(ModeOf(dir.File("march.qrv")), 0444u);
    EXPECT_FALSE(dir.Exists("Temp.fil"));

    ::chmod(dir.File("march.qrv").c_str(), 0644);
    // With write permission restored, the same call succeeds, showing the earlier refusal came
    // from the file's mode alone.
    EXPECT_TRUE(RewriteDataFile(dir.File("march.qrv"), dir.File("Temp.fil"), AppendLine).replaced);
}
