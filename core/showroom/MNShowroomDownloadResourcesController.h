#pragma once

// The one object that knows whether the showroom's resource pack (scenes, models, textures,
// environment maps) is on this machine, downloads and unpacks it, reports status and progress to
// its delegates and can cancel. The pack is a zip at a base address (a setting whose path ends in
// "showroom/"; by default the file: address of the pack the application ships) with a ".sha256"
// file beside it: the download is checked against that digest, unpacked through the validated
// unpacker into a fresh folder and only then put in place of the old pack, so a broken, hostile
// or cancelled download leaves no half pack behind and loses no working one. Main thread only.

#include "platform/foundation/Error.h"
#include "platform/foundation/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {
class DownloadTask;
}

class MNShowroomDownloadResourcesController;

enum MNShowroomResourcesStatus : std::int32_t {
    MNShowroomResourcesStatusUnknown = 0,
    MNShowroomResourcesStatusMissing = 1,
    MNShowroomResourcesStatusDownloading = 2,
    MNShowroomResourcesStatusReady = 3,
    MNShowroomResourcesStatusCancelled = 4,
    MNShowroomResourcesStatusFailed = 5,
};

class MNShowroomDownloadResourcesControllerDelegateProtocol {
public:
    virtual ~MNShowroomDownloadResourcesControllerDelegateProtocol() = default;
    virtual void showroomDownloadResourcesControllerChangedStatus(MNShowroomDownloadResourcesController&) {}
    virtual void showroomDownloadResourcesControllerChangedUpdateProgress(float /*progress*/, const std::string& /*message*/) {}
};

class MNShowroomDownloadResourcesController : public std::enable_shared_from_this<MNShowroomDownloadResourcesController> {
public:
    static constexpr const char* kErrorDomain = "ShowroomResourcesDownload";
    enum ErrorCode : std::int64_t {
        kDownloadAlreadyInProgress = 5000,
        kNoUsableAddress = 5001,    // the base-address setting is not an allowed address ending in "showroom/"
        kNoChecksum = 5002,         // the ".sha256" beside the zip is missing or holds no digest
        kDamagedPack = 5003,        // the zip does not match its digest, or lacks the pack's folders
        kInternetConnectionRequired = -1009,
        // Only between the controller's own steps: a cancel came before the unpacking began.
        kCancelledBeforeUnpacking = -999,
    };
    // The user-defaults key of the base address.
    static constexpr const char* kRemoteBaseURLKey = "MNShowroom_ResourcesRemoteBaseURL";
    static constexpr std::uint64_t kMaximumUnpackedBytes = std::uint64_t(2) * 1000 * 1000 * 1000;
    static constexpr std::size_t kMaximumUnpackedEntries = 10000;
    // A digest file is one line; anything longer is not ours.
    static constexpr std::uint64_t kMaximumDigestFileBytes = 4096;

    using ProgressHandler = std::function<void(double progress, const std::string& message)>;
    using CompletionHandler = std::function<void(std::optional<platform::Error> error, bool failed, bool cancelled)>;

    // The one instance, made on first use; its status is checked at every call.
    static std::shared_ptr<MNShowroomDownloadResourcesController> sharedShowroomDownloadResourcesController();
    // A separate instance (tests; the shared one is the application's).
    static std::shared_ptr<MNShowroomDownloadResourcesController> create();
    ~MNShowroomDownloadResourcesController();

    // The base address: the setting when it is an allowed address whose path ends in "showroom/",
    // else the shipped pack's folder as a file: address; empty when neither is usable.
    static std::string showroomResourcesRemoteBaseURL();
    // The shipped pack's folder (resources/showroom) as a file: address ending in "showroom/".
    static std::string shippedShowroomResourcesBaseURL();
    static std::string showroomResourcesZipFileName();
    // Empty when there is no usable base address.
    static std::string showroomResourcesRemoteURL();
    // The lower-case digest of a ".sha256" file: 64 hexadecimal digits at its start, followed by
    // nothing or white space (and the file's name, as sha256sum writes it); none for anything else.
    static std::optional<std::string> digestFromDigestFileText(std::string_view text);

    MNShowroomResourcesStatus status() const { return m_status; }
    const std::optional<platform::Error>& lastError() const { return m_lastError; }
    const std::vector<std::shared_ptr<MNShowroomDownloadResourcesControllerDelegateProtocol>>& delegates() const
    {
        return m_delegates;
    }

    void setStatus(MNShowroomResourcesStatus status);
    void checkStatus();
    static bool checkValidLocalShowroomResourcesVersion();
    void startDownload();
    void cancelDownload();
    void cancelCurrentResourcesDownload();
    static void removeLocalShowroomResources();
    void addDelegate(const std::shared_ptr<MNShowroomDownloadResourcesControllerDelegateProtocol>& delegate);
    void removeDelegate(const std::shared_ptr<MNShowroomDownloadResourcesControllerDelegateProtocol>& delegate);
    void informDelegatesOnStatusChanged();
    void informDelegatesOnUpdatedProgress(float progress, const std::string& message);

    // Fetches the digest, then the zip, then unpacks it. The completion runs on the main queue:
    // `failed` with or without an error object (an HTTP status other than 200 has none), or
    // `cancelled`, or neither for a pack in place.
    void downloadResourcesWithProgressHandler(ProgressHandler progress, CompletionHandler completion);
    // Unpacks the downloaded zip (moved to a temporary file first) into the local base folder.
    void handleDownloadedResourcesAtZIPURL(const std::string& zipPath, std::function<void(std::optional<platform::Error>)> completion);

    bool isDownloadRunning() const { return m_resourcesDownloadDataTask != nullptr; }
    // Seconds between progress reports (1 in the application; tests go faster).
    void setProgressInterval(double seconds) { m_progressInterval = seconds; }

private:
    MNShowroomDownloadResourcesController() = default;
    void downloadZip(const std::string& url, const std::string& sha256, ProgressHandler progress, CompletionHandler completion);
    void finishZipDownload(const std::string& file, std::optional<platform::Error> error, long statusCode,
                           const ProgressHandler& progress, const CompletionHandler& completion);
    void stopProgressTimer();

    MNShowroomResourcesStatus m_status = MNShowroomResourcesStatusUnknown;
    std::optional<platform::Error> m_lastError;
    std::vector<std::shared_ptr<MNShowroomDownloadResourcesControllerDelegateProtocol>> m_delegates;
    std::shared_ptr<platform::net::DownloadTask> m_resourcesDownloadDataTask;
    std::shared_ptr<platform::Timer> m_progressTimer;
    double m_progressInterval = 1.0;
    // Counts cancels: an unpack queued before a cancel sees a newer count and gives up.
    std::uint64_t m_cancelGeneration = 0;
    bool m_unpacking = false;
};
