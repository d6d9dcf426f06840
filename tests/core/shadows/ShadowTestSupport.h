/*
 * Creates filters with their defaults, finds the planes they produce on a compositor and turns
 * those planes into pixels a test can read. The usual path starts with placeFilled or added, goes
 * on through planeOf and imageOf, and ends in pixelAtRow or maximumAlpha. A representation or
 * plane that can't be found comes back as null and a bitmap that can't be had as an empty image,
 * so callers check before they read pixels. ChangeReports stands apart from that path and listens
 * to a change manager.
 */
#pragma once

// Shared pieces of the shadow and glow tests: filters added as a person adds them, the plane a
// filter made, its pixels, and a change manager that records what it is told.

#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/modelbase/MNObjectsChangeManagerDelegateProtocol.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace shadowtest {

using namespace filltest;

using Factory = std::function<std::shared_ptr<MNBaseFilter>()>;

// The filter is made when the returned function is called, not here, so one factory can give each
// test case a new filter. The cast drops T, which lets factories of different filter classes sit
// in one table.
template <class T> Factory factory()
{
    return [] { return std::static_pointer_cast<MNBaseFilter>(MNBaseFilter::createNewFilter<T>()); };
}

// Added to the object's style with the defaults a new filter gets.
template <class T> std::shared_ptr<T> added(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<T>();
    // Defaults are assigned during this call, so a setter used on the returned filter overrides a
    // default and is not overwritten by it.
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

// Null covers both an object without a representation and a filter that made no plane or several.
// A test of a filter with two planes has to use planesOfFilter itself.
inline std::shared_ptr<Plane> planeOf(const MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object,
                                      const MNBaseFilter& filter)
{
    auto representation = representationOf(compositor, object);
    if (!representation)
        return nullptr;
    const auto planes = planesOfFilter(*representation, filter);
    return planes.size() == 1 ? planes.front() : nullptr;
}

inline platform::Image imageOf(const std::shared_ptr<Plane>& plane)
{
    // A plane of another class fails the cast and ends in the same empty image as a bitmap without
    // a descriptor.
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane);
    if (!bitmap || !bitmap->imageDescriptor())
        return {};
    // The image is created from a copy, not from the descriptor the plane holds. The conversion
    // fixes the channel order that pixelAtRow reads.
    auto copy = platform::copyAs<MNImageDescriptor>(bitmap->imageDescriptor());
    return copy ? copy->createCGImageRef().convertedToBGRA() : platform::Image();
}

// Premultiplied B, G, R, A at (x, row) with rows counted from the top.
inline std::array<int, 4> pixelAtRow(const platform::Image& image, int x, int row)
{
    // Rows may be padded, so the row step is bytesPerRow and not width times 4: with 64 bytes per
    // row, x 3 in row 2 starts at byte 2 * 64 + 12 = 140. The position must lie inside the image.
    const std::uint8_t* p = image.data() + std::size_t(row) * image.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline int maximumAlpha(const platform::Image& image)
{
    // An image without rows or columns gives 0, just as a fully transparent one does.
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, pixelAtRow(image, x, y)[3]);
    return most;
}

// A shape of the class at the frame on the canvas, filled with the colour.
template <class T>
std::shared_ptr<T> placeFilled(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& frame,
                               platform::Color color)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // Maps the unit square onto the frame: for origin (10, 20) and size 100 by 50, the corner (1,
    // 1) lands on (110, 70).
    object->setMaskTransform(
        platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    added<MNFillWithColorFilter>(object)->setColor(color);
    return object;
}

inline void setColor(const std::shared_ptr<MNColorHandle>& handle, double r, double g, double b, double a)
{
    // The handle and its colour must both exist, as neither is checked.
    handle->color()->setRAndGAndBAndAFromColorHandle(r, g, b, a, handle);
}

inline float floatOf(const platform::Value& value)
{
    if (auto f = value.asFloat())
        return *f;
    if (auto d = value.asDouble())
        return float(*d);
    // A value of another type becomes NaN, which fails equality and nearness checks instead of
    // passing for zero.
    return NAN;
}

// One undo step around `edit`.
template <class F> void step(Canvas& canvas, F edit)
{
    canvas.undo->beginUndoGrouping();
    // A failed ASSERT inside the edit leaves only that lambda, so the group is still closed.
    edit();
    canvas.undo->endUndoGrouping();
}

// The keys the change manager was told of, will and did alike.
class ChangeReports : public MNObjectsChangeManagerDelegateProtocol {
public:
    // Kept in order of arrival and never cleared here. A change reported both before and after it
    // happens leaves its key twice.
    std::vector<std::string> keys;
    void objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                      MNObjectsChangeManager&, std::string_view key,
                                                                      const platform::Value&) override
    {
        keys.emplace_back(key);
    }
    void objectWithObjectsChangeManagerDidChangeValueForKeyToValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                   MNObjectsChangeManager&, std::string_view key,
                                                                   const platform::Value&) override
    {
        keys.emplace_back(key);
    }
    // Additions to and removals from collections are accepted but not recorded, so keys holds
    // value changes only.
    void objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                        MNObjectsChangeManager&, const platform::Value&,
                                                                        std::string_view) override
    {
    }
    void objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
        std::string_view) override
    {
    }
    void objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                       MNObjectsChangeManager&, const platform::Value&,
                                                                       std::string_view) override
    {
    }
    void objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
        std::string_view) override
    {
    }
};

} // namespace shadowtest
