#pragma once

// Small HTTP client for the application's few calls to its servers. Every request runs with
// timeouts, TLS verification on and no redirects followed, so a reply can never send us to
// another scheme or host. Only http and https addresses are accepted.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

struct HTTPRequest {
    std::string url;
    std::string method = "GET";
    std::string body;
    long connectTimeoutMilliseconds = 10000;
    long timeoutMilliseconds = 30000;
    // A longer reply is cut off and reported as a transport error.
    std::size_t maximumBodyBytes = std::size_t(1) << 20;
    // Callers that ignore the reply's body keep its status instead: the rest of the body is
    // dropped unread and no error is reported for it.
    bool ignoreBodyBeyondMaximum = false;
    // Extra header lines, as name and value; a name or value holding a line break is dropped,
    // and an empty value removes a header the client would send by itself.
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HTTPResponse {
    // Set when no reply arrived (no connection, time-out, TLS failure, refused address).
    std::optional<std::string> transportError;
    long statusCode = 0;
    std::string body;
};

class HTTPClient {
public:
    // Blocks until the reply (or the failure); any thread.
    static HTTPResponse perform(const HTTPRequest& request);
    // Runs the request on the worker pool; completion runs there too.
    static void performAsync(HTTPRequest request, std::function<void(HTTPResponse)> completion);
    // Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~).
    static std::string percentEncode(std::string_view text);
    // Whether the address is https, or plain http to this machine only.
    static bool isAllowedURL(std::string_view url);
};

} // namespace platform::net
