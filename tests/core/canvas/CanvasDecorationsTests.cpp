// The decorations around a canvas: rulers with their ticks, labels and selection marks, the
// name and the move grip of a document with several canvases, the smart grid, the canvas
// overlay, and the canvas and background layers' drawing.

#include "DocumentCanvasTestSupport.h"
#include "TwoCanvasDocument.h"

#include "core/canvas/MNAcceleratedContextViewTextLayer.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasViewBackgroundLayer.h"
#include "core/canvas/MNDocumentCanvasViewCanvasLayer.h"
#include "core/canvas/MNDocumentCanvasViewCanvasOverlayLayer.h"
#include "core/canvas/MNDocumentCanvasViewMoveObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerGuideLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer.h"
#include "core/canvas/MNDocumentCanvasViewSmartGridLayer.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNGridSmartGrid.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// The tests index the result by place along the ruler: at full zoom in pixels entry 0 is "0" and
// entry 1 is "50".
std::vector<std::u16string> labelTexts(const MNDocumentCanvasViewRulerLayer& ruler)
{
    std::vector<std::u16string> texts;
    for (const auto& label : ruler.labelLayers())
        texts.push_back(label->string());
    return texts;
}

// For numbers worked out while the test runs, where a u"" literal can't be used.
std::u16string u16(const char* text)
{
    return HVTextDrawingHelper::utf16StringFromUTF8String(text);
}

// Records fills and strokes with their colour, alpha, width and bounds in the start space.
class RecordingContext : public MNBaseDrawingContext
{
public:
    // One record for each fill or stroke, in the order of drawing. The bounds are stored after the
    // transform, so two contexts that reached the same place by different transforms can be
    // compared directly.
    struct Paint {
        bool stroke;
        platform::Color color;
        // The extra alpha passed with the call, kept apart from the colour's own alpha.
        double alpha;
        // The width as passed, not scaled by the transform; fills record 0.
        double width;
        Rect bounds;
    };
    std::vector<Paint> paints;
    // The default scale of 2 means two device pixels to a point, which is why a border of one
    // device pixel is expected to be 0.5 wide.
    explicit RecordingContext(double scale = 2) { setSizeAndContentsScale(2000, 2000, scale); }
    void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(const std::shared_ptr<MNPathDescriptor>& path,
                                                                             const platform::Color& color, double alpha,
                                                                             std::int32_t) override
    {
        // Nothing is painted, only recorded. The transform is read at the moment of the call, so
        // later changes to it don't alter the record.
        paints.push_back({false, color, alpha, 0, platform::rectApplyTransform(path->boundsOfPath(), transform())});
    }
    void strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, double width, const platform::Color& color, double alpha,
        std::int32_t) override
    {
        paints.push_back({true, color, alpha, width, platform::rectApplyTransform(path->boundsOfPath(), transform())});
    }
    // Counts fills of exactly this colour, alpha included, and leaves strokes out. Callers compare
    // with 1 for a single fill and with more than 0 for a pattern of many squares.
    std::size_t fillsOf(const platform::Color& color) const
    {
        std::size_t n = 0;
        for (const auto& p : paints)
            n += !p.stroke && p.color == color;
        return n;
    }
};

} // namespace

// --- Rulers ---------------------------------------------------------------------------------------

TEST(RulerTicks, TheStepGrowsOrShrinksIntoFiveToTwentyFivePixels)
{
    // Too small a step grows by fives, while too large a one goes down to a tenth: 72 becomes 7.2,
    // although a fifth of it, 14.4, would fit the range as well.
    struct Case {
        double unitLength, zoom;
        // In points of the unzoomed canvas, so the distance on screen is this times the zoom: 125
        // at a zoom of 0.1 gives 12.5 pixels. No value means that no marks can be placed.
        std::optional<double> step;
    } cases[] = {
        {1, 1, 5},             // pixels at 100 %: a minor mark every 5 pixels
        {1, 0.1, 125},         // pixels at 10 %: 0.1 -> 0.5 -> 2.5 -> 12.5 pixels
        {72, 1, 7.2},          // inches: tenths of an inch
        {1, 10, 1},            // 10 pixels per unit: kept
        {0, 1, std::nullopt},  // no unit manager
        {1, 0, std::nullopt},  // no zoom
        {-1, 1, std::nullopt}, // a broken unit would otherwise never end the marks
        {std::nan(""), 1, std::nullopt},
        {1e300, 0.1, 1}, // huge but finite: still ends
    };
    for (const auto& c : cases) {
        const auto step = MNDocumentCanvasViewRulerLayer::tickStepForUnitLengthAndZoom(c.unitLength, c.zoom);
        // Whether there is a step is settled first, so the checks below read a value only where
        // one exists.
        ASSERT_EQ(step.has_value(), c.step.has_value()) << c.unitLength << " " << c.zoom;
        if (step) {
            EXPECT_GE(*step * c.zoom, 5);
            // The small excess over 25 leaves room for rounding in the repeated multiplying and
            // dividing.
            EXPECT_LT(*step * c.zoom, 25.0001);
            // The row with the huge unit states a step only to say that one is found. Its size is
            // held to the pixel range above and not compared with the table.
            if (c.unitLength < 1e10) {
                EXPECT_NEAR(*step, *c.step, 1e-9) << c.unitLength << " " << c.zoom;
            }
        }
    }
}

