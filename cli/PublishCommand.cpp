#include "cli/PublishCommand.h"

#include "cli/DataFolderCheck.h"
#include "publish/CalendarPublisher.h"
#include "publish/DesktopKeyring.h"
#include "publish/PasswordCommand.h"
#include "publish/PublishSettings.h"

#include <ctime>
#include <ostream>

namespace qv::cli {

namespace {

constexpr const char* kCommand = "quorvane-cli publish: ";
constexpr const char* kUse =
    "use: publish [--to URL] [--user NAME] [--dry-run] [--ca-file FILE] [--dir DIR]";

struct PublishArguments {
    std::optional<std::string> to;
    std::optional<std::string> user;
    std::optional<std::string> caFile;
    bool dryRun = false;
};

// False with a message in `error` for anything malformed.
bool ParsePublishArguments(const std::vector<std::string>& args, PublishArguments& parsed,
                           std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--dry-run") {
            parsed.dryRun = true;
            continue;
        }
        if (arg.starts_with("--password")) {
            // A command line is visible to every user of the machine (ps, /proc).
            error = "a password is never given on the command line; set the PasswordCommand "
                    "setting, use ~/.netrc, or store it with the desktop program";
            return false;
        }
        std::optional<std::string>* target = nullptr;
        std::string name;
        for (const auto& [option, slot] :
             {std::pair{"--to", &parsed.to}, std::pair{"--user", &parsed.user},
              std::pair{"--ca-file", &parsed.caFile}}) {
            if (arg == option || arg.starts_with(std::string(option) + "=")) {
                target = slot;
                name = option;
            }
        }
        if (target == nullptr) {
            error = arg.starts_with('-') ? "unknown option " + arg : "unexpected argument " + arg;
            return false;
        }
        if (arg.size() > name.size()) {
            *target = arg.substr(name.size() + 1);
        } else if (i + 1 < args.size()) {
            *target = args[++i];
        } else {
            error = name + " needs a value";
            return false;
        }
        if ((*target)->empty()) {
            error = name + " needs a value";
            return false;
        }
    }
    return true;
}

const char* Plural(int count) {
    return count == 1 ? "" : "s";
}

} // namespace

int RunPublish(std::vector<std::string> args, CliContext& context) {
    std::optional<std::string> directory;
    std::string error;
    PublishArguments parsed;
    if (!TakeDirectoryOption(args, directory, error) ||
        !ParsePublishArguments(args, parsed, error)) {
        context.err << kCommand << error << "; " << kUse << '\n';
        return 2;
    }
    PublishSettings settings;
    if (const std::unique_ptr<SettingsStore> store = context.openSettings())
        settings = publishing::Read(*store);
    const std::string url = parsed.to.value_or(settings.url);
    if (url.empty()) {
        context.err << kCommand << "no calendar server is set; name the calendar with --to URL\n";
        return 2;
    }
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        context.err << kCommand << "the calendar URL must begin with https:// or http://\n";
        return 2;
    }

    const DataDirectory dataDirectory = CommandDirectory(context, directory);
    if (!CheckDataFolder(dataDirectory, context.err, "publish"))
        return 1;
    const AlmanacEvents almanac =
        ReadAlmanacEvents(dataDirectory.Path(), static_cast<std::int64_t>(std::time(nullptr)));
    if (!almanac.Ok()) {
        context.err << kCommand << almanac.error << "\nNothing was published.\n";
        return 1;
    }

    HttpLogin login;
    login.user = parsed.user.value_or(settings.user);
    login.caFile = parsed.caFile.value_or("");
    if (!settings.passwordCommand.empty()) {
        PasswordCommandResult password = RunPasswordCommand(settings.passwordCommand);
        if (!password.Ok()) {
            context.err << kCommand << password.error << "; nothing was published.\n";
            return 2;
        }
        login.password = std::move(password.password);
    } else if (std::optional<std::string> stored = keyring::Lookup(url, login.user)) {
        // The password the desktop program stored for this server and user.
        login.password = std::move(*stored);
    }
    // Without either, libcurl takes the login from ~/.netrc when it has the host.

    CalendarPublisher publisher(std::move(login));
    const PublishOutcome outcome = publisher.Publish(url, almanac.events, parsed.dryRun);
    if (!outcome.Ok()) {
        context.err << kCommand << outcome.message << '\n';
        for (const CalendarChoice& calendar : outcome.calendars)
            context.err << "  " << calendar.url << "  " << calendar.name << '\n';
        if (outcome.created > 0 || outcome.removed > 0)
            context.err << "Before that, " << outcome.created << " event" << Plural(outcome.created)
                        << " were created and " << outcome.removed << " removed.\n";
        return 2;
    }
    if (parsed.dryRun) {
        for (const std::string& uid : outcome.toCreate)
            context.out << "create\t" << uid << '\n';
        for (const std::string& name : outcome.toRemove)
            context.out << "remove\t" << name << '\n';
        context.out << "Dry run for " << outcome.calendarUrl << ": " << outcome.created << " event"
                    << Plural(outcome.created) << " would be created, " << outcome.removed
                    << " removed, " << outcome.left << " left as they are. Nothing was sent.\n";
        return 0;
    }
    context.out << "Published to " << outcome.calendarUrl << ": " << outcome.created << " event"
                << Plural(outcome.created) << " created, " << outcome.removed << " removed, "
                << outcome.left << " left as they are.\n";
    return 0;
}

} // namespace qv::cli
