// Fills on the compositor's benchmark canvas (1,000 shapes on 2,000 x 2,000 pixels), each shape
// with a colour (every fourth translucent), a linear or a radial gradient fill, every fifth
// gradient aligned with a rotated shape:
// - a full rebuild and render by a new compositor against drawing the same paths with the same
//   paints straight into a context of the same family (cairo; accelerated with 4 samples); the
//   two must draw the same frame first;
// - after one fill's colour changed, the incremental pass of a kept compositor against a full
//   one (both must then draw the same pixels);
// and on a 2,048 x 2,048 picture: recolouring it against copying its bytes (all threads and one
// thread), and repainting it with a linear gradient against cairo filling the same gradient
// through the same mask (the two must agree). For the whole-process timings the CPU column is
// the whole process's processor time, worker threads included.

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNGradient.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <tbb/global_control.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using PathPlane = MNCompositorObjectRepresentationPathPlane;
using DrawModifier = MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol;

// Shape count and canvas side are fixed, and each property of a shape is worked out from its
// index, so every run draws the same scene.
constexpr int kShapes = 1000;
constexpr double kSide = 2000;
// These two values do three jobs: they select the family in MNCompositor::create, they are the
// benchmark arguments, and they index the two-entry array in checkStraightAgrees. A further family
// needs that array to grow.
constexpr std::int32_t kCairo = 0;
constexpr std::int32_t kAccelerated = 1;

// The scene shared by the canvas benchmarks. The index modulo 4 picks the paint and the index
// modulo 2 the outline, so remainders 0 to 3 give an opaque rectangle, a translucent ellipse, a
// rectangle with a linear gradient and an ellipse with a radial one, 250 of each.
struct Canvas {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::vector<std::shared_ptr<MNBaseAffineTransformObject>> shapes;
    // The colour fill of shape 500, kept so that the incremental benchmark can change one paint.
    // 500 % 4 is 0, so it is a rectangle with an opaque colour; an index with remainder 2 or 3
    // would never reach the assignment and would leave this null.
    std::shared_ptr<MNFillWithColorFilter> changing;

    Canvas()
    {
        canvas->setSize(platform::Size(kSide, kSide));
        for (int i = 0; i < kShapes; ++i) {
            std::shared_ptr<MNBaseAffineTransformObject> shape;
            if (i % 2)
                shape = std::make_shared<MNEllipseObject>();
            else
                shape = std::make_shared<MNRectObject>();
            shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            // 37 and 53 share no factor with 1,900, so no two of the 1,000 shapes get the same x
            // or the same y. Shape 500 lands at x = 18,500 % 1,900 = 1,400 and y = 26,500 % 1,900
            // = 1,800. Before rotation the right edge is at most 1,899 + 99 = 1,998, inside the
            // 2,000 side.
            const double x = (i * 37) % 1900;
            const double y = (i * 53) % 1900;
            shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(40 + i % 60, 30 + i % 50),
                                                              platform::transformMakeTranslation(x, y)));
            canvas->addObject(shape);
            std::shared_ptr<MNBaseFilter> fill;
            // Used directly as a colour channel, not as an angle on a colour wheel: it runs from 0
            // to 16/17 and is the red of the solid fills, whose blue is 1 - hue. Shape 500 gets
            // 7/17, about 0.41.
            const float hue = float(i % 17) / 17.0f;
            switch (i % 4) {
            case 0:
            case 1: {
                auto colour = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
                // Each fill joins the collection first and gets its own values afterwards, because
                // adding it assigns defaults. With the two steps swapped, those defaults could
                // replace the values chosen here.
                shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(colour, shape);
                colour->setColor(platform::Color::rgb(hue, 0.4, 1 - hue, i % 4 == 1 ? 0.6 : 1.0));
                if (i == 500)
                    changing = colour;
                break;
            }
            case 2: {
                auto linear = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
                shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(linear, shape);
                linear->setGradient(MNGradient::createWithStartAndEnd(hue, 0.9f, 0.2f, 1, 0.1f, 0.2f, 1 - hue, 1));
                linear->setDirection(float((i * 7) % 360));
                // Only shapes with i % 20 == 10 are aligned here, and i % 20 == 15 in the radial
                // case, so 100 of the 500 gradients follow their shape. The same i % 5 test
                // rotates shapes below, so each aligned gradient has a rotation to follow.
                linear->setAlignWithObjectTransform(i % 5 == 0);
                break;
            }
            default: {
                auto radial = MNBaseFilter::createNewFilter<MNFillWithRadialGradientFilter>();
                shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(radial, shape);
                radial->setGradient(MNGradient::createWithStartAndEnd(1, 1, 0.9f, 1, hue, 0.3f, 0.2f, 1));
                radial->setEndCenterRelativeOffset({0.2, 0.1});
                radial->setAlignWithObjectTransform(i % 5 == 0);
                break;
            }
            }
            // Rotations run from 15 to 70, since i % 60 is a multiple of 5 here: shape 500 gets 15
            // + 20 = 35.
            if (i % 5 == 0)
                shape->setRotation(float(15 + i % 60));
        }
    }
    ~Canvas() { canvas->teardown(); }
};