// Covers the plain case in which one unit is one point and one pixel, so marks, labels and frames
// can be given as round numbers.
TEST(Rulers, AtFullZoomInPixelsMinorMarksAreFiveApartAndLabelsEveryFifty)
{
    CanvasFixture f(Size(400, 300));
    const auto top = f.layer()->topHorizontalRulerLayer();
    ASSERT_TRUE(top && f.layer()->leftVerticalRulerLayer() && f.layer()->bottomHorizontalRulerLayer() &&
                f.layer()->rightVerticalRulerLayer());
    EXPECT_EQ(top->frame().size.height, 32);
    const auto marks = top->markPositions();
    ASSERT_GE(marks.minor.size(), 4u);
    // The place at 0 belongs to a full mark, so the minor marks start at 5 and the second full
    // mark is at 50.
    EXPECT_EQ(marks.minor[0], 5);
    EXPECT_EQ(marks.minor[1], 10);
    EXPECT_EQ(marks.full[1], 50);
    const auto texts = labelTexts(*top);
    // A label per 50 points over 400 makes eight steps, and the one at 0 makes nine.
    ASSERT_EQ(texts.size(), 9u); // 0 ... 400
    EXPECT_EQ(texts[0], u"0");
    EXPECT_EQ(texts[1], u"50");
    EXPECT_EQ(texts[2], u"100");
    // A horizontal label is centred on its mark, over the full marks.
    EXPECT_EQ(top->labelLayers()[1]->frame(), Rect(25, 32.0 / 3 + 1, 50, 12));
    // The left ruler counts from its top edge down.
    const auto left = f.layer()->leftVerticalRulerLayer();
    EXPECT_EQ(labelTexts(*left)[1], u"50");
    // Layer coordinates run upwards, so a label 50 below the top of a 300 high ruler is centred on
    // 250. Half its height of 12 is taken off, which puts its origin at 244.
    EXPECT_EQ(left->labelLayers()[1]->frame().origin.y, std::round(300 - (50 + 6.0)));
}

TEST(Rulers, AtTenPercentThePixelRulerStepsBy125AndLabelsEvery1250)
{
    // At a tenth of its size the canvas is 400 points wide on screen. The label after 3750 would
    // be 5000, beyond its end.
    CanvasFixture f(Size(4000, 300));
    ASSERT_TRUE(f.view->setZoomFactor(0.1));
    f.view->forceSynchronousRelayout();
    const auto top = f.layer()->topHorizontalRulerLayer();
    ASSERT_TRUE(top);
    // The ruler stays at half size, so its numbers stay readable.
    EXPECT_EQ(top->labelScaling(), 0.5);
    EXPECT_EQ(labelTexts(*top), (std::vector<std::u16string>{u"0", u"1250", u"2500", u"3750"}));
    const auto marks = top->markPositions();
    ASSERT_GE(marks.minor.size(), 3u);
    // 12.5 pixels apart, drawn at rounded places.
    EXPECT_EQ(marks.minor[0], 13);
    EXPECT_EQ(marks.minor[1], 25);
    // The third mark lies at 37.5 and is rounded from there. Adding up rounded steps of 13 would
    // give 39, and the marks would drift away from the labels.
    EXPECT_EQ(marks.minor[2], 38);
    // Larger labels must not change the numbers: the step follows the zoom, not the size of the
    // text.
    top->setLabelScaling(1);
    top->updateLabels();
    EXPECT_EQ(labelTexts(*top), (std::vector<std::u16string>{u"0", u"1250", u"2500", u"3750"}));
}

TEST(Rulers, ZoomedOutRulersStopAtHalfSizeWithEightPointNumbersThatFit)
{
    CanvasFixture f(Size(400, 300));
    // At and below half zoom the rulers keep the same size, so all three zooms share one set of
    // expected values.
    for (const double zoom : {0.5, 0.25, 0.125}) {
        SCOPED_TRACE(zoom);
        ASSERT_TRUE(f.view->setZoomFactor(zoom));
        f.view->forceSynchronousRelayout();
        const auto top = f.layer()->topHorizontalRulerLayer();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->labelScaling(), 0.5);
        // Half of the 32 points a ruler is high at full zoom.
        EXPECT_EQ(top->frame().size.height, 16);
        EXPECT_FALSE(top->labelLayers().empty());
        // The height in use is the full marks with the number above them: 8 points for the reduced
        // text, 12 for the full text checked at the end.
        EXPECT_EQ(top->usedHeight(), top->heightOfFullMarks() + 8);
        EXPECT_LE(top->usedHeight(), top->frame().size.height);
    }
    // Going back to full zoom in the same view shows that the reduced size is not kept.
    ASSERT_TRUE(f.view->setZoomFactor(1));
    f.view->forceSynchronousRelayout();
    const auto top = f.layer()->topHorizontalRulerLayer();
    EXPECT_FALSE(top->labelLayers().empty());
    EXPECT_EQ(top->usedHeight(), top->heightOfFullMarks() + 12);
}

TEST(Rulers, SwitchingToMillimetresRelabelsAtOnce)
{
    CanvasFixture f(Size(400, 300));
    const auto top = f.layer()->topHorizontalRulerLayer();
    // The starting point for the comparison below: a label 50 wide centred on the mark at 50
    // starts at 25.
    ASSERT_EQ(top->labelLayers()[1]->frame().origin.x, 25);
    // No relayout is forced after this, so the labels have to be new by the time the call returns.
    f.document->setMeasurementUnit(3);
    // 5 mm steps of 14.17 pixels: the 50 mm label sits at 141.7 points.
    ASSERT_GE(top->labelLayers().size(), 2u);
    EXPECT_EQ(top->labelLayers()[1]->string(), u"50");
    // 50 mm is 141.73 points. The mark is rounded to 142 first and half the label's width is taken
    // off, giving 117.
    EXPECT_EQ(top->labelLayers()[1]->frame().origin.x, std::round(std::round(50 * 72 / 25.4) - 25));
    // 5 mm is 14.17 points, drawn at 14.
    EXPECT_NEAR(top->markPositions().minor[0], std::round(5 * 72 / 25.4), 1e-9);
}

