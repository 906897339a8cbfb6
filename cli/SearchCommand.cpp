#include "cli/SearchCommand.h"

#include "cli/DataFolderCheck.h"
#include "cli/JsonOutput.h"
#include "dayview/DayEntryLines.h"
#include "store/AlmanacSearch.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <ostream>

namespace qv::cli {

CommandResult RunSearch(const ParsedArguments& arguments, CliContext& context) {
    const std::string& wanted = arguments.positional[0];
    if (wanted.empty())
        return CommandResult::Error(Tr("the text to search for is empty"));
    const Checked<std::string> format = ReadFormat(arguments, {"lines", "json"});
    if (!format.Ok())
        return CommandResult::Error(format.Error());

    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    const AlmanacSearchResult result = SearchAlmanac(dataDirectory, wanted);
    for (const std::string& file : result.unreadable)
        context.err << context.Prefix() << file << '\n';

    if (*format == "json") {
        context.out << SearchJson(wanted, result.entries);
    } else {
        std::string text, decoded;
        for (const FoundEntry& entry : result.entries) {
            text.clear();
            text += entry.when;
            text += '\t';
            text += KindName(entry.kind);
            for (const std::string& line : entry.lines) {
                text += '\t';
                decoded.clear();
                text::AppendDecoded(decoded, record::Text(line));
                AppendListField(text, decoded);
                text += '\n';
            }
            WriteOut(context, text);
        }
    }
    if (!result.unreadable.empty())
        return FinishOutput(context, CommandResult::Error());
    return FinishOutput(context, result.entries.empty() ? CommandResult::NothingFound()
                                                        : CommandResult::Done());
}

} // namespace qv::cli
