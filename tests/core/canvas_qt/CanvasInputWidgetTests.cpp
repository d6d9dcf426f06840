// Real Qt mouse, wheel, key and input-method events sent through the canvas widget reach the
// canvas view as selection, zoom, nudges, panning and typed text.

#include "CanvasWidgetTestSupport.h"

#include "../render/CompositorTestSupport.h"

#include "core/modelbase/MNCanvasTextInputClient.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace canvasqttest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// The text side of a text object being typed into, recording what reaches it.
class RecordingTextClient : public MNCanvasTextInputClient
{
public:
    // Five characters with the caret after the second one. The input-method test depends on both:
    // its commit range starts before the caret and is cut off at offset 5.
    std::u16string text = u"hello";
    std::u16string marked;
    // Keeps the replacement range beside the text, so a test can check where an insertion went as
    // well as what was typed. Nothing is written into `text`, which therefore keeps its length for
    // range checks.
    std::vector<std::pair<std::u16string, MNTextRange>> inserted;
    bool wantsTextInputClientMethodsCalled() const override { return true; }
    // Committed text takes the place of a running composition, so the marked text is dropped here
    // too.
    void insertText(const std::u16string& t, MNTextRange range) override { inserted.emplace_back(t, range); marked.clear(); }
    void setMarkedText(const std::u16string& t, MNTextRange, MNTextRange) override { marked = t; }
    void unmarkText() override { marked.clear(); }
    MNTextRange selectedRange() const override { return {2, 0}; }
    // Starts at the caret and grows with the composition: with "ni" marked it is {2, 2}, with
    // nothing marked {2, 0}.
    MNTextRange markedRange() const override { return {2, marked.size()}; }
    bool hasMarkedText() const override { return !marked.empty(); }
    std::u16string attributedSubstringForProposedRange(MNTextRange range) const override
    {
        // `substr` throws when the start lies past the end, so the start is clamped: location 9
        // becomes 5 and yields an empty string. A length that runs too far is cut by `substr`
        // itself.
        return text.substr(std::min(range.location, text.size()), range.length);
    }
    // A fixed caret rectangle in view space, y up, with its top edge at 320. The input-method test
    // expects it flipped into widget coordinates.
    platform::Rect firstRectForCharacterRange(MNTextRange) const override { return Rect(100, 300, 2, 20); }
    std::size_t characterIndexForPoint(platform::Point) const override { return 0; }
};

class TypingCanvasView : public MNDocumentCanvasView
{
public:
    RecordingTextClient client;
    // Switches the tool mode and the text client together, so a test turns typing on or off with
    // one assignment and the two cannot disagree.
    bool typing = false;
    bool isInSingleObjectToolMode() const override { return typing; }
    MNCanvasTextInputClient* textInputClient() const override
    {
        // The getter is const but the interface hands out a mutable client, hence the cast. The
        // view owns the client; while nothing is being typed callers get null.
        return typing ? const_cast<RecordingTextClient*>(&client) : nullptr;
    }
};

// A 300 by 200 canvas with one red rectangle covering x 50 to 150 and y 50 to 110. Canvas point
// (100, 80) therefore hits the shape, and (250, 180) is empty canvas.
struct CanvasInput : DocumentCanvasWidgetTest<TypingCanvasView> {
    std::shared_ptr<MNRectObject> rect;

    void SetUp() override
    {
        DocumentCanvasWidgetTest::SetUp();
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        canvas->setSize(Size(300, 200));
        canvas->setShowRulers(false);
        rect = compositortest::makeShape<MNRectObject>(canvas, Rect(50, 50, 100, 60));
        compositortest::addFilter(rect, compositortest::TestColorFillFilter::make(platform::Color::rgb(1, 0, 0)));
        // Comes last because it creates the view and the widget from the finished document. Until
        // then both are null, and `at`, `settle` and `key` cannot be used.
        showCanvas(Size(600, 400));
    }
    bool key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {},
             bool autoRepeat = false)
    {
        // Sent straight to the widget and handled before `sendEvent` returns, so the result can be
        // checked on the next line. The returned flag tells whether the widget took the key or
        // left it unaccepted.
        QKeyEvent event(type, qtKey, m, text, autoRepeat);
        QApplication::sendEvent(widget.get(), &event);
        return event.isAccepted();
    }
    // Measured with the object's own transform applied and no extra one, so moves and nudges show
    // up in it.
    Point originOfRect() const { return rect->transformedMaskRectWithAdditionalTransformToApply(std::nullopt).origin; }
};

} // namespace

