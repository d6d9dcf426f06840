// Guides dragged out of a ruler, moved and dropped back with real Qt mouse events, focus mode
// left with a real Escape key, and pictures of the decorated canvases.

#include "CanvasWidgetTestSupport.h"

#include "../render/CompositorTestSupport.h"

#include "core/canvas/MNAcceleratedContextViewTextLayer.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerGuideLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGridSmartGrid.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

using namespace canvasqttest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Points in a millimetre: 72 to the inch, 25.4 mm to the inch, so about 2.835. A guide at 30 mm
// sits at about 85.04.
constexpr double kMillimetre = 72 / 25.4;

// A document with two titled canvases. The first carries a red rectangle, a blue ellipse, a grid
// and a translucent background, and the tests work on it through real mouse and key events.
struct DecoratedCanvases : DocumentCanvasWidgetTest<> {
    std::shared_ptr<MNObjectsContainer> second;
    std::shared_ptr<MNRectObject> rect;
    std::shared_ptr<MNEllipseObject> ellipse;

    void SetUp() override
    {
        DocumentCanvasWidgetTest::SetUp();
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        // The label checks depend on this unit: a guide at 55 mm has to read "55".
        document->setMeasurementUnit(3);
        // Rounded to whole points: 283.46 x 226.77 becomes 283 x 227.
        canvas->setSize(Size(std::round(100 * kMillimetre), std::round(80 * kMillimetre)));
        canvas->setTitle(std::string("Poster"));
        canvas->setBackgroundColor(platform::Color::rgb(1, 0.95, 0.8, 0.5));
        canvas->setGrid(MNGridSmartGrid::create());
        rect = compositortest::makeShape<MNRectObject>(canvas, Rect(40, 40, 120, 70));
        compositortest::addFilter(rect, compositortest::TestColorFillFilter::make(platform::Color::rgb(0.85, 0.2, 0.2)));
        ellipse = compositortest::makeShape<MNEllipseObject>(canvas, Rect(150, 110, 90, 90));
        compositortest::addFilter(ellipse, compositortest::TestColorFillFilter::make(platform::Color::rgb(0.2, 0.4, 0.85)));
        second = document->addNewObjectsContainer();
        second->setSize(Size(std::round(60 * kMillimetre), std::round(80 * kMillimetre)));
        second->setTitle(std::string("Flyer"));
        second->setBackgroundColor(platform::Color::white());
        // The document holds two canvases by now, so the first is made the active one explicitly.
        showCanvas(Size(900, 560), [&] { view->setActiveObjectsContainer(canvas); });
        // The set-up must leave nothing to undo: the guide test counts its steps down until
        // canUndo() is false.
        document->undoManager()->removeAllActions();
    }
    // The middle of a decoration's frame in widget coordinates. The frame is taken in the
    // container layer's own space, then converted to the view and on to the widget, so a press
    // hits the decoration wherever the canvas is placed.
    QPointF centreOf(const std::shared_ptr<MNAcceleratedContextViewBaseLayer>& decoration) const
    {
        const auto r = decoration->frame();
        return toWidget(layer()->convertSelfPointToView({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}));
    }
    // Hides the base method to settle after every release, so the tests can check models and
    // layers straight away.
    void releaseAt(QPointF p)
    {
        DocumentCanvasWidgetTest::releaseAt(p);
        settle();
    }
    // Sends a full press and release and tells whether the press was accepted, that is, whether
    // the canvas used the key.
    bool escape()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &release);
        settle();
        return press.isAccepted();
    }
};

} // namespace

