// The proposal the point tools compute on every mouse move over a path of 2,000 cubic
// elements (the nearest segment, the sampled curve parameter, or the pending point with
// snapping), against the baseline of flattening that path once with the path kernel. Before
// timing, the proposed insertion point is checked to lie on the kernel's flattened outline.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/UndoManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>

namespace {

constexpr int kElements = 2000;

// Gives the tool code fixed answers without a real view: a zoom of 1, tool mode on, no presented
// objects, and snapping geometry that is accepted but not drawn. The container must be set before
// the path enters tool mode.
class ProposalCanvas : public MNDocumentCanvasView
{
public:
    std::shared_ptr<MNObjectsContainer> container;
    double zoomFactor() const override { return 1; }
    bool isInSingleObjectToolMode() const override { return true; }
    std::shared_ptr<MNObjectsContainer> activeObjectsContainer() const override { return container; }
    MNBaseObjectList presentedObjectsFromActiveObjectsContainer() const override { return {}; }
    void displaySnappingGeometryInObjectsContainer(const std::optional<MNSnappingDisplayGeometryList>&,
                                                   const std::shared_ptr<MNObjectsContainer>&) override
    {
    }
};

struct Fixture
{
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = platform::UndoManager::create();
    std::shared_ptr<MNPathObject> path;
    std::shared_ptr<ProposalCanvas> view = std::make_shared<ProposalCanvas>();
    MNPathObject::Tool smartEdit;

    Fixture()
    {
        undo->setGroupsByEvent(false);
        canvas->setUndoManager(undo);
        canvas->setSize(platform::Size(2000, 2000));
        path = MNPathObject::create(canvas);
        canvas->addObject(path);
        // The element positions below are meant as canvas coordinates, the same space as the mouse
        // points passed to the proposal.
        path->setMaskTransform(platform::AffineTransform());
        // A spiral of cubic arcs, each a tenth of a turn.
        MNPathObject::ElementList list;
        // The angle in degrees over 36 counts the steps, so the radius grows by 0.4 a step and 4 a
        // turn, from 100 to 899.6 at the last element. Around the centre (1000, 1000) that stays
        // inside the canvas of 2000.
        auto at = [](double a) {
            const double r = 100 + 0.4 * a * 180 / std::numbers::pi / 36;
            return platform::Point(1000 + r * std::cos(a), 1000 + r * std::sin(a));
        };
        const double step = 2 * std::numbers::pi / 10;
        for (int i = 0; i < kElements; ++i) {
            auto e = MNPathObjectPathElement::create(nullptr);
            e->setType(i == 0 ? 0 : 2);
            e->setRelativePosition(at(i * step));
            if (i > 0) {
                const platform::Point a = at((i - 1) * step), b = at(i * step);
                // The usual handle factor for a circular arc, here about 0.211 of the radius for
                // 36 degrees. Both handles stand at right angles to the radius at their end, so
                // neighbouring arcs share a tangent at each joint. The first element has no arc
                // before it and gets no handles, which leaves 1,999 arcs.
                const double k = 4.0 / 3 * std::tan(step / 4);
                e->setControlPoint1(platform::Point(a.x - k * (a.y - 1000), a.y + k * (a.x - 1000)));
                e->setControlPoint2(platform::Point(b.x + k * (b.y - 1000), b.y - k * (b.x - 1000)));
            }
            list.push_back(e);
        }
        path->setPathElements(list);
        view->container = canvas;
        // Elements and container are in place by now, and the tool is fetched only after the path
        // has entered tool mode.
        path->willEnterSingleObjectToolModeForCanvas(*view);
        smartEdit = path->availableToolWithIdentifier("SmartEdit");
    }
    ~Fixture()
    {
        // Tool mode is left while the view and the canvas still exist; the teardown follows.
        path->willExitSingleObjectToolModeForCanvas(*view);
        canvas->teardown();
    }
};

// One fixture serves every benchmark here and is built on first use, so the 2,000 elements are set
// up once per process.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Returns infinity when the path has no line element. A close element is skipped, so its closing
// edge is not measured.
double distanceToPolyline(const platform::Path& flattened, platform::Point p)
{
    double best = std::numeric_limits<double>::infinity();
    platform::Point current;
    for (const auto& e : flattened.elements()) {
        if (e.type == platform::PathElementType::Line) {
            const platform::Point a = current, b = e.points[0];
            const double vx = b.x - a.x, vy = b.y - a.y, l = vx * vx + vy * vy;
            // The clamp keeps the foot of the perpendicular on the segment: for (0,0) to (10,0)
            // and the point (12,3), 1.2 becomes 1 and the distance is that to the end, about 3.6.
            // A segment of no length uses its start point, which avoids a division by zero.
            const double u = l > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / l, 0.0, 1.0) : 0;
            best = std::min(best, std::hypot(p.x - a.x - u * vx, p.y - a.y - u * vy));
        }
        if (e.type != platform::PathElementType::Close)
            current = e.endPoint();
    }
    return best;
}

