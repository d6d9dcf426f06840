#include "app/panels/LayersCanvasPreviewCopy.h"

#include "core/objects/MNBaseInstanceObject.h"
#include "core/model/MNBaseObject.h"
#include "core/paint/MNColorsContainer.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>
#include <cmath>

namespace layerspreview {

namespace {

constexpr std::int32_t kNormalBlendMode = 0;

bool hasFilters(const MNBaseObject& object)
{
    const auto& filters = object.filterCollection();
    return filters && !filters->filters().empty();
}

bool containsInstances(const MNBaseObject& object)
{
    if (dynamic_cast<const MNBaseInstanceObject*>(&object))
        return true;
    if (const auto* group = dynamic_cast<const MNGroupObject*>(&object))
        for (const auto& member : group->subObjects())
            if (member && containsInstances(*member))
                return true;
    return false;
}

} // namespace

double imageScaleForCanvas(platform::Size canvasSize, platform::Size maximum, double contentsScale)
{
    if (!(canvasSize.width > 0) || !(canvasSize.height > 0) || !(maximum.width > 0) || !(maximum.height > 0))
        return 0;
    const double fit = std::min(maximum.width / canvasSize.width, maximum.height / canvasSize.height);
    return contentsScale > 0 ? fit * contentsScale : fit;
}

bool objectCanReachAPixel(const MNBaseObject& object, double imageScale)
{
    if (!(imageScale > 0) || object.blendMode() != kNormalBlendMode)
        return true;
    if (const auto* group = dynamic_cast<const MNGroupObject*>(&object)) {
        // A group with filters draws them over its members' combined picture.
        if (hasFilters(object))
            return true;
        for (const auto& member : group->subObjects())
            if (!member || objectCanReachAPixel(*member, imageScale))
                return true;
        return false;
    }
    const platform::Rect bounds =
        object.approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
    if (!std::isfinite(bounds.size.width) || !std::isfinite(bounds.size.height))
        return true;
    return !(bounds.size.width * imageScale < kUnreachableExtentInPixels &&
             bounds.size.height * imageScale < kUnreachableExtentInPixels);
}

std::shared_ptr<MNObjectsContainer> canvasCopyForPreview(const MNObjectsContainer& canvas, double imageScale)
{
    const auto& roots = canvas.objects();
    if (std::any_of(roots.begin(), roots.end(), [](const auto& root) { return root && containsInstances(*root); }))
        return std::dynamic_pointer_cast<MNObjectsContainer>(canvas.copy());
    // The settings the canvas's own copy carries that a render reads.
    auto copy = MNObjectsContainer::create();
    copy->setOriginOnCanvas(canvas.originOnCanvas());
    copy->setSizeWithoutMovingObjects(canvas.size());
    if (canvas.colorsContainer())
        copy->setColorsContainer(platform::copyAs<MNColorsContainer>(canvas.colorsContainer()));
    if (canvas.sharedFilterCollectionsContainer()) {
        auto styles = platform::copyAs<MNFilterCollectionsContainer>(canvas.sharedFilterCollectionsContainer());
        copy->setSharedFilterCollectionsContainer(styles);
        if (styles)
            styles->setObjectsContainer(copy);
    }
    copy->setBackgroundColor(canvas.backgroundColor());
    copy->setClipsToBounds(canvas.clipsToBounds());
    copy->setEnabled(canvas.enabled());
    MNBaseObjectList objects;
    for (const auto& root : roots)
        if (root && objectCanReachAPixel(*root, imageScale))
            if (auto objectCopy = platform::copyAs<MNBaseObject>(root))
                objects.push_back(objectCopy);
    copy->setObjects(objects);
    return copy;
}

} // namespace layerspreview
