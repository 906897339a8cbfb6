#include "store/AlmanacIndex.h"

#include "store/AlmanacSearch.h"
#include "store/RecordLine.h"
#include "text/CaseFold.h"
#include "text/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qv {

AlmanacIndex AlmanacIndex::Build(const DataDirectory& directory, const std::atomic<bool>* cancel) {
    AlmanacIndex index;
    index.directory_ = directory;

    // The text takes about the files' size twice (as stored and folded): room for it is made
    // at once instead of growing by copying.
    std::int64_t total = 0;
    for (int file = 0; file <= DataDirectory::kMonths; ++file) {
        const int month = file < DataDirectory::kMonths ? file + 1 : 0; // reminders last
        std::string path =
            month == 0 ? directory.ReminderFilePath() : directory.MonthFilePath(month);
        const FileStamp stamp = StampOf(path);
        index.files_.push_back({std::move(path), stamp});
        total += stamp.size;
    }
    try {
        index.raw_.reserve(static_cast<std::size_t>(total));
        index.folded_.reserve(static_cast<std::size_t>(total));
    } catch (const std::bad_alloc&) {
        // Reading goes on growing the text as it comes; memory may still suffice.
    }

    for (int file = 0; file <= DataDirectory::kMonths; ++file) {
        const int month = file < DataDirectory::kMonths ? file + 1 : 0; // reminders last
        const std::string& path = index.files_[static_cast<std::size_t>(file)].path;
        const std::size_t first = index.entries_.size();
        ForEachEntry(
            path, month,
            [&](EntryKind kind, std::span<const std::string_view> lines) {
                index.entries_.push_back({index.raw_.size(), index.folded_.size(), kind, month,
                                          record::Day(lines.front())});
                for (const std::string_view line : lines) {
                    index.raw_ += line;
                    index.raw_ += '\n';
                    text::AppendDecodedFolded(index.folded_, record::Text(line));
                    index.folded_ += '\n';
                }
            },
            index.unreadable_, cancel);
        if (month != 0)
            index.PutInDayOrder(first);
    }
    return index;
}

// A month file is kept in day order, but nothing relies on that: the entries from `first` on
// are put in day order, the file's order kept among the entries of one day.
void AlmanacIndex::PutInDayOrder(std::size_t first) {
    const auto begin = entries_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto byDay = [](const Entry& a, const Entry& b) { return a.day < b.day; };
    if (std::is_sorted(begin, entries_.end(), byDay))
        return;
    std::vector<Entry> moved(begin, entries_.end());
    const std::size_t rawStart = moved.front().rawBegin;
    const std::size_t foldedStart = moved.front().foldedBegin;
    const auto ends = [&](std::size_t k) {
        return k + 1 < moved.size() ? std::pair(moved[k + 1].rawBegin, moved[k + 1].foldedBegin)
                                    : std::pair(raw_.size(), folded_.size());
    };
    std::vector<std::size_t> order(moved.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return moved[a].day < moved[b].day; });
    std::string raw, folded;
    entries_.erase(begin, entries_.end());
    for (const std::size_t k : order) {
        const auto [rawEnd, foldedEnd] = ends(k);
        entries_.push_back({rawStart + raw.size(), foldedStart + folded.size(), moved[k].kind,
                            moved[k].month, moved[k].day});
        raw.append(raw_, moved[k].rawBegin, rawEnd - moved[k].rawBegin);
        folded.append(folded_, moved[k].foldedBegin, foldedEnd - moved[k].foldedBegin);
    }
    raw_.replace(rawStart, std::string::npos, raw);
    folded_.replace(foldedStart, std::string::npos, folded);
}

bool AlmanacIndex::UpToDate() const {
    return std::all_of(files_.begin(), files_.end(),
                       [](const StampedFile& file) { return StampOf(file.path) == file.stamp; });
}

// The text folded as the index holds the entries; empty when it can match nothing (lines are
// matched one by one: a text with a line break matches none).
std::string AlmanacIndex::FoldedNeedle(std::string_view text) {
    std::string needle;
    text::AppendFolded(needle, text::Decode(text));
    if (needle.find('\n') != std::string::npos)
        needle.clear();
    return needle;
}

bool AlmanacIndex::Narrows(std::string_view text, std::string_view previousText) {
    const std::string needle = FoldedNeedle(text);
    const std::string previousNeedle = FoldedNeedle(previousText);
    // Every entry holding the needle holds each piece of it, the previous needle among them when
    // it begins the needle. Folding can change a text's end (an accent typed after a letter
    // joins it), so the folded texts are compared, not the typed ones.
    return !needle.empty() && !previousNeedle.empty() && needle.starts_with(previousNeedle);
}

std::vector<std::uint32_t>
AlmanacIndex::FindWithin(std::string_view text, std::string_view previousText,
                         const std::vector<std::uint32_t>& previous) const {
    if (!Narrows(text, previousText))
        return Find(text);
    const std::string needle = FoldedNeedle(text);
    std::vector<std::uint32_t> found;
    for (const std::uint32_t entry : previous) {
        const std::size_t begin = entries_[entry].foldedBegin;
        const std::size_t end =
            entry + 1 < entries_.size() ? entries_[entry + 1].foldedBegin : folded_.size();
        if (::memmem(folded_.data() + begin, end - begin, needle.data(), needle.size()) != nullptr)
            found.push_back(entry);
    }
    return found;
}

std::vector<std::uint32_t> AlmanacIndex::Find(std::string_view text) const {
    std::vector<std::uint32_t> found;
    const std::string needle = FoldedNeedle(text);
    if (needle.empty())
        return found;
    const char* const begin = folded_.data();
    const char* const end = begin + folded_.size();
    const char* at = begin;
    while (at < end) {
        const auto* hit = static_cast<const char*>(
            ::memmem(at, static_cast<std::size_t>(end - at), needle.data(), needle.size()));
        if (hit == nullptr)
            break;
        const auto offset = static_cast<std::size_t>(hit - begin);
        const auto next = std::upper_bound(
            entries_.begin(), entries_.end(), offset,
            [](std::size_t value, const Entry& entry) { return value < entry.foldedBegin; });
        found.push_back(static_cast<std::uint32_t>(next - entries_.begin() - 1));
        // The rest of a matched entry need not be searched.
        at = next == entries_.end() ? end : begin + next->foldedBegin;
    }
    return found;
}

std::vector<std::string_view> AlmanacIndex::Lines(std::size_t entry) const {
    const std::size_t end =
        entry + 1 < entries_.size() ? entries_[entry + 1].rawBegin : raw_.size();
    std::vector<std::string_view> lines;
    std::string_view rest(raw_.data() + entries_[entry].rawBegin, end - entries_[entry].rawBegin);
    while (!rest.empty()) {
        const std::size_t lineEnd = rest.find('\n');
        lines.push_back(rest.substr(0, lineEnd));
        rest.remove_prefix(lineEnd + 1);
    }
    return lines;
}

std::string_view AlmanacIndex::FirstLine(std::size_t entry) const {
    std::string_view rest(raw_.data() + entries_[entry].rawBegin,
                          raw_.size() - entries_[entry].rawBegin);
    return rest.substr(0, rest.find('\n'));
}

} // namespace qv
