#include "exchange/BirthdayImport.h"

#include "exchange/EntryBatch.h"
#include "store/DataDirectory.h"
#include "store/DataFileChange.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <unordered_set>

namespace qv {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The longest name a day can show: longer lines are never shown, so such a name, stored, would
// be added again by every import.
constexpr std::size_t kLongestName = LineReader::kMaxLineLength - record::kHeadLength;

// Decodes the UTF-8 character at `i` (the names come out of the reader as valid UTF-8) and
// advances `i` past it.
char32_t NextCharacter(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) {
        return at < text.size() ? static_cast<unsigned char>(text[at]) & 0x3Fu : 0u;
    };
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xF0) {
        c = ((lead & 0x07u) << 18) | (byte(i + 1) << 12) | (byte(i + 2) << 6) | byte(i + 3);
        length = 4;
    } else if (lead >= 0xE0) {
        c = ((lead & 0x0Fu) << 12) | (byte(i + 1) << 6) | byte(i + 2);
        length = 3;
    } else if (lead >= 0xC0) {
        c = ((lead & 0x1Fu) << 6) | byte(i + 1);
        length = 2;
    }
    i = std::min(text.size(), i + length);
    return c;
}

// The embedding, override and isolate controls: stored in a name they would reorder the text
// shown after it, in the day view and in a terminal alike.
bool IsBidiControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Characters that show nothing on their own: blanks, zero-width and format characters,
// variation selectors, fillers and tags.
bool IsInvisible(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0xAD || c == 0x34F || c == 0x61C ||
           c == 0x115F || c == 0x1160 || c == 0x1680 || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// The name as one storable line: control characters (which a data file line cannot hold)
// become blanks and the direction controls go.
std::string StorableName(std::string_view name) {
    std::string line;
    line.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t start = i;
        const char32_t c = NextCharacter(name, i);
        if (c < 0x20 || c == 0x7F)
            line += ' ';
        else if (!IsBidiControl(c))
            line.append(name.substr(start, i - start));
    }
    return std::string(Trimmed(line));
}

std::string LongNameProblem() {
    // Translators: {1} is a number of mebibytes.
    return TrFormat("the name is longer than the longest line a day shows ({1} MiB)",
                    {std::to_string(LineReader::kMaxLineLength / (std::size_t{1024} * 1024))});
}

// Why a storable name cannot be imported; empty when it can.
std::string NameProblem(std::string_view name) {
    if (name.empty())
        return Tr("no name");
    if (name.size() > kLongestName)
        return LongNameProblem();
    for (std::size_t i = 0; i < name.size();)
        if (!IsInvisible(NextCharacter(name, i)))
            return {};
    return Tr("the name is empty once its invisible characters are removed");
}

// A name as a summary or preview shows it: a very long one cut short.
std::string ShownName(std::string_view name) {
    constexpr std::size_t kShown = 80;
    if (name.size() <= kShown)
        return std::string(name);
    std::size_t end = kShown;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end; // not inside a character
    return std::string(name.substr(0, end)) + "\u2026";
}

// What makes two entries of one month file the same: kind, day and first line's text, read as
// the day view shows it.
std::string EntryKey(char kindLetter, int day, std::string_view storedText) {
    std::string key;
    key += kindLetter;
    key += TwoDigits(day);
    text::AppendDecoded(key, Trimmed(storedText));
    return key;
}

std::string EntryKey(const NewEntry& entry) {
    return EntryKey(KindLetter(entry.kind), entry.day, record::Text(entry.lines.front()));
}

// The kinds a month file holds entries of, as indices of per-kind tables.
constexpr std::array<EntryKind, 2> kMonthKinds = {EntryKind::Birthday, EntryKind::SpecialEvent};

int KindIndex(char letter) {
    for (std::size_t i = 0; i < kMonthKinds.size(); ++i)
        if (KindLetter(kMonthKinds[i]) == letter)
            return static_cast<int>(i);
    return -1;
}

