/*
 * Turns an image into a group of path objects in two stages, segmentation and then polygon
 * creation on a background queue, and shows the result in a preview document. An update runs from
 * beginUpdateWithCompletionHandler through segmentationFinished to vectorizationFinished, which
 * ends it on the main queue whether or not it was cancelled. Segmentation is repeated only when it
 * is marked dirty; other settings reuse the last segmented image. An untransformed copy of the
 * finished group is kept, and the methods that add the result to a document scale fresh copies of
 * it. While an update runs, the controller holds a reference to itself.
 */
#include "core/vectorize/MNVectorizationController.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNVectorizationSegmentationGenerator.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LocalizedFormat.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>

namespace {

std::string coreText(std::string_view key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key);
}

} // namespace

MNVectorizationController::MNVectorizationController() = default;

MNVectorizationController::~MNVectorizationController()
{
    // An update holds a reference through m_selfWhileUpdating, so none is running here. This call
    // also releases the generator when an earlier teardown had to leave it to a running update.
    teardown();
}

std::shared_ptr<MNVectorizationController>
MNVectorizationController::initWithDocumentAndImageAndProposedGroupName(const std::shared_ptr<MNDocument>& document,
                                                                        const std::shared_ptr<MNImageDescriptor>& image,
                                                                        std::optional<std::string> proposedGroupName)
{
    // Construction and setup are separate steps because setUpWithImage calls shared_from_this,
    // which needs an owning shared_ptr to exist already.
    auto controller = std::make_shared<MNVectorizationController>();
    controller->setUpWithImage(document, image, std::move(proposedGroupName));
    return controller;
}

std::shared_ptr<MNVectorizationController>
MNVectorizationController::initWithDocumentAndImageObjectAndProposedGroupName(const std::shared_ptr<MNDocument>& document,
                                                                              const std::shared_ptr<MNImageObject>& imageObject,
                                                                              std::optional<std::string> proposedGroupName)
{
    auto controller = std::make_shared<MNVectorizationController>();
    controller->m_imageObject = imageObject;
    std::shared_ptr<MNImageDescriptor> image;
    if (imageObject) {
        // The mask is applied to the pixels before segmentation, so the generator works on the
        // masked picture. Without an object, or with a null masked image, the image passed on is
        // null.
        const platform::Image masked = imageObject->createImageRefWithAppliedMask();
        if (!masked.isNull())
            image = MNImageDescriptor::initWithCGImageRef(masked);
    }
    controller->setUpWithImage(document, image, std::move(proposedGroupName));
    // Read by rootGroupName when an update builds its group, so setting it after the setup is
    // early enough.
    controller->m_shouldAppendVectorizationStringToProposedGroupName = true;
    return controller;
}

void MNVectorizationController::setUpWithImage(const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNImageDescriptor>& image,
                                               std::optional<std::string> proposedGroupName)
{
    m_document = document;
    m_originalImageDescriptor = image;
    m_proposedGroupName = std::move(proposedGroupName);
    m_segmentationGenerator = MNVectorizationSegmentationGenerator::initWithImageDescriptor(image);
    m_segmentationGenerator->setDelegate(std::static_pointer_cast<MNVectorizationController>(shared_from_this()));
    // There is no segmented image yet, so the first update has to run the segmentation stage.
    m_segmentationIsDirty = true;
}

void MNVectorizationController::teardown()
{
    // Cleared first: progress blocks already waiting on the main queue test the delegate when they
    // run and then do nothing.
    m_delegate = nullptr;
    m_document.reset();
    if (m_previewDocument && !m_isUpdating)
        m_previewDocument->teardown();
    m_previewDocument.reset();
    m_untransformedRootGroupObject.reset();
    m_originalImageDescriptor.reset();
    m_proposedGroupName.reset();
    m_imageObject.reset();
    // A running update keeps the controller and its generator until it completes.
    if (m_segmentationGenerator && !m_isUpdating)
        m_segmentationGenerator->teardown();
    if (!m_isUpdating)
        m_segmentationGenerator.reset();
    m_originalImageDescriptorForVectorization.reset();
    m_enhancedImageDescriptorForVectorization.reset();
    m_segmentedImageDescriptorForVectorization.reset();
}

