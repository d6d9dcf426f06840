/*
 * Fetches a file over HTTP or from a file URL into a partial file beside the destination, and
 * moves it into place once it has passed its checks. run() rejects bad requests first, then hands
 * the result of runFile or runHTTP to finish(), which compares the checksum, renames, or removes
 * the partial file on failure. Both paths enforce the same byte limit and look at the same cancel
 * flag. start() does this work on a global queue, while a direct call to run() blocks its caller.
 */
#include "platform/net/DownloadTask.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileURL.h"
#include "platform/net/HTTPRequest.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace platform::net {

namespace fs = std::filesystem;

namespace {

Error urlError(URLErrorCode code, const std::string& text)
{
    return Error {kURLErrorDomain, std::int64_t(code), text, {}};
}

// A status of 0 means that no HTTP answer was involved or none arrived.
DownloadResult failure(URLErrorCode code, const std::string& text, long status = 0)
{
    DownloadResult result;
    result.error = urlError(code, text);
    result.statusCode = status;
    return result;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The state that curl's two callbacks share with runHTTP. It borrows its pointers and lives on
// runHTTP's stack, which suffices because the callbacks run inside curl_easy_perform. The two
// flags record why a callback stopped the transfer, since curl's own code does not tell.
struct Transfer {
    DownloadTask* task;
    const DownloadTask::ProgressHandler* progress;
    std::FILE* file;
    std::uint64_t maximum;
    std::uint64_t received = 0;
    bool overflowed = false;
    bool writeFailed = false;
};

std::size_t writeChunk(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Tested before writing, so the partial file never grows past the limit. With a maximum of 100
    // and 90 received, a chunk of 16 is refused whole. This also covers servers that announce no
    // length.
    if (transfer->received + bytes > transfer->maximum) {
        transfer->overflowed = true;
        // Any count other than the one offered makes curl stop with a write error.
        return 0;
    }
    if (std::fwrite(data, 1, bytes, transfer->file) != bytes) {
        transfer->writeFailed = true;
        return 0;
    }
    transfer->received += bytes;
    return bytes;
}

int reportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    // curl calls this regularly even while no data arrives, so a cancel is noticed on a stalled
    // connection too.
    if (transfer->task->isCancelled())
        return 1;  // curl stops with CURLE_ABORTED_BY_CALLBACK
    // A server announcing more than we accept is refused before its bytes arrive.
    if (total > 0 && std::uint64_t(total) > transfer->maximum) {
        transfer->overflowed = true;
        return 1;
    }
    // curl gives a total of 0 when the length is unknown, and it is passed on as 0. Calls with
    // both numbers at zero, as during connecting, are not reported.
    if (*transfer->progress && (now > 0 || total > 0))
        (*transfer->progress)(DownloadProgress {std::uint64_t(now), std::uint64_t(total > 0 ? total : 0)});
    return 0;
}

URLErrorCode codeForCurl(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return URLErrorCode::CannotFindHost;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return URLErrorCode::NotConnectedToInternet;
    case CURLE_COULDNT_CONNECT:
        return URLErrorCode::CannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return URLErrorCode::TimedOut;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return URLErrorCode::UnsupportedURL;
    case CURLE_URL_MALFORMAT:
        return URLErrorCode::BadURL;
    // Other curl failures, TLS errors among them, are reported as a lost connection. runHTTP deals
    // with cancelling, the size limit and failed writes before it asks for this mapping.
    default:
        return URLErrorCode::NetworkConnectionLost;
    }
}

// Moves the whole file into place, or reports why it cannot be kept.
DownloadResult finish(const DownloadRequest& request, const std::string& partialPath, DownloadResult result)
{
    std::error_code error;
    // An empty expected checksum skips the test. The comparison is exact, so the expected text
    // must be lowercase hex. sha256OfFile gives an empty string for a file it cannot open, which
    // then counts as a mismatch.
    if (result.ok() && !request.expectedSHA256.empty() &&
        DownloadTask::sha256OfFile(partialPath) != request.expectedSHA256)
        result.error = urlError(URLErrorCode::ChecksumMismatch, "The downloaded file is damaged.");
    if (result.ok()) {
        // The partial name is the destination plus a suffix, so both are in one folder and the
        // rename needs no copying. Until it succeeds, an earlier file at the destination stays as
        // it was.
        fs::rename(partialPath, request.destinationPath, error);
        if (error)
            result.error = urlError(URLErrorCode::CannotWriteToFile, "The downloaded file cannot be saved.");
    }
    // Also reached when the checksum or the rename has just failed, so no failure that comes
    // through here leaves its partial file behind on purpose.
    if (!result.ok())
        fs::remove(partialPath, error);
    return result;
}

} // namespace

