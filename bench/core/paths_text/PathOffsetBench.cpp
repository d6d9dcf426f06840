// Offsetting a filled path of 10,000 cubic segments by 10: the offset map alone, the map applied
// through the undoable setters, and, as the baseline, Clipper's bare offset of the same outline
// flattened. Both must grow the outline by the same area (checked once before timing).

#include "core/helpers/HVPathsHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/UndoManager.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace {

// The ring has this many cubics, and its flattened form has its own point count, which the Clipper
// benchmark reports.
constexpr int kSegments = 10000;
constexpr double kDistance = 10;

// A closed wavy ring drawn counter-clockwise: 10,000 cubics, radius 1000 with 20 gentle
// ripples, so an offset of 10 never folds the outline.
platform::Path wavyRing()
{
    platform::MutablePath path;
    // The radius swings by 5 around 1000, 20 times a turn. The tightest hollow still has a radius
    // of curvature near 985, far above the offset of 10.
    auto at = [](double t) {
        const double r = 1000 + 5 * std::sin(t * 20);
        return platform::Point(r * std::cos(t), r * std::sin(t));
    };
    const double step = 2 * std::numbers::pi / kSegments;
    path.moveTo(at(0));
    for (int i = 0; i < kSegments; ++i) {
        const double t0 = i * step, t1 = (i + 1) * step;
        const platform::Point a = at(t0), b = at(t1);
        const platform::Point da = at(t0 + 1e-4), db = at(t1 - 1e-4);
        // A cubic follows a curve when each handle is a third of the derivative times the
        // parameter step. The difference over 1e-4 approximates the derivative, so k = 6.283e-4 /
        // 3 / 1e-4, about 2.09, stretches it to handle length. db lies before t1, so the second
        // handle points backwards without a change of sign.
        const double k = step / 3 / 1e-4;
        path.cubicTo(platform::Point(a.x + (da.x - a.x) * k, a.y + (da.y - a.y) * k),
                     platform::Point(b.x + (db.x - b.x) * k, b.y + (db.y - b.y) * k), b);
    }
    path.close();
    return path.path();
}

// Built afresh in each benchmark call, so a path changed by one run never reaches another.
struct Fixture {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = platform::UndoManager::create();
    std::shared_ptr<MNPathObject> path;
    ClipperLib::Paths flattened;

    Fixture()
    {
        undo->setGroupsByEvent(false);
        canvas->setUndoManager(undo);
        path = MNPathObject::create(canvas);
        canvas->addObject(path);
        path->convertFromPath(wavyRing());
        path->setPathMode(0);
        // The elements go through the mask transform before flattening. resultsAgree repeats these
        // steps with the same flatness on the grown path; otherwise the two areas could not be
        // compared.
        HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(
            flattened, HVPathsHelper::flattenedPathWithFlatness(
                           MNPathObject::convertPathElementsToPathRef(path->pathElements()).copyByTransforming(path->maskTransform()),
                           0.1f));
        // Drops what the setup registered, so the timed loops start with no undo actions.
        undo->removeAllActions();
    }
    ~Fixture() { canvas->teardown(); }
};

ClipperLib::Paths clipperOffset(const ClipperLib::Paths& paths)
{
    // The miter limit is 2. The arc tolerance matters to Clipper only for round joins, so it has
    // no effect with jtMiter.
    ClipperLib::ClipperOffset offset(2.0, 0.25 * HVPathsHelper::kClipperScale * 0.01);
    offset.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    offset.Execute(result, kDistance * HVPathsHelper::kClipperScale);
    return result;
}

double area(const ClipperLib::Paths& paths)
{
    double total = 0;
    // Clipper's area is signed by direction, so a hole wound against its outline is subtracted.
    for (const auto& p : paths)
        total += ClipperLib::Area(p);
    // Coordinates carry the scale once, areas twice.
    return total / (HVPathsHelper::kClipperScale * HVPathsHelper::kClipperScale);
}

// Both ways of growing the ring must agree on the area gained, within 1 %.
bool resultsAgree(Fixture& f)
{
    const double before = area(f.flattened);
    const double clipperGain = area(clipperOffset(f.flattened)) - before;
    // The offset changes the path in place, so it runs on a copy and leaves the fixture's path as
    // it was for the timing.
    auto grown = platform::copyAs<MNPathObject>(f.path);
    grown->offsetAllPathElementsByDeltaReversedDirection(kDistance, false);
    ClipperLib::Paths ours;
    HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(
        ours, HVPathsHelper::flattenedPathWithFlatness(
                  MNPathObject::convertPathElementsToPathRef(grown->pathElements()).copyByTransforming(grown->maskTransform()),
                  0.1f));
    const double ourGain = area(ours) - before;
    grown->teardown();
    std::fprintf(stderr, "area gained: ours %.1f, Clipper %.1f\n", ourGain, clipperGain);
    // Gains are compared, not whole areas: the ring covers about 3.14 million and gains roughly
    // 63,000, so 1 % of the gain is about 630, while 1 % of the whole area would hide half the
    // gain.
    return clipperGain > 0 && std::fabs(ourGain - clipperGain) < 0.01 * clipperGain;
}

void BM_OffsetMapOf10000Segments(benchmark::State& state)
{
    Fixture f;
    // No return is needed: after SkipWithError the loop below runs no iterations.
    if (!resultsAgree(f))
        state.SkipWithError("the offsets disagree");
    for (auto _ : state) {
        auto map = f.path->elementToNewCoordinatesMapForOffsetDeltaReversedDirection(kDistance, false);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_OffsetMapOf10000Segments)->Unit(benchmark::kMillisecond);

void BM_OffsetAppliedWithUndoOf10000Segments(benchmark::State& state)
{
    Fixture f;
    bool grow = true;
    for (auto _ : state) {
        // Growing and shrinking alternate, so the outline stays near its first size instead of
        // gaining 10 with each iteration.
        f.path->offsetAllPathElementsByDeltaReversedDirection(kDistance, !grow);
        grow = !grow;
        // Clearing the undo actions keeps them from piling up over the iterations, and the pause
        // keeps that cost out of the result.
        state.PauseTiming();
        f.undo->removeAllActions();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OffsetAppliedWithUndoOf10000Segments)->Unit(benchmark::kMillisecond);

void BM_ClipperBareOffsetOfTheFlattenedOutline(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        auto result = clipperOffset(f.flattened);
        benchmark::DoNotOptimize(result);
    }
    state.counters["points"] = static_cast<double>(f.flattened.empty() ? 0 : f.flattened[0].size());
}
BENCHMARK(BM_ClipperBareOffsetOfTheFlattenedOutline)->Unit(benchmark::kMillisecond);

} // namespace