// The keys of entries looked for in one month file, with a quick test first so that most lines
// of a large file cost neither decoding nor a lookup: a key's kind, day, length and first and
// last character of its text mark one bit of a filter. A line of plain ASCII text (the text is
// then its own decoding) whose bit is not set cannot hold a wanted key.
class WantedKeys {
public:
    void Add(const std::string& key) {
        if (KindIndex(key[0]) < 0)
            return;
        filter_[Bit(key[0], record::ReadNumber(key, 1, 2), std::string_view(key).substr(3))] = true;
        keys_.insert(key);
    }
    bool Empty() const { return keys_.empty(); }

    // Reads the month file once and calls found(key) for each wanted key that a first line of
    // it gives. Every line counts, also those after an empty line: a rewrite keeps them.
    template <typename Found> void Scan(LineReader& file, Found&& found) const {
        std::string key;
        file.ForEachLine([&](std::string_view line) {
            if (line.size() < record::kHeadLength || record::IsContinuation(line) ||
                KindIndex(line[0]) < 0)
                return true;
            const std::string_view text = Trimmed(record::Text(line));
            if (!filter_[Bit(line[0], record::Day(line), text)] && IsAscii(text))
                return true;
            key.clear();
            key += line[0];
            key += TwoDigits(record::Day(line));
            text::AppendDecoded(key, text);
            if (keys_.contains(key))
                found(key);
            return true;
        });
    }

private:
    static constexpr std::size_t kFilterBits = 1 << 20;

    // Eight bytes at a time: every line that misses the filter is tested.
    static bool IsAscii(std::string_view text) {
        std::uint64_t high = 0;
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, sizeof word);
            high |= word;
        }
        for (; i < text.size(); ++i)
            high |= static_cast<unsigned char>(text[i]);
        return (high & 0x8080808080808080ULL) == 0;
    }
    static std::size_t Bit(char kind, int day, std::string_view text) {
        std::size_t h = static_cast<unsigned char>(kind);
        h = h * 31 + static_cast<std::size_t>(day);
        h = h * 1000003 + text.size();
        if (!text.empty()) {
            h = h * 131 + static_cast<unsigned char>(text.front());
            h = h * 131 + static_cast<unsigned char>(text.back());
        }
        h ^= h >> 17;
        h *= 0x9E3779B97F4A7C15ull;
        return (h >> 20) % kFilterBits;
    }

    std::vector<bool> filter_ = std::vector<bool>(kFilterBits);
    std::unordered_set<std::string> keys_;
};

// New entries of one kind waiting for their place during one pass over a month file. An entry's
// place is the editor's: before the first line of its kind whose day and year are at least its
// own; at the latest right after the first run of lines of its kind; else at the end. Kept by
// day, each day by year, so that finding the entries a line is the place of costs at most one
// look per day of the month however many entries wait.
class PendingEntries {
public:
    struct Item {
        const NewEntry* entry;
        std::size_t order; // in the import's list
    };

    explicit PendingEntries(char letter) : letter_(letter) {}
    char Letter() const { return letter_; }

    void Add(const NewEntry* entry, std::size_t order) {
        days_[static_cast<std::size_t>(std::clamp(entry->day, 0, 31))].items.push_back(
            {entry, order});
        ++waiting_;
    }
    void SortByYear() {
        for (Day& day : days_)
            std::stable_sort(day.items.begin(), day.items.end(), [](const Item& a, const Item& b) {
                return a.entry->year < b.entry->year;
            });
    }
    bool Empty() const { return waiting_ == 0; }

