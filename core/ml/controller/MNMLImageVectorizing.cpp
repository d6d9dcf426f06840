#include "core/ml/controller/MNMLImageVectorizing.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNVectorizationController.h"

#include <algorithm>

namespace {

// The vectorization controller without a document and without automatic updates: one update,
// then its result at the picture's own size as a new document.
class SegmentationImageVectorizer : public MNMLImageVectorizing {
public:
    void vectorize(const std::shared_ptr<MNImageDescriptor>& image, const std::string& groupName, double detailsFactor,
                   Completion completion) override
    {
        if (!image) {
            completion(nullptr, platform::Error {"ContentGeneration", 1002, "There is no picture to vectorize.", {}});
            return;
        }
        auto controller = MNVectorizationController::initWithDocumentAndImageAndProposedGroupName(nullptr, image, groupName);
        controller->setAutomaticallyBeginUpdateWhenPropertiesAreChanged(false);
        controller->setSegmentationUseWaifuImageEnhancement(false);
        // More detail asked for: less simplification (1 when the style names no factor).
        const double factor = detailsFactor > 0 ? std::clamp(1.0 / detailsFactor, 0.25, 4.0) : 1.0;
        controller->setSegmentationSimplificationFactor(factor);
        controller->startWithoutInitialUpdate(true);
        // The controller keeps itself alive until its update completes.
        controller->beginUpdateWithCompletionHandler([controller, image, completion] {
            auto group = controller->prepareGroupObjectAndAdjustSizeAccordingToObjectsContainerOrMaximumSizeOrAdjustToMNImageObject(
                nullptr, platform::Size(0, 0), nullptr);
            if (!group || controller->pathsUsedCount() < 1) {
                controller->teardown();
                completion(nullptr, platform::Error {"ContentGeneration", 1002, "The picture could not be vectorized.", {}});
                return;
            }
            auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
            auto canvas = document->primaryObjectsContainer();
            canvas->addObject(group);
            canvas->setSizeWithoutMovingObjects(image->size());
            controller->teardown();
            completion(document, std::nullopt);
        });
    }
};

} // namespace

std::shared_ptr<MNMLImageVectorizing> makeSegmentationImageVectorizer()
{
    return std::make_shared<SegmentationImageVectorizer>();
}
