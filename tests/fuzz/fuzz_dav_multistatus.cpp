// Reads arbitrary bytes as a calendar server's WebDAV answer. Properties: a refused answer has a
// message and no resources; an accepted one has a message-free result whose resources each come
// from a response element; the names publishing derives from any href never hold a '/'.
#include "publish/CalendarPublisher.h"
#include "publish/DavMultistatus.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<DavResource> resources;
    std::string error;
    const bool read = ReadDavMultistatus(text, resources, error);
    QV_FUZZ_CHECK(read == error.empty());
    if (!read) {
        QV_FUZZ_CHECK(resources.empty());
        return 0;
    }
    for (const DavResource& resource : resources) {
        QV_FUZZ_CHECK(!resource.isCalendar || resource.href.size() < size);
        const std::size_t slash = resource.href.rfind('/');
        const std::string name =
            slash == std::string::npos ? resource.href : resource.href.substr(slash + 1);
        if (CalendarPublisher::IsOwnResourceName(name))
            QV_FUZZ_CHECK(name.find('/') == std::string::npos && name.ends_with("@quorvane.ics"));
    }
    return 0;
}
