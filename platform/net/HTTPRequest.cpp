/*
 * Carries out one HTTP exchange per call on a libcurl easy handle that is made, configured, used
 * and freed within perform, so calls share only the one-time library set-up. perform checks the
 * address first, copies the request into handle options, and lets appendBody collect the reply
 * through a BodySink on its stack. It then sorts the outcome into an error text or a status code.
 * performAsync is the same call moved to a worker queue.
 */
#include "platform/net/HTTPRequest.h"

#include "platform/foundation/DispatchQueue.h"

#include <curl/curl.h>

#include <mutex>

namespace platform::net {

namespace {

void initialiseOnce()
{
    // Requests may start on several threads at once; call_once makes latecomers wait until the
    // library is set up.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Links perform and appendBody for one transfer. body points into the response being built, and
// overflowed later tells perform that a write error came from the size limit.
struct BodySink {
    std::string* body;
    std::size_t maximum;
    bool ignoreBeyondMaximum = false;
    bool overflowed = false;
};

// libcurl takes a return value other than the chunk's length as a failure and ends the transfer
// with CURLE_WRITE_ERROR. With a maximum of 10, 8 bytes held and a chunk of 5, the ignoring mode
// keeps 2 more bytes and the strict mode none; both return 0.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* sink = static_cast<BodySink*>(user);
    // A reply larger than the caller's limit is not one of ours; stop reading.
    if (sink->body->size() + size * count > sink->maximum) {
        // Either way the rest is not read: the transfer stops here.
        if (sink->ignoreBeyondMaximum)
            sink->body->append(data, sink->maximum - sink->body->size());
        sink->overflowed = true;
        return 0;
    }
    sink->body->append(data, size * count);
    return size * count;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

} // namespace

bool HTTPClient::isAllowedURL(std::string_view url)
{
    // The bare scheme is 8 characters long and names no host, so it is refused. The comparison is
    // case-sensitive.
    if (startsWith(url, "https://"))
        return url.size() > 8;
    for (std::string_view local : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/",
                                   "http://[::1]:", "http://[::1]/"})
        if (startsWith(url, local))
            return true;
    return false;
}

std::string HTTPClient::percentEncode(std::string_view text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes above 127 still give a table index of 0 to 15 after the shift. Text
    // is encoded byte by byte: a space becomes %20, the bytes C3 A9 become %C3%A9.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

HTTPResponse HTTPClient::perform(const HTTPRequest& request)
{
    HTTPResponse response;
    if (!isAllowedURL(request.url)) {
        response.transportError = "The address is not allowed.";
        return response;
    }
    initialiseOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.transportError = "No connection could be made.";
        return response;
    }
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMilliseconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMilliseconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    // Filled by position, so the order of the fields in BodySink matters.
    BodySink sink {&response.body, request.maximumBodyBytes, request.ignoreBodyBeyondMaximum};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // curl_slist_append copies each string, so temporaries will do, but the list itself must live
    // until the transfer is over.
    curl_slist* headerLines = nullptr;
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || (name + value).find_first_of("\r\n") != std::string::npos)
            continue;
        // An empty value removes a header the library would add ("Expect:").
        headerLines = curl_slist_append(headerLines, (value.empty() ? name + ":" : name + ": " + value).c_str());
    }
    if (headerLines)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerLines);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying; request outlives the transfer. The explicit
        // size lets the body hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    // The limit is tested before the curl code, since both overflow modes end in a write error. A
    // deliberate cut-off counts as success and keeps its status; on the error paths the status
    // stays 0.
    if (sink.overflowed && !sink.ignoreBeyondMaximum) {
        response.transportError = "The reply is larger than allowed.";
        response.body.clear();
    }
    else if (code != CURLE_OK && !(sink.overflowed && code == CURLE_WRITE_ERROR))
        response.transportError = curl_easy_strerror(code);
    else
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headerLines);
    return response;
}

void HTTPClient::performAsync(HTTPRequest request, std::function<void(HTTPResponse)> completion)
{
    // The closure owns the request and the callback, because the caller may have returned before
    // the worker runs.
    DispatchQueue::global(QualityOfService::Default).async([request = std::move(request), completion = std::move(completion)] {
        HTTPResponse response = perform(request);
        if (completion)
            completion(std::move(response));
    });
}

} // namespace platform::net
