/*
 * Prints one day of an almanac, as text or as one JSON document. RunShow checks the options, picks
 * the day (today unless a day is given) and the folder (the installed demo almanac with --demo,
 * otherwise the command's data folder), then hands off to the JSON path or streams the text. A
 * default folder that does not exist yet gets a first-run hint instead of an error. For text, the
 * day and its reminders are written piece by piece as they are read, so a day with many reminders
 * is never held whole in memory.
 */
#include "cli/ShowCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataFolderCheck.h"
#include "cli/JsonOutput.h"
#include "cli/MergeConflictsCommand.h"
#include "dayview/DayDisplay.h"
#include "dayview/DayTextComposer.h"
#include "settings/SharedFiles.h"
#include "store/DayLoader.h"
#include "store/DaySelection.h"
#include "text/Translation.h"

#include <optional>
#include <ostream>
#include <sys/stat.h>

namespace qv::cli {

namespace {

// True only when stat succeeds and the path is a directory, so a missing path and a plain file
// both count as no folder.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The day of an almanac that is not there yet: the default folder before the desktop program's
// first start. The user learns how to begin, from either side, and nothing is created.
CommandResult ShowFirstRun(CliContext& context, const CalendarDate& date) {
    // Writes only to the output stream and touches no file, so the missing folder stays missing.
    context.out << DayTitle(date) << "\n\n"
                << Tr("No Date Information Saved for Today.") << '\n'
                << Tr(kFirstEntryHint) << '\n'
                << Tr("From the terminal: quorvane-cli add birthday 03/16 \"Anna Berg\" (see "
                      "quorvane-cli add --help).")
                << '\n';
    return FinishOutput(context, CommandResult::Done());
}

// The day as one JSON document: its entries with their parts.
CommandResult ShowJson(CliContext& context, const DataDirectory& dataDirectory,
                       const CalendarDate& date, TerminalPrompter& prompter) {
    // The prompter is passed along, but RunShow made it unable to create files.
    const LoadedDay loaded = ReadDay(dataDirectory, date, prompter);
    // A missing month file just means an empty day; a month file that is present but was not read
    // is an error instead of a silently empty list.
    if (loaded.status == LoadedDay::Status::NoMonthFile &&
        !IsMissing(dataDirectory.MonthFilePath(date.month)))
        return CommandResult::Error();
    // Running out of memory is reported with its own message before anything is written.
    if (loaded.status == LoadedDay::Status::OutOfMemory)
        return CommandResult::Error(Tr(kNoMemoryText));
    // Any status other than Loaded writes an empty entry list, which then ends in NothingFound
    // rather than Done.
    context.out << DayJson(date, loaded.status == LoadedDay::Status::Loaded
                                     ? ListDayEntries(loaded.day)
                                     : std::vector<DayEntry>());
    // Unread reminders only cost a warning on the error stream: the entries already written stand
    // and the result is still Done.
    if (loaded.status == LoadedDay::Status::Loaded && !loaded.remindersRead)
        context.err << context.Prefix() << Tr(kNoRemindersText) << '\n';
    return FinishOutput(context, loaded.status == LoadedDay::Status::Loaded
                                     ? CommandResult::Done()
                                     : CommandResult::NothingFound());
}

} // namespace

// The checks run in a fixed order: option clashes and the demo folder, then the format, then the
// day, and only then the data folder, so a bad argument is refused before any folder is looked at.
CommandResult RunShow(const ParsedArguments& arguments, CliContext& context) {
    std::optional<std::string> demoFolder;
    // --demo: the demo almanac installed with the program, read as it is.
    if (arguments.Has("--demo")) {
        // --dir would name a second folder, so the two options are refused together.
        if (arguments.Has("--dir"))
            return CommandResult::Error(Tr("--demo and --dir exclude each other"));
        demoFolder = DemoAlmanacFolder();
        if (!IsFolder(*demoFolder))
            return CommandResult::Error(
                TrFormat("the demo almanac is not installed ({1} is missing)", {*demoFolder}));
    }
    const Checked<std::string> format = ReadFormat(arguments, {"text", "json"});
    if (!format.Ok())
        return CommandResult::Error(format.Error());
    // The positional day is read relative to today, so a partial or relative day resolves against
    // the same clock that gives the default.
    CalendarDate date = context.clock.Today();
    if (!arguments.positional.empty()) {
        const Checked<CalendarDate> parsed = ReadDayArgument(arguments.positional[0], date);
        if (!parsed.Ok())
            return CommandResult::Error(parsed.Error());
        date = *parsed;
    }

    const DataDirectory dataDirectory =
        demoFolder ? DataDirectory(*demoFolder) : CommandDirectory(context, arguments);
    // The first-run text is shown only when no --demo or --dir is given and the default folder
    // does not exist at all; a missing folder named with --dir goes on to CheckDataFolder and its
    // error.
    if (!demoFolder && IsDefaultDirectory(context, arguments) && IsMissing(dataDirectory.Path()))
        return ShowFirstRun(context, date);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    WarnOfConflictCopies(context, dataDirectory);
    TerminalPrompter prompter(context, false); // showing never creates files
    if (*format == "json")
        return ShowJson(context, dataDirectory, date, prompter);
    // The text goes out as it is composed: a day's reminders can be many, and none of them is
    // needed again once written.
    std::optional<DayTextStream> text;
    // Each composed piece goes straight to the output.
    const auto write = [&](std::string_view piece) { WriteOut(context, piece); };
    // The day callback builds the text stream, and the reminder callback writes into it, so the
    // reminder lines rely on the day being passed first.
    const LoadedDay loaded = ReadDayPassingReminders(
        dataDirectory, date, prompter,
        [&](const Day& day) { text.emplace(day, LineBreaks::Export, write); },
        [&](std::string_view line) {
            text->AddReminder(line);
            return true;
        });
    // Unlike the JSON path, text has no empty-day fallback here: the month-file case is handed to
    // MonthFileNotRead.
    if (loaded.status == LoadedDay::Status::NoMonthFile)
        return MonthFileNotRead(context, dataDirectory, date.month);
    // A partial load that ReportPartialLoad does not accept fails the command, and the stream is
    // then not finished.
    if (!ReportPartialLoad(loaded, prompter))
        return CommandResult::Error();
    // Finish writes whatever the stream still holds once every reminder has been added.
    text->Finish();
    return FinishOutput(context, CommandResult::Done());
}

} // namespace qv::cli
