// Markers above the canvases: their frame at any zoom and scroll, the disc's inset, which
// marker a press reaches, and adding and removing them.

#include "DocumentCanvasTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewPointOfInterestExternalCustomLayer.h"
#include "core/objects/MNRectObject.h"

#include <cmath>

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

using Marker = MNDocumentCanvasViewPointOfInterestExternalCustomLayer;

// Serves two roles: as the target it records presses, and as a marker's user data its first entry
// is the marker's name.
struct Clicks : platform::Object
{
    std::vector<std::string> received;
    platform::Point lastPoint;
};

Marker::Action recordInto()
{
    // Captures nothing; all it needs arrives as arguments, so every marker can use it.
    return [](platform::Object& target, const std::shared_ptr<platform::Object>& userData,
              const platform::Value& point) {
        // An unchecked cast that holds because the markers made here get a Clicks as their target.
        // The user data is checked instead, and a missing or unnamed label is recorded as "?".
        auto& clicks = static_cast<Clicks&>(target);
        auto label = std::dynamic_pointer_cast<Clicks>(userData);
        clicks.received.push_back(label && !label->received.empty() ? label->received.front() : "?");
        if (const auto* p = point.asPoint())
            clicks.lastPoint = *p;
    };
}

std::shared_ptr<Clicks> labelled(const char* name)
{
    auto data = std::make_shared<Clicks>();
    data->received.push_back(name);
    return data;
}

Point centreOf(const Rect& r)
{
    return Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

struct Markers : ::testing::Test
{
    CanvasFixture fixture{Size(600, 500), Size(800, 600), false};
    std::shared_ptr<MNDocumentCanvasView>& view = fixture.view;
    // Shared by all markers of a test, so one list shows which of them were pressed and in what
    // order.
    std::shared_ptr<Clicks> target = std::make_shared<Clicks>();

    // The marker is ready to be pressed but not yet in the view; each test adds it itself, because
    // the order of adding matters for stacking.
    std::shared_ptr<Marker> marker(Point at, Size size, const char* name)
    {
        auto layer = Marker::create(at, labelled(name), size, view);
        layer->setTarget(target);
        layer->setAction(recordInto());
        return layer;
    }
};

} // namespace

TEST_F(Markers, TheFrameStaysCentredOnTheCanvasPointAtAnyScrollAndScalesOnlyWhenAsked)
{
    auto fixed = marker(Point(100, 100), Size(20, 20), "fixed");
    auto scaling = marker(Point(100, 100), Size(20, 20), "scaling");
    scaling->setScalesWithCanvas(true);
    view->addCustomExternalLayer(fixed);
    view->addCustomExternalLayer(scaling);
    ASSERT_TRUE(view->setZoomFactor(2));
    view->forceSynchronousRelayout();
    for (const Point offset : {Point(0, 0), Point(150, 90), Point(400, 300)}) {
        SCOPED_TRACE(offset.x);
        // A scroll moves the canvas under the markers, so their frames are read only after the
        // relayout that follows.
        view->setScrollOffsetAndScrollableSize(offset, view->scrollableSize());
        view->forceSynchronousRelayout();
        // The expected centre is converted to the root layer, the space that marker frames are
        // compared in.
        const Point expected = fixture.layer()->convertObjectSpacePointToRootLayer(Point(100, 100));
        EXPECT_EQ(fixed->frame().size, Size(20, 20));
        // 20 at zoom 2 gives 40. The fixed marker keeps its size, yet both stay centred on the
        // same canvas point.
        EXPECT_EQ(scaling->frame().size, Size(40, 40));
        EXPECT_NEAR(centreOf(fixed->frame()).x, expected.x, 1e-9);
        EXPECT_NEAR(centreOf(fixed->frame()).y, expected.y, 1e-9);
        EXPECT_NEAR(centreOf(scaling->frame()).x, expected.x, 1e-9);
        EXPECT_NEAR(centreOf(scaling->frame()).y, expected.y, 1e-9);
    }
}

