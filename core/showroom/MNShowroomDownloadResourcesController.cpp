#include "core/showroom/MNShowroomDownloadResourcesController.h"

#include "core/model/MNPreferenceController.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomSupport.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/LocalizedFormat.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/DownloadTask.h"
#include "platform/zip/ZipUnpacker.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using platform::Error;
using platform::net::URLErrorCode;

namespace {

constexpr std::int64_t kDownloadAlreadyInProgress = 5000;
constexpr std::int64_t kNotConnectedToInternet = -1009;
// The pack with its textures and maps stays well under this.
constexpr std::uint64_t kMaximumPackBytes = std::uint64_t(2) << 30;

Error localizedError(std::int64_t code, const char* titleKey, const char* messageKey)
{
    return {MNShowroomDownloadResourcesController::kErrorDomain, code, MNShowroomSupport::localized(titleKey),
            MNShowroomSupport::localized(messageKey)};
}

std::string byteCount(std::uint64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + " bytes";
    static const char* units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = -1;
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct ByteProgress {
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};
};

} // namespace

std::shared_ptr<MNShowroomDownloadResourcesController> MNShowroomDownloadResourcesController::sharedShowroomDownloadResourcesController()
{
    static const auto shared = std::make_shared<MNShowroomDownloadResourcesController>();
    shared->checkStatus();
    return shared;
}

std::string MNShowroomDownloadResourcesController::showroomResourcesRemoteBaseURL()
{
    const std::string url = MNPreferenceController::userDefaults().stringForKey(kRemoteBaseURLKey).value_or("");
    // Only the showroom folder of a server (or the pack shipped beside the application).
    if (!endsWith(url, "showroom/") || !platform::net::DownloadTask::isAllowedURL(url, true))
        return {};
    return url;
}

std::string MNShowroomDownloadResourcesController::showroomResourcesZipFileName()
{
    return "ShowroomResources_" + MNShowroomController::showroomResourcesVersionToUse() + ".zip";
}

std::string MNShowroomDownloadResourcesController::showroomResourcesRemoteURL()
{
    const std::string base = showroomResourcesRemoteBaseURL();
    return base.empty() ? std::string() : base + showroomResourcesZipFileName();
}

void MNShowroomDownloadResourcesController::setStatus(MNShowroomResourcesStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    informDelegatesOnStatusChanged();
}

void MNShowroomDownloadResourcesController::checkStatus()
{
    if (m_status == MNShowroomResourcesStatusMissing || m_status == MNShowroomResourcesStatusDownloading)
        return;
    m_status = checkValidLocalShowroomResourcesVersion() ? MNShowroomResourcesStatusReady : MNShowroomResourcesStatusMissing;
}

bool MNShowroomDownloadResourcesController::checkValidLocalShowroomResourcesVersion()
{
    std::error_code ignored;
    return fs::exists(fs::path(MNShowroomController::showroomResourcesLocalURL()), ignored);
}

void MNShowroomDownloadResourcesController::startDownload()
{
    setStatus(MNShowroomResourcesStatusDownloading);
    if (m_resourcesDownloadDataTask) {
        complete(localizedError(kDownloadAlreadyInProgress, "_MNShowroom_DownloadAlreadyInProgressTitle",
                                "_MNShowroom_DownloadAlreadyInProgressMessage"),
                 false, false);
        return;
    }
    const std::string url = showroomResourcesRemoteURL();
    if (url.empty()) {
        complete(localizedError(kNotConnectedToInternet, "_MNShowroom_InternetConnectionRequiredTitle",
                                "_MNShowroom_InternetConnectionRequiredMessage"),
                 false, false);
        return;
    }
    const std::string file = (fs::temp_directory_path() / (platform::Identifiers::makeUUIDString() + ".zip")).string();
    platform::net::DownloadRequest request;
    request.url = url;
    request.destinationPath = file;
    request.allowFileURL = true;
    request.maximumBytes = kMaximumPackBytes;
    auto bytes = std::make_shared<ByteProgress>();
    std::weak_ptr<MNShowroomDownloadResourcesController> weak = shared_from_this();
    m_resourcesDownloadDataTask = platform::net::DownloadTask::start(
        request,
        [bytes](const platform::net::DownloadProgress& step) {
            bytes->received = step.bytesReceived;
            bytes->expected = step.bytesExpected;
        },
        [weak, file](const platform::net::DownloadResult& result) {
            platform::Dispatch::mainQueue().async([weak, file, result] {
                if (auto self = weak.lock())
                    self->finishDownload(file, result.error, false, result.statusCode);
            });
        });
    m_progressTimer = platform::RunLoop::main().scheduleTimer(1.0, true, [weak, bytes](platform::Timer&) {
        auto self = weak.lock();
        const std::uint64_t expected = bytes->expected, received = bytes->received;
        if (!self || expected == 0)
            return;
        self->informDelegatesOnUpdatedProgressAndProgressMessage(
            float(double(received) * 0.9 / double(expected)),
            platform::formatLocalizedString(MNShowroomSupport::localized("_MNShowroom_DownloadingResourcesProgressMessage"),
                                            {byteCount(received), byteCount(expected)}));
    });
}

