// Frames that redraw only the damaged part of the view must leave exactly the pixels a full
// frame would. Each case changes something, lets the frame loop draw the partial frame, and
// compares the presented bytes with a second view that draws the same document whole. Several
// changes follow one another without a full frame in between, so the damage collected for the
// two alternating drawables is checked too.

#include "AcceleratedViewTestSupport.h"
#include "DocumentCanvasTestSupport.h"

#include "core/model/MNGridSmartGrid.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using compositortest::place;
using documentcanvastest::CanvasFixture;
using platform::Color;
using platform::Point;
using platform::Rect;
using platform::Size;

std::vector<std::uint8_t> presentedBytes(MNAcceleratedContextView& view)
{
    const auto& drawable = view.innerMTKView()->metalView()->lastPresentedDrawable();
    if (!drawable)
        return {};
    const auto& texture = *drawable->texture();
    return std::vector<std::uint8_t>(texture.bytes(), texture.bytes() + texture.bytesPerRow() * texture.height());
}

void writePNG(MNAcceleratedContextView& view, const std::string& path)
{
    const auto& texture = *view.innerMTKView()->metalView()->lastPresentedDrawable()->texture();
    const auto image = platform::Image::createBGRAFromBytes(texture.bytes(), int(texture.width()), int(texture.height()));
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(path, image));
}

// How many bytes differ, and the first differing pixel (x, y from the top).
std::string describeDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t rowBytes)
{
    if (a.size() != b.size())
        return "sizes differ";
    std::size_t count = 0, first = a.size();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && count++ == 0)
            first = i;
    if (count == 0)
        return "identical";
    return std::to_string(count) + " bytes differ, first at x " + std::to_string((first % rowBytes) / 4) + ", y " +
           std::to_string(first / rowBytes);
}

struct TwoViews {
    CanvasFixture fixture{Size(420, 320), Size(520, 400), false};
    std::shared_ptr<MNDocumentCanvasView> reference;
    std::vector<std::shared_ptr<MNBaseAffineTransformObject>> shapes;
    std::vector<Rect> rects;

    void moveBy(int index, double dx, double dy)
    {
        rects[index].origin.x += dx;
        rects[index].origin.y += dy;
        place(shapes[index], rects[index]);
    }

    // With a smart grid (lines at fractional places, every one spanning the canvas) and rulers
    // when `decorated`.
    explicit TwoViews(bool decorated = false)
    {
        if (decorated) {
            auto grid = MNGridSmartGrid::create();
            grid->setGridXDistance(7.7);
            grid->setGridYDistance(9.3);
            grid->setGridXColor(Color::rgb(0.9, 0.1, 0.1, 0.8));
            grid->setGridYColor(Color::rgb(0.1, 0.1, 0.9, 0.6));
            fixture.canvas->setGrid(grid);
            fixture.canvas->setShowRulers(true);
        }
        for (int i = 0; i < 24; ++i) {
            // Fractional places and sizes: edges fall inside pixels, so anti-aliasing shows.
            const Rect rect(12.3 + (i % 6) * 66.7, 10.6 + (i / 6) * 74.2, 48.5 + (i % 3) * 9.25, 40.4);
            const Color color = Color::rgb(0.15 + 0.03 * i, 0.8 - 0.025 * i, 0.3 + 0.02 * (i % 5));
            rects.push_back(rect);
            if (i % 2)
                shapes.push_back(fixture.addShape<MNEllipseObject>(rect, color));
            else
                shapes.push_back(fixture.addShape<MNRectObject>(rect, color));
        }
        reference = MNDocumentCanvasView::create(Size(520, 400));
        reference->setIsInWindow(true);
        reference->setDocument(fixture.document);
        reference->forceSynchronousRelayout();
        settle();
        // Both drawables of the view under test hold a full frame.
        fixture.view->forceSynchronousRedisplay();
        fixture.view->forceSynchronousRedisplay();
    }
    ~TwoViews()
    {
        platform::RunLoop::main().runUntilIdle();
        reference->teardown();
    }
    void settle()
    {
        documentcanvastest::waitForRebuilds(*fixture.view);
        documentcanvastest::waitForRebuilds(*reference);
        platform::RunLoop::main().runUntilIdle();
    }
};

