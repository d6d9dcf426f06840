// A plane layer appends the draws it recorded in a frame before instead of drawing its plane
// again only while nothing they depend on changed. Each case draws a frame (which records), makes
// one change, and draws the next frame: it must hold exactly the bytes of the same frame drawn
// with replays off, and the change must show (so a replay that ignored it would fail).

#include "DocumentCanvasTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewBaseCompositorPlaneLayer.h"
#include "core/canvas/MNDocumentCanvasViewPlaneReplay.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNEllipseObject.h"

#include "tests/core/render/MetalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using documentcanvastest::addStyle;
using documentcanvastest::CanvasFixture;
using platform::Color;
using platform::Rect;
using platform::Size;

// Where and how the frame draws the plane layer.
struct Frame {
    double tx = 10.25, ty = 6.5;
    double scale = 1;
    Rect scissor;
};

struct ReplayCanvas {
    CanvasFixture fixture{Size(200, 160), Size(240, 200), false};
    std::shared_ptr<MNBaseObject> shape;
    std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer> layer;

    ReplayCanvas()
    {
        shape = compositortest::makeShape<MNEllipseObject>(fixture.canvas, Rect(20.3, 24.7, 58.5, 42.4));
        addStyle<MNFillWithColorFilter>(shape)->setColor(Color::rgb(0.3, 0.6, 0.8, 1));
        addStyle<MNColorBorderFilter>(shape)->setColor(Color::rgb(0.1, 0.1, 0.3, 1));
        fixture.view->forceSynchronousRelayout();
        EXPECT_TRUE(documentcanvastest::waitForRebuilds(*fixture.view));
        platform::RunLoop::main().runUntilIdle();
        fixture.view->forceSynchronousRedisplay();
        for (const auto& representation : fixture.layer()->compositor()->objectRepresentations())
            if (representation->object() == shape)
                for (const auto& plane : representation->planes())
                    if (auto found = fixture.layer()->planeLayerForPlaneIdentifier(plane->globalUniqueIdentifier()))
                        if (found->replaysDraws() && dynamic_cast<MNCompositorObjectRepresentationPathPlane*>(found->plane().get()))
                            layer = found;
    }
    ~ReplayCanvas()
    {
        MNDocumentCanvasViewPlaneReplay::setEnabled(true);
        MNDocumentCanvasViewPlaneReplay::setMaximumKeptBytes(MNDocumentCanvasViewPlaneReplay::kDefaultMaximumKeptBytes);
    }

    // The layer drawn into a texture context of its own, as the canvas's walk draws it.
    std::vector<std::uint8_t> draw(const Frame& frame, bool replays) const
    {
        MNDocumentCanvasViewPlaneReplay::setEnabled(replays);
        metaltest::TextureTarget target(120, 90, frame.scale);
        target.context->setScissorRectForDrawCalls(frame.scissor);
        target.context->setTransform(platform::transformMakeTranslation(frame.tx, frame.ty));
        layer->drawInContextWithVisibleRectInBounds(target.context.get(), Rect());
        const platform::Image bgra = target.finish().convertedToBGRA();
        MNDocumentCanvasViewPlaneReplay::setEnabled(true);
        return std::vector<std::uint8_t>(bgra.data(), bgra.data() + std::size_t(bgra.bytesPerRow()) * bgra.height());
    }
};

struct Case {
    const char* name;
    // Changes the frame or the plane between the recording frame and the next.
    std::function<void(Frame&, MNCompositorObjectRepresentationBasePlane&)> change;
    bool replays;        // whether the next frame takes the kept draws
    bool keepsDraws = true; // whether the recording frame's drawing could be kept at all
};

} // namespace

