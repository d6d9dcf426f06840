#pragma once

// From a text prompt to a vector artwork. The controller holds the user's choices (model set,
// style, prompt texts, seed and seed policy, the remove-background option), has the generator
// paint a bitmap, screens it with the NSFW detector, prepares it (crop, grey), vectorises it
// into a preview document, leaves a detected flat background out while the user asks so, keeps
// a history of results shared by every controller of the process, places a result on a canvas
// and exports it. The image-generation sheet owns one and follows it through the delegate.
//
// States: 0 not started, 1 querying the catalogue, 2 no model, 3 downloading a model,
// 4 generating, 5 ready, 6 a result is available. Everything runs on the main thread; delegate
// calls arrive there. A generation is refused while one runs (state 4).

#include "core/ml/background/MNGeneratedBackgroundRemoval.h"
#include "core/ml/catalogue/MNMLModelManager.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseExportControllerJob;
class MNDocument;
class MNDocumentCanvasView;
class MNImageDescriptor;
class MNMLContentGenerationController;
class MNMLImageVectorizing;
class MNMLStableDiffusion;

class MNMLContentGenerationControllerHistoryItem {
public:
    std::shared_ptr<MNDocument> originalPreviewDocument;
    std::shared_ptr<MNDocument> postProcessedPreviewDocument;
    std::vector<std::string> backgroundObjectUniqueIdentifiersToRemove;
    std::string prompt;
    std::string negativePrompt;
    std::shared_ptr<MNMLModelManagerModel> model;
    std::shared_ptr<MNMLModelManagerModelConfiguration> modelConfiguration;
    std::uint32_t seed = 0;
    bool randomizeSeedEveryGenerate = false;
    bool doNotRandomizeSeedForNextGenerate = false;
    bool shouldTryToRemoveBackground = false;

    // The post-processed result drawn to fit the size, with its background colour.
    platform::Image previewImageFittingInSize(platform::Size size, double contentsScale) const;
};
using MNMLHistoryItemPointer = std::shared_ptr<MNMLContentGenerationControllerHistoryItem>;

// Every method is optional: the defaults do nothing.
class MNMLContentGenerationControllerDelegate {
public:
    virtual ~MNMLContentGenerationControllerDelegate() = default;
    virtual void mlContentGenerationControllerDidUpdate(MNMLContentGenerationController&) {}
    virtual void mlContentGenerationControllerDidUpdatePreviewDocumentForChangedPostProcessingOptions(
        MNMLContentGenerationController&, const std::shared_ptr<MNDocument>&) {}
    virtual void mlContentGenerationControllerDidUpdateProgressInformation(MNMLContentGenerationController&) {}
    virtual void mlContentGenerationControllerDidChangeHistoryItems(MNMLContentGenerationController&) {}
    virtual void mlContentGenerationControllerDidRestoreHistoryItem(MNMLContentGenerationController&,
                                                                    const MNMLHistoryItemPointer&) {}
};

class MNMLContentGenerationController : public std::enable_shared_from_this<MNMLContentGenerationController> {
public:
    enum State : std::int32_t {
        notStarted = 0,
        queryingModels = 1,
        noModel = 2,
        downloadingModel = 3,
        generating = 4,
        ready = 5,
        resultAvailable = 6,
    };
    static constexpr const char* kLastSelectedModelIdentifierKey = "MNMLContentGenerationController_LastSelectedModelIdentifier";
    static constexpr const char* kLastSelectedModelConfigurationIdentifierKey =
        "MNMLContentGenerationController_LastSelectedModelConfigurationIdentifier";
    static constexpr const char* kContentGenerationErrorDomain = "ContentGeneration";
    static constexpr double kMaximumNSFWScore = 0.15;
    static constexpr std::size_t kMaximumHistoryItems = 100;
    static constexpr std::uint64_t kMinimumFreeDiskSpace = std::uint64_t(1) << 33;
    static constexpr std::uint64_t kMinimumMemory = std::uint64_t(8) << 30;