    // Moves the entries whose place is right before `line`, a first line of this kind, to `due`.
    void TakeReachedBy(std::string_view line, std::vector<Item>& due) {
        const int lastDay = std::clamp(record::Day(line), 0, 31);
        const int year = record::Year(line);
        for (int d = 0; d <= lastDay && waiting_ > 0; ++d) {
            Day& day = days_[static_cast<std::size_t>(d)];
            while (day.next < day.items.size() && day.items[day.next].entry->year <= year) {
                due.push_back(day.items[day.next++]);
                --waiting_;
            }
        }
    }
    void TakeAll(std::vector<Item>& due) {
        for (Day& day : days_) {
            for (; day.next < day.items.size(); ++day.next)
                due.push_back(day.items[day.next]);
        }
        waiting_ = 0;
    }

private:
    struct Day {
        std::vector<Item> items;
        std::size_t next = 0;
    };
    char letter_;
    std::array<Day, 32> days_{};
    std::size_t waiting_ = 0;
};

bool WriteEntryLines(LineWriter& out, const NewEntry& entry) {
    for (const std::string& line : entry.lines)
        if (!out.WriteLine(line))
            return false;
    return true;
}

// Copies `source` to `out` with every entry of `entries` at its place, in one pass. Empty lines
// are dropped and every other line is copied unchanged and in order, as a single merge does.
bool MergeAll(LineReader& source, LineWriter& out, const std::vector<const NewEntry*>& entries) {
    std::array<PendingEntries, kMonthKinds.size()> pending = {
        PendingEntries(KindLetter(kMonthKinds[0])), PendingEntries(KindLetter(kMonthKinds[1]))};
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (const int kind = KindIndex(KindLetter(entries[i]->kind)); kind >= 0)
            pending[static_cast<std::size_t>(kind)].Add(entries[i], i);
    for (PendingEntries& kind : pending)
        kind.SortByYear();
    // Per kind: the kind letter of the last line passed, and whether its first run has ended.
    std::array<char, kMonthKinds.size()> previous{};
    std::array<bool, kMonthKinds.size()> runEnded{};
    const auto waiting = [&] {
        return std::any_of(pending.begin(), pending.end(),
                           [](const PendingEntries& kind) { return !kind.Empty(); });
    };

    std::vector<PendingEntries::Item> due;
    std::string_view line = NextDataLine(source);
    while (waiting()) {
        // Never directly before a continuation line: it would become the new entry's own.
        if (!record::IsContinuation(line)) {
            for (std::size_t k = 0; k < pending.size(); ++k) {
                due.clear();
                if (line.empty() || runEnded[k])
                    pending[k].TakeAll(due);
                else if (line[0] == pending[k].Letter())
                    pending[k].TakeReachedBy(line, due);
                std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
                    if (a.entry->day != b.entry->day)
                        return a.entry->day < b.entry->day;
                    if (a.entry->year != b.entry->year)
                        return a.entry->year < b.entry->year;
                    return a.order < b.order;
                });
                for (const PendingEntries::Item& item : due)
                    if (!WriteEntryLines(out, *item.entry))
                        return false;
            }
        }
        if (line.empty() || !waiting())
            break;
        for (std::size_t k = 0; k < pending.size(); ++k)
            if (!runEnded[k])
                previous[k] = line[0];
        if (!CopyDataLine(source, out, line))
            return false;
        line = NextDataLine(source);
        for (std::size_t k = 0; k < pending.size(); ++k)
            if (!line.empty() && previous[k] == pending[k].Letter() && line[0] != previous[k])
                runEnded[k] = true;
    }
    return CopyRestOfFile(source, out, line);
}

// The entries of one month file that are not in it yet, each once, into `missing`; counts those
// left out. The errno value of a failed read, else 0.
int FindMissingEntries(LineReader& source, const std::vector<const NewEntry*>& entries,
                       std::vector<const NewEntry*>& missing, int& present) {
    WantedKeys wanted;
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const NewEntry* entry : entries) {
        keys.push_back(EntryKey(*entry));
        wanted.Add(keys.back());
    }
    // The scan reads through a second descriptor of the same open file; the source has read
    // nothing yet and starts again from the beginning afterwards.
    std::unordered_set<std::string> known;
    {
        const int copy = ::fcntl(source.Descriptor(), F_DUPFD_CLOEXEC, 0);
        if (copy < 0)
            return errno;
        LineReader scan;
        scan.Adopt(copy);
        wanted.Scan(scan, [&](const std::string& key) { known.insert(key); });
        if (scan.Error() != 0)
            return scan.Error();
        if (::lseek(source.Descriptor(), 0, SEEK_SET) != 0)
            return errno;
    }
    missing.clear();
    present = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (known.insert(keys[i]).second)
            missing.push_back(entries[i]);
        else
            ++present;
    }
    return 0;
}