TEST(PlaneDrawReplay, ANextFrameReplaysOnlyWhatNothingChangedAndEqualsDrawingAnew)
{
    const Case cases[] = {
        {"nothing changed", [](Frame&, MNCompositorObjectRepresentationBasePlane&) {}, true},
        {"content renewed on the same plane object",
         [](Frame&, MNCompositorObjectRepresentationBasePlane& plane) {
             auto& path = static_cast<MNCompositorObjectRepresentationPathPlane&>(plane);
             path.setPathDescriptor(MNPathDescriptor::create(platform::Path::fromRect(Rect(4, 3, 30, 22))));
             plane.renewContentGeneration();
         },
         false},
        {"moved by a fraction of a pixel", [](Frame& f, MNCompositorObjectRepresentationBasePlane&) { f.tx += 0.375; }, false},
        {"moved by whole pixels", [](Frame& f, MNCompositorObjectRepresentationBasePlane&) { f.ty += 7; }, false},
        {"scissor field", [](Frame& f, MNCompositorObjectRepresentationBasePlane&) { f.scissor = Rect(20, 14, 31, 25); }, false},
        {"contents scale", [](Frame& f, MNCompositorObjectRepresentationBasePlane&) { f.scale = 1.5; }, false},
        {"opacity", [](Frame&, MNCompositorObjectRepresentationBasePlane& plane) { plane.setOpacity(0.45); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayCanvas canvas;
        ASSERT_TRUE(canvas.layer);
        Frame frame;
        const auto first = canvas.draw(frame, true);
        EXPECT_EQ(canvas.layer->replay().holdsDraws(), c.keepsDraws);
        const std::uint64_t replaysBefore = canvas.layer->replay().replays();
        c.change(frame, *canvas.layer->plane());
        const auto next = canvas.draw(frame, true);
        EXPECT_EQ(canvas.layer->replay().replays() - replaysBefore, c.replays ? 1u : 0u);
        const auto anew = canvas.draw(frame, false);
        EXPECT_EQ(next, anew);
        if (!c.replays) {
            EXPECT_NE(next, first) << "the change must show in the frame";
        }
    }
}

// A plane whose drawing pushes a pass of its own (a blend mode the blender cannot express
// blends through a layer over a copy of the backdrop, which suspends the frame's pass) makes
// more than draws in the pass it found: nothing of it is kept, and every frame draws it anew.
TEST(PlaneDrawReplay, APlaneThatPushesOrSuspendsAPassIsAlwaysDrawnAnew)
{
    ReplayCanvas canvas;
    ASSERT_TRUE(canvas.layer);
    canvas.layer->plane()->setBlendMode(3);
    Frame frame;
    const std::uint64_t replaysBefore = canvas.layer->replay().replays();
    const auto first = canvas.draw(frame, true);
    EXPECT_FALSE(canvas.layer->replay().holdsDraws());
    const auto next = canvas.draw(frame, true);
    EXPECT_EQ(canvas.layer->replay().replays(), replaysBefore);
    EXPECT_EQ(next, canvas.draw(frame, false));
    EXPECT_EQ(next, first);
}

// Past the budget of kept runs no more draws are kept (what is kept stays until its plane
// changes): every frame then draws the plane anew, with the same bytes.
TEST(PlaneDrawReplay, NoDrawsAreKeptPastTheBudget)
{
    ReplayCanvas canvas;
    ASSERT_TRUE(canvas.layer);
    MNDocumentCanvasViewPlaneReplay::setMaximumKeptBytes(0);
    Frame frame;
    frame.tx += 1;
    const std::uint64_t replaysBefore = canvas.layer->replay().replays();
    const auto first = canvas.draw(frame, true);
    EXPECT_FALSE(canvas.layer->replay().holdsDraws());
    const auto next = canvas.draw(frame, true);
    EXPECT_EQ(canvas.layer->replay().replays(), replaysBefore);
    EXPECT_EQ(next, first);
    MNDocumentCanvasViewPlaneReplay::setMaximumKeptBytes(MNDocumentCanvasViewPlaneReplay::kDefaultMaximumKeptBytes);
    canvas.draw(frame, true);
    EXPECT_TRUE(canvas.layer->replay().holdsDraws());
    EXPECT_EQ(canvas.draw(frame, true), first);
    EXPECT_EQ(canvas.layer->replay().replays(), replaysBefore + 1);
}
