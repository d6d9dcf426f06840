// The drop shadow's blurred-plane pipeline on a canvas of 1,000 shapes of 20 points on 2,000 x
// 2,000 pixels, each with a drop shadow of radius 5: moving 100 of them (geometry-only passes
// that make no shadow image) against the same move without shadows; a full rebuild and render at
// radius 0 (the outline as a path plane) against radius 0.1 (a blurred bitmap plane); and a full
// rebuild and render with and without shadows. Everything draws through the accelerated contexts
// at scale 1, as the canvas does. Before timing, each pair must agree: the moved shapes lie where
// the move put them in both canvases and no shadow image was made again; both radii give a plane
// per shape and pictures within a small mean difference. Wall time and the whole process's CPU
// time are reported (the device's kernels run on its worker threads).

#include "core/model/MNFilterCollection.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <thread>

namespace {

// Times three pairs of runs over one grid of small shapes: a partial move, two shadow radii, and
// shadows against none. Canvas builds the grid and owns the model, rebuiltCompositor gives a
// compositor that has already rendered it once, and fullRebuildAndRender makes a picture from
// scratch. The two check functions look into the planes through shadowPlanes and abort the process
// on a mismatch. Compositors rebuild only on an explicit call, and each is torn down before its
// canvas.
constexpr int kShapes = 1000;
// moveHundred and checkMovesAgree both step by kShapes / kMoved, here 1000 / 100 = 10, so this has
// to divide kShapes evenly for exactly this many shapes to move.
constexpr int kMoved = 100;
constexpr double kSide = 2000;
constexpr std::int32_t kAccelerated = 1;

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;

// A canvas with its shapes in index order. When a radius is given, shadows[i] belongs to
// shapes[i]; otherwise shadows stays empty. Two canvases built with different radii have the same
// shapes at the same places, which lets the checks compare them index by index.
struct Canvas {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::vector<std::shared_ptr<MNBaseAffineTransformObject>> shapes;
    std::vector<std::shared_ptr<MNShadowFilter>> shadows;

    // Shapes of 20 x 20 points on a grid, rectangles and ellipses, with a drop shadow of the
    // radius when one is given.
    explicit Canvas(std::optional<float> radius)
    {
        canvas->setSize(platform::Size(kSide, kSide));
        for (int i = 0; i < kShapes; ++i) {
            std::shared_ptr<MNBaseAffineTransformObject> shape;
            if (i % 2)
                shape = std::make_shared<MNEllipseObject>();
            else
                shape = std::make_shared<MNRectObject>();
            shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            // Forty columns and 25 rows. Shape 41 is in column 1 of row 1, at (78.5, 108). The
            // last column starts at 1921.5 and the last row at 1902, so shapes of 20 stay inside
            // the 2,000 points even after the moves used here.
            const double x = 30 + (i % 40) * 48.5;
            const double y = 30 + (i / 40) * 78.0;
            shape->setMaskTransform(platform::AffineTransform(20, 0, 0, 20, x, y));
            canvas->addObject(shape);
            shapes.push_back(shape);
            // Tests whether a radius was given, not its value: a radius of 0 still makes a shadow,
            // and only nullopt leaves it out.
            if (radius) {
                auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
                shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, shape);
                // Set after the filter was added, because adding assigns default values that could
                // replace these.
                shadow->setRadius(*radius);
                shadow->setXOffset(4);
                shadow->setYOffset(4);
                shadows.push_back(shadow);
            }
        }
    }
    ~Canvas() { canvas->teardown(); }
    void setRadius(float radius)
    {
        for (const auto& shadow : shadows)
            shadow->setRadius(radius);
    }
};

// Returns a compositor whose planes already exist, so a later rebuild only has to deal with what
// changed since. Model changes wait until the caller asks for the next rebuild, and the caller
// must tear the compositor down.
std::shared_ptr<MNCompositor> rebuiltCompositor(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = MNCompositor::create(canvas, nullptr, kAccelerated);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    return compositor;
}

// A new compositor's rebuild and its picture of the whole canvas.
platform::Image fullRebuildAndRender(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = rebuiltCompositor(canvas);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(1);
    compositor->teardown();
    // The conversion gives four bytes per pixel, which the byte loop in checkRadiiAgree counts on.
    // It is timed on both sides of a pair.
    return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
}

