#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

class DataDirectory;

// The days of one month, as bits 1..31: set where the day view would show an entry of its own
// (a birthday, an event, a special event whose weekday rule applies, or a reminder due on that
// day only in the month). The calendar picker marks these days.
using MonthDays = std::bitset<32>;

// Reads the month file of `month` and the reminder file once each. A missing or unreadable
// file adds nothing and is never created or asked about: the marks are a hint, the day view
// says what is wrong with a file when the day is loaded.
MonthDays DaysWithEntries(const DataDirectory& directory, int year, int month);

// The last month's marks, read again only when the month, the folder or one of its two files
// has changed (size, modification time or the file itself): moving through the days of a month
// with the picker open costs two file checks, not a read of the files.
class MonthMarksCache {
public:
    const MonthDays& DaysWithEntries(const DataDirectory& directory, int year, int month);

private:
    // What tells one version of a file from another without reading it.
    struct FileVersion {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        friend bool operator==(const FileVersion&, const FileVersion&) = default;
    };
    // None for a missing file.
    static std::optional<FileVersion> VersionOf(const std::string& path);

    struct Key {
        std::string folder;
        int year = 0;
        int month = 0;
        std::optional<FileVersion> monthFile;
        std::optional<FileVersion> reminderFile;
        friend bool operator==(const Key&, const Key&) = default;
    };
    std::optional<Key> key_;
    MonthDays days_;
};

} // namespace qv
