// The gradient-painted effects against baselines doing the same work in the same run:
// - 1,000 shapes of 20 points on 2,000 x 2,000 pixels, each with a gradient shadow of radius 5,
//   a full rebuild by a new compositor, against the same shapes with the drop shadow of the
//   same radius, offsets and opacity (the same silhouettes and blur; goal at most 1.2 x). First
//   both must give a picture plane per shape with the same rects and alphas;
// - the linear colour replace of a 2,048 x 2,048 picture (the composite of the picture, then
//   the gradient with the colour blend mode) against cairo copying the same picture and
//   painting the same gradient over it with the HSL colour operator (goal at most 1.3 x); the
//   two pictures must agree first;
// - a colour extrusion of a 1,000-point star at scale 2, its first pass (outline, faces, sort,
//   painting), against cairo filling the same quads unsorted in one loop (goal at most 1.5 x),
//   and a move of it (geometry only) against its first pass (goal at least 20 x).
// Everything draws through the cairo contexts at the stated scale. Wall time and the whole
// process's CPU time are reported (the device's kernels run on its worker threads).

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/fills/MNColorExtrudeFilter.h"
#include "core/filters/fills/MNColorReplaceGradientFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNGradientShadowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNGradient.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <thread>

namespace {

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using Representation = MNCompositorBaseObjectRepresentation;

// Given as the drawing context type both to MNCompositor::create and to the composite timed alone
// in BM_ColorReplace2048. Change it in one place so that the two stay the same.
constexpr std::int32_t kCairo = 0;

// Aborts the whole process, so a pair whose results differ leaves no figures that could be taken
// for a comparison. Being noreturn, it also lets callers use a pointer straight after testing it
// for null.
[[noreturn]] void disagree(const std::string& what)
{
    std::cerr << "the pair does not agree: " << what << "\n";
    std::abort();
}

// Makes a compositor and runs one full synchronous pass, so the planes can be read on return. The
// caller must tear it down, and does so before the canvas it was built on.
std::shared_ptr<MNCompositor> rebuiltCompositor(const std::shared_ptr<MNObjectsContainer>& canvas, double scale = 1)
{
    auto compositor = MNCompositor::create(canvas, nullptr, kCairo);
    // Set before anything else so that changes to the container do not start rebuilds of their
    // own. A pass then runs where a scene or a loop asks for it, and the loops time that pass and
    // no other.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setContentsScale(scale);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    return compositor;
}

// A linear search by object identity, giving null when the compositor has nothing for the object.
// shadowPlanes calls it once per shape, up to a thousand steps each time, which is acceptable
// because that happens in the check and not in a timed loop.
std::shared_ptr<Representation> representationOf(const MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object)
{
    for (const auto& representation : compositor.objectRepresentations())
        if (representation->object() == object)
            return representation;
    return nullptr;
}

// The result has four bytes per pixel with alpha at index 3, the layout meanDifference indexes. A
// missing descriptor or a failed copy gives a null image, which meanDifference turns into a huge
// difference, so the check fails instead of passing on nothing.
platform::Image pixelsOf(const std::shared_ptr<MNImageDescriptor>& image)
{
    if (!image)
        return {};
    auto copy = platform::copyAs<MNImageDescriptor>(image);
    return copy ? copy->createCGImageRef().convertedToBGRA() : platform::Image();
}

// Mean absolute difference per byte on the 0 to 255 scale, over all four channels or over the one
// named. Two pixels whose alphas differ by 3 and 1 give 4 / 2 = 2 for channel 3.
double meanDifference(const platform::Image& a, const platform::Image& b, int channel = -1)
{
    // Pictures that are null or of different sizes get a value far above every tolerance in this
    // file, so callers need no separate test for them.
    if (a.isNull() || b.isNull() || a.width() != b.width() || a.height() != b.height())
        return 1e9;
    double sum = 0;
    std::size_t count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int c = 0; c < 4; ++c) {
                if (channel >= 0 && c != channel)
                    continue;
                const std::size_t at = std::size_t(y) * a.bytesPerRow() + std::size_t(x) * 4 + std::size_t(c);
                sum += std::abs(int(a.data()[at]) - int(b.data()[at]));
                ++count;
            }
    return sum / double(count);
}

// --- Gradient shadows against drop shadows --------------------------------------------------------

constexpr int kShapes = 1000;