// The shown view's last frame against the reference drawn whole now; on a difference both are
// written out under the two names, to be looked at.
bool showsWhatAFullFrameShows(TwoViews& views, const char* shownPicture, const char* fullPicture)
{
    auto& view = *views.fixture.view;
    views.reference->forceSynchronousRedisplay();
    const auto partial = presentedBytes(view);
    const auto full = presentedBytes(*views.reference);
    const std::size_t rowBytes = view.innerMTKView()->metalView()->lastPresentedDrawable()->texture()->bytesPerRow();
    EXPECT_TRUE(partial == full) << describeDifference(partial, full, rowBytes);
    if (partial == full)
        return true;
    writePNG(view, mondrel::test::picturePath(shownPicture));
    writePNG(*views.reference, mondrel::test::picturePath(fullPicture));
    return false;
}

struct Step {
    const char* name;
    std::function<void(TwoViews&)> change;
    // Some changes need a full frame (a scroll, the compositor renumbering every plane's z
    // order, damage that joined over two frames covers most of this small view), and the
    // drawable after a full frame is drawn whole too.
    bool expectPartial = false;
};

TEST(PartialFrames, EveryChangeLeavesTheBytesOfAFullFrame)
{
    TwoViews views;
    auto& view = *views.fixture.view;
    const std::vector<Step> steps = {
        {"move", [](TwoViews& v) { v.moveBy(7, 13.37, -6.21); }},
        {"move again (other drawable)", [](TwoViews& v) { v.moveBy(7, 4.5, 3.25); }, true},
        {"resize", [](TwoViews& v) { v.rects[14] = Rect(150.2, 160.7, 91.3, 12.6), place(v.shapes[14], v.rects[14]); }, true},
        {"move onto a neighbour", [](TwoViews& v) { v.moveBy(3, 40.2, 30.1); }, true},
        {"bring the lower one to the front", [](TwoViews& v) { MNObjectsContainer::bringToFront({v.shapes[3]}); }},
        {"move after the reorder", [](TwoViews& v) { v.moveBy(2, 3.3, 3.3); }},
        {"move the front one", [](TwoViews& v) { v.moveBy(3, -2.7, 1.9); }, true},
        {"remove", [](TwoViews& v) { v.fixture.canvas->removeObject(v.shapes[20]); }},
        {"add", [](TwoViews& v) { v.fixture.addShape<MNEllipseObject>(Rect(300.4, 200.2, 30.3, 70.9), Color::rgb(1, 0.5, 0)); }},
        {"move after the removal", [](TwoViews& v) { v.moveBy(0, 1.1, 1.1); }},
        {"move a second shape", [](TwoViews& v) { v.moveBy(1, 1.1, 1.1); }, true},
        {"move past the canvas edge", [](TwoViews& v) { v.moveBy(5, 60.6, 0); }},
        {"scroll", [](TwoViews& v) {
             v.fixture.view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(900, 700));
             v.reference->setScrollOffsetAndScrollableSize(Point(0, 0), Size(900, 700));
             v.fixture.view->setScrollOffsetAndScrollableSize(Point(37, 21), v.fixture.view->scrollableSize());
             v.reference->setScrollOffsetAndScrollableSize(Point(37, 21), v.reference->scrollableSize());
         }},
        {"move after the scroll", [](TwoViews& v) { v.moveBy(9, -8.8, 11.1); }},
        {"move after the scroll (other drawable)", [](TwoViews& v) { v.moveBy(10, 5.5, 5.5); }, true},
    };
    int partialFrames = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto frames = view.framesDrawnCount();
        step.change(views);
        views.settle();
        ASSERT_GT(view.framesDrawnCount(), frames) << "the change drew no frame";
        if (view.lastFrameWasPartial())
            ++partialFrames;
        else if (step.expectPartial)
            ADD_FAILURE() << "a full frame where a partial one was expected";
        if (!showsWhatAFullFrameShows(views, "mondrel-partial-frame.png", "mondrel-full-frame.png"))
            return;
    }
    EXPECT_GE(partialFrames, 6);
    writePNG(view, mondrel::test::picturePath("mondrel-partial-frame.png"));
}

// A drag over a smart grid: each partial frame redraws the grid's lines only in the rectangles
// it redraws, and must leave the bytes a full frame leaves, at the canvas edges and corners as
// well as inside.
TEST(PartialFrames, AGridRedrawnInPartsLeavesTheBytesOfAFullFrame)
{
    TwoViews views(true);
    auto& view = *views.fixture.view;
    struct Move {
        const char* name;
        int shape;
        double dx, dy;
    };
    const Move moves[] = {
        {"inside", 8, 3.37, -2.21},         {"inside again (other drawable)", 8, 1.5, 1.25},
        {"at the left edge", 0, -9.6, 0.7}, {"past the top left corner", 0, -4.4, -12.3},
        {"at the right edge", 5, 20.1, 3.3}, {"at the bottom", 20, 0.6, 11.4},
        {"far", 14, -51.3, 23.9},
    };
    int partialFrames = 0;
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        const auto frames = view.framesDrawnCount();
        views.moveBy(move.shape, move.dx, move.dy);
        views.settle();
        ASSERT_GT(view.framesDrawnCount(), frames) << "the move drew no frame";
        partialFrames += view.lastFrameWasPartial() ? 1 : 0;
        if (!showsWhatAFullFrameShows(views, "mondrel-grid-partial-frame.png", "mondrel-grid-full-frame.png"))
            return;
    }
    // Otherwise the grid was only ever drawn whole.
    EXPECT_GE(partialFrames, 3);
    writePNG(view, mondrel::test::picturePath("mondrel-grid-partial-frame.png"));
}

} // namespace

