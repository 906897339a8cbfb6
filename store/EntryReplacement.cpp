/*
 * Stores an edited entry in one of two ways. If its kind and month still name the same data file
 * as `oldPlace`, a single rewrite replaces it there. If they name another file, the new copy is
 * written first, and the old copy is deleted only after that write is Done, so a failure leaves
 * two copies rather than none. PlaceOfLine finds the old file from the first line, and
 * OldCopyLeftMessage words the case where the deletion did not succeed.
 */
#include "store/EntryReplacement.h"

#include "store/RecordLine.h"
#include "text/Translation.h"

namespace qv {

StoredPlace PlaceOfLine(std::string_view firstLine) {
    // An empty line or an unknown letter falls back to Birthday, and the month comes from the
    // line's month field.
    const std::optional<EntryKind> kind = KindOfLetter(firstLine.empty() ? '\0' : firstLine[0]);
    return {kind.value_or(EntryKind::Birthday), record::Month(firstLine)};
}

EntryReplacement ReplaceEntry(const DataDirectory& directory, Prompter& prompter,
                              const NewEntry& entry, const std::string& replacedFirstLine,
                              StoredPlace oldPlace, const FileOps& ops) {
    EntryReplacement result;
    // A new entry (empty `replacedFirstLine`) never counts as moved, so it takes the
    // single-rewrite path with nothing to replace.
    const bool moved =
        !replacedFirstLine.empty() && DataFileFor(directory, entry.kind, entry.month) !=
                                          DataFileFor(directory, oldPlace.kind, oldPlace.month);
    if (!moved) {
        result.write = WriteEntry(directory, prompter, entry, replacedFirstLine, ops);
        return result;
    }
    result.write = WriteEntry(directory, prompter, entry, std::string_view(), ops);
    // If the write is not Done, `removal` stays empty, so OldCopyLeft reports false.
    if (result.write.status == FileChange::Status::Done)
        result.removal = DeleteEntry(directory, prompter, oldPlace.kind, oldPlace.month,
                                     replacedFirstLine, result.removedLines, ops);
    return result;
}

std::string OldCopyLeftMessage(const std::string& path, int error) {
    // An error of 0 gives the message without a reason.
    if (error == 0)
        return TrFormat("The entry was saved, but the old one could not be removed from {1}. Both "
                        "copies remain.",
                        {path});
    // Translators: {1} is a data file, {2} why the old entry could not be removed from it.
    return TrFormat("The entry was saved, but the old one could not be removed from {1}: {2}. Both "
                    "copies remain.",
                    {path, FailureReason(error)});
}

} // namespace qv
