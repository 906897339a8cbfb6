#pragma once

#include <string>
#include <vector>

namespace qv {

// How a session logs in and which certificates it trusts. Certificates are always verified.
struct HttpLogin {
    std::string user;     // empty: the user of ~/.netrc for the host, if any
    std::string password; // empty: the password of ~/.netrc for the host and user, if any
    std::string caFile;   // a PEM file of the authorities a private server's certificate uses
};

struct HttpRequest {
    std::string method;
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    std::string body;
    bool followRedirects = false;
};

// How an exchange failed before a status came back.
enum class HttpFailure {
    None,
    Unreachable, // no connection: the server is down, the name unknown, the port closed
    Certificate, // the certificate could not be verified, or the TLS handshake failed
    Cut,         // the connection broke or timed out during the exchange
    Other,       // anything else (a malformed URL, out of memory)
};

struct HttpResponse {
    long status = 0; // the HTTP status; 0 when `failure` says why there is none
    std::string body;
    std::string etag;         // the ETag header, quotes kept
    std::string effectiveUrl; // the URL answered, after redirects
    HttpFailure failure = HttpFailure::None;
    std::string failureText; // libcurl's description of the failure
};

// One HTTP connection (kept alive between requests) through libcurl, which is opened on first
// use rather than linked, so the commands that never go on the network do not load it.
class HttpSession {
public:
    explicit HttpSession(HttpLogin login);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // Whether libcurl could be loaded; if not, `why` says why.
    static bool LibraryAvailable(std::string& why);

    HttpResponse Send(const HttpRequest& request);
    // How many requests were sent, redirects not counted.
    int Requests() const { return requests_; }

private:
    HttpLogin login_;
    void* handle_ = nullptr;
    int requests_ = 0;
};

} // namespace qv