// The same thousand shapes for either kind of shadow. Layout and shadow settings must stay equal
// in both, because checkShadowsAgree matches shapes by index and compares their plane rects
// exactly.
struct ShadowCanvas {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::vector<std::shared_ptr<MNBaseAffineTransformObject>> shapes;

    explicit ShadowCanvas(bool gradient)
    {
        canvas->setSize(platform::Size(2000, 2000));
        for (int i = 0; i < kShapes; ++i) {
            std::shared_ptr<MNBaseAffineTransformObject> shape;
            if (i % 2)
                shape = std::make_shared<MNEllipseObject>();
            else
                shape = std::make_shared<MNRectObject>();
            shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            // Forty columns and 25 rows: shape 41 is in column 1, row 1, at (78.5, 108). The last
            // column starts at 1921.5 and the last row at 1902, so shapes of 20 points stay inside
            // the canvas. As 40 is even, ellipses fall in the odd columns at half-pixel x and
            // rectangles in the even ones at whole x, so both kinds of edge are blurred.
            shape->setMaskTransform(platform::AffineTransform(20, 0, 0, 20, 30 + (i % 40) * 48.5, 30 + (i / 40) * 78.0));
            canvas->addObject(shape);
            shapes.push_back(shape);
            if (gradient) {
                auto shadow = MNBaseFilter::createNewFilter<MNGradientShadowFilter>();
                shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, shape);
                // Set after the filter is added, because adding it assigns default values. These
                // four values must match those of the drop shadow below, or the two sides would
                // blur different silhouettes.
                shadow->setRadius(5);
                shadow->setXOffset(4);
                shadow->setYOffset(4);
                shadow->setOpacity(0.6f);
            } else {
                auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
                shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, shape);
                shadow->setRadius(5);
                shadow->setXOffset(4);
                shadow->setYOffset(4);
                shadow->setOpacity(0.6f);
            }
        }
    }
    ~ShadowCanvas() { canvas->teardown(); }
};

// Finds the shadow's plane as the one whose creator is set but is not the shape itself. The key is
// the shape's index, so planes of two scenes can be paired. A shape without such a plane gets no
// entry, which the caller sees in the map's size; if there were several, the last would be kept.
std::map<std::size_t, std::shared_ptr<BitmapPlane>> shadowPlanes(const MNCompositor& compositor, const ShadowCanvas& scene)
{
    std::map<std::size_t, std::shared_ptr<BitmapPlane>> found;
    for (std::size_t i = 0; i < scene.shapes.size(); ++i)
        if (auto representation = representationOf(compositor, scene.shapes[i]))
            for (const auto& plane : representation->planes())
                if (plane->responsibleCreator() && plane->responsibleCreator() != scene.shapes[i])
                    if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane))
                        found[i] = bitmap;
    return found;
}

void checkShadowsAgree()
{
    ShadowCanvas gradient(true), drop(false);
    auto a = rebuiltCompositor(gradient.canvas);
    auto b = rebuiltCompositor(drop.canvas);
    const auto ours = shadowPlanes(*a, gradient);
    const auto theirs = shadowPlanes(*b, drop);
    // Keys run from 0 to 999 at most, so a size of 1,000 on both sides means that every index is
    // present in both maps. The lookup with at() below depends on this.
    if (ours.size() != std::size_t(kShapes) || theirs.size() != std::size_t(kShapes))
        disagree("a picture plane per shape");
    double worst = 0;
    for (const auto& [i, plane] : ours) {
        const auto& other = theirs.at(i);
        if (plane->rect() != other->rect())
            disagree("the same plane rects");
        // Only alpha is compared, since the colours differ by design. The worst shape counts and
        // not the average: one shape off by 50 would add just 0.05 to a mean over a thousand
        // shapes and go unnoticed.
        worst = std::max(worst, meanDifference(pixelsOf(plane->imageDescriptor()), pixelsOf(other->imageDescriptor()), 3));
    }
    std::cerr << "gradient and drop shadows: worst mean alpha difference " << worst << " of 255\n";
    if (worst > 1.0)
        disagree("the same silhouettes and blur");
    // The compositors go first, while both canvases still exist; the canvases are torn down by
    // their scenes' destructors at the end of the function.
    a->teardown();
    b->teardown();
}

