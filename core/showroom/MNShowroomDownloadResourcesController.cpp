/*
 * Fetches the showroom's resource pack in stages that hand over to one another on the main queue:
 * digest file, zip checked against it, short wait, unpacking and swap. startDownload wraps that
 * chain and turns its completion into a status for the delegates, while the chain itself leaves
 * the status alone. m_resourcesDownloadDataTask marks a running transfer and m_unpacking the wait
 * before unpacking; together they refuse a second download. A cancel stops the transfer and raises
 * m_cancelGeneration, which the later stages compare with the count they noted. Callbacks hold the
 * controller weakly, so queued work does not keep it alive.
 */
#include "core/showroom/MNShowroomDownloadResourcesController.h"

#include "core/helpers/HelperLog.h"
#include "core/model/MNPreferenceController.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomSupport.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/FileURL.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/LocalizedFormat.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/DownloadTask.h"
#include "platform/zip/ZipUnpacker.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::Error;
using platform::net::URLErrorCode;

namespace {

using Controller = MNShowroomDownloadResourcesController;

// The closing slash is part of the rule, because the zip's name is appended to the base address as
// it stands.
constexpr const char* kRequiredBasePathSuffix = "showroom/";

// The size test must come first: with a suffix longer than the text, the subtraction would wrap
// round to a huge position and compare would throw.
bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Error showroomError(std::int64_t code, const char* titleKey, const char* messageKey)
{
    return Error{Controller::kErrorDomain, code, MNShowroomSupport::localized(titleKey), MNShowroomSupport::localized(messageKey)};
}

// A code means something only within its domain, so both must match.
bool isURLError(const Error& error, URLErrorCode code)
{
    return error.domain == platform::net::kURLErrorDomain && error.code == static_cast<std::int64_t>(code);
}

// Byte counts shared by the zip's progress callback, which writes them, and the report timer,
// which reads them. Being atomic, they need no lock if the callback runs on another thread.
struct ByteProgress {
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};
};

// Queues work for the main queue with a weak reference. If the controller is gone by then the work
// is dropped, and with it any completion the work would have called.
template <class Work>
void onMain(std::weak_ptr<Controller> weak, Work work)
{
    platform::Dispatch::mainQueue().async([weak = std::move(weak), work = std::move(work)]() mutable {
        if (auto controller = weak.lock())
            work(*controller);
    });
}

// The UUID gives each call its own name, so two controllers or two attempts do not write to the
// same file. Only the path is made here, not the file.
std::string temporaryFile(const std::string& extension)
{
    return (fs::temp_directory_path() / (platform::Identifiers::makeUUIDString() + extension)).string();
}

} // namespace

std::shared_ptr<Controller> Controller::sharedShowroomDownloadResourcesController()
{
    static const std::shared_ptr<Controller> shared = create();
    shared->checkStatus();
    return shared;
}

std::shared_ptr<Controller> Controller::create()
{
    // std::make_shared cannot reach the private constructor, hence the plain new. The instance
    // must be owned by a shared_ptr, or weak_from_this would give the callbacks an empty
    // reference.
    return std::shared_ptr<Controller>(new Controller());
}

Controller::~MNShowroomDownloadResourcesController()
{
    // The timer's handler holds the byte counts and the progress handler but not the controller,
    // so the timer has to be ended explicitly.
    stopProgressTimer();
    if (m_resourcesDownloadDataTask)
        m_resourcesDownloadDataTask->cancel();
}