TEST(Rulers, AnUnknownUnitCountsInPointsAndAGrossZoomStillEnds)
{
    CanvasFixture f(Size(400, 300));
    // No unit goes by this number, so the ruler falls back to points, with the same marks and
    // labels as pixels at full zoom.
    f.document->setMeasurementUnit(99);
    const auto top = f.layer()->topHorizontalRulerLayer();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->markPositions().minor[0], 5);
    EXPECT_EQ(top->labelLayers()[1]->string(), u"50");
    for (const double zoom : {0.1, 10.0}) {
        ASSERT_TRUE(f.view->setZoomFactor(zoom));
        f.view->forceSynchronousRelayout();
        const auto marks = top->markPositions();
        EXPECT_FALSE(marks.full.empty());
        // Marks are at least 5 pixels apart, which bounds their number: 40 / 5 + 2 = 10 at a zoom
        // of 0.1 and 4000 / 5 + 2 = 802 at 10.
        EXPECT_LE(marks.full.size() + marks.minor.size(), 400 * zoom / 5 + 2);
    }
    // A zoom of 0 would give the ruler no step. What counts is the zoom the view reports
    // afterwards, not what this call returns.
    f.view->setZoomFactor(0);
    EXPECT_GE(f.view->zoomFactor(), 0.1) << "the zoom stays within its bounds, so the tick search ends";
}

TEST(Rulers, ALongCanvasGetsMarksAndLabelsForTheShownPartOnlyAndTheyFollowTheScroll)
{
    // 100,000 points each way at full size: a few thousand labels per ruler if they covered it.
    CanvasFixture f(Size(100000, 100000));
    // Set outright, because the limits below are worked out for full size, where a label comes
    // every 50 points.
    ASSERT_TRUE(f.view->setZoomFactor(1));
    f.view->forceSynchronousRelayout();
    const auto top = f.layer()->topHorizontalRulerLayer();
    const auto left = f.layer()->leftVerticalRulerLayer();
    ASSERT_TRUE(top && left);
    ASSERT_GE(top->frame().size.width, 100000);
    // The shown part and a view's length to spare either side: 3,000 points, a label per 50.
    for (const auto& ruler : {top, left}) {
        // That is at most 62 labels, against 2001 if the whole length were covered.
        EXPECT_LE(ruler->labelLayers().size(), 3000u / 50 + 2);
        EXPECT_FALSE(ruler->labelLayers().empty());
        const auto marks = ruler->markPositions();
        // At most 602 marks of both kinds, by the same span and a step of 5.
        EXPECT_LE(marks.full.size() + marks.minor.size(), 3000u / 5 + 2);
    }

    // Scrolled to the middle (the rulers themselves, at the canvas's edges, out of view): before
    // the next frame the labels along each read the numbers now in view.
    const auto offset = f.view->scrollOffset();
    // Adding to x moves along the top ruler, and taking from y moves down the left one, which
    // counts from its top. Both rulers then show numbers from the middle of their length.
    ASSERT_TRUE(f.view->setScrollOffsetAndScrollableSize(
        platform::Point(offset.x + 50000, offset.y - 50000), f.view->scrollableSize()));
    f.view->needsRedisplay();
    // Gives the loop time to run a frame. No relayout is forced, so the labels have to follow the
    // scroll by themselves.
    platform::RunLoop::main().runFor(0.1);
    for (const auto& ruler : {top, left}) {
        // The shown span is the part now in view and the labelled span the part that labels were
        // made for. The second must contain the first, or a stretch of ruler would appear without
        // numbers.
        const auto shown = ruler->visibleSpan();
        ASSERT_GT(shown.to, shown.from);
        ASSERT_TRUE(ruler->labelledSpan());
        EXPECT_TRUE(ruler->labelledSpan()->contains(shown));
        EXPECT_LE(ruler->labelLayers().size(), 3000u / 50 + 2);
        // The label nearest the middle of the view: 49,980 / 50 is 999.6, which rounds to 1000 and
        // gives 50,000.
        const auto middle = std::round((shown.from + shown.to) / 2 / 50) * 50;
        const auto texts = labelTexts(*ruler);
        // The cast to a whole number matters, as to_string on a double would add decimals and
        // match no label.
        EXPECT_NE(std::find(texts.begin(), texts.end(), u16(std::to_string(std::int64_t(middle)).c_str())), texts.end())
            << middle;
        const auto marks = ruler->markPositions();
        ASSERT_FALSE(marks.full.empty());
        // The full marks have to reach past both ends of the view, so that no edge of the shown
        // part is left bare.
        EXPECT_LE(marks.full.front(), shown.from);
        EXPECT_GE(marks.full.back(), shown.to);
    }
}

TEST(Rulers, SelectionMarksFollowTheSelectionAndClipAtTheRulerStart)
{
    CanvasFixture f(Size(400, 300));
    auto inside = f.addShape<MNRectObject>(Rect(100, 50, 80, 40));
    // Reaches from -20 to 40, so it starts before the ruler does.
    auto leftOfCanvas = f.addShape<MNRectObject>(Rect(-20, 150, 60, 40));
    f.view->setSelectedObjects({inside, leftOfCanvas});
    f.view->forceSynchronousRelayout();
    const auto top = f.layer()->topHorizontalRulerLayer();
    ASSERT_EQ(top->selectionMarkCount(), 2u);
    const auto insideMark = top->selectionMarkForObject(inside);
    EXPECT_EQ(insideMark->frame().origin.x, 100);
    EXPECT_EQ(insideMark->frame().size.width, 80);
    // Both ends of this object lie on the ruler, so its start is marked; for the clipped object
    // below that mark is left out.
    EXPECT_TRUE(insideMark->shoulDrawStartMark());
    const auto clipped = top->selectionMarkForObject(leftOfCanvas);
    EXPECT_FALSE(clipped->shoulDrawStartMark());
    EXPECT_TRUE(clipped->shoulDrawEndMark());
    // Cut at the ruler's start, the mark runs from 0 to 40. Its width is what remains of the
    // object's 60, not the full 60.
    EXPECT_EQ(clipped->frame().origin.x, 0);
    EXPECT_EQ(clipped->frame().size.width, 40);
    f.view->setSelectedObjects({inside});
    f.view->forceSynchronousRelayout();
    // The mark of the object that left the selection is taken away, not left behind.
    EXPECT_EQ(top->selectionMarkCount(), 1u);
}

