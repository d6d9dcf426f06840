/*
 * Moves the root objects, changes the canvas size and origin, and measures the rectangle the
 * objects cover. Resizing runs through setSizeWithoutMovingObjects, which registers the undo step,
 * stores the size and then informs the objects and after them the delegates; setSize adds the
 * shift that keeps the content centred, while fitting moves the content to the new origin itself.
 * The measured rectangles are cached in two variants, with and without control points, and stay in
 * use until invalidateRectOfAllObjectsCaches resets them. Ruler guides are moved along with the
 * content and then checked against the new size.
 */
#include "core/model/MNObjectsContainer.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

void MNObjectsContainer::moveObjectByDelta(const std::shared_ptr<MNBaseObject>& object, double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return;
    object->transformUsingAffineTransform(platform::transformMakeTranslation(dx, dy));
}

void MNObjectsContainer::moveRootObjectsBy(double dx, double dy)
{
    // Walks a copy of the list, so a change to the container's own list during a move cannot
    // invalidate the loop.
    for (const auto& object : MNBaseObjectList(objects()))
        moveObjectByDelta(object, dx, dy);
}

void MNObjectsContainer::setOriginOnCanvas(platform::Point origin)
{
    if (origin == m_originOnCanvas)
        return;
    // Registered while the member still holds the old value. Undoing calls this setter again,
    // which registers the opposite step.
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_originOnCanvas](MNObjectsContainer& c) { c.setOriginOnCanvas(old); });
    m_originOnCanvas = origin;
    auto container = self();
    for (const auto& object : MNBaseObjectList(objects()))
        object->objectsContainerChangedSize(container);
    forEachDelegate([this](MNObjectsContainerDelegate& d) { d.sizeOrOriginDidChangeInObjectsContainer(*this); });
}

void MNObjectsContainer::setSizeWithoutMovingObjects(platform::Size size)
{
    if (size == m_size)
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_size](MNObjectsContainer& c) { c.setSizeWithoutMovingObjects(old); });
    m_size = size;
    auto container = self();
    for (const auto& object : MNBaseObjectList(objects()))
        object->objectsContainerChangedSize(container);
    forEachDelegate([this](MNObjectsContainerDelegate& d) { d.sizeOrOriginDidChangeInObjectsContainer(*this); });
}

void MNObjectsContainer::setSize(platform::Size size)
{
    // Returning here also ends an undo step that finds the size already restored, without shifting
    // the objects again.
    if (size.width == m_size.width && size.height == m_size.height)
        return;
    // These two live until the method returns, so their scope also covers the moves of objects and
    // guides.
    platform::ChangeAnnouncement width(this, "width");
    platform::ChangeAnnouncement height(this, "height");
    const platform::Size old = m_size;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old](MNObjectsContainer& c) { c.setSize(old); });
    setSizeWithoutMovingObjects(size);
    // Half the growth goes to each side: from width 100 to 140 the objects move by 20. The old
    // size must be saved beforehand, because m_size has changed by now.
    const double dx = (size.width - old.width) * 0.5;
    const double dy = (size.height - old.height) * 0.5;
    moveRootObjectsBy(dx, dy);
    // A horizontal guide's position is measured along the width, hence dx. The check for guides
    // outside comes last, since it needs the new positions and the new size.
    for (const auto& guide : m_rulerGuides)
        guide->setPosition(guide->position() + (guide->isHorizontal() ? dx : dy));
    removeAllGuidesOutsideOfCanvas();
}

void MNObjectsContainer::setWidth(double width)
{
    // Widths up to 1 and NaN are ignored silently.
    if (width > 1)
        setSize(platform::Size(width, m_size.height));
}

void MNObjectsContainer::setHeight(double height)
{
    if (height > 1)
        setSize(platform::Size(m_size.width, height));
}

// --- Bounding rectangles ---

namespace {
const platform::Rect kZeroRect(0, 0, 0, 0);

// The zero rectangle means "nothing collected yet", so the first real one replaces it; a union
// with it would pull in the point (0, 0). Rectangles without area are skipped and cannot stretch
// the result.
void addRect(platform::Rect& result, const platform::Rect& r)
{
    if (r == kZeroRect || !(r.size.width > 0) || !(r.size.height > 0) || r.isNull())
        return;
    result = result == kZeroRect ? r : platform::rectUnion(result, r);
}
} // namespace

