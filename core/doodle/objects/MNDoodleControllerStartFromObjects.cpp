// Starting a doodle from document objects: each object, rendered with its filters on a copy in a
// temporary canvas, becomes one layer whose region is the union of its path planes' outlines.

#include "core/compositor/MNCompositor.h"
#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerLayer.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"

#include <map>

namespace {

// Curves are cut into lines no further than this from the curve before they become runs.
constexpr double kFlatness = 0.1;
// Renders every copy with its filters once, without a view to tell.
constexpr std::int32_t kOptimizationModeSynchronousOutlines = 3;
// An outline this fine would stall the window in every rebuild of the layer: the object gives no
// layer instead.
constexpr std::size_t kMaximumFlattenedPoints = 1000000;

bool canStartFromObjects(const MNBaseObjectList& objects)
{
    if (objects.empty())
        return false;
    std::shared_ptr<MNObjectsContainer> shared;
    for (const auto& object : objects) {
        if (!object)
            return false;
        // An object without a canvas is not compared; two different canvases refuse.
        if (auto container = object->objectsContainer()) {
            if (shared && shared != container)
                return false;
            shared = container;
        }
        if (!object->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(false, {}))
            return false;
    }
    return true;
}

MNDoodleControllerLayerList layersFromObjects(const std::shared_ptr<MNDoodleController>& controller,
                                              const MNBaseObjectList& objects)
{
    auto temporary = MNObjectsContainer::create();
    std::vector<std::pair<std::shared_ptr<MNBaseObject>, std::shared_ptr<MNBaseObject>>> copies;
    for (const auto& object : objects) {
        auto copy = object ? std::dynamic_pointer_cast<MNBaseObject>(object->copy()) : nullptr;
        if (!copy)
            continue;
        temporary->addObject(copy);
        copies.emplace_back(copy, object);
    }
    auto compositor = MNCompositor::create(temporary, nullptr, kOptimizationModeSynchronousOutlines);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();

    MNDoodleControllerLayerList layers;
    for (const auto& [copy, source] : copies) {
        const auto descriptors = compositor->convertObjectToPathDescriptors(copy);
        if (!descriptors || descriptors->empty())
            continue;
        std::optional<platform::Path> joined;
        std::size_t flattenedPoints = 0;
        for (const auto& descriptor : *descriptors) {
            if (!descriptor)
                continue;
            descriptor->flattenWithFlatness(kFlatness);
            auto outline = descriptor->createPathRefWithStrockedElementsAsPath();
            if (!outline)
                continue;
            flattenedPoints += outline->elementCount();
            if (flattenedPoints > kMaximumFlattenedPoints)
                break;
            joined = joined ? HVPathsHelper::pathRefByAddingPathToPath(*joined, *outline) : *outline;
        }
        if (!joined || flattenedPoints > kMaximumFlattenedPoints)
            continue;
        auto layer = MNDoodleControllerLayer::initWithDoodleController(controller);
        layer->setUsedObjectsToCreateLayer({source});
        layer->strokesPath()->fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(*joined);
        layers.push_back(layer);
    }
    compositor->teardown();
    temporary->removeObjects(temporary->objects());
    return layers;
}

const bool registered = [] {
    MNDoodleController::setObjectsAdaptor({&canStartFromObjects, &layersFromObjects});
    return true;
}();

} // namespace