// Every plane the shadows made, by shape.
std::map<const MNBaseObject*, std::shared_ptr<BasePlane>> shadowPlanes(const MNCompositor& compositor)
{
    // Holds one entry per shape, a later shadow plane of the same shape replacing an earlier one,
    // so the size counts the shapes that have a shadow. The raw keys stay valid because Canvas
    // keeps the shapes.
    std::map<const MNBaseObject*, std::shared_ptr<BasePlane>> found;
    for (const auto& representation : compositor.objectRepresentations())
        for (const auto& plane : representation->planes())
            if (std::dynamic_pointer_cast<MNShadowFilter>(plane->responsibleCreator()))
                found[representation->object().get()] = plane;
    return found;
}

// Does not return, so the checks may use a pointer right after testing it for null.
[[noreturn]] void disagree(const std::string& what)
{
    std::cerr << "the pair does not agree: " << what << "\n";
    std::abort();
}

// Moves every tenth shape by dx.
void moveHundred(Canvas& scene, double dx)
{
    // Visits 0, 10, ... 990. These indices are all even, so the shapes that move are all
    // rectangles.
    for (int i = 0; i < kShapes; i += kShapes / kMoved)
        scene.shapes[std::size_t(i)]->moveByDelta(dx, 0);
}

void checkMovesAgree()
{
    Canvas with(5.f), without(std::nullopt);
    auto shadowed = rebuiltCompositor(with.canvas);
    auto plain = rebuiltCompositor(without.canvas);
    const auto before = shadowPlanes(*shadowed);
    if (before.size() != std::size_t(kShapes))
        disagree("a shadow plane per shape");
    // Holding the old descriptors keeps them alive, so a new image cannot take an old one's
    // address and pass the pointer comparison below.
    std::map<const MNBaseObject*, std::shared_ptr<MNImageDescriptor>> images;
    for (const auto& [shape, plane] : before) {
        auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane);
        if (!bitmap || !bitmap->imageDescriptor())
            disagree("radius 5 gives blurred bitmap planes");
        images[shape] = bitmap->imageDescriptor();
    }
    // The rects are copied out before the move, since the rebuild may change the very planes that
    // the earlier map points to.
    std::map<const MNBaseObject*, platform::Rect> rects;
    for (const auto& [shape, plane] : before)
        rects[shape] = plane->rect();
    moveHundred(with, 7);
    moveHundred(without, 7);
    shadowed->rebuildAndRenderObjectRepresentationsSynchronously();
    plain->rebuildAndRenderObjectRepresentationsSynchronously();
    for (int i = 0; i < kShapes; ++i) {
        // Has to pick the same indices as moveHundred.
        const bool moved = i % (kShapes / kMoved) == 0;
        const auto a = with.shapes[std::size_t(i)]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const auto b = without.shapes[std::size_t(i)]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        if (a != b)
            disagree("the shapes lie where the move put them");
        // Collected after the rebuild. A shape without a shadow plane yields a null pointer here,
        // which fails the cast and ends in disagree.
        const auto plane = shadowPlanes(*shadowed)[with.shapes[std::size_t(i)].get()];
        auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane);
        if (!bitmap || bitmap->imageDescriptor() != images[with.shapes[std::size_t(i)].get()])
            disagree("no shadow image is made again");
        const auto expected = rects[with.shapes[std::size_t(i)].get()];
        // Shape 10 must have its shadow 7 points further right, while shape 11 must have it
        // exactly where it was.
        if (bitmap->rect().origin.x != expected.origin.x + (moved ? 7 : 0))
            disagree("the shadows moved with their shapes");
    }
    shadowed->teardown();
    plain->teardown();
    std::cerr << "moves agree: " << kMoved << " shapes and their shadows moved, no shadow image made again\n";
}