void BM_RebuildThousandShadows(benchmark::State& state)
{
    // The library calls this function several times, for each argument and while it settles the
    // number of iterations. The static flag keeps the costly check to one run per process.
    static bool checked = false;
    if (!checked) {
        checkShadowsAgree();
        checked = true;
    }
    const bool gradient = state.range(0) != 0;
    // Shapes and filters are made once, outside the timing. What is timed is a compositor's
    // creation, its full pass and its teardown.
    ShadowCanvas scene(gradient);
    for (auto _ : state) {
        auto compositor = rebuiltCompositor(scene.canvas);
        compositor->teardown();
    }
    // The number of hardware threads of the machine, to help in reading the CPU column; it is not
    // a count of the threads the work used.
    state.counters["threads"] = double(std::thread::hardware_concurrency());
    state.SetLabel(gradient ? "1,000 shapes with gradient shadows of radius 5, a full rebuild"
                            : "the same shapes with drop shadows of radius 5");
}
// The goal is the time of argument 1 divided by that of argument 0. Nothing here enforces it: only
// a disagreement of the pictures stops the run. With real time in use, the number of iterations
// also follows wall time.
BENCHMARK(BM_RebuildThousandShadows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Colour replace against cairo's colour operator -----------------------------------------------

constexpr int kPicture = 2048;

// Every pixel is opaque, so premultiplied and plain colour are the same bytes and cairoReplace can
// copy them unchanged into an ARGB32 surface. The ramps stay within a byte: the largest third
// value is 4094 * 127 / 2048 = 253, and x = 1024 gives 1024 * 255 / 2048 = 127 in the first.
platform::Image bigPicture()
{
    std::vector<std::uint8_t> bytes(std::size_t(kPicture) * kPicture * 4);
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * kPicture + x) * 4;
            p[0] = std::uint8_t(x * 255 / kPicture);
            p[1] = std::uint8_t(y * 255 / kPicture);
            p[2] = std::uint8_t((x + y) * 127 / kPicture);
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), kPicture, kPicture);
}

// Holds a canvas with one picture and its filter, rendered once by the constructor. pass() can
// then be called any number of times, and each call reads the planes of the representation found
// there.
struct ReplaceScene {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNImageObject> picture = std::make_shared<MNImageObject>();
    std::shared_ptr<MNColorReplaceGradientFilter> replace = MNBaseFilter::createNewFilter<MNColorReplaceGradientFilter>();
    platform::Image source = bigPicture();
    std::shared_ptr<MNCompositor> compositor;
    std::shared_ptr<Representation> representation;

    ReplaceScene()
    {
        canvas->setSize(platform::Size(kPicture, kPicture));
        picture->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        picture->setImageRef(source);
        // The picture covers the canvas exactly, one picture pixel to a point. With the compositor
        // at scale 1 nothing is resampled, which is what lets cairo's plain copy of the bytes be a
        // fair match.
        picture->setMaskTransform(platform::AffineTransform(kPicture, 0, 0, kPicture, 0, 0));
        canvas->addObject(picture);
        picture->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(replace, picture);
        compositor = rebuiltCompositor(canvas);
        representation = representationOf(*compositor, picture);
        if (!representation)
            disagree("the picture has a representation");
    }
    ~ReplaceScene()
    {
        // The compositor was built on the canvas, so it is torn down first.
        compositor->teardown();
        canvas->teardown();
    }
    // One pass of the compositor in which the picture's content is dirty: the filter composites
    // the picture and lays the gradient over it.
    std::shared_ptr<BitmapPlane> pass()
    {
        // Needed on every call: a finished pass leaves the content up to date, and without a new
        // mark the loop would not be timing the composite and the gradient.
        replace->filterCollection()->filterWantsObjectsMarkedAsDirty();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        for (const auto& plane : representation->planes())
            if (plane->responsibleCreator() == replace)
                if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane))
                    return bitmap;
        return nullptr;
    }
};

// cairo alone: the picture's bytes copied into a surface, the same gradient painted over them
// with the colour operator.
cairo_surface_t* cairoReplace(const platform::Image& source)
{
    // The caller owns the returned surface and must destroy it. In the benchmark loop its creation
    // and destruction are part of the measured time.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPicture, kPicture);
    // cairo requires a flush before its pixels are touched directly, and cairo_surface_mark_dirty
    // after they are changed, so that later drawing sees the new bytes.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row, because the surface and the image each have their own stride.
    for (int y = 0; y < kPicture; ++y)
        std::memcpy(data + std::size_t(y) * stride, source.data() + std::size_t(y) * source.bytesPerRow(), std::size_t(kPicture) * 4);
    cairo_surface_mark_dirty(surface);
    cairo_t* cr = cairo_create(surface);
    // From yellow at the top to red at the bottom (the mask rect grown by nothing: the picture).
    cairo_pattern_t* gradient = cairo_pattern_create_linear(kPicture / 2.0, 0, kPicture / 2.0, kPicture);
    // The scene sets no gradient on its filter, so these stops have to mirror the filter's
    // defaults; if those change, checkReplaceAgrees fails. The axis is vertical: row 1024 of 2048
    // lies halfway and gets (1, 0.5, 0).
    cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 1, 0, 1);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 1, 0, 0, 1);
    cairo_set_source(cr, gradient);
    // Takes hue and saturation from the gradient and keeps the luminosity of the picture beneath,
    // so the picture has to be in the surface before this paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_HSL_COLOR);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

