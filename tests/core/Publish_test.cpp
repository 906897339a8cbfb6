/*
 * Tests the pieces of calendar publishing that need no server. These are the WebDAV multistatus
 * reader, the check that picks out resources the publisher itself named, the command that supplies
 * the login password, and the rule that allows a login only over HTTPS or to this machine. Each
 * test calls one function on literal input and compares the fields it returns.
 */
#include "publish/CalendarPublisher.h"
#include "publish/DavMultistatus.h"
#include "publish/PasswordCommand.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(DavMultistatus, ReadsResourcesWhateverPrefixTheServerChooses) {
    // Two servers' ways of writing the same answer: named prefixes, and DAV: as the default
    // namespace. A property in a 404 propstat is not the resource's.
    const char* answers[] = {
        R"(<?xml version="1.0"?>
<D:multistatus xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
 <D:response><D:href>/anna/almanac/</D:href>
  <D:propstat><D:prop><D:resourcetype><D:collection/><C:calendar/></D:resourcetype>
   <D:displayname>Almanac &amp; more</D:displayname></D:prop>
   <D:status>HTTP/1.1 200 OK</D:status></D:propstat>
  <D:propstat><D:prop><D:getetag>"not-there"</D:getetag></D:prop>
   <D:status>HTTP/1.1 404 Not Found</D:status></D:propstat></D:response>
 <D:response><D:href>/anna/almanac/0123456789abcdef%40quorvane.ics</D:href>
  <D:propstat><D:prop><D:resourcetype/><D:getetag>"e1"</D:getetag></D:prop>
   <D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>
</D:multistatus>)",
        R"(<multistatus xmlns="DAV:"><response><href>/anna/almanac/</href><propstat><prop>
<resourcetype><collection/><cal:calendar xmlns:cal="urn:ietf:params:xml:ns:caldav"/></resourcetype>
<displayname>Almanac &amp; more</displayname></prop><status>HTTP/1.1 200 OK</status></propstat>
</response><response><href>/anna/almanac/0123456789abcdef%40quorvane.ics</href><propstat><prop>
<getetag>"e1"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
    };
    for (const char* answer : answers) {
        std::vector<DavResource> resources;
        std::string error;
        // The namespace prefix chosen by the server must not matter, only the DAV: and CalDAV
        // namespace URIs. Both answers must therefore give the same two resources.
        ASSERT_TRUE(ReadDavMultistatus(answer, resources, error)) << error;
        ASSERT_EQ(resources.size(), 2u);
        EXPECT_EQ(resources[0].href, "/anna/almanac/");
        EXPECT_TRUE(resources[0].isCollection);
        EXPECT_TRUE(resources[0].isCalendar);
        // &amp; is decoded in the display name.
        EXPECT_EQ(resources[0].displayName, "Almanac & more");
        // The getetag that sits in the 404 propstat is dropped, so the collection's etag stays
        // empty.
        EXPECT_EQ(resources[0].etag, "");
        EXPECT_FALSE(resources[1].isCalendar);
        EXPECT_EQ(resources[1].etag, "\"e1\"");
    }
}

TEST(DavMultistatus, ReadsThePrincipalAndTheCalendarHome) {
    std::vector<DavResource> resources;
    std::string error;
    // The hrefs nested inside current-user-principal and calendar-home-set must not be taken as
    // the response's own href.
    ASSERT_TRUE(ReadDavMultistatus(
        R"(<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:response>
<d:href>/</d:href><d:propstat><d:prop><d:current-user-principal><d:href>/anna/</d:href>
</d:current-user-principal><c:calendar-home-set><d:href>https://dav.example/cal/anna/</d:href>
<d:href>/second/</d:href></c:calendar-home-set></d:prop><d:status>HTTP/1.1 200 OK</d:status>
</d:propstat></d:response></d:multistatus>)",
        resources, error))
        << error;
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].href, "/");
    EXPECT_EQ(resources[0].principalHref, "/anna/");
    // With two hrefs in the calendar home set, the first one is kept.
    EXPECT_EQ(resources[0].calendarHomeHref, "https://dav.example/cal/anna/");
}

