#include "cli/SearchCommand.h"

#include "cli/DataFolderCheck.h"
#include "store/AlmanacSearch.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <ostream>

namespace qv::cli {

CommandResult RunSearch(const ParsedArguments& arguments, CliContext& context) {
    const std::string& wanted = arguments.positional[0];
    if (wanted.empty())
        return CommandResult::Error("the text to search for is empty");

    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    const AlmanacSearchResult result = SearchAlmanac(dataDirectory, wanted);
    for (const std::string& file : result.unreadable)
        context.err << context.Prefix() << file << '\n';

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
        context.out << ForOutput(context, text);
    }
    if (!result.unreadable.empty())
        return FinishOutput(context, CommandResult::Error());
    return FinishOutput(context, result.entries.empty() ? CommandResult::NothingFound()
                                                        : CommandResult::Done());
}

} // namespace qv::cli
