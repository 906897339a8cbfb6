#include "exchange/StoredEntries.h"

#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"

#include <cerrno>
#include <optional>

namespace qv {

namespace {

bool SameEntry(const StoredEntry& entry, std::string_view continuation) {
    if (continuation.substr(0, 1) != std::string_view(entry.firstLine).substr(0, 1))
        return false;
    if (entry.kind == EntryKind::Reminder)
        return true;
    // The day view finds a birthday or event line by its day alone.
    return continuation.substr(3, 2) == std::string_view(entry.firstLine).substr(3, 2);
}

// The kind of a line that belongs in the file: reminders in the reminder file, birthdays and
// events in a month file.
std::optional<EntryKind> KindOf(char letter, bool reminderFile) {
    const std::optional<EntryKind> kind = KindOfLetter(letter);
    if (!kind || (*kind == EntryKind::Reminder) != reminderFile)
        return std::nullopt;
    return kind;
}

// Appends the entries of one file. Returns an error text, empty on success.
std::string ReadFileEntries(const std::string& path, int fileMonth,
                            std::vector<StoredEntry>& entries) {
    // LineReader opens without waiting on a pipe and refuses anything but a regular file.
    LineReader file;
    if (!file.Open(path))
        return file.Error() == ENOENT ? std::string() : path + ": " + DescribeError(file.Error());

    const bool reminderFile = fileMonth == 0;
    bool entryOpen = false; // whether continuation lines may join entries.back()
    file.ForEachLine([&](std::string_view line) {
        if (line.empty())
            return false; // the first empty line ends the data
        const std::optional<EntryKind> kind = KindOf(line[0], reminderFile);
        if (!kind || line.size() <= record::kHeadLength) {
            entryOpen = false;
            return true;
        }
        if (record::IsContinuation(line)) {
            if (entryOpen && SameEntry(entries.back(), line))
                entries.back().continuationLines.emplace_back(line);
            else
                entryOpen = false; // a continuation without its first line
            return true;
        }
        entries.push_back(StoredEntry{*kind, fileMonth, std::string(line), {}});
        entryOpen = true;
        return true;
    });
    if (file.Error() != 0)
        return path + ": " + DescribeError(file.Error());
    return std::string();
}

} // namespace

StoredEntriesResult ReadStoredEntries(const std::string& dataDirectory) {
    const DataDirectory directory(dataDirectory);
    StoredEntriesResult result;
    for (int month = 1; month <= DataDirectory::kMonths && result.Ok(); ++month)
        result.error = ReadFileEntries(directory.MonthFilePath(month), month, result.entries);
    if (result.Ok())
        result.error = ReadFileEntries(directory.ReminderFilePath(), 0, result.entries);
    if (!result.Ok())
        result.entries.clear();
    return result;
}

StoredEntriesResult ReadStoredFile(const std::string& path, int fileMonth) {
    StoredEntriesResult result;
    result.error = ReadFileEntries(path, fileMonth, result.entries);
    if (!result.Ok())
        result.entries.clear();
    return result;
}

} // namespace qv
