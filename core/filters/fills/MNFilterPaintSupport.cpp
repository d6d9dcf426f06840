/*
 * Helpers for filters that own a paint object such as a gradient; the one thing kept between calls
 * is a process-wide serial counter. A gradient is tied to its filter by adoptGradient and untied
 * by releaseGradient, which must get the same delegate, while replacePaintObjectForKeyWithReports
 * wraps a swap of paint objects in change reports. Suggestions flow from a container's palette
 * through the caller's accept test into its make function. The geometry and style lookups answer
 * with zeros, null or false when the object or the style is absent.
 */
#include "core/filters/fills/MNFilterPaintSupport.h"

#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/paint/MNGradientStep.h"

#include "platform/foundation/ChangeAnnouncement.h"

#include <algorithm>
#include <atomic>

std::uint64_t MNFilterPaintSupport::newSerialNumber()
{
    // Atomic, so filters made on several threads at once still get different numbers. The
    // increment comes before the return, so the first number is 1 and a filter can treat 0 as not
    // given.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void MNFilterPaintSupport::markUsersDirty(const MNBaseFilter& filter)
{
    // A filter in no collection has no users to tell, so the call then does nothing.
    if (auto collection = filter.filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

void MNFilterPaintSupport::replacePaintObjectForKeyWithReports(MNBaseFilter& filter, std::string_view key,
                                                               const std::shared_ptr<platform::Object>& old,
                                                               const std::shared_ptr<platform::Object>& replacement,
                                                               const std::function<void()>& detach,
                                                               const std::function<void()>& attach)
{
    auto manager = filter.changeManager();
    // Null while no shared_ptr owns the filter, for example during its construction. The reports
    // are then skipped, but detach and attach still run, so the swap itself happens either way.
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(filter.weak_from_this().lock());
    const bool report = manager && self;
    if (report && old)
        manager->objectWillRemoveObjectFromCollectionWithKey(self, platform::Value(old), key);
    {
        // The announcement lives for this block alone, so it has ended before the removal is
        // reported as done. A swap opens two announcements for the key, even when the old or the
        // new object is null.
        platform::ChangeAnnouncement announce(&filter, key);
        detach();
    }
    if (report && old)
        manager->objectDidRemoveObjectFromCollectionWithKey(self, platform::Value(old), key);
    if (report && replacement)
        manager->objectWillAddObjectToCollectionWithKey(self, platform::Value(replacement), key);
    {
        platform::ChangeAnnouncement announce(&filter, key);
        attach();
    }
    if (report && replacement)
        manager->objectDidAddObjectToCollectionWithKey(self, platform::Value(replacement), key);
}

void MNFilterPaintSupport::adoptGradient(MNBaseFilter& filter, const std::shared_ptr<MNGradient>& gradient,
                                         const std::shared_ptr<MNGradientDelegate>& delegate, bool joinPalette)
{
    if (!gradient)
        return;
    gradient->addDelegate(delegate);
    gradient->setSuperObjectForChangeManager(std::static_pointer_cast<MNTimelineAnimateableObject>(filter.weak_from_this().lock()));
    if (!joinPalette)
        return;
    // Without a container, or with one that has no palette, the gradient keeps whatever colours
    // container it had.
    if (const auto container = filter.filterObjectsContainer())
        if (container->colorsContainer())
            gradient->setColorsContainer(container->colorsContainer());
}

void MNFilterPaintSupport::releaseGradient(const std::shared_ptr<MNGradient>& gradient,
                                           const std::shared_ptr<MNGradientDelegate>& delegate)
{
    if (!gradient)
        return;
    // Undoes the delegate and owner links alone; the gradient's colours container is not reset
    // here.
    gradient->removeDelegate(delegate);
    gradient->setSuperObjectForChangeManager(nullptr);
}

MNBaseFilter::FilterList MNFilterPaintSupport::suggestionsFromPaletteColorsOfContainer(
    const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum,
    const std::function<bool(const MNColor&)>& accept,
    const std::function<std::shared_ptr<MNBaseFilter>(const std::shared_ptr<MNColor>&)>& make)
{
    MNBaseFilter::FilterList suggestions;
    const auto colors = container ? container->colorsContainer() : nullptr;
    if (!colors || maximum <= 0)
        return suggestions;
    for (const auto& color : colors->colorsSortedByUsage()) {
        if (!color || !accept(*color))
            continue;
        if (auto made = make(color))
            suggestions.push_back(std::move(made));
        // Counts filters made, not colours seen: refused colours and null results from make use up
        // none of the maximum. With a maximum of 3 and just the second colour refused, the walk
        // stops after the fourth.
        if (std::int64_t(suggestions.size()) >= maximum)
            break;
    }
    return suggestions;
}

bool MNFilterPaintSupport::acceptsColorForGradientSuggestion(const MNColor& color)
{
    // The comparison is strict, so a grey of 0.2 in each channel is refused while (0.21, 0, 0)
    // passes.
    const double dark = double(0.2f);
    return color.a() > 0 && (color.r() > dark || color.g() > dark || color.b() > dark);
}

void MNFilterPaintSupport::colorLinearGradientForSuggestion(MNGradient& gradient, const std::shared_ptr<MNColor>& color)
{
    const auto& steps = gradient.gradientSteps();
    if (steps.size() < 2 || !color)
        return;
    // The step gets a copy, so its handle does not share the palette's own colour object.
    if (const auto& handle = steps[1]->colorHandle())
        handle->setColor(platform::copyAs<MNColor>(color));
    // Changed in place, unlike the other step: (1, 0.5, 0) becomes (0.6, 0.3, 0).
    if (const auto& handle = steps[0]->colorHandle(); handle && handle->color())
        handle->color()->setRAndGAndBAndAFromColorHandle(0.6 * color->r(), 0.6 * color->g(), 0.6 * color->b(), color->a(),
                                                         handle);
}

platform::Rect MNFilterPaintSupport::relativeGeometryRectForObject(const MNBaseFilter& filter,
                                                                   const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return platform::Rect(0, 0, 0, 0);
    // Must branch on the same flag as relativeGeometryTransformForObject: the local rect belongs
    // with the alignment transform, the canvas rect with the identity. Mixing the pairs would
    // misplace the points.
    return filter.alignWithObjectTransform() ? object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt)
                                             : object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
}

platform::AffineTransform MNFilterPaintSupport::relativeGeometryTransformForObject(const MNBaseFilter& filter,
                                                                                   const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return platform::AffineTransform(0, 0, 0, 0, 0, 0);
    return filter.alignWithObjectTransform() ? object->maskTransformToAlignFiltersToObject()
                                             : platform::AffineTransform::identity();
}

std::shared_ptr<MNBaseObject> MNFilterPaintSupport::representativeObjectOfStyleForSelectedObjects(const MNBaseFilter& filter,
                                                                                                 const MNBaseObjectList& selected)
{
    const auto collection = filter.filterCollection();
    return collection ? collection->representativeObjectWithSelectedObjectOnCanvas(selected) : nullptr;
}

bool MNFilterPaintSupport::isStillInItsStyle(const MNBaseFilter& filter)
{
    const auto collection = filter.filterCollection();
    if (!collection)
        return false;
    const auto& filters = collection->filters();
    // Compared by address, so an equal copy of the filter in the style does not count.
    return std::any_of(filters.begin(), filters.end(), [&filter](const auto& f) { return f.get() == &filter; });
}