// The inset is 1.5 on each side, so 10 becomes 7. A side of 3 would shrink to nothing, and if
// either side is that small the full bounds are used. A zero or NaN side gives no disc.
TEST_F(Markers, TheDiscIsInsetOnlyWhenBothSidesAreAboveThree)
{
    struct Case
    {
        Size size;
        std::optional<Rect> expected;
    } cases[] = {
        {Size(3, 3), Rect(0, 0, 3, 3)},         {Size(10, 10), Rect(1.5, 1.5, 7, 7)},
        {Size(10, 3), Rect(0, 0, 10, 3)},       {Size(0, 10), std::nullopt},
        {Size(std::nan(""), 10), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width);
        EXPECT_EQ(Marker::ellipseRectForBounds(c.size), c.expected);
    }
}

TEST_F(Markers, OfTwoOverlappingMarkersTheHigherZOrderGetsThePressAndTheCanvasNot)
{
    // Lies under the press point, so the empty selection later proves that the marker kept the
    // press from the canvas.
    auto shape = fixture.addShape<MNRectObject>(Rect(80, 80, 60, 60));
    auto low = marker(Point(100, 100), Size(24, 24), "low");
    auto high = marker(Point(105, 100), Size(24, 24), "high");
    // The marker added first gets the higher z order, so the order of adding cannot explain the
    // result.
    low->setZOrder(2);
    high->setZOrder(1);
    view->addCustomExternalLayer(low);
    view->addCustomExternalLayer(high);
    view->forceSynchronousRelayout();
    // The point is 3 from one centre and 2 from the other, well inside both discs with their 24
    // wide frames.
    const Point press = fixture.layer()->convertObjectSpacePointToView(Point(103, 100));
    view->mouseDownAtPoint(press, 0, 1, nullptr);
    view->mouseUpAtPoint(press, 0, 1, nullptr, false);
    // One press and release triggers the action once, and the point it receives is in view
    // coordinates.
    ASSERT_EQ(target->received, std::vector<std::string>{"low"});
    EXPECT_EQ(target->lastPoint, press);
    EXPECT_TRUE(view->selectedObjects().empty());

    // At equal z order the one added last is on top; a read-only canvas still reaches markers.
    low->setZOrder(1);
    view->setIsUserEditable(false);
    view->mouseDownAtPoint(press, 0, 1, nullptr);
    view->mouseUpAtPoint(press, 0, 1, nullptr, false);
    EXPECT_EQ(target->received.back(), "high");

    // Without a target a press does nothing.
    high->setTarget(nullptr);
    view->mouseDownAtPoint(press, 0, 1, nullptr);
    view->mouseUpAtPoint(press, 0, 1, nullptr, false);
    // Still the two earlier entries: the marker without a target does not pass the press on to the
    // one beneath it.
    EXPECT_EQ(target->received.size(), 2u);
}

TEST_F(Markers, RemovingTwiceOrWhatWasNeverAddedChangesNothing)
{
    auto a = marker(Point(10, 10), Size(24, 24), "a");
    auto b = marker(Point(50, 10), Size(24, 24), "b");
    auto stranger = marker(Point(90, 10), Size(24, 24), "c");
    view->addCustomExternalLayer(a);
    view->addCustomExternalLayer(b);
    // Removing a marker that was not added must not take out another one in its place.
    view->removeCustomExternalLayer(stranger);
    EXPECT_EQ(view->customExternalLayers().size(), 2u);
    view->removeCustomExternalLayer(a);
    view->removeCustomExternalLayer(a);
    EXPECT_EQ(view->customExternalLayers(),
              (std::vector<std::shared_ptr<MNDocumentCanvasViewBaseExternalCustomLayer>>{b}));
    EXPECT_FALSE(a->superLayer());
    // The layer tree has to agree with the list: the removed marker's layer is gone from the
    // container as well.
    EXPECT_EQ(view->externalCustomLayersContainerLayer()->subLayerCount(), 1u);
    view->removeAllCustomExternalLayers();
    EXPECT_TRUE(view->customExternalLayers().empty());
    // The canvas never tears a marker down: its owner still has all of it.
    EXPECT_TRUE(b->userData());
}

TEST_F(Markers, LeavingTheCanvasHidesThemAndComingBackShowsThem)
{
    auto a = marker(Point(10, 10), Size(24, 24), "a");
    view->addCustomExternalLayer(a);
    EXPECT_FALSE(a->hidden());
    view->mouseExited();
    EXPECT_TRUE(a->hidden());
    // The point need not be over a marker; entering the view is what shows them again.
    view->mouseEnteredAtPoint(Point(5, 5), nullptr);
    EXPECT_FALSE(a->hidden());
}