void MNVectorizationController::setEnhancementModelsFolder(std::string folder)
{
    if (m_segmentationGenerator)
        m_segmentationGenerator->setEnhancementModelsFolder(std::move(folder));
}

void MNVectorizationController::startWithoutInitialUpdate(bool withoutInitialUpdate)
{
    // Starting works once. Until then beginUpdateWithCompletionHandler returns at once, so
    // property changes made beforehand only set their flags.
    if (m_isStarted)
        return;
    m_isStarted = true;
    m_isFirstUpdate = true;
    if (!withoutInitialUpdate)
        beginUpdate();
}

void MNVectorizationController::cancelCurrentUpdate()
{
    if (!m_isUpdating)
        return;
    // Only a request: the state stays at running until vectorizationFinished clears the flag.
    // segmentationFinished reads it to avoid building a document, and vectorizationFinished reads
    // it again, so a cancel during the polygon stage still discards the new document.
    m_cancelCurrentUpdate = true;
    if (m_segmentationGenerator)
        m_segmentationGenerator->cancel();
}

// The delegate is told synchronously, after the field has changed, and hears nothing when the
// state stays the same.
void MNVectorizationController::setState(std::int32_t state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (m_delegate)
        m_delegate->vectorizationControllerDidChangeState(*this);
}

// -1 means there is no result to count, 0 a finished preview without paths. A first update that
// was cancelled also ends in Finished, but without a preview document, and so gives -1.
std::int64_t MNVectorizationController::pathsUsedCount() const
{
    if (m_state != Finished || !m_previewDocument || !m_previewDocument->primaryObjectsContainer())
        return -1;
    std::int64_t count = 0;
    for (const auto& object : m_previewDocument->primaryObjectsContainer()->allObjectsIncludingSubObjects())
        if (std::dynamic_pointer_cast<MNPathObject>(object))
            ++count;
    return count;
}

void MNVectorizationController::propertyChanged(bool segmentation)
{
    // The mark is set before any update starts, since the update reads it to choose between a full
    // run and the polygon stage alone.
    if (segmentation)
        m_segmentationIsDirty = true;
    // An accepted update clears this flag. One requested while another runs is turned away before
    // that point, so the flag stays set and shows that the visible result is behind the settings.
    m_anyChangeToPropertiesMadeWithNoMatchingBeginUpdateCall = true;
    if (m_automaticallyBeginUpdateWhenPropertiesAreChanged)
        beginUpdate();
}

// Setting an equal value returns early, so it neither marks anything dirty nor starts an update.
// The last argument tells whether the segmented image depends on the field.
#define MN_VECTORIZATION_SETTER(name, type, field, segmentation)                                                                      \
    void MNVectorizationController::name(type value)                                                                                   \
    {                                                                                                                                  \
        if (field == value)                                                                                                            \
            return;                                                                                                                    \
        field = value;                                                                                                                 \
        propertyChanged(segmentation);                                                                                                 \
    }
// The first two are handed to the segmentation generator, so they pass true. The others affect
// only the polygons or the layout of the preview, and pass false to keep the segmented image.
MN_VECTORIZATION_SETTER(setSegmentationSimplificationFactor, double, m_segmentationSimplificationFactor, true)
MN_VECTORIZATION_SETTER(setSegmentationUseWaifuImageEnhancement, bool, m_segmentationUseWaifuImageEnhancement, true)
MN_VECTORIZATION_SETTER(setUseGradientsForVectorization, bool, m_settings.useGradients, false)
MN_VECTORIZATION_SETTER(setCurveSmoothingFactorForVectorization, double, m_settings.curveSmoothingFactor, false)
MN_VECTORIZATION_SETTER(setShouldAddContoursToRuns, bool, m_settings.addContours, false)
MN_VECTORIZATION_SETTER(setRunContoursBaseLineWidth, double, m_settings.contoursBaseLineWidth, false)
MN_VECTORIZATION_SETTER(setGroupMatchingPathObjects, bool, m_settings.groupMatchingPathObjects, false)
MN_VECTORIZATION_SETTER(setShouldSizeToFitPreviewDocument, bool, m_shouldSizeToFitPreviewDocument, false)
#undef MN_VECTORIZATION_SETTER

