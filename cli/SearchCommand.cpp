/*
 * Runs the search command: it checks the text and --format, then has SearchAlmanac call back for
 * each found entry. Each entry is appended to a buffer either as tab-separated lines or through a
 * JsonListStream, and the buffer is written out in chunks.
 */
#include "cli/SearchCommand.h"

#include "cli/DataFolderCheck.h"
#include "cli/JsonOutput.h"
#include "dayview/DayEntryLines.h"
#include "store/AlmanacSearch.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <atomic>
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
    // Each entry goes out as it is found, so that memory holds one data file's results at
    // most; an output that fails stops the search.
    const bool json = *format == "json";
    JsonListStream jsonStream = JsonListStream::ForSearch(wanted);
    std::string text, decoded;
    if (json)
        jsonStream.Begin(text);
    bool any = false;
    std::atomic<bool> outputFailed = false;
    const auto writeFound = [&](const FoundEntry& entry) {
        any = true;
        if (json) {
            jsonStream.Add(entry, text);
        } else {
            text += entry.when;
            text += '\t';
            text += KindName(entry.kind);
            for (const std::string& line : entry.lines) {
                text += '\t';
                // `decoded` is reused across lines and entries, so its storage is kept between
                // them.
                decoded.clear();
                text::AppendDecoded(decoded, record::Text(line));
                AppendListField(text, decoded);
                text += '\n';
            }
        }
        // The buffer is flushed once it reaches kOutputChunk. A failed stream sets outputFailed,
        // which SearchAlmanac receives so it can stop early.
        if (text.size() >= kOutputChunk) {
            WriteOut(context, text);
            text.clear();
            outputFailed = !context.out.good();
        }
    };
    const AlmanacSearchResult result =
        SearchAlmanac(dataDirectory, wanted, writeFound, &outputFailed);
    // The JSON document is closed and the rest is written even when nothing was found, so json
    // output is a whole document.
    if (json)
        jsonStream.Finish(text);
    WriteOut(context, text);
    for (const std::string& file : result.unreadable)
        context.err << context.Prefix() << file << '\n';
    // Any unreadable file makes the result an error, even when entries were found in other files.
    if (!result.unreadable.empty())
        return FinishOutput(context, CommandResult::Error());
    return FinishOutput(context, any ? CommandResult::Done() : CommandResult::NothingFound());
}

} // namespace qv::cli
