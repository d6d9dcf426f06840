/*
 * Converts doodle layers in nested steps: a run becomes a path object, a layer's runs become paths
 * or groups, and the controller's layers become the list that is inserted and returned. The inner
 * steps add nothing to the canvas, so fills, grouping and transferred style are settled before the
 * last step inserts anything. Building a layer densifies that layer's own path, so the doodle
 * itself changes on the way. The controller reaches this code through the function pointer
 * registered at load.
 */
#include "core/doodle/objects/MNDoodleControllerLayerObjects.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/doodle/MNDoodleControllerLayerFillMarker.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/filters/MNStylePreset.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/paths/MNBasePathDistorterFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"

#include <algorithm>

namespace MNDoodleControllerLayerObjects {

namespace {
// The smoothing error is a fixed share of the run's smaller side, so small and large shapes keep
// the same look.
constexpr double kSmoothErrorShareOfSmallerSide = 0.0003333333333333334;
constexpr std::int32_t kCombineModeSubtract = 1;
} // namespace

std::shared_ptr<MNPathObject> createPathObjectForRunWithFillColorIncludingChildren(
    const MNDoodleControllerLayer& layer, const MNDoodleControllerPathRunPointer& run,
    const std::optional<platform::Color>& fillColor, bool includingChildren)
{
    if (!layer.enabled() || !run)
        return nullptr;
    const platform::Rect bounds = run->boundingBoxOfPoints();
    // Written as a negated "greater than" so that a NaN size is refused too. A perfectly straight
    // horizontal or vertical run has one zero side and ends here.
    if (!(bounds.size.width > 0 && bounds.size.height > 0))
        return nullptr;
    // A run of 300 x 600 is smoothed with an error of 300 * 0.000333 = 0.1.
    const double error = std::min(bounds.size.width, bounds.size.height) * kSmoothErrorShareOfSmallerSide;
    auto smoothed = run->createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSizeIncludingChildren(error, 1,
                                                                                                          includingChildren);
    if (!smoothed)
        return nullptr;
    // Smoothing can shrink a run, so size is tested again. Both sides must exceed 1: an outline of
    // 0.8 x 40 is dropped.
    const platform::Rect outline = smoothed->boundsOfPath();
    if (!(outline.size.width > 1 && outline.size.height > 1))
        return nullptr;
    auto path = smoothed->createPathRefWithStrockedElementsAsPath();
    if (!path)
        return nullptr;
    auto object = MNPathObject::create(nullptr);
    object->convertFromPath(*path);
    object->setPathMode(MNPathObject::kPathModeFill);
    // Without a colour the path is still returned, because an unfilled hole needs its outline to
    // subtract. The colour is set after the insertion, so it has the last word on the filter.
    if (fillColor) {
        auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
        object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, object);
        fill->setColor(*fillColor);
    }
    return object;
}

MNBaseObjectList createMondrelObjects(MNDoodleControllerLayer& layer)
{
    const auto& strokes = layer.strokesPath();
    if (!strokes)
        return {};
    const auto& runs = strokes->runs();
    // Needs one run with at least two points. Leaving before the densifying step keeps a layer of
    // single dots unchanged.
    if (std::none_of(runs.begin(), runs.end(), [](const auto& run) { return run && run->points().size() > 1; }))
        return {};
    strokes->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(1.0, platform::Point(0, 0), nullptr,
                                                                                       nullptr);
    // The added points outdate whatever was derived from the old ones. This must happen before
    // hierarchicalRuns() is read below, or the regions could be built from stale data.
    if (strokes->hasBeenCopiedAndHierarchicalRunsHaveNotBeenRebuild())
        strokes->pathPointsHaveBeenChanged();
    else
        strokes->invalidatePathCache();

    MNBaseObjectList result;
    const auto topLevel = strokes->hierarchicalRuns();
    for (const auto& top : topLevel) {
        std::shared_ptr<MNGroupObject> group;
        // The group enters the result before its members exist, which keeps regions in order but
        // means an empty one has to be taken out again. A ring gives a group of two paths, the
        // second subtracting; a plain disc gives a bare path.
        if (!top->childRuns().empty()) {
            group = MNGroupObject::create(nullptr);
            result.push_back(group);
        }
        // Each descendant gets its own object, hence includingChildren is false below; otherwise a
        // hole would also be part of its parent's outline.
        for (const auto& run : top->collectSelfAndAllChildRuns()) {
            const auto marker = run->isHole() ? run->associatedFillMarker() : nullptr;
            std::optional<platform::Color> color;
            if (run->isHole())
                color = marker ? std::optional<platform::Color>(marker->platformColor()) : std::nullopt;
            else
                color = layer.platformStrokePathColor();
            auto object = createPathObjectForRunWithFillColorIncludingChildren(layer, run, color, false);
            // For a disabled layer this skips each run, so the layer's result ends up empty.
            if (!object)
                continue;
            if (group) {
                group->addSubObject(object);
                // An unfilled hole cuts its outline out of the group; a filled one is a shape.
                if (run->isHole() && !marker)
                    object->setEnclosingGroupObjectCombineMode(kCombineModeSubtract);
            } else {
                result.push_back(object);
            }
        }
        // A group whose members all vanished would be an empty object in the canvas.
        if (group && group->subObjects().empty())
            result.erase(std::find(result.begin(), result.end(), std::static_pointer_cast<MNBaseObject>(group)));
    }
    return result;
}