std::vector<MNVectorizationOptionDescription> MNVectorizationController::optionsPropertyEditorDictionaries() const
{
    // The second entry of a row is the property's key, the third its localized label, followed by
    // the slider's bounds. The line width row also names the key of the contour switch it belongs
    // to. The setters in this class do not clamp, so the bounds hold only for the editor.
    return {
        {"SliderValueEditor", "detailsFactor", coreText("_Details"), 0.0f, 1.0f, std::nullopt},
        {"BoolValueEditor", "useGradientsForVectorization", coreText("_ApproximateGradients"), std::nullopt, std::nullopt, std::nullopt},
        {"SliderValueEditor", "curveSmoothingFactorForVectorization", coreText("_CurveSmoothing"), 0.0f, 1.0f, std::nullopt},
        {"BoolValueEditor", "shouldAddContoursToRuns", coreText("_ShowContours"), std::nullopt, std::nullopt, std::nullopt},
        {"SliderValueEditor", "runContoursBaseLineWidth", coreText("_ContoursLineWidths"), 0.1f, 3.0f, std::string("shouldAddContoursToRuns")},
        {"BoolValueEditor", "groupMatchingPathObjects", coreText("_ApproximateGroups"), std::nullopt, std::nullopt, std::nullopt},
        {"BoolValueEditor", "segmentationUseWaifuImageEnhancement", coreText("_EnhanceSourceImage"), std::nullopt, std::nullopt, std::nullopt},
    };
}

std::string MNVectorizationController::rootGroupName() const
{
    const std::string text = coreText("_MNVectorizationController_RootGroupName");
    // An empty proposed name counts as none, so the group always gets the localized text at least.
    if (!m_proposedGroupName || m_proposedGroupName->empty())
        return text;
    // For a proposed name "Cat" from an image object this gives "Cat", a space, an en dash, a
    // no-break space and the localized text; from a plain image the name stays "Cat".
    if (m_shouldAppendVectorizationStringToProposedGroupName)
        return platform::formatLocalizedString("%@ \u2013\u00A0%@", {*m_proposedGroupName, text});
    return *m_proposedGroupName;
}

void MNVectorizationController::imageSegmentationGeneratorRenderProgressChangedTo(MNImageSegmentationGenerator&, double progress)
{
    m_progressFromSegmentation = progress;
    progressHasBeenUpdated();
}

void MNVectorizationController::setVectorizationProgress(double progress)
{
    m_progressFromVectorization = progress;
    progressHasBeenUpdated();
}

void MNVectorizationController::progressHasBeenUpdated()
{
    // The polygon stage reports from a background queue, so the delegate call is moved to the main
    // queue. The block holds the controller until it has run, and looks the delegate up only then,
    // since teardown may have cleared it in between.
    auto self = std::static_pointer_cast<MNVectorizationController>(shared_from_this());
    platform::Dispatch::mainQueue().async([self] {
        if (self->m_delegate)
            self->m_delegate->vectorizationControllerDidUpdateProgress(*self);
    });
}