void checkReplaceAgrees()
{
    ReplaceScene scene;
    auto plane = scene.pass();
    if (!plane)
        disagree("the colour replace makes its picture");
    const platform::Image ours = pixelsOf(plane->imageDescriptor());
    cairo_surface_t* surface = cairoReplace(scene.source);
    const platform::Image theirs =
        platform::Image::createBGRAFromBytes(cairo_image_surface_get_data(surface), kPicture, kPicture);
    cairo_surface_destroy(surface);
    // The planes reach a point past the picture: compare the picture's own pixels.
    const int margin = int(std::lround(-plane->rect().origin.x));
    // At scale 1 points are pixels: a plane starting at x = -1 gives a margin of 1 and must be
    // 2,050 pixels on each side. The test also keeps the offset reads below inside our picture.
    if (ours.width() != kPicture + 2 * margin || ours.height() != kPicture + 2 * margin)
        disagree("a picture of the planes' size");
    // meanDifference cannot serve here, as the two pictures differ in size by the margin. Our rows
    // and columns are shifted by it and each picture is read with its own stride; the inner loop
    // runs over bytes, 8,192 to a row.
    double sum = 0;
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture * 4; ++x)
            sum += std::abs(int(ours.data()[std::size_t(y + margin) * ours.bytesPerRow() + std::size_t(margin) * 4 + std::size_t(x)]) -
                            int(theirs.data()[std::size_t(y) * theirs.bytesPerRow() + std::size_t(x)]));
    const double mean = sum / (double(kPicture) * kPicture * 4);
    std::cerr << "colour replace and cairo: mean difference " << mean << " of 255 per channel\n";
    if (mean > 2.0)
        disagree("the same recoloured picture");
}

void BM_ColorReplace2048(benchmark::State& state)
{
    static bool checked = false;
    if (!checked) {
        checkReplaceAgrees();
        checked = true;
    }
    // 1 is the filter's pass, 2 the composite within it, and anything else cairo. Each branch
    // prepares its scene or source before its loop, so the set-up is not timed.
    const auto kind = state.range(0);
    if (kind == 1) {
        ReplaceScene scene;
        for (auto _ : state)
            benchmark::DoNotOptimize(scene.pass());
    } else if (kind == 2) {
        // Where the time goes: the composite of the picture alone.
        ReplaceScene scene;
        // The planes are collected once. Leaving out those the filter made keeps the picture's
        // own, which are the filter's input; with the filter's included, the composite would
        // contain the recoloured result as well.
        const auto planes =
            scene.representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                0, true, true);
        std::vector<std::shared_ptr<BasePlane>> own;
        for (const auto& plane : planes)
            if (plane->responsibleCreator() != scene.replace)
                own.push_back(plane);
        for (auto _ : state) {
            auto image = scene.compositor
                             ->compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                                 own, Representation::unionRectOfAllPlanes(own), std::nullopt, 1, kCairo);
            benchmark::DoNotOptimize(image);
            if (image)
                image->teardown();
        }
    } else {
        const platform::Image source = bigPicture();
        for (auto _ : state)
            cairo_surface_destroy(cairoReplace(source));
    }
    state.counters["threads"] = double(std::thread::hardware_concurrency());
    state.SetLabel(kind == 1   ? "colour replace of a 2,048 x 2,048 picture: composite and gradient"
                   : kind == 2 ? "its composite of the picture alone"
                               : "cairo: a copy of the picture and the gradient with the colour operator");
}
// The goal is argument 1 over argument 0. Argument 2 has no goal: subtracted from argument 1, it
// shows roughly what the gradient and the rest of the pass cost.
BENCHMARK(BM_ColorReplace2048)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Extrusion of a large star ----------------------------------------------------------------------

