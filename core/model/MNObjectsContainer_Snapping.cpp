// The snapping solver: while things are dragged, the canvas asks for the extra delta that lays
// some of the dragged geometry onto static geometry (objects, canvas lines, ruler guides, the
// smart grid), with display records as feedback. The static list is prioritised once per drag
// (coinciding geometry merged into buckets that raise its weight, heavy foreign groups left
// out) and then only paired on every mouse move.

#include "core/model/MNObjectsContainer.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNBaseSnappingGeometry.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLineSnappingDisplayGeometry.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/model/MNPointSnappingDisplayGeometry.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/model/MNSnappingGeometryAxisIndex.h"
#include "core/model/MNSnappingMath.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

using namespace MNSnappingMath;

namespace {
using Geometry = MNBaseSnappingGeometry;

// Works out the correction that is added to a drag's delta so that the dragged geometry meets
// static geometry. Static geometry from objects, grid, canvas lines and guides is first reduced to
// two parallel lists, the geometry and its weights, with coinciding items found through hashed
// keys. Each dragged geometry is then paired with that list, the best scoring pair fixes the first
// axis, and a second pair or an even spacing may fix the other one. Between begin and end the two
// lists and an index over them are cached; outside that bracket every call rebuilds them.
std::shared_ptr<MNLineSnappingGeometry> containerLine(const std::shared_ptr<platform::Object>& container,
                                                      std::string identifier, platform::Point start, platform::Point end)
{
    auto line = Geometry::createWithRepresentedObject<MNLineSnappingGeometry>(container, std::move(identifier));
    line->setStartAndEndPoint(start, end);
    line->setSupportsDistanceBasedSnapping(false);
    return line;
}

// Gives null when the geometry represents nothing or something other than an MNBaseObject; callers
// use that to recognise geometry that belongs to no object.
const MNBaseObject* objectOf(const Geometry& geometry)
{
    return dynamic_cast<const MNBaseObject*>(geometry.representedObject().get());
}

// One possible snap. The pointers are borrowed from the dragging list and the prioritised list, so
// candidates must not outlive either or survive a change to them.
struct Candidate {
    const Geometry* dragging;
    const Geometry* staticGeometry;
    platform::Point snapDelta;
    float score;
};

// The feedback for one chosen pairing, the moved dragging geometry at offset o.
void appendDisplayForPairing(const Geometry& dragging, const Geometry& staticGeometry, platform::Point o,
                             MNSnappingDisplayGeometryList& display)
{
    const std::string names = staticGeometry.displayName() + " " + dragging.displayName();
    const auto lineThrough = [&](const std::vector<platform::Point>& points) {
        auto line = MNLineSnappingDisplayGeometry::create("Line " + names);
        line->setStartAndEndPointsFromPointsArray(points);
        return line;
    };
    if (dragging.kind() == Geometry::Kind::Point) {
        // The point is shown where it ends up after snapping, not where the drag delta alone would
        // put it.
        const platform::Point p = add(static_cast<const MNPointSnappingGeometry&>(dragging).point(), o);
        if (staticGeometry.kind() == Geometry::Kind::Line) {
            const auto& s = static_cast<const MNLineSnappingGeometry&>(staticGeometry);
            // The moved point is included so that the drawn line reaches it even when it snapped
            // beyond the end of the static line.
            display.push_back(lineThrough({p, s.startPoint(), s.endPoint()}));
        }
        display.push_back(MNPointSnappingDisplayGeometry::create("Point " + names, p));
        return;
    }
    // Other kinds of dragged geometry can still snap, but leave no feedback.
    if (dragging.kind() != Geometry::Kind::Line)
        return;
    const auto& m = static_cast<const MNLineSnappingGeometry&>(dragging);
    const platform::Point ms = add(m.startPoint(), o);
    const platform::Point me = add(m.endPoint(), o);
    switch (staticGeometry.kind()) {
    case Geometry::Kind::Point: {
        const platform::Point q = static_cast<const MNPointSnappingGeometry&>(staticGeometry).point();
        // The marker sits on the static point, and the line below is drawn through it and both
        // ends of the moved line.
        display.push_back(MNPointSnappingDisplayGeometry::create("Point " + names, q));
        display.push_back(lineThrough({ms, me, q}));
        break;
    }
    case Geometry::Kind::Line: {
        const auto& s = static_cast<const MNLineSnappingGeometry&>(staticGeometry);
        display.push_back(lineThrough({ms, me, s.startPoint(), s.endPoint()}));
        break;
    }
    case Geometry::Kind::Circle:
        display.push_back(lineThrough({ms, me}));
        break;
    case Geometry::Kind::Base:
        break;
    }
}
// Buckets by similarity key without a string per geometry: keys are written into fixed slots
// and found again through an open-addressing table. A key too long for a slot (coordinates
// far beyond any canvas) gets a bucket of its own.
class SimilarityKeyTable {
public:
    explicit SimilarityKeyTable(std::size_t expected)
    {
        // The capacity is a power of two because slots are picked with a bit mask, and at least
        // twice the expected count to keep probe runs short. For 10 expected keys it grows from 16
        // to 32.
        std::size_t capacity = 16;
        while (capacity < expected * 2)
            capacity *= 2;
        m_slots.assign(capacity, kEmpty);
        m_keys.reserve(expected);
    }

