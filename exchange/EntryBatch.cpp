#include "exchange/EntryBatch.h"

#include "ports/Prompter.h"
#include "store/DataDirectory.h"
#include "store/LineReader.h"
#include "text/Translation.h"

#include <map>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace qv {

namespace {

// Merges all `entries` into one data file's lines, each placed as the editor places a new
// entry. The merges before the last go through in-memory copies of the file.
bool MergeEntries(LineReader& source, LineWriter& out,
                  const std::vector<const NewEntry*>& entries) {
    LineReader* current = &source;
    std::unique_ptr<LineReader> copy;
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        const int fd = ::memfd_create("quorvane-entries", MFD_CLOEXEC);
        if (fd < 0)
            return false;
        auto next = std::make_unique<LineReader>();
        next->Adopt(fd); // closes it in every case
        LineWriter memory(fd);
        if (!MergeEntry(*current, memory, *entries[i], "") || !memory.Flush() ||
            current->Error() != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
            return false;
        copy = std::move(next);
        current = copy.get();
    }
    return MergeEntry(*current, out, *entries.back(), "") && current->Error() == 0;
}

} // namespace

std::string BatchChangeError(const FileChange& change, int month, int readError) {
    const std::string reason = change.status == FileChange::Status::Declined
                                   ? Tr("it could not be opened or created")
                               : readError != 0 ? FailureReason(readError)
                                                : FailureReason(change.error);
    // Translators: {1} is a month's number, {2} why its entries could not be added.
    return change.path.empty() ? TrFormat("month {1}: {2}", {std::to_string(month), reason})
                               : change.path + ": " + reason;
}

EntryBatchResult AddEntries(const DataDirectory& directory, Prompter& prompter,
                            const std::vector<NewEntry>& entries, const FileOps& ops) {
    // By data file: month 0 is the reminder file. A new entry goes before the entries it ties
    // with, so each file takes its entries last to first to keep their order.
    std::map<int, std::vector<const NewEntry*>> byFile;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        byFile[entry->kind == EntryKind::Reminder ? 0 : entry->month].push_back(&*entry);

    EntryBatchResult result;
    for (const auto& fileAndEntries : byFile) {
        // Named copies: a lambda may not capture a structured binding with every compiler.
        const int month = fileAndEntries.first;
        const std::vector<const NewEntry*>& fileEntries = fileAndEntries.second;
        const EntryKind kind = month == 0 ? EntryKind::Reminder : EntryKind::SpecialEvent;
        const FileChange change = ChangeDataFile(
            directory, kind, month, prompter,
            [&](LineReader& source, LineWriter& out) {
                return MergeEntries(source, out, fileEntries);
            },
            ops, MissingFile::Create); // the user asked for the change: no question
        if (change.status != FileChange::Status::Done) {
            result.error = BatchChangeError(change, month);
            return result;
        }
        result.added += static_cast<int>(fileEntries.size());
        result.notSynced = result.notSynced || change.syncError != 0;
    }
    return result;
}

} // namespace qv
