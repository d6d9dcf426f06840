// The inner shadow and the HDR glow against filters doing comparable work in the same run, all
// through the accelerated contexts as the canvas draws:
// - the inner shadow's content pass on a 1,000 x 1,000 point square at scale 2 against the drop
//   shadow's on the same square (same radius and offset);
// - the HDR glow's content pass at radius 10 points against the Gaussian blur filter's at radius
//   10 points on the same square;
// - one incremental frame moving 100 of 1,000 shapes with inner shadows against the same move of
//   shapes without them.
// Before timing, each pair must agree: every filter of a pair makes its image; the moved shapes
// lie where the move put them and no rim image is made again. Wall time and the whole process's
// CPU time are reported with the number of hardware threads.

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNInnerShadowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNImageDescriptor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <thread>

namespace {

constexpr std::int32_t kAccelerated = 1;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;

// Takes the condition that should have held, not the failure. Because it never returns, callers
// may use planes.front() right after a failed size test has been ruled out.
[[noreturn]] void disagree(const std::string& what)
{
    std::cerr << "the pair does not agree: " << what << "\n";
    std::abort();
}

// The bitmap planes the filter made, with their images.
std::vector<std::shared_ptr<BitmapPlane>> bitmapPlanesOf(const MNCompositor& compositor, const MNBaseFilter& filter)
{
    // Planes are matched by the address of the filter that made them. A plane without an image is
    // returned too, so callers test imageDescriptor() themselves.
    std::vector<std::shared_ptr<BitmapPlane>> found;
    for (const auto& representation : compositor.objectRepresentations())
        for (const auto& plane : representation->planes())
            if (plane->responsibleCreator().get() == &filter)
                if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane))
                    found.push_back(bitmap);
    return found;
}

// --- One square, one filter: content passes -------------------------------------------------------

struct Square {
    // The same scene for every filter measured; only the function that adds the filter differs, so
    // a difference in time comes from the filter.
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNRectObject> shape = std::make_shared<MNRectObject>();
    std::shared_ptr<MNBaseFilter> filter;
    std::shared_ptr<MNCompositor> compositor;

    // add must attach its filter to the shape and return it, since the check below looks for
    // planes made by that very object. name serves only the message on failure.
    Square(const std::function<std::shared_ptr<MNBaseFilter>(const std::shared_ptr<MNRectObject>&)>& add, const char* name)
    {
        canvas->setSize(platform::Size(1200, 1200));
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // 1,000 points at scale 2 make the square 2,000 x 2,000 pixels, before any margin a filter
        // adds.
        shape->setMaskTransform(platform::AffineTransform(1000, 0, 0, 1000, 100, 100));
        canvas->addObject(shape);
        filter = add(shape);
        compositor = MNCompositor::create(canvas, nullptr, kAccelerated);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->setContentsScale(2);
        // This first render takes the one-time costs, so contentPass() measures repeated passes
        // only.
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto planes = bitmapPlanesOf(*compositor, *filter);
        // The size is tested first, which keeps front() from being called on an empty list.
        if (planes.size() != 1 || !planes.front()->imageDescriptor())
            disagree(std::string("the ") + name + " makes its image");
    }
    ~Square()
    {
        // The compositor was created over the canvas, so it is torn down before it.
        compositor->teardown();
        canvas->teardown();
    }
    // Marking the content dirty is what makes the filter draw its image again. Without it the
    // rebuild could keep the old one, as the move benchmark below relies on.
    void contentPass()
    {
        shape->markContentAsDirty();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
};

// Returns the filter's own type so that callers can reach its setters. They set values after this
// call, because adding the filter assigns defaults.
template <class T> std::shared_ptr<T> addTo(const std::shared_ptr<MNRectObject>& shape)
{
    auto filter = MNBaseFilter::createNewFilter<T>();
    shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, shape);
    return filter;
}

// Radius and offsets must stay equal to those in dropShadow(), or the two rows no longer measure
// comparable work.
std::shared_ptr<MNBaseFilter> innerShadow(const std::shared_ptr<MNRectObject>& shape)
{
    auto shadow = addTo<MNInnerShadowFilter>(shape);
    shadow->setRadius(3);
    shadow->setXOffset(6);
    shadow->setYOffset(6);
    return shadow;
}

