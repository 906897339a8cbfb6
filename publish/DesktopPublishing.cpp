/*
 * Ties the publish settings, the password sources and CalendarPublisher together for the desktop
 * commands. CompleteLogin runs first in both ListCalendars and PublishAlmanac, so a failing
 * password command stops them before any request is sent. PublishAlmanac then reads the almanac's
 * events for the current time, hands them to the publisher, and turns its outcome into one line of
 * text for the user.
 */
#include "publish/DesktopPublishing.h"

#include "publish/DesktopKeyring.h"
#include "publish/PasswordCommand.h"
#include "text/Translation.h"

#include <ctime>

namespace qv::publishing {

namespace {

// The plural form is chosen by the created count alone. For example, created=1, removed=3, left=0
// gives "published 1 new event, removed 3, 0 left as they were."
std::string Summary(const PublishOutcome& outcome) {
    // Translators: {1} is the number of events created, {2} of those removed, {3} of those left.
    return FormatMessage(TrPlural("published {1} new event, removed {2}, {3} left as they were.",
                                  "published {1} new events, removed {2}, {3} left as they were.",
                                  static_cast<unsigned long>(outcome.created)),
                         {std::to_string(outcome.created), std::to_string(outcome.removed),
                          std::to_string(outcome.left)});
}

} // namespace

bool CompleteLogin(HttpLogin& login, const PublishSettings& settings, std::string& error) {
    // A password that is already present (typed, or remembered for the session) wins. The keyring
    // comes next and the command last, so the command runs only when the keyring holds nothing for
    // this url and user.
    if (!login.password.empty())
        return true;
    if (std::optional<std::string> stored = keyring::Lookup(settings.url, settings.user)) {
        login.password = std::move(*stored);
        return true;
    }
    if (!settings.passwordCommand.empty()) {
        PasswordCommandResult password = RunPasswordCommand(settings.passwordCommand);
        if (!password.Ok()) {
            // Translators: {1} is why the password command gave no password.
            error = TrFormat("{1}.", {password.error});
            return false;
        }
        login.password = std::move(password.password);
    }
    // An empty password is not an error here. The request then goes out with only the user, and
    // libcurl may take the password from ~/.netrc.
    return true; // ~/.netrc, or no password at all
}

PublishOutcome ListCalendars(const PublishSettings& settings, HttpLogin login) {
    PublishOutcome outcome;
    std::string error;
    // A failure here is reported as PublishError::Login, so the caller can tell it apart from a
    // failure of the server exchange.
    if (!CompleteLogin(login, settings, error)) {
        outcome.error = PublishError::Login;
        outcome.message = error;
        return outcome;
    }
    return CalendarPublisher(std::move(login)).ListCalendars(settings.url);
}

PublishReport PublishAlmanac(const PublishSettings& settings, HttpLogin login,
                             const std::string& dataDirectory,
                             const CalendarPublisher::Progress& progress) {
    std::string error;
    if (!CompleteLogin(login, settings, error))
        return {false, error};
    const AlmanacEvents almanac =
        ReadAlmanacEvents(dataDirectory, static_cast<std::int64_t>(std::time(nullptr)));
    if (!almanac.Ok())
        // Translators: {1} is a data file and why it could not be read.
        return {false, TrFormat("unable to read {1}; nothing was published.", {almanac.error})};
    // The publisher takes over the login for this one publish. Its outcome counts feed Summary
    // only when it succeeded.
    const PublishOutcome outcome =
        CalendarPublisher(std::move(login)).Publish(settings.url, almanac.events, false, progress);
    if (!outcome.Ok())
        return {false, outcome.message};
    return {true, Summary(outcome)};
}

} // namespace qv::publishing
