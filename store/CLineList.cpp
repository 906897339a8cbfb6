#include "store/CLineList.h"

#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <algorithm>
#include <new>

namespace qv {

namespace {
bool StartsEntry(const std::string& line) {
    return record::Marker(line) == ' ';
}

// A run of lines [begin, end) forming one entry, with its sort key.
struct EntryRange {
    std::size_t begin;
    std::size_t end;
    int year;
};

std::vector<EntryRange> SplitIntoEntries(const std::vector<std::string>& lines) {
    std::vector<EntryRange> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 || StartsEntry(lines[i]))
            entries.push_back({i, i + 1, record::Year(lines[i])});
        else
            entries.back().end = i + 1;
    }
    return entries;
}

// Orders the entries by year, equal years in their order. A day may hold many thousand entries
// whose years are four-digit numbers: they are counted into place in two passes; other years
// take a merge sort.
void SortStablyByYear(std::vector<EntryRange>& entries) {
    constexpr int kYears = 10000;
    const bool fourDigits = std::all_of(entries.begin(), entries.end(), [](const EntryRange& e) {
        return e.year >= 0 && e.year < kYears;
    });
    if (!fourDigits || entries.size() < 64) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const EntryRange& a, const EntryRange& b) { return a.year < b.year; });
        return;
    }
    std::vector<std::size_t> firstOfYear(kYears + 1, 0);
    for (const EntryRange& entry : entries)
        ++firstOfYear[static_cast<std::size_t>(entry.year) + 1];
    for (std::size_t year = 1; year <= kYears; ++year)
        firstOfYear[year] += firstOfYear[year - 1];
    std::vector<EntryRange> sorted(entries.size());
    for (const EntryRange& entry : entries)
        sorted[firstOfYear[static_cast<std::size_t>(entry.year)]++] = entry;
    entries = std::move(sorted);
}

// Largest list sorted by the entry-chain walk when its head is not a proper first line.
constexpr std::size_t kChainWalkLimit = 4096;
} // namespace

bool CLineList::Append(std::string_view line) {
    try {
        lines_.emplace_back(line);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::optional<std::size_t> CLineList::Find(std::string_view text) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (text::SameText(record::Text(lines_[i]), text))
            return i;
    return std::nullopt;
}

void CLineList::SortByYear() {
    if (lines_.size() < 2)
        return;
    if (!StartsEntry(lines_.front())) {
        // A list that begins inside an entry: the swaps of the entry walk can join that piece
        // to another entry, so only the walk itself gives its order.
        if (lines_.size() <= kChainWalkLimit) {
            BubbleSortByYear();
            return;
        }
    }
    std::vector<EntryRange> entries = SplitIntoEntries(lines_);
    if (entries.size() < 2)
        return;
    SortStablyByYear(entries);
    std::vector<std::string> sorted;
    sorted.reserve(lines_.size());
    for (const EntryRange& entry : entries)
        for (std::size_t i = entry.begin; i < entry.end; ++i)
            sorted.push_back(std::move(lines_[i]));
    lines_ = std::move(sorted);
}

// The entry walk on a chain of lines: compare each entry with the one after it, swap them when
// the first has the larger year, and shorten the walk after every pass.
void CLineList::BubbleSortByYear() {
    const std::size_t none = lines_.size();
    std::vector<std::size_t> next(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i)
        next[i] = i + 1;
    std::size_t head = 0;
    auto entryLast = [&](std::size_t first) {
        std::size_t last = first;
        while (next[last] != none && !StartsEntry(lines_[next[last]]))
            last = next[last];
        return last;
    };

    long long passLimit = static_cast<long long>(lines_.size());
    while (passLimit > 0) {
        long long comparisons = 0;
        std::size_t before = none; // last node of the entry before the current one
        std::size_t current = head;
        for (;;) {
            const std::size_t currentLast = entryLast(current);
            const std::size_t following = next[currentLast];
            if (following == none || comparisons >= passLimit)
                break;
            const std::size_t followingLast = entryLast(following);
            ++comparisons;
            if (record::Year(lines_[current]) <= record::Year(lines_[following])) {
                before = currentLast;
                current = following;
                continue;
            }
            // Swap: ... before -> following..followingLast -> current..currentLast -> rest
            next[currentLast] = next[followingLast];
            next[followingLast] = current;
            if (before == none)
                head = following;
            else
                next[before] = following;
            before = followingLast;
        }
        passLimit = comparisons - 1;
    }

    std::vector<std::string> sorted;
    sorted.reserve(lines_.size());
    for (std::size_t node = head; node != none; node = next[node])
        sorted.push_back(std::move(lines_[node]));
    lines_ = std::move(sorted);
}

} // namespace qv
