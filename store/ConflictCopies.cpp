/*
 * Recognises the copies that Syncthing, Nextcloud and Dropbox leave beside a data file.
 * ConflictCopyOf checks a name against each data file's stem followed by one tool's pattern for
 * the middle; FindConflictCopies runs it over every directory entry and keeps only regular files,
 * sorted by name.
 */
#include "store/ConflictCopies.h"

#include "store/DataDirectory.h"
#include "text/Translation.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <regex>
#include <sys/stat.h>

namespace qv {

namespace {

constexpr std::string_view kExtension = ".qrv";

// What each tool puts between the data file's name and its extension.
struct ToolPattern {
    const char* tool;
    std::regex middle;
};

const std::vector<ToolPattern>& Patterns() {
    // A function-local static, so the regexes are compiled once, on first use, however many names
    // are checked.
    static const std::vector<ToolPattern> patterns = {
        {"Syncthing", std::regex(R"(\.sync-conflict-[0-9]{8}-[0-9]{6}-[A-Z0-9]{7})")},
        {"Nextcloud", std::regex(R"( \(conflicted copy [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{6}\))")},
        {"Dropbox", std::regex(R"( \([^()/]+'s conflicted copy [0-9]{4}-[0-9]{2}-[0-9]{2}\))"
                               R"(( \([0-9]+\))?)")},
    };
    return patterns;
}

} // namespace

std::optional<ConflictCopy> ConflictCopyOf(std::string_view name) {
    if (!name.ends_with(kExtension))
        return std::nullopt;
    // Month 0 stands for the reminder file, so all thirteen data files are tried.
    for (int month = 0; month <= DataDirectory::kMonths; ++month) {
        const std::string dataFile =
            month == 0 ? DataDirectory::kReminderFileName : DataDirectory::MonthFileName(month);
        const std::string_view stem =
            std::string_view(dataFile).substr(0, dataFile.size() - kExtension.size());
        // The name must be longer than the data file's own name, so "march.qrv" itself never
        // counts.
        if (!name.starts_with(stem) || name.size() <= dataFile.size())
            continue;
        // For "march (conflicted copy 2026-12-13 101500).qrv" this is " (conflicted copy
        // 2026-12-13 101500)", which regex_match needs a pattern to match in full.
        const std::string middle(
            name.substr(stem.size(), name.size() - stem.size() - kExtension.size()));
        for (const ToolPattern& pattern : Patterns())
            if (std::regex_match(middle, pattern.middle))
                return ConflictCopy{std::string(name), dataFile, month, pattern.tool};
    }
    return std::nullopt;
}

std::vector<ConflictCopy> FindConflictCopies(const DataDirectory& directory) {
    std::vector<ConflictCopy> copies;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(directory.Path().c_str()),
                                                     ::closedir);
    if (!folder)
        return copies;
    while (const dirent* entry = ::readdir(folder.get())) {
        std::optional<ConflictCopy> copy = ConflictCopyOf(entry->d_name);
        if (!copy)
            continue;
        struct stat info {};
        // stat follows links, so a link to a regular file is kept while folders and devices are
        // skipped; Path() ends in '/', so the name joins directly.
        if (::stat((directory.Path() + copy->name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            copies.push_back(std::move(*copy));
    }
    // readdir gives no fixed order, so sorting makes the list the same on every call.
    std::sort(copies.begin(), copies.end(),
              [](const ConflictCopy& a, const ConflictCopy& b) { return a.name < b.name; });
    return copies;
}

std::string ConflictCopyNotice(const ConflictCopy& copy) {
    // Translators: {1} is a data file's name (march.qrv).
    return TrFormat("{1} has a conflicting copy from another device", {copy.dataFile});
}

} // namespace qv