void MNVectorizationController::beginUpdateWithCompletionHandler(std::function<void()> completion)
{
    // A call made before the start or during an update is dropped, and its completion handler is
    // not called.
    if (m_isUpdating || !m_isStarted)
        return;
    m_anyChangeToPropertiesMadeWithNoMatchingBeginUpdateCall = false;
    // Keeps the controller alive if its owner lets go during the update; vectorizationFinished
    // gives the reference up as its last step.
    m_selfWhileUpdating = std::static_pointer_cast<MNVectorizationController>(shared_from_this());
    m_progressFromSegmentation = 0;
    m_progressFromVectorization = 0;
    m_isUpdating = true;
    setState(m_isFirstUpdate ? FirstUpdateRunning : LaterUpdateRunning);
    if (!m_segmentationIsDirty || !m_segmentationGenerator) {
        // The skipped stage counts as complete, so the segmentation share of the progress does not
        // stay at 0.
        m_progressFromSegmentation = 1;
        segmentationFinished(std::move(completion));
        return;
    }
    // The generator receives its settings only here, so a change made during an update waits for
    // the next one that segments.
    m_segmentationGenerator->setSimplificationFactor(float(m_segmentationSimplificationFactor));
    m_segmentationGenerator->setWaifuEnhanceImageBeforeSegmentation(m_segmentationUseWaifuImageEnhancement);
    auto self = m_selfWhileUpdating;
    m_segmentationGenerator->startWithCompletionBlock([self, completion = std::move(completion)]() mutable {
        self->m_segmentationIsDirty = false;
        self->segmentationFinished(std::move(completion));
    });
}

void MNVectorizationController::segmentationFinished(std::function<void()> completion)
{
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNObjectsContainer> container;
    std::shared_ptr<MNGroupObject> rootGroup;
    // After a cancel the document, container and group stay null. The update still passes through
    // both queues, because vectorizationFinished is what resets the flags and calls the completion
    // handler.
    if (!m_cancelCurrentUpdate && m_segmentationGenerator) {
        m_originalImageDescriptorForVectorization = m_segmentationGenerator->imageDescriptor();
        // Without an enhanced image the original takes its place, so later code can read sizes
        // from this one field.
        m_enhancedImageDescriptorForVectorization = m_segmentationGenerator->waifuEnhancedImageDescriptorBeforeSegmentation()
                                                        ? m_segmentationGenerator->waifuEnhancedImageDescriptorBeforeSegmentation()
                                                        : m_segmentationGenerator->imageDescriptor();
        m_segmentedImageDescriptorForVectorization = m_segmentationGenerator->segmentedImageDescriptor();
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        container = document->primaryObjectsContainer();
        container->setShowRulers(false);
        rootGroup = MNGroupObject::create(container);
        rootGroup->setIsAntiAliasingGroup(true);
        rootGroup->setUserName(rootGroupName());
        container->addNewlyCreatedObject(rootGroup);
    }
    const auto segmented = m_segmentedImageDescriptorForVectorization;
    const auto source = m_enhancedImageDescriptorForVectorization;
    // A copy for the background block: setters called while it runs change m_settings but not the
    // polygons being made.
    const MNVectorizationSettings settings = m_settings;
    auto self = m_selfWhileUpdating;
    platform::Dispatch::globalQueue(platform::QualityOfService::UserInteractive)
        .async([self, document, container, rootGroup, segmented, source, settings, completion = std::move(completion)]() mutable {
            self->setVectorizationProgress(0);
            self->createPolygonsFromSegmentedImageOriginalImageInObjectsContainerInGroupObject(segmented, source, container, rootGroup,
                                                                                               settings, [] {});
            self->setVectorizationProgress(1);
            // Back to the main queue, since the next step replaces the preview and informs the
            // delegate.
            platform::Dispatch::mainQueue().async([self, document, rootGroup, completion = std::move(completion)]() mutable {
                self->vectorizationFinished(document, rootGroup, std::move(completion));
            });
        });
}