// Automatic rebuilding is switched off so that a change to the canvas costs nothing until a
// benchmark asks for a pass itself. The caller owns the result and must call teardown on it, as
// each user here does.
std::shared_ptr<MNCompositor> newCompositor(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family)
{
    auto compositor = MNCompositor::create(canvas, nullptr, family);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    if (family == kAccelerated)
        compositor->setSampleCountForIntermediateMetalContexts(4);
    return compositor;
}

// Creation, rendering and teardown of the compositor all fall inside the caller's timing. If no
// image comes back, the result is an empty picture.
platform::Image fullRebuildAndRender(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family)
{
    auto compositor = newCompositor(canvas, family);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(1);
    compositor->teardown();
    return image ? image->createCGImageRef() : platform::Image();
}

// What the straight drawing needs of one shape: its outline on the canvas and its paint.
struct StraightShape {
    std::shared_ptr<MNPathDescriptor> path;
    platform::Color color;
    // Decides how the shape is painted: null means the solid colour, otherwise the radial flag
    // chooses between the two gradient calls. The remaining geometry fields matter only when this
    // is set.
    std::shared_ptr<MNGradient> gradient;
    bool radial = false;
    platform::Rect gradientRect;
    platform::Point start;
    platform::Point end;
    double radius = 0;
};

