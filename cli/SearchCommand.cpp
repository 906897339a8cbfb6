#include "cli/SearchCommand.h"

#include "cli/DataFolderCheck.h"
#include "store/AlmanacSearch.h"
#include "store/RecordLine.h"
#include "store/TextEncoding.h"

#include <ostream>

namespace qv::cli {

namespace {

constexpr const char* kName = "quorvane-cli search: ";

} // namespace

int RunSearch(std::vector<std::string> args, CliContext& context) {
    // Options come before "--"; everything after it is taken as it is.
    std::vector<std::string> options, positional;
    bool optionsEnded = false;
    for (std::string& arg : args) {
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else
            (optionsEnded ? positional : options).push_back(std::move(arg));
    }
    std::optional<std::string> directory;
    std::string error;
    if (!TakeDirectoryOption(options, directory, error)) {
        context.err << kName << error << '\n';
        return 2;
    }
    for (const std::string& arg : options) {
        if (arg.size() > 1 && arg[0] == '-') {
            context.err << kName << "unknown option " << arg << '\n';
            return 2;
        }
    }
    positional.insert(positional.begin(), options.begin(), options.end());
    if (positional.size() != 1 || positional[0].empty()) {
        context.err << kName << "expects one text to search for\n";
        return 2;
    }

    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "search"))
        return 2;
    const AlmanacSearchResult result = SearchAlmanac(dataDirectory, positional[0]);
    for (const std::string& file : result.unreadable)
        context.err << kName << file << '\n';

    std::string text;
    for (const FoundEntry& entry : result.entries) {
        text.clear();
        text += entry.when;
        text += '\t';
        text += KindName(entry.kind);
        for (const std::string& line : entry.lines) {
            text += '\t';
            text::AppendDecoded(text, record::Text(line));
            text += '\n';
        }
        context.out << text;
    }
    context.out.flush();
    if (!result.unreadable.empty() || !context.out.good())
        return 2;
    return result.entries.empty() ? 1 : 0;
}

} // namespace qv::cli