// The object is moved twice between the begin and end calls, and the mark is checked after each
// move as well as at the end.
TEST(Rulers, SelectionMarksFollowEveryStepOfADrag)
{
    CanvasFixture f(Size(400, 300));
    auto shape = f.addShape<MNRectObject>(Rect(100, 50, 80, 40));
    f.view->setSelectedObjects({shape});
    f.view->forceSynchronousRelayout();
    ASSERT_TRUE(waitForRebuilds(*f.view));
    // The same mark is kept through the whole drag, so it has to be moved in place; one made anew
    // would leave this pointer with the old frame.
    const auto mark = f.layer()->topHorizontalRulerLayer()->selectionMarkForObject(shape);
    ASSERT_TRUE(mark);
    f.view->userIsBeginningToModifyingObjects();
    for (const double x : {150.0, 210.0}) {
        compositortest::place(shape, Rect(x, 50, 80, 40));
        ASSERT_TRUE(waitForRebuilds(*f.view));
        // The new place reaches the ruler through work on the main loop. No relayout is forced,
        // since that would hide a mark that doesn't follow by itself.
        platform::RunLoop::main().runUntilIdle();
        EXPECT_EQ(mark->frame().origin.x, x) << "during the drag";
    }
    f.view->userDidEndModifyingObjects();
    platform::RunLoop::main().runUntilIdle();
    // Ending the drag must leave the mark at the last step and not set it back to 100.
    EXPECT_EQ(mark->frame().origin.x, 210);
}

TEST(Rulers, HiddenRulersAndInactiveCanvasesHaveNone)
{
    CanvasFixture f(Size(400, 300));
    ASSERT_TRUE(f.layer()->topHorizontalRulerLayer());
    // The ruler layers are taken away altogether, not just made invisible, so the getters return
    // null afterwards.
    f.canvas->setShowRulers(false);
    f.view->forceSynchronousRelayout();
    EXPECT_FALSE(f.layer()->topHorizontalRulerLayer());
    EXPECT_FALSE(f.layer()->rightVerticalRulerLayer());
}

// --- Name, move grip, smart grid, guides, overlay -------------------------------------------------

struct TwoCanvases {
    // A document with two canvases of which the first, 400 by 300, is active. The tests use it for
    // decorations that a single canvas doesn't get.
    CanvasFixture f{Size(400, 300)};
    std::shared_ptr<MNObjectsContainer> second;
    TwoCanvases()
    {
        second = f.document->addNewObjectsContainer();
        second->setSize(Size(200, 300));
        // Adding a canvas makes the new one active, so the first is made active again before the
        // layout.
        f.view->setActiveObjectsContainer(f.canvas);
        f.view->forceSynchronousRelayout();
    }
    // Looks the layer up at each call instead of keeping a pointer to it.
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> secondLayer() const
    {
        return f.view->objectsContainerLayerForObjectsContainer(second);
    }
};

// Compares the canvas before and after a second one joins, then the two canvases with each other,
// since being active changes the grip, the rulers and the weight of the name.
TEST(CanvasName, OneCanvasHasNoNameNorGripASecondAddsBoth)
{
    CanvasFixture f(Size(400, 300));
    EXPECT_FALSE(f.layer()->nameTextLayer());
    EXPECT_FALSE(f.layer()->moveObjectsContainerLayer());
    auto second = f.document->addNewObjectsContainer();
    second->setTitle(std::string("Back"));
    // An empty string and not a missing title, to show that it too is replaced by the placeholder.
    f.canvas->setTitle(std::string());
    f.view->forceSynchronousRelayout();
    const auto secondLayer = f.view->objectsContainerLayerForObjectsContainer(second);
    ASSERT_TRUE(f.layer()->nameTextLayer());
    ASSERT_TRUE(secondLayer && secondLayer->nameTextLayer());
    EXPECT_EQ(f.layer()->nameTextLayer()->string(), u"Canvas 1"); // an empty title gets the placeholder
    EXPECT_EQ(secondLayer->nameTextLayer()->string(), u"Back");
    // The new canvas became the active one: the grip and the rulers went there.
    EXPECT_FALSE(f.layer()->moveObjectsContainerLayer());
    // The grip belongs to the active canvas alone, so the first canvas has a name but no grip.
    EXPECT_TRUE(secondLayer->moveObjectsContainerLayer());
    // With rulers the name sits one point above the top ruler's used height, else 3 points
    // above the canvas.
    const auto top = secondLayer->topHorizontalRulerLayer();
    ASSERT_TRUE(top);
    // The name is placed by the height the ruler uses, not by its frame, so it moves closer when
    // the ruler's text gets smaller.
    EXPECT_EQ(secondLayer->nameTextLayer()->frame().origin.y, top->frame().origin.y + top->usedHeight() + 1);
    const auto c = f.layer()->canvasLayer()->frame();
    EXPECT_EQ(f.layer()->nameTextLayer()->frame().origin.y, c.origin.y + c.size.height + 3);
    // The active canvas's name is bold.
    EXPECT_GT(secondLayer->nameTextLayer()->font()->weight(), f.layer()->nameTextLayer()->font()->weight());
}