void MNVectorizationController::vectorizationFinished(const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNGroupObject>& rootGroup,
                                                      std::function<void()> completion)
{
    // The previous preview is torn down only after the delegate has been told of the new one.
    std::shared_ptr<MNDocument> replaced;
    // The enhanced image is null if teardown ran during the polygon stage; the new document is
    // then discarded like that of a cancelled update.
    if (!m_cancelCurrentUpdate && document && rootGroup && m_enhancedImageDescriptorForVectorization) {
        // Copied before the transforms below, so this group stays in image coordinates.
        // prepareGroupObject... computes its scales from the image size and would scale twice if
        // it started from the preview's group.
        m_untransformedRootGroupObject = std::dynamic_pointer_cast<MNGroupObject>(rootGroup->copy());
        replaced = std::move(m_previewDocument);
        m_previewDocument = document;
        const platform::Size size = m_enhancedImageDescriptorForVectorization->size();
        const double W = size.width, H = size.height;
        auto container = document->primaryObjectsContainer();
        if (W > 0 && H > 0) {
            // Fits the image into 500 x 500 with its proportions kept; small images are enlarged.
            // For 1000 x 500, s is 0.5.
            const double s = std::min(500 / W, 500 / H);
            if (m_shouldSizeToFitPreviewDocument) {
                // Scales first, then centres the image area on (250, 250): 1000 x 500 becomes 500
                // x 250 and moves by (0, 125).
                rootGroup->transformUsingAffineTransform(
                    platform::transformConcat(platform::transformMakeScale(s, s),
                                              platform::transformMakeTranslation(250 - W * s / 2, 250 - H * s / 2)));
                // The border is 5 percent of the longer side of the group as drawn, not of the
                // image: 25 for an extent of 500 x 250.
                const platform::Rect extent = rootGroup->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
                container->sizeToFitWithBorderSpacingUseIntegralRectOfObjects(
                    float(0.05 * std::max(extent.size.width, extent.size.height)), true);
            } else {
                rootGroup->transformUsingAffineTransform(platform::transformMakeScale(s, s));
                container->setSizeWithoutMovingObjects(platform::Size(container->size().width * s, container->size().height * s));
            }
        }
    } else if (document && document != m_previewDocument) {
        // The update was cancelled or lost its image. The preview from the last successful update
        // stays in place, and only the new document is torn down.
        document->teardown();
    }
    // Reset for cancelled updates too, so the next one is accepted and runs as a later update even
    // if the first gave no preview.
    m_cancelCurrentUpdate = false;
    m_isFirstUpdate = false;
    m_isUpdating = false;
    setState(Finished);
    if (replaced)
        replaced->teardown();
    if (completion)
        completion();
    // The last reference may go here: nothing of the controller is touched afterwards.
    auto keep = std::move(m_selfWhileUpdating);
}

std::shared_ptr<MNGroupObject>
MNVectorizationController::prepareGroupObjectAndAdjustSizeAccordingToObjectsContainerOrMaximumSizeOrAdjustToMNImageObject(
    const std::shared_ptr<MNObjectsContainer>& container, platform::Size maximumSize, const std::shared_ptr<MNImageObject>& imageObject) const
{
    if (!m_untransformedRootGroupObject || !m_enhancedImageDescriptorForVectorization)
        return nullptr;
    // Each caller gets its own copy, so one result can be added several times at different sizes.
    auto group = std::dynamic_pointer_cast<MNGroupObject>(m_untransformedRootGroupObject->copy());
    if (!group)
        return nullptr;
    const platform::Size size = m_enhancedImageDescriptorForVectorization->size();
    const double W = size.width, H = size.height;
    if (W <= 0 || H <= 0)
        return group;
    if (imageObject) {
        // The image object takes precedence over the container. Width and height scale separately
        // so that the group covers the object's rect: a 400 x 200 image on a 200 x 200 rect at
        // (30, 40) scales by 0.5 and 1, then moves by (30, 40).
        const platform::Rect r = imageObject->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        group->transformUsingAffineTransform(platform::transformConcat(platform::transformMakeScale(r.size.width / W, r.size.height / H),
                                                                       platform::transformMakeTranslation(r.origin.x, r.origin.y)));
    } else if (container) {
        // May enlarge: 200 x 100 in a container of 800 x 600 gives min(4, 6) = 4.
        const double s = std::min(container->size().width / W, container->size().height / H);
        group->transformUsingAffineTransform(platform::transformMakeScale(s, s));
    } else if (maximumSize.width > 0 && maximumSize.height > 0) {
        // Capped at 1, so a maximum size only shrinks. If it is 0 x 0 and there is no object or
        // container, the group keeps the image's size.
        const double s = std::min({maximumSize.width / W, maximumSize.height / H, 1.0});
        group->transformUsingAffineTransform(platform::transformMakeScale(s, s));
    }
    return group;
}

