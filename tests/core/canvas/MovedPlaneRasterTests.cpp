// Dragging styled shapes through the canvas view: the frame drawn while the drag goes on must
// hold exactly the bytes of a frame drawn after every representation was rebuilt from scratch,
// while the dragged shape's path planes are copied from the rasters the canvas kept of them
// (a move by whole pixels), drawn again only for the moved shape (a move by a fraction of a
// pixel), or redrawn because what they show depends on where they stand.

#include "DocumentCanvasTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewBaseCompositorPlaneLayer.h"
#include "core/canvas/MNDocumentCanvasViewPlaneRaster.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/filters/blurs/MNGaussianBlurBackgroundFilter.h"
#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"

#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using documentcanvastest::addStyle;
using documentcanvastest::CanvasFixture;
using platform::Color;
using platform::Point;
using platform::Rect;
using platform::Size;

// A fill and a border, each with its own colour: the path plane every case starts from.
void fillAndBorder(const std::shared_ptr<MNBaseObject>& object, int i)
{
    // The index spreads the fill colours: shape 5 gets red 0.55 and blue 0.85, shape 6 red 0.62
    // and blue 0.75. The pair repeats only after 40 indexes, so the twelve shapes of a scene all
    // differ.
    addStyle<MNFillWithColorFilter>(object)->setColor(Color::rgb(0.2 + 0.07 * (i % 8), 0.55, 0.85 - 0.1 * (i % 5), 1));
    addStyle<MNColorBorderFilter>(object)->setColor(Color::rgb(0.1, 0.1, 0.3, 1));
}

// The scene the tests below share: twelve shapes in four columns and three rows, rectangles at
// even indexes and ellipses at odd ones. The widest shape is 71 points in a column step of 104.6,
// so no two of them overlap until one is dragged.
struct StyledCanvas {
    CanvasFixture fixture{Size(460, 340), Size(520, 400), false};
    std::vector<std::shared_ptr<MNBaseObject>> shapes;

