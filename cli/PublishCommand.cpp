#include "cli/PublishCommand.h"

#include "cli/DataFolderCheck.h"
#include "publish/CalendarPublisher.h"
#include "publish/DesktopKeyring.h"
#include "publish/PasswordCommand.h"
#include "publish/PublishSettings.h"
#include "settings/SettingsKeys.h"
#include "text/Translation.h"

#include <ctime>
#include <ostream>

namespace qv::cli {

namespace {

std::string Count(int count) {
    return std::to_string(count);
}

std::string Setting(const CliContext& context, const char* key) {
    return context.setting ? context.setting(settings::kSettings, key) : std::string();
}

// Where to publish and as whom: the command line first, then the desktop program's settings.
PublishSettings ReadPublishSettings(const ParsedArguments& arguments, const CliContext& context) {
    PublishSettings settings;
    settings.url = arguments.Value("--to").value_or(Setting(context, settings::kPublishUrl));
    settings.user = arguments.Value("--user").value_or(Setting(context, settings::kPublishUser));
    settings.passwordCommand = Setting(context, settings::kPasswordCommand);
    return settings;
}

// The login for `settings`, or why there is none.
Checked<HttpLogin> ReadLogin(const PublishSettings& settings, const ParsedArguments& arguments) {
    HttpLogin login;
    login.user = settings.user;
    login.caFile = arguments.Value("--ca-file").value_or("");
    if (!settings.passwordCommand.empty()) {
        PasswordCommandResult password = RunPasswordCommand(settings.passwordCommand);
        if (!password.Ok())
            // Translators: {1} is why the password command gave no password.
            return Checked<HttpLogin>::Refused(
                TrFormat("{1}; nothing was published.", {password.error}));
        login.password = std::move(password.password);
    } else if (std::optional<std::string> stored = keyring::Lookup(settings.url, login.user)) {
        // The password the desktop program stored for this server and user.
        login.password = std::move(*stored);
    }
    // Without either, libcurl takes the login from ~/.netrc when it has the host.
    return login;
}

// What a failed publishing run tells: the reason, the calendars to choose from, and what
// was changed before it stopped.
CommandResult Failure(const PublishOutcome& outcome) {
    std::string message = outcome.message;
    for (const CalendarChoice& calendar : outcome.calendars)
        message += "\n  " + Printable(calendar.url) + "  " + Printable(calendar.name);
    if (outcome.created > 0 || outcome.removed > 0)
        // Translators: {1} is the number of events created, {2} of those removed.
        message += "\n" + FormatMessage(TrPlural("Before that, {1} event were created and {2} "
                                                 "removed.",
                                                 "Before that, {1} events were created and {2} "
                                                 "removed.",
                                                 static_cast<unsigned long>(outcome.created)),
                                        {Count(outcome.created), Count(outcome.removed)});
    return CommandResult::Error(message);
}

} // namespace

CommandResult RunPublish(const ParsedArguments& arguments, CliContext& context) {
    const PublishSettings settings = ReadPublishSettings(arguments, context);
    if (settings.url.empty())
        return CommandResult::Error(
            Tr("no calendar server is set; name the calendar with --to URL"));
    if (!settings.url.starts_with("https://") && !settings.url.starts_with("http://"))
        return CommandResult::Error(Tr("the calendar URL must begin with https:// or http://"));

    const DataDirectory dataDirectory = CommandDirectory(context, arguments);
    if (CommandResult folder = CheckDataFolder(dataDirectory); folder.status != kStatusDone)
        return folder;
    const AlmanacEvents almanac =
        ReadAlmanacEvents(dataDirectory.Path(), static_cast<std::int64_t>(std::time(nullptr)));
    if (!almanac.Ok())
        return CommandResult::Error(TrFormat("{1}\nNothing was published.", {almanac.error}));
    const Checked<HttpLogin> login = ReadLogin(settings, arguments);
    if (!login.Ok())
        return CommandResult::Error(login.Error());

    const bool dryRun = arguments.Has("--dry-run");
    CalendarPublisher publisher(*login);
    const PublishOutcome outcome = publisher.Publish(settings.url, almanac.events, dryRun);
    if (!outcome.Ok())
        return Failure(outcome);
    // The names come from the server and the almanac: to a terminal, their control characters
    // are shown, not obeyed.
    const std::string calendar = ForOutput(context, outcome.calendarUrl);
    if (dryRun) {
        for (const std::string& uid : outcome.toCreate)
            context.out << "create\t" << ForOutput(context, uid) << '\n';
        for (const std::string& name : outcome.toRemove)
            context.out << "remove\t" << ForOutput(context, name) << '\n';
        // Translators: {1} is the calendar's address, {2} the number of events to create, {3} of
        // those to remove, {4} of those left.
        context.out << FormatMessage(
                           TrPlural("Dry run for {1}: {2} event would be created, {3} removed, {4} "
                                    "left as they are. Nothing was sent.",
                                    "Dry run for {1}: {2} events would be created, {3} removed, "
                                    "{4} left as they are. Nothing was sent.",
                                    static_cast<unsigned long>(outcome.created)),
                           {calendar, Count(outcome.created), Count(outcome.removed),
                            Count(outcome.left)})
                    << '\n';
        return FinishOutput(context, CommandResult::Done());
    }
    // Translators: {1} is the calendar's address, {2} the number of events created, {3} of those
    // removed, {4} of those left.
    context.out << FormatMessage(TrPlural("Published to {1}: {2} event created, {3} removed, {4} "
                                          "left as they are.",
                                          "Published to {1}: {2} events created, {3} removed, {4} "
                                          "left as they are.",
                                          static_cast<unsigned long>(outcome.created)),
                                 {calendar, Count(outcome.created), Count(outcome.removed),
                                  Count(outcome.left)})
                << '\n';
    return FinishOutput(context, CommandResult::Done(),
                        Tr("The calendar was published all the same."));
}

} // namespace qv::cli
