#include "core/ml/controller/MNMLImageVectorizing.h"

#include "core/model/MNDocument.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNVectorizationController.h"

namespace {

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
        controller->setAutomaticallyBeginUpdateWhenPropertiesAreChanged(false);
        controller->setShouldAppendVectorizationStringToProposedGroupName(false);
        controller->startWithoutInitialUpdate(true);
        controller->setUseGradientsForVectorization(false);
        controller->setDetailsFactor(detailsFactor);
        controller->beginUpdateWithCompletionHandler([controller, completion] {
            auto preview = controller->previewDocument();
            auto document = preview ? std::dynamic_pointer_cast<MNDocument>(preview->copy()) : nullptr;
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

std::shared_ptr<MNMLImageVectorizing> makeControllerImageVectorizer()
{
    return std::make_shared<ControllerImageVectorizer>();
}