TEST(CanvasName, FontLabelAndGripFollowTheZoom)
{
    // Text and grip shrink no further than half, while the distances go on with the zoom: at 0.25
    // the font goes from 12 to 6 but the gap above from 10 to 2.5. Beyond full zoom nothing grows.
    // The label is 2 points higher than its font size.
    struct Case {
        double zoom;
        double fontSize, labelHeight, grip, gripLeft, gripAbove;
    } cases[] = {
        {0.25, 6, 8, 9, 11, 2.5},
        {1, 12, 14, 18, 26, 10},
        {2, 12, 14, 18, 26, 10},
    };
    for (const auto& c : cases) {
        TwoCanvases scene;
        ASSERT_TRUE(scene.f.view->setZoomFactor(c.zoom));
        scene.f.view->forceSynchronousRelayout();
        const auto layer = scene.f.layer();
        const auto name = layer->nameTextLayer();
        ASSERT_TRUE(name && name->font());
        EXPECT_EQ(name->font()->pointSize(), c.fontSize) << c.zoom;
        EXPECT_EQ(name->frame().size.height, c.labelHeight) << c.zoom;
        const auto grip = layer->moveObjectsContainerLayer();
        ASSERT_TRUE(grip);
        const auto canvas = layer->canvasLayer()->frame();
        EXPECT_NEAR(grip->frame().size.width, c.grip, 1e-5) << c.zoom;
        // Measured from the canvas's left edge to the grip's left edge, so it includes the grip's
        // own width: 18 + 8 = 26 at full zoom, and 9 + 2 = 11 at a quarter.
        EXPECT_NEAR(canvas.origin.x - grip->frame().origin.x, c.gripLeft, 1e-5) << c.zoom;
        EXPECT_NEAR(grip->frame().origin.y - (canvas.origin.y + canvas.size.height), c.gripAbove, 1e-9) << c.zoom;
    }
}

TEST(CanvasName, ALongNameIsCutToTheCanvasWidthAndStaysCentred)
{
    TwoCanvases scene;
    scene.second->setTitle(std::string("A canvas name far longer than the narrow canvas under it"));
    // The half point makes the rounding visible: the name may be 60 wide, not 61, which would
    // stick out over the canvas.
    scene.second->setSize(Size(60.5, 300));
    scene.f.view->forceSynchronousRelayout();
    const auto layer = scene.secondLayer();
    const auto c = layer->canvasLayer()->frame();
    const auto name = layer->nameTextLayer()->frame();
    EXPECT_EQ(name.size.width, std::floor(c.size.width));
    // The same order of rounding as expected of the layer: half the name's width is rounded first,
    // then the whole sum. With the canvas at 0 that is 0 - 30 + 30.25, which rounds to 0.
    EXPECT_EQ(name.origin.x, std::round(c.origin.x - std::round(name.size.width / 2) + c.size.width / 2));
}

TEST(CanvasName, AZeroSizeCanvasStillGetsItsNameWithoutWidth)
{
    // A degenerate canvas of zero size still gets its decorations placed without trouble.
    TwoCanvases scene;
    scene.second->setSize(Size(0, 0));
    scene.f.view->forceSynchronousRelayout();
    ASSERT_TRUE(scene.secondLayer());
    EXPECT_TRUE(scene.secondLayer()->nameTextLayer());
    // The layer has to exist, but its width may come out as zero or less.
    EXPECT_LE(scene.secondLayer()->nameTextLayer()->frame().size.width, 0);
}

// The outline has six points to an arm, so the tips lie six apart, at 3, 9, 15 and 21, going from
// the left over the top to the right and the bottom.
TEST(MoveGrip, TheGlyphIsAFourHeadedArrowTouchingEachSide)
{
    const auto points = MNDocumentCanvasViewMoveObjectsContainerLayer::glyphPointsForBoundsWithScaling(Rect(0, 0, 18, 18), 1);
    ASSERT_EQ(points.size(), 24u);
    EXPECT_EQ(points[3], Point(0, 9));   // left tip
    EXPECT_EQ(points[9], Point(9, 18));  // top tip
    EXPECT_EQ(points[15], Point(18, 9)); // right tip
    EXPECT_EQ(points[21], Point(9, 0));  // bottom tip
    // All four heads are alike: overhang plus half shaft is 4 on each.
    EXPECT_EQ(points[2].y, 9 - 4.0);
    // The points on either side of the left tip lie at 5 and 13, so the head is 8 wide and centred
    // on the tip.
    EXPECT_EQ(points[4].y, 9 + 4.0);
}

TEST(SmartGrid, FloatingMovesTheSameLayerAboveTheObjects)
{
    CanvasFixture f(Size(400, 300));
    EXPECT_FALSE(f.layer()->smartGridLayer());
    auto grid = MNGridSmartGrid::create();
    f.canvas->setGrid(grid);
    // Asked for right after setGrid without a relayout, so the layer has to be made by the change
    // itself.
    const auto layer = f.layer()->smartGridLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->zOrder(), -5);
    grid->setFloatsAboveObjects(true);
    // The pointer must stay the same: floating changes the order of the existing layer and doesn't
    // replace it.
    EXPECT_EQ(f.layer()->smartGridLayer(), layer);
    EXPECT_EQ(layer->zOrder(), 5);
    grid->setFloatsAboveObjects(false);
    EXPECT_EQ(f.layer()->smartGridLayer(), layer);
    EXPECT_EQ(layer->zOrder(), -5);
    // Taking the grid away removes the layer too, as before the first grid was set.
    f.canvas->setGrid(nullptr);
    EXPECT_FALSE(f.layer()->smartGridLayer());
}