    // The style runs once for each shape, after its fill and border. A null function is allowed
    // and leaves the shapes with the fill and border alone.
    explicit StyledCanvas(const std::function<void(const std::shared_ptr<MNBaseObject>&)>& style)
    {
        for (int i = 0; i < 12; ++i) {
            // Fractional places: edges fall inside pixels, so any misplaced raster shows.
            const Rect rect(20.3 + (i % 4) * 104.6, 24.7 + (i / 4) * 102.2, 58.5 + (i % 3) * 6.25, 52.4);
            std::shared_ptr<MNBaseObject> shape;
            if (i % 2)
                shape = compositortest::makeShape<MNEllipseObject>(fixture.canvas, rect);
            else
                shape = compositortest::makeShape<MNRectObject>(fixture.canvas, rect);
            fillAndBorder(shape, i);
            if (style)
                style(shape);
            shapes.push_back(shape);
        }
        // The layout comes before the wait and the frames after it, so both frames are drawn from
        // finished representations. Two are drawn because the view presents two drawables in turn,
        // and each needs a whole frame before later ones can redraw only a part.
        fixture.view->forceSynchronousRelayout();
        settle();
        fixture.view->forceSynchronousRedisplay();
        fixture.view->forceSynchronousRedisplay();
    }
    // Waits for the pending rebuilds, then runs what they left on the main loop. Call it after
    // each change to the model and before reading counters or pixels. A wait that fails is
    // recorded, but the caller goes on.
    void settle()
    {
        EXPECT_TRUE(documentcanvastest::waitForRebuilds(*fixture.view));
        platform::RunLoop::main().runUntilIdle();
    }
    // The middle of the shape's mask rectangle in view points, ready to use as a pointer place.
    // The centre lies inside a rectangle and an ellipse alike, so a press there falls on the
    // shape.
    Point viewPointOfCentre(const MNBaseObject& object) const
    {
        const Rect r = object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        return fixture.layer()->convertObjectSpacePointToView(
            Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
    }
    // Goes from the object to its representations, from these to their planes, and by plane
    // identifier to the canvas's layers. Planes without a layer and layers that keep no raster are
    // left out. The result holds the layers themselves, so comparing two results tells whether the
    // same layers are still in use.
    std::vector<std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer>>
    rasterLayersOf(const std::shared_ptr<MNBaseObject>& object) const
    {
        std::vector<std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer>> layers;
        for (const auto& representation : fixture.layer()->compositor()->objectRepresentations()) {
            // The walk does not stop at the first match, so planes are gathered from every
            // representation of the object.
            if (representation->object() != object)
                continue;
            for (const auto& plane : representation->planes())
                if (auto layer = fixture.layer()->planeLayerForPlaneIdentifier(plane->globalUniqueIdentifier()))
                    if (layer->keepsRaster())
                        layers.push_back(layer);
        }
        return layers;
    }
    // A running total over the layers that keep a raster now, so it means something only as the
    // difference between two moments. A layer that goes away takes its count with it, and equal
    // totals alone do not prove that the layers stayed the same.
    std::uint64_t rastersMadeFor(const std::shared_ptr<MNBaseObject>& object) const
    {
        std::uint64_t made = 0;
        for (const auto& layer : rasterLayersOf(object))
            made += layer->raster().rastersMade();
        return made;
    }
    // Takes in every plane of the object, with or without a kept raster. Equal lists mean that no
    // plane's content was made again and that the number of planes did not change.
    std::vector<std::uint64_t> generationsOf(const std::shared_ptr<MNBaseObject>& object) const
    {
        std::vector<std::uint64_t> generations;
        for (const auto& representation : fixture.layer()->compositor()->objectRepresentations())
            if (representation->object() == object)
                for (const auto& plane : representation->planes())
                    generations.push_back(plane->contentGeneration());
        // Sorted so that a different order of representations or planes does not look like a
        // change of content.
        std::sort(generations.begin(), generations.end());
        return generations;
    }
    // Copies the pixels of the frame presented last. The copy matters because the tests draw
    // another frame before comparing. It covers bytesPerRow times height, so padding at the end of
    // a row would be compared too.
    std::vector<std::uint8_t> frameBytes() const
    {
        const auto& texture = *fixture.view->innerMTKView()->metalView()->lastPresentedDrawable()->texture();
        return std::vector<std::uint8_t>(texture.bytes(), texture.bytes() + texture.bytesPerRow() * texture.height());
    }
    // Saves the last presented frame as a picture to look at. No check here reads it back, but a
    // failed write fails the test.
    void writeFrame(const std::string& name) const
    {
        const auto& texture = *fixture.view->innerMTKView()->metalView()->lastPresentedDrawable()->texture();
        const auto image = platform::Image::createBGRAFromBytes(texture.bytes(), int(texture.width()), int(texture.height()));
        EXPECT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath(name), image));
    }
    // Every representation made again from the objects, and a whole frame.
    void fullRedraw()
    {
        // The flush has to come first: it drops the representations, so the rebuild cannot reuse
        // anything from the drag. The loop is drained before the redisplay so that work the
        // rebuild posted is part of the frame.
        auto compositor = fixture.layer()->compositor();
        compositor->flushAllObjectRepresenations();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        platform::RunLoop::main().runUntilIdle();
        fixture.view->forceSynchronousRedisplay();
    }
};

int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    // Two bytes differ by 255 at most, so 256 for frames of different size exceeds any limit a
    // caller can set on a real difference.
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

std::size_t differingBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    // Different sizes never count as equal: the larger one is above zero, for example 4 for an
    // empty frame against one of 4 bytes.
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}

