/*
 * Publishes a set of events to a CalDAV calendar through an HttpSession. Discovery first turns a
 * given URL into a calendar collection. Each publish then lists that collection's resources, plans
 * which of its own resources to delete and which events to create, and sends conditional DELETE
 * and PUT requests. Discovery walks from a server root through the well-known CalDAV address, the
 * user's principal and the calendar home; each step is a PROPFIND whose multistatus answer
 * ReadDavMultistatus turns into DavResource values. Only resources whose names match the export's
 * own pattern are ever deleted, and every outcome carries the session's running request count.
 */
#include "publish/CalendarPublisher.h"

#include "exchange/CalendarExport.h"
#include "publish/DavMultistatus.h"
#include "text/Translation.h"

#include <algorithm>
#include <cctype>

namespace qv {

namespace {

// Discovery asks for these at Depth 0 and Depth 1: resourcetype marks collections and calendars,
// displayname names the choices, and the two href properties lead from a server or principal on to
// the calendar home.
constexpr const char* kDiscoveryProperties =
    "<d:resourcetype/><d:displayname/><d:current-user-principal/><c:calendar-home-set/>";
// A calendar's listing needs only the kind of each member and its ETag; the ETag goes into
// If-Match when that member is deleted.
constexpr const char* kListingProperties = "<d:resourcetype/><d:getetag/>";
// Every own resource name ends in this. PlanChanges strips only the final ".ics", so the UID keys
// keep everything before it.
constexpr std::string_view kOwnSuffix = "@quorvane.ics";

// Wraps the wanted property elements in a propfind document that declares the d: (DAV:) and c:
// (CalDAV) prefixes the constants above use.
std::string PropfindBody(const char* properties) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                       "<d:prop>") +
           properties + "</d:prop></d:propfind>";
}

// "https://host:port" of a URL.
std::string Origin(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const std::size_t path = url.find('/', scheme + 3);
    return path == std::string::npos ? url : url.substr(0, path);
}

// The path of a URL or an href, from its first '/' after the host ("/" when it has none).
std::string PathOf(const std::string& reference) {
    const std::size_t scheme = reference.find("://");
    if (scheme == std::string::npos)
        return reference.empty() ? "/" : reference;
    const std::size_t path = reference.find('/', scheme + 3);
    return path == std::string::npos ? "/" : reference.substr(path);
}

std::string Resolve(const std::string& base, const std::string& href) {
    if (href.find("://") != std::string::npos)
        return href;
    if (href.starts_with('/'))
        return Origin(base) + href;
    const std::size_t slash = base.rfind('/');
    return base.substr(0, slash + 1) + href;
}

// Collections are compared and extended in this form, so resource names can be appended and "/cal"
// equals "/cal/".
std::string AsCollection(std::string url) {
    if (!url.ends_with('/'))
        url += '/';
    return url;
}

// The digit's value in either case, or -1 for any non-hex character.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns each "%XY" with two hex digits into its byte. A '%' not followed by two hex digits is
// copied as it stands, so "100%" stays "100%".
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Keeps letters, digits and "-._~" and writes every other byte as uppercase %XX, so '@' becomes
// "%40" and a UID fits in one path segment.
std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

// The decoded last segment of a path ("a%40b.ics" of "/user/cal/a%40b.ics").
std::string LastSegment(const std::string& path) {
    std::string_view view = path;
    // One trailing slash is dropped, so a collection's href yields its own name rather than an
    // empty one.
    if (view.ends_with('/'))
        view.remove_suffix(1);
    const std::size_t slash = view.rfind('/');
    return PercentDecoded(slash == std::string_view::npos ? view : view.substr(slash + 1));
}

bool SamePath(const std::string& a, const std::string& b) {
    return AsCollection(PercentDecoded(PathOf(a))) == AsCollection(PercentDecoded(PathOf(b)));
}

} // namespace