void checkSameResultOnce()
{
    // The library may call a benchmark function several times, and three of them ask for this
    // check.
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    Fixture& f = fixture();
    // About 103 from the centre, between the first turn (radius near 100) and the second (near
    // 104), so the second is closest, about 1 away.
    const platform::Point near(1000 + 103, 1000 + 2);
    f.path->findProposedMouseDownActionWithToolToPointWithModifiersOnLayerInCanvas(f.smartEdit, near, 0,
                                                                                   nullptr, *f.view);
    const platform::Path flattened =
        HVPathsHelper::flattenedPathWithFlatness(*f.path->constructPath()->pathRef(), 1.0f);
    const double off = distanceToPolyline(flattened, f.path->insertionPointForElement);
    // The proposal leaves its result in fields of the path. The limit of 0.5 rejects the unmoved
    // mouse point, which is about 1 from the outline.
    if (f.path->proposedMouseDownAction != MNPathObject::ActionInsert || off > 0.5) {
        std::fprintf(stderr, "proposal and kernel disagree: action %d, %.3f from the outline\n",
                     f.path->proposedMouseDownAction, off);
        std::abort();
    }
}

void BM_ProposalNearTheOutline(benchmark::State& state)
{
    checkSameResultOnce();
    Fixture& f = fixture();
    double x = 0;
    for (auto _ : state) {
        // Steps x through 0.37, 0.74 and so on to 5.18, then back to 0. The mouse point moves on
        // every iteration and crosses the turns near 1104 and 1108, so the nearest segment changes
        // too.
        x = x > 5 ? 0 : x + 0.37;
        f.path->findProposedMouseDownActionWithToolToPointWithModifiersOnLayerInCanvas(
            f.smartEdit, platform::Point(1103 + x, 1002), 0, nullptr, *f.view);
        benchmark::DoNotOptimize(f.path->insertTOnInsertElement);
    }
}
BENCHMARK(BM_ProposalNearTheOutline)->Unit(benchmark::kMillisecond);

void BM_ProposalAwayFromTheOutlineWithSnapping(benchmark::State& state)
{
    checkSameResultOnce();
    Fixture& f = fixture();
    for (auto _ : state) {
        // This point is about 1,336 from the centre and the spiral ends near 900, so the outline
        // is over 430 away and no segment is within reach.
        f.path->findProposedMouseDownActionWithToolToPointWithModifiersOnLayerInCanvas(
            f.smartEdit, platform::Point(1950, 60), 0, nullptr, *f.view);
        benchmark::DoNotOptimize(f.path->appendPointForNewElement);
    }
}
BENCHMARK(BM_ProposalAwayFromTheOutlineWithSnapping)->Unit(benchmark::kMillisecond);

void BM_BaselineFlattenPathOnce(benchmark::State& state)
{
    checkSameResultOnce();
    Fixture& f = fixture();
    // Built outside the loop, so only the flattening is timed.
    const platform::Path path = *f.path->constructPath()->pathRef();
    for (auto _ : state) {
        platform::Path flattened = HVPathsHelper::flattenedPathWithFlatness(path, 1.0f);
        benchmark::DoNotOptimize(flattened);
    }
}
BENCHMARK(BM_BaselineFlattenPathOnce)->Unit(benchmark::kMillisecond);

} // namespace