// Accepts 64 hexadecimal digits alone or followed by white space, so the digits followed by "
// ShowroomResources_1.zip" pass, while 63 digits, or 65 in a row, give none. Upper-case digits
// come back in lower case.
std::optional<std::string> Controller::digestFromDigestFileText(std::string_view text)
{
    if (text.size() < 64 || text.size() > kMaximumDigestFileBytes)
        return std::nullopt;
    std::string digest;
    for (std::size_t i = 0; i < 64; ++i) {
        // The casts matter for bytes above 127: where char is signed they would be negative, which
        // tolower and isxdigit do not allow.
        const char c = char(std::tolower(static_cast<unsigned char>(text[i])));
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        digest.push_back(c);
    }
    // Without this test a longer run of digits would be cut to its first 64 and taken for a
    // digest.
    if (text.size() > 64 && !std::isspace(static_cast<unsigned char>(text[64])))
        return std::nullopt;
    return digest;
}

// Empty when the bundle is not found, its path makes no file: address, or its folder is not called
// "showroom". The slash is added before the suffix test, which would otherwise fail for an address
// without one.
std::string Controller::shippedShowroomResourcesBaseURL()
{
    const auto bundle = platform::Bundle::named("showroom");
    if (!bundle)
        return {};
    const auto url = platform::FileURL::fileURLWithPath(bundle->bundlePath());
    if (!url)
        return {};
    std::string text = url->absoluteString();
    if (!endsWith(text, "/"))
        text += "/";
    return endsWith(text, kRequiredBasePathSuffix) ? text : std::string();
}

std::string Controller::showroomResourcesRemoteBaseURL()
{
    const auto setting = MNPreferenceController::userDefaults().stringForKey(kRemoteBaseURLKey);
    // An empty setting counts as none and leads to the shipped pack. One that is filled but
    // unusable, such as an address ending in "showroom" without the slash, gives an empty address
    // instead.
    if (setting && !setting->empty()) {
        if (endsWith(*setting, kRequiredBasePathSuffix) && platform::net::DownloadTask::isAllowedURL(*setting, true))
            return *setting;
        // A bad setting never falls back silently to another server: the download reports it.
        HelperLog::systemLog("The showroom pack's address setting is not usable: " + *setting);
        return {};
    }
    return shippedShowroomResourcesBaseURL();
}

// With version "1" this is "ShowroomResources_1.zip". The unpacking expects a folder of the same
// name, without the extension, at the top of the zip.
std::string Controller::showroomResourcesZipFileName()
{
    return platform::formatLocalizedString("ShowroomResources_%@.zip", {MNShowroomController::showroomResourcesVersionToUse()});
}

std::string Controller::showroomResourcesRemoteURL()
{
    const std::string base = showroomResourcesRemoteBaseURL();
    return base.empty() ? std::string() : base + showroomResourcesZipFileName();
}

// Setting the status it already has tells nobody. The new value is stored before the delegates are
// called, so one that asks for status() inside the call sees it.
void Controller::setStatus(MNShowroomResourcesStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    informDelegatesOnStatusChanged();
}

// Settles the status on Ready or Missing by looking at the disk, and writes the field directly, so
// delegates are not told of this change.
void Controller::checkStatus()
{
    // A running download keeps its status even if the shared instance is asked for meanwhile, and
    // Missing stays until setStatus replaces it. Ready is checked anew, so a pack deleted since
    // then turns into Missing.
    if (m_status == MNShowroomResourcesStatusMissing || m_status == MNShowroomResourcesStatusDownloading)
        return;
    m_status = checkValidLocalShowroomResourcesVersion() ? MNShowroomResourcesStatusReady : MNShowroomResourcesStatusMissing;
}

// Tests presence alone, not content; the folders inside are checked when a pack is unpacked. An
// error while looking counts as not there.
bool Controller::checkValidLocalShowroomResourcesVersion()
{
    std::error_code error;
    return fs::symlink_status(MNShowroomController::showroomResourcesLocalURL(), error).type() != fs::file_type::not_found &&
           !error;
}