// Kept rasters are off by default; these tests switch them on and back.
struct KeptRastersOn {
    // The switch is static, shared by all canvases, so the tests create this guard before their
    // scene. The destructor also runs when an ASSERT leaves the test early. It sets false and not
    // the earlier value, so an inner guard would switch rasters off for the outer one.
    KeptRastersOn() { MNDocumentCanvasViewPlaneRaster::setEnabled(true); }
    ~KeptRastersOn() { MNDocumentCanvasViewPlaneRaster::setEnabled(false); }
    // A copy would switch the rasters off when it was destroyed, while the first guard was still
    // in use.
    KeptRastersOn(const KeptRastersOn&) = delete;
    KeptRastersOn& operator=(const KeptRastersOn&) = delete;
};

// One row of the drag test: the style to apply, the pointer step, and what should happen to the
// kept rasters and plane contents during the two steps.
struct DragCase {
    const char* name;
    std::function<void(const std::shared_ptr<MNBaseObject>&)> style;
    double dx, dy; // view points of each of the two drag steps
    // The dragged shape's path planes: copied from their rasters (0 new ones), drawn again at
    // the new fraction of a pixel (one new raster a plane and step), shown only through a bitmap that is moved (a blurred shape), or remade because
    // their content had to be remade.
    enum { Copied, DrawnAgain, MovedBitmap, Remade } paths;
    // The style goes on the dragged shape alone (a glass pane over the others).
    bool draggedOnly = false;
};