namespace {

using canvastest::FillLayer;
using canvastest::RecordingView;

// One tree of filled layers: a clipping group holding overlapping children, one of them
// rotated so its edges are anti-aliased.
struct LayerTree {
    std::shared_ptr<RecordingView> view;
    std::shared_ptr<FillLayer> background, group, a, b, c;

    LayerTree()
    {
        view = RecordingView::make(Size(300, 200));
        view->setScrollOffsetAndScrollableSize(Point(0, 0), Size(300, 200));
        view->forceSynchronousRelayout();
        // Opaque under everything: a frame owes nothing to what the drawable held before.
        background = FillLayer::make(view, "background", Rect(0, 0, 300, 200));
        background->color = Color::rgb(0.3, 0.3, 0.35);
        background->setZOrder(-1);
        view->rootLayer()->addSubLayer(background);
        group = FillLayer::make(view, "group", Rect(20.5, 10.25, 240, 170));
        group->color = Color::rgb(0.9, 0.9, 0.85);
        group->setClipsContent(true);
        a = FillLayer::make(view, "a", Rect(10.3, 20.6, 80.2, 60.1));
        a->color = Color::rgb(0.8, 0.1, 0.1);
        b = FillLayer::make(view, "b", Rect(50.7, 40.2, 90.5, 70.3));
        b->color = Color::rgb(0.1, 0.6, 0.2, 0.7);
        b->setZOrder(1);
        c = FillLayer::make(view, "c", Rect(120.4, 30.9, 60.6, 50.2));
        c->color = Color::rgb(0.1, 0.2, 0.9);
        c->setZOrder(2);
        c->setAdditionalTransform(platform::transformMakeRotation(0.3));
        view->rootLayer()->addSubLayer(group);
        for (const auto& layer : {a, b, c})
            group->addSubLayer(layer);
        view->forceSynchronousRelayout();
        view->forceSynchronousRedisplay();
    }
    ~LayerTree() { view->teardown(); }
};

class PartialLayerFrames : public testing::TestWithParam<std::int64_t>
{
};

using LayerTreeSteps = std::vector<std::pair<const char*, std::function<void(LayerTree&)>>>;

// Makes each change to both trees, lets `shown` redraw as it would on screen and `reference`
// draw whole, and expects the same bytes; answers how many of `shown`'s frames were partial.
int applyAndCompare(LayerTree& shown, LayerTree& reference, const LayerTreeSteps& steps)
{
    int partialFrames = 0;
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        const auto frames = shown.view->framesDrawnCount();
        change(shown);
        change(reference);
        platform::RunLoop::main().runUntilIdle();
        EXPECT_GT(shown.view->framesDrawnCount(), frames);
        partialFrames += shown.view->lastFrameWasPartial() ? 1 : 0;
        reference.view->forceSynchronousRedisplay();
        const auto partial = presentedBytes(*shown.view);
        const auto full = presentedBytes(*reference.view);
        const auto rowBytes = shown.view->innerMTKView()->metalView()->lastPresentedDrawable()->texture()->bytesPerRow();
        EXPECT_TRUE(partial == full) << describeDifference(partial, full, rowBytes);
    }
    return partialFrames;
}