TEST_F(CanvasInput, ClickSelectsAndAClickOnEmptyCanvasDeselects)
{
    pressAt(at(Point(100, 80)));
    releaseAt(at(Point(100, 80)));
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{rect});
    pressAt(at(Point(250, 180)));
    // Checked before the release: the press alone already clears the selection.
    EXPECT_TRUE(view->selectedObjects().empty());
    releaseAt(at(Point(250, 180)));
}

TEST_F(CanvasInput, ARubberBandDraggedBackwardsSelects)
{
    // Starts on empty canvas above and to the right of the shape and ends below and to its left,
    // so both extents of the band are negative. The finished band, 40 to 200 by 40 to 150,
    // encloses the shape.
    pressAt(at(Point(200, 150)));
    dragTo(at(Point(120, 90)));
    dragTo(at(Point(40, 40)));
    EXPECT_NE(view->selectionRectLayer(), nullptr);
    releaseAt(at(Point(40, 40)));
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{rect});
}

TEST_F(CanvasInput, MetaLocksTheDragAxisButNotWithShift)
{
    // Empty canvas, so the drags pull a rubber band and leave the shape where it is for the next
    // case.
    const QPointF start = at(Point(250, 180));
    struct Case {
        Qt::KeyboardModifiers modifiers;
        // In widget pixels, y down, so a step of 4 down is -4 in the view. With Meta the larger
        // part wins: (10, 4) keeps x. The tie (5, 5) goes to the vertical axis, and adding Shift
        // lets both parts through.
        QPointF step;
        Point expected; // view delta, y up
    } cases[] = {
        {Qt::MetaModifier, {10, 4}, {10, 0}},
        {Qt::MetaModifier, {5, 5}, {0, -5}},
        {Qt::MetaModifier | Qt::ShiftModifier, {10, 4}, {10, -4}},
    };
    for (const auto& c : cases) {
        pressAt(start, c.modifiers);
        dragTo(start + c.step, c.modifiers);
        // Taken from the view rather than computed from `start`, so the comparison concerns the
        // drag delta alone.
        const auto down = view->mouseDownPointInView();
        EXPECT_EQ(view->lastDragPointInView(), Point(down.x + c.expected.x, down.y + c.expected.y));
        releaseAt(start + c.step, c.modifiers);
    }
}

TEST_F(CanvasInput, ControlWheelZoomsByPixelsAndByNotches)
{
    struct Case {
        QPoint pixels;
        QPoint angle;
        // Ten pixels add 0.05, which is 0.005 a pixel. A wheel without pixel deltas falls back to
        // the angle, where one notch of 120 units adds 0.06.
        double added;
    } cases[] = {{{0, 10}, {0, 0}, 0.05}, {{0, 0}, {0, 120}, 0.06}};
    for (const auto& c : cases) {
        // Resets the zoom so the cases do not build on one another; the second would otherwise
        // start at 1.05.
        view->setZoomFactor(1);
        const QPointF p(300, 200);
        QWheelEvent event(p, widget->mapToGlobal(p), c.pixels, c.angle, Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget.get(), &event);
        EXPECT_NEAR(view->zoomFactor(), 1 + c.added, 1e-12);
    }
}

TEST_F(CanvasInput, TabAndBacktabWrapThroughTheObjects)
{
    auto second = compositortest::makeShape<MNRectObject>(canvas, Rect(200, 20, 30, 30));
    settle();
    // Qt normally uses Tab and Backtab to move the focus between widgets; here they have to reach
    // the view and change its selection.
    widget->setFocus();
    EXPECT_TRUE(key(QEvent::KeyPress, Qt::Key_Tab));
    // With nothing selected the first Tab picks the shape added last. The next one goes to the
    // earlier shape, and the third wraps round again.
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{second});
    EXPECT_TRUE(key(QEvent::KeyPress, Qt::Key_Tab));
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{rect});
    EXPECT_TRUE(key(QEvent::KeyPress, Qt::Key_Tab));
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{second});
    // Qt reports Shift+Tab as its own key, Backtab, with Shift still set.
    EXPECT_TRUE(key(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{rect});
}

