/*
 * Finds the objects that form a generated drawing's background and removes them from a copy of it.
 * Detection turns the objects into outlines, samples points just inside the four edges of the
 * container and counts which fill colour is hit most; if that colour covers a large enough share,
 * the identifiers of the objects hit are stored. Removal looks these identifiers up in a copy of
 * the document. The stored list links the two steps, so preparation has to run before
 * post-processing.
 */
#include "core/ml/background/MNGeneratedBackgroundRemoval.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <cmath>
#include <set>
#include <unordered_map>

void MNGeneratedBackgroundRemoval::preparePostProcessingOfOriginalPreviewDocument(
    const std::shared_ptr<MNDocument>& document, bool configurationShouldTryToRemoveBackground)
{
    if (document)
        prepareToBackgroundIfNecessaryFromOriginalPreviewDocument(document, configurationShouldTryToRemoveBackground);
}

std::shared_ptr<MNDocument>
MNGeneratedBackgroundRemoval::postProcessOriginalPreviewDocument(const std::shared_ptr<MNDocument>& document,
                                                                 bool shouldTryToRemoveBackground) const
{
    if (!document)
        return nullptr;
    // The answer may be the very document passed in or a changed copy, so callers must not count
    // on getting a new object.
    return removeBackgroundIfNecessaryFromOriginalPreviewDocument(document, shouldTryToRemoveBackground);
}

bool MNGeneratedBackgroundRemoval::canRemoveBackgroundObjects(bool configurationShouldTryToRemoveBackground) const
{
    // A list can exist and still be empty, when the winning objects have no identifiers; that also
    // answers no.
    return configurationShouldTryToRemoveBackground && m_backgroundObjectUniqueIdentifiersToRemove
           && !m_backgroundObjectUniqueIdentifiersToRemove->empty();
}

std::optional<std::string> MNGeneratedBackgroundRemoval::colorStringForObject(const MNBaseObject& object)
{
    const auto& collection = object.filterCollection();
    // Only an object whose single filter is a colour fill has a key. With a second filter its look
    // is no longer that one colour, and it gets no vote.
    if (!collection || collection->filters().size() != 1)
        return std::nullopt;
    const auto* fill = dynamic_cast<const MNFillWithColorFilter*>(collection->filters().front().get());
    if (!fill || !fill->colorHandle() || !fill->colorHandle()->color())
        return std::nullopt;
    return fill->colorHandle()->color()->colorHash();
}

std::optional<MNGeneratedBackgroundRemoval::PathTable>
MNGeneratedBackgroundRemoval::outlinesOfObjects(const std::vector<std::shared_ptr<MNBaseObject>>& objects)
{
    // Objects without a usable rectangle, mask size, descriptor or path are left out, and the hit
    // test passes over them. An empty table is thus a valid result, while no table at all means
    // the drawing has too many outlines.
    PathTable table;
    for (const auto& object : objects) {
        if (!object)
            continue;
        const platform::Rect r = object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
        if (r == platform::Rect(0, 0, 0, 0))
            continue;
        const platform::Size m =
            object->transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(std::nullopt,
                                                                                                           1.0, nullptr);
        // The mask size is a divisor below, so zero and NaN have to be turned away first.
        if (m.width == 0 || m.height == 0 || std::isnan(m.width) || std::isnan(m.height))
            continue;
        auto descriptor = object->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(m, std::nullopt);
        if (!descriptor)
            continue;
        // Mask pixels to the mask rect, then the object's own placement.
        platform::AffineTransform transform = platform::transformMakeTranslation(r.origin.x, r.origin.y);
        // With a mask of 100 by 50 for a rectangle of 200 by 100 at (10, 20), both factors are 2,
        // and mask point (50, 25) lands on (110, 70) before the mask transform applies.
        transform = platform::transformScale(transform, r.size.width / m.width, r.size.height / m.height);
        transform = platform::transformConcat(transform, object->maskTransform());
        descriptor->transformPathWithAffineTransform(transform);
        auto path = descriptor->createPathRefWithStrockedElementsAsPath();
        if (!path)
            continue;
        if (table.size() >= kMaximumOutlineCount)
            return std::nullopt;
        Outline outline;
        // The bounds must be taken before the path is moved away on the next line.
        outline.bounds = path->boundingBox();
        outline.path = std::move(*path);
        table.emplace(object.get(), std::move(outline));
    }
    return table;
}

std::shared_ptr<MNBaseObject>
MNGeneratedBackgroundRemoval::hitTestForRemoveBackgroundAtPointInObjectSpaceInObjectsContainerWithObjectToPathPointerMap(
    platform::Point point, const std::vector<std::shared_ptr<MNBaseObject>>& objects, const PathTable& table)
{
    // The order of the list decides: the first object containing the point is the hit, whatever
    // lies further on.
    for (const auto& object : objects) {
        const auto found = table.find(object.get());
        if (found == table.end())
            continue;
        const platform::Rect& bounds = found->second.bounds;
        // A cheap rejection before the exact path test; points on the border of the box go on to
        // that test.
        if (point.x < bounds.origin.x || point.y < bounds.origin.y || point.x > bounds.origin.x + bounds.size.width
            || point.y > bounds.origin.y + bounds.size.height)
            continue;
        // With the even-odd rule a point in a hole misses, and the search goes on to later
        // objects.
        if (found->second.path.containsPoint(point, platform::FillRule::EvenOdd))
            return object;
    }
    return nullptr;
}

