// One drag step against a canvas of 10,000 objects (40,000 static snapping points): the
// solver's first call of a drag (which prioritises the static list), a later call that reuses
// the drag's cached list, and a brute-force loop that asks every static geometry the free
// question for every dragging geometry and keeps the nearest. Points on both sides make "the
// nearest" and "the best" the same match, so each run checks that all three agree.

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPointSnappingGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The owner is passed as the represented object, so each corner geometry is tied to the box it
// came from, and the name tells the four corners of one box apart.
std::shared_ptr<MNPointSnappingGeometry> cornerPoint(const std::shared_ptr<platform::Object>& owner, const char* name,
                                                     double x, double y)
{
    auto point = MNBaseSnappingGeometry::createWithRepresentedObject<MNPointSnappingGeometry>(owner, name);
    point->setPoint({x, y});
    return point;
}

// A box that snaps by its four corners.
class CornerBox : public MNBaseObject {
public:
    platform::Rect rect;
    bool objectIsValid(std::string*) const override { return true; }
    // Builds four new geometries from the current rect on each call, so a list fetched earlier
    // does not follow a later change of rect. The box must already be owned by a shared_ptr,
    // because shared_from_this() needs an owner.
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> snappingGeometry() const override
    {
        auto self = std::const_pointer_cast<platform::Object>(shared_from_this());
        const double x0 = platform::rectMinX(rect), x1 = platform::rectMaxX(rect);
        const double y0 = platform::rectMinY(rect), y1 = platform::rectMaxY(rect);
        return {cornerPoint(self, "BottomLeft", x0, y0), cornerPoint(self, "BottomRight", x1, y0),
                cornerPoint(self, "TopRight", x1, y1), cornerPoint(self, "TopLeft", x0, y1)};
    }
};

struct Scene {
    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<CornerBox> dragged;
    MNSnappingGeometryList staticSet;
    MNSnappingGeometryList dragging;
    // Offset of the drag before any snapping; the geometries in dragging stay at the box's resting
    // place.
    platform::Point delta;
};

Scene makeScene()
{
    Scene scene;
    scene.canvas = MNObjectsContainer::create();
    scene.canvas->setSizeWithoutMovingObjects({10000, 10000});
    // With borders and grid off, the solver is left with the object corners that the brute-force
    // loop also looks at, so their answers can be compared.
    scene.canvas->setSnapToCanvasBorders(false);
    scene.canvas->setSnapToGrid(false);
    // The fixed seed repeats the same number sequence on every run. Unsigned arithmetic wraps, and
    // the top 24 bits divided by 2^24 give a value from 0 up to but not including 1.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    std::shared_ptr<CornerBox> target;
    MNBaseObjectList objects;
    for (int i = 0; i < 10000; ++i) {
        auto box = std::make_shared<CornerBox>();
        // Origins stay below 9800 and sides between 20 and 100, so every box ends below 9900,
        // inside the canvas.
        box->rect = platform::Rect(next() * 9800, next() * 9800, 20 + next() * 80, 20 + next() * 80);
        box->initWithObjectsContainerAndUniqueIdentifierIfAvailable(scene.canvas, std::nullopt);
        objects.push_back(box);
        if (i == 5000)
            target = box;
    }
    scene.dragged = std::make_shared<CornerBox>();
    // Starting at the origin makes the bottom-left corner land exactly at delta.
    scene.dragged->rect = platform::Rect(0, 0, 30, 30);
    scene.dragged->initWithObjectsContainerAndUniqueIdentifierIfAvailable(scene.canvas, std::nullopt);
    objects.push_back(scene.dragged);
    scene.canvas->setObjects(objects);
    // The dragged box is on the canvas too, so it is left out here; the other 10,000 boxes give
    // four corners each, 40,000 in all.
    scene.staticSet =
        scene.canvas->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects({scene.dragged}, std::nullopt);
    scene.dragging = scene.dragged->snappingGeometry();
    // The dragged box's bottom-left corner ends 1.3 right of and 0.7 below the target's top-right corner.
    scene.delta = platform::Point(platform::rectMaxX(target->rect) + 1.3, platform::rectMaxY(target->rect) - 0.7);
    return scene;
}

