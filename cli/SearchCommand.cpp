#include "cli/SearchCommand.h"

#include "cli/DataFolderCheck.h"
#include "store/AlmanacSearch.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <ostream>

namespace qv::cli {

namespace {

constexpr const char* kName = "quorvane-cli search: ";

} // namespace

int RunSearch(std::vector<std::string> args, CliContext& context) {
    TextArguments arguments;
    std::string error;
    if (!SplitTextArguments(std::move(args), arguments, error)) {
        context.err << kName << error << '\n';
        return 2;
    }
    const std::vector<std::string>& positional = arguments.texts;
    const std::optional<std::string>& directory = arguments.directory;
    if (positional.size() != 1 || positional[0].empty()) {
        context.err << kName << "expects one text to search for\n";
        return 2;
    }

    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "search"))
        return 2;
    // Each entry is written as it is found: memory holds one data file's results at most.
    std::string text;
    bool any = false;
    const AlmanacSearchResult result =
        SearchAlmanac(dataDirectory, positional[0], [&](const FoundEntry& entry) {
            any = true;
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
        });
    for (const std::string& file : result.unreadable)
        context.err << kName << file << '\n';
    context.out.flush();
    if (!result.unreadable.empty() || !context.out.good())
        return 2;
    return any ? 0 : 1;
}

} // namespace qv::cli
