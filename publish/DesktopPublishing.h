#pragma once

#include "publish/CalendarPublisher.h"
#include "publish/PublishSettings.h"

#include <string>

namespace qv::publishing {

// Completes a login that has no password yet: the password the desktop keyring holds for the
// server and user, else the one the password command prints; without either, libcurl takes it
// from ~/.netrc. False, with `error` for the user, when the password command fails.
bool CompleteLogin(HttpLogin& login, const PublishSettings& settings, std::string& error);

// The calendars `settings.url` leads to, as the connection test lists them.
PublishOutcome ListCalendars(const PublishSettings& settings, HttpLogin login);

// What one publish of the almanac tells the user.
struct PublishReport {
    bool ok = false;
    std::string text; // the summary ("published 2 new events, ...") or why it failed
};

// Makes the calendar of `settings.url` hold the events of the almanac in `dataDirectory`.
PublishReport PublishAlmanac(const PublishSettings& settings, HttpLogin login,
                             const std::string& dataDirectory,
                             const CalendarPublisher::Progress& progress);

} // namespace qv::publishing
