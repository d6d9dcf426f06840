// The grid a parent keeps of its many children must never lose one a pass reaches (a missing
// child leaves a hole in a partial frame), and it should pass over the ones far away (else a
// frame of a hundred small rectangles tests every child in every pass).

#include "AcceleratedViewTestSupport.h"

#include "core/canvas/MNAcceleratedContextViewSubLayerGrid.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using canvastest::FillLayer;
using canvastest::RecordingView;
using platform::Color;
using platform::Rect;
using platform::Size;

namespace {

std::vector<std::uint8_t> presentedBytes(MNAcceleratedContextView& view)
{
    const auto& drawable = view.innerMTKView()->metalView()->lastPresentedDrawable();
    if (!drawable)
        return {};
    const auto& texture = *drawable->texture();
    return std::vector<std::uint8_t>(texture.bytes(), texture.bytes() + texture.bytesPerRow() * texture.height());
}

} // namespace

// Frames of every awkward kind against queries of every awkward kind: the candidates are
// ascending, each given once, hold every child whose frame meets the query (touching edges
// included) and every child marked as always given.
TEST(SubLayerGrid, GivesEveryChildAQueryMeetsInOrderAndOnce)
{
    std::vector<Rect> frames;
    std::vector<bool> always;
    // A field of small boxes, some overlapping their neighbours.
    for (int i = 0; i < 300; ++i) {
        frames.push_back(Rect((i % 20) * 31.0 + (i % 3) * 7.5, (i / 20) * 27.0 - 40, 12 + (i % 5) * 9.0, 10 + (i % 4) * 11.0));
        always.push_back(false);
    }
    frames.push_back(Rect(-500, -500, 3000, 3000)); // over everything: given to every query
    frames.push_back(Rect(100, 100, 0, 0));         // a point
    frames.push_back(Rect(250, 60, -30, -20));      // negative size
    frames.push_back(Rect::null());
    frames.push_back(Rect(5, 5, INFINITY, 5));
    frames.push_back(Rect(7000, 7000, 3, 3));       // far from the rest
    for (int i = 0; i < 6; ++i)
        always.push_back(false);
    always[17] = true; // marked: given whatever its frame
    frames[17] = Rect(90000, 90000, 1, 1);
    const MNAcceleratedContextViewSubLayerGrid grid(frames, always);

    const struct {
        const char* name;
        Rect query;
    } cases[] = {
        {"small, inside", Rect(120.5, 80.25, 14, 9)},
        {"touching a box's right edge", Rect(frames[40].origin.x + frames[40].size.width, frames[40].origin.y + 1, 2, 2)},
        {"the point", Rect(100, 100, 0, 0)},
        {"over the negative box", Rect(225, 45, 3, 3)},
        {"everything", Rect(-10000, -10000, 20000, 20000)},
        {"outside every box but the large one", Rect(-450, -450, 5, 5)},
        {"the far one", Rect(7001, 7001, 1, 1)},
        {"a long thin band", Rect(-100, 130.5, 900, 0.5)},
        {"null", Rect::null()},
    };
    std::vector<std::uint32_t> candidates;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid.candidatesMeeting(c.query, candidates);
        EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
        EXPECT_TRUE(std::adjacent_find(candidates.begin(), candidates.end()) == candidates.end());
        const auto given = [&](std::uint32_t i) { return std::binary_search(candidates.begin(), candidates.end(), i); };
        for (std::uint32_t i = 0; i < frames.size(); ++i) {
            if (always[i] || c.query.isNull()) {
                EXPECT_TRUE(given(i)) << "child " << i;
            } else if (platform::rectIntersectsRect(frames[i], c.query)) {
                EXPECT_TRUE(given(i)) << "child " << i << " meets the query";
            }
        }
    }
    // A small query far from most boxes narrows them down.
    grid.candidatesMeeting(Rect(7001, 7001, 1, 1), candidates);
    EXPECT_LT(candidates.size(), 10u);
}

namespace {

// A parent of many small layers (more than the grid's threshold), a few of them rotated about
// their corner, over an opaque background; drawn by two views, one left to its partial frames
// and one forced whole.
struct ManyChildren {
    std::shared_ptr<RecordingView> view;
    std::shared_ptr<FillLayer> background, group;
    std::vector<std::shared_ptr<FillLayer>> children;