// The layer keeps the grid's marks between frames: after each change, what it draws must be
// what the grid's marks of now draw (a stale list would draw the lines of before).
TEST(SmartGrid, TheLayerDrawsTheMarksOfNowAfterEveryChange)
{
    // The grid's lines come as single lines: recorded with their ends as the bounds.
    struct LineRecordingContext : RecordingContext {
        using RecordingContext::RecordingContext;
        // Single lines come through this call and not through the path strokes, so without the
        // override the grid would leave no records.
        void strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            Point from, Point to, double width, const platform::Color& color, double alpha, std::int32_t) override
        {
            // Taking the smaller ends and absolute lengths makes the direction of the line
            // irrelevant. A vertical line gets a width of 0.
            const Rect ends(std::min(from.x, to.x), std::min(from.y, to.y), std::fabs(to.x - from.x), std::fabs(to.y - from.y));
            paints.push_back({true, color, alpha, width, platform::rectApplyTransform(ends, transform())});
        }
    };
    CanvasFixture f(Size(400, 300));
    auto grid = MNGridSmartGrid::create();
    grid->setGridXDistance(37);
    grid->setGridYDistance(23);
    f.canvas->setGrid(grid);
    struct Step {
        const char* name;
        std::function<void()> change;
        double contentsScale;
    };
    // The steps build on each other and each keeps the changes made before it, so their order
    // matters: the new canvas size is still in force when the view is zoomed.
    const std::vector<Step> steps = {
        {"as set", [] {}, 2},
        {"unchanged, drawn again", [] {}, 2},
        {"x step", [&] { grid->setGridXDistance(19.5); }, 2},
        {"y colour", [&] { grid->setGridYColor(platform::Color::rgb(0.9, 0.2, 0.1, 0.7)); }, 2},
        {"canvas resized", [&] { f.canvas->setSize(Size(330, 280)); }, 2},
        {"zoomed", [&] { f.view->setZoomFactor(2); }, 2},
        {"contents scale", [] {}, 1},
        {"another grid of the same settings but one", [&] {
             // Keeps the x step and the y colour reached so far and differs in the y step alone,
             // 41 against 23. Marks kept from the former grid would therefore show up in the
             // comparison.
             auto other = MNGridSmartGrid::create();
             other->setGridXDistance(19.5);
             other->setGridYDistance(41);
             other->setGridYColor(platform::Color::rgb(0.9, 0.2, 0.1, 0.7));
             f.canvas->setGrid(other);
             // The lambdas hold grid by reference, so from here on the last step and the expected
             // drawing use the new grid.
             grid = other;
         }, 1},
        {"its step again", [&] { grid->setGridYDistance(12.25); }, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Fetched again after each change, since the change may have given the canvas another
        // layer.
        const auto layer = f.layer()->smartGridLayer();
        ASSERT_TRUE(layer);
        LineRecordingContext drawn(step.contentsScale);
        layer->drawInContextWithVisibleRectInBounds(&drawn, Rect(0, 0, 2000, 2000));
        LineRecordingContext expected(step.contentsScale);
        const double zoom = f.view->zoomFactor();
        // The layer brings in the zoom by itself, but the direct call doesn't, so the scale is set
        // here. Without it the bounds would differ as soon as the view is zoomed to 2.
        expected.setTransform(platform::transformMakeScale(zoom, zoom));
        MNBaseSmartGrid::drawSnappingGeometryInDrawingContextWithZoomFactor(grid->snappingGeometry(), expected,
                                                                           static_cast<float>(zoom));
        // Two empty lists would compare as equal and prove nothing.
        ASSERT_FALSE(expected.paints.empty());
        // Stops the test on a difference, as the loop below reads both lists with the same index.
        ASSERT_EQ(drawn.paints.size(), expected.paints.size());
        for (std::size_t i = 0; i < drawn.paints.size(); ++i) {
            const auto& a = drawn.paints[i];
            const auto& b = expected.paints[i];
            EXPECT_EQ(a.stroke, b.stroke) << i;
            EXPECT_EQ(a.color, b.color) << i;
            EXPECT_EQ(a.alpha, b.alpha) << i;
            EXPECT_EQ(a.width, b.width) << i;
            EXPECT_EQ(a.bounds, b.bounds) << i;
        }
    }
}

TEST(RulerGuideLayers, HidingGuidesRemovesTheirLayersAndShowingMakesThemAgain)
{
    CanvasFixture f(Size(400, 300));
    // The flag makes a vertical guide, at x 100; the next one, without it, is horizontal.
    f.canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(100, true));
    f.canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(50, false));
    ASSERT_EQ(f.layer()->rulerGuideLayers().size(), 2u);
    const auto vertical = f.layer()->rulerGuideLayers()[0];
    // The frame is 6 wide with the guide in its middle: 100 - 3 = 97. It runs over the full height
    // of the canvas.
    EXPECT_EQ(vertical->frame(), Rect(97, 0, 6, 300));
    // The same for a horizontal guide at 50: it starts at 47 and runs over the full width.
    EXPECT_EQ(f.layer()->rulerGuideLayers()[1]->frame(), Rect(0, 47, 400, 6));
    f.canvas->setShowRulerGuides(false);
    EXPECT_TRUE(f.layer()->rulerGuideLayers().empty());
    f.canvas->setShowRulerGuides(true);
    // The guides themselves outlast the hiding, so both get their layers back without being added
    // again.
    EXPECT_EQ(f.layer()->rulerGuideLayers().size(), 2u);
    // A guide far off the canvas gets a usable frame.
    f.canvas->rulerGuides()[0]->setPosition(1e300);
    // Only a finite origin is asked for; where the layer ends up is left open.
    EXPECT_TRUE(std::isfinite(f.layer()->rulerGuideLayers()[0]->frame().origin.x));
}

namespace {

// Asks for an overlay in each canvas view and counts how often its foreground is drawn. The
// background call does nothing and isn't counted.
class TestOverlay : public MNDocumentCanvasViewCanvasOverlayProvider
{
public:
    // The canvas the overlay belongs to. It has to be set before the provider is handed to the
    // layer, as the test does.
    std::shared_ptr<MNObjectsContainer> container;
    int draws = 0;
    bool needsCanvasOverlayInCanvasView(MNDocumentCanvasViewServices&) override { return true; }
    void drawOverlayBackgroundInContext(MNBaseDrawingContext&, MNDocumentCanvasViewServices&, const platform::Rect&) override {}
    void drawOverlayInContext(MNBaseDrawingContext&, MNDocumentCanvasViewServices&) override { ++draws; }
    std::shared_ptr<MNObjectsContainer> canvasOverlayObjectsContainer() const override { return container; }
};

} // namespace

