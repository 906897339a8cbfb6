/*
 * Sends HTTP requests through libcurl, which is loaded at run time and bound into a function table
 * shared by the whole process on first use. Send reuses one easy handle per session, resetting its
 * options before each request so the connection can stay open. It then sets the limits, the TLS
 * checks and the login, and routes the upload, the answer's body and its headers through three
 * callbacks that share one Exchange record on its stack. A libcurl failure is sorted into a few
 * HttpFailure kinds, and a body over kMaxBody is reported separately. The destructor frees the
 * handle and overwrites the password.
 */
#include "publish/HttpSession.h"

#include "ports/SharedLibrary.h"
#include "text/Translation.h"

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstring>

namespace qv {

namespace {

// An answer larger than this is refused rather than held: no calendar listing comes near it.
constexpr std::size_t kMaxBody = std::size_t{512} << 20;

// Entry points bound from libcurl. Send checks error before calling any of them, so the null
// pointers left after a failed bind are never used.
struct CurlLibrary {
    std::string error; // why it could not be opened; empty once it is
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_reset) reset = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_slist_append) listAppend = nullptr;
    decltype(&curl_slist_free_all) listFree = nullptr;
};

CurlLibrary OpenCurl() {
    CurlLibrary curl;
    SharedLibrary library(QUORVANE_LIBCURL_SONAME, "the HTTP library");
    const bool bound = library.Loaded() && library.Bind("curl_global_init", curl.globalInit) &&
                       library.Bind("curl_easy_init", curl.init) &&
                       library.Bind("curl_easy_setopt", curl.setopt) &&
                       library.Bind("curl_easy_perform", curl.perform) &&
                       library.Bind("curl_easy_getinfo", curl.getinfo) &&
                       library.Bind("curl_easy_cleanup", curl.cleanup) &&
                       library.Bind("curl_easy_reset", curl.reset) &&
                       library.Bind("curl_easy_strerror", curl.strerror) &&
                       library.Bind("curl_slist_append", curl.listAppend) &&
                       library.Bind("curl_slist_free_all", curl.listFree);
    if (!bound) {
        curl.error = library.Problem();
        return curl;
    }
    // curl_global_init has to come before any other libcurl call, and it is not thread-safe. It
    // runs here once, inside the static initialisation in Curl().
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        curl.error = Tr("the HTTP library could not be initialised");
    return curl;
}

const CurlLibrary& Curl() {
    // A function-local static: libcurl is opened and initialised at most once, on the first call,
    // and the language makes that first initialisation thread-safe.
    static const CurlLibrary library = OpenCurl();
    return library;
}

// State shared by one Send's callbacks: the body to upload and how much of it has gone, the
// response being filled in, and whether the answer outgrew kMaxBody. It lives on Send's stack and
// is used only during perform.
struct Exchange {
    const std::string* body = nullptr;
    std::size_t sent = 0;
    HttpResponse* response = nullptr;
    bool tooLarge = false;
};

// libcurl offers room for size*count bytes, and each call copies as much of the rest of the body
// as fits. A return of 0 ends the upload. For example, with 4096 bytes of room a 10000-byte body
// goes out as 4096, 4096 and 1808, then 0.
std::size_t ReadBody(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    const std::size_t left = exchange->body->size() - exchange->sent;
    const std::size_t n = std::min(left, size * count);
    std::memcpy(buffer, exchange->body->data() + exchange->sent, n);
    exchange->sent += n;
    return n;
}

// A return smaller than n makes libcurl stop with a write error. tooLarge records that the size
// limit was the cause, so Send can report that instead of libcurl's text.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    if (exchange->response->body.size() + n > kMaxBody) {
        exchange->tooLarge = true;
        return 0;
    }
    exchange->response->body.append(data, n);
    return n;
}

// Called once for each header line, status lines included. When redirects are followed, the
// headers of every answer in the chain arrive in turn.
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        exchange->response->etag.clear(); // a redirect's headers are not the answer's
        return n;
    }
    constexpr std::string_view kEtag = "etag:";
    // Header names are matched without regard to case. For example, `etag:  "abc"` keeps `"abc"`:
    // the name and the blanks after it are removed, and the quotes stay. Any other header is
    // ignored.
    if (line.size() >= kEtag.size() &&
        ::strncasecmp(line.data(), kEtag.data(), kEtag.size()) == 0) {
        line.remove_prefix(kEtag.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        exchange->response->etag = std::string(line);
    }
    return n;
}

// Maps libcurl codes to the kinds a caller acts on. Every code not listed here, such as a
// malformed URL, becomes Other.
HttpFailure Classify(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpFailure::Unreachable;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return HttpFailure::Certificate;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_WEIRD_SERVER_REPLY:
        return HttpFailure::Cut;
    default:
        return HttpFailure::Other;
    }
}