TEST_F(CanvasInput, ArrowsNudgeByViewPixels)
{
    view->setSelectedObjects({rect});
    view->setZoomFactor(2);
    const Point before = originOfRect();
    key(QEvent::KeyPress, Qt::Key_Right);
    key(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    // At zoom 2 one view pixel is half a canvas unit. The Shift nudge of 15 units is 30 view
    // pixels, and Up increases y because canvas space is y up.
    EXPECT_NEAR(originOfRect().x - before.x, 0.5, 1e-9);
    EXPECT_NEAR(originOfRect().y - before.y, 15, 1e-9);
}

TEST_F(CanvasInput, TheSpaceBarPansAndKeepsTheSelection)
{
    view->setZoomFactor(4);
    // At zoom 4 the canvas measures 1200 by 800 in a 600 by 400 view, which leaves room to scroll
    // both ways.
    settle();
    view->setSelectedObjects({rect});
    const Point offset = view->scrollOffset();
    EXPECT_TRUE(key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    // A held space bar repeats release-press pairs; those releases do not end the pan mode.
    key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
    EXPECT_TRUE(view->spaceKeyIsDown());
    pressAt(QPointF(300, 200));
    dragTo(QPointF(280, 230));
    releaseAt(QPointF(280, 230));
    // The pointer went 20 left and 30 down. The content follows it, which raises the x offset by
    // 20 and the y offset by 30.
    EXPECT_EQ(view->scrollOffset(), Point(offset.x + 20, offset.y + 30));
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{rect});
    key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_FALSE(view->spaceKeyIsDown());
}

TEST_F(CanvasInput, AltShowsTheNormalRenderingInXrayUntilReleased)
{
    // The window system reports the modifiers as they were before the key changed them; Qt
    // turns that into the state after it.
    view->setRenderingMode(2);
    // `QKeyEvent::modifiers()` flips the bit of the modifier key itself, so Alt sent with no
    // modifiers reads as Alt held. The release below carries Alt and reads as none held.
    key(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(view->renderingMode(), 0);
    key(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(view->renderingMode(), 2);
}

TEST_F(CanvasInput, EscapeDuringADragUndoesOnlyThatDrag)
{
    rect->moveByDelta(5, 0);
    // Runs the loop so that this earlier move is finished before the drag begins. Escape must come
    // back to x = 55, not to the original 50.
    settle();
    const Point moved = originOfRect();
    pressAt(at(Point(100, 80)));
    dragTo(at(Point(100, 80)) + QPointF(30, 0));
    EXPECT_NE(originOfRect(), moved);
    EXPECT_TRUE(key(QEvent::KeyPress, Qt::Key_Escape));
    EXPECT_EQ(originOfRect(), moved);
    releaseAt(at(Point(130, 80)));
}

TEST_F(CanvasInput, TypingReachesTheTextClientButDeleteGoesOn)
{
    view->typing = true;
    EXPECT_TRUE(key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    // Stops the test here if nothing arrived, since the next line reads the first entry.
    ASSERT_EQ(view->client.inserted.size(), 1u);
    EXPECT_EQ(view->client.inserted[0].first, u"a");
    // An unaccepted key lets Qt pass it on, so deleting is left to whoever handles it next; the
    // client receives no text for either key.
    EXPECT_FALSE(key(QEvent::KeyPress, Qt::Key_Backspace));
    EXPECT_FALSE(key(QEvent::KeyPress, Qt::Key_Delete));
    EXPECT_EQ(view->client.inserted.size(), 1u);
}

TEST_F(CanvasInput, InputMethodPreeditAndCommit)
{
    view->typing = true;
    {
        QInputMethodEvent preedit(QStringLiteral("ni"), {});
        QApplication::sendEvent(widget.get(), &preedit);
    }
    // A preedit is only marked. It must not count as an insertion, which the size check after the
    // commit confirms.
    EXPECT_EQ(view->client.marked, u"ni");
    {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("你"), -1, 99); // reaches past the text
        QApplication::sendEvent(widget.get(), &commit);
    }
    ASSERT_EQ(view->client.inserted.size(), 1u);
    EXPECT_EQ(view->client.inserted[0].first, u"你");
    const auto range = view->client.inserted[0].second;
    // The commit's offset of -1 counts from position 2, giving 1. Its length of 99 would end at
    // 100 and is cut at the text's end, 5, so four characters are replaced.
    EXPECT_EQ(range.location, 1u);
    EXPECT_EQ(range.location + range.length, view->client.text.size());
    const QRectF cursor = widget->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    // Input methods expect widget coordinates, y down: the top edge at 320 becomes 400 - 320 = 80.
    EXPECT_EQ(cursor, QRectF(100, widget->height() - 320, 2, 20));
    EXPECT_TRUE(widget->inputMethodQuery(Qt::ImEnabled).toBool());
    view->typing = false;
    EXPECT_FALSE(widget->inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(CanvasInput, SelectionHoverAndRubberBandAreDrawnAtZoomTwo)
{
    auto other = compositortest::makeShape<MNRectObject>(canvas, Rect(180, 40, 60, 50));
    compositortest::addFilter(other, compositortest::TestColorFillFilter::make(platform::Color::rgb(0.2, 0.5, 1)));
    view->setZoomFactor(2);
    settle();
    view->setSelectedObjects({rect});
    // The pointer over the other shape, then a rubber band started on empty canvas.
    sendMouse(QEvent::MouseMove, at(Point(210, 60)), Qt::NoButton, Qt::NoButton);
    settle();
    bool hovered = false;
    for (const auto& h : view->currentObjectHighlights())
        hovered = hovered || (h.object == other && h.type == 1);
    EXPECT_TRUE(hovered);
    // One layer for the selected shape and one for the shape under the pointer.
    EXPECT_EQ(view->objectHighlightLayers().size(), 2u);
    settle();
    widget->frameImage().save(mondrel::test::picturePath("mondrel-canvas-hover-and-selection.png").c_str());

    pressAt(at(Point(160, 180)));
    // The press on empty canvas has just cleared the selection. It is set again so that the
    // picture shows the selection together with the band.
    view->setSelectedObjects({rect});
    dragTo(at(Point(120, 100)));
    // The band now spans 90 to 160 by 90 to 180: it overlaps the red shape and stays clear of the
    // other one, which starts at x = 180.
    dragTo(at(Point(90, 90)));
    settle();
    ASSERT_NE(view->selectionRectLayer(), nullptr);
    settle();
    widget->frameImage().save(mondrel::test::picturePath("mondrel-canvas-rubber-band.png").c_str());
    releaseAt(at(Point(90, 90)));
}

TEST_F(CanvasInput, NativeGesturesZoomAndRotateThroughTheWidget)
{
    const QPointF p(300, 200);
    auto send = [&](Qt::NativeGestureType type, double value) {
        // Two fingers at the centre of the widget. `value` is a zoom step or an angle in degrees,
        // depending on the gesture type.
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, p, p, widget->mapToGlobal(p), value,
                                  QPointF(), 1);
        QApplication::sendEvent(widget.get(), &event);
    };
    view->setZoomFactor(1);
    view->setSelectedObjects({rect});
    // A pinch: the first step only sets the base, the second zooms.
    send(Qt::BeginNativeGesture, 0);
    send(Qt::ZoomNativeGesture, 0.05);
    send(Qt::ZoomNativeGesture, 0.05);
    // Two steps of 0.05 take the zoom from 1 to 1.1.
    EXPECT_NEAR(view->zoomFactor(), 1.1, 1e-6);
    send(Qt::EndNativeGesture, 0);
    // The end event has to close the live zoom, or the view would stay in that state after the
    // fingers lift.
    EXPECT_FALSE(view->isCurrentlyLiveZooming());
    // A rotation and then a pinch in the same gesture: the pinch does nothing.
    const double zoom = view->zoomFactor();
    send(Qt::BeginNativeGesture, 0);
    send(Qt::RotateNativeGesture, 0);
    send(Qt::RotateNativeGesture, 10);
    send(Qt::ZoomNativeGesture, 0.05);
    send(Qt::ZoomNativeGesture, 0.05);
    send(Qt::EndNativeGesture, 0);
    // An exact comparison, because an ignored pinch must not touch the zoom at all.
    EXPECT_EQ(view->zoomFactor(), zoom);
    const auto t = rect->maskTransform();
    // The angle of the transformed x axis, read from the matrix. The steps reported 0 and 10
    // degrees and the shape ends at 20, twice the reported angle.
    EXPECT_NEAR(std::atan2(t.b, t.a) * 180 / 3.14159265358979, 20, 1e-3);
}
