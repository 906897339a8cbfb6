#pragma once

#include "store/DataDirectory.h"
#include "store/FileStamp.h"
#include "store/SafeReplace.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class Prompter;

// The bytes of a data folder's thirteen data files at one moment.
struct FolderSnapshot {
    struct File {
        std::optional<std::string> bytes; // none when the file could not be read (missing)
        FileStamp stamp; // of the file read: the same stamp later, and it holds the same bytes
    };
    std::string folder;
    std::vector<File> files; // the month files 1..12, then remind.qrv
};
FolderSnapshot TakeSnapshot(const DataDirectory& directory);

// The changes made to the data files in this run, to be taken back (undone) and made again
// (redone) in order. A step holds the whole content of each file it changed, before and after;
// undoing it puts the earlier content back through the same safe replace every change uses,
// but only while the file still holds exactly what the step left there: a file that another
// program or window changed since is never written over, and the undo is refused naming it.
class UndoHistory {
public:
    // Records what changed in the data files since `before` (taken before the change) as one
    // step named after the entry it added, changed or removed ("Delete \"Grandmother\"");
    // `action` names a change of many entries ("Import"). Nothing is recorded when no file
    // changed. A new step drops the steps that were undone.
    void Record(const FolderSnapshot& before, const std::string& action = {});
    // The same around a change of this program: BeginStep takes the files of `directory` as
    // they are now; EndStep records as one step what this program's rewrites changed since, each
    // file taken again just before its first rewrite, under the folder's lock. So a change that
    // waited while another program wrote (or an editor left open meanwhile) records its own
    // lines only, and taking it back never takes the other program's lines with it. EndStep
    // without a step begun records nothing.
    void BeginStep(const DataDirectory& directory);
    void EndStep(const std::string& action = {});

    UndoHistory() = default;
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    bool CanUndo() const { return !done_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    // What the next undo and redo take back or make again ("Delete \"Grandmother\""); empty
    // when there is none.
    std::string UndoName() const { return done_.empty() ? std::string() : done_.back().name; }
    std::string RedoName() const { return undone_.empty() ? std::string() : undone_.back().name; }

    // Takes the last step back (Undo) or makes the last undone step again (Redo). False when
    // nothing was changed; the user has been told why through `prompter`.
    bool Undo(Prompter& prompter);
    bool Redo(Prompter& prompter);

    // The whole content held for all steps; the oldest steps go once it passes this.
    static constexpr std::size_t kMaxHeldBytes = std::size_t{256} << 20;

    // "<path> has changed since; the undo would write over that change. Nothing was changed."
    static std::string ChangedSinceMessage(const std::string& path, bool redo);

private:
    struct FileChange {
        int index = 0; // in FolderSnapshot::files
        std::optional<std::string> before;
        std::string after;
    };
    struct Step {
        std::string name;
        std::string folder;
        std::vector<FileChange> files;
        std::size_t Bytes() const;
    };
    // Puts `to` in place of `from` in each file of `step`, after checking that every file still
    // holds `from`.
    static bool Apply(const Step& step, bool redo, Prompter& prompter);
    // Applies the last step of `from` and moves it over to `to`.
    static bool Move(std::vector<Step>& from, std::vector<Step>& to, bool redo, Prompter& prompter);
    void KeepWithinLimit();
    // Records the changes of the files in `only` (indexes in FolderSnapshot::files), or of all.
    void RecordFiles(const FolderSnapshot& before, const std::string& action,
                     const std::vector<bool>* only);

    // Takes a file of the step under way again as this program's rewrite is about to start
    // from it.
    class StepWatcher final : public RewriteWatcher {
    public:
        explicit StepWatcher(UndoHistory& history) : history_(history) {}
        void BeforeRewrite(const std::string& dataFilePath) override;

    private:
        UndoHistory& history_;
    };
    void StopWatching();

    std::vector<Step> done_;
    std::vector<Step> undone_;
    std::optional<FolderSnapshot> begun_; // the files before the step under way
    std::vector<bool> rewritten_;         // which of them the step has rewritten so far
    StepWatcher watcher_{*this};
    bool watching_ = false;
    RewriteWatcher* previousWatcher_ = nullptr;
};

} // namespace qv
