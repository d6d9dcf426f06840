/*
 * Drives a tree of canvas layers under a real view and checks draw order, parentage, culling, hit
 * testing, the work that changes schedule, and text rendering. The tree tests hang recording
 * layers under the view's root layer, run the draw pass by hand with a null context and read the
 * draws back from one shared journal, so they need no pixels. The text tests go further and look
 * at the image behind a text layer. Relayouts and redisplays stay pending until the main run loop
 * runs, so a test that checks those flags drains the loop first.
 */
#include "AcceleratedViewTestSupport.h"

#include "core/canvas/MNAcceleratedContextViewTextLayer.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace canvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Every test gets its own 400 x 300 view and an empty journal. Layers made through add() all write
// to that one journal, so its order is the draw order across the whole tree. They hold a bare
// pointer to it and must not be drawn once the fixture is gone.
struct LayerTree : ::testing::Test {
    std::shared_ptr<RecordingView> view;
    std::vector<std::string> journal;

    void SetUp() override { view = RecordingView::make(Size(400, 300)); }
    void TearDown() override
    {
        // The main run loop outlives the test, so the view is torn down first and whatever is
        // still queued runs here rather than in the middle of the next test.
        view->teardown();
        platform::RunLoop::main().runUntilIdle();
    }
    std::shared_ptr<FillLayer> add(const std::shared_ptr<MNAcceleratedContextViewBaseLayer>& parent,
                                   const std::string& name, Rect frame)
    {
        // The frame is already set when the layer joins its parent, so the add is the first change
        // the tree sees.
        auto layer = FillLayer::make(view, name, frame, &journal);
        parent->addSubLayer(layer);
        return layer;
    }
};

// Counts how often the text is really rendered. It forwards to the base class, so the image is
// still made and can be examined.
class CountingTextLayer : public MNAcceleratedContextViewTextLayer
{
public:
    int renders = 0;
    void drawContentInCGContextWithContentsScale(platform::GraphicsContext& context, double scale) override
    {
        ++renders;
        MNAcceleratedContextViewTextLayer::drawContentInCGContextWithContentsScale(context, scale);
    }
};

} // namespace

// Draw order goes by z order and not by the order of adding: b at -1 comes before a at 5 although
// a was added first. The root is no FillLayer and so leaves no entry of its own.
TEST_F(LayerTree, ChildrenDrawInAscendingZOrderAndHiddenOnesNotAtAll)
{
    auto root = view->rootLayer();
    root->setFrame(Rect(0, 0, 400, 300));
    auto a = add(root, "a", Rect(0, 0, 10, 10));
    auto b = add(root, "b", Rect(0, 0, 10, 10));
    auto c = add(root, "c", Rect(0, 0, 10, 10));
    a->setZOrder(5);
    b->setZOrder(-1);
    c->setHidden(true);
    root->drawLayerAndSubLayersInContext(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"draw b", "draw a"}));
}

