/*
 * Merges a conflict copy left by a sync tool back into its data file. PlanConflictMerge reads both
 * files and lists the copy's entries that the data file lacks, DescribeConflictMerge turns that
 * plan into message text, and MergeConflictCopy carries it out. The plan is made first and then
 * handed to MergeConflictCopy, which adds the missing entries through AddEntries. Only after they
 * are added is the copy moved into the conflicts folder under a free name.
 */
#include "exchange/ConflictMerge.h"

#include "exchange/EntryBatch.h"
#include "exchange/StoredEntries.h"
#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// An entry's identity is its first line followed by its further lines, so two entries with the
// same first line but different further lines compare as different.
std::vector<std::string> LinesOf(const StoredEntry& entry) {
    std::vector<std::string> lines{entry.firstLine};
    lines.insert(lines.end(), entry.continuationLines.begin(), entry.continuationLines.end());
    return lines;
}

// A name in the conflicts folder that no file has yet: the copy's own, else with " (2)",
// " (3)"... before its extension.
std::string FreeName(const std::string& name, int attempt) {
    if (attempt == 1)
        return name;
    // Only the last dot starts the extension: "march.qrv" at attempt 3 gives "march (3).qrv", and
    // a name without a dot gets the suffix at its end.
    const std::size_t dot = name.rfind('.');
    const std::string suffix = " (" + std::to_string(attempt) + ")";
    return dot == std::string::npos ? name + suffix
                                    : name.substr(0, dot) + suffix + name.substr(dot);
}

// Flushing the folder itself makes a rename in it durable; when the folder cannot be opened,
// nothing is flushed and nothing is reported.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Moves the copy into the conflicts folder without replacing anything there. Returns the new
// name relative to the data directory, or sets `error`.
std::string MoveAside(const DataDirectory& directory, const std::string& name, std::string& error) {
    const std::string folder = directory.Path() + kConflictsFolderName;
    // EEXIST is accepted so an existing folder is reused, but a file of that name also gives
    // EEXIST, which the stat check below catches.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        // Translators: {1} is a folder, {2} why it could not be made.
        error = TrFormat("unable to make {1}: {2}", {folder, DescribeError(errno)});
        return {};
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = TrFormat("{1} is not a folder", {folder});
        return {};
    }
    const std::string from = directory.Path() + name;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string target = FreeName(name, attempt);
        std::string to = folder;
        to += '/';
        to += target;
        // RENAME_NOREPLACE fails with EEXIST instead of overwriting, so the check for a free name
        // and the move happen in one step.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            // The rename changed the entries of both folders, so both are flushed.
            SyncFolder(folder);
            SyncFolder(directory.Path());
            return std::string(kConflictsFolderName) + "/" + target;
        }
        if (errno != EEXIST) {
            // errno is saved before DescribeError or TrFormat can change it.
            const int failure = errno;
            // Translators: {1} is a file, {2} where it was to go, {3} why it could not.
            error = TrFormat("unable to move {1} to {2}: {3}", {from, to, DescribeError(failure)});
            return {};
        }
    }
    // Translators: {1} is a file's name, {2} a folder.
    error = TrFormat("unable to find a free name for {1} in {2}", {name, folder});
    return {};
}

} // namespace

ConflictMergePlan PlanConflictMerge(const DataDirectory& directory, const ConflictCopy& copy) {
    ConflictMergePlan plan;
    plan.copy = copy;
    // Both files are read with the copy's month, so their entries are parsed alike.
    const StoredEntriesResult copied = ReadStoredFile(directory.Path() + copy.name, copy.fileMonth);
    const StoredEntriesResult main =
        ReadStoredFile(directory.Path() + copy.dataFile, copy.fileMonth);
    if (!copied.Ok() || !main.Ok()) {
        // When both reads fail, the copy's error is the one reported.
        plan.error = copied.Ok() ? main.error : copied.error;
        return plan;
    }
    std::set<std::vector<std::string>> known;
    for (const StoredEntry& entry : main.entries)
        known.insert(LinesOf(entry));
    std::set<std::vector<std::string>> taken;
    for (const StoredEntry& entry : copied.entries) {
        std::vector<std::string> lines = LinesOf(entry);
        // Each matching entry counts, so an entry the copy holds twice and the data file holds
        // once adds 2 to present.
        if (known.count(lines) != 0) {
            ++plan.present;
            continue;
        }
        // A second identical missing entry in the copy is dropped here, so it is added only once.
        if (!taken.insert(lines).second)
            continue;
        NewEntry added;
        added.kind = entry.kind;
        added.lines = std::move(lines);
        added.month = entry.fileMonth;
        // Reminders are given no day or year; birthdays and events take both from their first
        // line's fields.
        if (entry.kind != EntryKind::Reminder) {
            added.day = record::Day(entry.firstLine);
            added.year = record::Year(entry.firstLine);
        }
        plan.missing.push_back(std::move(added));
    }
    return plan;
}

std::string DescribeConflictMerge(const ConflictMergePlan& plan) {
    constexpr std::size_t kMostShown = 40;
    const ConflictCopy& copy = plan.copy;
    const std::size_t count = plan.missing.size();
    // Translators: {1} is the conflicting copy's file name, {2} the program that made it
    // (Syncthing), {3} a number of entries, {4} the data file's name (march.qrv). The entries
    // follow the colon.
    const char* pattern = count > 0
                              ? TrPlural("{1} ({2}) holds {3} entry that {4} lacks:",
                                         "{1} ({2}) holds {3} entries that {4} lacks:", count)
                              : TrPlural("{1} ({2}) holds {3} entry that {4} lacks.",
                                         "{1} ({2}) holds {3} entries that {4} lacks.", count);
    // The colon form is used when entries follow and the full stop when there are none.
    std::string text =
        FormatMessage(pattern, {copy.name, copy.tool, std::to_string(count), copy.dataFile}) + "\n";
    for (std::size_t i = 0; i < plan.missing.size() && i < kMostShown; ++i)
        for (const std::string& line : plan.missing[i].lines)
            text += "\n" + text::Decode(line);
    // With 45 missing entries, 40 are listed and "... and 5 more." follows.
    if (plan.missing.size() > kMostShown)
        text += "\n" +
                TrFormat("... and {1} more.", {std::to_string(plan.missing.size() - kMostShown)});
    return text;
}

ConflictMergeResult MergeConflictCopy(const DataDirectory& directory, Prompter& prompter,
                                      const ConflictMergePlan& plan, const FileOps& ops) {
    ConflictMergeResult result;
    // A plan that failed to read its files changes nothing.
    if (!plan.Ok()) {
        result.error = plan.error;
        return result;
    }
    // With nothing missing, AddEntries is skipped, but the copy is still moved aside.
    if (!plan.missing.empty()) {
        const EntryBatchResult added = AddEntries(directory, prompter, plan.missing, ops);
        result.added = added.added;
        result.notSynced = added.notSynced;
        // On failure the copy is not moved; entries from data files changed before the failure
        // stay, as added reports.
        if (!added.Ok()) {
            result.error = added.error;
            return result;
        }
    }
    // A failed move leaves movedTo empty and its reason in error, while added and notSynced keep
    // what the merge already did.
    result.movedTo = MoveAside(directory, plan.copy.name, result.error);
    return result;
}

} // namespace qv