struct ExtrudeScene {
    // A star, its extrusion and a compositor at scale 2, rendered once by the constructor. The
    // scale must equal the 2 given to cairoQuads by the check and by the benchmark, or the
    // pictures would differ in size.
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNStarObject> star = std::make_shared<MNStarObject>();
    std::shared_ptr<MNColorExtrudeFilter> extrude = MNBaseFilter::createNewFilter<MNColorExtrudeFilter>();
    std::shared_ptr<MNCompositor> compositor;
    std::shared_ptr<Representation> representation;

    ExtrudeScene()
    {
        canvas->setSize(platform::Size(1400, 1400));
        star->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        star->setMaskTransform(platform::AffineTransform(1000, 0, 0, 1000, 100, 200));
        canvas->addObject(star);
        star->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(extrude, star);
        // The offset is sqrt(60 * 60 + 80 * 80) = 100 points long, so the faces are 200 pixels
        // deep at scale 2. It is set before the first pass, so the planes from the constructor
        // already have it.
        extrude->setXOffset(60);
        extrude->setYOffset(-80);
        compositor = rebuiltCompositor(canvas, 2);
        representation = representationOf(*compositor, star);
        if (!representation)
            disagree("the star has a representation");
    }
    ~ExtrudeScene()
    {
        compositor->teardown();
        canvas->teardown();
    }
    // One pass of the compositor: with dirty content (outline, faces, painting), or after a move
    // (geometry only).
    std::shared_ptr<BitmapPlane> pass(bool content)
    {
        if (content) {
            extrude->filterCollection()->filterWantsObjectsMarkedAsDirty();
        } else {
            // The sign flips after each move, so the star goes one point right and then one back.
            // However many iterations run, it is never more than a point from its start and the
            // work stays the same.
            star->moveByDelta(m_step, 0);
            m_step = -m_step;
        }
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        for (const auto& plane : representation->planes())
            if (plane->responsibleCreator() == extrude)
                if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane))
                    return bitmap;
        return nullptr;
    }
    double m_step = 1;
    // Builds the faces as the filter's input would give them: the star's own planes are combined
    // into one outline with a flatness of 0.05, and the filter turns that into quads. It runs no
    // pass, so it describes the planes as the last pass left them. Without an outline the result
    // is empty.
    std::vector<MNBaseExtrudeFilter::Face> faces() const
    {
        const auto planes =
            representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                0, true, true);
        std::vector<std::shared_ptr<BasePlane>> own;
        for (const auto& plane : planes)
            if (plane->responsibleCreator() != extrude)
                own.push_back(plane);
        auto outline = MNCompositor::
            combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
                own, nullptr, true, false, false, 0.05);
        return outline ? extrude->generatePolyDictsWithPathDescriptorAndPlanesRect(*outline, Representation::unionRectOfAllPlanes(own))
                       : std::vector<MNBaseExtrudeFilter::Face>{};
    }
};

