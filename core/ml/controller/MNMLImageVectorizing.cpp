#include "core/ml/controller/MNMLImageVectorizing.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNVectorizationPathMaker.h"
#include "core/vectorize/MNVectorizationSegmentationGenerator.h"

#include <algorithm>

namespace {

// Canvases are y-up while the picture's rows run top-down, and the path maker puts row r at
// y = r: the rows go in bottom-up so that the result stands the right way up.
MNVectorizationLabelMap rowsBottomUp(MNVectorizationLabelMap map)
{
    const std::size_t width = std::size_t(std::max(map.width, 0));
    for (std::int32_t top = 0, bottom = map.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(map.labels.begin() + std::ptrdiff_t(std::size_t(top) * width),
            map.labels.begin() + std::ptrdiff_t(std::size_t(top + 1) * width),
            map.labels.begin() + std::ptrdiff_t(std::size_t(bottom) * width));
    return map;
}

class SegmentationImageVectorizer : public MNMLImageVectorizing {
public:
    void vectorize(const std::shared_ptr<MNImageDescriptor>& image, const std::string& groupName, double detailsFactor,
                   Completion completion) override
    {
        if (!image) {
            completion(nullptr, platform::Error {"ContentGeneration", 1002, "There is no picture to vectorize.", {}});
            return;
        }
        auto generator = MNVectorizationSegmentationGenerator::initWithImageDescriptor(image);
        generator->setWaifuEnhanceImageBeforeSegmentation(false);
        // More detail asked for: less simplification (1 when the style names no factor).
        const double factor = detailsFactor > 0 ? std::clamp(1.0 / detailsFactor, 0.25, 4.0) : 1.0;
        generator->setSimplificationFactor(static_cast<float>(factor));
        const double pictureWidth = image->size().width;
        auto running = std::make_shared<std::shared_ptr<MNVectorizationSegmentationGenerator>>(generator);
        generator->startWithCompletionBlock([running, pictureWidth, groupName, completion] {
            auto generator = std::move(*running);
            MNMeanShiftImage* segmented = generator ? generator->segmentedMeanShiftImage() : nullptr;
            const MNVectorizationLabelMap map =
                segmented ? rowsBottomUp(MNVectorizationPathMaker::labelMapOfMeanShiftImage(*segmented)) : MNVectorizationLabelMap {};
            if (map.width <= 0 || map.height <= 0) {
                if (generator)
                    generator->teardown();
                completion(nullptr, platform::Error {"ContentGeneration", 1002, "The picture could not be vectorized.", {}});
                return;
            }
            auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
            auto canvas = document->primaryObjectsContainer();
            const auto paths = MNVectorizationPathMaker::pathObjectsForLabelMap(map, canvas, pictureWidth / map.width);
            auto group = MNGroupObject::create(canvas);
            MNBaseObjectList objects(paths.begin(), paths.end());
            group->setSubObjects(objects);
            group->setUserName(groupName);
            canvas->addObject(group);
            generator->teardown();
            completion(document, std::nullopt);
        });
    }
};

} // namespace

std::shared_ptr<MNMLImageVectorizing> makeSegmentationImageVectorizer()
{
    return std::make_shared<SegmentationImageVectorizer>();
}