// Whether this measures a first or a later call depends on the caller, which opens and closes the
// drag around it.
platform::Point solve(Scene& scene)
{
    return scene.canvas
        ->deltaOfSnappingGeometryWithDeltaToStaticSetOfSnappingGeometryWithZoomFactorWithReturnSnappingGeometryForDisplayForSingleObjectModeForceDisableSnappingToCanvasBordersForceDisableRulerGuideSnappingForceDisableGridSnapping(
            scene.dragging, scene.delta, &scene.staticSet, 1, nullptr, false, false, false, false);
}

// Asks 4 x 40,000 = 160,000 questions and ignores the priority factor, so distance alone decides.
// On a tie the earlier match stays, and with no match the result is (0, 0).
platform::Point bruteForceNearest(const Scene& scene)
{
    float nearest = std::numeric_limits<float>::max();
    platform::Point best(0, 0);
    for (const auto& moving : scene.dragging) {
        for (const auto& fixed : scene.staticSet) {
            platform::Point d;
            float factor;
            if (!fixed->canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
                    *moving, scene.delta, {0, 0}, &d, &factor))
                continue;
            const float distance = std::sqrt(static_cast<float>(d.x * d.x + d.y * d.y));
            if (distance < nearest) {
                nearest = distance;
                best = d;
            }
        }
    }
    return best;
}

// A zero answer is rejected even when both sides agree, since it would mean that nothing snapped.
// The tolerance leaves room for rounding at coordinates near 10,000, where doubles are about 2e-12
// apart.
bool sameAnswer(platform::Point a, platform::Point b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && (a.x != 0 || a.y != 0);
}

// Built on the first call and then shared by the benchmarks, which call it before their timed
// loops.
Scene& sharedScene()
{
    static Scene scene = makeScene();
    return scene;
}

void BM_SnapFirstCallOfADrag(benchmark::State& state)
{
    Scene& scene = sharedScene();
    const platform::Point expected = bruteForceNearest(scene);
    platform::Point k;
    for (auto _ : state) {
        // Opening a new drag in each iteration keeps solve() from reusing the list of the previous
        // one; closing it is left out of the timing.
        scene.canvas->beginSnappingForDrag();
        k = solve(scene);
        state.PauseTiming();
        scene.canvas->endSnappingForDrag();
        state.ResumeTiming();
        benchmark::DoNotOptimize(k);
    }
    if (!sameAnswer(k, expected))
        state.SkipWithError("the solver and the brute-force loop disagree");
    state.counters["static"] = static_cast<double>(scene.staticSet.size());
}
BENCHMARK(BM_SnapFirstCallOfADrag)->Unit(benchmark::kMillisecond);

void BM_SnapCachedCallOfADrag(benchmark::State& state)
{
    Scene& scene = sharedScene();
    const platform::Point expected = bruteForceNearest(scene);
    scene.canvas->beginSnappingForDrag();
    // This untimed call prepares the cached list, so the loop times only later calls of the same
    // drag.
    platform::Point k = solve(scene);
    for (auto _ : state) {
        k = solve(scene);
        benchmark::DoNotOptimize(k);
    }
    // Closes the drag before the shared scene passes to another benchmark.
    scene.canvas->endSnappingForDrag();
    if (!sameAnswer(k, expected))
        state.SkipWithError("the solver and the brute-force loop disagree");
}
BENCHMARK(BM_SnapCachedCallOfADrag)->Unit(benchmark::kMillisecond);

void BM_SnapBruteForceNearest(benchmark::State& state)
{
    Scene& scene = sharedScene();
    platform::Point k;
    for (auto _ : state) {
        k = bruteForceNearest(scene);
        benchmark::DoNotOptimize(k);
    }
    // The corner lands 1.3 right of and 0.7 below its target, so the correction is (-1.3, 0.7),
    // about 1.48 long. This holds only while no other pair of corners is closer, which a new seed,
    // box count or size range could change.
    if (!sameAnswer(k, platform::Point(-1.3, 0.7)))
        state.SkipWithError("the brute-force loop missed the target corner");
}
BENCHMARK(BM_SnapBruteForceNearest)->Unit(benchmark::kMillisecond);

} // namespace