std::vector<platform::Point> MNGeneratedBackgroundRemoval::samplePointsForContainerSize(platform::Size size)
{
    std::vector<platform::Point> points;
    const double w = size.width;
    const double h = size.height;
    const double larger = std::max(w, h);
    // Written as a negation so that a NaN result is turned away too, before it reaches the integer
    // cast.
    if (!(larger >= 1))
        return points;
    // Each side gets n points whatever its length, so all four weigh the same. A container of 300
    // by 200 gives n = 300 and 1200 points: 1 apart along the top, two thirds apart down the left.
    const auto n = static_cast<std::int64_t>(larger);
    const double step = 1.0 / static_cast<double>(n);
    points.reserve(static_cast<std::size_t>(4 * n));
    for (std::int64_t i = 0; i < n; ++i)
        points.emplace_back(w * static_cast<double>(i) * step, 1);
    for (std::int64_t i = 0; i < n; ++i)
        points.emplace_back(w * static_cast<double>(i) * step, h - 1);
    for (std::int64_t i = 0; i < n; ++i)
        points.emplace_back(1, h * static_cast<double>(i) * step);
    for (std::int64_t i = 0; i < n; ++i)
        points.emplace_back(w - 1, h * static_cast<double>(i) * step);
    return points;
}

void MNGeneratedBackgroundRemoval::prepareToBackgroundIfNecessaryFromOriginalPreviewDocument(
    const std::shared_ptr<MNDocument>& document, bool configurationShouldTryToRemoveBackground)
{
    // Returning before the reset keeps an earlier list, but the removal step ignores it when its
    // own flag is off.
    if (!configurationShouldTryToRemoveBackground)
        return;
    // Cleared up front, so that each early return below leaves no list from a previous document.
    m_backgroundObjectUniqueIdentifiersToRemove.reset();
    m_lastDetectionGaveUp = false;
    const auto container = document ? document->primaryObjectsContainer() : nullptr;
    if (!container)
        return;
    const auto objects = container->allObjectsIncludingSubObjects();
    // Holds the objects for the whole run, which keeps the raw pointers used as keys below valid.
    const std::vector<std::shared_ptr<MNBaseObject>> ordered(objects.begin(), objects.end());
    auto table = outlinesOfObjects(ordered);
    if (!table) {
        m_lastDetectionGaveUp = true;
        return;
    }
    const std::vector<platform::Point> points = samplePointsForContainerSize(container->size());

    std::map<std::string, std::set<const MNBaseObject*>> objectsOfColor;
    std::map<std::string, std::size_t> hitsOfColor;
    std::vector<std::string> colorOrder; // first-hit order, so ties keep the first colour met
    std::unordered_map<const MNBaseObject*, std::optional<std::string>> keys;
    for (const platform::Point& point : points) {
        const auto hit =
            hitTestForRemoveBackgroundAtPointInObjectSpaceInObjectsContainerWithObjectToPathPointerMap(point, ordered,
                                                                                                       *table);
        if (!hit)
            continue;
        auto known = keys.find(hit.get());
        // Objects without a colour are remembered as well, so the filters of an object hit by
        // hundreds of points are examined once.
        if (known == keys.end())
            known = keys.emplace(hit.get(), colorStringForObject(*hit)).first;
        if (!known->second)
            continue;
        const std::string& key = *known->second;
        // Has to come before the increment below, which creates the entry and would make every
        // colour look known.
        if (!hitsOfColor.count(key))
            colorOrder.push_back(key);
        objectsOfColor[key].insert(hit.get());
        ++hitsOfColor[key];
    }
    const std::string* winner = nullptr;
    std::size_t winnerHits = 0;
    // Only a strictly higher count replaces the winner. The pointer into colorOrder stays good
    // because the vector no longer grows.
    for (const std::string& key : colorOrder)
        if (hitsOfColor[key] > winnerHits) {
            winner = &key;
            winnerHits = hitsOfColor[key];
        }
    // The share is taken of all sample points, so those that hit nothing or an object without a
    // colour key count against the winner.
    if (winner && static_cast<double>(winnerHits) > kWinningShare * static_cast<double>(points.size())) {
        std::vector<std::string> identifiers;
        // Only objects that a sample point actually hit are listed; one of the same colour away
        // from the edges stays in the drawing.
        const auto& members = objectsOfColor[*winner];
        // In container order, so the stored list does not depend on addresses.
        for (const auto& object : ordered)
            if (members.count(object.get()) && !object->uniqueIdentifier().empty())
                identifiers.push_back(object->uniqueIdentifier());
        m_backgroundObjectUniqueIdentifiersToRemove = std::move(identifiers);
    }
}

std::shared_ptr<MNDocument> MNGeneratedBackgroundRemoval::removeBackgroundIfNecessaryFromOriginalPreviewDocument(
    const std::shared_ptr<MNDocument>& document, bool shouldTryToRemoveBackground) const
{
    if (!shouldTryToRemoveBackground || !m_backgroundObjectUniqueIdentifiersToRemove || !document)
        return document;
    // Objects are removed from the copy alone, so the original preview stays whole. This relies on
    // the copied objects keeping their identifiers.
    auto copy = std::dynamic_pointer_cast<MNDocument>(document->copy());
    if (!copy)
        return document;
    const auto container = copy->primaryObjectsContainer();
    if (!container)
        return copy;
    MNBaseObjectList found;
    std::set<const MNBaseObject*> seen;
    for (const std::string& identifier : *m_backgroundObjectUniqueIdentifiersToRemove)
        if (auto object = container->objectWithUniqueIdentifier(identifier))
            if (seen.insert(object.get()).second)
                found.push_back(object);
    if (!found.empty())
        container->removeObjects(found);
    return copy;
}