TEST(DavMultistatus, RefusesWhatIsNotAWellFormedMultistatus) {
    // Empty text, an HTML error page, a document cut off after its first tag, and a document whose
    // entities nest seven levels, each repeating the previous one sixteen times, must all fail.
    const char* answers[] = {
        "",
        "<html><body>Proxy error</body></html>",
        "<d:multistatus xmlns:d=\"DAV:\"><d:response>",
        // Entities that expand without end are refused, not expanded.
        R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "aaaaaaaaaaaaaaaa">
<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
<!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">
<!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">
<!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;">]>
<d:multistatus xmlns:d="DAV:"><d:response><d:href>&g;</d:href></d:response></d:multistatus>)",
    };
    for (const char* answer : answers) {
        std::vector<DavResource> resources;
        std::string error;
        EXPECT_FALSE(ReadDavMultistatus(answer, resources, error)) << answer;
        EXPECT_FALSE(error.empty());
        // A failure always comes with an error text and never with partly read resources.
        EXPECT_TRUE(resources.empty());
    }
}

TEST(CalendarPublisher, TouchesOnlyResourcesNamedAfterItsOwnUids) {
    // Accepted are the sixteen-character lowercase id alone or followed by -part2 or
    // -copy2-part11, each ending in "@quorvane.ics". The refused cases are the same id in upper
    // case, fifteen characters, an extra character, a changed or missing ending, a path step and a
    // foreign uid.
    const std::pair<const char*, bool> cases[] = {
        {"0123456789abcdef@quorvane.ics", true},
        {"0123456789abcdef-part2@quorvane.ics", true},
        {"0123456789abcdef-copy2-part11@quorvane.ics", true},
        {"0123456789ABCDEF@quorvane.ics", false},
        {"0123456789abcde@quorvane.ics", false},
        {"0123456789abcdef@quorvane.ics.bak", false},
        {"0123456789abcdefx@quorvane.ics", false},
        {"0123456789abcdef@quorvane", false},
        {"dentist-4711@elsewhere.example.ics", false},
        {"0123456789abcdef-../x@quorvane.ics", false},
        {"", false},
    };
    for (const auto& [name, own] : cases)
        EXPECT_EQ(CalendarPublisher::IsOwnResourceName(name), own) << name;
}

TEST(PasswordCommand, TakesTheFirstLineAndNeverRepeatsTheOutputInAnError) {
    // Only the first line of the command's output becomes the password, with its inner space kept.
    const PasswordCommandResult line = RunPasswordCommand("printf 'pa ss\\nsecond line\\n'");
    ASSERT_TRUE(line.Ok()) << line.error;
    EXPECT_EQ(line.password, "pa ss");

    const struct {
        const char* command;
        const char* error;
    } failures[] = {
        {"echo hunter2; exit 3", "the password command failed (exit status 3)"},
        {"true", "the password command printed no password"},
        {"kill -KILL $$", "the password command was ended by a signal"},
        {"/nonexistent/keyring-tool", "the password command failed (exit status 127)"},
    };
    for (const auto& failure : failures) {
        const PasswordCommandResult result = RunPasswordCommand(failure.command);
        EXPECT_EQ(result.error, failure.error) << failure.command;
        // Every failure leaves the password empty.
        EXPECT_TRUE(result.password.empty());
    }
}

TEST(CalendarPublisher, SendsTheLoginInPlainHttpOnlyToThisMachine) {
    const std::pair<const char*, bool> cases[] = {
        {"https://dav.example.org/", true},
        {"http://127.0.0.1:5232/", true},
        {"http://localhost/anna/", true},
        {"http://LOCALHOST:8080", true},
        {"http://[::1]:5232/", true},
        {"http://dav.example.org/", false},
        {"http://127.0.0.1.example.org/", false},
        {"http://localhost.example.org/", false},
        {"http://localhost@dav.example.org/", false},
        {"ftp://127.0.0.1/", false},
    };
    for (const auto& [url, safe] : cases)
        EXPECT_EQ(CalendarPublisher::SafeScheme(url), safe) << url;
}
