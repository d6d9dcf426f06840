/*
 * Runs image generation as a state machine: it loads the catalogue, chooses or downloads a model,
 * has an image made, screens it, vectorizes it and keeps the result in a history. Starting settles
 * on ready or noModel; a generation passes through generating and ends in resultAvailable or back
 * in ready. Asynchronous answers reach the controller through weak pointers, so pending work does
 * not keep it alive. The original vectorization is kept beside the post-processed one, so the
 * background option can be applied again without a new generation.
 */
#include "core/ml/controller/MNMLContentGenerationController.h"

#include "core/compositor/MNCompositor.h"
#include "core/helpers/HelperLog.h"
#include "core/ml/catalogue/MNMLMemoryEnvironment.h"
#include "core/ml/controller/MNMLImageVectorizing.h"
#include "core/ml/generation/MNMLStableDiffusion.h"
#include "core/ml/screening/MNMLNSFWDetector.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileSystem.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/ImageRenderer.h"
#include "platform/ml/TorchBridge.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <random>

using platform::Error;

namespace {

std::string coreText(const std::string& key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key) : key;
}

// An empty message key gives an empty message; it is not looked up in the string table.
Error localizedError(const char* domain, std::int64_t code, const std::string& titleKey, const std::string& messageKey)
{
    return {domain, code, coreText(titleKey), messageKey.empty() ? std::string() : coreText(messageKey)};
}

// One history for the whole process, shared by its controllers. It is unset until the first item
// is added, and it has no lock, so callers must keep to one thread.
std::optional<std::vector<MNMLHistoryItemPointer>>& sharedHistoryItems()
{
    static std::optional<std::vector<MNMLHistoryItemPointer>> items;
    return items;
}

// The seeds' own generator, seeded once per process: nothing else draws from it, and it draws
// from nothing the rest of the process shares.
std::uint32_t drawSeedValue()
{
    static std::mutex mutex;
    static std::mt19937 generator {std::random_device {}()};
    // A draw changes the generator's state, so two threads must not draw at once.
    std::lock_guard lock(mutex);
    return generator();
}

// The result is also null when the copy is not an MNDocument, so a document going in does not by
// itself promise one coming out.
std::shared_ptr<MNDocument> copyOfDocument(const std::shared_ptr<MNDocument>& document)
{
    return document ? std::dynamic_pointer_cast<MNDocument>(document->copy()) : nullptr;
}

// Letters only: every run of other characters becomes one blank, then the ends are trimmed.
std::string lettersOnly(const std::string& text)
{
    std::string result;
    bool gap = false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, else four.
        std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // A text cut off inside a character would otherwise move i past the end.
        length = std::min(length, text.size() - i);
        // Characters beyond ASCII count as letters (accented and non-Latin scripts).
        const bool letter = c >= 0x80 || std::isalpha(c);
        if (letter) {
            // The blank is written only once another letter follows, which is what trims both
            // ends: " 3 red-foxes!" becomes "red foxes".
            if (gap && !result.empty())
                result += ' ';
            gap = false;
            result.append(text, i, length);
        } else {
            gap = true;
        }
        i += length;
    }
    return result;
}

// Counts UTF-8 characters, not bytes, by leaving out continuation bytes (binary 10xxxxxx): an
// accented letter stored in two bytes counts once.
std::size_t characterCount(const std::string& text)
{
    return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

} // namespace

// Renders the post-processed document with its background colour. Callers must expect a null
// image, which is returned when there is no document or the compositor gives no descriptor.
platform::Image MNMLContentGenerationControllerHistoryItem::previewImageFittingInSize(platform::Size size, double contentsScale) const
{
    if (!postProcessedPreviewDocument)
        return {};
    auto descriptor = MNCompositor::
        imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            postProcessedPreviewDocument->primaryObjectsContainer(), size, contentsScale, true, false, std::nullopt);
    if (!descriptor)
        return {};
    platform::Image image = descriptor->createCGImageRef();
    descriptor->teardown();
    return image;
}

MNMLContentGenerationController::MachineFacts MNMLContentGenerationController::currentMachineFacts()
{
    MachineFacts facts;
    std::string reason;
    // Asking for the bridge is the test itself: a null answer means the runtime cannot be used.
    // The reason text is not passed on.
    facts.runtimeLoads = platform::ml::torchbridge::bridge(reason) != nullptr;
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for an unknown value, which the casts would turn into a huge size; 0 makes
    // the memory check fail instead. For example, 4194304 pages of 4096 bytes are 17179869184
    // bytes, 16 GiB.
    facts.physicalMemory = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
#if defined(__x86_64__) || defined(__i386__)
    // __builtin_cpu_supports reads data that __builtin_cpu_init fills in, hence the order.
    __builtin_cpu_init();
    facts.hasAVX2 = __builtin_cpu_supports("avx2");
#else
    // On other processors this stays false, so availabilityErrorForMachine refuses them.
    facts.hasAVX2 = false;
#endif
    std::uint64_t free = 0;
    // When the volume cannot be read the value stays unset, which availabilityErrorForMachine
    // takes as no objection.
    if (getFreeDiskSpace(&free, nullptr))
        facts.freeDiskSpace = free;
    return facts;
}

