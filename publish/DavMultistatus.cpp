/*
 * Parses a WebDAV multistatus answer into DavResource values with the expat XML library, loaded at
 * run time on first use. A Reader, passed as the parser's user data, keeps the stack of open
 * elements. Each response element adds a resource, and each propstat collects properties into a
 * scratch value. Only a propstat whose status is 2xx merges them into that resource.
 */
#include "publish/DavMultistatus.h"

#include "ports/SharedLibrary.h"
#include "text/Translation.h"

#include <expat.h>

#include <climits>

namespace qv {

namespace {

// Pointers to the expat calls used, typed from expat's own declarations; error is empty only when
// every one was bound.
struct ExpatLibrary {
    std::string error;
    decltype(&XML_ParserCreateNS) create = nullptr;
    decltype(&XML_ParserFree) free = nullptr;
    decltype(&XML_SetElementHandler) setElementHandler = nullptr;
    decltype(&XML_SetCharacterDataHandler) setTextHandler = nullptr;
    decltype(&XML_SetUserData) setUserData = nullptr;
    decltype(&XML_Parse) parse = nullptr;
    decltype(&XML_GetErrorCode) errorCode = nullptr;
    decltype(&XML_ErrorString) errorString = nullptr;
    decltype(&XML_GetCurrentLineNumber) lineNumber = nullptr;
};

// Binding stops at the first missing function and takes SharedLibrary's problem text.
// SharedLibrary closes nothing when it goes out of scope, so the pointers stay valid after it is
// gone.
ExpatLibrary OpenExpat() {
    ExpatLibrary expat;
    SharedLibrary library(QUORVANE_LIBEXPAT_SONAME, "the XML library");
    const bool bound = library.Loaded() && library.Bind("XML_ParserCreateNS", expat.create) &&
                       library.Bind("XML_ParserFree", expat.free) &&
                       library.Bind("XML_SetElementHandler", expat.setElementHandler) &&
                       library.Bind("XML_SetCharacterDataHandler", expat.setTextHandler) &&
                       library.Bind("XML_SetUserData", expat.setUserData) &&
                       library.Bind("XML_Parse", expat.parse) &&
                       library.Bind("XML_GetErrorCode", expat.errorCode) &&
                       library.Bind("XML_ErrorString", expat.errorString) &&
                       library.Bind("XML_GetCurrentLineNumber", expat.lineNumber);
    if (!bound)
        expat.error = library.Problem();
    return expat;
}

// The library is opened on the first call only; a failure is kept and returned to every later
// caller without a retry.
const ExpatLibrary& Expat() {
    static const ExpatLibrary library = OpenExpat();
    return library;
}

// Element names arrive as "namespace name" (the separator given to the parser).
constexpr std::string_view kDav = "DAV: ";
constexpr std::string_view kCalDav = "urn:ietf:params:xml:ns:caldav ";

// Matches "namespace local" exactly, whatever prefix the server used: "DAV: href" is "DAV: " plus
// "href", while "DAV: hreflang" fails on size.
bool Is(std::string_view name, std::string_view space, std::string_view local) {
    return name.size() == space.size() + local.size() && name.starts_with(space) &&
           name.ends_with(local);
}

// Text made only of whitespace gives an empty string.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// text gathers the character data since the last start or end tag, arriving in one or more pieces,
// so at an end tag it holds the whole content of a leaf element.
struct Reader {
    std::vector<std::string> path; // the open elements
    std::string text;
    bool sawMultistatus = false;
    std::vector<DavResource>* resources = nullptr;
    DavResource found;  // the current propstat's properties
    std::string status; // the current propstat's status line
    bool inResponse = false;

    // The innermost element is still on the stack in both Start and End, so up = 1 tests its
    // parent.
    bool Parent(std::string_view space, std::string_view local, std::size_t up = 1) const {
        return path.size() > up && Is(path[path.size() - 1 - up], space, local);
    }

    void Start(const char* name) {
        path.emplace_back(name);
        text.clear();
        const std::string_view element = path.back();
        if (Is(element, kDav, "multistatus")) {
            sawMultistatus = true;
        } else if (Is(element, kDav, "response")) {
            resources->emplace_back();
            inResponse = true;
        } else if (Is(element, kDav, "propstat")) {
            found = DavResource{};
            status.clear();
        } else if (inResponse && Parent(kDav, "resourcetype")) {
            if (Is(element, kDav, "collection"))
                found.isCollection = true;
            else if (Is(element, kCalDav, "calendar"))
                found.isCalendar = true;
        }
    }

