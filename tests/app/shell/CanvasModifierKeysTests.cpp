// The modifier keys mean one thing each on the canvas: Ctrl held for a drag moves what is
// grabbed without snapping (as the hint along the bottom says), Ctrl or Shift clicked without a
// drag adds to or takes out of the selection.

#include "DocumentCommandsTestSupport.h"

#include "app/panels/ModifiersHelpEntryButtonBarView.h"

namespace {

// Sends mouse events with a chosen modifier to a canvas holding two rectangles and checks what
// moves and what is selected. twoShapes builds the scene at fixed distances, mouse turns a canvas
// point into a widget event, and centreOf gives the point to grab. The distances matter: the gap
// of 30 points and the drag of 27 leave 3 points for snapping to close or not.
class CanvasModifierKeys : public DocumentCommands {
protected:
    // The modifier travels inside the mouse event; no key press is sent. As in Qt, button is the
    // one that caused the event and held is the state after it, so a move passes NoButton with
    // LeftButton held, and a release passes LeftButton with nothing held. Pumping after each event
    // lets the canvas react before the next one arrives.
    void mouse(MyDocument& document, QEvent::Type type, platform::Point at, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
    {
        QWidget* widget = canvasWidget(document);
        const QPointF p = widgetPointOf(document, at);
        QMouseEvent event(type, p, widget->mapToGlobal(p), button, held, modifiers);
        QApplication::sendEvent(widget, &event);
        pump();
    }
    // Two rectangles on one line, 30 points apart; the left one selected.
    std::shared_ptr<MyDocument> twoShapes()
    {
        auto document = newDocument();
        // At 1:1 a pointer step is a canvas step.
        document->mainWindow()->documentCanvasView()->setAutoAdjustZoomSizeToFitIfViewIsResized(false);
        // Set after the automatic fit is switched off, so that a later resize of the view does not
        // replace this zoom factor.
        document->mainWindow()->documentCanvasView()->setZoomFactor(1);
        send(*document, "addRect:");
        send(*document, "addRect:");
        const auto& objects = canvas(*document).objects();
        const platform::Rect left = frameOf(*objects[0]);
        objects[0]->moveByDelta(60 - left.origin.x, 0);
        const platform::Rect moved = frameOf(*objects[0]);
        // Places the right shape by the left one's new frame, so the left one has to be moved
        // first. If the left one were 100 wide, its right edge would lie at 60 + 100 = 160 and the
        // other shape would start at 190, on the same y.
        objects[1]->moveByDelta(moved.origin.x + moved.size.width + 30 - frameOf(*objects[1]).origin.x,
                                moved.origin.y - frameOf(*objects[1]).origin.y);
        document->documentCanvasView()->setSelectedObjects({objects[0]});
        pump(0.05);
        return document;
    }
    static platform::Point centreOf(const platform::Rect& r)
    {
        return platform::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
};

} // namespace

TEST_F(CanvasModifierKeys, CtrlOrShiftHeldForADragMovesTheGrabbedSelectionCtrlWithoutSnapping)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        double expectedMove; // the pointer moves 27 points towards the other shape, 30 away
    };
    // The drag is 9 steps of 3 points, 27 in all, which leaves the edges 3 points apart. Snapping
    // closes that rest and gives a move of 30; with Ctrl the shape stays at 27. Shift must snap
    // like a plain drag.
    for (const Case& c : {Case{Qt::NoModifier, 30}, Case{Qt::ControlModifier, 27}, Case{Qt::ShiftModifier, 30}}) {
        SCOPED_TRACE(static_cast<int>(c.modifiers));
        auto document = twoShapes();
        const auto left = canvas(*document).objects()[0];
        const platform::Rect start = frameOf(*left);
        const platform::Point grab = centreOf(start);
        mouse(*document, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton, c.modifiers);
        for (int step = 1; step <= 9; ++step)
            mouse(*document, QEvent::MouseMove, platform::Point(grab.x + 3 * step, grab.y), Qt::NoButton, Qt::LeftButton,
                  c.modifiers);
        if (c.modifiers == Qt::ControlModifier) {
            pump(0.5); // the hint shows once the drag has lasted a moment
            const auto help = document->mainWindow()->documentCanvasView()->topmostModifiersHelpToDisplay();
            ASSERT_TRUE(help);
            bool named = false;
            for (const auto& entry : *help)
                if (entry->label() == "Disable snapping") {
                    EXPECT_EQ(ModifiersHelpEntry::stringForModifierMask(entry->modifierMask()), "Ctrl");
                    named = true;
                }
            EXPECT_TRUE(named) << "the hint names the key that switches snapping off";
        }
        mouse(*document, QEvent::MouseButtonRelease, platform::Point(grab.x + 27, grab.y), Qt::LeftButton, Qt::NoButton,
              c.modifiers);
        EXPECT_NEAR(frameOf(*left).origin.x - start.origin.x, c.expectedMove, 1e-6);
        // The press lands on a shape that is already selected. With Ctrl or Shift a click there
        // would take it out of the selection, so this also checks that a drag is not counted as a
        // click.
        EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList{left})
            << "the grabbed object stays selected";
        document->close();
        pump();
    }
}

TEST_F(CanvasModifierKeys, CtrlOrShiftClickedWithoutADragTogglesTheSelection)
{
    for (Qt::KeyboardModifiers modifiers : {Qt::ControlModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(static_cast<int>(modifiers));
        auto document = twoShapes();
        const auto left = canvas(*document).objects()[0];
        const auto right = canvas(*document).objects()[1];
        auto* area = document->documentCanvasView();
        const auto click = [&](const std::shared_ptr<MNBaseObject>& object) {
            const platform::Point at = centreOf(frameOf(*object));
            mouse(*document, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
            mouse(*document, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
        };
        // From {left} the three clicks give {left, right}, then {right}, then nothing. The lists
        // are compared in order, so an added object has to come after those already selected.
        click(right);
        EXPECT_EQ(area->selectedObjects(), (MNBaseObjectList{left, right}));
        click(left);
        EXPECT_EQ(area->selectedObjects(), MNBaseObjectList{right});
        click(right);
        EXPECT_TRUE(area->selectedObjects().empty());
        document->close();
        pump();
    }
}
