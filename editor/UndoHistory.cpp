/*
 * Records undo steps for the data folder's twelve month files and reminder file, and plays them
 * back. A snapshot holds each file's stamp and bytes; after a command, the files whose stamp and
 * bytes differ become one step with their before and after contents, named from the lines added
 * and removed. BeginStep and EndStep bracket a command: a rewrite watcher re-reads each file just
 * before this program first rewrites it, and only those files are recorded. Undo and Redo move the
 * newest step between the done and undone lists, writing only files that still hold the content
 * the step expects. The oldest steps are dropped past kMaxHeldBytes.
 */
#include "editor/UndoHistory.h"

#include "ports/Prompter.h"
#include "store/DataFileChange.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <unistd.h>

namespace qv {

namespace {

// Indices 0 to 11 are the month files 1 to 12, and index 12 is the reminder file; for example,
// index 0 gives MonthFilePath(1).
constexpr int kReminderIndex = DataDirectory::kMonths; // after the twelve month files

std::string PathOf(const DataDirectory& directory, int index) {
    return index == kReminderIndex ? directory.ReminderFilePath()
                                   : directory.MonthFilePath(index + 1);
}

// The whole content read from an open descriptor from its start; none on a read error.
std::optional<std::string> ReadAll(int fd) {
    std::string bytes;
    char buffer[1 << 16];
    off_t offset = 0;
    for (;;) {
        // pread with an explicit offset reads from the file's start, whatever the descriptor's
        // position.
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        // An interrupted read is retried at the same offset.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        // At end of file an empty file gives an empty string, not none.
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

FolderSnapshot::File ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A file that cannot be opened, such as a missing one, gives a default File with no bytes.
    if (fd < 0)
        return {};
    // Stamped before reading: a change while reading gives the file another stamp than this.
    FolderSnapshot::File file;
    file.stamp = StampOf(fd);
    file.bytes = ReadAll(fd);
    ::close(fd);
    return file;
}

// The file's non-empty lines as views into `bytes`, without the CR of CR LF and sorted; for
// example "b\r\n\r\na" gives {"a", "b"}. Blank lines never count as a change.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    // Sorted so that set_difference can compare the line lists as multisets.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lines of `a` that `b` does not hold (as many times as `a` holds them more often).
std::vector<std::string_view> Missing(const std::vector<std::string_view>& a,
                                      const std::vector<std::string_view>& b) {
    std::vector<std::string_view> out;
    // For example, a = {x, x, y} and b = {x} give {x, y}.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// The entry a set of lines names: the text of its first line (a continuation line only when
// nothing else changed).
std::string EntryName(const std::vector<std::string_view>& lines) {
    // `lines` must not be empty; callers check this before naming. The name is decoded and quoted.
    const auto first = std::find_if(lines.begin(), lines.end(), [](std::string_view line) {
        return !record::IsContinuation(line);
    });
    const std::string_view line = first != lines.end() ? *first : lines.front();
    return "\"" + text::Decode(record::Text(line)) + "\"";
}

// Counts entry heads only, so a three-line entry counts as one.
std::size_t EntryCount(const std::vector<std::string_view>& lines) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(),
                      [](std::string_view line) { return !record::IsContinuation(line); }));
}

} // namespace

FolderSnapshot TakeSnapshot(const DataDirectory& directory) {
    FolderSnapshot snapshot;
    snapshot.folder = directory.Path();
    // One File per index from 0 to 12, in order, so a file's position is the index PathOf takes.
    for (int index = 0; index <= kReminderIndex; ++index)
        snapshot.files.push_back(ReadFile(PathOf(directory, index)));
    return snapshot;
}

std::size_t UndoHistory::Step::Bytes() const {
    std::size_t bytes = 0;
    // The memory a step holds: the after bytes, plus the before bytes when there are any.
    for (const FileChange& file : files)
        bytes += file.after.size() + (file.before ? file.before->size() : 0);
    return bytes;
}

void UndoHistory::Record(const FolderSnapshot& before, const std::string& action) {
    // No filter: each changed file is recorded, whichever program changed it.
    RecordFiles(before, action, nullptr);
}