    // The bucket of the geometry's key; `fresh` (and a new bucket) when the key is new or absent.
    std::uint32_t bucketFor(const Geometry& geometry, std::uint32_t fresh)
    {
        Key key;
        const std::size_t length = geometry.writeSimilarityHashInformation(key.text.data(), key.text.size());
        // Such geometry is not recorded, so nothing later can join its bucket.
        if (length == 0 || length > key.text.size())
            return fresh;
        key.size = static_cast<std::uint8_t>(length);
        key.hash = std::hash<std::string_view>()(std::string_view(key.text.data(), length));
        const std::size_t mask = m_slots.size() - 1;
        // Linear probing that wraps at the end of the table. It terminates because at least half
        // of the slots are kept empty.
        for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
            const std::uint32_t index = m_slots[at];
            if (index == kEmpty) {
                if (m_keys.size() * 2 >= m_slots.size())
                    return fresh; // full (more keys than expected): no merging beyond this point
                key.bucket = fresh;
                m_slots[at] = static_cast<std::uint32_t>(m_keys.size());
                m_keys.push_back(key);
                return fresh;
            }
            const Key& other = m_keys[index];
            // The hash and size are compared first as a cheap filter; the characters decide, so
            // two keys with colliding hashes do not share a bucket.
            if (other.hash == key.hash && other.size == key.size &&
                std::equal(key.text.begin(), key.text.begin() + length, other.text.begin()))
                return other.bucket;
        }
    }

private:
    // Marks a free slot. Used slots hold a position in m_keys, not a bucket number, as the two
    // drift apart once a geometry is given a bucket without being recorded.
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Key {
        // The array is left uninitialised beyond the written length, which is why hashing and
        // comparing both stop at size.
        std::array<char, 56> text;
        std::uint8_t size = 0;
        std::uint32_t bucket = 0;
        std::size_t hash = 0;
    };
    std::vector<std::uint32_t> m_slots;
    std::vector<Key> m_keys;
};
} // namespace

// The four edges and the two centre lines of the canvas, with y growing upwards: the top border
// lies at y = height.
MNSnappingGeometryList MNObjectsContainer::canvasBorderSnappingGeometry()
{
    const double w = m_size.width, h = m_size.height;
    const auto container = std::static_pointer_cast<platform::Object>(self());
    MNSnappingGeometryList lines{
        containerLine(container, "BorderLeft", {0, 0}, {0, h}),
        containerLine(container, "BorderBottom", {0, 0}, {w, 0}),
        containerLine(container, "BorderRight", {w, 0}, {w, h}),
        containerLine(container, "BorderTop", {0, h}, {w, h}),
        containerLine(container, "Mid X", {w / 2, 0}, {w / 2, h}),
        containerLine(container, "Mid Y", {0, h / 2}, {w, h / 2}),
    };
    // Fully transparent, so these lines take part in snapping without a visible colour of their
    // own.
    for (auto& line : lines)
        line->setColor(platform::Color::rgb(0, 0, 0, 0));
    return lines;
}