// Worked out once from a compositor's planes, outside any timing.
std::vector<StraightShape> straightShapes(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    // A cairo compositor supplies the geometry for both families, so the same list is drawn
    // whichever context is measured.
    auto compositor = newCompositor(canvas, kCairo);
    // The planes come out of this pass, so it has to run before they are asked for.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto planes = compositor->visiblePlanesOfObjects(std::nullopt);
    // Straight drawing paints in list order, so the planes must go from back to front; overlapping
    // and translucent shapes would otherwise blend differently from the compositor's frame. The
    // stable sort keeps the given order among planes with equal zOrder.
    std::stable_sort(planes.begin(), planes.end(), [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
    std::vector<StraightShape> shapes;
    for (const auto& plane : planes) {
        auto path = std::dynamic_pointer_cast<PathPlane>(plane);
        if (!path || path->pathDrawModifiers().empty())
            continue;
        // Only the last draw modifier is read. That is enough for this canvas, where each shape is
        // given one fill; a shape with several stacked fills would need an entry for each.
        const auto& modifier = path->pathDrawModifiers().back();
        const auto* info =
            dynamic_cast<const MNFillWithGradientFilterContextInfo*>(path->contextInfoForPathDrawModifier(modifier).get());
        StraightShape shape;
        shape.path = path->transformedPathDescriptorFlattenedWithFlatness(0);
        if (auto colour = dynamic_cast<MNFillWithColorFilter*>(modifier.get())) {
            shape.color = colour->colorAfterModifiers({});
        } else if (auto linear = dynamic_cast<MNFillWithGradientFilter*>(modifier.get())) {
            shape.gradient = linear->gradient();
            shape.gradientRect = plane->rect();
            linear->startAndEndPointForContextInfo(info, shape.start, shape.end);
        } else if (auto radial = dynamic_cast<MNFillWithRadialGradientFilter*>(modifier.get())) {
            shape.gradient = radial->gradient();
            shape.radial = true;
            // The radial gradient keeps this plane's origin but takes its size from the rectangle
            // of all planes, whereas the linear case uses the plane's own rectangle.
            shape.gradientRect = platform::Rect(plane->rect().origin, info->rectOfAllPlanes().size);
            radial->centersAndRadiusForContextInfo(info, shape.start, shape.end, shape.radius);
        }
        shapes.push_back(std::move(shape));
    }
    // The list holds shared pointers to the paths and gradients and plain values for the rest, so
    // it stays usable after the compositor is gone.
    compositor->teardown();
    return shapes;
}

// The same paths and paints drawn straight into a context of the compositor's family.
platform::Image drawStraight(const std::vector<StraightShape>& shapes, MNCompositor& factory)
{
    // The factory only lends its context provider, so it must not be torn down until drawing is
    // done. Scale 1.0 makes the bitmap 2,000 x 2,000 pixels, the size of the compositor's image at
    // scale 1, which meanDifference needs for a comparison.
    auto context = factory.newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
        std::int64_t(kSide), std::int64_t(kSide), 1.0, factory.drawingContextProvider(), false, MNCompositor::kContextTypeAutomatic);
    MNCompositor::beginDrawingToDrawingContext(context);
    for (const auto& shape : shapes) {
        if (!shape.gradient)
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(shape.path, shape.color, 1, 0);
        else if (!shape.radial)
            context
                ->fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
                    shape.path, shape.gradient, shape.gradientRect, shape.start, shape.end, 1, 0, {});
        else
            context
                ->fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
                    shape.path, shape.gradient, shape.gradientRect, shape.start, shape.end, 0, shape.radius, 1, 0, {});
    }
    // Ends the drawing begun above and also releases the context, so the context must not be used
    // after this line.
    auto image = MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
    return image ? image->createCGImageRef() : platform::Image();
}

// Averages the absolute byte difference over all four channels, giving 0 for equal pictures and at
// most 255. On 2,000 x 2,000 pixels, one channel of one pixel off by 255 adds only 255 /
// 16,000,000, about 0.000016, so a small limit still lets a few edge pixels differ, while a limit
// of 0 allows none.
double meanDifference(const platform::Image& first, const platform::Image& second)
{
    const platform::Image a = first.convertedToBGRA();
    const platform::Image b = second.convertedToBGRA();
    // Pictures that are null or differ in size cannot be compared; 1e9 is far above every limit
    // used here, so they fail the check instead of passing unnoticed.
    if (a.isNull() || b.isNull() || a.width() != b.width() || a.height() != b.height())
        return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Rows are addressed through each picture's own bytesPerRow, since the two may pad their
        // rows differently; only the width * 4 pixel bytes are compared.
        const std::uint8_t* p = a.data() + std::size_t(y) * a.bytesPerRow();
        const std::uint8_t* q = b.data() + std::size_t(y) * b.bytesPerRow();
        for (int x = 0; x < a.width() * 4; ++x)
            sum += std::abs(int(p[x]) - int(q[x]));
    }
    return sum / (double(a.width()) * a.height() * 4);
}

// A difference equal to the limit passes, so a limit of 0.0 demands identical pixels. Failure ends
// the whole process, because timings of two drawings that differ would not be comparable. The text
// goes to the error stream and stays out of the results on standard output.
void requireAgreement(const char* what, double difference, double limit)
{
    std::cerr << what << ": mean difference per channel " << difference << "\n";
    if (difference > limit) {
        std::cerr << what << " disagree\n";
        std::abort();
    }
}

// Built on first use and then shared, so a change to the canvas made by one benchmark is seen by
// those that run later.
Canvas& scene()
{
    static Canvas canvas;
    return canvas;
}

// Solid colours are copied at the first call, so a later change of the canvas's changing fill does
// not show up here. The benchmarks that compare against this list are registered ahead of the one
// that changes the colour. The canvas is complete before the list is, so at exit the list is
// destroyed first.
const std::vector<StraightShape>& straight()
{
    static const std::vector<StraightShape> shapes = straightShapes(scene().canvas);
    return shapes;
}