void MNShowroomDownloadResourcesController::finishDownload(const std::string& file, std::optional<Error> error, bool,
                                                           long statusCode)
{
    if (m_progressTimer)
        m_progressTimer->invalidate();
    m_progressTimer.reset();
    m_resourcesDownloadDataTask.reset();
    std::error_code ignored;
    if (error) {
        fs::remove(file, ignored);
        if (error->domain == platform::net::kURLErrorDomain && error->code == std::int64_t(URLErrorCode::Cancelled)) {
            complete(std::nullopt, false, true);
            return;
        }
        if (error->domain == platform::net::kURLErrorDomain && error->code == std::int64_t(URLErrorCode::NotConnectedToInternet)) {
            error = localizedError(kNotConnectedToInternet, "_MNShowroom_InternetConnectionRequiredTitle",
                                   "_MNShowroom_InternetConnectionRequiredMessage");
        }
        // A reply other than 200 is a failure without an error object of its own.
        complete(statusCode != 0 && statusCode != 200 ? std::nullopt : error, statusCode != 0 && statusCode != 200, false);
        return;
    }
    if (statusCode != 0 && statusCode != 200) {
        fs::remove(file, ignored);
        complete(std::nullopt, true, false);
        return;
    }
    informDelegatesOnUpdatedProgressAndProgressMessage(0.95f, MNShowroomSupport::localized("_MNShowroom_UnpackingResourcesProgressMessage"));
    std::weak_ptr<MNShowroomDownloadResourcesController> weak = shared_from_this();
    platform::Dispatch::mainQueue().after(0.1, [weak, file] {
        auto self = weak.lock();
        std::error_code ignored;
        if (!self) {
            fs::remove(file, ignored);
            return;
        }
        removeLocalShowroomResources();
        std::string base = MNShowroomController::showroomResourcesLocalBaseURL();
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        fs::create_directories(fs::path(base).parent_path(), ignored);
        // The unpacker writes beside and renames into place, so a refused archive leaves no pack.
        const auto unpacked = platform::zip::ZipUnpacker::unpack(file, base, platform::zip::ZipLimits{kMaximumPackBytes, 20000, {}});
        fs::remove(file, ignored);
        std::optional<Error> error;
        if (!unpacked.ok())
            error = unpacked.error();
        else if (!checkValidLocalShowroomResourcesVersion())
            error = Error{platform::zip::kZipErrorDomain, std::int64_t(platform::zip::ZipErrorCode::MissingRequiredEntry),
                          MNShowroomSupport::localized("_MNShowroom_PackIncompleteTitle"),
                          MNShowroomSupport::localized("_MNShowroom_PackIncompleteMessage")};
        if (error)
            removeLocalShowroomResources();
        self->complete(error, false, false);
    });
}

void MNShowroomDownloadResourcesController::complete(std::optional<Error> error, bool failedWithoutError, bool cancelled)
{
    if (cancelled) {
        cancelDownload();
        return;
    }
    if (error || failedWithoutError) {
        m_lastError = error;
        setStatus(MNShowroomResourcesStatusFailed);
        checkStatus();
        return;
    }
    setStatus(MNShowroomResourcesStatusReady);
}

void MNShowroomDownloadResourcesController::cancelDownload()
{
    cancelCurrentResourcesDownload();
    setStatus(MNShowroomResourcesStatusCancelled);
    checkStatus();
}

void MNShowroomDownloadResourcesController::cancelCurrentResourcesDownload()
{
    if (m_resourcesDownloadDataTask)
        m_resourcesDownloadDataTask->cancel();
}

void MNShowroomDownloadResourcesController::removeLocalShowroomResources()
{
    std::error_code ignored;
    fs::remove_all(fs::path(MNShowroomController::showroomResourcesLocalBaseURL()), ignored);
}

void MNShowroomDownloadResourcesController::addDelegate(MNShowroomDownloadResourcesControllerDelegateProtocol* delegate)
{
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void MNShowroomDownloadResourcesController::removeDelegate(MNShowroomDownloadResourcesControllerDelegateProtocol* delegate)
{
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

void MNShowroomDownloadResourcesController::informDelegatesOnStatusChanged()
{
    const auto copy = m_delegates;
    for (auto* delegate : copy)
        if (std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end())
            delegate->showroomDownloadResourcesControllerChangedStatus(*this);
}

void MNShowroomDownloadResourcesController::informDelegatesOnUpdatedProgressAndProgressMessage(float progress,
                                                                                              const std::string& message)
{
    const auto copy = m_delegates;
    for (auto* delegate : copy)
        if (std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end())
            delegate->showroomDownloadResourcesControllerChangedUpdateProgressAndProgressMessage(progress, message);
}