void Controller::startDownload()
{
    // Set before the download begins, so delegates hear of the new status ahead of any progress.
    setStatus(MNShowroomResourcesStatusDownloading);
    std::weak_ptr<Controller> weak = weak_from_this();
    downloadResourcesWithProgressHandler(
        [weak](double progress, const std::string& message) {
            if (auto controller = weak.lock())
                controller->informDelegatesOnUpdatedProgress(float(progress), message);
        },
        [weak](std::optional<Error> error, bool failed, bool cancelled) {
            auto controller = weak.lock();
            if (!controller)
                return;
            if (failed) {
                // Stored before the status changes, so a delegate can read lastError() when it
                // hears of the failure. A failure without an error object empties it.
                controller->m_lastError = std::move(error);
                controller->setStatus(MNShowroomResourcesStatusFailed);
                // Delegates hear Failed, then the status settles quietly: Ready if an earlier pack
                // is still in place, Missing otherwise.
                controller->checkStatus();
            } else if (cancelled) {
                // Also brings the status up to date after cancelCurrentResourcesDownload alone,
                // which stops the work but does not touch the status.
                controller->cancelDownload();
            } else {
                controller->setStatus(MNShowroomResourcesStatusReady);
            }
        });
}

void Controller::cancelDownload()
{
    cancelCurrentResourcesDownload();
    setStatus(MNShowroomResourcesStatusCancelled);
    checkStatus();
}

void Controller::cancelCurrentResourcesDownload()
{
    // Cancelling the task reaches a transfer that is still running. The count reaches a pack that
    // is already downloaded and waits to be unpacked, when there is no task left to cancel.
    ++m_cancelGeneration;
    if (m_resourcesDownloadDataTask)
        m_resourcesDownloadDataTask->cancel();
}

// Takes the whole base folder and with it every version inside. Errors are ignored and the status
// is left as it was.
void Controller::removeLocalShowroomResources()
{
    std::error_code ignored;
    fs::remove_all(MNShowroomController::showroomResourcesLocalBaseURL(), ignored);
}

void Controller::addDelegate(const std::shared_ptr<MNShowroomDownloadResourcesControllerDelegateProtocol>& delegate)
{
    // Null and a delegate already in the list are ignored, so each hears an event once. The list
    // owns its delegates until they are removed.
    if (!delegate || std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end())
        return;
    m_delegates.push_back(delegate);
}

