/*
 * Fetches a JSON catalogue of model sets, keeps the models it lists in memory, and downloads,
 * unpacks and deletes their folders on disk. A query runs from the remote file through
 * finishCatalogueDownload to buildModelsFromJSONData, with the copy cached in the models folder as
 * the fallback. A model download runs from downloadModel through finishModelDownload to
 * handleDownloadedModel, one transfer at a time. Download callbacks reach the manager through the
 * main queue and a weak token that dies with it; its members have no lock, so its methods belong
 * on the main thread. The model lists stay empty until a query has built them.
 */
#include "core/ml/catalogue/MNMLModelManager.h"

#include "core/ml/catalogue/MNMLMemoryEnvironment.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/LocalizedFormat.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/DownloadTask.h"
#include "platform/zip/ZipUnpacker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace fs = std::filesystem;
using platform::Error;
using platform::net::URLErrorCode;

namespace {

// What a downloaded model set may unpack to at most: well above every set's size, far below
// what a crafted archive could claim.
constexpr std::uint64_t kMaximumUnpackedBytes = std::uint64_t(24) << 30;
// The byte limit alone would not stop an archive made of a huge number of tiny or empty entries.
constexpr std::size_t kMaximumUnpackedEntries = 2000;

// Without the core bundle the key itself is returned, so an error still carries some text.
std::string coreText(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key) : std::string(key);
}

Error localizedError(std::string domain, std::int64_t code, std::string_view titleKey, std::string_view messageKey)
{
    return {std::move(domain), code, coreText(titleKey), coreText(messageKey)};
}

// The texts are the same for catalogue and model downloads; the domain tells the caller which of
// the two failed.
Error internetConnectionRequired(const char* domain)
{
    return localizedError(domain, MNMLModelManager::notConnectedToInternet, "_MLError_InternetConnectionRequiredTitle",
        "_MLError_InternetConnectionRequiredMessage");
}

Error catalogueRefusedError()
{
    return localizedError(MNMLModelManager::kCatalogueErrorDomain, MNMLModelManager::catalogueRefused,
        "_MLError_ModelCatalogueRefusedTitle", "_MLError_ModelCatalogueRefusedMessage");
}

