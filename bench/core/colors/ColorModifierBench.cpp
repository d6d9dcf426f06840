// The colour family's two roads. Recolouring a 2,048 x 2,048 bitmap plane's image with a hue
// adjust the way the filter does it (rows in parallel through the filter's immutable state), on
// all threads and on one, against a plain one-thread loop that calls the same modifier per pixel
// with the same byte conversions; the results must be byte-equal before timing. And one
// incremental frame (100 of 1,000 path shapes moved, rebuilt and drawn) with every shape under a
// hue filter, against the same frame without filters: the shapes stay paths, so the filter adds
// only a colour modifier per plane. Before timing, the filtered shapes must be path planes
// carrying the modifier and lie where the move put them in both canvases. Wall time and the whole
// process's CPU time are reported.

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/colors/MNHueAdjustFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/GraphicsContext.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

namespace {

// Both sides of the bitmap, so a packed row is 2,048 * 4 = 8,192 bytes and the whole picture
// 16,777,216.
constexpr int kSide = 2048;

// Aborts the whole process instead of skipping one row, so no timing follows a failed check. The
// text passed in names the expectation that did not hold, not the failure.
[[noreturn]] void disagree(const std::string& what)
{
    std::cerr << "the pair does not agree: " << what << "\n";
    std::abort();
}

// A premultiplied picture with every hue, saturation and alpha somewhere.
std::vector<std::uint8_t> sourceBytes()
{
    std::vector<std::uint8_t> bytes(std::size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * kSide + x) * 4;
            // Alpha climbs from 64 at x = 0 to 64 + 2047 * 191 / 2048 = 254 at the right edge. It
            // never reaches 0, so every pixel of this picture takes the dividing branch in
            // plainLoop.
            const int a = 64 + (x * 191) / kSide;
            p[3] = std::uint8_t(a);
            // The product is formed before the integer division, which keeps each colour byte at
            // or below alpha, as premultiplied data needs. At x = 0, y = 100 alpha is 64 and red
            // is 100 * 64 / 255 = 25.
            p[2] = std::uint8_t((x * 7 + y) % 256 * a / 255);
            p[1] = std::uint8_t((y * 3) % 256 * a / 255);
            p[0] = std::uint8_t((x + y * 5) % 256 * a / 255);
        }
    return bytes;
}

std::shared_ptr<MNImageDescriptor> imageOf(const std::vector<std::uint8_t>& bytes)
{
    // The descriptor gets a heap block of its own because recolouring changes the image's bytes in
    // place, while the caller still needs its source unchanged. The block is handed over and not
    // freed here.
    auto* copy = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    return MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(kSide, kSide, copy,
                                                                                                        std::nullopt, false);
}

double unit(double value)
{
    // Written as a negated comparison so that NaN also becomes 0; a plain value <= 0 test would
    // let it through to the byte cast, which is undefined for NaN.
    return !(value > 0.0) ? 0.0 : (value > 1.0 ? 1.0 : value);
}

// The plain loop: one thread, the modifier called per pixel, the same conversions.
void plainLoop(std::uint8_t* bytes, std::size_t bytesPerRow, const MNColorModifier& modifier)
{
    for (int y = 0; y < kSide; ++y) {
        std::uint8_t* row = bytes + std::size_t(y) * bytesPerRow;
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* pixel = row + x * 4;
            // Bytes are scaled in float and only then widened to double. Scaling in double could
            // move a value across a byte boundary in the truncating casts below and break the
            // byte-for-byte comparison.
            double alpha = float(pixel[3]) * 0.003921569f;
            double red = float(pixel[2]) * 0.003921569f, green = float(pixel[1]) * 0.003921569f,
                   blue = float(pixel[0]) * 0.003921569f;
            // The modifier is given straight colour, so premultiplication is undone first: red 64
            // under alpha 128 becomes 0.5. A fully transparent pixel skips this, as it would
            // divide by zero.
            if (alpha > 0) {
                red /= alpha;
                green /= alpha;
                blue /= alpha;
            }
            modifier.colorModifyRedGreenBlueAlpha(&red, &green, &blue, &alpha);
            // The modifier can write alpha too, so it is clamped here, before it scales the three
            // colours.
            alpha = unit(alpha);
            pixel[3] = std::uint8_t(alpha * 255.0);
            // The colour is clamped before alpha is multiplied in, so the stored byte cannot
            // exceed the alpha byte. The casts truncate: red 0.5 with alpha 0.5 gives 63.75,
            // stored as 63.
            pixel[2] = std::uint8_t(unit(red) * 255.0 * alpha);
            pixel[1] = std::uint8_t(unit(green) * 255.0 * alpha);
            pixel[0] = std::uint8_t(unit(blue) * 255.0 * alpha);
        }
    }
}