// Everything but the headers and the callbacks: the request, the limits, TLS and the login.
void SetOptions(const CurlLibrary& curl, CURL* handle, const HttpLogin& login,
                const HttpRequest& request) {
    curl.setopt(handle, CURLOPT_URL, request.url.c_str());
    // The method string goes onto the request line as given, so every method shares this one path.
    curl.setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // Stops libcurl from using signals for its timeouts, which matters because requests run off
    // the main thread.
    curl.setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Only http and https URLs are accepted, both for the first request and after redirects.
    curl.setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure connection is never redirected to a plain one.
    curl.setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR,
                request.url.starts_with("https://") ? "https" : "http,https");
    curl.setopt(handle, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    // A sixth redirect in a row ends the request with an error.
    curl.setopt(handle, CURLOPT_MAXREDIRS, 5L);
    // A custom method stays the method after a redirect (a PROPFIND is not turned into a GET).
    curl.setopt(handle, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    curl.setopt(handle, CURLOPT_CONNECTTIMEOUT, 20L);
    // A server that stops answering mid-way is a cut connection, not a wait without end.
    curl.setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the line above: less than 1 byte a second for 60 seconds in a row ends the
    // transfer with CURLE_OPERATION_TIMEDOUT, which Classify counts as Cut.
    curl.setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
    curl.setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // A value of 2 requires the certificate to name the host being asked.
    curl.setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty caFile leaves libcurl's default set of authorities in place.
    if (!login.caFile.empty())
        curl.setopt(handle, CURLOPT_CAINFO, login.caFile.c_str());
    // With the optional mode, libcurl may take a user or password that is not set from ~/.netrc,
    // and a missing file is not an error.
    curl.setopt(handle, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    // Basic is the only scheme libcurl may use, so it never negotiates another.
    curl.setopt(handle, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    if (!login.user.empty())
        curl.setopt(handle, CURLOPT_USERNAME, login.user.c_str());
    if (!login.password.empty())
        curl.setopt(handle, CURLOPT_PASSWORD, login.password.c_str());
}

} // namespace

HttpSession::HttpSession(HttpLogin login) : login_(std::move(login)) {}

HttpSession::~HttpSession() {
    // The handle exists only once Send has run. Cleaning it up also closes the connection it kept
    // open.
    if (handle_ != nullptr)
        Curl().cleanup(handle_);
    // The password is not left behind in freed memory.
    std::fill(login_.password.begin(), login_.password.end(), '\0');
}

// Calling this also opens libcurl, if nothing has opened it yet.
bool HttpSession::LibraryAvailable(std::string& why) {
    why = Curl().error;
    return why.empty();
}

HttpResponse HttpSession::Send(const HttpRequest& request) {
    HttpResponse response;
    const CurlLibrary& curl = Curl();
    if (!curl.error.empty()) {
        response.failure = HttpFailure::Other;
        response.failureText = curl.error;
        return response;
    }
    // The first Send creates the handle, and each later Send resets it.
    if (handle_ == nullptr)
        handle_ = curl.init();
    else
        curl.reset(handle_); // the connection stays open; the options start afresh
    // curl_easy_init returns null when it cannot allocate a handle.
    if (handle_ == nullptr) {
        response.failure = HttpFailure::Other;
        response.failureText = Tr("out of memory");
        return response;
    }
    // Counted before perform, so a request that fails still counts. Redirects that libcurl follows
    // inside perform do not add to the count.
    ++requests_;
    CURL* handle = handle_;
    Exchange exchange{&request.body, 0, &response, false};
    SetOptions(curl, handle, login_, request);

    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers)
        headers = curl.listAppend(headers, header.c_str());
    // A PUT always uploads, even with an empty body, so it carries a length of 0. Any other method
    // uploads only when it has a body. CUSTOMREQUEST, set earlier, keeps request.method on the
    // wire although UPLOAD is set.
    if (!request.body.empty() || request.method == "PUT") {
        curl.setopt(handle, CURLOPT_UPLOAD, 1L);
        // With the size given in advance, the body is sent with a length and not in chunks.
        curl.setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl.setopt(handle, CURLOPT_READFUNCTION, &ReadBody);
        curl.setopt(handle, CURLOPT_READDATA, &exchange);
        // Every body is small: no "Expect: 100-continue" round trip.
        headers = curl.listAppend(headers, "Expect:");
    }
    curl.setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl.setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl.setopt(handle, CURLOPT_WRITEDATA, &exchange);
    curl.setopt(handle, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl.setopt(handle, CURLOPT_HEADERDATA, &exchange);

    const CURLcode code = curl.perform(handle);
    // The list is detached from the handle before it is freed, so the handle keeps no pointer into
    // freed memory until the next reset.
    curl.setopt(handle, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    curl.listFree(headers);
    if (code != CURLE_OK) {
        // tooLarge is checked first. The 0 returned by the write callback surfaces as a write
        // error, which would otherwise be reported with libcurl's vaguer text.
        response.failure = exchange.tooLarge ? HttpFailure::Other : Classify(code);
        response.failureText = exchange.tooLarge
                                   ? std::string(Tr("the server's answer is too large"))
                                   : curl.strerror(code);
        // Any partial body is dropped, so a failed exchange never carries content.
        response.body.clear();
        return response;
    }
    // When redirects are followed, this is the status of the last answer.
    curl.getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    char* effective = nullptr;
    // The URL that finally answered. When libcurl does not report one, the requested URL is used
    // instead.
    if (curl.getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
        effective != nullptr)
        response.effectiveUrl = effective;
    else
        response.effectiveUrl = request.url;
    return response;
}

} // namespace qv
