#include "store/AlmanacIndex.h"

#include "store/AlmanacSearch.h"
#include "store/CaseFold.h"
#include "store/RecordLine.h"
#include "store/TextEncoding.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include <sys/stat.h>

namespace qv {

AlmanacIndex::FileStamp AlmanacIndex::StampOf(const std::string& path) {
    FileStamp stamp;
    stamp.path = path;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        stamp.exists = true;
        stamp.size = info.st_size;
        stamp.modifiedNs =
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return stamp;
}

AlmanacIndex AlmanacIndex::Build(const DataDirectory& directory, const std::atomic<bool>* cancel) {
    AlmanacIndex index;
    index.directory_ = directory;

    // One file's entries before they are put in day order.
    struct Pending {
        int day;
        std::string raw, folded;
        EntryKind kind;
    };
    std::vector<Pending> pending;
    for (int file = 0; file <= DataDirectory::kMonths; ++file) {
        const int month = file < DataDirectory::kMonths ? file + 1 : 0; // reminders last
        const std::string path =
            month == 0 ? directory.ReminderFilePath() : directory.MonthFilePath(month);
        index.stamps_.push_back(StampOf(path));
        pending.clear();
        ForEachEntry(
            path, month,
            [&](EntryKind kind, const std::vector<std::string>& lines, std::size_t count) {
                Pending entry{record::Day(lines.front()), {}, {}, kind};
                for (std::size_t i = 0; i < count; ++i) {
                    entry.raw += lines[i];
                    entry.raw += '\n';
                    text::AppendDecodedFolded(entry.folded, record::Text(lines[i]));
                    entry.folded += '\n';
                }
                pending.push_back(std::move(entry));
            },
            index.unreadable_, cancel);
        if (month != 0)
            std::stable_sort(pending.begin(), pending.end(),
                             [](const Pending& a, const Pending& b) { return a.day < b.day; });
        for (const Pending& entry : pending) {
            index.entries_.push_back({index.raw_.size(), index.folded_.size(), entry.kind, month});
            index.raw_ += entry.raw;
            index.folded_ += entry.folded;
        }
    }
    return index;
}

bool AlmanacIndex::UpToDate() const {
    return std::all_of(stamps_.begin(), stamps_.end(), [](const FileStamp& stamp) {
        const FileStamp now = StampOf(stamp.path);
        return now.exists == stamp.exists && now.size == stamp.size &&
               now.modifiedNs == stamp.modifiedNs;
    });
}

std::vector<std::uint32_t> AlmanacIndex::Find(std::string_view text) const {
    std::vector<std::uint32_t> found;
    std::string needle;
    text::AppendFolded(needle, text::Decode(text));
    // Lines are matched one by one: a needle with a line break matches none.
    if (needle.empty() || needle.find('\n') != std::string::npos)
        return found;
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    auto at = folded_.begin();
    for (;;) {
        at = std::search(at, folded_.end(), searcher);
        if (at == folded_.end())
            break;
        const auto offset = static_cast<std::size_t>(at - folded_.begin());
        const auto next = std::upper_bound(
            entries_.begin(), entries_.end(), offset,
            [](std::size_t value, const Entry& entry) { return value < entry.foldedBegin; });
        const auto entry = static_cast<std::size_t>(next - entries_.begin()) - 1;
        found.push_back(static_cast<std::uint32_t>(entry));
        // The rest of a matched entry need not be searched.
        at = next == entries_.end()
                 ? folded_.end()
                 : folded_.begin() + static_cast<std::ptrdiff_t>(next->foldedBegin);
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