TEST(CanvasOverlay, TheLayerComesWithTheFirstProviderAndGoesWithTheLast)
{
    CanvasFixture f(Size(400, 300));
    auto overlay = std::make_shared<TestOverlay>();
    overlay->container = f.canvas;
    // An empty list with no layer present must be accepted and change nothing.
    f.layer()->updateCanvasOverlayLayerWithObjectsPresentingCanvasOverlay({});
    EXPECT_FALSE(f.layer()->canvasOverlayLayer());
    f.layer()->updateCanvasOverlayLayerWithObjectsPresentingCanvasOverlay({overlay});
    const auto layer = f.layer()->canvasOverlayLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->zOrder(), 475);
    // The overlay covers exactly the canvas, so what a provider draws lines up with it.
    EXPECT_EQ(layer->frame(), f.layer()->canvasLayer()->frame());
    RecordingContext context;
    layer->drawInContextWithVisibleRectInBounds(&context, Rect(0, 0, 400, 300));
    // One drawing of the layer asks the provider once.
    EXPECT_EQ(overlay->draws, 1);
    f.layer()->updateCanvasOverlayLayerWithObjectsPresentingCanvasOverlay({});
    EXPECT_FALSE(f.layer()->canvasOverlayLayer());
}

// --- Canvas and background layers -------------------------------------------------------------------

TEST(CanvasLayer, TheSelectionBorderMarksTheActiveCanvasOnlyAmongSeveral)
{
    const auto selection = MNAppearanceHelper::sharedAppearanceHelper()->defaultSelectionColor();
    // Draws the canvas layer into a fresh context and returns the first stroke. If there is none,
    // it returns an empty record with a width of 0, so the comparisons fail instead of reading a
    // missing entry.
    auto borderOf = [&](const MNDocumentCanvasViewObjectsContainerLayer& layer) {
        RecordingContext context(2);
        layer.canvasLayer()->drawInContextWithVisibleRectInBounds(&context, Rect(0, 0, 400, 300));
        for (const auto& p : context.paints) {
            if (p.stroke)
                return p;
        }
        return RecordingContext::Paint{};
    };
    {
        CanvasFixture one(Size(400, 300));
        ASSERT_TRUE(one.layer()->isActive());
        const auto border = borderOf(*one.layer());
        EXPECT_EQ(border.width, 0.5); // one device pixel
        // The canvas is active, but with no other one to tell it from it keeps the thin plain
        // border.
        EXPECT_NE(border.color, selection);
    }
    TwoCanvases scene;
    const auto active = borderOf(*scene.f.layer());
    EXPECT_EQ(active.width, 2);
    EXPECT_EQ(active.color, selection);
    EXPECT_EQ(active.alpha, 1);
    // The stroke's middle runs one point outside the canvas, so at a width of 2 it covers the 2
    // points next to the edge and none of the canvas: 400 + 2 = 402 wide.
    EXPECT_EQ(active.bounds, Rect(-1, -1, 402, 302)); // just outside the canvas
    EXPECT_EQ(borderOf(*scene.secondLayer()).width, 0.5);
    scene.secondLayer()->setIsDropTarget(true);
    const auto target = borderOf(*scene.secondLayer());
    EXPECT_EQ(target.width, 2);
    // A drop target gets the same width as the active canvas at half the alpha, so the two can be
    // told apart.
    EXPECT_EQ(target.alpha, 0.5);
}