MNSnappingGeometryList MNObjectsContainer::rulerGuideSnappingGeometry()
{
    const double w = m_size.width, h = m_size.height;
    const auto container = std::static_pointer_cast<platform::Object>(self());
    MNSnappingGeometryList lines;
    for (const auto& guide : m_rulerGuides) {
        if (!guide)
            continue;
        const double p = guide->position();
        const std::string identifier = "Ruler Guide " + std::to_string(guide->serialNumber());
        // When isHorizontal() holds, the position is an x coordinate and the line runs over the
        // full height at that x. Otherwise it is a y coordinate and the line runs over the full
        // width.
        if (guide->isHorizontal())
            lines.push_back(containerLine(container, identifier, {p, 0}, {p, h}));
        else
            lines.push_back(containerLine(container, identifier, {0, p}, {w, p}));
    }
    return lines;
}

MNSnappingGeometryList MNObjectsContainer::snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects(
    const MNBaseObjectList& exceptObjects, const std::optional<MNBaseObjectList>& onlyAllowingObjects) const
{
    // Compared by identity: a sub-object is left out when it is itself in the list, not because
    // its group is.
    std::unordered_set<const MNBaseObject*> excluded;
    for (const auto& object : exceptObjects)
        excluded.insert(object.get());
    // A given list replaces the container's own objects entirely, while an empty optional means no
    // restriction. A list that is present but empty therefore yields no geometry.
    const MNBaseObjectList source = onlyAllowingObjects ? *onlyAllowingObjects : allObjectsIncludingSubObjects();
    MNSnappingGeometryList geometry;
    for (const auto& object : source) {
        if (!object || excluded.count(object.get()) || !object->visible())
            continue;
        auto own = object->snappingGeometry();
        geometry.insert(geometry.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
        // Dropped whole rather than cut: a cut list would snap to an arbitrary part of the canvas.
        if (geometry.size() > kMaximumStaticSnappingGeometryCount)
            return {};
    }
    return geometry;
}

MNSnappingGeometryList
MNObjectsContainer::staticSnappingGeometryForSingleObjectsModeForObjectInCanvasForDraggingHandleOnlyAllowingObjectsAndSubObjects(
    const std::shared_ptr<platform::Object>& object, MNDocumentCanvasViewServices* canvas,
    const std::shared_ptr<MNDocumentCanvasViewHandle>& handle,
    const std::optional<MNBaseObjectList>& onlyAllowingObjectsAndSubObjects) const
{
    // Null when the object is not an MNBaseObject; then nothing is excluded and no geometry of its
    // own is added.
    auto edited = std::dynamic_pointer_cast<MNBaseObject>(object);
    MNSnappingGeometryList geometry;
    if (m_snapToObjects) {
        MNBaseObjectList except;
        if (edited)
            except.push_back(edited);
        // Scaled on copies: objects may hand out the same geometry again on the next call.
        for (const auto& original : snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects(
                 except, onlyAllowingObjectsAndSubObjects)) {
            auto copy = platform::copyAs<MNBaseSnappingGeometry>(*original);
            // Puts other objects behind the edited object's own geometry. With the remaining
            // factors at 1, a lone line of priority 1 now weighs 0.75 and misses the limit of 0.8
            // that applies at aggressiveness 0, while two coinciding ones weigh 1.5 and pass.
            copy->setPriority(copy->priority() * 0.75f);
            geometry.push_back(std::move(copy));
        }
    }
    if (edited && canvas) {
        // Added at full priority, and also when snapping to objects is switched off.
        if (auto own = edited->snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(*canvas, handle);
            own && !own->empty())
            geometry.insert(geometry.end(), own->begin(), own->end());
    }
    return geometry;
}

// Opens the bracket in which static geometry is cached. Calls are not counted: a second begin
// changes nothing and keeps the cache, and a single end closes the bracket.
void MNObjectsContainer::beginSnappingForDrag()
{
    if (m_beginCalledBeforeCalculatingDeltaForSnappingGeometry)
        return;
    m_beginCalledBeforeCalculatingDeltaForSnappingGeometry = true;
    // Nothing is computed here. The first delta request after this fills the cache.
    m_hasCachedPrioritizedStaticGeometryForSnapping = false;
    m_cachedPrioritizedStaticGeometryForSnapping.clear();
    m_cachedPrioritizedStaticGeometryPrioritiesForSnapping.clear();
    m_cachedPrioritizedStaticGeometryIndexForSnapping.reset();
}

void MNObjectsContainer::endSnappingForDrag()
{
    if (!m_beginCalledBeforeCalculatingDeltaForSnappingGeometry)
        return;
    m_beginCalledBeforeCalculatingDeltaForSnappingGeometry = false;
    m_hasCachedPrioritizedStaticGeometryForSnapping = false;
    m_cachedPrioritizedStaticGeometryForSnapping.clear();
    m_cachedPrioritizedStaticGeometryPrioritiesForSnapping.clear();
    // The index is addressed by positions in the cached list, so list, weights and index are
    // dropped together.
    m_cachedPrioritizedStaticGeometryIndexForSnapping.reset();
}

// Filters the static geometry and writes the survivors with one weight each, at matching positions
// in the two outputs. The output list must not be one of the input lists: it is cleared while
// entries still point into them. The census comes first because whether a group is heavy depends
// on its complete count.
void MNObjectsContainer::prioritizeStaticGeometry(const MNSnappingGeometryList& draggingGeometry,
                                                  const std::vector<const MNSnappingGeometryList*>& staticLists,
                                                  MNSnappingGeometryList& prioritized, std::vector<float>& priorities) const
{
    // Groups are told apart by identity; nullptr stands for "no enclosing group".
    using GroupKey = const MNGroupObject*;
    // A dragged object without a group adds nullptr, which marks the ungrouped objects as a
    // dragged group too.
    std::unordered_set<GroupKey> draggedGroups;
    for (const auto& geometry : draggingGeometry)
        if (geometry)
            if (const MNBaseObject* object = objectOf(*geometry))
                draggedGroups.insert(object->enclosingGroupObject().get());

    // One census slot per group; the entries refer to their slot.
    struct GroupSlot {
        // Holding the group keeps its address from being reused during the census, so the raw
        // pointer stays a valid key. It is null for the slot shared by all ungrouped objects.
        std::shared_ptr<MNGroupObject> group;
        std::int64_t count = 0;
        bool dragged = false;
    };
    std::vector<GroupSlot> groups;
    std::unordered_map<GroupKey, std::uint32_t> groupIndex;
    constexpr std::uint32_t kNoObject = UINT32_MAX;
    struct Entry {
        // Points at the element in the caller's list, which saves a reference count change per
        // geometry but requires the lists to stay untouched until the function ends.
        const std::shared_ptr<Geometry>* geometry;
        std::uint32_t group;
    };
    std::size_t total = 0;
    // Null lists are allowed, since a caller may have no static set to offer.
    for (const MNSnappingGeometryList* list : staticLists)
        total += list ? list->size() : 0;
    std::vector<Entry> entries;
    entries.reserve(total);
    // Objects hand out several geometries in a row: look each object up once.
    const platform::Object* lastOwner = nullptr;
    std::uint32_t lastGroup = kNoObject;
    for (const MNSnappingGeometryList* list : staticLists) {
        if (!list)
            continue;
        for (const auto& geometry : *list) {
            if (!geometry)
                continue;
            const platform::Object* owner = geometry->representedObject().get();
            // Geometry without an owner is never matched to the previous entry and keeps
            // kNoObject. So does geometry whose owner is not an MNBaseObject, and the group rules
            // below then do not apply to it.
            if (!owner || owner != lastOwner) {
                lastOwner = owner;
                lastGroup = kNoObject;
                if (const auto* object = owner ? dynamic_cast<const MNBaseObject*>(owner) : nullptr) {
                    std::shared_ptr<MNGroupObject> group = object->enclosingGroupObject();
                    auto [it, inserted] = groupIndex.try_emplace(group.get(), static_cast<std::uint32_t>(groups.size()));
                    if (inserted)
                        groups.push_back(GroupSlot{group, 0, draggedGroups.count(group.get()) > 0});
                    lastGroup = it->second;
                }
            }
            if (lastGroup != kNoObject)
                ++groups[lastGroup].count;
            entries.push_back(Entry{&geometry, lastGroup});
        }
    }

    // Admission into buckets of coinciding geometry, buckets in order of first admission.
    std::vector<std::uint32_t> bucketOfEntry(entries.size(), UINT32_MAX);
    std::vector<std::uint32_t> bucketSizes;
    SimilarityKeyTable keys(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.group != kNoObject) {
            const GroupSlot& slot = groups[entry.group];
            // The nullptr slot is judged like any group: while something inside a group is
            // dragged, the ungrouped geometry is left out as a whole if there is too much of it.
            const bool heavy = slot.count > kHeavyGroupGeometryCount && !slot.dragged;
            // In mode 2 object geometry is admitted just from the groups being dragged; entries
            // without an object still pass.
            if (heavy || (slot.group && !slot.group->visible()) || (m_snappingGroupMode == 2 && !slot.dragged))
                continue;
        }
        const std::uint32_t bucket = keys.bucketFor(**entry.geometry, static_cast<std::uint32_t>(bucketSizes.size()));
        // Getting back the proposed number means that a new bucket was opened, so its counter has
        // to be added before it is incremented.
        if (bucket == bucketSizes.size())
            bucketSizes.push_back(0);
        bucketOfEntry[i] = bucket;
        ++bucketSizes[bucket];
    }

    // The members of each bucket, in admission order, laid out bucket after bucket.
    std::vector<std::uint32_t> bucketStart(bucketSizes.size() + 1, 0);
    // Running sums: bucket sizes 2, 1 and 3 give the starts 0, 2, 3 and 6. The last value is the
    // number of admitted entries, which is 0 when there are no buckets.
    for (std::size_t b = 0; b < bucketSizes.size(); ++b)
        bucketStart[b + 1] = bucketStart[b] + bucketSizes[b];
    std::vector<std::uint32_t> order(bucketStart.back());
    {
        // A write position per bucket, advanced as entries are placed, so that bucketStart itself
        // stays intact for the loop below.
        std::vector<std::uint32_t> fill(bucketStart.begin(), bucketStart.end() - 1);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (bucketOfEntry[i] != UINT32_MAX)
                order[fill[bucketOfEntry[i]]++] = static_cast<std::uint32_t>(i);
    }

    prioritized.clear();
    priorities.clear();
    prioritized.reserve(order.size());
    priorities.reserve(order.size());
    for (std::size_t b = 0; b < bucketSizes.size(); ++b) {
        const std::uint32_t first = bucketStart[b], last = bucketStart[b + 1];
        // An equal key is merely a hint; the geometries confirm it pair by pair, asked in both
        // directions, until one disagrees.
        bool allSimilar = true;
        for (std::uint32_t i = first; i < last && allSimilar; ++i)
            for (std::uint32_t j = first; j < last && allSimilar; ++j)
                if (i != j && !(*entries[order[i]].geometry)->isSimilarToGeometry(**entries[order[j]].geometry))
                    allSimilar = false;
        // Three coinciding lines weigh 3 each and a line on its own weighs 1. A bucket whose
        // members are not all similar weighs 0, which passes the later limit just when that limit
        // has dropped to 0.
        const float factor = allSimilar ? static_cast<float>(last - first) : 0.0f;
        for (std::uint32_t i = first; i < last; ++i) {
            const Entry& entry = entries[order[i]];
            float priority = factor;
            // In mode 1 object geometry outside the dragged groups is weighed by the size of its
            // group instead: a group of 10 gives 1.2 for each member, one of 40 gives 0.45. This
            // replaces the bucket factor.
            if (entry.group != kNoObject && m_snappingGroupMode == 1 && !groups[entry.group].dragged)
                priority = 10.0f / static_cast<float>(groups[entry.group].count) + 0.2f;
            prioritized.push_back(*entry.geometry);
            priorities.push_back(priority);
        }
    }
}