void Controller::removeDelegate(const std::shared_ptr<MNShowroomDownloadResourcesControllerDelegateProtocol>& delegate)
{
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

void Controller::informDelegatesOnStatusChanged()
{
    // Works on a copy, because a delegate may add or remove delegates during the call, which would
    // invalidate the loop over m_delegates. The copy also keeps each one alive until the loop
    // ends.
    const auto delegates = m_delegates;
    for (const auto& delegate : delegates)
        delegate->showroomDownloadResourcesControllerChangedStatus(*this);
}

void Controller::informDelegatesOnUpdatedProgress(float progress, const std::string& message)
{
    const auto delegates = m_delegates;
    for (const auto& delegate : delegates)
        delegate->showroomDownloadResourcesControllerChangedUpdateProgress(progress, message);
}

void Controller::downloadResourcesWithProgressHandler(ProgressHandler progress, CompletionHandler completion)
{
    // The task is already released while a pack waits to be unpacked, so m_unpacking has to be
    // tested as well. This refusal calls the completion before the method returns.
    if (m_resourcesDownloadDataTask || m_unpacking) {
        if (completion)
            completion(showroomError(kDownloadAlreadyInProgress, "_MNShowroom_DownloadAlreadyInProgressTitle",
                                     "_MNShowroom_DownloadAlreadyInProgressMessage"),
                       true, false);
        return;
    }
    const std::string url = showroomResourcesRemoteURL();
    std::weak_ptr<Controller> weak = weak_from_this();
    if (url.empty()) {
        // Reported on a later turn of the main queue, so the caller has returned before its
        // completion runs.
        onMain(weak, [completion](Controller&) {
            if (completion)
                completion(showroomError(kNoUsableAddress, "_MNShowroom_NoDownloadAddressTitle", "_MNShowroom_NoDownloadAddressMessage"),
                           true, false);
        });
        return;
    }
    // The digest first: a pack is only unpacked when it matches it.
    platform::net::DownloadRequest request;
    // The digest's name is the zip's full name plus the extension, for example
    // "ShowroomResources_1.zip.sha256".
    request.url = url + ".sha256";
    request.destinationPath = temporaryFile(".sha256");
    request.maximumBytes = kMaximumDigestFileBytes;
    request.allowFileURL = true;
    // An outdated digest from a cache would make a newer zip fail its check.
    request.ignoreCaches = true;
    const std::string digestFile = request.destinationPath;
    m_resourcesDownloadDataTask = platform::net::DownloadTask::start(
        request, {}, [weak, url, digestFile, progress, completion](const platform::net::DownloadResult& result) {
            onMain(weak, [result, url, digestFile, progress, completion](Controller& controller) {
                // Released first, so that a completion called below may start a new download
                // without being refused as already in progress.
                controller.m_resourcesDownloadDataTask.reset();
                std::optional<std::string> digest;
                if (result.ok()) {
                    std::ifstream in(digestFile, std::ios::binary);
                    // Read before the temporary file is removed below. A file that cannot be
                    // opened reads as empty text, which holds no digest.
                    digest = digestFromDigestFileText(
                        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
                }
                std::error_code ignored;
                fs::remove(digestFile, ignored);
                // Cancelled and offline are told apart before the digest is looked at. Other
                // transfer errors leave the digest unset and end as kNoChecksum.
                if (result.error && isURLError(*result.error, URLErrorCode::Cancelled)) {
                    if (completion)
                        completion(std::nullopt, false, true);
                    return;
                }
                if (result.error && isURLError(*result.error, URLErrorCode::NotConnectedToInternet)) {
                    if (completion)
                        completion(showroomError(kInternetConnectionRequired, "_MNShowroom_InternetConnectionRequiredTitle",
                                                 "_MNShowroom_InternetConnectionRequiredMessage"),
                                   true, false);
                    return;
                }
                if (!digest) {
                    if (completion)
                        completion(showroomError(kNoChecksum, "_MNShowroom_PackNotCheckableTitle", "_MNShowroom_PackNotCheckableMessage"),
                                   true, false);
                    return;
                }
                controller.downloadZip(url, *digest, progress, completion);
            });
        });
}

void Controller::downloadZip(const std::string& url, const std::string& sha256, ProgressHandler progress, CompletionHandler completion)
{
    platform::net::DownloadRequest request;
    request.url = url;
    request.destinationPath = temporaryFile(".zip");
    request.allowFileURL = true;
    // The download task does the comparison; a mismatch comes back as ChecksumMismatch, which
    // finishZipDownload reports as kDamagedPack.
    request.expectedSHA256 = sha256;
    // Owned jointly by the progress callback and the timer, so the counts last as long as either
    // of them, whatever becomes of the controller.
    auto bytes = std::make_shared<ByteProgress>();
    std::weak_ptr<Controller> weak = weak_from_this();
    const std::string file = request.destinationPath;
    m_resourcesDownloadDataTask = platform::net::DownloadTask::start(
        request,
        [bytes](const platform::net::DownloadProgress& step) {
            bytes->received = step.bytesReceived;
            bytes->expected = step.bytesExpected;
        },
        [weak, file, progress, completion](const platform::net::DownloadResult& result) {
            onMain(weak, [result, file, progress, completion](Controller& controller) {
                controller.finishZipDownload(file, result.error, result.statusCode, progress, completion);
            });
        });
    m_progressTimer = platform::RunLoop::main().scheduleTimer(m_progressInterval, true, [bytes, progress](platform::Timer&) {
        // While the expected size is 0 nothing is reported, which also avoids dividing by it. The
        // transfer fills the first 0.9 of the bar: 50 of 200 bytes give 50 * 0.9 / 200 = 0.225.
        // Unpacking is then announced at 0.95.
        const std::uint64_t expected = bytes->expected, received = bytes->received;
        if (expected == 0 || !progress)
            return;
        progress(double(received) * 0.9 / double(expected),
                 platform::formatLocalizedString(MNShowroomSupport::localized("_MNShowroom_DownloadingResourcesProgressMessage"),
                                                 {platform::net::DownloadProgress::byteCountString(received),
                                                  platform::net::DownloadProgress::byteCountString(expected)}));
    });
}

void Controller::stopProgressTimer()
{
    if (m_progressTimer)
        m_progressTimer->invalidate();
    m_progressTimer.reset();
}

void Controller::finishZipDownload(const std::string& file, std::optional<Error> error, long statusCode,
                                   const ProgressHandler& progress, const CompletionHandler& completion)
{
    // Stopped before anything else, so no report about the transfer can follow the unpacking
    // message or the completion.
    stopProgressTimer();
    m_resourcesDownloadDataTask.reset();
    if (error) {
        std::error_code ignored;
        fs::remove(file, ignored);
        if (!completion)
            return;
        // A cancel is not a failure and carries no error. Known causes become this controller's
        // own errors with localized texts; the rest are passed on unchanged.
        if (isURLError(*error, URLErrorCode::Cancelled))
            completion(std::nullopt, false, true);
        else if (isURLError(*error, URLErrorCode::NotConnectedToInternet))
            completion(showroomError(kInternetConnectionRequired, "_MNShowroom_InternetConnectionRequiredTitle",
                                     "_MNShowroom_InternetConnectionRequiredMessage"),
                       true, false);
        else if (isURLError(*error, URLErrorCode::ChecksumMismatch))
            completion(showroomError(kDamagedPack, "_MNShowroom_DamagedPackTitle", "_MNShowroom_DamagedPackMessage"), true, false);
        else if (isURLError(*error, URLErrorCode::BadServerResponse))
            completion(std::nullopt, true, false);  // another HTTP status: a failure without an error object
        else
            completion(std::move(error), true, false);
        return;
    }
    // 0 stands for a transfer without an HTTP status, such as one from a file: address. Any other
    // status than 200 is a failure, even 204.
    if (statusCode != 0 && statusCode != 200) {
        std::error_code ignored;
        fs::remove(file, ignored);
        if (completion)
            completion(std::nullopt, true, false);
        return;
    }
    // Noted before the progress call, since a delegate may cancel from inside it.
    // handleDownloadedResourcesAtZIPURL takes its own count later and would not notice that
    // cancel.
    const std::uint64_t generation = m_cancelGeneration;
    if (progress)
        progress(0.95, MNShowroomSupport::localized("_MNShowroom_UnpackingResourcesProgressMessage"));
    if (generation != m_cancelGeneration) {
        // Cancelled while hearing of the unpacking: nothing is unpacked.
        std::error_code ignored;
        fs::remove(file, ignored);
        if (completion)
            completion(std::nullopt, false, true);
        return;
    }
    handleDownloadedResourcesAtZIPURL(file, [completion](std::optional<Error> unpackError) {
        if (!completion)
            return;
        // The internal code is turned into the cancelled flag here, so callers of the download do
        // not meet it as an error.
        if (unpackError && unpackError->domain == kErrorDomain && unpackError->code == kCancelledBeforeUnpacking)
            completion(std::nullopt, false, true);
        else
            completion(unpackError, unpackError.has_value(), false);
    });
}

void Controller::handleDownloadedResourcesAtZIPURL(const std::string& zipPath, std::function<void(std::optional<Error>)> completion)
{
    const std::string target = temporaryFile(".zip");
    std::error_code error;
    fs::remove(target, error);
    error.clear();
    // Moving the zip to a name of its own leaves the caller's path free and costs no copying
    // within one file system.
    fs::rename(zipPath, target, error);
    if (error) {
        // Another file system: copy, then let go of the download.
        error.clear();
        fs::copy_file(zipPath, target, fs::copy_options::overwrite_existing, error);
    }
    std::error_code ignored;
    // After a successful rename there is nothing left here to remove; after a copy this deletes
    // the original, even if the copy failed.
    fs::remove(zipPath, ignored);
    if (error) {
        fs::remove(target, ignored);
        if (completion)
            completion(Error::fromErrno(error.value(), zipPath));
        return;
    }
    // Keeps a second download out during the wait, now that no task marks this one as running.
    m_unpacking = true;
    const std::uint64_t generation = m_cancelGeneration;
    std::weak_ptr<Controller> weak = weak_from_this();
    // The wait gives the main queue time for other work, including a cancel. Once begun, the
    // unpacking holds the main queue until it is done, so the count is compared just once, before
    // it.
    platform::Dispatch::after(0.1, platform::Dispatch::mainQueue(), [weak, target, generation, completion] {
        std::error_code ignored;
        auto controller = weak.lock();
        // With the controller gone the zip is deleted and the completion is not called.
        if (!controller) {
            fs::remove(target, ignored);
            return;
        }
        controller->m_unpacking = false;
        if (generation != controller->m_cancelGeneration) {
            fs::remove(target, ignored);
            if (completion)
                completion(Error{kErrorDomain, kCancelledBeforeUnpacking, {}, {}});
            return;
        }
        // Unpacked beside the pack's base folder and swapped in only when whole and complete:
        // the old pack (and every older version) goes only when the new one is in place.
        const fs::path base = fs::path(MNShowroomController::showroomResourcesLocalBaseURL()).parent_path();
        // Lies in the same parent folder as the base folder, so the final rename is a move rather
        // than a copy between file systems. The UUID keeps it apart from leftovers of an earlier
        // attempt.
        const fs::path fresh = base.parent_path() / (".ShowroomResources-" + platform::Identifiers::makeUUIDString());
        platform::FileSystem::createDirectories(base.parent_path().string());
        // Bounds what a zip may grow to on disk: 2,000,000,000 bytes and 10,000 entries.
        platform::zip::ZipLimits limits;
        limits.maximumTotalBytes = kMaximumUnpackedBytes;
        limits.maximumEntries = kMaximumUnpackedEntries;
        auto unpacked = platform::zip::ZipUnpacker::unpack(target, fresh.string(), limits);
        fs::remove(target, ignored);
        std::optional<Error> result;
        std::string packName = "ShowroomResources_";
        packName += MNShowroomController::showroomResourcesVersionToUse();
        const fs::path pack = fresh / packName;
        if (!unpacked) {
            result = unpacked.error();
        } else {
            // symlink_status does not follow links, so a symbolic link in place of one of the four
            // folders counts as missing, even if it points to a folder.
            for (const char* folder : {"Scenes", "Models", "Textures", "EnvironmentMaps"})
                if (!fs::is_directory(fs::symlink_status(pack / folder, ignored)))
                    result = showroomError(kDamagedPack, "_MNShowroom_DamagedPackTitle", "_MNShowroom_DamagedPackMessage");
        }
        if (!result) {
            // Runs only after the new pack has passed its checks. The old folder must go before
            // the rename, which does not replace a folder that has content.
            removeLocalShowroomResources();
            std::error_code renamed;
            fs::rename(fresh, base, renamed);
            if (renamed)
                result = Error::fromErrno(renamed.value(), base.string());
        }
        // Clears away a partly unpacked or rejected pack. After a successful swap the folder has
        // already moved and nothing is left to remove.
        fs::remove_all(fresh, ignored);
        if (result)
            HelperLog::systemLog("The showroom pack was not unpacked: " + result->description());
        // An empty result means the pack is in place; finishZipDownload passes it on as neither
        // failed nor cancelled, and startDownload then sets Ready.
        if (completion)
            completion(result);
    });
}