platform::Rect MNObjectsContainer::
    rectOfObjectsIncludingAllControlPointsOrOnlyIncludeControlPointsForObjectsReturnObjectContainerSizeForBackgroundObjects(
        const MNBaseObjectList& objects, bool includingAllControlPoints, const MNBaseObjectList* onlyControlPointsFor,
        bool returnObjectContainerSizeForBackgroundObjects)
{
    platform::Rect result = kZeroRect;
    for (const auto& object : objects) {
        // Background objects reach the second branch only if they fail this test; they then count
        // with their whole container, placed at (0, 0). If nothing contributes, the zero rectangle
        // is returned.
        if (object->includeInSizeToFitOfCanvas() && object->hasValidMaskRect()) {
            addRect(result, object->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt));
            const bool listed = onlyControlPointsFor &&
                                std::find(onlyControlPointsFor->begin(), onlyControlPointsFor->end(), object) !=
                                    onlyControlPointsFor->end();
            if (includingAllControlPoints || listed)
                addRect(result, object->transformedMaskRectForControlPointsWithAdditionalSuperTransform(std::nullopt));
        } else if (returnObjectContainerSizeForBackgroundObjects && object->isKindOfClass("MNBackgroundObject")) {
            if (auto container = object->objectsContainer())
                addRect(result, platform::Rect(platform::Point(0, 0), container->size()));
        }
    }
    return result;
}

platform::Rect MNObjectsContainer::rectOfAllObjectsIncludingAllControlPointsOrOnlyIncludeControlPointsForObjects(
    bool includingAllControlPoints, const MNBaseObjectList* onlyControlPointsFor)
{
    platform::Rect& cache = includingAllControlPoints ? m_cachedObjectsContainerSizeIncludingControlPoints
                                                      : m_cachedObjectsContainerSizeExcludingControlPoints;
    // An empty list asks for nothing extra, so it may read the cache, but only a call without a
    // list fills it. A result with the control points of listed objects must not be stored, or
    // later callers would get it too.
    const bool noList = !onlyControlPointsFor || onlyControlPointsFor->empty();
    // An empty rectangle means "not measured", so a canvas whose objects cover nothing is measured
    // on each call.
    if (noList && !platform::rectIsEmpty(cache))
        return cache;
    platform::Rect result =
        rectOfObjectsIncludingAllControlPointsOrOnlyIncludeControlPointsForObjectsReturnObjectContainerSizeForBackgroundObjects(
            objects(), includingAllControlPoints, onlyControlPointsFor, false);
    if (!onlyControlPointsFor)
        cache = result;
    return result;
}

platform::Rect MNObjectsContainer::rectOfAllObjectsIncludingControlPoints()
{
    return rectOfAllObjectsIncludingAllControlPointsOrOnlyIncludeControlPointsForObjects(true, nullptr);
}

platform::Rect MNObjectsContainer::rectOfAllObjects()
{
    return rectOfAllObjectsIncludingAllControlPointsOrOnlyIncludeControlPointsForObjects(false, nullptr);
}

void MNObjectsContainer::invalidateRectOfAllObjectsCaches()
{
    ++m_objectTreeEditCount;
    m_cachedObjectsContainerSizeIncludingControlPoints = kZeroRect;
    m_cachedObjectsContainerSizeExcludingControlPoints = kZeroRect;
}

void MNObjectsContainer::sizeToFitWithBorderSpacingUseIntegralRectOfObjects(float spacing, bool integral)
{
    platform::Rect r = rectOfAllObjects();
    if (integral)
        r = platform::rectIntegral(r);
    // With spacing 5, a rectangle at (10, 20) of 100 x 50 becomes one at (5, 15) of 110 x 60. The
    // objects then move by (-5, -15), which leaves a border of 5 on each side.
    r = platform::Rect(r.origin.x - spacing, r.origin.y - spacing, r.size.width + 2.0 * spacing,
                       r.size.height + 2.0 * spacing);
    if (objects().empty())
        return;
    for (const auto& object : MNBaseObjectList(objects()))
        if (object->includeInSizeToFitOfCanvas())
            moveObjectByDelta(object, -r.origin.x, -r.origin.y);
    if (r.size.width > 0 && r.size.height > 0) {
        // setSize would shift the objects once more by half the difference. Rounding up keeps a
        // fraction of a point inside the canvas: 110.2 becomes 111.
        setSizeWithoutMovingObjects(platform::Size(std::ceil(float(r.size.width)), std::ceil(float(r.size.height))));
        for (const auto& guide : m_rulerGuides)
            guide->setPosition(guide->position() - (guide->isHorizontal() ? r.origin.x : r.origin.y));
        removeAllGuidesOutsideOfCanvas();
    }
}

void MNObjectsContainer::sizeToFit()
{
    sizeToFitWithBorderSpacingUseIntegralRectOfObjects(0, true);
}
