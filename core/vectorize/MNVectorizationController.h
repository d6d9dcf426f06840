#pragma once

// Turns one bitmap into editable vector objects: segmentation into flat-coloured regions, then
// tracing, gradients, smoothing, one filled path per region, grouping and optional contours, into
// a private preview document; the result is then copied into a real document.
//
// How to use it (main thread):
//   auto controller = MNVectorizationController::initWithDocumentAndImageAndProposedGroupName(
//       nullptr, MNImageDescriptor::initWithCGImageRef(picture), "Name");
//   controller->setAutomaticallyBeginUpdateWhenPropertiesAreChanged(false); // optional
//   controller->setSegmentationUseWaifuImageEnhancement(false);            // any settings
//   controller->setDelegate(&delegate); // or pass a completion handler:
//   controller->startWithoutInitialUpdate(true);
//   controller->beginUpdateWithCompletionHandler([controller] {
//       // state() is 3 here; previewDocument() holds the result (scaled into 500 points),
//       auto document = controller->documentToUseAsNewDocumentForVectorization(); // <= 750 pt a side
//   });
// The controller keeps itself alive until its update has completed, so the caller may let go
// of it at once. Updates run on the user-interactive lane of the pool; the completion handler
// and the delegate's calls come on the main queue. A second update while one runs is ignored.

#include "core/vectorize/MNImageSegmentationGenerator.h"

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNDocument;
class MNDocumentCanvasView;
class MNGroupObject;
class MNImageDescriptor;
class MNImageObject;
class MNObjectsContainer;
class MNVectorizationController;
class MNVectorizationSegmentationGenerator;

class MNVectorizationControllerDelegate {
public:
    virtual ~MNVectorizationControllerDelegate() = default;
    virtual void vectorizationControllerDidChangeState(MNVectorizationController& controller) = 0;
    virtual void vectorizationControllerDidUpdateProgress(MNVectorizationController&) {}
};

// One option as the inspector's property editors describe it.
struct MNVectorizationOptionDescription {
    std::string propertyEditorClassName; // "SliderValueEditor" or "BoolValueEditor"
    std::string valueTargetKey;
    std::string textDescription; // localised
    std::optional<float> minValue, maxValue;
    std::optional<std::string> valueEnabledKey;
};

// The settings one update works with (taken when it begins, so later changes wait for the next).
struct MNVectorizationSettings {
    bool useGradients = true;
    double curveSmoothingFactor = 0.25;
    bool addContours = false;
    double contoursBaseLineWidth = 1.0;
    bool groupMatchingPathObjects = true;
    // Workers of the gradient passes; 0 for all the pool has.
    std::size_t gradientLanes = 0;
};

class MNVectorizationController : public platform::Object, public MNImageSegmentationGeneratorDelegate {
public:
    enum State : std::int32_t { NotStarted = 0, FirstUpdateRunning = 1, LaterUpdateRunning = 2, Finished = 3 };

    static std::shared_ptr<MNVectorizationController>
    initWithDocumentAndImageAndProposedGroupName(const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNImageDescriptor>& image,
                                                 std::optional<std::string> proposedGroupName);
    // The object's image with its mask applied; the root group's name gets the vectorization text.
    static std::shared_ptr<MNVectorizationController>
    initWithDocumentAndImageObjectAndProposedGroupName(const std::shared_ptr<MNDocument>& document,
                                                       const std::shared_ptr<MNImageObject>& imageObject,
                                                       std::optional<std::string> proposedGroupName);
    MNVectorizationController();
    ~MNVectorizationController() override;
    void teardown() override;

    // --- Running
    void start() { startWithoutInitialUpdate(false); }
    void startWithoutInitialUpdate(bool withoutInitialUpdate);
    void stop() { m_isStarted = false; }
    void beginUpdate() { beginUpdateWithCompletionHandler(nullptr); }
    void beginUpdateWithCompletionHandler(std::function<void()> completion);
    void cancelCurrentUpdate();
    bool isUpdating() const { return m_isUpdating; }
    bool isStarted() const { return m_isStarted; }

