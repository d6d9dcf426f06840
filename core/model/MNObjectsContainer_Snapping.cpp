// The snapping solver: while things are dragged, the canvas asks for the extra delta that lays
// some of the dragged geometry onto static geometry (objects, canvas lines, ruler guides, the
// smart grid), with display records as feedback. The static list is prioritised once per drag
// (coinciding geometry merged into buckets that raise its weight, heavy foreign groups left
// out) and then only paired on every mouse move.

#include "core/model/MNObjectsContainer.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNBaseSnappingGeometry.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLineSnappingDisplayGeometry.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/model/MNPointSnappingDisplayGeometry.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/model/MNSnappingMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

using namespace MNSnappingMath;

namespace {
using Geometry = MNBaseSnappingGeometry;

std::shared_ptr<MNLineSnappingGeometry> containerLine(const std::shared_ptr<platform::Object>& container,
                                                      std::string identifier, platform::Point start, platform::Point end)
{
    auto line = Geometry::createWithRepresentedObject<MNLineSnappingGeometry>(container, std::move(identifier));
    line->setStartAndEndPoint(start, end);
    line->setSupportsDistanceBasedSnapping(false);
    return line;
}

const MNBaseObject* objectOf(const Geometry& geometry)
{
    return dynamic_cast<const MNBaseObject*>(geometry.representedObject().get());
}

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
        const platform::Point p = add(static_cast<const MNPointSnappingGeometry&>(dragging).point(), o);
        if (staticGeometry.kind() == Geometry::Kind::Line) {
            const auto& s = static_cast<const MNLineSnappingGeometry&>(staticGeometry);
            display.push_back(lineThrough({p, s.startPoint(), s.endPoint()}));
        }
        display.push_back(MNPointSnappingDisplayGeometry::create("Point " + names, p));
        return;
    }
    if (dragging.kind() != Geometry::Kind::Line)
        return;
    const auto& m = static_cast<const MNLineSnappingGeometry&>(dragging);
    const platform::Point ms = add(m.startPoint(), o);
    const platform::Point me = add(m.endPoint(), o);
    switch (staticGeometry.kind()) {
    case Geometry::Kind::Point: {
        const platform::Point q = static_cast<const MNPointSnappingGeometry&>(staticGeometry).point();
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
} // namespace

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
    std::unordered_set<const MNBaseObject*> excluded;
    for (const auto& object : exceptObjects)
        excluded.insert(object.get());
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
    const std::shared_ptr<platform::Object>& object, MNDocumentCanvasView* canvas,
    const std::shared_ptr<MNDocumentCanvasViewHandle>& handle,
    const std::optional<MNBaseObjectList>& onlyAllowingObjectsAndSubObjects) const
{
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
            copy->setPriority(copy->priority() * 0.75f);
            geometry.push_back(std::move(copy));
        }
    }
    if (edited && canvas) {
        if (auto own = edited->snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(*canvas, handle);
            own && !own->empty())
            geometry.insert(geometry.end(), own->begin(), own->end());
    }
    return geometry;
}

void MNObjectsContainer::beginSnappingForDrag()
{
    if (m_beginCalledBeforeCalculatingDeltaForSnappingGeometry)
        return;
    m_beginCalledBeforeCalculatingDeltaForSnappingGeometry = true;
    m_hasCachedPrioritizedStaticGeometryForSnapping = false;
    m_cachedPrioritizedStaticGeometryForSnapping.clear();
    m_cachedPrioritizedStaticGeometryPrioritiesForSnapping.clear();
}

void MNObjectsContainer::endSnappingForDrag()
{
    if (!m_beginCalledBeforeCalculatingDeltaForSnappingGeometry)
        return;
    m_beginCalledBeforeCalculatingDeltaForSnappingGeometry = false;
    m_hasCachedPrioritizedStaticGeometryForSnapping = false;
    m_cachedPrioritizedStaticGeometryForSnapping.clear();
    m_cachedPrioritizedStaticGeometryPrioritiesForSnapping.clear();
}

