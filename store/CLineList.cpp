#include "store/CLineList.h"

#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <algorithm>
#include <new>

namespace qv {

namespace {
bool StartsEntry(std::string_view line) {
    return record::Marker(line) == ' ';
}

// A run of lines [begin, end) forming one entry, with its sort key.
struct EntryRange {
    std::size_t begin;
    std::size_t end;
    int year;
};

std::vector<EntryRange> SplitIntoEntries(const CLineList& lines) {
    std::vector<EntryRange> entries;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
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

CLineList::CLineList(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines)
        Append(line);
}

bool CLineList::Append(std::string_view line) {
    const std::size_t offset = bytes_.size();
    try {
        bytes_.append(line);
        spans_.push_back({offset, line.size()});
    } catch (const std::bad_alloc&) {
        bytes_.resize(offset);
        return false;
    }
    return true;
}

std::vector<std::string> CLineList::Lines() const {
    return {begin(), end()};
}

std::optional<std::size_t> CLineList::Find(std::string_view text) const {
    for (std::size_t i = 0; i < Count(); ++i)
        if (text::SameText(record::Text((*this)[i]), text))
            return i;
    return std::nullopt;
}

void CLineList::SortByYear() {
    if (Count() < 2)
        return;
    if (!StartsEntry((*this)[0])) {
        // A list that begins inside an entry: the swaps of the entry walk can join that piece
        // to another entry, so only the walk itself gives its order.
        if (Count() <= kChainWalkLimit) {
            BubbleSortByYear();
            return;
        }
    }
    std::vector<EntryRange> entries = SplitIntoEntries(*this);
    if (entries.size() < 2)
        return;
    SortStablyByYear(entries);
    std::vector<std::size_t> order;
    order.reserve(Count());
    for (const EntryRange& entry : entries)
        for (std::size_t i = entry.begin; i < entry.end; ++i)
            order.push_back(i);
    Reorder(order);
}

// The entry walk on a chain of lines: compare each entry with the one after it, swap them when
// the first has the larger year, and shorten the walk after every pass.
void CLineList::BubbleSortByYear() {
    const std::size_t none = Count();
    std::vector<std::size_t> next(Count());
    for (std::size_t i = 0; i < Count(); ++i)
        next[i] = i + 1;
    std::size_t head = 0;
    auto entryLast = [&](std::size_t first) {
        std::size_t last = first;
        while (next[last] != none && !StartsEntry((*this)[next[last]]))
            last = next[last];
        return last;
    };

    long long passLimit = static_cast<long long>(Count());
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
            if (record::Year((*this)[current]) <= record::Year((*this)[following])) {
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

    std::vector<std::size_t> order;
    order.reserve(Count());
    for (std::size_t node = head; node != none; node = next[node])
        order.push_back(node);
    Reorder(order);
}

void CLineList::Reorder(const std::vector<std::size_t>& order) {
    std::string bytes;
    bytes.reserve(bytes_.size());
    std::vector<Span> spans;
    spans.reserve(order.size());
    constexpr std::size_t kAhead = 8; // a line a few ahead is asked for early: they lie apart
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + kAhead < order.size())
            __builtin_prefetch(bytes_.data() + spans_[order[k + kAhead]].offset);
        const Span& span = spans_[order[k]];
        spans.push_back({bytes.size(), span.length});
        bytes.append(bytes_, span.offset, span.length);
    }
    bytes_ = std::move(bytes);
    spans_ = std::move(spans);
}

} // namespace qv