    void End() {
        const std::string element = path.back();
        const std::string value = Trimmed(text);
        text.clear();
        if (inResponse && !resources->empty()) {
            DavResource& resource = resources->back();
            // An href directly under response names the resource itself. Under
            // current-user-principal or calendar-home-set it is a property value, and only the
            // first home href is kept.
            if (Is(element, kDav, "href")) {
                if (Parent(kDav, "response"))
                    resource.href = value;
                else if (Parent(kDav, "current-user-principal"))
                    found.principalHref = value;
                else if (Parent(kCalDav, "calendar-home-set") && found.calendarHomeHref.empty())
                    found.calendarHomeHref = value;
            } else if (Is(element, kDav, "getetag")) {
                found.etag = value;
            } else if (Is(element, kDav, "displayname")) {
                found.displayName = value;
            } else if (Is(element, kDav, "status") && Parent(kDav, "propstat")) {
                status = value;
            } else if (Is(element, kDav, "propstat")) {
                // "HTTP/1.1 200 OK": only properties the server has count.
                const std::size_t space = status.find(' ');
                // For "HTTP/1.1 404 Not Found" the character after the first space is '4', so the
                // collected properties are dropped.
                if (space != std::string::npos && status.compare(space + 1, 1, "2") == 0)
                    Merge(resource);
            } else if (Is(element, kDav, "response")) {
                inResponse = false;
            }
        }
        path.pop_back();
    }

    // Several 2xx propstats of one response add up: non-empty values replace earlier ones, and the
    // flags only ever turn on.
    void Merge(DavResource& resource) const {
        if (!found.etag.empty())
            resource.etag = found.etag;
        if (!found.displayName.empty())
            resource.displayName = found.displayName;
        if (!found.principalHref.empty())
            resource.principalHref = found.principalHref;
        if (!found.calendarHomeHref.empty())
            resource.calendarHomeHref = found.calendarHomeHref;
        resource.isCollection = resource.isCollection || found.isCollection;
        resource.isCalendar = resource.isCalendar || found.isCalendar;
    }
};

// Each expat callback passes its event to the Reader set as user data. Attributes and end-tag
// names are not used, because the Reader's stack already knows which element is open.
void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char**) {
    static_cast<Reader*>(user)->Start(name);
}
void XMLCALL OnEnd(void* user, const XML_Char*) {
    static_cast<Reader*>(user)->End();
}
void XMLCALL OnText(void* user, const XML_Char* text, int length) {
    static_cast<Reader*>(user)->text.append(text, static_cast<std::size_t>(length));
}

} // namespace

// Loads the XML library on the first call; `why` receives the reason it cannot be used, or is
// emptied.
bool DavXmlAvailable(std::string& why) {
    why = Expat().error;
    return why.empty();
}

bool ReadDavMultistatus(const std::string& xml, std::vector<DavResource>& resources,
                        std::string& error) {
    const ExpatLibrary& expat = Expat();
    resources.clear();
    if (!expat.error.empty()) {
        error = expat.error;
        return false;
    }
    // XML_Parse takes the length as an int.
    if (xml.size() > static_cast<std::size_t>(INT_MAX)) {
        error = Tr("the server's answer is too large");
        return false;
    }
    // A null encoding lets expat detect the encoding itself; ' ' is the namespace separator that
    // Is expects.
    XML_Parser parser = expat.create(nullptr, ' ');
    if (parser == nullptr) {
        error = Tr("out of memory");
        return false;
    }
    Reader reader;
    reader.resources = &resources;
    expat.setUserData(parser, &reader);
    expat.setElementHandler(parser, &OnStart, &OnEnd);
    expat.setTextHandler(parser, &OnText);
    // The whole answer is parsed in one call marked as the final piece.
    const bool parsed =
        expat.parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    if (!parsed) {
        // Translators: {1} is a line number, {2} what the XML library found wrong there.
        error = TrFormat(
            "the server's answer is not well-formed XML (line {1}): {2}",
            {std::to_string(expat.lineNumber(parser)), expat.errorString(expat.errorCode(parser))});
        // On any failure the caller gets no resources rather than a partial list.
        resources.clear();
    } else if (!reader.sawMultistatus) {
        error = Tr("the server's answer is not a WebDAV multistatus");
        resources.clear();
    }
    // The parser is freed on every path once it has been created.
    expat.free(parser);
    return parsed && reader.sawMultistatus;
}

} // namespace qv