// Each case presses on a shape, drags it in two steps, and reads the frame with the button still
// down. It then redraws everything in that same state and compares the bytes, so the release
// cannot hide a difference.
TEST(MovedPlaneRasters, ADraggedStyledShapeShowsTheBytesOfAFullRedraw)
{
    const KeptRastersOn keptRasters;
    const std::vector<DragCase> cases = {
        {"fill and border", nullptr, 17, -9, DragCase::Copied},
        {"drop shadow", [](const auto& o) {
             auto shadow = addStyle<MNShadowFilter>(o);
             shadow->setRadius(4);
             shadow->setXOffset(3);
             shadow->setYOffset(3);
         }, 12, 7, DragCase::Copied},
        {"glow", [](const auto& o) { addStyle<MNGlowFilter>(o)->setRadius(6); }, -14, 11, DragCase::Copied},
        {"blur", [](const auto& o) { addStyle<MNGaussianBlurFilter>(o)->setRadius(3); }, 9, 13, DragCase::MovedBitmap},
        {"background blur (shows what lies behind)",
         [](const auto& o) { addStyle<MNGaussianBlurBackgroundFilter>(o)->setRadius(5); }, -30, -21, DragCase::Remade,
         true},
        {"moved by fractions of a pixel", nullptr, 7.5, -3.25, DragCase::DrawnAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For a style meant for the dragged shape alone, the scene starts plain and the style is
        // added below, followed by its own wait and frame.
        StyledCanvas scene(c.draggedOnly ? nullptr : c.style);
        auto& view = *scene.fixture.view;
        // Shape 5 is the ellipse in the second column of the middle row; shape 6, the neighbour,
        // stands just right of it and is never moved.
        const auto dragged = scene.shapes[5];
        if (c.draggedOnly) {
            c.style(dragged);
            scene.settle();
            view.forceSynchronousRedisplay();
        }
        const auto neighbour = scene.shapes[6];
        // Full quality all along: a slow pass on a loaded machine would otherwise lower the
        // drawing scale of the moved shape, and with it every raster.
        scene.fixture.layer()->compositor()->setReduceQualityDuringUserChanges(false);
        const Point start = scene.viewPointOfCentre(*dragged);
        view.mouseDownAtPoint(start, 0, 1, nullptr);
        scene.settle();
        view.forceSynchronousRedisplay();
        // The baselines are read after the press has settled and been drawn, so anything the press
        // itself causes is not counted as work of the drag.
        const auto layersBefore = scene.rasterLayersOf(dragged);
        const std::uint64_t madeBefore = scene.rastersMadeFor(dragged);
        const std::uint64_t neighbourBefore = scene.rastersMadeFor(neighbour);
        const auto generationsBefore = scene.generationsOf(dragged);
        // Exact moves: the pointer is followed without snapping.
        for (int step = 1; step <= 2; ++step) {
            // Each step is measured from the press and not from the step before: 7.5 and -3.25
            // lead to offsets of (7.5, -3.25) and (15, -6.5). Without a new frame, the checks
            // below would read the pixels of an earlier state, so the test stops there.
            const auto frames = view.framesDrawnCount();
            view.mouseDraggedToPoint(Point(start.x + step * c.dx, start.y + step * c.dy),
                                     MNDocumentCanvasView::kCommandKeyMask, 1, nullptr);
            scene.settle();
            ASSERT_GT(view.framesDrawnCount(), frames) << "a drag step drew no frame";
        }
        const auto midDrag = scene.frameBytes();
        const std::uint64_t made = scene.rastersMadeFor(dragged) - madeBefore;
        const std::size_t pathPlanes = scene.rasterLayersOf(dragged).size();
        // Zero new rasters would also be counted for a shape that had none at all, so one plane
        // with a kept raster is required first.
        if (c.paths == DragCase::Copied || c.paths == DragCase::DrawnAgain) {
            EXPECT_GE(pathPlanes, 1u) << "the fill and border are a path plane the canvas keeps a raster of";
        }
        switch (c.paths) {
        case DragCase::Copied:
            EXPECT_EQ(made, 0u) << "a move by whole pixels copies the kept rasters";
            EXPECT_EQ(scene.generationsOf(dragged), generationsBefore) << "a pure move keeps the planes' content";
            EXPECT_EQ(scene.rasterLayersOf(dragged), layersBefore);
            break;
        case DragCase::DrawnAgain:
            // One plane gives 2 new rasters over the two steps, two planes give 4. More would mean
            // that a step drew the same plane twice.
            EXPECT_EQ(made, 2 * pathPlanes) << "each step lands on another fraction of a pixel";
            break;
        case DragCase::MovedBitmap:
            // Only the contents are checked here; how many path rasters were made is left open.
            EXPECT_EQ(scene.generationsOf(dragged), generationsBefore) << "the blurred picture is moved, not made again";
            break;
        case DragCase::Remade:
            EXPECT_NE(scene.generationsOf(dragged), generationsBefore) << "what lies behind is drawn again";
            break;
        }
        EXPECT_EQ(scene.rastersMadeFor(neighbour), neighbourBefore) << "a shape that stays is never drawn again";
        // The name carries the case's index, taken from its place in the vector, so the loop
        // variable has to stay a reference. The first case writes
        // mondrel-moved-raster-0-mid-drag.png.
        scene.writeFrame(std::string("mondrel-moved-raster-") + std::to_string(&c - cases.data()) + "-mid-drag.png");

        scene.fullRedraw();
        const auto full = scene.frameBytes();
        // No tolerance: a single differing byte fails the case, and then the full frame is saved
        // beside the mid-drag one.
        EXPECT_EQ(differingBytes(midDrag, full), 0u);
        if (midDrag != full)
            scene.writeFrame(std::string("mondrel-moved-raster-") + std::to_string(&c - cases.data()) + "-full.png");
        // Releases where the last step ended, so the release asks for no further move.
        view.mouseUpAtPoint(Point(start.x + 2 * c.dx, start.y + 2 * c.dy), MNDocumentCanvasView::kCommandKeyMask, 1,
                            nullptr, false);
        scene.settle();
    }
}

// One row of the test below: a change to make to a settled shape that must not be served from its
// kept raster.
struct ChangeCase {
    const char* name;
    std::function<void(const std::shared_ptr<MNBaseObject>&)> change;
};

// The counterpart of the drag test: a change of colour, radius or size must raise both the content
// generations and the raster count, while the shape beside it keeps its rasters.
TEST(MovedPlaneRasters, AnythingButAMoveDrawsThePlaneAgain)
{
    const KeptRastersOn keptRasters;
    const std::vector<ChangeCase> cases = {
        {"fill colour", [](const auto& o) {
             for (const auto& f : *o->filterCollection()->filtersSnapshot())
                 if (auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(f))
                     fill->setColor(Color::rgb(0.9, 0.2, 0.1, 1));
         }},
        {"border colour", [](const auto& o) {
             for (const auto& f : *o->filterCollection()->filtersSnapshot())
                 if (auto border = std::dynamic_pointer_cast<MNColorBorderFilter>(f))
                     border->setColor(Color::rgb(0.9, 0.9, 0.1, 1));
         }},
        {"shadow radius", [](const auto& o) {
             for (const auto& f : *o->filterCollection()->filtersSnapshot())
                 if (auto shadow = std::dynamic_pointer_cast<MNShadowFilter>(f))
                     shadow->setRadius(9);
         }},
        {"size", [](const auto& o) {
             // The origin stays while the size changes, so this is no pure move. Shape 2 goes from
             // 71 by 52.4 to 83.5 by 45.4 and still ends at 313, short of shape 3, which starts at
             // 334.1.
             auto shape = std::dynamic_pointer_cast<MNBaseAffineTransformObject>(o);
             const Rect r = o->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
             compositortest::place(shape, Rect(r.origin.x, r.origin.y, r.size.width + 12.5, r.size.height - 7));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own scene, so no change carries over into the next. All shapes get
        // a shadow, which the radius case needs to find.
        StyledCanvas scene([](const auto& o) { addStyle<MNShadowFilter>(o)->setRadius(4); });
        const auto changed = scene.shapes[2];
        const auto generations = scene.generationsOf(changed);
        const std::uint64_t made = scene.rastersMadeFor(changed);
        const std::uint64_t neighbour = scene.rastersMadeFor(scene.shapes[3]);
        // There must be a kept raster to drop, or the growth checked below would say nothing about
        // it.
        ASSERT_GE(made, 1u);
        c.change(changed);
        scene.settle();
        scene.fixture.view->forceSynchronousRedisplay();
        EXPECT_NE(scene.generationsOf(changed), generations);
        EXPECT_GT(scene.rastersMadeFor(changed), made) << "the kept raster was dropped";
        EXPECT_EQ(scene.rastersMadeFor(scene.shapes[3]), neighbour);
        // Copied before the full redraw, which replaces the frame that was presented last.
        const auto shown = scene.frameBytes();
        scene.fullRedraw();
        EXPECT_EQ(differingBytes(shown, scene.frameBytes()), 0u);
    }
}

// Draws one scene twice, with and without kept rasters. Both frames come from a full redraw, so
// the switch is the only difference between them.
TEST(MovedPlaneRasters, AFrameThroughRastersStaysWithinARoundingOfTheDirectlyDrawnOne)
{
    const KeptRastersOn keptRasters;
    StyledCanvas scene([](const auto& o) { addStyle<MNShadowFilter>(o)->setRadius(4); });
    scene.fullRedraw();
    const auto kept = scene.frameBytes();
    // Flipping the switch is followed by a full redraw, so that the planes are made again under
    // the new setting.
    MNDocumentCanvasViewPlaneRaster::setEnabled(false);
    scene.fullRedraw();
    const auto direct = scene.frameBytes();
    // Back on before the count below, which looks at the layers left by the redraw without
    // rasters.
    MNDocumentCanvasViewPlaneRaster::setEnabled(true);
    EXPECT_EQ(scene.rastersMadeFor(scene.shapes[0]), 0u) << "switched off, nothing goes through a raster";
    // The plane's origin lies on a 1/256-pixel grid and its colours are composited once more.
    EXPECT_LE(largestDifference(kept, direct), 3);
    // Two blank frames would also agree within the limit. In BGRA an opaque black frame has at
    // most one byte in four that is not zero, so more than a quarter means that colour was drawn.
    EXPECT_GT(differingBytes(kept, std::vector<std::uint8_t>(kept.size(), 0)), kept.size() / 4) << "a frame was drawn";
}

} // namespace