// The library calls a benchmark function several times while it settles the iteration count; the
// flag limits this costly comparison to once per family. Callers run it before their timing loop.
void checkStraightAgrees(std::int32_t family)
{
    static bool checked[2] = {false, false};
    if (checked[family])
        return;
    auto factory = newCompositor(scene().canvas, family);
    requireAgreement(family == kCairo ? "compositor and straight drawing, cairo" : "compositor and straight drawing, accelerated",
                     meanDifference(fullRebuildAndRender(scene().canvas, family), drawStraight(straight(), *factory)), 1.0);
    factory->teardown();
    checked[family] = true;
}

void BM_FilledCanvasFullRebuildAndRender(benchmark::State& state)
{
    const auto family = std::int32_t(state.range(0));
    checkStraightAgrees(family);
    for (auto _ : state)
        benchmark::DoNotOptimize(fullRebuildAndRender(scene().canvas, family));
    state.SetLabel(family == kCairo ? "new compositor, cairo contexts" : "new compositor, accelerated contexts, 4 samples");
}
BENCHMARK(BM_FilledCanvasFullRebuildAndRender)->Arg(kCairo)->Arg(kAccelerated)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_FilledCanvasStraightDrawing(benchmark::State& state)
{
    const auto family = std::int32_t(state.range(0));
    checkStraightAgrees(family);
    // Created once outside the loop, so the timing covers the context, the drawing and the image
    // but not the making of a compositor, which the rebuild benchmark does include.
    auto factory = newCompositor(scene().canvas, family);
    for (auto _ : state)
        benchmark::DoNotOptimize(drawStraight(straight(), *factory));
    factory->teardown();
    state.SetLabel(family == kCairo ? "same paths and paints, cairo context" : "same paths and paints, accelerated context, 4 samples");
}
BENCHMARK(BM_FilledCanvasStraightDrawing)->Arg(kCairo)->Arg(kAccelerated)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_FilledCanvasIncrementalPassAfterOneColourChange(benchmark::State& state)
{
    Canvas& canvas = scene();
    auto compositor = newCompositor(canvas.canvas, kCairo);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    {
        // The first pass has already built every representation, so the pass after this change has
        // one altered fill to deal with.
        canvas.changing->setColor(platform::Color::rgb(0.9, 0.1, 0.1, 1));
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // The false argument asks for no rebuild before drawing, so the picture shows what the
        // incremental pass left behind. A rebuild here would hide a stale plane from the
        // comparison with the full pass.
        auto kept = compositor->compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
            std::nullopt, platform::Rect(0, 0, 0, 0), false, std::nullopt, 1);
        requireAgreement("incremental and full pass after a colour change",
                         meanDifference(kept->createCGImageRef(), fullRebuildAndRender(canvas.canvas, kCairo)), 0.0);
    }
    // The check above left the fill red, so the first round must set green. Starting from true
    // would set the same colour again, and that round would not measure a change.
    bool red = false;
    for (auto _ : state) {
        canvas.changing->setColor(red ? platform::Color::rgb(0.9, 0.1, 0.1, 1) : platform::Color::rgb(0.1, 0.9, 0.1, 1));
        red = !red;
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    compositor->teardown();
    state.SetLabel("one colour changed, kept compositor");
}
BENCHMARK(BM_FilledCanvasIncrementalPassAfterOneColourChange)->Unit(benchmark::kMillisecond);

void BM_FilledCanvasFullPass(benchmark::State& state)
{
    // Runs the same pass as the incremental benchmark but on a compositor that has kept nothing,
    // with its creation and teardown included in the time.
    for (auto _ : state) {
        auto compositor = newCompositor(scene().canvas, kCairo);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        compositor->teardown();
    }
    state.SetLabel("every representation rebuilt, new compositor");
}
BENCHMARK(BM_FilledCanvasFullPass)->Unit(benchmark::kMillisecond);

// --- A 2,048 x 2,048 picture --------------------------------------------------------------------