// The transport errors that mean the server cannot be reached at all.
bool isUnreachable(const Error& error)
{
    // Codes have a meaning only within their domain: the same number from another domain says
    // nothing about the network.
    if (error.domain != platform::net::kURLErrorDomain)
        return false;
    switch (static_cast<URLErrorCode>(error.code)) {
    case URLErrorCode::NotConnectedToInternet:
    case URLErrorCode::CannotFindHost:
    case URLErrorCode::CannotConnectToHost:
    case URLErrorCode::TimedOut:
    case URLErrorCode::NetworkConnectionLost:
        return true;
    default:
        return false;
    }
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Lowercases the text in place before testing it, so the caller's digest ends up in one spelling
// whatever the catalogue used. 64 hex digits are the 32 bytes of a SHA-256.
bool isHexDigest(std::string& text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

// A missing key and a value of another type both give the empty string, so callers need not tell
// them apart.
std::string stringOf(const nlohmann::json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Booleans count as 1 and 0, so a flag may be written as true or as 1 in the catalogue. Strings,
// null and missing keys give 0.
double numberOf(const nlohmann::json& object, const char* key)
{
    auto found = object.find(key);
    if (found == object.end())
        return 0;
    if (found->is_number())
        return found->get<double>();
    if (found->is_boolean())
        return found->get<bool>() ? 1 : 0;
    return 0;
}

std::int64_t integerOf(const nlohmann::json& object, const char* key)
{
    const double value = numberOf(object, key);
    if (!std::isfinite(value))
        return 0;
    // Casting a double outside the range of int64 is undefined, and the largest int64 is about
    // 9.22e18, hence the clamp just inside it. Fractions are cut off: 12.7 gives 12.
    return static_cast<std::int64_t>(std::clamp(value, -9.0e18, 9.0e18));
}

// No key is required here: absent or mistyped ones leave an empty text, 0 or false, and a
// configuration is never refused. Example prompts that are not strings are skipped one by one.
MNMLModelManagerModelConfiguration::Fields configurationFields(const nlohmann::json& entry)
{
    MNMLModelManagerModelConfiguration::Fields fields;
    fields.identifier = stringOf(entry, "identifier");
    fields.promptPrefix = stringOf(entry, "promptPrefix");
    fields.promptSuffix = stringOf(entry, "promptSuffix");
    fields.negativePromptPrefix = stringOf(entry, "negativePromptPrefix");
    fields.negativePromptSuffix = stringOf(entry, "negativePromptSuffix");
    fields.vectorizeDetailFactor = numberOf(entry, "vectorizeDetailFactor");
    if (!std::isfinite(fields.vectorizeDetailFactor))
        fields.vectorizeDetailFactor = 0;
    fields.shouldTryToRemoveBackground = numberOf(entry, "shouldTryToRemoveBackground") != 0;
    fields.cropImageByPixels = integerOf(entry, "cropImageByPixels");
    fields.shouldConvertToGrayscale = numberOf(entry, "shouldConvertToGrayscale") != 0;
    if (auto prompts = entry.find("examplePrompts"); prompts != entry.end() && prompts->is_array())
        for (const auto& prompt : *prompts)
            if (prompt.is_string())
                fields.examplePrompts.push_back(prompt.get<std::string>());
    return fields;
}

// A model entry of our catalogue, or none when it cannot be one safely.
std::optional<MNMLModelManagerModel::Fields> modelFields(const nlohmann::json& entry)
{
    if (!entry.is_object())
        return std::nullopt;
    MNMLModelManagerModel::Fields fields;
    fields.identifier = stringOf(entry, "identifier");
    fields.zipName = stringOf(entry, "zipName");
    fields.sha256 = stringOf(entry, "sha256");
    // These three are what an entry cannot do without: the names become parts of paths and URLs,
    // and the digest is what the download is checked against. isHexDigest also lowercases the
    // digest here, before the fields are returned.
    if (!MNMLModelManager::isSafeName(fields.identifier) || !MNMLModelManager::isSafeName(fields.zipName) ||
        !isHexDigest(fields.sha256))
        return std::nullopt;
    const double size = numberOf(entry, "size");
    // 0 stands for an unknown size: downloadModel then leaves the request's own limit in place.
    // Negative sizes and sizes above the download cap end up here too, and the range test comes
    // first because casting such a double to an unsigned integer could be undefined.
    fields.size = size > 0 && size <= double(platform::net::kMaximumDownloadBytes) ? std::uint64_t(size) : 0;
    // Clamped, not just cast: 4294967299 is 2^32 + 3 and would wrap to 3, matching a level the
    // entry does not name. Clamped, it becomes 2147483647 and matches no real level.
    fields.memoryEnvironment = static_cast<std::int32_t>(std::clamp<std::int64_t>(integerOf(entry, "memoryEnvironment"),
        INT32_MIN, INT32_MAX));
    if (auto configurations = entry.find("configurations"); configurations != entry.end() && configurations->is_array())
        for (const auto& configuration : *configurations)
            if (configuration.is_object())
                fields.configurations.push_back(configurationFields(configuration));
    return fields;
}

// Runs the work on the main queue if the manager still exists by then, and drops it otherwise. The
// token holds a plain pointer, so locking it does not keep the manager itself alive; the check
// holds because work and destruction take turns on the main thread.
void postToMain(std::weak_ptr<MNMLModelManager*> alive, std::function<void(MNMLModelManager&)> work)
{
    platform::Dispatch::mainQueue().async([alive = std::move(alive), work = std::move(work)] {
        if (auto manager = alive.lock())
            work(**manager);
    });
}

// Shared by the download's progress callback, which writes, and the main-loop timer, which reads.
// Atomics spare them a lock, and the shared pointer keeps the counters alive for whichever
// callback lasts longer.
struct ByteProgress {
    std::atomic<std::uint64_t> received {0};
    std::atomic<std::uint64_t> expected {0};
};

} // namespace

// Created on the first call, which the language makes thread-safe for a local static, and kept
// until the process ends.
std::shared_ptr<MNMLModelManager> MNMLModelManager::sharedModelManager()
{
    static const std::shared_ptr<MNMLModelManager> shared = std::make_shared<MNMLModelManager>();
    return shared;
}

MNMLModelManager::MNMLModelManager(Locations locations)
    : m_locations(std::move(locations))
    , m_alive(std::make_shared<MNMLModelManager*>(this))
{
}

MNMLModelManager::~MNMLModelManager()
{
    // The token goes first, so that a completion set off by the cancel below finds it expired and
    // does not call into a half-destroyed manager.
    m_alive.reset();
    if (m_modelDownloadDataTask)
        m_modelDownloadDataTask->cancel();
    if (m_progressTimer)
        m_progressTimer->invalidate();
}

// Allows ASCII letters, digits, dot, underscore and hyphen, in 1 to 255 characters. With no
// separator and no double dot, a name appended to the models folder cannot lead out of it:
// "set-1.5" passes, "a/b" and "a..b" do not.
bool MNMLModelManager::isSafeName(std::string_view name)
{
    if (name.empty() || name.size() > 255 || name.find("..") != std::string_view::npos)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

// A base URL given in the locations wins over the preference, even when it is empty. One that
// lacks the required suffix or is not an allowed URL comes back as an empty string, which the
// callers treat as having no server.
std::string MNMLModelManager::baseRemoteURLForModels() const
{
    std::string url = m_locations.baseURL ? *m_locations.baseURL
                                          : MNPreferenceController::userDefaults().stringForKey(kModelDownloadBaseURLKey).value_or("");
    if (!endsWith(url, kRequiredBasePathSuffix) || !platform::net::DownloadTask::isAllowedURL(url, false))
        return {};
    return url;
}

std::string MNMLModelManager::remoteUrlForModelDescription() const
{
    const std::string base = baseRemoteURLForModels();
    return base.empty() ? std::string() : base + modelDescriptionFileName();
}

fs::path MNMLModelManager::localModelsBaseURL() const
{
    if (m_locations.modelsFolder)
        return *m_locations.modelsFolder;
    return fs::path(platform::FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName())) / "ML Models";
}

fs::path MNMLModelManager::localCachedModelDescriptionsPath() const
{
    return localModelsBaseURL() / modelDescriptionFileName();
}

// Returns the bare names of everything in the models folder, including the cached catalogue file,
// so callers have to filter. A folder that does not exist sets the error code and gives an empty
// list.
std::vector<std::string> MNMLModelManager::localDownloadedModelIdentifiers() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(localModelsBaseURL(), error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // downloadedModels looks names up with a binary search, which needs this order.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> MNMLModelManager::readCachedCatalogue() const
{
    auto bytes = platform::FileSystem::readFile(localCachedModelDescriptionsPath().string(), kMaximumCatalogueBytes);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void MNMLModelManager::queryAvailableModelsIfNecessaryWithCompletionHandler(
    std::function<void(std::optional<Error>)> completion)
{
    // After one successful download in this run, the cached file answers at once, and the
    // completion runs before this method returns. If the cache cannot be read or built, the query
    // goes on to a new download.
    if (m_hasAlreadySuccessfullyQueriedModelsThisRun) {
        auto cached = readCachedCatalogue();
        if (cached && buildModelsFromJSONData(*cached, false)) {
            if (completion)
                completion(std::nullopt);
            return;
        }
    }
    // An empty completion is queued as well: the queue's size is what shows that a download is
    // already under way.
    m_pendingQueries.push_back(std::move(completion));
    if (m_pendingQueries.size() > 1)
        return;  // one catalogue download answers every query that waits for it

    const std::string url = remoteUrlForModelDescription();
    // Posted, not called directly, so the completions arrive later here just as they do after a
    // real download.
    if (url.empty()) {
        // No server set: as unreachable as one that does not answer.
        postToMain(m_alive, [](MNMLModelManager& manager) {
            manager.finishCatalogueDownload({}, Error {platform::net::kURLErrorDomain,
                static_cast<std::int64_t>(URLErrorCode::NotConnectedToInternet), "No model server is set.", {}});
        });
        return;
    }
    // The random name keeps this download apart from other files in the temporary folder;
    // finishCatalogueDownload deletes it.
    const fs::path file = fs::temp_directory_path() / (platform::Identifiers::makeUUIDString() + ".json");
    platform::net::DownloadRequest request;
    request.url = url;
    request.destinationPath = file.string();
    request.maximumBytes = kMaximumCatalogueBytes;
    request.ignoreCaches = true;
    std::weak_ptr<MNMLModelManager*> alive = m_alive;
    platform::net::DownloadTask::start(request, {}, [alive, file](const platform::net::DownloadResult& result) {
        std::optional<Error> error = result.error;
        // A refusal such as 404 can arrive as a complete transfer without a transport error, and
        // its body must not be taken for a catalogue. A status of 0 is accepted like 200.
        if (!error && result.statusCode != 0 && result.statusCode != 200)
            error = Error {platform::net::kURLErrorDomain, static_cast<std::int64_t>(URLErrorCode::BadServerResponse),
                "The server answered " + std::to_string(result.statusCode) + ".", {}};
        postToMain(alive, [file, error](MNMLModelManager& manager) { manager.finishCatalogueDownload(file, error); });
    });
}

// Settles every waiting query. A fresh catalogue that builds gives no error, and neither does a
// transport failure the cache can cover. A catalogue that was refused is reported even when the
// cache then supplies the models, so an error does not mean that the list is empty.
void MNMLModelManager::finishCatalogueDownload(const fs::path& file, std::optional<Error> transportError)
{
    std::optional<Error> answer;
    bool built = false;
    if (!transportError) {
        auto bytes = platform::FileSystem::readFile(file.string(), kMaximumCatalogueBytes);
        if (bytes && buildModelsFromJSONData(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), true)) {
            built = true;
            // Has to follow the build, since it compares the folders with the new list. It is not
            // run for a cached list, so old data deletes nothing.
            cleanupNoLongerAvailableModels();
            m_hasAlreadySuccessfullyQueriedModelsThisRun = true;
        } else {
            answer = catalogueRefusedError();
        }
    } else if (transportError->domain == platform::net::kURLErrorDomain &&
               transportError->code == static_cast<std::int64_t>(URLErrorCode::DataLengthExceedsMaximum)) {
        // The server did answer, only with too much, so this counts as a refused catalogue and not
        // as a connection problem.
        answer = catalogueRefusedError();
    }
    std::error_code ignored;
    if (!file.empty())
        fs::remove(file, ignored);
    if (!built) {
        // The cached copy serves when the server cannot, or sent something that is not ours.
        auto cached = readCachedCatalogue();
        const bool fromCache = cached && buildModelsFromJSONData(*cached, false);
        if (!answer && transportError && !fromCache)
            answer = isUnreachable(*transportError) ? internetConnectionRequired(kContentGenerationErrorDomain) : *transportError;
    }
    // Taken out of the member before the calls: a completion that queries again then finds an
    // empty queue and starts its own download, and the loop does not run over a changing
    // container.
    auto waiting = std::move(m_pendingQueries);
    m_pendingQueries.clear();
    for (auto& completion : waiting)
        if (completion)
            completion(answer);
}

// Replaces the model list with the catalogue's entries and returns whether at least one was
// usable. Data that is too long, unparsable or of the wrong shape leaves the old list as it was;
// once the shape is accepted, the old list is gone even if no entry survives.
bool MNMLModelManager::buildModelsFromJSONData(std::string_view data, bool saveAsCache)
{
    if (data.size() > kMaximumCatalogueBytes)
        return false;
    // The last argument turns exceptions off: bad JSON gives a discarded value, tested on the next
    // line.
    const nlohmann::json root = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return false;
    auto entries = root.find("availableModels");
    if (entries != root.end() && !entries->is_array())
        return false;
    m_allModels.clear();
    if (entries == root.end() || entries->empty())
        return false;
    for (const auto& entry : *entries) {
        auto fields = modelFields(entry);
        // Unusable entries are skipped without failing the rest. Of entries that share an
        // identifier the first one wins, so modelWithIdentifier has one answer.
        if (!fields || modelWithIdentifier(fields->identifier))
            continue;
        m_allModels.push_back(MNMLModelManagerModel::make(*fields, this));
    }
    if (m_allModels.empty())
        return false;
    // The cache gets the bytes as received, and only once a model has been built from them, so a
    // refused catalogue cannot overwrite the last good copy.
    if (saveAsCache) {
        platform::FileSystem::createDirectories(localModelsBaseURL().string());
        platform::FileSystem::writeFile(localCachedModelDescriptionsPath().string(), data.data(), data.size());
    }
    return true;
}

MNMLModelList MNMLModelManager::allAvailableModels() const
{
    const std::int32_t level = MNMLMemoryEnvironment::memoryEnvironment();
    MNMLModelList models;
    // The level must match exactly: with level 3, entries for 2 or 4 are left out here but still
    // found by modelWithIdentifier.
    for (const auto& model : m_allModels)
        if (model->memoryEnvironment() == level)
            models.push_back(model);
    return models;
}

// A model counts as downloaded when the models folder holds an entry with its identifier as its
// name; the contents are not looked at.
MNMLModelList MNMLModelManager::downloadedModels() const
{
    const auto names = localDownloadedModelIdentifiers();
    MNMLModelList models;
    for (const auto& model : allAvailableModels())
        if (std::binary_search(names.begin(), names.end(), model->identifier()))
            models.push_back(model);
    return models;
}

std::shared_ptr<MNMLModelManagerModel> MNMLModelManager::modelWithIdentifier(const std::string& identifier) const
{
    for (const auto& model : m_allModels)
        if (model->identifier() == identifier)
            return model;
    return nullptr;
}

std::string MNMLModelManager::byteCountString(std::uint64_t bytes)
{
    return platform::net::DownloadProgress::byteCountString(bytes);
}

// Starts the transfer and returns. Refusals call the completion before returning, the other
// outcomes later through finishModelDownload. The completion's second argument is true only for a
// cancelled download, which carries no error.
void MNMLModelManager::downloadModel(const std::shared_ptr<MNMLModelManagerModel>& model, ProgressHandler progress,
                                     DownloadCompletion completion)
{
    // A set task is the mark of a running transfer; finishModelDownload clears it.
    if (m_modelDownloadDataTask) {
        if (completion)
            completion(localizedError(kDownloadErrorDomain, downloadAlreadyInProgress, "_MLError_DownloadAlreadyInProgressTitle",
                           "_MLError_DownloadAlreadyInProgressMessage"),
                false);
        return;
    }
    if (!model || baseRemoteURLForModels().empty()) {
        if (completion)
            completion(internetConnectionRequired(kDownloadErrorDomain), false);
        return;
    }
    const fs::path file = fs::temp_directory_path() / (platform::Identifiers::makeUUIDString() + ".zip");
    platform::net::DownloadRequest request;
    request.url = model->downloadURL();
    request.destinationPath = file.string();
    // A package is never longer than the catalogue says (nor than the download task's cap).
    if (model->size() > 0)
        request.maximumBytes = std::min(model->size(), platform::net::kMaximumDownloadBytes);
    request.expectedSHA256 = model->sha256();

    auto bytes = std::make_shared<ByteProgress>();
    std::weak_ptr<MNMLModelManager*> alive = m_alive;
    m_modelDownloadDataTask = platform::net::DownloadTask::start(
        request,
        [bytes](const platform::net::DownloadProgress& step) {
            bytes->received = step.bytesReceived;
            bytes->expected = step.bytesExpected;
        },
        [alive, model, file, completion](const platform::net::DownloadResult& result) {
            std::optional<Error> error = result.error;
            if (!error && result.statusCode != 0 && result.statusCode != 200)
                error = Error {platform::net::kURLErrorDomain, static_cast<std::int64_t>(URLErrorCode::BadServerResponse),
                    "The server answered " + std::to_string(result.statusCode) + ".", {}};
            // Posting matters even if the transfer ends at once: finishModelDownload cannot run on
            // the main thread until this method has stored the task, the timer and the progress
            // handler that it clears.
            postToMain(alive, [model, file, error, completion](MNMLModelManager& manager) {
                manager.finishModelDownload(model, file, error, completion);
            });
        });
    if (progress) {
        // The transfer fills the first 0.9 of the bar and leaves the rest to unpacking: 50 of 200
        // bytes show as 0.9 * 50 / 200 = 0.225. While the expected length is still 0 nothing is
        // reported, which also avoids dividing by zero.
        m_progressTimer = platform::RunLoop::main().scheduleTimer(m_progressInterval, true, [bytes, progress](platform::Timer&) {
            const std::uint64_t expected = bytes->expected, received = bytes->received;
            if (expected == 0)
                return;
            progress(0.9 * double(received) / double(expected),
                platform::formatLocalizedString(coreText("_MNMLModelManager_DownloadingModelProgressMessage"),
                    {byteCountString(received), byteCountString(expected)}));
        });
    }
    m_downloadProgress = std::move(progress);
}

void MNMLModelManager::finishModelDownload(const std::shared_ptr<MNMLModelManagerModel>& model, const fs::path& file,
                                           std::optional<Error> error, const DownloadCompletion& completion)
{
    // Timer and task are cleared before any callback runs, so no late tick can push the bar back
    // and a completion may start the next download without being refused as already in progress.
    if (m_progressTimer)
        m_progressTimer->invalidate();
    m_progressTimer.reset();
    m_modelDownloadDataTask.reset();
    ProgressHandler progress = std::move(m_downloadProgress);
    // A moved-from function is left in an unspecified state, so it is emptied explicitly.
    m_downloadProgress = nullptr;
    if (error) {
        std::error_code ignored;
        fs::remove(file, ignored);
        if (!completion)
            return;
        if (error->domain == platform::net::kURLErrorDomain && error->code == static_cast<std::int64_t>(URLErrorCode::Cancelled))
            completion(std::nullopt, true);
        else if (isUnreachable(*error))
            completion(internetConnectionRequired(kDownloadErrorDomain), false);
        else
            completion(error, false);
        return;
    }
    if (progress)
        progress(0.95, coreText("_MNMLModelManager_UnpackingModelProgressMessage"));
    handleDownloadedModel(model, file, [completion](std::optional<Error> unpackError) {
        if (completion)
            completion(std::move(unpackError), false);
    });
}

// Asks the transfer to stop but leaves the task set, so a new download is refused until
// finishModelDownload has handled the outcome.
void MNMLModelManager::cancelCurrentModelDownload()
{
    if (m_modelDownloadDataTask)
        m_modelDownloadDataTask->cancel();
}

// Deletes the model's folder and tells the matching models, whether or not a folder was there.
void MNMLModelManager::removeDownloadedModelWithIdentifier(const std::string& identifier)
{
    // An empty name appended to the models folder gives that folder itself, and remove_all would
    // take every model with it.
    if (identifier.empty() || !isSafeName(identifier))
        return;
    std::error_code ignored;
    fs::remove_all(localModelsBaseURL() / identifier, ignored);
    for (const auto& model : m_allModels)
        if (model->identifier() == identifier)
            model->announceIsDownloadedChange();
}

// Moves the archive to a temporary name of its own, then unpacks it into the model's folder in a
// later main-queue turn. The completion gets no error once the folder is in place.
void MNMLModelManager::handleDownloadedModel(const std::shared_ptr<MNMLModelManagerModel>& model, const fs::path& zipURL,
                                             std::function<void(std::optional<Error>)> completion)
{
    std::error_code error;
    const fs::path target = fs::temp_directory_path() / (platform::Identifiers::makeUUIDString() + ".zip");
    fs::remove(target, error);
    fs::rename(zipURL, target, error);
    if (error) {
        // Another file system: copy, then let go of the download.
        error.clear();
        fs::copy_file(zipURL, target, fs::copy_options::overwrite_existing, error);
    }
    std::error_code ignored;
    if (error) {
        fs::remove(zipURL, ignored);
        fs::remove(target, ignored);
        if (completion)
            completion(Error::fromErrno(error.value(), zipURL.string()));
        return;
    }
    fs::remove(zipURL, ignored);
    std::weak_ptr<MNMLModelManager*> alive = m_alive;
    // The wait lets this method return before the unpacking occupies the main queue. The manager
    // may be destroyed in between, so the block holds the weak token and, if that has expired,
    // just deletes the archive.
    platform::Dispatch::after(0.1, platform::Dispatch::mainQueue(), [alive, model, target, completion] {
        auto manager = alive.lock();
        std::error_code ignored;
        if (!manager || !model || !isSafeName(model->identifier())) {
            fs::remove(target, ignored);
            return;
        }
        const fs::path folder = model->localModelURL();
        platform::FileSystem::createDirectories(folder.parent_path().string());
        // An earlier copy is removed before unpacking, so files of the old set cannot mix with the
        // new one. The price is that a failed unpack leaves the model not downloaded.
        fs::remove_all(folder, ignored);
        platform::zip::ZipLimits limits;
        limits.maximumTotalBytes = kMaximumUnpackedBytes;
        limits.maximumEntries = kMaximumUnpackedEntries;
        // The unpacker writes beside the folder and renames into place: a refused archive
        // leaves no folder behind.
        auto unpacked = platform::zip::ZipUnpacker::unpack(target.string(), folder.string(), limits);
        fs::remove(target, ignored);
        std::optional<Error> result;
        if (!unpacked) {
            fs::remove_all(folder, ignored);
            result = unpacked.error();
        }
        // Announced after a failure too, because the earlier copy may have been deleted above.
        model->announceIsDownloadedChange();
        if (completion)
            completion(result);
    });
}

// Deletes the folders of models the current catalogue no longer offers at this machine's memory
// level. A model listed for another level counts as not offered.
void MNMLModelManager::cleanupNoLongerAvailableModels()
{
    const MNMLModelList available = allAvailableModels();
    std::vector<std::string> downloaded;
    // Passes over the cached catalogue, which lies in the same folder and is no model.
    for (const std::string& name : localDownloadedModelIdentifiers())
        if (!endsWith(name, "json"))
            downloaded.push_back(name);
    // A catalogue cut short must not wipe models: with fewer models listed than downloaded, keep all.
    if (available.size() < downloaded.size())
        return;
    for (const std::string& name : downloaded) {
        // With three models offered and two folders, one of them unlisted, that one is deleted;
        // with two offered and three folders, the test above has already returned.
        const bool listed = std::any_of(available.begin(), available.end(),
            [&](const auto& model) { return model->identifier() == name; });
        if (!listed)
            removeDownloadedModelWithIdentifier(name);
    }
}