void UndoHistory::RecordFiles(const FolderSnapshot& before, const std::string& action,
                              const std::vector<bool>* only) {
    const DataDirectory directory(before.folder);
    Step step;
    step.folder = before.folder;
    std::vector<std::string_view> removed;
    std::vector<std::string_view> added;
    for (int index = 0; index < static_cast<int>(before.files.size()); ++index) {
        const FolderSnapshot::File& was = before.files[static_cast<std::size_t>(index)];
        // `only` has one flag per snapshot file, set by StepWatcher when this program rewrote it.
        if (only != nullptr && !(*only)[static_cast<std::size_t>(index)])
            continue; // not rewritten by this program: another program's change
        const std::string path = PathOf(directory, index);
        // A change replaces the file or writes to it, either of which changes its stamp: the
        // files a command left alone are not read again.
        if (StampOf(path) == was.stamp)
            continue;
        std::optional<std::string> now = ReadFile(path).bytes;
        // A file that is now unreadable or missing, or that has the same bytes, records nothing.
        if (!now || now == was.bytes)
            continue;
        // `before` stays empty when the file was missing or unreadable at the snapshot.
        step.files.push_back({index, was.bytes, std::move(*now)});
    }
    if (step.files.empty())
        return;
    // Static, so that views into it outlive the loop; a missing before compares as an empty file.
    static const std::string kNone;
    for (const FileChange& file : step.files) {
        // Views into the step's own strings, which outlive the names worked out below.
        const std::vector<std::string_view> old = LinesOf(file.before ? *file.before : kNone);
        const std::vector<std::string_view> fresh = LinesOf(file.after);
        for (std::string_view line : Missing(old, fresh))
            removed.push_back(line);
        for (std::string_view line : Missing(fresh, old))
            added.push_back(line);
    }
    // Several added entries with nothing removed also fall through to "Change". For example, one
    // new entry with two lines gives "Add", and a changed line gives "Edit" named by the removed
    // one.
    if (!action.empty())
        step.name = action;
    else if (removed.empty() && EntryCount(added) <= 1 && !added.empty())
        // Translators: the name of a step to undo; {1} is the entry's text in quotes.
        step.name = TrFormat("Add {1}", {EntryName(added)});
    else if (added.empty() && EntryCount(removed) <= 1 && !removed.empty())
        step.name = TrFormat("Delete {1}", {EntryName(removed)});
    else if (!removed.empty())
        step.name = TrFormat("Edit {1}", {EntryName(removed)});
    else
        step.name = TrIn("undo step", "Change"); // the same lines in another order
    // A new step empties the redo list, because those steps expect contents this step has
    // replaced.
    undone_.clear();
    done_.push_back(std::move(step));
    KeepWithinLimit();
}

void UndoHistory::KeepWithinLimit() {
    // For example, steps of 5, 4 and 3 units under a limit of 6: 12 drops the 5, 7 drops the 4,
    // and 3 stays.
    std::size_t held = 0;
    for (const Step& step : done_)
        held += step.Bytes();
    std::size_t dropped = 0;
    // `dropped + 1 < size` keeps the newest step even when it alone exceeds the limit.
    while (held > kMaxHeldBytes && dropped + 1 < done_.size()) // the newest step always stays
        held -= done_[dropped++].Bytes();
    done_.erase(done_.begin(), done_.begin() + static_cast<std::ptrdiff_t>(dropped));
}

std::string UndoHistory::ChangedSinceMessage(const std::string& path, bool redo) {
    // Translators: {1} is a data file.
    return redo ? TrFormat("Redo refused: {1} has changed since (another program or window "
                           "changed it), and that change would be lost. Nothing was changed.",
                           {path})
                : TrFormat("Undo refused: {1} has changed since (another program or window "
                           "changed it), and that change would be lost. Nothing was changed.",
                           {path});
}