// Judges only the facts it is given, so any machine can be described to it. Hardware comes first:
// a machine short of both memory and disk space gets the hardware error.
std::optional<Error> MNMLContentGenerationController::availabilityErrorForMachine(const MachineFacts& facts)
{
    if (!facts.runtimeLoads || facts.physicalMemory < kMinimumMemory || !facts.hasAVX2)
        return localizedError("MLHardwareRequirements", 1000, "_ML_InsufficientHardwareAlertMessageTitle",
            "_ML_InsufficientHardwareAlertMessage");
    // Unknown disk space does not block generation, whereas unknown memory, reported as 0, does.
    if (facts.freeDiskSpace && *facts.freeDiskSpace < kMinimumFreeDiskSpace)
        return localizedError("MLDiskSpaceInsufficient", 1000, "_ML_InsufficientDiskSpaceAlertMessageTitle",
            "_ML_InsufficientDiskSpaceAlertMessage");
    return std::nullopt;
}

std::optional<Error> MNMLContentGenerationController::hardwareAndSoftwareIsSufficientForContentGeneration()
{
    return availabilityErrorForMachine(currentMachineFacts());
}

// Either pointer may be null when the caller does not want that number. On failure neither is
// written, so callers must look at the result first.
bool MNMLContentGenerationController::getFreeDiskSpace(std::uint64_t* free, std::uint64_t* total)
{
    std::string folder = platform::FileSystem::homeFolder() + "/Documents";
    std::error_code ignored;
    // Without a Documents folder the home folder is measured; the two can lie on different
    // volumes.
    if (!std::filesystem::is_directory(folder, ignored))
        folder = platform::FileSystem::homeFolder();
    struct statvfs volume {};
    if (::statvfs(folder.c_str(), &volume) != 0)
        return false;
    // f_bavail counts the blocks an ordinary user may still take, not those reserved for root, and
    // the block counts are in units of f_frsize: 5000000 blocks of 4096 bytes are 20480000000
    // bytes.
    if (free)
        *free = std::uint64_t(volume.f_bavail) * std::uint64_t(volume.f_frsize);
    if (total)
        *total = std::uint64_t(volume.f_blocks) * std::uint64_t(volume.f_frsize);
    return true;
}

void MNMLContentGenerationController::checkMemoryEnvironment()
{
    MNMLMemoryEnvironment::checkMemoryEnvironment();
}

std::int32_t MNMLContentGenerationController::memoryEnvironment()
{
    return MNMLMemoryEnvironment::memoryEnvironment();
}

// The controller must be owned by a shared pointer, as made here: its asynchronous calls use
// weak_from_this, which gives an empty pointer otherwise, and their answers would then be dropped.
std::shared_ptr<MNMLContentGenerationController> MNMLContentGenerationController::create(Dependencies dependencies)
{
    return std::make_shared<MNMLContentGenerationController>(std::move(dependencies));
}

// A dependency left null is replaced by the ordinary one, so a caller passes only what it wants to
// exchange. The model manager is then the shared one, while the generator and the vectorizer are
// made for this controller.
MNMLContentGenerationController::MNMLContentGenerationController(Dependencies dependencies)
    : m_modelManager(dependencies.modelManager ? dependencies.modelManager : MNMLModelManager::sharedModelManager())
    , m_stableDiffusion(dependencies.stableDiffusion ? dependencies.stableDiffusion : MNMLStableDiffusion::create())
    , m_vectorizer(dependencies.vectorizer ? dependencies.vectorizer : makeSegmentationImageVectorizer())
    , m_nsfwResourcesFolder(dependencies.nsfwResourcesFolder)
{
    m_delegates.reserve(2);
    // This goes through setSeed, which reports to the delegates; there are none yet, so no
    // half-built controller is handed out.
    randomizeSeed();
}

MNMLContentGenerationController::~MNMLContentGenerationController()
{
    // Harmless after an explicit teardown, since the second call returns at once.
    teardown();
}

void MNMLContentGenerationController::teardown()
{
    if (m_tornDown)
        return;
    // Set before the cancellation, so that a download completion called from within it finds the
    // flag and leaves the controller alone.
    m_tornDown = true;
    if (m_modelManager && m_state == downloadingModel)
        m_modelManager->cancelCurrentModelDownload();
    // The delegates go first and the members below are reset directly, not through their setters,
    // so nobody is told about the emptying.
    m_delegates.clear();
    m_stableDiffusion.reset();
    m_model.reset();
    m_modelConfiguration.reset();
    m_prompt.reset();
    m_negativePrompt.reset();
    m_localizedProgressMessage.clear();
    m_latestOriginalPreviewDocument.reset();
    m_latestPostProcessedPreviewDocument.reset();
    m_backgroundRemoval.setBackgroundObjectUniqueIdentifiersToRemove(std::nullopt);
}