// The check and both recolouring benchmarks take their filter from here, so they all work with the
// same angle.
std::shared_ptr<MNHueAdjustFilter> hueFilter()
{
    auto hue = MNBaseFilter::createNewFilter<MNHueAdjustFilter>();
    hue->setAngle(120);
    return hue;
}

std::vector<std::uint8_t> bytesOf(const std::shared_ptr<MNImageDescriptor>& image)
{
    platform::GraphicsContext* context = image->beginAccessingCGContext();
    std::vector<std::uint8_t> out;
    // Rows are copied singly because the context's stride may be longer than 8,192 bytes. Dropping
    // such padding leaves a packed vector that can be compared directly with the plain loop's.
    for (int y = 0; y < kSide; ++y)
        out.insert(out.end(), context->data() + std::size_t(y) * context->bytesPerRow(),
                   context->data() + std::size_t(y) * context->bytesPerRow() + kSide * 4);
    // The context pointer is used only between the begin and end calls, so the copy must be
    // complete by now.
    image->endAccessingCGContext();
    return out;
}

void checkRecoloursAgree()
{
    const auto source = sourceBytes();
    auto hue = hueFilter();
    auto family = imageOf(source);
    MNColor::alternateImageDescriptorWithColorModifiers(family, {hue->colorModifierState()});
    // The plain loop works on a copy; the untouched source is needed for the last comparison.
    std::vector<std::uint8_t> plain = source;
    plainLoop(plain.data(), std::size_t(kSide) * 4, *hue->colorModifierState());
    const auto familyBytes = bytesOf(family);
    if (familyBytes != plain)
        disagree("the family and the plain loop give the same bytes");
    // Without this, two roads that both left the picture alone would pass the equality test.
    if (familyBytes == source)
        disagree("the hue changes the picture");
    std::cerr << "recolours agree: " << plain.size() << " bytes equal\n";
}

// Arg: 0 all threads, 1 one thread.
void BM_RecolourBitmapPlaneThroughTheFamily(benchmark::State& state)
{
    // Google Benchmark enters this function several times, for each argument and while it settles
    // the iteration count; the static flag keeps the check to one run per process.
    static bool checked = false;
    if (!checked) {
        checkRecoloursAgree();
        checked = true;
    }
    // The limit lasts only as long as the control object, so it is declared outside the condition.
    // It ends on return, and the next run starts without it.
    std::optional<tbb::global_control> oneCore;
    if (state.range(0) == 1)
        oneCore.emplace(tbb::global_control::max_allowed_parallelism, 1);
    const auto source = sourceBytes();
    auto hue = hueFilter();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs an image not yet recoloured, and the 16 MB copy stays outside the
        // timed part.
        auto image = imageOf(source);
        state.ResumeTiming();
        MNColor::alternateImageDescriptorWithColorModifiers(image, {hue->colorModifierState()});
        benchmark::DoNotOptimize(image);
    }
    state.counters["threads"] = state.range(0) == 1 ? 1.0 : double(std::thread::hardware_concurrency());
    state.SetLabel("hue adjust through the family's recolouring");
}
// Real time decides the iteration count, since the calling thread's CPU time would miss work done
// on other threads.
BENCHMARK(BM_RecolourBitmapPlaneThroughTheFamily)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_RecolourPlainLoop(benchmark::State& state)
{
    const auto source = sourceBytes();
    auto hue = hueFilter();
    const auto modifier = hue->colorModifierState();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        state.PauseTiming();
        // After the first iteration the vector already has the capacity, so this restores the
        // source bytes without a new allocation.
        bytes = source;
        state.ResumeTiming();
        plainLoop(bytes.data(), std::size_t(kSide) * 4, *modifier);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["threads"] = 1;
    state.SetLabel("a plain one-thread loop calling the modifier per pixel");
}
BENCHMARK(BM_RecolourPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- An incremental frame of path shapes ---------------------------------------------------------------

constexpr int kShapes = 1000;
// Must divide kShapes evenly: moveHundred steps by 1000 / 100 = 10. Those indices are all even, so
// the shapes that move are all rectangles.
constexpr int kMoved = 100;

struct Scene {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::vector<std::shared_ptr<MNBaseAffineTransformObject>> shapes;
    std::vector<std::shared_ptr<MNHueAdjustFilter>> hues;

    explicit Scene(bool withHue)
    {
        canvas->setSize(platform::Size(2000, 2000));
        for (int i = 0; i < kShapes; ++i) {
            std::shared_ptr<MNBaseAffineTransformObject> shape;
            if (i % 2)
                shape = std::make_shared<MNEllipseObject>();
            else
                shape = std::make_shared<MNRectObject>();
            shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            // A grid of 40 columns and 25 rows. The last shape, i = 999, is in column 39 and row
            // 24, at (1921.5, 1902), still inside the 2,000 x 2,000 canvas.
            shape->setMaskTransform(platform::AffineTransform(20, 0, 0, 20, 30 + (i % 40) * 48.5, 30 + (i / 40) * 78.0));
            canvas->addObject(shape);
            auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, shape);
            // Set after the fill has joined the collection, so defaults assigned on joining cannot
            // replace it. The hue's angle below follows the same order.
            fill->setColor(platform::Color::rgb(0.9, 0.3 + (i % 7) * 0.1, 0.1, 1));
            // The hue is the only difference between the two kinds of scene, so a difference in
            // their frame times comes from it.
            if (withHue) {
                auto hue = MNBaseFilter::createNewFilter<MNHueAdjustFilter>();
                shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(hue, shape);
                hue->setAngle(120);
                hues.push_back(hue);
            }
            shapes.push_back(shape);
        }
    }
    // A compositor built on this canvas has to be torn down before the scene goes out of scope;
    // both users below do so.
    ~Scene() { canvas->teardown(); }
    void moveHundred(double dx)
    {
        for (int i = 0; i < kShapes; i += kShapes / kMoved)
            shapes[std::size_t(i)]->moveByDelta(dx, 0);
    }
};