constexpr int kPicture = 2048;

const platform::Image& coverage()
{
    // A disc with soft edges: every alpha value occurs.
    static const platform::Image image = [] {
        std::vector<std::uint8_t> bytes(std::size_t(kPicture) * kPicture * 4);
        for (int y = 0; y < kPicture; ++y)
            for (int x = 0; x < kPicture; ++x) {
                const double d = std::hypot(x - kPicture / 2.0, y - kPicture / 2.0) / (kPicture / 2.0);
                // Alpha is 255 out to two thirds of the radius, about 683 pixels, and falls to 0
                // at 1,024 pixels; five sixths of the way out it is 0.5 * 255, stored as 127. The
                // colour bytes below are fractions of alpha and never exceed it, as premultiplied
                // pixels require.
                const auto a = std::uint8_t(std::clamp((1.0 - d) * 3.0, 0.0, 1.0) * 255);
                std::uint8_t* p = bytes.data() + (std::size_t(y) * kPicture + x) * 4;
                p[0] = std::uint8_t(a / 2);
                p[1] = a;
                p[2] = std::uint8_t(a / 3);
                p[3] = a;
            }
        return platform::Image::createBGRAFromBytes(bytes.data(), kPicture, kPicture);
    }();
    return image;
}

// Shared body of the two recolour benchmarks; the caller decides the thread count and sets the
// label. One recolour is checked before timing starts.
void recolour(benchmark::State& state)
{
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(platform::Color::rgb(0.2, 0.5, 0.9, 1));
    {
        auto image = MNImageDescriptor::initWithCGImageRef(coverage());
        fill->recolorImageDescriptorAsFirstFillWithCompositor(image, true, nullptr);
        const platform::Image result = image->createCGImageRef();
        const std::uint8_t* centre = result.data() + (std::size_t(kPicture / 2) * result.bytesPerRow()) + (kPicture / 2) * 4;
        // The centre pixel is fully opaque in the mask, so it must take the fill's colour
        // unblended. Byte 0 is blue: 0.9 * 255 = 229.5, and the tolerance of 1 accepts rounding
        // either way.
        if (centre[3] != 255 || std::abs(int(centre[0]) - 230) > 1) {
            std::cerr << "the recolour gave the wrong colour\n";
            std::abort();
        }
    }
    for (auto _ : state) {
        // The recolour changes the descriptor it is given, so each round wraps the source picture
        // anew; otherwise later rounds would start from an already recoloured picture.
        auto image = MNImageDescriptor::initWithCGImageRef(coverage());
        fill->recolorImageDescriptorAsFirstFillWithCompositor(image, true, nullptr);
        benchmark::DoNotOptimize(image->imageRef().data());
    }
    // The iteration count is widened first because one picture is 16,777,216 bytes, and 128 rounds
    // would already overflow a 32-bit int.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kPicture * kPicture * 4);
}

