#include "core/ml/controller/MNMLImageVectorizing.h"

#include "core/model/MNDocument.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNVectorizationController.h"

namespace {

// The vectorization controller as the generation controller asks for it: no document of its own,
// the prompt as the group's name (without the vectorization word), no automatic updates, flat
// colours only, and the model configuration's details factor.
class ControllerImageVectorizer : public MNMLImageVectorizing {
public:
    void vectorize(const std::shared_ptr<MNImageDescriptor>& image, const std::string& groupName, double detailsFactor,
                   Completion completion) override
    {
        if (!image) {
            completion(nullptr, platform::Error {"ContentGeneration", 1002, "There is no picture to vectorize.", {}});
            return;
        }
        auto controller = MNVectorizationController::initWithDocumentAndImageAndProposedGroupName(nullptr, image, groupName);
        if (!controller) {
            completion(nullptr, platform::Error {"ContentGeneration", 1002, "The picture could not be vectorized.", {}});
            return;
        }
        controller->setAutomaticallyBeginUpdateWhenPropertiesAreChanged(false);
        controller->setShouldAppendVectorizationStringToProposedGroupName(false);
        controller->setSegmentationUseWaifuImageEnhancement(false);
        controller->startWithoutInitialUpdate(true);
        controller->setUseGradientsForVectorization(false);
        if (detailsFactor > 0)
            controller->setDetailsFactor(detailsFactor);
        controller->beginUpdateWithCompletionHandler([controller, completion] {
            const auto& preview = controller->previewDocument();
            const bool hasResult = controller->state() == MNVectorizationController::Finished && preview && controller->pathsUsedCount() > 0;
            // The caller copies what it keeps; the controller's own document goes with its teardown.
            auto document = hasResult ? std::dynamic_pointer_cast<MNDocument>(preview->copy()) : nullptr;
            controller->teardown();
            if (!document) {
                completion(nullptr, platform::Error {"ContentGeneration", 1002, "The picture could not be vectorized.", {}});
                return;
            }
            completion(document, std::nullopt);
        });
    }
};

} // namespace

std::shared_ptr<MNMLImageVectorizing> makeSegmentationImageVectorizer()
{
    return std::make_shared<ControllerImageVectorizer>();
}