std::string WhenText(int month, int day, std::optional<int> year) {
    return TwoDigits(month) + "/" + TwoDigits(day) + (year ? "/" + FourDigits(*year) : "");
}

// A contact's date of one kind and the text its entry would hold.
struct DatedName {
    EntryKind kind;
    std::string text; // the storable name, after "Anniversary: " for an anniversary
    std::optional<VCardBirthday> date;
    std::string dateProblem; // why there is no usable date
    bool tooLong = false;    // the text is the beginning of a name too long to store
};

BirthdayCandidate PlanEntry(const DatedName& dated, int currentYear,
                            std::unordered_set<std::string>& seen) {
    BirthdayCandidate candidate;
    candidate.kind = dated.kind;
    candidate.name = dated.text;
    const bool named =
        dated.text.size() >
        (dated.kind == EntryKind::Birthday ? 0 : std::string_view(kAnniversaryPrefix).size());
    const std::string nameProblem = !named          ? Tr("no name")
                                    : dated.tooLong ? LongNameProblem()
                                                    : NameProblem(dated.text);
    if (!dated.date) {
        candidate.reason = dated.dateProblem;
    } else if (!nameProblem.empty()) {
        candidate.reason = nameProblem;
        if (named)
            candidate.state = BirthdayCandidate::State::Refused;
    } else if (dated.date->year && *dated.date->year > currentYear) {
        // Translators: {1} is a year.
        candidate.reason =
            dated.kind == EntryKind::Birthday
                ? TrFormat("the birth year {1} is after this year",
                           {std::to_string(*dated.date->year)})
                : TrFormat("the year {1} is after this year", {std::to_string(*dated.date->year)});
    } else {
        const VCardBirthday& date = *dated.date;
        const int year = date.year.value_or(0);
        candidate.entry =
            MakeNewEntry(dated.kind, TwoDigits(date.month) + TwoDigits(date.day) + FourDigits(year),
                         ' ', {dated.text}, date.month, date.day, year);
        candidate.whenText = WhenText(date.month, date.day, date.year);
        const bool isNew = seen.insert(TwoDigits(date.month) + EntryKey(candidate.entry)).second;
        candidate.state = isNew ? BirthdayCandidate::State::New : BirthdayCandidate::State::Present;
    }
    if (candidate.state == BirthdayCandidate::State::Refused)
        candidate.name = ShownName(candidate.name);
    return candidate;
}

} // namespace

std::vector<BirthdayCandidate> PlanBirthdayImport(const std::vector<VCardContact>& contacts,
                                                  int currentYear) {
    std::unordered_set<std::string> seen; // month and entry key
    std::vector<BirthdayCandidate> candidates;
    std::vector<BirthdayCandidate> anniversaries;
    candidates.reserve(contacts.size());
    for (const VCardContact& contact : contacts) {
        const std::string name = StorableName(contact.name);
        std::string warning;
        if (!contact.unreadCharset.empty())
            // Translators: {1} is the name of a character set (ISO-8859-2).
            warning = TrFormat("the name's charset {1} could not be read: check its spelling",
                               {StorableName(contact.unreadCharset)});
        DatedName birthday{EntryKind::Birthday, name, contact.birthday,
                           contact.birthdayProblem.empty() ? Tr("no birthday")
                                                           : contact.birthdayProblem,
                           contact.nameTooLong};
        candidates.push_back(PlanEntry(birthday, currentYear, seen));
        candidates.back().warning = warning;
        if (contact.anniversary || !contact.anniversaryProblem.empty()) {
            DatedName anniversary{EntryKind::SpecialEvent, kAnniversaryPrefix + name,
                                  contact.anniversary, contact.anniversaryProblem,
                                  contact.nameTooLong};
            anniversaries.push_back(PlanEntry(anniversary, currentYear, seen));
            anniversaries.back().warning = warning;
        }
    }
    candidates.insert(candidates.end(), std::make_move_iterator(anniversaries.begin()),
                      std::make_move_iterator(anniversaries.end()));
    return candidates;
}