bool CalendarPublisher::IsOwnResourceName(const std::string& name) {
    // "<16 hex digits>[-copyN][-partN]@quorvane.ics", as CalendarExport names its events.
    if (name.size() < 16 + kOwnSuffix.size() || !name.ends_with(kOwnSuffix))
        return false;
    // HexValue also accepts 'A' to 'F', so isupper rejects those and only lowercase hex digits
    // pass.
    for (std::size_t i = 0; i < 16; ++i)
        if (HexValue(name[i]) < 0 || std::isupper(static_cast<unsigned char>(name[i])) != 0)
            return false;
    // The part between the 16 digits and the suffix must be empty, or a '-' followed by lowercase
    // letters, digits and '-', as in "-copy2-part1". Text such as "x-copy" fails the final check.
    const std::string_view rest =
        std::string_view(name).substr(16, name.size() - 16 - kOwnSuffix.size());
    for (const char c : rest)
        if (!(std::islower(static_cast<unsigned char>(c)) != 0 ||
              std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-'))
            return false;
    return rest.empty() || rest.starts_with('-');
}

// Every PUT body comes from here, so a published resource is whatever
// CalendarExport::EventResource builds from the event text.
std::string CalendarPublisher::ResourceText(const std::string& eventText) {
    return CalendarExport::EventResource(eventText);
}

// Turns a failed exchange into an outcome. A transport failure picks its own error kind and quotes
// the session's failure text. Otherwise 401 and 403 mean a refused login, and any other status is
// a Server error naming the method and URL, which are used only in the message.
PublishOutcome CalendarPublisher::Failure(const HttpResponse& response, const std::string& method,
                                          const std::string& url) {
    PublishOutcome outcome;
    switch (response.failure) {
    case HttpFailure::Unreachable:
        outcome.error = PublishError::Unreachable;
        // Translators: {1} is an address, {2} why the connection failed.
        outcome.message =
            TrFormat("cannot reach the server at {1}: {2}.", {url, response.failureText});
        return outcome;
    case HttpFailure::Certificate:
        outcome.error = PublishError::Certificate;
        outcome.message = TrFormat("the secure connection to {1} failed: {2}. A server whose "
                                   "certificate comes from a private authority needs that "
                                   "authority's certificate (--ca-file FILE).",
                                   {url, response.failureText});
        return outcome;
    case HttpFailure::Cut:
        outcome.error = PublishError::Cut;
        outcome.message = TrFormat("the connection to {1} was cut: {2}. The calendar may hold part "
                                   "of the changes; publishing again completes them.",
                                   {url, response.failureText});
        return outcome;
    // A transport failure that is neither unreachable, certificate nor cut counts as a setup
    // problem.
    case HttpFailure::Other:
        outcome.error = PublishError::Setup;
        outcome.message = TrFormat("cannot send to {1}: {2}.", {url, response.failureText});
        return outcome;
    case HttpFailure::None:
        break;
    }
    if (response.status == 401 || response.status == 403) {
        outcome.error = PublishError::Login;
        // Translators: {1} is an address, {2} the HTTP status (401).
        outcome.message = TrFormat(
            "the server at {1} refused the login (HTTP {2}). Check the user name and the password.",
            {url, std::to_string(response.status)});
        return outcome;
    }
    outcome.error = PublishError::Server;
    // Translators: {1} is the HTTP status (500), {2} the request's method (PUT), {3} an address.
    outcome.message = TrFormat("the server answered HTTP {1} to {2} {3}.",
                               {std::to_string(response.status), method, url});
    return outcome;
}

// Sends a PROPFIND for `properties` at `depth` and parses the 207 multistatus into `resources`.
// False with `outcome` still Ok means a status of 400 or above other than 401 and 403, which
// callers read as "nothing there". False with an error set covers a transport failure, a refused
// login, any other non-207 status or an unreadable body. `response` keeps the last answer, whose
// effectiveUrl is the base for resolving hrefs.
bool CalendarPublisher::Find(const std::string& url, int depth, const char* properties,
                             HttpResponse& response, std::vector<DavResource>& resources,
                             PublishOutcome& outcome) {
    HttpRequest request;
    request.method = "PROPFIND";
    request.url = url;
    request.headers = {"Depth: " + std::to_string(depth),
                       "Content-Type: application/xml; charset=utf-8"};
    request.body = PropfindBody(properties);
    request.followRedirects = true;
    response = session_.Send(request);
    // The session counts every request it has sent, so this is the running total, set even when
    // the exchange fails.
    outcome.requests = session_.Requests();
    if (response.failure != HttpFailure::None || response.status != 207) {
        if (response.failure == HttpFailure::None && response.status != 401 &&
            response.status != 403 && response.status >= 400)
            return false; // the caller decides what a missing resource means
        outcome = Failure(response, "PROPFIND", url);
        // Failure builds a fresh outcome, so the count has to be written again.
        outcome.requests = session_.Requests();
        return false;
    }
    std::string error;
    if (!ReadDavMultistatus(response.body, resources, error)) {
        outcome.error = PublishError::Server;
        outcome.message = TrFormat("cannot read the answer of {1}: {2}.", {url, error});
        return false;
    }
    return true;
}

// Lists a calendar home's members with a Depth 1 PROPFIND; each member marked as a calendar
// becomes a choice whose URL is its href resolved against the answer and ending in '/'. A member
// without a displayname is named by its decoded last segment, so "Work%20Plan/" gives "Work Plan".
// A missing home becomes an error through Failure and an empty list becomes NoCalendar, so an Ok
// outcome lists at least one calendar.
PublishOutcome CalendarPublisher::CalendarsOfHome(const std::string& homeUrl) {
    PublishOutcome outcome;
    HttpResponse response;
    std::vector<DavResource> resources;
    if (!Find(homeUrl, 1, kDiscoveryProperties, response, resources, outcome)) {
        if (outcome.Ok())
            outcome = Failure(response, "PROPFIND", homeUrl);
        return outcome;
    }
    for (const DavResource& resource : resources)
        if (resource.isCalendar)
            outcome.calendars.push_back(
                {AsCollection(Resolve(response.effectiveUrl, resource.href)),
                 resource.displayName.empty() ? LastSegment(PathOf(resource.href))
                                              : resource.displayName});
    if (outcome.calendars.empty()) {
        outcome.error = PublishError::NoCalendar;
        outcome.message = TrFormat("the calendar home {1} holds no calendar.", {homeUrl});
    }
    return outcome;
}

bool CalendarPublisher::SafeScheme(const std::string& url) {
    if (url.starts_with("https://"))
        return true;
    if (!url.starts_with("http://"))
        return false;
    // Plain HTTP only to this machine: anywhere else the login would cross the network readable.
    std::string host = Origin(url).substr(7);
    if (const std::size_t at = host.rfind('@'); at != std::string::npos)
        host = host.substr(at + 1);
    if (host.starts_with('[')) {
        host = host.substr(0, host.find(']') + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        host = host.substr(0, colon);
    }
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool loopbackAddress =
        host.starts_with("127.") && std::all_of(host.begin(), host.end(), [](char c) {
            return c == '.' || std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
    return host == "localhost" || host == "[::1]" || loopbackAddress;
}

// Walks the discovery chain with one PROPFIND per step. The steps are the given URL, then
// /.well-known/caldav when that URL is a server root, then the principal when an answer names one
// but no home, and finally the calendar home through CalendarsOfHome. A URL that is itself a
// calendar ends the walk with calendarUrl set; every other Ok outcome leaves calendarUrl empty and
// lists the home's calendars.
PublishOutcome CalendarPublisher::ListCalendars(const std::string& givenUrl) {
    PublishOutcome outcome;
    if (!SafeScheme(givenUrl)) {
        outcome.error = PublishError::Setup;
        outcome.message =
            givenUrl.starts_with("http://")
                ? TrFormat("the login would travel unencrypted to {1}; use https:// (plain http:// "
                           "is only for a server on this machine).",
                           {givenUrl})
                : Tr("the calendar URL must begin with https:// or http://.");
        return outcome;
    }
    std::string url = givenUrl;
    HttpResponse response;
    std::vector<DavResource> resources;
    // False with outcome Ok means a status such as 404. What that means is decided below, since a
    // server root may still lead on through the well-known address.
    bool found = Find(url, 0, kDiscoveryProperties, response, resources, outcome);
    if (!found && !outcome.Ok())
        return outcome;
    const bool atRoot = PathOf(url) == "/";
    if (found && !resources.empty() && resources.front().isCalendar) {
        // The calendar is taken from the answer's effectiveUrl (redirects are followed) rather
        // than from the address the user gave.
        outcome.calendarUrl = AsCollection(response.effectiveUrl);
        outcome.calendars.push_back(
            {outcome.calendarUrl, resources.front().displayName.empty()
                                      ? LastSegment(PathOf(outcome.calendarUrl))
                                      : resources.front().displayName});
        return outcome;
    }
    // Only a server's address, a principal or a calendar home leads on to the user's calendars;
    // any other collection named here is a place that is not a calendar.
    const bool leadsOn =
        found && !resources.empty() &&
        (!resources.front().calendarHomeHref.empty() ||
         (!resources.front().principalHref.empty() &&
          (atRoot || SamePath(resources.front().principalHref, response.effectiveUrl))));
    // A calendar home href always leads on. A principal href leads on only at a root or when it
    // names the queried URL itself, so an ordinary collection elsewhere that merely reports the
    // user's principal is rejected.
    if (!leadsOn) {
        if (!atRoot) {
            outcome.error = PublishError::NotCalendar;
            // Translators: {1} is an address, {2} the HTTP status (404).
            outcome.message = found ? TrFormat("{1} is not a calendar.", {url})
                                    : TrFormat("there is no calendar at {1} (HTTP {2}).",
                                               {url, std::to_string(response.status)});
            return outcome;
        }
        // A server's address: its CalDAV service is announced at a well-known place.
        url = Origin(url) + "/.well-known/caldav";
        // The well-known address goes through the same Find rules. A missing or empty answer there
        // reports no CalDAV service for the address the user gave.
        found = Find(url, 0, kDiscoveryProperties, response, resources, outcome);
        if (!found || resources.empty()) {
            if (!outcome.Ok())
                return outcome;
            outcome.error = PublishError::NotCalendar;
            outcome.message = TrFormat("no CalDAV service found at {1}.", {givenUrl});
            return outcome;
        }
    }
    DavResource resource = resources.front();
    std::string base = response.effectiveUrl;
    // An answer that names a principal but no home is followed one step to the principal, whose
    // answer should name the home; its hrefs then resolve against the principal's answer URL.
    if (resource.calendarHomeHref.empty() && !resource.principalHref.empty()) {
        const std::string principal = Resolve(base, resource.principalHref);
        if (!Find(principal, 0, kDiscoveryProperties, response, resources, outcome) ||
            resources.empty()) {
            // A missing principal and an empty answer both become an error through Failure here.
            if (outcome.Ok())
                outcome = Failure(response, "PROPFIND", principal);
            return outcome;
        }
        resource = resources.front();
        base = response.effectiveUrl;
    }
    if (resource.calendarHomeHref.empty()) {
        outcome.error = PublishError::NoCalendar;
        outcome.message =
            TrFormat("the server at {1} names no calendar home for the user.", {givenUrl});
        return outcome;
    }
    // CalendarsOfHome starts a fresh outcome whose requests field is the session's running total.
    // Taking the max keeps the count from falling below the requests already sent.
    const int requests = session_.Requests();
    PublishOutcome home = CalendarsOfHome(Resolve(base, resource.calendarHomeHref));
    home.requests = std::max(requests, session_.Requests());
    return home;
}

// Reduces ListCalendars to one calendar: a direct calendar URL, or a home with exactly one
// calendar, is chosen. With more, the outcome becomes SeveralCalendars and keeps the list for the
// user. An Ok outcome without calendarUrl always has at least one calendar, because an empty home
// is already NoCalendar.
PublishOutcome CalendarPublisher::Discover(const std::string& url) {
    PublishOutcome outcome = ListCalendars(url);
    if (!outcome.Ok() || !outcome.calendarUrl.empty())
        return outcome;
    if (outcome.calendars.size() == 1) {
        outcome.calendarUrl = outcome.calendars.front().url;
        return outcome;
    }
    outcome.error = PublishError::SeveralCalendars;
    outcome.message = Tr("the server has several calendars; choose one with --to URL:");
    return outcome;
}

namespace {

// What one attempt must send: each removal is the resolved URL of an own resource with the ETag it
// was listed with, and each creation is the UID of an event the calendar lacks.
struct ChangePlan {
    std::vector<std::pair<std::string, std::string>> removals; // URL, ETag
    std::vector<std::string> creations;                        // UIDs
};

// What makes the listed calendar hold exactly `events`: only resources named as ours count.
ChangePlan PlanChanges(const std::vector<DavResource>& resources, const std::string& listedUrl,
                       const std::string& calendar, const PublishedEvents& events) {
    // Keyed by UID, the decoded resource name without its final ".ics", so the keys match those of
    // `events`.
    std::map<std::string, std::pair<std::string, std::string>> present; // UID -> URL, ETag
    for (const DavResource& resource : resources) {
        // A Depth 1 listing includes the calendar collection itself and any sub-collections;
        // neither of them is an event.
        if (resource.isCollection || SamePath(resource.href, calendar))
            continue;
        const std::string name = LastSegment(PathOf(resource.href));
        if (CalendarPublisher::IsOwnResourceName(name))
            present[name.substr(0, name.size() - 4)] = {Resolve(listedUrl, resource.href),
                                                        resource.etag};
    }
    ChangePlan plan;
    // An own resource whose UID is no longer among the events is deleted. Events already present
    // are left alone without comparing their content, and only missing events are created.
    for (const auto& [uid, place] : present)
        if (!events.contains(uid))
            plan.removals.push_back(place);
    for (const auto& [uid, text] : events)
        if (!present.contains(uid))
            plan.creations.push_back(uid);
    return plan;
}

} // namespace

CalendarPublisher::Sent CalendarPublisher::Change(const HttpRequest& request,
                                                  HttpResponse& answer) {
    answer = session_.Send(request);
    if (answer.failure != HttpFailure::None)
        return Sent::Failed;
    // The precondition failed: the If-Match ETag no longer matched, or If-None-Match found a
    // resource already there, so the place changed after it was listed.
    if (answer.status == 412)
        return Sent::Conflict;
    // A resource already gone (404) is what a removal wants.
    if (answer.status / 100 == 2 || (request.method == "DELETE" && answer.status == 404))
        return Sent::Done;
    return Sent::Failed;
}

// Discovers the calendar, then runs up to two attempts; each lists the calendar afresh, plans, and
// sends every removal before any creation. A failed request ends the publish at once with the
// counts reached so far. A 412 only marks a conflict, and the rest of that attempt is still sent.
// The second attempt re-lists and re-plans; a conflict there too gives the Conflict error.
PublishOutcome CalendarPublisher::Publish(const std::string& url, const PublishedEvents& events,
                                          bool dryRun, const Progress& progress) {
    PublishOutcome outcome = Discover(url);
    if (!outcome.Ok())
        return outcome;
    const std::string calendar = outcome.calendarUrl;
    // Error outcomes keep the calendar and the created and removed counts, so the user sees how
    // far the publish got.
    const auto finish = [&](PublishOutcome result) {
        result.calendarUrl = calendar;
        result.created = outcome.created;
        result.removed = outcome.removed;
        result.requests = session_.Requests();
        return result;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        HttpResponse response;
        std::vector<DavResource> resources;
        PublishOutcome listing;
        if (!Find(calendar, 1, kListingProperties, response, resources, listing))
            return finish(listing.Ok() ? Failure(response, "PROPFIND", calendar) : listing);
        const ChangePlan plan = PlanChanges(resources, response.effectiveUrl, calendar, events);
        // Counts events present that this run did not create. With 10 events and 3 present there
        // are 7 creations and left is 3. If 6 are created and one PUT conflicts, the second
        // attempt finds all 10 present with no creations, and left is 10 - 0 - 6 = 4.
        outcome.left = static_cast<int>(events.size() - plan.creations.size()) - outcome.created;
        // A dry run reports the first attempt's plan, with the names to remove decoded, and sends
        // nothing.
        if (dryRun) {
            outcome.toCreate = plan.creations;
            for (const auto& removal : plan.removals)
                outcome.toRemove.push_back(LastSegment(PathOf(removal.first)));
            outcome.created = static_cast<int>(plan.creations.size());
            outcome.removed = static_cast<int>(plan.removals.size());
            outcome.requests = session_.Requests();
            return outcome;
        }
        // Progress counts from 1 to total within one attempt; a second attempt counts again
        // against its own total.
        const int total = static_cast<int>(plan.removals.size() + plan.creations.size());
        int done = 0;
        bool conflict = false;
        for (const auto& [target, etag] : plan.removals) {
            HttpRequest request{"DELETE", target, {}, {}, false};
            // With If-Match the server refuses (412) to delete a resource changed since it was
            // listed; a resource listed without an ETag is deleted unconditionally.
            if (!etag.empty())
                request.headers.push_back("If-Match: " + etag);
            HttpResponse answer;
            const Sent sent = Change(request, answer);
            if (sent == Sent::Failed)
                return finish(Failure(answer, "DELETE", target));
            conflict = conflict || sent == Sent::Conflict;
            // A conflict is not counted as removed; the second attempt plans again from what the
            // server then holds.
            outcome.removed += sent == Sent::Done ? 1 : 0;
            if (progress)
                progress(++done, total);
        }
        for (const std::string& uid : plan.creations) {
            // If-None-Match: * lets the PUT only create, never overwrite a resource another
            // program put at that URL meanwhile.
            HttpRequest request{"PUT",
                                calendar,
                                {"If-None-Match: *", "Content-Type: text/calendar; charset=utf-8"},
                                ResourceText(events.at(uid)),
                                false};
            // Every calendar URL from discovery ends in '/', so the resource is
            // "<calendar><encoded UID>.ics", with a '@' in the UID sent as %40.
            request.url += PercentEncoded(uid);
            request.url += ".ics";
            HttpResponse answer;
            const Sent sent = Change(request, answer);
            if (sent == Sent::Failed)
                return finish(Failure(answer, "PUT", request.url));
            conflict = conflict || sent == Sent::Conflict;
            outcome.created += sent == Sent::Done ? 1 : 0;
            if (progress)
                progress(++done, total);
        }
        if (!conflict) {
            outcome.requests = session_.Requests();
            return outcome;
        }
    }
    // Reached only when both attempts met a conflict.
    PublishOutcome conflict;
    conflict.error = PublishError::Conflict;
    conflict.message = TrFormat("the calendar {1} was changed by another program while publishing "
                                "(HTTP 412), also on the second try; publish again.",
                                {calendar});
    return finish(conflict);
}

// Reads the stored entries and checks that the calendar export's library can be used; either
// failure returns its error with no events. The entries are then exported with stampSeconds in the
// export options and collected by UID, so a later event with a UID already collected replaces the
// earlier text.
AlmanacEvents ReadAlmanacEvents(const std::string& dataDirectory, std::int64_t stampSeconds) {
    AlmanacEvents result;
    const StoredEntriesResult stored = ReadStoredEntries(dataDirectory);
    if (!stored.Ok()) {
        result.error = stored.error;
        return result;
    }
    if (!CalendarExport::LibraryAvailable(result.error))
        return result;
    CalendarExportOptions options;
    options.stampSeconds = stampSeconds;
    CalendarExport(options).WriteEvents(
        stored.entries,
        [&](const std::string& uid, const std::string& text) { result.events[uid] = text; });
    return result;
}

} // namespace qv