std::shared_ptr<MNBaseFilter> dropShadow(const std::shared_ptr<MNRectObject>& shape)
{
    auto shadow = addTo<MNShadowFilter>(shape);
    shadow->setRadius(3);
    shadow->setXOffset(6);
    shadow->setYOffset(6);
    return shadow;
}

void BM_InnerShadowContentPassAtScale2(benchmark::State& state)
{
    // Both functions return a pointer to the base class, so they have one type and can be chosen
    // by the conditional. The name is chosen by the same argument and must follow the same order.
    Square square(state.range(0) == 0 ? innerShadow : dropShadow, state.range(0) == 0 ? "inner shadow" : "drop shadow");
    for (auto _ : state)
        square.contentPass();
    state.SetLabel(state.range(0) == 0 ? "inner shadow, 1,000 x 1,000 pt at scale 2"
                                       : "drop shadow, 1,000 x 1,000 pt at scale 2");
    state.counters["threads"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(BM_InnerShadowContentPassAtScale2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

std::shared_ptr<MNBaseFilter> hdrGlow(const std::shared_ptr<MNRectObject>& shape)
{
    // The radius of 10 is repeated in gaussianBlur(), in the benchmark's name and in both labels;
    // they change together.
    auto glow = addTo<MNHDRGlowFilter>(shape);
    glow->setRadius(10);
    return glow;
}

std::shared_ptr<MNBaseFilter> gaussianBlur(const std::shared_ptr<MNRectObject>& shape)
{
    auto blur = addTo<MNGaussianBlurFilter>(shape);
    blur->setRadius(10);
    return blur;
}

void BM_HDRGlowContentPassAtRadius10(benchmark::State& state)
{
    // Argument 0 is the glow and 1 the blur it is held against. Setup and the image check finish
    // before the loop starts.
    Square square(state.range(0) == 0 ? hdrGlow : gaussianBlur, state.range(0) == 0 ? "HDR glow" : "Gaussian blur");
    for (auto _ : state)
        square.contentPass();
    state.SetLabel(state.range(0) == 0 ? "HDR glow, radius 10 pt, 1,000 x 1,000 pt at scale 2"
                                       : "Gaussian blur, radius 10 pt, 1,000 x 1,000 pt at scale 2");
    state.counters["threads"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(BM_HDRGlowContentPassAtRadius10)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- 1,000 shapes: one incremental frame ------------------------------------------------------------

constexpr int kShapes = 1000;
// Must divide kShapes evenly, since the step between moved shapes is the whole-number quotient:
// 1000 / 100 = 10 moves shapes 0, 10, up to 990. With 300 the step would be 3, and 334 shapes
// would move.
constexpr int kMoved = 100;

// shadows[i] belongs to shapes[i] when shadows are asked for; otherwise shadows stays empty. A
// compositor made over the canvas must be torn down before this object goes, since the destructor
// tears the canvas down.
struct Shapes {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::vector<std::shared_ptr<MNBaseAffineTransformObject>> shapes;
    std::vector<std::shared_ptr<MNInnerShadowFilter>> shadows;

    // Shapes of 20 x 20 points on a grid, rectangles and ellipses, with inner shadows when asked.
    explicit Shapes(bool withShadows)
    {
        canvas->setSize(platform::Size(2000, 2000));
        for (int i = 0; i < kShapes; ++i) {
            std::shared_ptr<MNBaseAffineTransformObject> shape;
            // Odd indexes are ellipses and even ones rectangles. The moved shapes have indexes
            // that are multiples of 10, so they are all rectangles.
            if (i % 2)
                shape = std::make_shared<MNEllipseObject>();
            else
                shape = std::make_shared<MNRectObject>();
            shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            // Forty columns by 25 rows. The last shape starts at (1921.5, 1902) and ends at
            // (1941.5, 1922), inside the 2,000-point canvas. Columns leave a gap of 28.5 points,
            // so the check's move of 7 brings no shape onto its neighbour.
            shape->setMaskTransform(platform::AffineTransform(20, 0, 0, 20, 30 + (i % 40) * 48.5, 30 + (i / 40) * 78.0));
            canvas->addObject(shape);
            shapes.push_back(shape);
            if (withShadows) {
                auto shadow = MNBaseFilter::createNewFilter<MNInnerShadowFilter>();
                shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, shape);
                shadow->setRadius(2);
                shadow->setXOffset(3);
                shadow->setYOffset(3);
                shadows.push_back(shadow);
            }
        }
    }
    ~Shapes() { canvas->teardown(); }
    void moveHundred(double dx)
    {
        for (int i = 0; i < kShapes; i += kShapes / kMoved)
            shapes[std::size_t(i)]->moveByDelta(dx, 0);
    }
};

// Does the first full render, so that the caller's next rebuild only has the later changes to deal
// with. The caller has to tear the compositor down before its canvas.
std::shared_ptr<MNCompositor> rebuiltCompositor(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = MNCompositor::create(canvas, nullptr, kAccelerated);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    return compositor;
}

// Moves the same shapes in two scenes, with and without shadows, and compares them. It also
// compares the shadowed scene with its own state before the move.
void checkMovesAgree()
{
    Shapes with(true), without(false);
    auto shadowed = rebuiltCompositor(with.canvas);
    auto plain = rebuiltCompositor(without.canvas);
    // Holding the old images here keeps them alive, so a newly made image cannot turn up at an old
    // address. That makes comparing the pointers after the move a sound test of whether an image
    // was kept.
    std::map<const MNBaseFilter*, std::shared_ptr<MNImageDescriptor>> images;
    std::map<const MNBaseFilter*, platform::Rect> rects;
    for (const auto& shadow : with.shadows) {
        const auto planes = bitmapPlanesOf(*shadowed, *shadow);
        if (planes.size() != 1 || !planes.front()->imageDescriptor())
            disagree("a rim image per shape");
        images[shadow.get()] = planes.front()->imageDescriptor();
        rects[shadow.get()] = planes.front()->rect();
    }
    // Both scenes must move by the same amount, and the 7 is used again below as the distance each
    // rim should have travelled.
    with.moveHundred(7);
    without.moveHundred(7);
    shadowed->rebuildAndRenderObjectRepresentationsSynchronously();
    plain->rebuildAndRenderObjectRepresentationsSynchronously();
    for (int i = 0; i < kShapes; ++i) {
        const auto a = with.shapes[std::size_t(i)]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const auto b = without.shapes[std::size_t(i)]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        // The comparison is exact, as both scenes apply the same arithmetic to the same starting
        // transforms.
        if (a != b)
            disagree("the shapes lie where the move put them");
        const auto& shadow = with.shadows[std::size_t(i)];
        const auto planes = bitmapPlanesOf(*shadowed, *shadow);
        if (planes.size() != 1 || planes.front()->imageDescriptor() != images[shadow.get()])
            disagree("no rim image is made again");
        // Repeats the step used in moveHundred(). The rim of shape 10 must have moved by 7, while
        // that of shape 11 must still be at its old x.
        const bool moved = i % (kShapes / kMoved) == 0;
        if (planes.front()->rect().origin.x != rects[shadow.get()].origin.x + (moved ? 7 : 0))
            disagree("the rims moved with their shapes");
    }
    // Both compositors are torn down before the scenes leave scope and take their canvases with
    // them.
    shadowed->teardown();
    plain->teardown();
    std::cerr << "moves agree: " << kMoved << " shapes and their rims moved, no rim image made again\n";
}

void BM_MoveHundredShapesWithInnerShadows(benchmark::State& state)
{
    // The library may enter this function several times while it settles the number of iterations;
    // the flag keeps the check to once per process.
    static bool checked = false;
    if (!checked) {
        checkMovesAgree();
        checked = true;
    }
    const bool withShadows = state.range(0) != 0;
    Shapes scene(withShadows);
    auto compositor = rebuiltCompositor(scene.canvas);
    // The sign flips after each frame, so the shapes go 1 point right and then 1 point back. They
    // never drift from the grid, however many iterations run.
    double dx = 1;
    for (auto _ : state) {
        scene.moveHundred(dx);
        dx = -dx;
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    // Called here by hand because scene, and its canvas, is destroyed at the end of the function.
    compositor->teardown();
    state.counters["threads"] = double(std::thread::hardware_concurrency());
    state.SetLabel(withShadows ? "100 of 1,000 shapes with inner shadows, one incremental frame"
                               : "the same move without inner shadows");
}
// Argument 1 is the row with inner shadows and runs first; 0 is its baseline. In the benchmarks
// above, 0 is the filter under study.
BENCHMARK(BM_MoveHundredShapesWithInnerShadows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