void MNObjectsContainer::prioritizeStaticGeometry(const MNSnappingGeometryList& draggingGeometry,
                                                  MNSnappingGeometryList staticList, MNSnappingGeometryList& prioritized,
                                                  std::vector<float>& priorities) const
{
    // Groups are told apart by identity; nullptr stands for "no enclosing group".
    using GroupKey = const MNGroupObject*;
    std::unordered_set<GroupKey> draggedGroups;
    for (const auto& geometry : draggingGeometry)
        if (geometry)
            if (const MNBaseObject* object = objectOf(*geometry))
                draggedGroups.insert(object->enclosingGroupObject().get());

    struct Entry {
        std::shared_ptr<Geometry> geometry;
        std::shared_ptr<MNGroupObject> group;
        bool isObject;
    };
    std::vector<Entry> entries;
    entries.reserve(staticList.size());
    std::unordered_map<GroupKey, std::int64_t> census;
    for (auto& geometry : staticList) {
        if (!geometry)
            continue;
        Entry entry{std::move(geometry), nullptr, false};
        if (const MNBaseObject* object = objectOf(*entry.geometry)) {
            entry.isObject = true;
            entry.group = object->enclosingGroupObject();
            ++census[entry.group.get()];
        }
        entries.push_back(std::move(entry));
    }
    const auto isHeavy = [&](GroupKey group) {
        return census[group] > kHeavyGroupGeometryCount && !draggedGroups.count(group);
    };

    // Buckets of coinciding geometry, in order of first admission.
    struct Bucket {
        std::vector<const Entry*> members;
    };
    std::vector<Bucket> buckets;
    std::unordered_map<std::string, std::size_t> bucketIndex;
    for (const Entry& entry : entries) {
        if (entry.isObject) {
            GroupKey group = entry.group.get();
            if (isHeavy(group) || (group && !group->visible()) ||
                (m_snappingGroupMode == 2 && !draggedGroups.count(group)))
                continue;
        }
        const std::optional<std::string> key = entry.geometry->similarityHashInformation();
        if (!key) {
            // Without a key nothing coincides with it.
            buckets.push_back(Bucket{{&entry}});
            continue;
        }
        auto [it, inserted] = bucketIndex.try_emplace(*key, buckets.size());
        if (inserted)
            buckets.emplace_back();
        buckets[it->second].members.push_back(&entry);
    }

    prioritized.clear();
    priorities.clear();
    prioritized.reserve(entries.size());
    priorities.reserve(entries.size());
    for (const Bucket& bucket : buckets) {
        bool allSimilar = true;
        for (std::size_t i = 0; i < bucket.members.size() && allSimilar; ++i)
            for (std::size_t j = 0; j < bucket.members.size() && allSimilar; ++j)
                if (i != j && !bucket.members[i]->geometry->isSimilarToGeometry(*bucket.members[j]->geometry))
                    allSimilar = false;
        const float factor = allSimilar ? static_cast<float>(bucket.members.size()) : 0.0f;
        for (const Entry* entry : bucket.members) {
            float priority = factor;
            if (entry->isObject && m_snappingGroupMode == 1 && !draggedGroups.count(entry->group.get()))
                priority = 10.0f / static_cast<float>(census[entry->group.get()]) + 0.2f;
            prioritized.push_back(entry->geometry);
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
    if (displayGeometry)
        *displayGeometry = MNSnappingDisplayGeometryList();
    if (!m_snappingEnabled)
        return platform::Point(0, 0);

    const float threshold = zoomFactor > 0 ? m_snappingThreshold / zoomFactor : m_snappingThreshold;

    MNSnappingGeometryList freshList;
    std::vector<float> freshPriorities;
    const MNSnappingGeometryList* prioritized = &freshList;
    const std::vector<float>* priorities = &freshPriorities;
    if (m_hasCachedPrioritizedStaticGeometryForSnapping) {
        prioritized = &m_cachedPrioritizedStaticGeometryForSnapping;
        priorities = &m_cachedPrioritizedStaticGeometryPrioritiesForSnapping;
    } else {
        MNSnappingGeometryList staticList = staticSet ? *staticSet : MNSnappingGeometryList();
        if (!forceDisableGridSnapping && m_snapToGrid && m_grid) {
            const auto gridGeometry = m_grid->snappingGeometry();
            staticList.insert(staticList.end(), gridGeometry.begin(), gridGeometry.end());
        }
        if (!forceDisableSnappingToCanvasBorders && m_snapToCanvasBorders) {
            const auto lines = canvasBorderSnappingGeometry();
            staticList.insert(staticList.end(), lines.begin(), lines.end());
        }
        if (!forceDisableRulerGuideSnapping) {
            const auto lines = rulerGuideSnappingGeometry();
            staticList.insert(staticList.end(), lines.begin(), lines.end());
        }
        prioritizeStaticGeometry(draggingGeometry, std::move(staticList), freshList, freshPriorities);
        if (m_beginCalledBeforeCalculatingDeltaForSnappingGeometry) {
            m_cachedPrioritizedStaticGeometryForSnapping = std::move(freshList);
            m_cachedPrioritizedStaticGeometryPrioritiesForSnapping = std::move(freshPriorities);
            m_hasCachedPrioritizedStaticGeometryForSnapping = true;
            prioritized = &m_cachedPrioritizedStaticGeometryForSnapping;
            priorities = &m_cachedPrioritizedStaticGeometryPrioritiesForSnapping;
        }
    }

    // Candidates: every free pairing that is near enough and weighs enough.
    const float minimumPriority = 0.8f - 0.8f * m_snappingAggressiveness;
    std::vector<Candidate> candidates;
    for (const auto& moving : draggingGeometry) {
        if (!moving)
            continue;
        const float movingPriority = moving->priority();
        for (std::size_t i = 0; i < prioritized->size(); ++i) {
            const Geometry& staticGeometry = *(*prioritized)[i];
            platform::Point d;
            float factor = 0;
            if (!staticGeometry.canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
                    *moving, delta, platform::Point(0, 0), &d, &factor))
                continue;
            const float distance = length(d);
            if (!(distance < threshold))
                continue;
            const float combined = (*priorities)[i] * factor * staticGeometry.priority() * movingPriority;
            if (!(combined >= minimumPriority))
                continue;
            const float score = (1.0f / distance) * (combined * 0.1f + 1.0f);
            candidates.push_back(Candidate{moving.get(), &staticGeometry, d, score});
        }
    }
    if (candidates.empty())
        return platform::Point(0, 0);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });

    const Candidate& best = candidates.front();
    platform::Point correction = best.snapDelta;
    std::vector<const Candidate*> chosen{&best};

    // Second axis: slide along the first snap line onto a second match.
    const MNLineSnappingGeometry* snapLine = nullptr;
    if (best.staticGeometry->kind() == Geometry::Kind::Line)
        snapLine = static_cast<const MNLineSnappingGeometry*>(best.staticGeometry);
    else if (best.dragging->kind() == Geometry::Kind::Line)
        snapLine = static_cast<const MNLineSnappingGeometry*>(best.dragging);
    const platform::Point direction =
        snapLine ? subtract(snapLine->startPoint(), snapLine->endPoint()) : platform::Point(0, 0);
    bool secondAxisOpen = snapLine != nullptr;
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const Candidate& candidate = candidates[i];
        platform::Point r;
        float ignored = 0;
        if (!candidate.staticGeometry
                 ->canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
                     *candidate.dragging, add(delta, correction), direction, &r, &ignored))
            continue;
        if (secondAxisOpen) {
            if (std::fabs(r.x) > 0.01 || std::fabs(r.y) > 0.01) {
                if (!(r.x * r.x + r.y * r.y < static_cast<double>(threshold) * threshold))
                    continue;
                correction = subtract(correction, r);
                secondAxisOpen = false;
            }
            chosen.push_back(&candidate);
        } else if (std::fabs(r.x) < 0.1 && std::fabs(r.y) < 0.1) {
            chosen.push_back(&candidate);
        }
    }

    MNSnappingDisplayGeometryList display;
    if (secondAxisOpen && m_distanceSnappingEnabled) {
        DistanceSnappingAnswer spacing =
            distanceSnappingAlongDirection(direction, add(delta, correction), draggingGeometry, *prioritized);
        const platform::Point q = spacing.correction;
        if (q.x * q.x + q.y * q.y < static_cast<double>(threshold) * threshold) {
            correction = subtract(correction, q);
            display.insert(display.end(), spacing.markers.begin(), spacing.markers.end());
        }
    }

    if (displayGeometry) {
        const platform::Point offset = add(delta, correction);
        for (const Candidate* candidate : chosen)
            appendDisplayForPairing(*candidate->dragging, *candidate->staticGeometry, offset, display);
        *displayGeometry = std::move(display);
    }
    return correction;
}