    std::int32_t state() const { return m_state; }
    double totalProgress() const { return (m_progressFromSegmentation.load() + m_progressFromVectorization.load()) / 2; }
    double progressFromSegmentation() const { return m_progressFromSegmentation.load(); }
    const std::shared_ptr<MNDocument>& previewDocument() const { return m_previewDocument; }
    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    const std::shared_ptr<MNImageObject>& imageObject() const { return m_imageObject; }
    const std::shared_ptr<MNImageDescriptor>& originalImageDescriptor() const { return m_originalImageDescriptor; }
    const std::shared_ptr<MNImageDescriptor>& enhancedImageDescriptorForVectorization() const
    {
        return m_enhancedImageDescriptorForVectorization;
    }
    const std::shared_ptr<MNGroupObject>& untransformedRootGroupObject() const { return m_untransformedRootGroupObject; }
    MNVectorizationControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MNVectorizationControllerDelegate* delegate) { m_delegate = delegate; }
    bool anyChangeToPropertiesMadeWithNoMatchingBeginUpdateCall() const { return m_anyChangeToPropertiesMadeWithNoMatchingBeginUpdateCall; }
    // The path objects of the result (contour strokes too); -1 while no result is finished.
    std::int64_t pathsUsedCount() const;

    // --- Settings: a new value is stored, marks a change and starts an update (when automatic)
    double segmentationSimplificationFactor() const { return m_segmentationSimplificationFactor; }
    void setSegmentationSimplificationFactor(double factor);
    bool segmentationUseWaifuImageEnhancement() const { return m_segmentationUseWaifuImageEnhancement; }
    void setSegmentationUseWaifuImageEnhancement(bool yes);
    bool useGradientsForVectorization() const { return m_settings.useGradients; }
    void setUseGradientsForVectorization(bool yes);
    double curveSmoothingFactorForVectorization() const { return m_settings.curveSmoothingFactor; }
    void setCurveSmoothingFactorForVectorization(double factor);
    bool shouldAddContoursToRuns() const { return m_settings.addContours; }
    void setShouldAddContoursToRuns(bool yes);
    double runContoursBaseLineWidth() const { return m_settings.contoursBaseLineWidth; }
    void setRunContoursBaseLineWidth(double width);
    bool groupMatchingPathObjects() const { return m_settings.groupMatchingPathObjects; }
    void setGroupMatchingPathObjects(bool yes);
    bool shouldSizeToFitPreviewDocument() const { return m_shouldSizeToFitPreviewDocument; }
    void setShouldSizeToFitPreviewDocument(bool yes);
    double detailsFactor() const { return detailsFactorForSimplificationFactor(m_segmentationSimplificationFactor); }
    void setDetailsFactor(double details) { setSegmentationSimplificationFactor(simlificationFactorForDetailsFactor(details)); }
    static double simlificationFactorForDetailsFactor(double details) { return 1.86 - 1.55 * details; }
    static double detailsFactorForSimplificationFactor(double simplification) { return 1.2 - 0.6451612903225806 * simplification; }
    bool automaticallyBeginUpdateWhenPropertiesAreChanged() const { return m_automaticallyBeginUpdateWhenPropertiesAreChanged; }
    void setAutomaticallyBeginUpdateWhenPropertiesAreChanged(bool yes) { m_automaticallyBeginUpdateWhenPropertiesAreChanged = yes; }
    bool shouldAppendVectorizationStringToProposedGroupName() const { return m_shouldAppendVectorizationStringToProposedGroupName; }
    void setShouldAppendVectorizationStringToProposedGroupName(bool yes) { m_shouldAppendVectorizationStringToProposedGroupName = yes; }
    // For tests and benchmarks: the gradient passes' workers (0: all) and the enhancement models.
    void setGradientLanes(std::size_t lanes) { m_settings.gradientLanes = lanes; }
    void setEnhancementModelsFolder(std::string folder);
    const std::shared_ptr<MNVectorizationSegmentationGenerator>& segmentationGenerator() const { return m_segmentationGenerator; }

    std::vector<MNVectorizationOptionDescription> optionsPropertyEditorDictionaries() const;
    // The root group's name for the current proposed name.
    std::string rootGroupName() const;

    // --- Progress (the pipeline calls these)
    void imageSegmentationGeneratorRenderProgressChangedTo(MNImageSegmentationGenerator& generator, double progress) override;
    void setVectorizationProgress(double progress);

    // --- Adding the result
    // A copy of the result's root group: over the image object exactly, or scaled to the
    // container, or scaled down into the maximum size, or (all absent) unscaled.
    std::shared_ptr<MNGroupObject> prepareGroupObjectAndAdjustSizeAccordingToObjectsContainerOrMaximumSizeOrAdjustToMNImageObject(
        const std::shared_ptr<MNObjectsContainer>& container, platform::Size maximumSize,
        const std::shared_ptr<MNImageObject>& imageObject) const;
    // One undo step each; the added group becomes the selection.
    void addToActiveObjectsContainerInDocumentForDocumentCanvasView(MNDocumentCanvasView& view);
    void addToNewObjectsContainerInDocumentInDocumentForDocumentCanvasView(MNDocumentCanvasView& view);
    // A new document of at most 750 points a side (empty without a result).
    std::shared_ptr<MNDocument> documentToUseAsNewDocumentForVectorization() const;
    // Its canvas size for an enhanced picture of that size: scaled down to 750 points a side,
    // never enlarged.
    static platform::Size newDocumentSizeForImageSize(platform::Size imageSize);

    // --- The pipeline of one update, on the calling thread (a worker): regions, gradients,
    // runs, smoothing, paths, groups and contours into the group, flipped into canvas
    // coordinates. Any missing argument, or a cancel, ends it at once (completion still called).
    void createPolygonsFromSegmentedImageOriginalImageInObjectsContainerInGroupObject(
        const std::shared_ptr<MNImageDescriptor>& segmented, const std::shared_ptr<MNImageDescriptor>& original,
        const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNGroupObject>& rootGroup,
        const MNVectorizationSettings& settings, const std::function<void()>& completion);
    bool isCancelled() const { return m_cancelCurrentUpdate.load(); }