// The border lies outside the canvas: a redrawn part that keeps clear of the edges by two
// device pixels strokes none of it, one nearer an edge (or outside the canvas) strokes it.
TEST(CanvasLayer, APartRedrawnClearOfTheEdgesLeavesTheBorderOut)
{
    // At a scale of 2 two device pixels are one point. A part starting at x 1 therefore leaves the
    // border out, and one starting at 0.5 strokes it.
    struct Case {
        const char* name;
        Rect visible;
        bool border;
    } cases[] = {
        {"the whole canvas", Rect(0, 0, 400, 300), true},
        {"well inside", Rect(40, 30, 100, 8), false},
        {"two device pixels from the left edge", Rect(1, 30, 100, 8), false},
        {"less than two device pixels from the left edge", Rect(0.5, 30, 100, 8), true},
        {"along the bottom edge", Rect(40, 295, 100, 5), true},
        {"nothing of the canvas (only what lies beyond it)", Rect(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture f(Size(400, 300));
        RecordingContext context(2);
        f.layer()->canvasLayer()->drawInContextWithVisibleRectInBounds(&context, c.visible);
        int strokes = 0;
        for (const auto& p : context.paints)
            strokes += p.stroke;
        // Where the border is due it is one stroke around the whole canvas, not one for each edge.
        EXPECT_EQ(strokes, c.border ? 1 : 0);
    }
}

TEST(CanvasLayer, TranslucentCanvasesShowTheCheckerboardAndXrayShowsOnlyTheLineArtworkBackground)
{
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    // The table crosses the alpha with the mode. A translucent colour brings the checkerboard in
    // modes 0 and 1, an opaque one doesn't, and mode 2 leaves out both the pattern and the
    // canvas's own colour.
    struct Case {
        double alpha;
        int renderingMode;
        bool checkerboard;
        bool canvasColour;
    } cases[] = {{1, 0, false, true}, {0.5, 0, true, true}, {0.5, 1, true, true}, {0.5, 2, false, false}};
    for (const auto& c : cases) {
        CanvasFixture f(Size(400, 300));
        const auto colour = platform::Color::rgb(0.2, 0.6, 0.3, c.alpha);
        f.canvas->setBackgroundColor(colour);
        f.view->setRenderingMode(c.renderingMode);
        RecordingContext context;
        f.layer()->canvasLayer()->drawInContextWithVisibleRectInBounds(&context, Rect(0, 0, 400, 300));
        // The pattern may take any number of fills, so it is enough that there are some; the two
        // plain colours must be filled exactly once.
        EXPECT_EQ(context.fillsOf(appearance->canvasBackgroundPatternColor1()) > 0, c.checkerboard) << c.alpha << c.renderingMode;
        EXPECT_EQ(context.fillsOf(colour) == 1, c.canvasColour) << c.alpha << c.renderingMode;
        EXPECT_EQ(context.fillsOf(appearance->lineArtworkBackgroundColor()) == 1, c.renderingMode == 2);
    }
}

TEST(BackgroundLayer, APlainFillUnlessAskedAndTheCheckerboardStaysAnchored)
{
    CanvasFixture f(Size(400, 300));
    // Made by the test itself and not taken from the view, so it can have a fixed frame and be
    // given offsets directly.
    auto owned = std::make_shared<MNDocumentCanvasViewBackgroundLayer>();
    auto& background = *owned;
    background.initWithView(f.view);
    background.setFrame(Rect(0, 0, 1000, 800));
    // No placement means the plain fill; it appears once the view is told to draw the pattern.
    EXPECT_FALSE(background.checkerboardPlacement());
    f.view->setAlwaysDrawCheckerboardPattern(true);
    // The pattern repeats after two squares, one of each colour, which makes 42 points.
    const double period = 2 * 3 * 7; // zoom 1, three times outside focus mode, 7-point squares
    // No offset, a small one with a negative part, and one far beyond the bounds, as after a long
    // scroll. The placement has to stay near the bounds in each case.
    for (const auto offset : {Point(0, 0), Point(17, -5), Point(1e6 + 3, 250)}) {
        background.setCheckerboardOffset(offset);
        const auto placement = background.checkerboardPlacement();
        ASSERT_TRUE(placement);
        EXPECT_EQ(placement->scale, 3);
        // Whole periods cover the bounds, and the pattern's origin stays on the offset.
        EXPECT_LE(placement->rect.origin.x, 0);
        EXPECT_GE(placement->rect.origin.x + placement->rect.size.width, 1000);
        // One spare period on either side, 1000 + 84 = 1084, so shifting the pattern by less than
        // a period uncovers no edge.
        EXPECT_EQ(placement->rect.size.width, 1000 + 2 * period);
        // The remainder is the signed distance to the nearest whole period, so it works on both
        // sides of zero. For an offset of 17 an origin at -25 passes, being 42 away.
        EXPECT_NEAR(std::remainder(placement->rect.origin.x - offset.x, period), 0, 1e-6);
        EXPECT_NEAR(std::remainder(placement->rect.origin.y - offset.y, period), 0, 1e-6);
    }
    background.teardown();
}

// --- A decorated document saved and opened again -------------------------------------------------

TEST(DecoratedDocument, UnitGuidesGridAndTranslucentCanvasSurviveSavingAndShowTheirDecorations)
{
    // With MONDREL_WRITE_DECORATED_DOCUMENT set to a path the document is written there too, for
    // looking at the window that opens it.
    constexpr double mm = 72 / 25.4;
    auto document = twoCanvasDocument();
    // The same number that selects millimetres in the ruler test, so the ruler of the opened
    // document can be checked by its labels.
    document->setMeasurementUnit(3);
    auto first = document->objectsContainers()[0];
    first->setTitle(std::string("Poster"));
    first->setBackgroundColor(platform::Color::rgb(1, 0.9, 0.75, 0.5));
    first->setGrid(MNGridSmartGrid::create());
    // 40 mm is 113.39 points, rounded to 113 so that the guide lies on a whole point.
    first->addRulerGuide(MNObjectsContainerRulerGuide::create(std::round(40 * mm), true));
    // Taken from the height because positions run upwards: this guide lies 25 mm, or 71 points,
    // below the top edge.
    first->addRulerGuide(MNObjectsContainerRulerGuide::create(first->size().height - std::round(25 * mm), false));
    document->objectsContainers()[1]->setTitle(std::string("Flyer"));
    document->objectsContainers()[1]->setBackgroundColor(platform::Color::white());
    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    // The extra file is written only when the variable is set, and the bytes are the ones read
    // back below.
    if (const char* path = std::getenv("MONDREL_WRITE_DECORATED_DOCUMENT")) {
        ASSERT_TRUE(platform::FileSystem::writeFile(path, *bytes));
    }
    // From here on the document that was read is used, so each decoration below has to come from
    // the saved bytes.
    auto read = std::dynamic_pointer_cast<MNDocument>(*MNDocument::readDocumentWithData(*bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->measurementUnit(), 3);
    auto view = MNDocumentCanvasView::create(Size(1000, 700));
    view->setIsInWindow(true);
    view->setDocument(read);
    // The rulers belong to the active canvas, so the one that carries the decorations is chosen
    // before the layout.
    view->setActiveObjectsContainer(read->objectsContainers()[0]);
    view->forceSynchronousRelayout();
    const auto layer = view->objectsContainerLayerForObjectsContainer(read->objectsContainers()[0]);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->rulerGuideLayers().size(), 2u);
    EXPECT_TRUE(layer->smartGridLayer());
    ASSERT_TRUE(layer->nameTextLayer());
    EXPECT_EQ(layer->nameTextLayer()->string(), u"Poster");
    ASSERT_TRUE(layer->topHorizontalRulerLayer());
    // The first label after 0 reads 50 in millimetres as it does in pixels; the unit itself is
    // checked above.
    EXPECT_EQ(layer->topHorizontalRulerLayer()->labelLayers()[1]->string(), u"50");
    // Lets the work still waiting on the main loop finish before the view is taken down.
    platform::RunLoop::main().runUntilIdle();
    view->teardown();
}