// cairo alone: the same quads (lengthened by a pixel as ours are) filled in one loop, in the
// order given, each in the colour of its direction.
cairo_surface_t* cairoQuads(const std::vector<MNBaseExtrudeFilter::Face>& faces, const platform::Rect& rect, double scale,
                            const MNBaseExtrudeFilter& extrude)
{
    // Fractions of a pixel are cut off. The size has to come out equal to that of the plane's
    // picture, since meanDifference rejects pictures of unequal size.
    const int width = int(rect.size.width * scale);
    const int height = int(rect.size.height * scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // y up, as the plane's picture.
    cairo_translate(cr, 0, height);
    // Together with the translation this maps y to height - y: in a picture 100 pixels high, y =
    // 30 lands on row 70.
    cairo_scale(cr, 1, -1);
    // From canvas points to pixels of the plane: with the rect's origin at (100, 120) and scale 2,
    // the point (160, 170) becomes (120, 100).
    const auto pixel = [&](platform::Point p) {
        return platform::Point((p.x - rect.origin.x) * scale, (p.y - rect.origin.y) * scale);
    };
    const auto coloring = extrude.faceColoringForPass();
    for (const auto& face : faces) {
        // The corners are listed in order around the quad, so the closed path does not cross
        // itself. The edges q[0]-q[1] and q[3]-q[2] are the two lengthened below.
        platform::Point q[4] = {pixel(face.p1), pixel(face.p2), pixel(face.cp2), pixel(face.cp1)};
        // Asked for before the corners are moved, so the colour comes from the face's true start
        // and direction.
        const auto color = coloring(q[0], MNBaseExtrudeFilter::faceAngleFromPointToPoint(q[0], q[1]));
        // Picks q[0] and q[1] for 0, and q[3] and q[2] for 2, so both edges are taken in the same
        // direction. Neighbouring quads then overlap slightly; if they only touched, their
        // antialiased edges would leave faint gaps in the alpha that the check compares.
        for (int e : {0, 2}) {
            platform::Point& a = q[e == 0 ? 0 : 3];
            platform::Point& b = q[e == 0 ? 1 : 2];
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double length = std::sqrt(dx * dx + dy * dy);
            // An edge without length has no direction, and dividing by it would give invalid
            // coordinates, so it stays as it is. Otherwise each end moves out by one pixel: (0,
            // 0)-(3, 4) has length 5 and becomes (-0.6, -0.8)-(3.6, 4.8), of length 7.
            if (length > 0) {
                a = platform::Point(a.x - dx / length, a.y - dy / length);
                b = platform::Point(b.x + dx / length, b.y + dy / length);
            }
        }
        cairo_move_to(cr, q[0].x, q[0].y);
        for (int i = 1; i < 4; ++i)
            cairo_line_to(cr, q[i].x, q[i].y);
        cairo_close_path(cr);
        // A face without a colour is filled with the source left by the face before it, or cairo's
        // opaque black at the start. Coverage is the same either way, because alpha is 1 in each
        // case.
        if (color)
            cairo_set_source_rgba(cr, color->components[0], color->components[1], color->components[2], 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

void checkExtrusionAgrees()
{
    ExtrudeScene scene;
    auto plane = scene.pass(true);
    if (!plane || !plane->imageDescriptor())
        disagree("the extrusion makes its picture");
    // Taken before the star is moved, so the quads lie where the plane's rect and picture place
    // them.
    const auto faces = scene.faces();
    std::cerr << "star extrusion: " << faces.size() << " faces\n";
    const platform::Image ours = pixelsOf(plane->imageDescriptor());
    cairo_surface_t* surface = cairoQuads(faces, plane->rect(), 2, *scene.extrude);
    const platform::Image theirs = platform::Image::createBGRAFromBytes(
        cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    cairo_surface_destroy(surface);
    // The same coverage; colours differ only where the unsorted quads overlap differently.
    const double mean = meanDifference(ours, theirs, 3);
    std::cerr << "extrusion and cairo quads: mean alpha difference " << mean << " of 255\n";
    if (mean > 1.0)
        disagree("the same faces");
    const auto moved = scene.pass(false);
    if (moved != plane || moved->imageDescriptor() != plane->imageDescriptor())
        disagree("a move keeps the picture");
}

void BM_StarExtrusion(benchmark::State& state)
{
    static bool checked = false;
    if (!checked) {
        checkExtrusionAgrees();
        checked = true;
    }
    // Built anew on each call, outside the timing, so every measurement starts with the star at
    // its first position.
    ExtrudeScene scene;
    const auto kind = state.range(0);
    if (kind == 0) {
        for (auto _ : state)
            benchmark::DoNotOptimize(scene.pass(true));
    } else if (kind == 1) {
        // The faces are worked out once before the loop, so cairo's time covers only the surface
        // and the fills, while the filter's pass also includes finding the outline and sorting the
        // faces.
        const auto faces = scene.faces();
        auto plane = scene.pass(true);
        for (auto _ : state)
            cairo_surface_destroy(cairoQuads(faces, plane->rect(), 2, *scene.extrude));
    } else if (kind == 2) {
        // Gives the moves a finished picture to start from, so that no content work falls into the
        // loop.
        scene.pass(true);
        for (auto _ : state)
            benchmark::DoNotOptimize(scene.pass(false));
    } else {
        // Where the time goes: the outline and its sorted faces alone.
        for (auto _ : state)
            benchmark::DoNotOptimize(scene.faces());
    }
    state.counters["threads"] = double(std::thread::hardware_concurrency());
    state.SetLabel(kind == 0   ? "a 1,000-point star's colour extrusion at scale 2: first pass"
                   : kind == 1 ? "cairo filling the same quads unsorted in one loop"
                   : kind == 2 ? "moving it: a geometry-only pass"
                               : "its outline and sorted faces alone");
}
// Two goals are read from these rows: argument 0 over argument 1 for the painting, and argument 0
// over argument 2 for the gain of a move. Argument 3 has no goal and shows how much of the first
// pass goes into outline and faces.
BENCHMARK(BM_StarExtrusion)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