private:
    void setState(std::int32_t state);
    void progressHasBeenUpdated();
    void propertyChanged(bool segmentation);
    void segmentationFinished(std::function<void()> completion);
    void vectorizationFinished(const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNGroupObject>& rootGroup,
                               std::function<void()> completion);
    void setUpWithImage(const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNImageDescriptor>& image,
                        std::optional<std::string> proposedGroupName);
    void addPreparedGroup(const std::shared_ptr<MNGroupObject>& group, const std::shared_ptr<MNObjectsContainer>& container,
                          MNDocumentCanvasView& view);

    std::int32_t m_state = NotStarted;
    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<MNImageObject> m_imageObject;
    std::optional<std::string> m_proposedGroupName;
    std::shared_ptr<MNImageDescriptor> m_originalImageDescriptor;
    bool m_isUpdating = false;
    bool m_isStarted = false;
    bool m_isFirstUpdate = false;
    // Written on the main thread, read by the worker between its stages.
    std::atomic<bool> m_cancelCurrentUpdate {false};
    double m_segmentationSimplificationFactor = 1.25;
    bool m_segmentationUseWaifuImageEnhancement = true;
    MNVectorizationSettings m_settings;
    bool m_shouldAppendVectorizationStringToProposedGroupName = false;
    bool m_shouldSizeToFitPreviewDocument = true;
    bool m_automaticallyBeginUpdateWhenPropertiesAreChanged = true;
    bool m_anyChangeToPropertiesMadeWithNoMatchingBeginUpdateCall = false;
    std::atomic<double> m_progressFromSegmentation {0};
    std::atomic<double> m_progressFromVectorization {0};
    std::shared_ptr<MNVectorizationSegmentationGenerator> m_segmentationGenerator;
    std::shared_ptr<MNImageDescriptor> m_originalImageDescriptorForVectorization;
    std::shared_ptr<MNImageDescriptor> m_enhancedImageDescriptorForVectorization;
    std::shared_ptr<MNImageDescriptor> m_segmentedImageDescriptorForVectorization;
    std::shared_ptr<MNDocument> m_previewDocument;
    std::shared_ptr<MNGroupObject> m_untransformedRootGroupObject;
    bool m_segmentationIsDirty = true;
    MNVectorizationControllerDelegate* m_delegate = nullptr;
    // Keeps the controller alive while an update runs.
    std::shared_ptr<MNVectorizationController> m_selfWhileUpdating;
};