TEST_P(PartialLayerFrames, HideRestackTransformAndMoveMatchAFullFrame)
{
    auto& defaults = MNPreferenceController::userDefaults();
    defaults.setIntegerForKey(GetParam(), MondrelPreference_AntiAliasingMethodForNonRetinaScreens);
    LayerTree shown, reference;
    const LayerTreeSteps steps = {
        {"move", [](LayerTree& t) { t.a->setFrame(Rect(14.1, 22.2, 80.2, 60.1)); }},
        {"move again", [](LayerTree& t) { t.a->setFrame(Rect(19.9, 25.5, 80.2, 60.1)); }},
        {"hide", [](LayerTree& t) { t.b->setHidden(true); }},
        {"show", [](LayerTree& t) { t.b->setHidden(false); }},
        {"restack", [](LayerTree& t) { t.a->setZOrder(5); }},
        {"restack back", [](LayerTree& t) { t.a->setZOrder(0); }},
        {"rotate", [](LayerTree& t) { t.c->setAdditionalTransform(platform::transformMakeRotation(-0.2)); }},
        {"resize", [](LayerTree& t) { t.c->setFrame(Rect(120.4, 30.9, 30.3, 90.7)); }},
        {"move out of the clip", [](LayerTree& t) { t.b->setFrame(Rect(200.7, 140.2, 90.5, 70.3)); }},
        {"grow the scrollable size, then move", [](LayerTree& t) {
             t.view->setScrollOffsetAndScrollableSize(t.view->scrollOffset(), Size(600, 450));
             t.view->forceSynchronousRelayout();
             t.a->setFrame(Rect(22.2, 26.6, 80.2, 60.1));
         }},
        {"remove", [](LayerTree& t) { t.c->removeFromSuperLayer(); }},
        {"move after the removal", [](LayerTree& t) { t.a->setFrame(Rect(30.0, 30.0, 80.2, 60.1)); }},
        // With the post-process pass this redraws whole: every anti-aliased edge changes.
        {"switch the post-process pass off, then move", [](LayerTree& t) {
             t.view->fxaaAllowed = false;
             t.a->setFrame(Rect(31.5, 30.0, 80.2, 60.1));
         }},
        {"move once more", [](LayerTree& t) { t.a->setFrame(Rect(33.5, 31.0, 80.2, 60.1)); }},
    };
    const int partialFrames = applyAndCompare(shown, reference, steps);
    // The first frame after the full one is drawn whole, and so is one whose damage, joined
    // over two frames, covers most of this small view.
    EXPECT_GE(partialFrames, int(steps.size()) - (GetParam() == 3 ? 5 : 3));
    EXPECT_TRUE(shown.view->lastFrameWasPartial());
    writePNG(*shown.view, mondrel::test::picturePath("mondrel-partial-layers-") + std::to_string(GetParam()) + ".png");
    defaults.removeObjectForKey(MondrelPreference_AntiAliasingMethodForNonRetinaScreens);
}