DownloadTask::DownloadTask(DownloadRequest request, ProgressHandler progress)
    : m_request(std::move(request)), m_progress(std::move(progress))
{
    // A request can lower the limit but not raise it above the constant. Both transfer paths read
    // the clamped value.
    if (m_request.maximumBytes > kMaximumDownloadBytes)
        m_request.maximumBytes = kMaximumDownloadBytes;
}

bool DownloadTask::isAllowedURL(std::string_view url, bool allowFileURL)
{
    // File URLs need both the caller's permission and a path that can be parsed; run() relies on
    // the second when it dereferences the path. Everything else is left to the HTTP client's rule.
    if (startsWith(url, "file:"))
        return allowFileURL && FileURL::pathFromFileURLString(url).has_value();
    return HTTPClient::isAllowedURL(url);
}

std::string DownloadTask::sha256OfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    // The smart pointer frees the context on every return below.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return {};
    std::vector<char> buffer(1 << 16);
    // The last read usually comes up short and ends the loop, but its bytes still count through
    // gcount. A file of 70000 bytes is hashed as 65536 and then 4464.
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        if (in.gcount() > 0)
            EVP_DigestUpdate(context.get(), buffer.data(), std::size_t(in.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, two characters a byte: 0xAF becomes "af", and the 32 bytes of a SHA-256
        // digest become 64 characters.
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 15]);
    }
    return text;
}

DownloadResult DownloadTask::run()
{
    // The refusals up to the choice of path return directly, not through finish(), because no
    // partial file has been opened yet.
    if (!isAllowedURL(m_request.url, m_request.allowFileURL))
        return failure(URLErrorCode::UnsupportedURL, "The address is not allowed.");
    if (m_request.destinationPath.empty())
        return failure(URLErrorCode::CannotWriteToFile, "The download has no file to go to.");
    if (m_cancelled)
        return failure(URLErrorCode::Cancelled, "The download was cancelled.");
    const std::string partialPath = m_request.destinationPath + ".download";
    // runFile returns, and so closes its stream, before finish() starts to read the partial file.
    if (startsWith(m_request.url, "file:"))
        return finish(m_request, partialPath, runFile(partialPath, *FileURL::pathFromFileURLString(m_request.url)));
    if (m_request.isNetworkReachable && !m_request.isNetworkReachable())
        return failure(URLErrorCode::NotConnectedToInternet, "The computer is not connected to the internet.");
    return finish(m_request, partialPath, runHTTP(partialPath));
}

DownloadResult DownloadTask::runFile(const std::string& partialPath, const std::string& sourcePath)
{
    std::ifstream in(sourcePath, std::ios::binary);
    std::error_code error;
    // Opening a directory for reading can succeed on Linux, hence the separate test.
    if (!in || fs::is_directory(sourcePath, error))
        return failure(URLErrorCode::FileDoesNotExist, "The file does not exist.");
    const std::uint64_t expected = fs::file_size(sourcePath, error);
    // Refuses a large source before anything is written. If the size cannot be read, the count in
    // the loop still enforces the limit, and progress reports a total of 0.
    if (!error && expected > m_request.maximumBytes)
        return failure(URLErrorCode::DataLengthExceedsMaximum, "The file is larger than allowed.");
    std::ofstream out(partialPath, std::ios::binary | std::ios::trunc);
    if (!out)
        return failure(URLErrorCode::CannotWriteToFile, "The downloaded file cannot be saved.");
    DownloadResult result;
    std::vector<char> buffer(1 << 16);
    while (in) {
        if (m_cancelled)
            return failure(URLErrorCode::Cancelled, "The download was cancelled.");
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const auto count = std::uint64_t(in.gcount());
        // The size was read earlier and the source may have grown since, so the limit is tested
        // again for each block.
        if (result.bytes + count > m_request.maximumBytes)
            return failure(URLErrorCode::DataLengthExceedsMaximum, "The file is larger than allowed.");
        out.write(buffer.data(), std::streamsize(count));
        if (!out)
            return failure(URLErrorCode::CannotWriteToFile, "The downloaded file cannot be saved.");
        result.bytes += count;
        // The final read can deliver nothing, for an empty file or one that is an exact multiple
        // of the buffer; that round is not reported.
        if (m_progress && count)
            m_progress(DownloadProgress {result.bytes, error ? 0 : expected});
    }
    return result;
}