void BM_RecolourPicture(benchmark::State& state)
{
    recolour(state);
    state.SetLabel("2,048 x 2,048, all threads");
}
BENCHMARK(BM_RecolourPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_RecolourPictureOneThread(benchmark::State& state)
{
    // The limit holds only while this object lives, so it must be a named local declared before
    // the call. It ends on return, and later benchmarks get all threads back.
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    recolour(state);
    state.SetLabel("2,048 x 2,048, one thread");
}
BENCHMARK(BM_RecolourPictureOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CopyPictureBytes(benchmark::State& state)
{
    const platform::Image& source = coverage();
    const std::size_t size = std::size_t(kPicture) * kPicture * 4;
    for (auto _ : state) {
        // Into new memory, as the recolour writes a new picture.
        std::unique_ptr<std::uint8_t[]> target(new std::uint8_t[size]);
        std::memcpy(target.get(), source.data(), size);
        benchmark::DoNotOptimize(target.get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
    state.SetLabel("2,048 x 2,048, memcpy");
}
BENCHMARK(BM_CopyPictureBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The linear fill repainting one bitmap plane, as its render does.
platform::Image linearPaint(MNFillWithGradientFilter& fill, const std::shared_ptr<MNCompositor>& compositor)
{
    auto representation = MNCompositorBaseObjectRepresentation::create(compositor, nullptr);
    // The representation is opened for updating before its plane is added and painted, and closed
    // only after the result has been taken. A new one is built for every call, so no earlier paint
    // can be reused, and that set-up counts in the timing.
    representation->updateWillBegin();
    auto plane = MNCompositorObjectRepresentationBasePlane::create<MNCompositorObjectRepresentationBitmapPlane>(
        representation, "picture", nullptr);
    representation->addPlane(plane);
    plane->setRect(platform::Rect(0, 0, kPicture, kPicture));
    plane->setImageDescriptor(MNImageDescriptor::initWithCGImageRef(coverage()));
    plane->setTypeFlags(MNCompositorObjectRepresentationBasePlane::kTypeFlagObjectMask);
    // Content and geometry are both passed as dirty to ask for a full repaint at scale 1. The
    // painted plane is the first one returned; if there is none, the result is an empty picture
    // and the comparison with cairo fails.
    const auto made =
        fill.alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            representation, 1, *compositor, true, true, 0);
    auto painted = made.empty() ? nullptr : std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(made.front());
    platform::Image result = painted && painted->imageDescriptor() ? painted->imageDescriptor()->createCGImageRef() : platform::Image();
    representation->updateDidEnd();
    representation->teardown();
    return result;
}

// cairo alone: the same two-colour gradient from top to bottom through the picture's alpha.
platform::Image cairoPaint()
{
    const platform::Image& mask = coverage();
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPicture, kPicture);
    // This surface uses the picture's own memory, so the picture must outlive it; coverage() is
    // static and does. The const_cast only satisfies cairo's signature, as the surface is read as
    // a mask and never drawn to. The mask step uses its alpha alone, so the picture's colour bytes
    // have no effect.
    cairo_surface_t* maskSurface = cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(mask.data()), CAIRO_FORMAT_ARGB32,
                                                                       kPicture, kPicture, int(mask.bytesPerRow()));
    cairo_t* cr = cairo_create(target);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kPicture);
    // These stops have to match the gradient and direction a new linear fill starts with, because
    // paintingFill sets neither. Halfway down, at y = 1,024, the colour is (1, 0.5, 0.25).
    cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 1, 0, 1);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 1, 0, 0.5, 1);
    cairo_set_source(cr, gradient);
    cairo_mask_surface(cr, maskSurface, 0, 0);
    // The context holds its own reference to the pattern, so this only gives up the caller's.
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
    // cairo requires a flush before the pixels are read directly. The read below passes no stride,
    // which works because a row is exactly 2,048 * 4 = 8,192 bytes, already a multiple of cairo's
    // alignment.
    cairo_surface_flush(target);
    platform::Image result = platform::Image::createBGRAFromBytes(cairo_image_surface_get_data(target), kPicture, kPicture);
    cairo_surface_destroy(maskSurface);
    cairo_surface_destroy(target);
    return result;
}

// The fill belongs to no shape and no collection, so it is enabled explicitly here. Alignment is
// off because linearPaint's representation has no object whose transform it could follow.
std::shared_ptr<MNFillWithGradientFilter> paintingFill()
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    fill->setEnabled(true);
    fill->setAlignWithObjectTransform(false);
    return fill;
}

void BM_LinearPaintOnPicture(benchmark::State& state)
{
    auto fill = paintingFill();
    auto compositor = newCompositor(scene().canvas, kCairo);
    // The limit of 1.5 levels out of 255 leaves room for the two gradient implementations to round
    // differently. This check also creates the shared mask picture before timing begins.
    requireAgreement("linear paint and cairo through the same mask", meanDifference(linearPaint(*fill, compositor), cairoPaint()), 1.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(linearPaint(*fill, compositor));
    compositor->teardown();
    state.SetLabel("2,048 x 2,048, the fill's repaint");
}
BENCHMARK(BM_LinearPaintOnPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CairoGradientThroughMask(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cairoPaint());
    state.SetLabel("2,048 x 2,048, cairo alone");
}
BENCHMARK(BM_CairoGradientThroughMask)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