bool UndoHistory::Apply(const Step& step, bool redo, Prompter& prompter) {
    const DataDirectory directory(step.folder);
    // Every file is checked first, so that a refused step changes none of them.
    for (const FileChange& file : step.files) {
        // Undo expects the after bytes and redo the before bytes, with a missing before read as
        // empty. A file that cannot be read has no bytes, so it never matches.
        const std::string expected = redo ? file.before.value_or(std::string()) : file.after;
        if (ReadFile(PathOf(directory, file.index)).bytes != expected) {
            prompter.ShowMessage(ChangedSinceMessage(PathOf(directory, file.index), redo),
                                 MessageIcon::Exclamation);
            return false;
        }
    }
    for (const FileChange& file : step.files) {
        const std::string& from = redo ? file.before.value_or(std::string()) : file.after;
        const std::string& to = redo ? file.after : file.before.value_or(std::string());
        bool changedMeanwhile = false;
        // Checked again under the folder's lock, where nothing can come between the check and
        // the replace.
        const auto transform = [&](LineReader& source, LineWriter& out) {
            const std::optional<std::string> now = ReadAll(source.Descriptor());
            changedMeanwhile = now != from;
            return !changedMeanwhile && out.WriteEndedLines(to);
        };
        // ChangeDataFile picks the file by kind and month: Reminder for the reminder file, and
        // Birthday with month index + 1 for a month file.
        const bool reminders = file.index == kReminderIndex;
        const qv::FileChange change =
            ChangeDataFile(directory, reminders ? EntryKind::Reminder : EntryKind::Birthday,
                           reminders ? 0 : file.index + 1, prompter, transform);
        // On a failure the loop stops at this file. Files written before it stay written, and Move
        // leaves the step in its list.
        if (change.status == qv::FileChange::Status::Done)
            continue;
        // Declined, not-found and abandoned changes show no message here.
        if (changedMeanwhile)
            prompter.ShowMessage(ChangedSinceMessage(change.path, redo), MessageIcon::Exclamation);
        else if (change.status == qv::FileChange::Status::Failed && !change.Abandoned())
            prompter.ShowMessage(UnableToSaveMessage(change.path, change.error),
                                 MessageIcon::Exclamation);
        return false;
    }
    return true;
}

UndoHistory::~UndoHistory() {
    // Puts back the previous rewrite watcher if this one is still installed.
    StopWatching();
}

void UndoHistory::BeginStep(const DataDirectory& directory) {
    // A second BeginStep before EndStep takes a new snapshot but keeps the watcher it installed,
    // so the previous watcher is still the one restored.
    begun_ = TakeSnapshot(directory);
    rewritten_.assign(begun_->files.size(), false);
    if (!watching_)
        previousWatcher_ = WatchRewrites(&watcher_);
    watching_ = true;
}

void UndoHistory::StopWatching() {
    if (watching_)
        WatchRewrites(previousWatcher_);
    watching_ = false;
}

// The first rewrite of each file in a step replaces its snapshot with the content the rewrite
// starts from. Other programs' earlier changes then fall outside the step, and later rewrites keep
// that first content.
void UndoHistory::StepWatcher::BeforeRewrite(const std::string& dataFilePath) {
    if (!history_.begun_)
        return;
    FolderSnapshot& begun = *history_.begun_;
    const DataDirectory directory(begun.folder);
    for (std::size_t index = 0; index < begun.files.size(); ++index) {
        if (history_.rewritten_[index] ||
            PathOf(directory, static_cast<int>(index)) != dataFilePath)
            continue;
        // The folder's lock is held: this is what the rewrite reads.
        begun.files[index] = ReadFile(dataFilePath);
        history_.rewritten_[index] = true;
    }
}

void UndoHistory::EndStep(const std::string& action) {
    // The snapshot and flags are moved out before recording, so the history is free for the next
    // BeginStep; without BeginStep nothing is recorded.
    StopWatching();
    if (!begun_)
        return;
    const FolderSnapshot before = std::move(*begun_);
    begun_.reset();
    const std::vector<bool> rewritten = std::move(rewritten_);
    rewritten_.clear();
    RecordFiles(before, action, &rewritten);
}

bool UndoHistory::Move(std::vector<Step>& from, std::vector<Step>& to, bool redo,
                       Prompter& prompter) {
    // The step moves to the other list only when it was applied, so a refused step stays where it
    // was and can be tried again.
    if (from.empty() || !Apply(from.back(), redo, prompter))
        return false;
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

bool UndoHistory::Undo(Prompter& prompter) {
    return Move(done_, undone_, false, prompter);
}

bool UndoHistory::Redo(Prompter& prompter) {
    return Move(undone_, done_, true, prompter);
}

} // namespace qv