    // What the availability test reads of the machine.
    struct MachineFacts {
        bool runtimeLoads = false;
        std::uint64_t physicalMemory = 0;
        bool hasAVX2 = false;
        std::optional<std::uint64_t> freeDiskSpace;  // none: the volume could not be read
    };
    static MachineFacts currentMachineFacts();
    // The first failing test: "MLHardwareRequirements" 1000 (runtime, memory, AVX2), then
    // "MLDiskSpaceInsufficient" 1000 (below 2^33 free bytes); none when the machine may generate.
    static std::optional<platform::Error> availabilityErrorForMachine(const MachineFacts& facts);
    static std::optional<platform::Error> hardwareAndSoftwareIsSufficientForContentGeneration();
    // The volume of the documents folder (statvfs): false, outputs untouched, when unreadable.
    static bool getFreeDiskSpace(std::uint64_t* free, std::uint64_t* total);
    static void checkMemoryEnvironment();
    static std::int32_t memoryEnvironment();

    struct Dependencies {
        std::shared_ptr<MNMLModelManager> modelManager;          // the shared one by default
        std::shared_ptr<MNMLStableDiffusion> stableDiffusion;    // a new one by default
        std::shared_ptr<MNMLImageVectorizing> vectorizer;        // the vectorization controller by default
        std::optional<std::filesystem::path> nsfwResourcesFolder;  // the core resources by default
    };
    static std::shared_ptr<MNMLContentGenerationController> create(Dependencies dependencies = {});
    explicit MNMLContentGenerationController(Dependencies dependencies);
    ~MNMLContentGenerationController();
    void teardown();

    using ErrorCompletion = std::function<void(std::optional<platform::Error>)>;
    void startWithCompletionHandler(ErrorCompletion completion);
    MNMLModelList availableModels() const;
    MNMLModelList downloadedModels() const;
    using WarningReply = std::function<void(bool)>;
    using LargeDownloadWarningHandler =
        std::function<void(const std::string& title, const std::string& message, WarningReply reply)>;
    void setModel(const std::shared_ptr<MNMLModelManagerModel>& model, LargeDownloadWarningHandler warning = {},
                  ErrorCompletion completion = {});
    const std::shared_ptr<MNMLModelManagerModel>& model() const { return m_model; }
    const std::shared_ptr<MNMLModelManagerModelConfiguration>& modelConfiguration() const { return m_modelConfiguration; }
    void setModelConfiguration(const std::shared_ptr<MNMLModelManagerModelConfiguration>& configuration);
    void cancelModelDownloadOperation();
    void deleteModelDownload(const std::shared_ptr<MNMLModelManagerModel>& model);

    const std::optional<std::string>& prompt() const { return m_prompt; }
    void setPrompt(std::optional<std::string> prompt);
    const std::optional<std::string>& negativePrompt() const { return m_negativePrompt; }
    void setNegativePrompt(std::optional<std::string> prompt);
    std::uint32_t seed() const { return m_seed; }
    void setSeed(std::uint32_t seed);
    void randomizeSeed();
    void doNotRandomizeSeedForNextGenerate() { m_doNotRandomizeSeedForNextGenerate = true; }
    bool doNotRandomizeSeedForNextGenerateIsSet() const { return m_doNotRandomizeSeedForNextGenerate; }
    bool randomizeSeedEveryGenerate() const { return m_randomizeSeedEveryGenerate; }
    void setRandomizeSeedEveryGenerate(bool randomize) { m_randomizeSeedEveryGenerate = randomize; }
    bool shouldTryToRemoveBackground() const { return m_shouldTryToRemoveBackground; }
    void setShouldTryToRemoveBackground(bool remove);
    std::int32_t state() const { return m_state; }
    void setState(std::int32_t state);
    double progress() const { return m_progress; }
    const std::string& localizedProgressMessage() const { return m_localizedProgressMessage; }

    // Delegates are not retained; one removes itself before it goes away.
    void addDelegate(MNMLContentGenerationControllerDelegate* delegate);
    void removeDelegate(MNMLContentGenerationControllerDelegate* delegate);
    const std::vector<MNMLContentGenerationControllerDelegate*>& delegates() const { return m_delegates; }
    void callUpdateOnDelegate();
    void callProgressUpdateOnDelegate();
    void callDelegatesForChangedProgressWithLocalizedProgressMessageAndProgress(const std::string& message, double progress);