// A layer has one parent and is listed there once, however it is added again or moved: the
// parent's list and the layer's own parent must never disagree.
TEST_F(LayerTree, ALayerIsListedOnceUnderItsOneParent)
{
    auto root = view->rootLayer();
    root->setFrame(Rect(0, 0, 400, 300));
    auto left = add(root, "left", Rect(0, 0, 100, 100));
    auto right = add(root, "right", Rect(100, 0, 100, 100));
    auto child = add(left, "child", Rect(0, 0, 10, 10));
    // Adding to the parent it already has must not list the child twice.
    left->addSubLayer(child);
    EXPECT_EQ(left->subLayerCount(), 1u);
    // There is no removal beforehand: addSubLayer itself has to take the child out of its former
    // parent's list, hence the count of 0 on the left.
    right->addSubLayer(child);
    EXPECT_EQ(left->subLayerCount(), 0u);
    EXPECT_EQ(right->subLayerCount(), 1u);
    EXPECT_EQ(child->superLayer(), right);
    // Back under the first parent after leaving it, and out again.
    child->removeFromSuperLayer();
    EXPECT_EQ(child->superLayer(), nullptr);
    EXPECT_EQ(right->subLayerCount(), 0u);
    left->addSubLayer(child);
    left->addSubLayer(child);
    EXPECT_EQ(left->subLayerCount(), 1u);
    EXPECT_EQ(child->superLayer(), left);
    // A layer is never its own child.
    child->addSubLayer(child);
    EXPECT_EQ(child->subLayerCount(), 0u);
    // Drawing is the final proof, because a second listing anywhere in the tree would give a
    // second "draw child".
    journal.clear();
    root->drawLayerAndSubLayersInContext(nullptr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw child"), 1);
}

TEST_F(LayerTree, LayersOutsideTheViewAreCulledUnlessTheyExpectChildrenInside)
{
    auto root = view->rootLayer();
    root->setFrame(Rect(0, 0, 400, 300));
    // A parent far right of the view whose child lies back inside it.
    auto parent = add(root, "parent", Rect(1000, 0, 50, 50));
    // In root coordinates the child starts at 1000 - 990 = 10, well inside the 400-point view,
    // while its parent covers 1000 to 1050 and lies wholly outside.
    auto child = add(parent, "child", Rect(-990, 10, 20, 20));
    root->drawLayerAndSubLayersInContext(nullptr);
    EXPECT_TRUE(journal.empty()) << "culled with its subtree";

    // This flag only keeps the walk going into the children. The parent is still outside the view
    // and is not drawn itself.
    parent->setExpectSubLayersToOverlapBounds(true);
    root->drawLayerAndSubLayersInContext(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"draw child"}));
    EXPECT_EQ(child->lastVisibleRect, Rect(0, 0, 20, 20));

    journal.clear();
    // With this flag the parent is drawn too, ahead of its child, though its visible rectangle is
    // empty. Drawing code must therefore cope with an empty rectangle.
    parent->setDrawsContentBeyondBoundsOfLayer(true);
    root->drawLayerAndSubLayersInContext(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"draw parent", "draw child"}));
    EXPECT_TRUE(platform::rectIsEmpty(parent->lastVisibleRect));
}

TEST_F(LayerTree, VisibleRectIsThePartInsideTheViewInLocalCoordinates)
{
    auto root = view->rootLayer();
    root->setFrame(Rect(0, 0, 400, 300));
    // The layer reaches to 450 and 350, the view ends at 400 and 300, so 50 points remain visible
    // each way, counted from the layer's own origin.
    auto layer = add(root, "l", Rect(350, 250, 100, 100));
    root->drawLayerAndSubLayersInContext(nullptr);
    EXPECT_EQ(layer->lastVisibleRect, Rect(0, 0, 50, 50));
    // The scroll offset comes in through the context's transform, so without a context the
    // root space is the view space; a sublayer transform scales the children.
    root->setSublayersTransformForExternalCallers(platform::transformMakeScale(2, 2));
    // Scaled by 2, the frame covers 200 to 400 on both axes. The width just fits, but the height
    // is cut at 300, which leaves 100 view points or 50 of the layer's own.
    layer->setFrame(Rect(100, 100, 100, 100));
    root->drawLayerAndSubLayersInContext(nullptr);
    EXPECT_EQ(layer->lastVisibleRect, Rect(0, 0, 100, 50));
}

// The first flag of the call limits the answer to leaves, the second makes the receiver answer for
// itself when nothing below it is hit.
TEST_F(LayerTree, HitTestingFindsHiddenLayersAndListsPathsParentsFirst)
{
    auto root = view->rootLayer();
    root->setFrame(Rect(0, 0, 400, 300));
    auto group = add(root, "group", Rect(100, 100, 100, 100));
    auto hiddenChild = add(group, "hidden", Rect(10, 10, 20, 20));
    hiddenChild->setHidden(true);
    auto top = add(group, "top", Rect(0, 0, 50, 50));
    top->setZOrder(10);

    // The point (115, 115) is (15, 15) inside the group, which falls in both the hidden child (10
    // to 30) and the top one (0 to 50).
    const auto leaves = root->subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(Point(115, 115), true, true);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[0], hiddenChild) << "hidden layers still answer hit tests";
    EXPECT_EQ(leaves.back(), top) << "the topmost comes last";

    // Without the leaf limit the ancestors are listed as well: root, group and the two children
    // make four.
    const auto paths = root->subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(Point(115, 115), false, false);
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], root);
    EXPECT_EQ(paths[1], group);

    // (5, 5) lies in the root but outside the group, so only the fallback to the receiver fills
    // the list.
    const auto miss = root->subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(Point(5, 5), true, true);
    ASSERT_EQ(miss.size(), 1u);
    EXPECT_EQ(miss[0], root);

    // Transforms are undone on the way down: a child scaled by 2 in x covers twice the width.
    top->setAdditionalTransform(platform::transformMakeScale(2, 1));
    // The point is (80, 10) inside the group. Halving x gives 40, within the child's width of 50;
    // without undoing the scale, 80 would miss it.
    const auto scaled = root->subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(Point(180, 110), true, true);
    ASSERT_FALSE(scaled.empty());
    EXPECT_EQ(scaled.back(), top);
}