void BM_MoveHundredShapes(benchmark::State& state)
{
    // The library may call this function several times while it looks for an iteration count, and
    // once more for the other argument; the check runs only the first time.
    static bool checked = false;
    if (!checked) {
        checkMovesAgree();
        checked = true;
    }
    const bool withShadows = state.range(0) != 0;
    Canvas scene(withShadows ? std::optional<float>(5.f) : std::nullopt);
    // The first full render happens here, untimed, so the loop measures only the rebuild after a
    // move.
    auto compositor = rebuiltCompositor(scene.canvas);
    double dx = 1;
    for (auto _ : state) {
        moveHundred(scene, dx);
        // Alternating +1 and -1 keeps the shapes within one point of their start, however many
        // iterations run.
        dx = -dx;
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    compositor->teardown();
    state.counters["threads"] = double(std::thread::hardware_concurrency());
    state.SetLabel(withShadows ? "100 of 1,000 shapes with drop shadows of radius 5, one incremental rebuild"
                               : "the same move without shadows");
}
BENCHMARK(BM_MoveHundredShapes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void checkRadiiAgree()
{
    Canvas path(0.f), bitmap(0.1f);
    auto a = rebuiltCompositor(path.canvas);
    auto b = rebuiltCompositor(bitmap.canvas);
    const auto pathPlanes = shadowPlanes(*a);
    const auto bitmapPlanes = shadowPlanes(*b);
    if (pathPlanes.size() != std::size_t(kShapes) || bitmapPlanes.size() != std::size_t(kShapes))
        disagree("a shadow plane per shape at both radii");
    for (const auto& [shape, plane] : pathPlanes)
        if (!std::dynamic_pointer_cast<PathPlane>(plane))
            disagree("radius 0 gives path planes");
    for (const auto& [shape, plane] : bitmapPlanes)
        if (!std::dynamic_pointer_cast<BitmapPlane>(plane))
            disagree("radius 0.1 gives bitmap planes");
    // The plane checks are done, and the pictures below come from new compositors on the same
    // canvases.
    a->teardown();
    b->teardown();
    const platform::Image sharp = fullRebuildAndRender(path.canvas);
    const platform::Image soft = fullRebuildAndRender(bitmap.canvas);
    if (sharp.isNull() || sharp.width() != soft.width() || sharp.height() != soft.height())
        disagree("pictures of the same size");
    double sum = 0;
    std::size_t count = 0;
    // Walks bytes, not pixels, and finds each row by bytesPerRow so that padding is never read. At
    // 2000 x 2000 pixels count ends at 16,000,000, so the limit of 0.5 below allows a summed
    // difference of 8,000,000.
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width() * 4; ++x, ++count)
            sum += std::abs(int(sharp.data()[std::size_t(y) * sharp.bytesPerRow() + x]) -
                            int(soft.data()[std::size_t(y) * soft.bytesPerRow() + x]));
    const double mean = sum / double(count);
    std::cerr << "radius 0 and 0.1: mean difference " << mean << " of 255 per channel\n";
    if (mean > 0.5)
        disagree("the two radii draw nearly the same shadows");
}

void BM_FullRebuildAndRenderShadowRadius(benchmark::State& state)
{
    static bool checked = false;
    if (!checked) {
        checkRadiiAgree();
        checked = true;
    }
    // Benchmark arguments are integers, so 1 stands for the radius 0.1.
    const float radius = state.range(0) == 0 ? 0.f : 0.1f;
    Canvas scene(radius);
    for (auto _ : state)
        benchmark::DoNotOptimize(fullRebuildAndRender(scene.canvas));
    state.counters["threads"] = double(std::thread::hardware_concurrency());
    state.SetLabel(radius == 0 ? "radius 0: outlines as path planes" : "radius 0.1: blurred bitmap planes");
}
BENCHMARK(BM_FullRebuildAndRenderShadowRadius)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_FullRebuildAndRenderWithShadows(benchmark::State& state)
{
    const bool withShadows = state.range(0) != 0;
    // Passes nullopt for the plain row, because a radius of 0 would still give each shape a shadow
    // plane.
    Canvas scene(withShadows ? std::optional<float>(5.f) : std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(fullRebuildAndRender(scene.canvas));
    state.counters["threads"] = double(std::thread::hardware_concurrency());
    state.SetLabel(withShadows ? "1,000 shapes with drop shadows of radius 5" : "the same shapes without shadows");
}
BENCHMARK(BM_FullRebuildAndRenderWithShadows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
