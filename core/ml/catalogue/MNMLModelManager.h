#pragma once

// The catalogue of image-generation model sets on the download server and the sets on disk. It
// reads the catalogue (from the server once per run, else from its cached copy), answers which
// sets the machine may use and which are downloaded, downloads a set with progress, checks its
// SHA-256, unpacks it into its folder through the validated unpacker, and deletes sets.
//
// The server is a setting (kModelDownloadBaseURLKey in the user defaults, an https address whose
// path ends in "/artprompt/encrypted/"; plain http only to this machine); none is built in.
// Everything the server sends is outside input: the catalogue is capped at kMaximumCatalogueBytes
// and must be our JSON, identifiers and package names that could leave the models folder are
// dropped, packages must match their SHA-256 before they are unpacked, and an HTTP error is an
// error. Every call is made on the main thread; answers arrive there too.

#include "core/ml/catalogue/MNMLModelManagerModel.h"
#include "platform/foundation/Error.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Timer;
namespace net {
class DownloadTask;
}
} // namespace platform

using MNMLModelList = std::vector<std::shared_ptr<MNMLModelManagerModel>>;

class MNMLModelManager {
public:
    static constexpr const char* kModelDownloadBaseURLKey = "MNMLModelManager_ModelDownloadBaseURL";
    static constexpr const char* kRequiredBasePathSuffix = "/artprompt/encrypted/";
    static constexpr std::uint64_t kMaximumCatalogueBytes = std::uint64_t(4) << 20;
    static constexpr const char* kDownloadErrorDomain = "MLModelDOwnload";
    static constexpr const char* kContentGenerationErrorDomain = "ContentGeneration";
    // A catalogue the server sent that is not ours (not our JSON, or too large).
    static constexpr const char* kCatalogueErrorDomain = "MLModelCatalogue";
    enum : std::int64_t {
        downloadAlreadyInProgress = 5000,
        notConnectedToInternet = -1009,
        catalogueRefused = 1,
    };

    // Where a manager looks; the shared one reads the user defaults and the application's data
    // folder. Tests give their own.
    struct Locations {
        std::optional<std::filesystem::path> modelsFolder;
        std::optional<std::string> baseURL;
    };

    static std::shared_ptr<MNMLModelManager> sharedModelManager();
    explicit MNMLModelManager(Locations locations = {});
    ~MNMLModelManager();
    MNMLModelManager(const MNMLModelManager&) = delete;
    MNMLModelManager& operator=(const MNMLModelManager&) = delete;

    static std::string modelDescriptionVersionToUse() { return "5.1"; }
    static std::string modelDescriptionFileName() { return "ModelDescriptions_" + modelDescriptionVersionToUse() + ".json"; }
    // Whether the text may name a folder or file below the models folder: [A-Za-z0-9._-]+ without "..".
    static bool isSafeName(std::string_view name);

    // The base URL, or empty when none is set or it is not an allowed address of the right path.
    std::string baseRemoteURLForModels() const;
    std::string remoteUrlForModelDescription() const;
    std::filesystem::path localModelsBaseURL() const;
    std::filesystem::path localCachedModelDescriptionsPath() const;
    std::vector<std::string> localDownloadedModelIdentifiers() const;

    // Loads the catalogue; the completion runs on the main queue (at once from the cache after
    // a successful download in this run).
    void queryAvailableModelsIfNecessaryWithCompletionHandler(std::function<void(std::optional<platform::Error>)> completion);
    // Replaces the model list from catalogue bytes; false (list untouched) for bytes that are not
    // our JSON, false (list emptied) for a catalogue without usable models.
    bool buildModelsFromJSONData(std::string_view data, bool saveAsCache);
    bool hasAlreadySuccessfullyQueriedModelsThisRun() const { return m_hasAlreadySuccessfullyQueriedModelsThisRun; }

    const MNMLModelList& allModels() const { return m_allModels; }
    // The models of the machine's memory level, catalogue order.
    MNMLModelList allAvailableModels() const;
    MNMLModelList downloadedModels() const;
    std::shared_ptr<MNMLModelManagerModel> modelWithIdentifier(const std::string& identifier) const;

    using ProgressHandler = std::function<void(double fraction, const std::string& localizedText)>;
    using DownloadCompletion = std::function<void(std::optional<platform::Error> error, bool cancelled)>;
    void downloadModel(const std::shared_ptr<MNMLModelManagerModel>& model, ProgressHandler progress,
                       DownloadCompletion completion);
    void cancelCurrentModelDownload();
    bool isDownloading() const { return m_modelDownloadDataTask != nullptr; }
    // How often the running download reports its bytes (one second; tests make it shorter).
    void setProgressInterval(double seconds) { m_progressInterval = seconds; }

    void removeDownloadedModelWithIdentifier(const std::string& identifier);
    void handleDownloadedModel(const std::shared_ptr<MNMLModelManagerModel>& model, const std::filesystem::path& zipURL,
                               std::function<void(std::optional<platform::Error>)> completion);
    // Deletes folders of models the catalogue no longer offers, unless it lists fewer models
    // than are downloaded (a cut-off catalogue must not wipe the user's models).
    void cleanupNoLongerAvailableModels();

    // "12.3 MB": units of 1024 bytes.
    static std::string byteCountString(std::uint64_t bytes);

private:
    void finishCatalogueDownload(const std::filesystem::path& file, std::optional<platform::Error> transportError);
    void finishModelDownload(const std::shared_ptr<MNMLModelManagerModel>& model, const std::filesystem::path& file,
                             std::optional<platform::Error> error, const DownloadCompletion& completion);
    std::optional<std::string> readCachedCatalogue() const;

    Locations m_locations;
    MNMLModelList m_allModels;
    std::shared_ptr<platform::net::DownloadTask> m_modelDownloadDataTask;
    std::shared_ptr<platform::Timer> m_progressTimer;
    ProgressHandler m_downloadProgress;
    double m_progressInterval = 1.0;
    bool m_hasAlreadySuccessfullyQueriedModelsThisRun = false;
    std::vector<std::function<void(std::optional<platform::Error>)>> m_pendingQueries;
    // Keeps callbacks from reaching a manager that is gone.
    std::shared_ptr<MNMLModelManager*> m_alive;
};