    bool canGenerate() const;
    using DocumentCompletion = std::function<void(std::shared_ptr<MNDocument>, std::optional<platform::Error>)>;
    void generateMondrelDocumentWithCompletionHandler(DocumentCompletion completion);
    void generateVectorizationFromImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image, DocumentCompletion completion);
    void checkImageForNSWFContent(const platform::Image& image, bool forceSkipVerification, ErrorCompletion completion);
    static std::shared_ptr<MNImageDescriptor> prepareStableDiffusionImageForVectorization(
        const platform::Image& image, const std::shared_ptr<MNMLModelManagerModel>& model,
        const std::shared_ptr<MNMLModelManagerModelConfiguration>& configuration);

    void updateForChangedPostProcessingOptionsAndCallDelegates();
    std::shared_ptr<MNDocument> postProcessOriginalPreviewDocument(const std::shared_ptr<MNDocument>& document) const;
    void preparePostProcessingOfOriginalPreviewDocument(const std::shared_ptr<MNDocument>& document);
    bool canRemoveBackgroundObjects() const;
    const std::shared_ptr<MNDocument>& latestOriginalPreviewDocument() const { return m_latestOriginalPreviewDocument; }
    const std::shared_ptr<MNDocument>& latestPostProcessedPreviewDocument() const { return m_latestPostProcessedPreviewDocument; }

    // Places a copy of the result's first object centred in the canvas's visible area, at most
    // 90 % of it, as one undoable addition.
    static void addPreviewDocumentToCanvasView(const std::shared_ptr<MNDocument>& document, MNDocumentCanvasView* view);
    static std::shared_ptr<MNDocument> newDocumentFromPreviewDocument(const std::shared_ptr<MNDocument>& document);

    void addCurrentStateToHistory();
    void restoreHistoryItem(const MNMLHistoryItemPointer& item);
    // The process-wide history, newest first; none before the first addition.
    static const std::optional<std::vector<MNMLHistoryItemPointer>>& historyItems();

    bool canExportCurrentPreviewDocument() const;
    // 0 document, 1 PNG, 2 JPG (compression 0.9), 3 PDF, 4 SVG; none when the export failed.
    void exportCurrentPreviewDocumentWithType(std::int32_t type, std::function<void(std::optional<platform::ValueData>)> completion);
    // The export job of a type 1 to 4 (JPG with compression 0.9); null for others.
    static std::shared_ptr<MNBaseExportControllerJob> exportJobForType(std::int32_t type);
    // The clipboard type for an export type: PDF for 3, PNG for every other.
    static std::string pasteboardTypeForExportType(std::int32_t type);
    // Touches the clipboard only with data; false (clipboard untouched) without.
    bool copyExportDataToClipboard(const std::optional<platform::ValueData>& data, std::int32_t type);

private:
    void chooseDownloadedModel(const std::shared_ptr<MNMLModelManagerModel>& model);
    void finishGeneration(std::optional<platform::Image> image, std::optional<std::string> title,
                          std::optional<std::string> message, DocumentCompletion completion);
    platform::Error contentGenerationError(const std::string& titleKey, const std::string& messageKey) const;
    template <class Call>
    void forEachDelegate(Call call);

    std::shared_ptr<MNMLModelManager> m_modelManager;
    std::shared_ptr<MNMLStableDiffusion> m_stableDiffusion;
    std::shared_ptr<MNMLImageVectorizing> m_vectorizer;
    std::optional<std::filesystem::path> m_nsfwResourcesFolder;
    std::vector<MNMLContentGenerationControllerDelegate*> m_delegates;
    std::int32_t m_state = notStarted;
    std::shared_ptr<MNDocument> m_latestOriginalPreviewDocument;
    std::shared_ptr<MNDocument> m_latestPostProcessedPreviewDocument;
    MNGeneratedBackgroundRemoval m_backgroundRemoval;
    std::optional<std::string> m_prompt;
    std::optional<std::string> m_negativePrompt;
    std::shared_ptr<MNMLModelManagerModel> m_model;
    std::shared_ptr<MNMLModelManagerModelConfiguration> m_modelConfiguration;
    std::uint32_t m_seed = 0;
    bool m_randomizeSeedEveryGenerate = true;
    bool m_doNotRandomizeSeedForNextGenerate = false;
    bool m_shouldTryToRemoveBackground = false;
    double m_progress = 0;
    std::string m_localizedProgressMessage;
    bool m_tornDown = false;
};