TEST_F(LayerTree, TreeChangesAskTheViewForWork)
{
    auto root = view->rootLayer();
    // Making the view may have queued work already. Draining it ensures that the flags below come
    // from the add alone.
    platform::RunLoop::main().runUntilIdle();
    auto layer = add(root, "l", Rect(0, 0, 10, 10));
    EXPECT_TRUE(view->isRelayoutPending());
    EXPECT_TRUE(view->isRedisplayPending());
    platform::RunLoop::main().runUntilIdle();
    layer->setFrame(Rect(0, 0, 10, 10));
    EXPECT_FALSE(view->isRedisplayPending()) << "an equal frame does nothing";
    // Moving a layer changes only what is painted, so it asks for a redisplay and no relayout,
    // whereas adding or removing one asks for a relayout.
    layer->setFrame(Rect(1, 0, 10, 10));
    EXPECT_TRUE(view->isRedisplayPending());
    EXPECT_FALSE(view->isRelayoutPending());
    platform::RunLoop::main().runUntilIdle();
    layer->removeFromSuperLayer();
    EXPECT_EQ(root->subLayerCount(), 0u);
    EXPECT_FALSE(layer->superLayer());
    EXPECT_TRUE(view->isRelayoutPending());
    layer->removeFromSuperLayer(); // no parent: nothing
    // The layer is out of the tree by now, so the test tears it down itself.
    layer->teardown();
}

// Between begin and end, changes are only collected; the end renders once for all of them. Outside
// such a block each change that affects the picture renders immediately.
TEST_F(LayerTree, TextLayerChangedSeveralTimesInOneBlockRendersOnce)
{
    auto text = std::make_shared<CountingTextLayer>();
    text->initWithView(view);
    view->rootLayer()->addSubLayer(text);
    text->beginChangingProperties();
    text->setString(u"Hello layers");
    text->setFont(HVFontsHelper::defaultPlattformFontOfSize(13));
    text->setColor(platform::Color::black());
    text->setFrame(Rect(0, 0, 120, 20));
    EXPECT_EQ(text->renders, 0);
    text->endChangingProperties();
    EXPECT_EQ(text->renders, 1);
    ASSERT_TRUE(text->imageDescriptor());
    EXPECT_EQ(text->imageDescriptor()->size(), Size(120, 20));

    text->setString(u"Hello layers"); // equal: nothing
    // The image depends on the size and not on the position, so a move reuses it.
    text->setFrame(Rect(5, 5, 120, 20)); // same size: nothing to render
    EXPECT_EQ(text->renders, 1);
    text->setTextAlignment(2);
    EXPECT_EQ(text->renders, 2) << "outside a block a change renders at once";

    // The needed width is rounded up to a whole number, so the last glyph is not cut by a fraction
    // of a point.
    const Size needed = text->requiredSizeForFullString();
    EXPECT_GT(needed.width, 40);
    EXPECT_EQ(needed.width, std::ceil(needed.width));

    // The layer itself is not touched: the view passes the new factor on. The image is measured in
    // pixels, so 120 x 20 points become 240 x 40.
    view->setBackingContentsScaleFactor(2);
    EXPECT_EQ(text->renders, 3) << "a new backing factor renders again";
    EXPECT_EQ(text->imageDescriptor()->size(), Size(240, 40));
}

