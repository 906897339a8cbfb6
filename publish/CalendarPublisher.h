#pragma once

#include "publish/HttpSession.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qv {

enum class PublishError {
    None,
    Login,            // the server refused the login (401, 403)
    Unreachable,      // no connection to the server
    Certificate,      // TLS: the certificate could not be verified
    Cut,              // the connection broke during the exchange
    NotCalendar,      // the URL names something that is not a calendar
    NoCalendar,       // discovery found no calendar
    SeveralCalendars, // discovery found several: the user chooses one
    Conflict,         // the calendar changed under us, also on the second try
    Server,           // any other refusal of the server
    Setup,            // a library or the almanac could not be read
};

struct CalendarChoice {
    std::string url;
    std::string name;
};

// What a publish did or would do.
struct PublishOutcome {
    PublishError error = PublishError::None;
    std::string message;                   // for the user, when error is set
    std::string calendarUrl;               // the calendar collection that was (or would be) written
    std::vector<CalendarChoice> calendars; // discovery's calendars (SeveralCalendars)
    int created = 0;
    int removed = 0;
    int left = 0;
    std::vector<std::string> toCreate; // UIDs, in a dry run
    std::vector<std::string> toRemove; // resource names, in a dry run
    int requests = 0;

    bool Ok() const { return error == PublishError::None; }
};

// The events to publish: UID -> the event's VEVENT text.
using PublishedEvents = std::map<std::string, std::string>;

// Makes a CalDAV calendar collection hold exactly a set of events. Each event is one resource
// "<UID>.ics"; only resources named after Quorvane's UIDs are ever written or removed, so events
// other programs keep in the same calendar stay. What the server holds is read from the server
// each time, so there is no local state to go stale.
class CalendarPublisher {
public:
    explicit CalendarPublisher(HttpLogin login) : session_(std::move(login)) {}

    // `done` of `total` changes sent.
    using Progress = std::function<void(int done, int total)>;

    // Resolves `url` (a calendar, a principal, a calendar home or a server) to its calendar
    // collection by the standard discovery. Ok with calendarUrl set, or an error; when there are
    // several calendars, SeveralCalendars with `calendars` listed.
    PublishOutcome Discover(const std::string& url);
    // Every calendar discovery finds from `url` (for a chooser); error set when none can be read.
    PublishOutcome ListCalendars(const std::string& url);

    PublishOutcome Publish(const std::string& url, const PublishedEvents& events, bool dryRun,
                           const Progress& progress = {});

    // Whether a resource name (percent-decoded) is one of Quorvane's: "<UID>.ics" of a UID it
    // writes.
    static bool IsOwnResourceName(const std::string& name);
    // Whether `url` may carry the login: https, or http to this machine only.
    static bool SafeScheme(const std::string& url);
    // A calendar resource holding the one event (a complete VCALENDAR).
    static std::string ResourceText(const std::string& eventText);

private:
    enum class Sent { Done, Conflict, Failed };
    // Sends one PUT or DELETE: done, refused for a changed resource (412), or failed.
    Sent Change(const HttpRequest& request, HttpResponse& answer);
    PublishOutcome Failure(const HttpResponse& response, const std::string& method,
                           const std::string& url);
    bool Find(const std::string& url, int depth, const char* properties, HttpResponse& response,
              std::vector<struct DavResource>& resources, PublishOutcome& outcome);
    PublishOutcome CalendarsOfHome(const std::string& homeUrl);

    HttpSession session_;
};

struct AlmanacEvents {
    PublishedEvents events;
    std::string error; // set when a data file or the iCalendar library cannot be read

    bool Ok() const { return error.empty(); }
};
// The almanac's events as the calendar export writes them, by UID.
AlmanacEvents ReadAlmanacEvents(const std::string& dataDirectory, std::int64_t stampSeconds);

} // namespace qv