void MNVectorizationController::addPreparedGroup(const std::shared_ptr<MNGroupObject>& group, const std::shared_ptr<MNObjectsContainer>& container,
                                                 MNDocumentCanvasView& view)
{
    // A null group means there is no finished result yet; container and selection then stay as
    // they are.
    if (!group || !container)
        return;
    container->addObject(group);
    view.setSelectedObjects({group});
}

void MNVectorizationController::addToActiveObjectsContainerInDocumentForDocumentCanvasView(MNDocumentCanvasView& view)
{
    auto container = view.activeObjectsContainer();
    // Leaves before the undo group is opened, so every group begun below is also ended.
    if (!container)
        return;
    const auto undo = container->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    // With an image object the result is laid over that object's rect; otherwise it is fitted to
    // the active container.
    addPreparedGroup(
        prepareGroupObjectAndAdjustSizeAccordingToObjectsContainerOrMaximumSizeOrAdjustToMNImageObject(
            m_imageObject ? nullptr : container, platform::Size(0, 0), m_imageObject),
        container, view);
    if (undo) {
        undo->setActionName(coreText("_MNVectorizationController_RootGroupName"));
        undo->endUndoGrouping();
    }
}

void MNVectorizationController::addToNewObjectsContainerInDocumentInDocumentForDocumentCanvasView(MNDocumentCanvasView& view)
{
    if (!m_document)
        return;
    const auto undo = m_document->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    // Adding the container and adding the group fall into one undo group, so a single undo takes
    // both back.
    auto container = m_document->addNewObjectsContainer();
    if (container) {
        // Made active before the group is added, because addPreparedGroup selects the group in
        // this view.
        view.setActiveObjectsContainer(container);
        addPreparedGroup(
            prepareGroupObjectAndAdjustSizeAccordingToObjectsContainerOrMaximumSizeOrAdjustToMNImageObject(
                m_imageObject ? nullptr : container, platform::Size(0, 0), m_imageObject),
            container, view);
    }
    // Also reached when no container was created, to close the group opened above.
    if (undo) {
        undo->setActionName(coreText("_MNVectorizationController_RootGroupName"));
        undo->endUndoGrouping();
    }
}

std::shared_ptr<MNDocument> MNVectorizationController::documentToUseAsNewDocumentForVectorization() const
{
    // The caller always gets a document; without a result, or with an empty image, it is the
    // unchanged empty one.
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    if (!m_enhancedImageDescriptorForVectorization)
        return document;
    const platform::Size size = m_enhancedImageDescriptorForVectorization->size();
    const double W = size.width, H = size.height;
    if (W <= 0 || H <= 0)
        return document;
    const platform::Size canvas = newDocumentSizeForImageSize(size);
    auto container = document->primaryObjectsContainer();
    // The canvas has the image's proportions, so as a maximum size it yields one scale for both
    // sides, and the image area fills the canvas. The image object is left out on purpose of the
    // size: its position belongs to another document.
    if (auto group = prepareGroupObjectAndAdjustSizeAccordingToObjectsContainerOrMaximumSizeOrAdjustToMNImageObject(nullptr, canvas, nullptr))
        container->addObject(group);
    container->setSizeWithoutMovingObjects(canvas);
    return document;
}

platform::Size MNVectorizationController::newDocumentSizeForImageSize(platform::Size imageSize)
{
    const double W = imageSize.width, H = imageSize.height;
    // Limits the longer side to 750 and never enlarges. For 1500 x 3000 the width gives 0.5, the
    // height would still be 1500, so c becomes 0.25 and the result is 375 x 750.
    double c = W > 750 ? 750 / W : 1;
    if (c * H > 750)
        c = 750 / H;
    return platform::Size(W * c, H * c);
}
