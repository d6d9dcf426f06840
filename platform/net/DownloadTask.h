#pragma once

// Downloads one file to disk: the model packages, the showroom pack and the manual. Unlike
// HTTPRequest the reply goes straight to a file, with byte progress, cancelling and a size cap,
// and the file appears under its name only when it is whole (and matches its checksum, when one
// is given). Addresses are https, plain http to this machine only, and file: when the caller
// allows it (the manual and the showroom pack ship with the application). Redirects are not
// followed, so a reply can never send the download to another scheme or host.

#include "platform/foundation/Error.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::net {

inline constexpr const char* kURLErrorDomain = "MondrelURL";

// The usual URL-loading codes, so callers and texts can tell the cases apart.
enum class URLErrorCode : std::int64_t {
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    UnsupportedURL = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    NotConnectedToInternet = -1009,
    BadServerResponse = -1011,  // an HTTP status outside 200-299
    FileDoesNotExist = -1100,
    DataLengthExceedsMaximum = -1103,
    CannotWriteToFile = -3003,
    ChecksumMismatch = -3004,
};

inline constexpr std::uint64_t kMaximumDownloadBytes = std::uint64_t(16) << 30;  // 16 GiB

struct DownloadRequest {
    std::string url;
    std::string destinationPath;
    // A longer reply is cut off and refused; never above kMaximumDownloadBytes.
    std::uint64_t maximumBytes = kMaximumDownloadBytes;
    bool allowFileURL = false;
    // Asks every cache on the way for a fresh copy (a listing that must be current).
    bool ignoreCaches = false;
    // Lower-case hexadecimal SHA-256 of the whole file; empty means unchecked.
    std::string expectedSHA256;
    long connectTimeoutMilliseconds = 15000;
    // A transfer slower than one byte a second for this long is given up.
    long stallTimeoutSeconds = 60;
    // Asked first when set: false fails the download with NotConnectedToInternet at once.
    std::function<bool()> isNetworkReachable;
};

struct DownloadProgress {
    std::uint64_t bytesReceived = 0;
    std::uint64_t bytesExpected = 0;  // 0 while unknown
    // 0...1, or -1 while the size is unknown.
    double fraction() const { return bytesExpected ? double(bytesReceived) / double(bytesExpected) : -1.0; }
    // "512 bytes", "3 KB", "1.5 MB": binary units (1 KB = 1024 bytes), as progress texts show them.
    static std::string byteCountString(std::uint64_t bytes);
};

struct DownloadResult {
    std::optional<Error> error;
    long statusCode = 0;  // the HTTP status, when a reply arrived
    std::uint64_t bytes = 0;
    bool ok() const { return !error.has_value(); }
};

class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
public:
    using ProgressHandler = std::function<void(const DownloadProgress&)>;
    using CompletionHandler = std::function<void(const DownloadResult&)>;

    DownloadTask(DownloadRequest request, ProgressHandler progress = {});

    // Blocks until the file is whole or the download failed; progress runs on this thread.
    DownloadResult run();
    // Runs on the worker pool; progress and completion run there too.
    static std::shared_ptr<DownloadTask> start(DownloadRequest request, ProgressHandler progress,
                                               CompletionHandler completion);
    // Any thread; the download stops soon after with Cancelled and leaves no file.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    const DownloadRequest& request() const { return m_request; }

    static bool isAllowedURL(std::string_view url, bool allowFileURL);
    static std::string sha256OfFile(const std::string& path);

private:
    DownloadResult runHTTP(const std::string& partialPath);
    DownloadResult runFile(const std::string& partialPath, const std::string& sourcePath);

    DownloadRequest m_request;
    ProgressHandler m_progress;
    std::atomic<bool> m_cancelled {false};
};

} // namespace platform::net