TEST_F(DecoratedCanvases, AGuideIsDraggedOutOfTheLeftRulerMovedAndDroppedBack)
{
    const auto leftRuler = layer()->leftVerticalRulerLayer();
    ASSERT_TRUE(leftRuler);
    const auto undo = document->undoManager();

    // Out of the ruler: an upright line on whole millimetres.
    pressAt(centreOf(leftRuler));
    dragTo(at(Point(20 * kMillimetre, 100)));
    // The guide is already in the model while the button is down. 30.3 mm snaps to 30.
    dragTo(at(Point(30.3 * kMillimetre, 100)));
    ASSERT_EQ(canvas->rulerGuides().size(), 1u);
    const auto guide = canvas->rulerGuides()[0];
    // True for an upright line: the position is an x coordinate, and the presses below use it as
    // one.
    EXPECT_TRUE(guide->isHorizontal());
    EXPECT_NEAR(guide->position(), 30 * kMillimetre, 1e-3);
    releaseAt(at(Point(30.3 * kMillimetre, 100)));
    ASSERT_EQ(canvas->rulerGuides().size(), 1u);
    EXPECT_FALSE(undo->undoActionName().empty() && !undo->canUndo());

    // Moved along: Shift keeps the exact place, without it the guide lands on whole millimetres.
    const auto guideLayer = layer()->rulerGuideLayerForRulerGuide(guide);
    ASSERT_TRUE(guideLayer);
    pressAt(at(Point(guide->position(), 100)));
    dragTo(at(Point(55.4 * kMillimetre, 100)), Qt::ShiftModifier);
    // The widget delivers whole points: the exact place is the pointer's, not a whole millimetre.
    EXPECT_NEAR(guide->position(), 55.4 * kMillimetre, 0.51);
    // 55.4 mm is 157.04 points and 55 mm is 155.91, a gap of 1.13. Rounding the pointer to whole
    // points takes off about half a point at most, so more than 0.5 has to remain unless the guide
    // snapped.
    EXPECT_GT(std::abs(guide->position() - 55 * kMillimetre), 0.5);
    // Same drag, Shift released: the modifier counts for each move, not just for the press.
    dragTo(at(Point(55.45 * kMillimetre, 100)));
    EXPECT_NEAR(guide->position(), 55 * kMillimetre, 1e-3);
    EXPECT_EQ(guideLayer->topLabelLayer()->string(), u"55");
    releaseAt(at(Point(55.45 * kMillimetre, 100)));
    EXPECT_NEAR(guide->position(), 55 * kMillimetre, 1e-3);

    // Back onto the ruler: gone. One undo brings it back where the move started.
    pressAt(at(Point(guide->position(), 100)));
    dragTo(centreOf(leftRuler));
    releaseAt(centreOf(leftRuler));
    EXPECT_TRUE(canvas->rulerGuides().empty());
    // The layers follow the model: no guide layer outlives its guide.
    EXPECT_TRUE(layer()->rulerGuideLayers().empty());
    ASSERT_TRUE(undo->undo());
    // The guide is read from the canvas again, so the check holds whether undo restores the same
    // object or a new one.
    ASSERT_EQ(canvas->rulerGuides().size(), 1u);
    EXPECT_NEAR(canvas->rulerGuides()[0]->position(), 55 * kMillimetre, 1e-3);
    // The move before it, then the creation: three steps in all.
    ASSERT_TRUE(undo->undo());
    EXPECT_NEAR(canvas->rulerGuides()[0]->position(), 30 * kMillimetre, 1e-3);
    ASSERT_TRUE(undo->undo());
    EXPECT_TRUE(canvas->rulerGuides().empty());
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(view->selectedObjects().empty()) << "the drags never touched the objects";
}

TEST_F(DecoratedCanvases, EscapeLeavesFocusMode)
{
    view->setSelectedObjects({ellipse});
    view->enterFocusModeForObjects(view->selectedObjects());
    settle();
    ASSERT_TRUE(view->isInFocusMode());
    widget->frameImage().save(mondrel::test::picturePath("mondrel-focus-mode.png").c_str());
    EXPECT_TRUE(escape());
    EXPECT_FALSE(view->isInFocusMode());
    // Leaving focus mode keeps the selection it was entered with.
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{ellipse});
    EXPECT_EQ(view->objectContainerLayers().size(), 2u);
}

TEST_F(DecoratedCanvases, APictureOfRulersGuidesNamesGridAndATranslucentCanvas)
{
    canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(40 * kMillimetre, true));
    // An upright guide measures from the left, a level one from the bottom. Subtracting from the
    // height puts this one 25 mm below the top edge.
    canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(canvas->size().height - 25 * kMillimetre, false));
    view->setSelectedObjects({rect});
    view->forceSynchronousRelayout();
    settle();
    const QImage frame = widget->frameImage();
    frame.save(mondrel::test::picturePath("mondrel-canvas-decorations.png").c_str());
    // The top-left corner at full resolution: rulers, labels, name and grip.
    const auto corner = at(Point(0, canvas->size().height));
    // The frame has two pixels to a point, hence the doubling. The cut starts 120 pixels, or 60
    // points, left of and above the corner to take in the rulers.
    frame.copy(QRect(int(corner.x() * 2) - 120, int(corner.y() * 2) - 120, 700, 420))
        .save(mondrel::test::picturePath("mondrel-canvas-decorations-corner.png").c_str());
    // The guide's orange line crosses the canvas at 40 mm.
    const auto p = at(Point(40 * kMillimetre, 20));
    // Seven pixels around the expected place allow for rounding. The row at y = 20 matters: the
    // red rectangle spans x 40 to 160 and y 40 to 110, so higher up, at x = 113.4, its own fill
    // would pass the colour test below. The pale background fails it, being far too high in blue.
    int orange = 0;
    for (int dx = -3; dx <= 3; ++dx) {
        const QColor c(frame.pixel(int(p.x() * 2) + dx, int(p.y() * 2)));
        orange += c.red() > 200 && c.blue() < 80;
    }
    EXPECT_EQ(orange, 1) << "one device pixel wide";
    EXPECT_FALSE(layer()->topHorizontalRulerLayer()->labelLayers().empty());
    EXPECT_EQ(layer()->topHorizontalRulerLayer()->labelLayers()[1]->string(), u"50");
}