// Two small changes at opposite corners and a thin line across the view in one frame: the
// frame redraws them as separate rectangles, with the same bytes as a full frame.
TEST_P(PartialLayerFrames, FarApartChangesRedrawSeparatelyAndMatchAFullFrame)
{
    auto& defaults = MNPreferenceController::userDefaults();
    defaults.setIntegerForKey(GetParam(), MondrelPreference_AntiAliasingMethodForNonRetinaScreens);
    LayerTree shown, reference;
    auto addSmallLayers = [](LayerTree& t) {
        auto left = FillLayer::make(t.view, "left", Rect(4.3, 160.6, 12.2, 10.1));
        left->color = Color::rgb(0.9, 0.6, 0.1);
        left->setZOrder(3);
        auto right = FillLayer::make(t.view, "right", Rect(270.7, 6.2, 11.5, 9.3));
        right->color = Color::rgb(0.2, 0.7, 0.9, 0.8);
        right->setZOrder(4);
        auto line = FillLayer::make(t.view, "line", Rect(0, 99.5, 300, 1));
        line->color = Color::rgb(1, 0, 1);
        line->setZOrder(5);
        line->setHidden(true);
        for (const auto& layer : {left, right, line})
            t.view->rootLayer()->addSubLayer(layer);
        t.view->forceSynchronousRedisplay();
        // The other drawable is drawn whole once, after which both are tracked.
        left->setFrame(Rect(4.8, 160.6, 12.2, 10.1));
        platform::RunLoop::main().runUntilIdle();
        return std::vector<std::shared_ptr<FillLayer>>{left, right, line};
    };
    const auto shownLayers = addSmallLayers(shown);
    const auto referenceLayers = addSmallLayers(reference);
    const std::vector<std::pair<const char*, std::function<void(const std::vector<std::shared_ptr<FillLayer>>&)>>> steps = {
        {"move both corners", [](const auto& l) {
             l[0]->setFrame(Rect(6.1, 158.2, 12.2, 10.1));
             l[1]->setFrame(Rect(268.4, 8.9, 11.5, 9.3));
         }},
        {"move both corners again (other drawable)", [](const auto& l) {
             l[0]->setFrame(Rect(8.6, 157.1, 12.2, 10.1));
             l[1]->setFrame(Rect(266.2, 9.4, 11.5, 9.3));
         }},
        {"show a line across the view and move a corner", [](const auto& l) {
             l[2]->setHidden(false);
             l[1]->setFrame(Rect(265.1, 10.5, 11.5, 9.3));
         }},
        {"move the line and a corner onto it", [](const auto& l) {
             l[2]->setFrame(Rect(0, 160.25, 300, 1));
             l[0]->setFrame(Rect(9.9, 155.3, 12.2, 10.1));
         }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        const auto frames = shown.view->framesDrawnCount();
        change(shownLayers);
        change(referenceLayers);
        platform::RunLoop::main().runUntilIdle();
        ASSERT_GT(shown.view->framesDrawnCount(), frames);
        EXPECT_TRUE(shown.view->lastFrameWasPartial());
        // Far apart: never one band joining the corners.
        EXPECT_GE(shown.view->lastFrameRedrawRectsInView().size(), 2u);
        double area = 0;
        for (const auto& rect : shown.view->lastFrameRedrawRectsInView())
            area += rect.size.width * rect.size.height;
        EXPECT_LT(area, 0.25 * 300 * 200);
        reference.view->forceSynchronousRedisplay();
        const auto partial = presentedBytes(*shown.view);
        const auto full = presentedBytes(*reference.view);
        const auto rowBytes = shown.view->innerMTKView()->metalView()->lastPresentedDrawable()->texture()->bytesPerRow();
        EXPECT_TRUE(partial == full) << describeDifference(partial, full, rowBytes);
    }
    writePNG(*shown.view, mondrel::test::picturePath("mondrel-partial-far-apart-") + std::to_string(GetParam()) + ".png");
    for (const auto& layers : {shownLayers, referenceLayers})
        for (const auto& layer : layers)
            layer->removeFromSuperLayer();
    defaults.removeObjectForKey(MondrelPreference_AntiAliasingMethodForNonRetinaScreens);
}

// A translucent outline is stroked through a layer over its whole extent; in a partial frame
// that layer is cut to each redraw rectangle. Moves that redraw pieces of the outline's sides
// and corners leave the bytes of a full frame.
class OutlineLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const Rect&) override
    {
        if (context)
            context->strokeOutlineOfRectWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                Rect(6.5, 5.25, 285.5, 188.5), 3.5, Color::rgb(0.1, 0.1, 0.6, 0.45), 1.0, 0);
    }
};

TEST_P(PartialLayerFrames, ATranslucentOutlineCutToTheRedrawnPartsMatchesAFullFrame)
{
    auto& defaults = MNPreferenceController::userDefaults();
    defaults.setIntegerForKey(GetParam(), MondrelPreference_AntiAliasingMethodForNonRetinaScreens);
    LayerTree shown, reference;
    for (auto* tree : {&shown, &reference}) {
        auto outline = std::make_shared<OutlineLayer>();
        outline->initWithView(tree->view);
        outline->setFrame(Rect(0, 0, 300, 200));
        outline->setZOrder(6);
        tree->view->rootLayer()->addSubLayer(outline);
        tree->view->forceSynchronousRedisplay();
        tree->view->forceSynchronousRedisplay();
    }
    const LayerTreeSteps steps = {
        {"move across the left side", [](LayerTree& t) { t.a->setFrame(Rect(-12.3, 22.2, 80.2, 60.1)); }},
        {"move again (other drawable)", [](LayerTree& t) { t.a->setFrame(Rect(-15.7, 25.5, 80.2, 60.1)); }},
        {"move over the top left corner", [](LayerTree& t) { t.a->setFrame(Rect(-18.1, -8.4, 80.2, 60.1)); }},
        {"move over the bottom right corner", [](LayerTree& t) { t.b->setFrame(Rect(205.3, 118.6, 90.5, 70.3)); }},
        {"move inside, away from the sides", [](LayerTree& t) { t.a->setFrame(Rect(40.2, 40.7, 80.2, 60.1)); }},
    };
    const int partialFrames = applyAndCompare(shown, reference, steps);
    EXPECT_GE(partialFrames, int(steps.size()) - 2);
    writePNG(*shown.view, mondrel::test::picturePath("mondrel-partial-outline-") + std::to_string(GetParam()) + ".png");
    defaults.removeObjectForKey(MondrelPreference_AntiAliasingMethodForNonRetinaScreens);
}

// One sample, four samples, one sample with the post-process pass.
INSTANTIATE_TEST_SUITE_P(AntiAliasing, PartialLayerFrames, testing::Values(0, 2, 3));

} // namespace