namespace {

void transferStyleWithoutPathDistorters(const MNBaseObject& source, const std::shared_ptr<MNBaseObject>& target)
{
    auto preset = MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(source, true, true);
    if (!preset)
        return;
    // Distorters bent the source's own outline; the doodle already drew the shape it wanted.
    auto& filters = preset->filters();
    // The test is by kind, so classes derived from the distorter base go as well; other filters
    // keep their order.
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                                 [](const auto& f) { return std::dynamic_pointer_cast<MNBasePathDistorterFilter>(f) != nullptr; }),
                  filters.end());
    preset->applyToObject(target);
}

} // namespace

MNBaseObjectList createMondrelObjectsFromLayers(MNDoodleController& controller, bool transferStyles, bool deleteObjectsUsed)
{
    MNBaseObjectList created;
    for (const auto& layer : controller.layers()) {
        if (!layer)
            continue;
        auto objects = createMondrelObjects(*layer);
        std::shared_ptr<MNBaseObject> made;
        // A lone object is used as it is, so a single ring stays one group instead of a group
        // within a group. Three separate regions are wrapped into one new group.
        if (objects.size() == 1) {
            made = objects.front();
        } else if (objects.size() > 1) {
            auto group = MNGroupObject::create(nullptr);
            for (const auto& object : objects)
                group->addSubObject(object);
            made = group;
        }
        if (!made)
            continue;
        // With two or more sources there is no single style to pass on, so the objects keep the
        // layer's colours.
        const auto& sources = layer->usedObjectsToCreateLayer();
        if (transferStyles && sources.size() == 1 && sources.front())
            transferStyleWithoutPathDistorters(*sources.front(), made);
        created.push_back(made);
    }
    auto container = controller.objectsContainer();
    auto view = controller.canvasView();
    if (!created.empty() && container) {
        for (const auto& object : created)
            container->addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSizeAndCenterInCanvasVisibleRect(
                object, view.get(), false, false);
        // Selection happens once, after the last insertion. The cast gives null for a missing view
        // or one of another kind, and then nothing is selected.
        if (auto* canvas = dynamic_cast<MNDocumentCanvasView*>(view.get()))
            canvas->setSelectedObjects(created);
    }
    if (deleteObjectsUsed) {
        // Each source is removed through its own container, and one that is null or in no
        // container is passed over.
        for (const auto& old : controller.usedObjectsToCreateInitialLayersAndPaths())
            if (auto owner = old ? old->objectsContainer() : nullptr)
                owner->removeObject(old);
    }
    return created;
}

namespace {
// The constant exists for its initialiser, which runs when the library loads and hands over the
// function pointer.
const bool registered = [] {
    MNDoodleController::setObjectMaker(&createMondrelObjectsFromLayers);
    return true;
}();
} // namespace

} // namespace MNDoodleControllerLayerObjects