platform::Point MNObjectsContainer::
    deltaOfSnappingGeometryWithDeltaToStaticSetOfSnappingGeometryWithZoomFactorWithReturnSnappingGeometryForDisplayForSingleObjectModeForceDisableSnappingToCanvasBordersForceDisableRulerGuideSnappingForceDisableGridSnapping(
        const MNSnappingGeometryList& draggingGeometry, platform::Point delta, const MNSnappingGeometryList* staticSet,
        float zoomFactor, MNSnappingDisplayGeometryList* displayGeometry, bool, bool forceDisableSnappingToCanvasBorders,
        bool forceDisableRulerGuideSnapping, bool forceDisableGridSnapping)
{
    // Emptied up front so that the early returns leave no feedback from an earlier mouse move.
    if (displayGeometry)
        *displayGeometry = MNSnappingDisplayGeometryList();
    if (!m_snappingEnabled)
        return platform::Point(0, 0);

    // The threshold shrinks as the view is enlarged, keeping the pull equal on screen: 8 at zoom 2
    // becomes 4 canvas units. A zoom of 0 or less leaves it unscaled.
    const float threshold = zoomFactor > 0 ? m_snappingThreshold / zoomFactor : m_snappingThreshold;

    MNSnappingGeometryList freshList;
    std::vector<float> freshPriorities;
    const MNSnappingGeometryList* prioritized = &freshList;
    const std::vector<float>* priorities = &freshPriorities;
    const MNSnappingGeometryAxisIndex* index = nullptr;
    // While the cache is in place, the static set and the flags that disable grid, borders or
    // guides are not looked at again. The values of the first call in the bracket hold until the
    // drag ends.
    if (m_hasCachedPrioritizedStaticGeometryForSnapping) {
        prioritized = &m_cachedPrioritizedStaticGeometryForSnapping;
        priorities = &m_cachedPrioritizedStaticGeometryPrioritiesForSnapping;
        index = m_cachedPrioritizedStaticGeometryIndexForSnapping.get();
    } else {
        MNSnappingGeometryList gridGeometry, canvasLines, guideLines;
        if (!forceDisableGridSnapping && m_snapToGrid && m_grid)
            gridGeometry = m_grid->snappingGeometry();
        if (!forceDisableSnappingToCanvasBorders && m_snapToCanvasBorders)
            canvasLines = canvasBorderSnappingGeometry();
        if (!forceDisableRulerGuideSnapping)
            guideLines = rulerGuideSnappingGeometry();
        // The order of these lists matters: it carries through to the candidates and settles ties
        // between equal scores.
        prioritizeStaticGeometry(draggingGeometry, {staticSet, &gridGeometry, &canvasLines, &guideLines}, freshList,
                                 freshPriorities);
        if (m_beginCalledBeforeCalculatingDeltaForSnappingGeometry) {
            m_cachedPrioritizedStaticGeometryForSnapping = std::move(freshList);
            m_cachedPrioritizedStaticGeometryPrioritiesForSnapping = std::move(freshPriorities);
            m_hasCachedPrioritizedStaticGeometryForSnapping = true;
            // Built after the move, from the member list rather than the local one, so that it
            // describes the list it is used with. The two pointers have to be redirected for the
            // same reason, as the local lists have been moved from.
            m_cachedPrioritizedStaticGeometryIndexForSnapping =
                std::make_shared<const MNSnappingGeometryAxisIndex>(m_cachedPrioritizedStaticGeometryForSnapping);
            prioritized = &m_cachedPrioritizedStaticGeometryForSnapping;
            priorities = &m_cachedPrioritizedStaticGeometryPrioritiesForSnapping;
            index = m_cachedPrioritizedStaticGeometryIndexForSnapping.get();
        }
    }

    // Candidates: every free pairing that is near enough and weighs enough.
    const float minimumPriority = 0.8f - 0.8f * m_snappingAggressiveness;
    std::vector<Candidate> candidates;
    // With the list of a drag cached, only the geometry that can lie within the threshold is
    // asked, in the list's order: the same candidates in the same order as asking all of it.
    const bool useIndex = index && index->size() == prioritized->size();
    std::vector<std::uint32_t> near;
    for (const auto& moving : draggingGeometry) {
        if (!moving)
            continue;
        const float movingPriority = moving->priority();
        // The weighing after an answer, the same for both walks.
        const auto weigh = [&](std::size_t i, const Geometry& staticGeometry, float staticPriority, platform::Point d,
                               float factor) {
            const float distance = length(d);
            // Strictly nearer than the threshold; the negated form also rejects a distance that is
            // NaN.
            if (!(distance < threshold))
                return;
            // All four factors multiply, so a zero in any of them brings the whole weight to zero.
            const float combined = (*priorities)[i] * factor * staticPriority * movingPriority;
            // The limit falls from 0.8 at aggressiveness 0 to 0.4 at 0.5 and 0 at 1.
            if (!(combined >= minimumPriority))
                return;
            // Nearness counts far more than weight: distance 2 with weight 1 scores 0.55, distance
            // 4 with weight 3 scores 0.325. An exact hit at distance 0 scores infinity and sorts
            // to the front.
            const float score = (1.0f / distance) * (combined * 0.1f + 1.0f);
            candidates.push_back(Candidate{moving.get(), &staticGeometry, d, score});
        };
        if (useIndex) {
            // Answered from the index's flat coordinates: no call through each geometry.
            index->candidatesForMovingGeometry(*moving, delta, threshold, near);
            const auto mover = MNSnappingGeometryAxisIndex::moverFor(*moving);
            for (const std::uint32_t i : near) {
                platform::Point d;
                float factor = 0;
                if (index->canSnap(i, mover, delta, &d, &factor))
                    weigh(i, index->geometry(i), index->priority(i), d, factor);
            }
            continue;
        }
        for (std::size_t i = 0; i < prioritized->size(); ++i) {
            const Geometry& staticGeometry = *(*prioritized)[i];
            platform::Point d;
            float factor = 0;
            // The zero vector asks for a snap that is not tied to any direction.
            if (staticGeometry.canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
                    *moving, delta, platform::Point(0, 0), &d, &factor))
                weigh(i, staticGeometry, staticGeometry.priority(), d, factor);
        }
    }
    if (candidates.empty())
        return platform::Point(0, 0);
    // Stable, so equal scores keep their pairing order and the chosen snap does not flip between
    // otherwise equal matches.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });

    const Candidate& best = candidates.front();
    platform::Point correction = best.snapDelta;
    std::vector<const Candidate*> chosen{&best};

    // Second axis: slide along the first snap line onto a second match.
    const MNLineSnappingGeometry* snapLine = nullptr;
    // The static line is preferred; the dragged one serves when the static side is a point or
    // circle. If neither is a line there is nothing to slide along, and the position counts as
    // settled.
    if (best.staticGeometry->kind() == Geometry::Kind::Line)
        snapLine = static_cast<const MNLineSnappingGeometry*>(best.staticGeometry);
    else if (best.dragging->kind() == Geometry::Kind::Line)
        snapLine = static_cast<const MNLineSnappingGeometry*>(best.dragging);
    const platform::Point direction =
        snapLine ? subtract(snapLine->startPoint(), snapLine->endPoint()) : platform::Point(0, 0);
    bool secondAxisOpen = snapLine != nullptr;
    // Starts at 1 because the front candidate has already been applied.
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const Candidate& candidate = candidates[i];
        platform::Point r;
        float ignored = 0;
        // Asked again with the first correction included, since the stored snapDelta was measured
        // before it. The direction restricts any further movement so that the first match is kept.
        if (!candidate.staticGeometry
                 ->canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
                     *candidate.dragging, add(delta, correction), direction, &r, &ignored))
            continue;
        if (secondAxisOpen) {
            // Anything up to 0.01 on both axes means the pair already fits after the first
            // correction; it joins the feedback and leaves the second axis open.
            if (std::fabs(r.x) > 0.01 || std::fabs(r.y) > 0.01) {
                // The limit is applied to this step alone, so the sum may exceed it: with a
                // threshold of 4, steps of 3 along x and 3 along y move the geometry by about
                // 4.24.
                if (!(r.x * r.x + r.y * r.y < static_cast<double>(threshold) * threshold))
                    continue;
                correction = subtract(correction, r);
                secondAxisOpen = false;
            }
            chosen.push_back(&candidate);
        } else if (std::fabs(r.x) < 0.1 && std::fabs(r.y) < 0.1) {
            // Once both axes are settled, pairs that fit within 0.1 are collected for display and
            // no longer influence the correction.
            chosen.push_back(&candidate);
        }
    }

    MNSnappingDisplayGeometryList display;
    // Even spacing is tried last, when a snap line exists but no pair used up the movement along
    // it. A match with real geometry thus takes precedence over spacing.
    if (secondAxisOpen && m_distanceSnappingEnabled) {
        DistanceSnappingAnswer spacing =
            distanceSnappingAlongDirection(direction, add(delta, correction), draggingGeometry, *prioritized);
        const platform::Point q = spacing.correction;
        // An answer outside the threshold is dropped together with its markers, so no spacing is
        // shown that was not applied.
        if (q.x * q.x + q.y * q.y < static_cast<double>(threshold) * threshold) {
            correction = subtract(correction, q);
            display.insert(display.end(), spacing.markers.begin(), spacing.markers.end());
        }
    }

    if (displayGeometry) {
        // All pairings are drawn with the final offset, including those chosen before the second
        // step changed the correction.
        const platform::Point offset = add(delta, correction);
        for (const Candidate* candidate : chosen)
            appendDisplayForPairing(*candidate->dragging, *candidate->staticGeometry, offset, display);
        *displayGeometry = std::move(display);
    }
    // The drag delta is not part of the result; the caller adds the two, as the feedback above
    // does.
    return correction;
}
