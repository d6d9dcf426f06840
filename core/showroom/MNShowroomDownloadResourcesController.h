#pragma once

// The one object that knows whether the showroom's resource pack is on this computer, fetches
// and unpacks it on demand, tells its delegates about status and progress, and can cancel.
// The server address is a setting; the archive is outside input and is unpacked only through
// the validated unpacker. Main thread only.

#include "platform/foundation/Error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Timer;
}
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
    virtual void showroomDownloadResourcesControllerChangedUpdateProgressAndProgressMessage(float, const std::string&) {}
};

class MNShowroomDownloadResourcesController : public std::enable_shared_from_this<MNShowroomDownloadResourcesController> {
public:
    // The setting that holds the server's showroom folder (ending in "showroom/").
    static constexpr const char* kRemoteBaseURLKey = "MNShowroomResourcesRemoteBaseURL";
    static constexpr const char* kErrorDomain = "ShowroomResourcesDownload";

    static std::shared_ptr<MNShowroomDownloadResourcesController> sharedShowroomDownloadResourcesController();

    static std::string showroomResourcesRemoteBaseURL();
    static std::string showroomResourcesZipFileName();
    static std::string showroomResourcesRemoteURL();

    MNShowroomResourcesStatus status() const { return m_status; }
    const std::optional<platform::Error>& lastError() const { return m_lastError; }
    void setStatus(MNShowroomResourcesStatus status);
    void checkStatus();
    static bool checkValidLocalShowroomResourcesVersion();

    void startDownload();
    void cancelDownload();
    void cancelCurrentResourcesDownload();
    static void removeLocalShowroomResources();

    // Delegates are not owned: each removes itself before it goes.
    void addDelegate(MNShowroomDownloadResourcesControllerDelegateProtocol* delegate);
    void removeDelegate(MNShowroomDownloadResourcesControllerDelegateProtocol* delegate);
    const std::vector<MNShowroomDownloadResourcesControllerDelegateProtocol*>& delegates() const { return m_delegates; }
    void informDelegatesOnStatusChanged();
    void informDelegatesOnUpdatedProgressAndProgressMessage(float progress, const std::string& message);

private:
    void finishDownload(const std::string& file, std::optional<platform::Error> error, bool cancelled, long statusCode);
    void complete(std::optional<platform::Error> error, bool failedWithoutError, bool cancelled);

    MNShowroomResourcesStatus m_status = MNShowroomResourcesStatusUnknown;
    std::optional<platform::Error> m_lastError;
    std::vector<MNShowroomDownloadResourcesControllerDelegateProtocol*> m_delegates;
    std::shared_ptr<platform::net::DownloadTask> m_resourcesDownloadDataTask;
    std::shared_ptr<platform::Timer> m_progressTimer;
};
