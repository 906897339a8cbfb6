/*
 * Collects the entries of the almanac's data files. ReadFileEntries feeds each line of one file to
 * an EntryWalk, which says whether the line starts an entry, continues the last one or ends the
 * walk. ReadStoredEntries runs it over the month files in order and then the reminder file,
 * stopping at the first file that fails.
 */
#include "exchange/StoredEntries.h"

#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/EntryWalk.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"

#include <cerrno>

namespace qv {

namespace {

// Appends the entries of one file. Returns an error text, empty on success.
std::string ReadFileEntries(const std::string& path, int fileMonth,
                            std::vector<StoredEntry>& entries) {
    // LineReader opens without waiting on a pipe and refuses anything but a regular file.
    LineReader file;
    // A missing file is no error and gives no entries; any other failure to open is reported with
    // the path.
    if (!file.Open(path))
        return file.Error() == ENOENT ? std::string() : path + ": " + DescribeError(file.Error());

    EntryWalk walk(fileMonth);
    file.ForEachLine([&](std::string_view line) {
        const EntryWalk::Step step = walk.Take(line);
        if (step == EntryWalk::Step::First)
            entries.push_back(StoredEntry{walk.Kind(), fileMonth, std::string(line), {}});
        else if (step == EntryWalk::Step::More)
            entries.back().continuationLines.emplace_back(line);
        return step != EntryWalk::Step::End;
    });
    if (file.Error() != 0)
        return path + ": " + DescribeError(file.Error());
    return std::string();
}

} // namespace

StoredEntriesResult ReadStoredEntries(const std::string& dataDirectory) {
    const DataDirectory directory(dataDirectory);
    StoredEntriesResult result;
    // The loop condition stops at the first failing file, so result.error keeps that file's
    // message.
    for (int month = 1; month <= DataDirectory::kMonths && result.Ok(); ++month)
        result.error = ReadFileEntries(directory.MonthFilePath(month), month, result.entries);
    if (result.Ok())
        result.error = ReadFileEntries(directory.ReminderFilePath(), 0, result.entries);
    // On any error the entries read so far are dropped, so a caller gets every entry or none.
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
