#pragma once

#include <string>
#include <vector>

namespace qv {

// One resource of a WebDAV multistatus answer, with the properties the server found for it.
struct DavResource {
    std::string href; // as the server wrote it: a path or an absolute URL
    std::string etag;
    std::string displayName;
    std::string principalHref;    // current-user-principal
    std::string calendarHomeHref; // calendar-home-set (the first one)
    bool isCollection = false;
    bool isCalendar = false;
};

// Reads a multistatus answer (PROPFIND) with a real XML parser, expat, opened on first use.
// Properties inside a propstat whose status is not 2xx are ignored. Returns false, with a message
// in `error`, for text that is not well-formed XML or not a multistatus.
bool ReadDavMultistatus(const std::string& xml, std::vector<DavResource>& resources,
                        std::string& error);

// Whether expat could be loaded; if not, `why` says why.
bool DavXmlAvailable(std::string& why);

} // namespace qv
