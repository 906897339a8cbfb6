#include "store/DataFileChange.h"

#include "ports/Prompter.h"
#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/FolderLock.h"
#include "store/LineReader.h"
#include "text/Translation.h"

#include <cctype>
#include <cerrno>

namespace qv {

std::string DataFileFor(const DataDirectory& directory, EntryKind kind, int month) {
    if (kind == EntryKind::Reminder)
        return directory.ReminderFilePath();
    if (month < 1 || month > DataDirectory::kMonths)
        return {};
    return directory.MonthFilePath(month);
}

FileChange ChangeDataFile(const DataDirectory& directory, EntryKind kind, int month,
                          Prompter& prompter, const RewriteTransform& transform, const FileOps& ops,
                          MissingFile missing) {
    FileChange change;
    change.path = DataFileFor(directory, kind, month);
    if (change.path.empty()) {
        change.error = EINVAL;
        return change;
    }
    // A missing file is created (after the user agreed) before anything else is made, so that
    // a declined file leaves no scratch file behind.
    {
        const std::string createFolder =
            kind == EntryKind::Reminder ? std::string() : directory.Path();
        LineReader probe;
        if (!OpenDataFileForReading(change.path, MissingFileQuestion(change.path), createFolder,
                                    prompter, probe, missing == MissingFile::Ask)) {
            change.status = FileChange::Status::Declined;
            return change;
        }
    }
    // A link that leads to another user's file is refused with the names of all concerned.
    std::string refusal;
    if ((change.error = CheckLinkTargetOwner(change.path, FolderOf(directory.ScratchFilePath()),
                                             &refusal)) != 0) {
        prompter.ShowMessage(refusal, MessageIcon::Stop);
        change.status = FileChange::Status::Declined;
        return change;
    }
    const RewriteResult rewrite =
        RewriteDataFile(change.path, directory.ScratchFilePath(), transform, ops);
    change.status = rewrite.replaced ? FileChange::Status::Done : FileChange::Status::Failed;
    change.error = rewrite.error;
    change.syncError = rewrite.syncError;
    if (change.syncError != 0)
        prompter.ShowMessage(NotSyncedMessage(change.syncError), MessageIcon::Exclamation);
    return change;
}

std::string FailureReason(int error) {
    if (error == kDataFileKeptChanging)
        return Tr("the file kept changing while it was being saved");
    if (error == kLockWaitCancelled)
        return Tr("the change was cancelled while another program was writing to the almanac");
    return DescribeError(error);
}

std::string NoChangesMessage(int error) {
    std::string text = Tr(kNoChangesText);
    if (error == 0)
        return text;
    std::string reason = FailureReason(error);
    if (!reason.empty())
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    // Translators: {1} is the message above, {2} the reason, begun with a capital letter.
    return TrFormat("{1}\n{2}.", {text, reason});
}

std::string NotSyncedMessage(int error) {
    // Translators: {1} is why the folder could not be synced.
    return TrFormat("The change was written but the folder could not be synced: {1}.",
                    {DescribeError(error)});
}

std::string UnableToSaveMessage(const std::string& path, int error) {
    if (error == 0)
        return TrFormat("Unable to save {1}.", {path});
    // Translators: {1} is a file, {2} why it could not be saved.
    return TrFormat("Unable to save {1}: {2}.", {path, FailureReason(error)});
}

std::string NoChangesToFileMessage(const std::string& path, int error) {
    if (path.empty())
        return NoChangesMessage(error);
    return std::string(Tr(kNoChangesText)) + "\n" + UnableToSaveMessage(path, error);
}

} // namespace qv
