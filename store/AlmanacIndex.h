#pragma once

#include "store/DataDirectory.h"
#include "store/EntryKind.h"
#include "store/FileStamp.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Every entry of the almanac held in memory with its text already decoded and case-folded, so
// that a search while the user types scans memory instead of thirteen files. It matches exactly
// as SearchAlmanac does and keeps the same calendar order; UpToDate tells when a data file has
// changed since and the index should be built again.
class AlmanacIndex {
public:
    AlmanacIndex() = default;

    // Reads the data files of `directory`. A cancelled build holds what was read until then.
    static AlmanacIndex Build(const DataDirectory& directory,
                              const std::atomic<bool>* cancel = nullptr);

    // Whether no data file has appeared, gone or changed (replaced, or its size or modification
    // time) since the index was built.
    bool UpToDate() const;
    const DataDirectory& Directory() const { return directory_; }
    // "<path>: <reason>" for each file that could not be read.
    const std::vector<std::string>& Unreadable() const { return unreadable_; }

    std::size_t Size() const { return entries_.size(); }
    // The numbers of the entries holding `text` (case-insensitively), in calendar order
    // (month, day), reminders last. An empty text finds nothing.
    std::vector<std::uint32_t> Find(std::string_view text) const;
    // The same as Find(text), given that `previous` is what Find(previousText) gave: when the
    // text only grows the previous one (the user typed on), just those entries are searched.
    std::vector<std::uint32_t> FindWithin(std::string_view text, std::string_view previousText,
                                          const std::vector<std::uint32_t>& previous) const;
    // Whether FindWithin searches only the previous results for `text`.
    static bool Narrows(std::string_view text, std::string_view previousText);

    EntryKind Kind(std::size_t entry) const { return entries_[entry].kind; }
    int Month(std::size_t entry) const { return entries_[entry].month; }
    // The entry's data file lines.
    std::vector<std::string_view> Lines(std::size_t entry) const;
    std::string_view FirstLine(std::size_t entry) const;

private:
    struct Entry {
        std::size_t rawBegin;    // in raw_
        std::size_t foldedBegin; // in folded_
        EntryKind kind;
        int month; // 0 for a reminder
        int day;
    };
    struct StampedFile {
        std::string path;
        FileStamp stamp;
    };
    void PutInDayOrder(std::size_t first);
    static std::string FoldedNeedle(std::string_view text);

    DataDirectory directory_;
    std::string raw_;    // each entry's lines, each ending in '\n'
    std::string folded_; // each entry's line texts decoded and folded, each ending in '\n'
    std::vector<Entry> entries_;
    std::vector<StampedFile> files_; // as they were when read
    std::vector<std::string> unreadable_;
};

} // namespace qv