DownloadResult DownloadTask::runHTTP(const std::string& partialPath)
{
    // Tasks may start on several threads at once; call_once lets one of them set curl up while the
    // others wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::FILE* file = std::fopen(partialPath.c_str(), "wb");
    if (!file)
        return failure(URLErrorCode::CannotWriteToFile, "The downloaded file cannot be saved.");
    CURL* curl = curl_easy_init();
    if (!curl) {
        std::fclose(file);
        return failure(URLErrorCode::CannotConnectToHost, "No connection could be made.");
    }
    Transfer transfer {this, &m_progress, file, m_request.maximumBytes};
    curl_easy_setopt(curl, CURLOPT_URL, m_request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed, so the address that was checked is the one contacted. An answer
    // such as 302 ends as BadServerResponse below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which would be unsafe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_request.connectTimeoutMilliseconds);
    // Together with the next option this is a stall limit and not a total one: a transfer below 1
    // byte a second for the given number of seconds ends as TimedOut, while a slow but steady one
    // may go on.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_request.stallTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_slist* headers = nullptr;
    if (m_request.ignoreCaches) {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Must come before the cleanup, which frees the handle. The header list is freed after it,
    // because curl keeps a pointer to the list and not a copy.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    // fclose writes out what stdio still buffers, so a full disk may first show here; its result
    // is treated like a failed write. It also has to precede the checksum in finish().
    const bool closed = std::fclose(file) == 0;

    // The order matters: a stop made by our own callbacks also leaves an error in `code`, which
    // codeForCurl would call a lost connection. The specific causes are therefore tested first.
    if (m_cancelled)
        return failure(URLErrorCode::Cancelled, "The download was cancelled.", status);
    if (transfer.overflowed)
        return failure(URLErrorCode::DataLengthExceedsMaximum, "The download is larger than allowed.", status);
    if (transfer.writeFailed || !closed)
        return failure(URLErrorCode::CannotWriteToFile, "The downloaded file cannot be saved.", status);
    if (code != CURLE_OK)
        return failure(codeForCurl(code), curl_easy_strerror(code), status);
    // curl counts a 404 page as a successful transfer, so its body is in the partial file by now;
    // the failure makes finish() remove it.
    if (status < 200 || status > 299)
        return failure(URLErrorCode::BadServerResponse, "The server answered " + std::to_string(status) + ".", status);
    DownloadResult result;
    result.statusCode = status;
    result.bytes = transfer.received;
    // A last report with equal numbers gives the listener a total even when the server announced
    // none.
    if (m_progress)
        m_progress(DownloadProgress {transfer.received, transfer.received});
    return result;
}

std::shared_ptr<DownloadTask> DownloadTask::start(DownloadRequest request, ProgressHandler progress,
                                                  CompletionHandler completion)
{
    auto task = std::make_shared<DownloadTask>(std::move(request), std::move(progress));
    // The lambda holds the task, so it lives until the completion has run even if the caller drops
    // the returned pointer. Progress and completion are called on the queue's thread, not the
    // caller's.
    DispatchQueue::global(QualityOfService::Default).async([task, completion = std::move(completion)] {
        DownloadResult result = task->run();
        if (completion)
            completion(result);
    });
    return task;
}

std::string DownloadProgress::byteCountString(std::uint64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    static const char* units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes);
    // Starts one below the first unit. At least 1024 bytes get this far, so the loop runs once or
    // more and the index is valid; it stops at TB however large the value.
    int unit = -1;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    // Kilobytes have no decimals, larger units have one: 2000 gives 1.95 and prints "2 KB", while
    // 5242880 is divided twice and prints "5.0 MB".
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, units[unit]);
    return text;
}

} // namespace platform::net
