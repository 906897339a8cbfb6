#include "exchange/BirthdayImport.h"

#include "ports/Prompter.h"
#include "store/DataDirectory.h"
#include "store/DataFileChange.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <map>
#include <memory>
#include <set>
#include <sys/mman.h>
#include <unistd.h>

namespace qv {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The name as one storable line: control characters (which a data file line cannot hold)
// become blanks.
std::string StorableName(std::string_view name) {
    std::string line(name);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
            c = ' ';
    return std::string(Trimmed(line));
}

// What makes two birthdays the same: month, day and name.
std::string BirthdayKey(int month, int day, std::string_view name) {
    return TwoDigits(month) + TwoDigits(day) + std::string(name);
}

// Merges all `entries` into one month file's lines, each placed as the editor places a new
// entry. The merges before the last go through in-memory copies of the file.
bool MergeEntries(LineReader& source, LineWriter& out,
                  const std::vector<const NewEntry*>& entries) {
    LineReader* current = &source;
    std::unique_ptr<LineReader> copy;
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        const int fd = ::memfd_create("quorvane-import", MFD_CLOEXEC);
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

std::vector<BirthdayCandidate> PlanBirthdayImport(const std::vector<VCardContact>& contacts,
                                                  const std::vector<StoredEntry>& almanac) {
    std::set<std::string> known;
    for (const StoredEntry& stored : almanac)
        if (stored.kind == EntryKind::Birthday)
            known.insert(BirthdayKey(stored.fileMonth, record::Day(stored.firstLine),
                                     Trimmed(text::Decode(record::Text(stored.firstLine)))));

    std::vector<BirthdayCandidate> candidates;
    candidates.reserve(contacts.size());
    for (const VCardContact& contact : contacts) {
        BirthdayCandidate candidate;
        candidate.name = StorableName(contact.name);
        if (!contact.birthday) {
            candidate.reason =
                contact.birthdayProblem.empty() ? "no birthday" : contact.birthdayProblem;
        } else if (candidate.name.empty()) {
            candidate.reason = "no name";
        } else {
            const VCardBirthday& birthday = *contact.birthday;
            const int year = birthday.year.value_or(0);
            candidate.entry =
                MakeNewEntry(EntryKind::Birthday,
                             TwoDigits(birthday.month) + TwoDigits(birthday.day) + FourDigits(year),
                             ' ', {candidate.name}, birthday.month, birthday.day, year);
            candidate.whenText = TwoDigits(birthday.month) + "/" + TwoDigits(birthday.day) +
                                 (birthday.year ? "/" + FourDigits(year) : "");
            const bool isNew =
                known.insert(BirthdayKey(birthday.month, birthday.day, candidate.name)).second;
            candidate.state =
                isNew ? BirthdayCandidate::State::New : BirthdayCandidate::State::Present;
        }
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

BirthdayImportCounts CountCandidates(const std::vector<BirthdayCandidate>& candidates) {
    BirthdayImportCounts counts;
    for (const BirthdayCandidate& candidate : candidates) {
        switch (candidate.state) {
        case BirthdayCandidate::State::New:
            ++counts.added;
            break;
        case BirthdayCandidate::State::Present:
            ++counts.present;
            break;
        case BirthdayCandidate::State::NoBirthday:
            ++counts.noBirthday;
            break;
        }
    }
    return counts;
}

BirthdayImportResult ImportBirthdays(const DataDirectory& directory, Prompter& prompter,
                                     const std::vector<NewEntry>& entries, const FileOps& ops) {
    std::map<int, std::vector<const NewEntry*>> byMonth;
    for (const NewEntry& entry : entries)
        byMonth[entry.month].push_back(&entry);

    BirthdayImportResult result;
    for (const auto& monthAndEntries : byMonth) {
        // Named copies: a lambda may not capture a structured binding with every compiler.
        const int month = monthAndEntries.first;
        const std::vector<const NewEntry*>& monthEntries = monthAndEntries.second;
        const FileChange change = ChangeDataFile(
            directory, EntryKind::Birthday, month, prompter,
            [&](LineReader& source, LineWriter& out) {
                return MergeEntries(source, out, monthEntries);
            },
            ops, MissingFile::Create);
        if (change.status != FileChange::Status::Done) {
            const std::string reason = change.status == FileChange::Status::Declined
                                           ? "it could not be opened or created"
                                           : FailureReason(change.error);
            result.error = (change.path.empty() ? "month " + std::to_string(month) : change.path) +
                           ": " + reason;
            return result;
        }
        result.added += static_cast<int>(monthEntries.size());
        result.notSynced = result.notSynced || change.syncError != 0;
    }
    return result;
}

} // namespace qv