    ManyChildren()
    {
        view = RecordingView::make(Size(400, 300));
        view->fxaaAllowed = false;
        view->setScrollOffsetAndScrollableSize(platform::Point(0, 0), Size(400, 300));
        view->forceSynchronousRelayout();
        background = FillLayer::make(view, "background", Rect(0, 0, 400, 300));
        background->color = Color::rgb(0.3, 0.3, 0.35);
        background->setZOrder(-1);
        view->rootLayer()->addSubLayer(background);
        group = FillLayer::make(view, "group", Rect(10, 10, 380, 280));
        group->color = Color::rgb(0.95, 0.95, 0.9);
        view->rootLayer()->addSubLayer(group);
        for (int i = 0; i < 240; ++i) {
            auto child = FillLayer::make(view, "child" + std::to_string(i), rectOf(i, 0));
            child->color = Color::rgb(0.1 + 0.8 * (i % 7) / 6.0, 0.4, 0.9 - 0.7 * (i % 5) / 4.0, i % 3 ? 1.0 : 0.6);
            child->setZOrder(i % 4);
            if (i % 11 == 0)
                child->setAdditionalTransform(platform::transformMakeRotation(0.35));
            group->addSubLayer(child);
            children.push_back(child);
        }
        view->forceSynchronousRelayout();
        view->forceSynchronousRedisplay();
    }
    ~ManyChildren() { view->teardown(); }
    static Rect rectOf(int i, double shift) { return Rect((i % 20) * 18.5 + 2.25 + shift, (i / 20) * 22.5 + 3.5 + shift / 2, 11.3, 13.6); }
};

} // namespace

// Moves of children spread over the parent, restacks, hiding, a child growing to draw beyond
// its frame, a child taking a transform and one moving into a far part that is redrawn in the
// next frame: every partial frame has the bytes of a full one, and a child far from every
// change is not drawn.
TEST(SubLayerGrid, PartialFramesOfManyChildrenMatchAFullFrameAndLeaveFarChildrenUndrawn)
{
    ManyChildren shown, reference;
    // A frame for each drawable, drawn whole as neither was tracked yet; later frames are
    // partial.
    for (auto* t : {&shown, &reference})
        for (double shift : {0.5, 1.0}) {
            t->children[0]->setFrame(ManyChildren::rectOf(0, shift));
            platform::RunLoop::main().runUntilIdle();
        }
    // Spread over the left half; the last child sits in the far right corner.
    static const int moved[] = {3, 27, 44, 68, 85, 101, 124, 141, 162, 183};
    const std::vector<std::pair<const char*, std::function<void(ManyChildren&, int)>>> steps = {
        {"move children spread over the left half", [](ManyChildren& t, int) {
             for (int i : moved)
                 t.children[size_t(i)]->setFrame(ManyChildren::rectOf(i, 3.25));
         }},
        {"move them back", [](ManyChildren& t, int) {
             for (int i : moved)
                 t.children[size_t(i)]->setFrame(ManyChildren::rectOf(i, 0));
         }},
        {"restack and hide", [](ManyChildren& t, int) {
             t.children[45]->setZOrder(9);
             t.children[130]->setHidden(true);
         }},
        {"rotate one and unrotate another", [](ManyChildren& t, int) {
             t.children[61]->setAdditionalTransform(platform::transformMakeRotation(-0.5));
             t.children[66]->setAdditionalTransform(platform::AffineTransform());
         }},
        {"move one across the parent", [](ManyChildren& t, int) { t.children[202]->setFrame(Rect(30.5, 20.25, 11.3, 13.6)); }},
        {"redraw where it went", [](ManyChildren& t, int) { t.children[21]->setFrame(ManyChildren::rectOf(21, 1.5)); }},
        // Drawing beyond its frame, a child's move asks for a whole frame (the same bytes).
        {"one draws beyond its frame", [](ManyChildren& t, int) {
             t.children[150]->setDrawsContentBeyondBoundsOfLayer(true);
             t.children[150]->setFrame(ManyChildren::rectOf(150, 2));
         }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        const auto frames = shown.view->framesDrawnCount();
        const int farDraws = shown.children[239]->drawCount;
        change(shown, 0);
        change(reference, 0);
        platform::RunLoop::main().runUntilIdle();
        ASSERT_GT(shown.view->framesDrawnCount(), frames);
        if (std::string(name) != "one draws beyond its frame") {
            EXPECT_TRUE(shown.view->lastFrameWasPartial());
            // The last child, in the far corner, is touched by no step.
            EXPECT_EQ(shown.children[239]->drawCount, farDraws);
        }
        reference.view->forceSynchronousRedisplay();
        EXPECT_TRUE(presentedBytes(*shown.view) == presentedBytes(*reference.view));
    }
}
