// Runs the command-line tool in-process with arbitrary arguments (separated by NUL bytes, the
// first one being the command), arbitrary standard input, and an arbitrary month file and
// reminder file in a scratch data directory.
// Properties: the status is 0, 1 or 2; a non-zero status, "show" and the help leave every file
// exactly as it was; a successful "add" changes one file, by adding one contiguous block of lines
// of one entry; a successful "delete" changes one file, by taking one entry's lines out; no scratch
// file is ever left behind.
#include "cli/CliApp.h"
#include "store/DataDirectory.h"
#include "store/RecordLine.h"
#include "tests/fuzz/DataFileModel.h"
#include "tests/support/TestDoubles.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <stdlib.h>

using namespace qv;
namespace fs = std::filesystem;

namespace {

// A data directory of its own, in memory when the system offers a tmpfs.
const std::string& DataDirectoryPath() {
    static const std::string path = [] {
        std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm/quorvane-cli-XXXXXX"
                                                           : "/tmp/quorvane-cli-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern + "/";
    }();
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   fs::remove_all(path, ignored);
               }) == 0;
    }();
    (void)removedAtExit;
    return path;
}

using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const std::string& dir) {
    Snapshot files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? fuzz::ReadFile(entry.path().string()) : "<not a file>";
    return files;
}

// The one file whose content differs, or nothing when none or several do.
std::optional<std::string> OnlyChange(const Snapshot& before, const Snapshot& after) {
    std::optional<std::string> changed;
    for (const auto& [name, content] : after) {
        const auto old = before.find(name);
        if (old != before.end() && old->second == content)
            continue;
        if (changed)
            return std::nullopt;
        changed = name;
    }
    for (const auto& [name, content] : before)
        if (after.find(name) == after.end())
            return std::nullopt;
    return changed;
}

// `after` is `before` with one block of lines of one entry put in somewhere.
bool PlusOneEntry(const fuzz::Lines& before, const fuzz::Lines& after) {
    if (after.size() <= before.size())
        return false;
    const std::size_t n = after.size() - before.size();
    for (std::size_t p = 0; p <= before.size(); ++p) {
        if (!std::equal(before.begin(), before.begin() + static_cast<long>(p), after.begin()) ||
            !std::equal(before.begin() + static_cast<long>(p), before.end(),
                        after.begin() + static_cast<long>(p + n)))
            continue;
        const std::string& first = after[p];
        if (first.size() < record::kHeadLength || record::IsContinuation(first) ||
            (first[0] != 'B' && first[0] != 'S' && first[0] != 'R'))
            continue;
        bool sameEntry = true;
        for (std::size_t i = p + 1; i < p + n; ++i)
            sameEntry = sameEntry && record::IsContinuation(after[i]) &&
                        record::HeadKey(after[i]) == record::HeadKey(first);
        if (sameEntry)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputParts parts(data, size);
    const int month = 1 + static_cast<int>(parts.Byte() % 12);
    const unsigned dayOfYear = parts.Byte() * 2u;
    const unsigned flags = parts.Byte();
    const std::string monthContent = parts.Next();
    const std::string reminderContent = parts.Next();
    const std::string input = parts.Next();
    const std::string argumentText = parts.Next();

    std::vector<std::string> args;
    {
        std::size_t pos = 0;
        while (pos <= argumentText.size()) {
            const std::size_t end = std::min(argumentText.find('\0', pos), argumentText.size());
            std::string arg = argumentText.substr(pos, end - pos);
            // Only the scratch directory may be written: directory options are the harness's.
            if (arg != "--dir" && !arg.starts_with("--dir="))
                args.push_back(std::move(arg));
            pos = end + 1;
        }
    }
    const std::string& dir = DataDirectoryPath();
    if (!args.empty()) {
        const std::vector<std::string> option = {"--dir",
                                                 (flags & 1) ? dir : dir.substr(0, dir.size() - 1)};
        args.insert(args.begin() + 1, option.begin(), option.end());
        if (flags & 2) // the same option twice is refused
            args.insert(args.end(), option.begin(), option.end());
    }
    const std::string command = args.empty() ? std::string() : args.front();
    if (command == "publish")
        return 0; // it would talk to whatever server the arguments name

    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
    if ((flags & 4) == 0)
        fuzz::WriteFile(dir + DataDirectory::MonthFileName(month), monthContent);
    if ((flags & 8) == 0)
        fuzz::WriteFile(dir + "remind.qrv", reminderContent);
    const Snapshot before = Take(dir);

    std::istringstream in(input);
    std::ostringstream out, err;
    test::FixedClock clock(
        CalendarDate::Normalised(2026, 1, 1 + static_cast<int>(dayOfYear % 365)));
    cli::CliContext context{in, out,    err, clock, [&] { return dir; }, nullptr, (flags & 16) != 0,
                            {}, nullptr};
    const int status = cli::RunCli(args, context);

    const Snapshot after = Take(dir);
    QV_FUZZ_CHECK(status == 0 || status == 1 || status == 2);
    QV_FUZZ_CHECK(after.find("Temp.fil") == after.end());
    const bool help = out.str().starts_with("Usage:"); // "--help" anywhere
    if (status != 0 || help || (command != "add" && command != "delete")) {
        QV_FUZZ_CHECK(after == before);
        return 0;
    }
    const std::optional<std::string> changed = OnlyChange(before, after);
    QV_FUZZ_CHECK(changed.has_value());
    const auto old = before.find(*changed);
    const fuzz::Lines oldLines =
        fuzz::NonEmptyLines(old == before.end() ? std::string() : old->second);
    const fuzz::Lines newLines = fuzz::NonEmptyLines(after.at(*changed));
    QV_FUZZ_CHECK(after.at(*changed) == fuzz::FileContent(newLines));
    if (command == "add") {
        QV_FUZZ_CHECK(PlusOneEntry(oldLines, newLines));
        QV_FUZZ_CHECK(out.str().find("Added ") == 0);
    } else {
        QV_FUZZ_CHECK(fuzz::LessOneEntry(oldLines, newLines));
        QV_FUZZ_CHECK(out.str().find("Deleted from " + dir + *changed) == 0);
    }
    return 0;
}