// A delegate is looked up in the live list just before its call, so one that an earlier delegate
// removed, and perhaps destroyed, is skipped. One added meanwhile is first told in the next round.
template <class Call>
void MNMLContentGenerationController::forEachDelegate(Call call)
{
    const auto delegates = m_delegates;  // a delegate may remove itself while it is told
    for (auto* delegate : delegates)
        if (std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end())
            call(*delegate);
}

// Null and repeated entries are ignored, so a delegate is told once per change. The pointer is not
// owned: a delegate must be removed before it is destroyed.
void MNMLContentGenerationController::addDelegate(MNMLContentGenerationControllerDelegate* delegate)
{
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void MNMLContentGenerationController::removeDelegate(MNMLContentGenerationControllerDelegate* delegate)
{
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

void MNMLContentGenerationController::callUpdateOnDelegate()
{
    forEachDelegate([this](auto& delegate) { delegate.mlContentGenerationControllerDidUpdate(*this); });
}

void MNMLContentGenerationController::callProgressUpdateOnDelegate()
{
    forEachDelegate([this](auto& delegate) { delegate.mlContentGenerationControllerDidUpdateProgressInformation(*this); });
}

void MNMLContentGenerationController::callDelegatesForChangedProgressWithLocalizedProgressMessageAndProgress(
    const std::string& message, double progress)
{
    // Repeated reports are dropped, so delegates are not told when neither text nor number has
    // changed.
    if (progress == m_progress && message == m_localizedProgressMessage)
        return;
    // Both values are stored before the call, because delegates get only the controller and read
    // the progress from it.
    m_progress = progress;
    m_localizedProgressMessage = message;
    callProgressUpdateOnDelegate();
}

// Setting the same state again tells nobody; callers that need an update without a change of state
// call callUpdateOnDelegate themselves.
void MNMLContentGenerationController::setState(std::int32_t state)
{
    if (state == m_state)
        return;
    m_state = state;
    callUpdateOnDelegate();
}

// In any state but notStarted this returns without calling the completion, so a caller must not
// wait for it after a second start.
void MNMLContentGenerationController::startWithCompletionHandler(ErrorCompletion completion)
{
    if (m_state != notStarted)
        return;
    setState(queryingModels);
    callDelegatesForChangedProgressWithLocalizedProgressMessageAndProgress(
        coreText("_MNMLModelManager_QueryingAvailableModelsProgressMessage"), 0);
    std::weak_ptr<MNMLContentGenerationController> weak = weak_from_this();
    m_modelManager->queryAvailableModelsIfNecessaryWithCompletionHandler([weak, completion](std::optional<Error> error) {
        auto self = weak.lock();
        if (!self || self->m_tornDown)
            return;
        // The catalogue error does not decide the state: if downloaded sets are known the
        // controller becomes ready all the same, and the error is only handed to the completion.
        const MNMLModelList downloaded = self->downloadedModels();
        if (!downloaded.empty()) {
            auto& defaults = MNPreferenceController::userDefaults();
            // Both saved identifiers must be read before setModel below, which overwrites them
            // with the model and its first style.
            const std::string modelIdentifier = defaults.stringForKey(kLastSelectedModelIdentifierKey).value_or("");
            const std::string configurationIdentifier =
                defaults.stringForKey(kLastSelectedModelConfigurationIdentifierKey).value_or("");
            std::shared_ptr<MNMLModelManagerModel> model;
            std::shared_ptr<MNMLModelManagerModelConfiguration> configuration;
            // The saved pair counts only if a downloaded model has that very style; otherwise the
            // first downloaded model and its first style are taken.
            if (!modelIdentifier.empty() && !configurationIdentifier.empty())
                for (const auto& candidate : downloaded)
                    if (candidate->identifier() == modelIdentifier)
                        for (const auto& style : candidate->configurations())
                            if (style->identifier() == configurationIdentifier) {
                                model = candidate;
                                configuration = style;
                            }
            if (!model || !configuration) {
                model = downloaded.front();
                configuration = model->configurations().empty() ? nullptr : model->configurations().front();
            }
            self->setModel(model);
            // setModel has just chosen the model's first style, so the saved one has to be set
            // after it.
            self->setModelConfiguration(configuration);
            // The state comes last, so delegates told of ready already find the model and the
            // style.
            self->setState(ready);
        } else {
            self->setState(noModel);
        }
        if (completion)
            completion(error);
    });
}

MNMLModelList MNMLContentGenerationController::availableModels() const
{
    return m_modelManager ? m_modelManager->allAvailableModels() : MNMLModelList {};
}

MNMLModelList MNMLContentGenerationController::downloadedModels() const
{
    return m_modelManager ? m_modelManager->downloadedModels() : MNMLModelList {};
}

// The model must not be null and should be one that is on disk, which the callers check. Its first
// style is chosen along with it, or none if it has no styles.
void MNMLContentGenerationController::chooseDownloadedModel(const std::shared_ptr<MNMLModelManagerModel>& model)
{
    // Assigned before the style, because setting the style tells the delegates, who would
    // otherwise see the new style with the old model.
    m_model = model;
    setModelConfiguration(model->configurations().empty() ? nullptr : model->configurations().front());
    if (!model->identifier().empty())
        MNPreferenceController::userDefaults().setStringForKey(model->identifier(), kLastSelectedModelIdentifierKey);
    // setModelConfiguration is silent when the style stays the same, for instance with two models
    // without styles, so the change of model needs its own report. Delegates may thus be told
    // twice.
    callUpdateOnDelegate();
}

// Takes one of three ways: null clears the model, a downloaded model is chosen at once, and any
// other is downloaded after the warning handler confirms. The completion runs only on the second
// way and after a download; with null, without a handler or after a refusal it is not called.
void MNMLContentGenerationController::setModel(const std::shared_ptr<MNMLModelManagerModel>& model,
                                               LargeDownloadWarningHandler warning, ErrorCompletion completion)
{
    if (!model) {
        // The style is left as it is; deleteModelDownload clears it itself.
        m_model.reset();
        setState(noModel);
        return;
    }
    const MNMLModelList downloaded = downloadedModels();
    // Compared by identifier, so a model object from an earlier catalogue is still recognised as
    // downloaded.
    if (std::any_of(downloaded.begin(), downloaded.end(), [&](const auto& candidate) { return candidate->isEqual(model.get()); })) {
        chooseDownloadedModel(model);
        if (completion)
            completion(std::nullopt);
        return;
    }
    if (!warning)
        return;
    // The user may answer much later, so the question must not keep the controller alive.
    std::weak_ptr<MNMLContentGenerationController> weak = weak_from_this();
    warning(coreText("_MNMLContentGenerationController_LargeDownloadWarningTitle"),
        coreText("_MNMLContentGenerationController_LargeDownloadWarningInformative"), [weak, model, completion](bool confirmed) {
            auto self = weak.lock();
            if (!self || self->m_tornDown)
                return;
            if (!confirmed) {
                // The earlier model is still chosen; the update lets delegates show that again.
                self->callUpdateOnDelegate();
                return;
            }
            // While this state holds, teardown knows that it has a download to cancel.
            self->setState(downloadingModel);
            self->callDelegatesForChangedProgressWithLocalizedProgressMessageAndProgress(
                coreText("_MNMLContentGenerationController_PrepareDownloadOfModelProgressMessage"), 0);
            self->m_modelManager->downloadModel(
                model,
                [weak](double fraction, const std::string& text) {
                    if (auto self = weak.lock())
                        self->callDelegatesForChangedProgressWithLocalizedProgressMessageAndProgress(text, fraction);
                },
                [weak, model, completion](std::optional<Error> error, bool cancelled) {
                    auto self = weak.lock();
                    if (!self || self->m_tornDown)
                        return;
                    // A missing error is not enough: the model is chosen only if the manager finds
                    // it among the downloaded ones.
                    if (!error && !cancelled && model->isDownloaded())
                        self->chooseDownloadedModel(model);
                    // The state follows what is on disk, not how this download ended: after a
                    // failed download with another set present the controller is ready again, with
                    // the earlier model still chosen.
                    self->setState(self->downloadedModels().empty() ? noModel : ready);
                    // Cancelling is reported without an error, so a completion without one does
                    // not prove that the model is there.
                    if (completion)
                        completion(cancelled ? std::nullopt : error);
                });
        });
}

void MNMLContentGenerationController::setModelConfiguration(const std::shared_ptr<MNMLModelManagerModelConfiguration>& configuration)
{
    // Pointers are compared, not identifiers, so a style object from a reloaded catalogue does
    // replace its predecessor.
    if (configuration == m_modelConfiguration)
        return;
    m_modelConfiguration = configuration;
    auto& defaults = MNPreferenceController::userDefaults();
    if (configuration)
        defaults.setStringForKey(configuration->identifier(), kLastSelectedModelConfigurationIdentifierKey);
    else
        defaults.setObjectForKey(platform::Value(), kLastSelectedModelConfigurationIdentifierKey);
    callUpdateOnDelegate();
}

// Only asks the manager to stop. The state changes in the download completion given by setModel,
// not here.
void MNMLContentGenerationController::cancelModelDownloadOperation()
{
    if (m_modelManager)
        m_modelManager->cancelCurrentModelDownload();
}

void MNMLContentGenerationController::deleteModelDownload(const std::shared_ptr<MNMLModelManagerModel>& model)
{
    if (!model)
        return;
    m_modelManager->removeDownloadedModelWithIdentifier(model->identifier());
    // Read after the removal, so the deleted set cannot be chosen again.
    const MNMLModelList downloaded = downloadedModels();
    auto first = downloaded.empty() ? nullptr : downloaded.front();
    // The first remaining set becomes the choice, whichever set was deleted; with none left the
    // null pointer leads to noModel.
    setModel(first);
    // Needed for the null case, in which setModel keeps the old style. With a set remaining, its
    // first style is already chosen and this returns at once.
    setModelConfiguration(first && !first->configurations().empty() ? first->configurations().front() : nullptr);
}

void MNMLContentGenerationController::setPrompt(std::optional<std::string> prompt)
{
    // An unset prompt and an empty one are different values here. The comparison also ends the
    // circle when a delegate writes the same prompt back during its update.
    if (prompt == m_prompt)
        return;
    m_prompt = std::move(prompt);
    callUpdateOnDelegate();
}

void MNMLContentGenerationController::setNegativePrompt(std::optional<std::string> prompt)
{
    if (prompt == m_negativePrompt)
        return;
    m_negativePrompt = std::move(prompt);
    callUpdateOnDelegate();
}

void MNMLContentGenerationController::setSeed(std::uint32_t seed)
{
    if (seed == m_seed)
        return;
    m_seed = seed;
    callUpdateOnDelegate();
}

// The product wraps at 32 bits, as unsigned arithmetic does: draws of 3000000000 and 3 give
// 9000000000 less twice 4294967296, which is 410065408.
void MNMLContentGenerationController::randomizeSeed()
{
    const std::uint32_t a = drawSeedValue(), b = drawSeedValue();
    setSeed(a * b);
}

void MNMLContentGenerationController::setShouldTryToRemoveBackground(bool remove)
{
    if (remove == m_shouldTryToRemoveBackground)
        return;
    m_shouldTryToRemoveBackground = remove;
    // No generation is started: the kept original is processed again with the new setting. Without
    // a result so far nothing happens and the delegates are not told.
    updateForChangedPostProcessingOptionsAndCallDelegates();
}

bool MNMLContentGenerationController::canGenerate() const
{
    if (m_state == generating || !m_prompt || !m_model || !m_modelConfiguration)
        return false;
    // At least two characters must remain once digits and signs are taken out: "4x" leaves "x" and
    // is refused, "fox 7" leaves "fox" and passes.
    return characterCount(*m_prompt) >= 2 && characterCount(lettersOnly(*m_prompt)) >= 2;
}

Error MNMLContentGenerationController::contentGenerationError(const std::string& titleKey, const std::string& messageKey) const
{
    return localizedError(kContentGenerationErrorDomain, 1000, titleKey, messageKey);
}

// Checks less than canGenerate does: the prompt is not looked at, so a caller who wants those
// rules must ask canGenerate first. The completion is also called for a refused start, with error
// 1001.
void MNMLContentGenerationController::generateMondrelDocumentWithCompletionHandler(DocumentCompletion completion)
{
    if (m_state == generating || !m_model || !m_modelConfiguration || !m_stableDiffusion) {
        // One generation at a time, and only with a model and a style.
        if (completion)
            completion(nullptr, Error {kContentGenerationErrorDomain, 1001,
                                    m_state == generating ? "An image is being generated already." : "No model is chosen.", {}});
        return;
    }
    // Comes before the change of state, so delegates told of generating do not read the text and
    // progress of an earlier run.
    callDelegatesForChangedProgressWithLocalizedProgressMessageAndProgress(
        coreText("_MNMLContentGenerationController_LoadingResourcesForMLProgressMessage"), 0);
    setState(generating);
    // Must precede the generator call, which is given m_seed.
    if (m_randomizeSeedEveryGenerate && !m_doNotRandomizeSeedForNextGenerate)
        randomizeSeed();
    // Cleared whether or not it was used, so the request holds for one generation only.
    m_doNotRandomizeSeedForNextGenerate = false;

    const std::string prompt = m_modelConfiguration->modifiedPromptForUserPrompt(m_prompt);
    const std::string negativePrompt = m_modelConfiguration->negativeModifiedPromptForUserPrompt(m_negativePrompt);
    std::weak_ptr<MNMLContentGenerationController> weak = weak_from_this();
    m_stableDiffusion->generateImage(prompt, negativePrompt, m_model->localModelURL(), 20, 10.0f, m_seed, false, false, false,
        [weak](bool loading, float fraction) {
            auto self = weak.lock();
            if (!self || self->m_tornDown)
                return;
            HelperLog::logFromObject("MNMLContentGenerationController", 0,
                "PROGRESS " + std::to_string(loading ? 1 : 0) + " " + std::to_string(fraction));
            // Making the image fills the first nine tenths of the bar: a fraction of 0.5 is shown
            // as 0.45. Vectorization then stands at 0.95.
            self->callDelegatesForChangedProgressWithLocalizedProgressMessageAndProgress(
                coreText(loading ? "_MNMLContentGenerationController_LoadingResourcesForMLProgressMessage"
                                 : "_MNMLContentGenerationController_GenertingImageProgressMessage"),
                0.9 * double(fraction));
        },
        [weak, completion](std::optional<platform::Image> image, std::optional<std::string> title, std::optional<std::string> message) {
            auto self = weak.lock();
            if (!self || self->m_tornDown)
                return;
            self->finishGeneration(std::move(image), std::move(title), std::move(message), completion);
        });
}

// Sorts the generator's three answers: a title means failure, no title and no image means its
// safety check refused the picture, and an image goes on to screening and vectorization. Title and
// message are keys of the string table, not finished text.
void MNMLContentGenerationController::finishGeneration(std::optional<platform::Image> image, std::optional<std::string> title,
                                                       std::optional<std::string> message, DocumentCompletion completion)
{
    if (title) {
        HelperLog::logFromObject("MNMLContentGenerationController", 0,
            "CONTENT GENERATION FAILED " + *title + " " + message.value_or(""));
        // The state is left before the completion runs, here and in the branches below, so that
        // the completion may start the next generation without being refused.
        setState(ready);
        if (completion)
            completion(nullptr, contentGenerationError(*title, message.value_or("")));
        return;
    }
    if (!image) {
        setState(ready);
        if (completion)
            completion(nullptr, contentGenerationError(MNMLStableDiffusion::kSafetyCheckFailedTitle,
                                    MNMLStableDiffusion::kSafetyCheckFailedMessage));
        return;
    }
    // Filled through a reference to this local variable. That works because
    // checkImageForNSWFContent calls its completion before it returns, on each of its paths; a
    // check that answered later would write to a variable that is gone.
    std::optional<Error> screening;
    checkImageForNSWFContent(*image, false, [&](std::optional<Error> error) { screening = std::move(error); });
    if (screening) {
        setState(ready);
        if (completion)
            completion(nullptr, screening);
        return;
    }
    std::weak_ptr<MNMLContentGenerationController> weak = weak_from_this();
    // The generator's callback returns first; the rest runs on the main queue, where the
    // controller is looked up anew because it may be gone by then.
    platform::Dispatch::mainQueue().async([weak, image = *image, completion] {
        auto self = weak.lock();
        if (!self || self->m_tornDown)
            return;
        self->callDelegatesForChangedProgressWithLocalizedProgressMessageAndProgress(
            coreText("_MNMLContentGenerationController_VectorizationProgressMessage"), 0.95);
        auto prepared = prepareStableDiffusionImageForVectorization(image, self->m_model, self->m_modelConfiguration);
        // The short delay gives the main queue a turn in between, in which the new progress text
        // can be drawn before vectorization starts.
        platform::Dispatch::after(0.01, platform::Dispatch::mainQueue(), [weak, prepared, completion] {
            auto self = weak.lock();
            if (!self || self->m_tornDown)
                return;
            self->generateVectorizationFromImageDescriptor(prepared, [weak, completion](std::shared_ptr<MNDocument> document,
                                                                         std::optional<Error> error) {
                auto self = weak.lock();
                if (!self || self->m_tornDown)
                    return;
                // A vectorization that gives nothing is a failed generation, not a result.
                self->setState(document ? resultAvailable : ready);
                HelperLog::logFromObject("MNMLContentGenerationController", 0,
                    "DONE " + (error ? error->description() : std::string("(null)")));
                if (completion)
                    completion(document, error);
            });
        });
    });
}

// The completion is called without a test and must not be empty. It runs exactly once, before this
// method returns, and no error means that the picture may be shown.
void MNMLContentGenerationController::checkImageForNSWFContent(const platform::Image& image, bool forceSkipVerification,
                                                               ErrorCompletion completion)
{
    if (forceSkipVerification) {
        completion(std::nullopt);
        return;
    }
    // Without a model the detector gets no model folder, only the resources folder.
    auto detector = MNMLNSFWDetector::init(m_model ? std::optional(m_model->localModelURL()) : std::nullopt, m_nsfwResourcesFolder);
    auto score = detector->score(image);
    if (!score) {
        // A picture that could not be rated is not verified: never shown as if it were safe.
        HelperLog::systemLog("NSFW Score: not verified (" + score.error().description() + ")");
        completion(contentGenerationError("_MLError_ContentNotVerifiedTitle", "_MLError_ContentNotVerifiedMessage"));
        return;
    }
    HelperLog::systemLog("NSFW Score: " + std::to_string(*score));
    // A score equal to the limit still passes.
    if (*score > kMaximumNSFWScore)
        completion(contentGenerationError("_MLError_SafetyCheckFailedTitle", "_MLError_SafetyCheckFailedMessage"));
    else
        completion(std::nullopt);
}

std::shared_ptr<MNImageDescriptor> MNMLContentGenerationController::prepareStableDiffusionImageForVectorization(
    const platform::Image& image, const std::shared_ptr<MNMLModelManagerModel>&,
    const std::shared_ptr<MNMLModelManagerModelConfiguration>& configuration)
{
    platform::Image prepared = image;
    if (configuration && configuration->cropImageByPixels() > 0) {
        // The inset is taken from all four sides: 16 pixels turn a 512 by 512 picture into 480 by
        // 480.
        const double inset = double(configuration->cropImageByPixels());
        const platform::Rect whole(0, 0, image.width(), image.height());
        platform::Image cropped = prepared.croppedToRect(platform::rectInset(whole, inset, inset));
        // A crop larger than the picture leaves it whole rather than empty.
        if (!cropped.isNull())
            prepared = cropped;
    }
    if (configuration && configuration->shouldConvertToGrayscale()) {
        // If the filter is not available or rendering gives nothing, the picture goes on in colour
        // and the generation does not fail.
        if (auto filter = platform::imaging::Filter::filterWithName("CIPhotoEffectMono")) {
            filter->setValueForKey(platform::imaging::FilterImage::imageWithImage(prepared), "inputImage");
            const auto output = filter->outputImage();
            platform::Image grey = platform::imaging::ImageRenderer::createImage(output, output.extent());
            if (!grey.isNull())
                prepared = grey;
        }
    }
    return MNImageDescriptor::initWithCGImageRef(prepared);
}

void MNMLContentGenerationController::generateVectorizationFromImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image,
                                                                              DocumentCompletion completion)
{
    // Without a style the detail factor is 0.
    const double details = m_modelConfiguration ? m_modelConfiguration->vectorizeDetailFactor() : 0.0;
    std::weak_ptr<MNMLContentGenerationController> weak = weak_from_this();
    m_vectorizer->vectorize(image, m_prompt.value_or(""), details,
        [weak, completion](std::shared_ptr<MNDocument> document, std::optional<Error> error) {
            auto self = weak.lock();
            if (!self || self->m_tornDown)
                return;
            if (!document) {
                // A vectorizer may give neither a document nor an error; the caller then still
                // gets an error, so a null document never arrives without a reason.
                if (completion)
                    completion(nullptr, error ? error : Error {kContentGenerationErrorDomain, 1002, "Nothing was vectorized.", {}});
                return;
            }
            // Works on a copy, so the resizing and post-processing below do not touch the
            // vectorizer's own document.
            self->m_latestOriginalPreviewDocument = copyOfDocument(document);
            if (auto canvas = self->m_latestOriginalPreviewDocument->primaryObjectsContainer())
                canvas->sizeToFitWithBorderSpacingUseIntegralRectOfObjects(0, false);
            // Comes after the canvas has been fitted and before the post-processing, which goes
            // through the same m_backgroundRemoval.
            self->preparePostProcessingOfOriginalPreviewDocument(self->m_latestOriginalPreviewDocument);
            self->m_latestPostProcessedPreviewDocument = self->postProcessOriginalPreviewDocument(self->m_latestOriginalPreviewDocument);
            // Needs both preview documents, so it follows them. The state is still generating when
            // delegates hear of the new history item; it changes in the completion called next.
            self->addCurrentStateToHistory();
            if (completion)
                completion(self->m_latestPostProcessedPreviewDocument, std::nullopt);
        });
}

void MNMLContentGenerationController::preparePostProcessingOfOriginalPreviewDocument(const std::shared_ptr<MNDocument>& document)
{
    // This passes the style's flag. postProcessOriginalPreviewDocument passes the controller's own
    // flag of the same name, which setShouldTryToRemoveBackground changes.
    m_backgroundRemoval.preparePostProcessingOfOriginalPreviewDocument(
        document, m_modelConfiguration && m_modelConfiguration->shouldTryToRemoveBackground());
}

std::shared_ptr<MNDocument> MNMLContentGenerationController::postProcessOriginalPreviewDocument(
    const std::shared_ptr<MNDocument>& document) const
{
    return m_backgroundRemoval.postProcessOriginalPreviewDocument(document, m_shouldTryToRemoveBackground);
}

bool MNMLContentGenerationController::canRemoveBackgroundObjects() const
{
    return m_backgroundRemoval.canRemoveBackgroundObjects(m_modelConfiguration && m_modelConfiguration->shouldTryToRemoveBackground());
}

void MNMLContentGenerationController::updateForChangedPostProcessingOptionsAndCallDelegates()
{
    if (!m_latestOriginalPreviewDocument)
        return;
    // Starts from the original each time, not from the last result, so switching the option off
    // brings the removed objects back.
    m_latestPostProcessedPreviewDocument = postProcessOriginalPreviewDocument(m_latestOriginalPreviewDocument);
    // The local pointer keeps this document alive and the same for all delegates, even if one of
    // them changes the option while it is told.
    auto document = m_latestPostProcessedPreviewDocument;
    forEachDelegate([&](auto& delegate) {
        delegate.mlContentGenerationControllerDidUpdatePreviewDocumentForChangedPostProcessingOptions(*this, document);
    });
}

void MNMLContentGenerationController::addCurrentStateToHistory()
{
    // An item must be restorable, so nothing is stored without both documents and a model and
    // style with identifiers.
    if (!m_latestOriginalPreviewDocument || !m_latestPostProcessedPreviewDocument || !m_model || m_model->identifier().empty() ||
        !m_modelConfiguration || m_modelConfiguration->identifier().empty())
        return;
    auto& items = sharedHistoryItems();
    if (!items)
        items.emplace();
    auto item = std::make_shared<MNMLContentGenerationControllerHistoryItem>();
    // Copies, so later changes to the current documents do not reach the history.
    item->originalPreviewDocument = copyOfDocument(m_latestOriginalPreviewDocument);
    item->postProcessedPreviewDocument = copyOfDocument(m_latestPostProcessedPreviewDocument);
    item->backgroundObjectUniqueIdentifiersToRemove =
        m_backgroundRemoval.backgroundObjectUniqueIdentifiersToRemove().value_or(std::vector<std::string> {});
    item->prompt = m_prompt.value_or("");
    item->negativePrompt = m_negativePrompt.value_or("");
    item->model = m_model;
    item->modelConfiguration = m_modelConfiguration;
    // The seed as it was used, after any randomizing, so the item shows how its picture was made.
    item->seed = m_seed;
    item->randomizeSeedEveryGenerate = m_randomizeSeedEveryGenerate;
    item->doNotRandomizeSeedForNextGenerate = m_doNotRandomizeSeedForNextGenerate;
    item->shouldTryToRemoveBackground = m_shouldTryToRemoveBackground;
    // Newest first, so the items dropped from the back are the oldest.
    items->insert(items->begin(), item);
    while (items->size() > kMaximumHistoryItems)
        items->pop_back();
    // The list is shared by all controllers, but only this controller's delegates are told.
    forEachDelegate([this](auto& delegate) { delegate.mlContentGenerationControllerDidChangeHistoryItems(*this); });
}

void MNMLContentGenerationController::restoreHistoryItem(const MNMLHistoryItemPointer& item)
{
    if (!item)
        return;
    // Copied again, so work on the restored documents leaves the item as it was and it can be
    // restored more than once.
    m_latestOriginalPreviewDocument = copyOfDocument(item->originalPreviewDocument);
    m_latestPostProcessedPreviewDocument = copyOfDocument(item->postProcessedPreviewDocument);
    // The identifiers belong to the restored original; with those of another picture, switching
    // the background option would look for the wrong objects.
    m_backgroundRemoval.setBackgroundObjectUniqueIdentifiersToRemove(item->backgroundObjectUniqueIdentifiersToRemove);
    // The fields are assigned directly. The setters would tell delegates about a half-restored
    // mixture, and setModel would save the choice and could ask for a download.
    m_model = item->model;
    m_modelConfiguration = item->modelConfiguration;
    m_prompt = item->prompt;
    m_negativePrompt = item->negativePrompt;
    m_seed = item->seed;
    m_randomizeSeedEveryGenerate = item->randomizeSeedEveryGenerate;
    m_doNotRandomizeSeedForNextGenerate = item->doNotRandomizeSeedForNextGenerate;
    m_shouldTryToRemoveBackground = item->shouldTryToRemoveBackground;
    auto document = m_latestPostProcessedPreviewDocument;
    // Each delegate gets the document and the general update here; only when all have had both
    // does the next round report the restoring itself.
    forEachDelegate([&](auto& delegate) {
        delegate.mlContentGenerationControllerDidUpdatePreviewDocumentForChangedPostProcessingOptions(*this, document);
        delegate.mlContentGenerationControllerDidUpdate(*this);
    });
    forEachDelegate([&](auto& delegate) { delegate.mlContentGenerationControllerDidRestoreHistoryItem(*this, item); });
    // Silent if a result was already shown, which is why the update above is sent explicitly.
    setState(resultAvailable);
}

// Refers to the shared list itself, which the next generation changes; a caller that keeps items
// should copy the pointers.
const std::optional<std::vector<MNMLHistoryItemPointer>>& MNMLContentGenerationController::historyItems()
{
    return sharedHistoryItems();
}

// A separate copy, so editing the new document does not change the preview.
std::shared_ptr<MNDocument> MNMLContentGenerationController::newDocumentFromPreviewDocument(const std::shared_ptr<MNDocument>& document)
{
    return copyOfDocument(document);
}

bool MNMLContentGenerationController::canExportCurrentPreviewDocument() const
{
    // Both tests are needed: the last document is kept while the next image is generated, but it
    // can be exported only while it is the current result.
    return m_latestPostProcessedPreviewDocument && m_state == resultAvailable;
}