std::string MarkPresentEntries(const std::string& dataDirectory,
                               std::vector<BirthdayCandidate>& candidates) {
    const DataDirectory directory(dataDirectory);
    std::map<int, std::vector<BirthdayCandidate*>> byMonth;
    for (BirthdayCandidate& candidate : candidates)
        if (candidate.state == BirthdayCandidate::State::New)
            byMonth[candidate.entry.month].push_back(&candidate);
    std::vector<BirthdayCandidate*> found; // marked once every file has been read
    for (const auto& [month, monthCandidates] : byMonth) {
        const std::string path = directory.MonthFilePath(month);
        LineReader file;
        if (!file.Open(path)) {
            if (file.Error() == ENOENT)
                continue; // a missing file holds nothing yet
            return path + ": " + FailureReason(file.Error());
        }
        WantedKeys wanted;
        for (const BirthdayCandidate* candidate : monthCandidates)
            wanted.Add(EntryKey(candidate->entry));
        std::unordered_set<std::string> known;
        wanted.Scan(file, [&](const std::string& key) { known.insert(key); });
        if (file.Error() != 0)
            return path + ": " + FailureReason(file.Error());
        for (BirthdayCandidate* candidate : monthCandidates)
            if (known.contains(EntryKey(candidate->entry)))
                found.push_back(candidate);
    }
    for (BirthdayCandidate* candidate : found)
        candidate->state = BirthdayCandidate::State::Present;
    return {};
}

BirthdayImportCounts CountCandidates(const std::vector<BirthdayCandidate>& candidates) {
    BirthdayImportCounts counts;
    for (const BirthdayCandidate& candidate : candidates) {
        switch (candidate.state) {
        case BirthdayCandidate::State::New:
            ++(candidate.kind == EntryKind::Birthday ? counts.added : counts.addedAnniversaries);
            break;
        case BirthdayCandidate::State::Present:
            ++counts.present;
            break;
        case BirthdayCandidate::State::NoBirthday:
            ++(candidate.kind == EntryKind::Birthday ? counts.noBirthday
                                                     : counts.noAnniversaryDate);
            break;
        case BirthdayCandidate::State::Refused:
            ++counts.refused;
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
        int present = 0;
        int readError = 0;
        std::vector<const NewEntry*> missing;
        const FileChange change = ChangeDataFile(
            directory, EntryKind::Birthday, month, prompter,
            [&](LineReader& source, LineWriter& out) {
                // Decided here, under the folder's lock, from the file about to be rewritten.
                readError = FindMissingEntries(source, monthEntries, missing, present);
                if (readError != 0 || missing.empty())
                    return false; // nothing to add: the file stays as it is
                return MergeAll(source, out, missing);
            },
            ops, MissingFile::Create);
        if (change.status == FileChange::Status::Failed && change.error == ECANCELED &&
            readError == 0 && missing.empty()) {
            result.present += present; // all there already
            continue;
        }
        if (change.status != FileChange::Status::Done) {
            result.error = BatchChangeError(change, month, readError);
            return result;
        }
        for (const NewEntry* entry : missing)
            ++(entry->kind == EntryKind::Birthday ? result.added : result.addedAnniversaries);
        result.present += present;
        result.notSynced = result.notSynced || change.syncError != 0;
    }
    return result;
}

} // namespace qv