namespace {

// The bytes of a text layer's image (its bitmap), empty without one.
std::vector<std::uint8_t> pixelsOf(MNAcceleratedContextViewTextLayer& text)
{
    // Any link of the chain from layer to bytes may be missing, and each then leads to the empty
    // result.
    auto image = text.imageDescriptor();
    platform::GraphicsContext* context = image ? image->contextRef() : nullptr;
    std::uint8_t* bytes = context ? context->data() : nullptr;
    if (!bytes)
        return {};
    // Copies whole rows, padding included, so the result stays valid after the layer is drawn
    // again or torn down.
    return std::vector<std::uint8_t>(bytes, bytes + context->bytesPerRow() * std::size_t(context->height()));
}

} // namespace

// Texts drawn before are copied rather than drawn again (ruler labels come back at every zoom):
// every property that changes the pixels must give its own picture, and one drawn again, in
// another layer or after other texts, the very same bytes as when first drawn.
TEST_F(LayerTree, TextDrawnAgainHasTheSameBytesAndEachChangeItsOwn)
{
    // Each case after the first differs from "plain" in exactly one property, so two equal
    // pictures point straight at the property that was ignored.
    struct Case
    {
        const char* name;
        std::u16string string;
        platform::Color color;
        std::int32_t alignment;
        Size size;
        double scale;
    };
    const platform::Color grey = platform::Color::rgb(0.3, 0.3, 0.3);
    const std::vector<Case> cases = {
        {"plain", u"250", grey, 2, Size(40, 12), 1},
        {"other number", u"500", grey, 2, Size(40, 12), 1},
        {"other colour", u"250", platform::Color::rgb(0.8, 0.1, 0.1), 2, Size(40, 12), 1},
        {"left aligned", u"250", grey, 0, Size(40, 12), 1},
        {"right aligned", u"250", grey, 1, Size(40, 12), 1},
        {"wider frame", u"250", grey, 2, Size(48, 12), 1},
        {"twice the pixels", u"250", grey, 2, Size(40, 12), 2},
    };
    const auto font = HVFontsHelper::defaultPlattformFontOfSize(9);
    const auto draw = [&](MNAcceleratedContextViewTextLayer& text, const Case& c) {
        // The scale belongs to the view and is set before the block opens. Only the picture
        // present after the block has ended is read.
        view->setBackingContentsScaleFactor(c.scale);
        text.beginChangingProperties();
        text.setString(c.string);
        text.setFont(font);
        text.setColor(c.color);
        text.setTextAlignment(c.alignment);
        text.setFrame(Rect(0, 0, c.size.width, c.size.height));
        text.endChangingProperties();
        return pixelsOf(text);
    };
    std::vector<std::vector<std::uint8_t>> first;
    // A new layer for each case, so no state of an earlier layer can influence the first picture.
    for (const auto& c : cases) {
        auto text = std::make_shared<MNAcceleratedContextViewTextLayer>();
        text->initWithView(view);
        view->rootLayer()->addSubLayer(text);
        first.push_back(draw(*text, c));
        ASSERT_FALSE(first.back().empty()) << c.name;
        EXPECT_TRUE(
            std::any_of(first.back().begin(), first.back().end(), [](std::uint8_t b) { return b != 0; }))
            << c.name << ": the text is drawn";
        // Compares the newest picture with all before it and stops short of itself, so over the
        // whole loop each pair is compared once.
        for (std::size_t earlier = 0; earlier + 1 < first.size(); ++earlier)
            EXPECT_NE(first.back(), first[earlier]) << c.name << " looks like " << cases[earlier].name;
        text->removeFromSuperLayer();
        text->teardown();
    }
    // One layer going through them all again, backwards.
    auto again = std::make_shared<MNAcceleratedContextViewTextLayer>();
    again->initWithView(view);
    view->rootLayer()->addSubLayer(again);
    // The unsigned index is tested before it is lowered, so the body sees 6 down to 0 and the loop
    // ends without wrapping round.
    for (std::size_t i = cases.size(); i-- > 0;)
        EXPECT_EQ(draw(*again, cases[i]), first[i]) << cases[i].name;
    view->setBackingContentsScaleFactor(1);
}