std::shared_ptr<MNCompositor> rebuiltCompositor(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 1);
    // With automatic rebuilding off, a move does not start a rebuild by itself and each frame is
    // made by the explicit synchronous call. The first one, below, covers the whole canvas,
    // leaving later calls just the changes.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    return compositor;
}

void checkFramesAgree()
{
    Scene with(true), without(false);
    auto a = rebuiltCompositor(with.canvas);
    auto b = rebuiltCompositor(without.canvas);
    with.moveHundred(7);
    without.moveHundred(7);
    a->rebuildAndRenderObjectRepresentationsSynchronously();
    b->rebuildAndRenderObjectRepresentationsSynchronously();
    int paths = 0;
    for (const auto& representation : a->objectRepresentations())
        for (const auto& plane : representation->planes())
            if (std::dynamic_pointer_cast<MNHueAdjustFilter>(plane->responsibleCreator())) {
                // Planes are picked by the filter responsible for them, so those credited to the
                // fill alone are not counted. Exactly one modifier is expected, as each shape has
                // one hue filter.
                auto path = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(plane);
                if (!path || path->pathDrawModifiersColorModifiers().size() != 1)
                    disagree("the hue leaves path planes carrying its modifier");
                ++paths;
            }
    if (paths != kShapes)
        disagree("a path plane per shape");
    // Exact comparison works because both scenes place and move their shapes with the same
    // numbers; a filter that altered the geometry would show up here.
    for (int i = 0; i < kShapes; ++i)
        if (with.shapes[std::size_t(i)]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt) !=
            without.shapes[std::size_t(i)]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt))
            disagree("the shapes lie where the move put them");
    a->teardown();
    b->teardown();
    std::cerr << "frames agree: " << paths << " path planes under the hue, " << kMoved << " shapes moved in both\n";
}

// Arg: 1 every shape under a hue filter, 0 none.
void BM_IncrementalFrameOfPathShapes(benchmark::State& state)
{
    static bool checked = false;
    if (!checked) {
        checkFramesAgree();
        checked = true;
    }
    const bool withHue = state.range(0) != 0;
    Scene scene(withHue);
    auto compositor = rebuiltCompositor(scene.canvas);
    double dx = 1;
    for (auto _ : state) {
        scene.moveHundred(dx);
        // The direction flips every frame, so a shape at x = 30 goes to 31 and back to 30. A
        // constant step would carry the shapes off the canvas over many iterations.
        dx = -dx;
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // Compositing is part of the timed frame, so drawing the planes with their modifiers
        // counts as well as rebuilding them.
        benchmark::DoNotOptimize(compositor->compositeImageFromObjectRepresentationsWithImageScale(0.25));
    }
    compositor->teardown();
    state.counters["threads"] = double(std::thread::hardware_concurrency());
    state.SetLabel(withHue ? "100 of 1,000 path shapes moved, each under a hue filter" : "the same frame without filters");
}
BENCHMARK(BM_IncrementalFrameOfPathShapes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
