// The document's commands that add and edit objects, their menu and toolbar validation, and
// the tools palette that sends them, driven through the window as a person would.

#include "DocumentCommandsTestSupport.h"

#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "tests/support/TestOutput.h"

#include <QLabel>

// Runs every entry of the add-command table against one document. The objects pile up from entry
// to entry, so the checks compare counts with the one taken at the start of the turn and not with
// fixed numbers.
TEST_F(DocumentCommands, EveryShapeCommandAddsOneSelectedObjectUndoneInOneStep)
{
    auto document = newDocument();
    ASSERT_TRUE(document->activeObjectsContainer());
    for (const auto& command : MyDocument::addObjectCommands()) {
        SCOPED_TRACE(command.selector);
        const std::size_t before = canvas(*document).objects().size();
        const bool available = MyDocument::isObjectClassAvailable(command);
        // Validation and execution must give the same answer: a command whose class is unavailable
        // is both switched off and reported as not performed when it is sent anyway.
        EXPECT_EQ(validate(*document, command.selector), std::optional<bool>(available));
        EXPECT_EQ(send(*document, command.selector), available);
        if (!available) {
            // A missing class adds nothing, not a stand-in object.
            EXPECT_EQ(canvas(*document).objects().size(), before);
            continue;
        }
        // This has to stop the test on failure, because the next line takes the last object of the
        // list as the one just added. New shapes go to the end of the list, which is the front of
        // the canvas.
        ASSERT_EQ(canvas(*document).objects().size(), before + 1);
        const auto added = canvas(*document).objects().back();
        EXPECT_EQ(added->objectClass().name(), command.className);
        EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList{added});
        // A new path is empty until drawn; every other shape starts at a usable size.
        if (std::string(command.selector) != "addPath:") {
            EXPECT_TRUE(added->hasValidMaskRect());
        }
        // A single undo must take back the whole command. The redo afterwards puts the object back
        // and leaves it there, so the next turn starts with one object more.
        send(*document, "undo:");
        EXPECT_EQ(canvas(*document).objects().size(), before);
        send(*document, "redo:");
        EXPECT_EQ(canvas(*document).objects().size(), before + 1);
    }
    // The loop accepts an unavailable class as a valid outcome, so on its own it would pass if
    // both text classes were absent. These two are therefore required to be on, whatever the table
    // says.
    for (const char* present : {"addText:", "addTextBox:"})
        EXPECT_EQ(validate(*document, present), std::optional<bool>(true)) << present;
}

TEST_F(DocumentCommands, APaletteRectangleSurvivesUndoRedoSaveAndReopen)
{
    auto document = newDocument();
    choose(*document, "AddShape", "addRect:");
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    const auto rect = canvas(*document).objects().front();
    EXPECT_TRUE(rect->isKindOfClass("MNRectObject"));
    // The frame is recorded once and compared exactly at two later points, after the redo and
    // after the file is read back, so neither step may round or shift the rectangle.
    const platform::Rect frame = frameOf(*rect);

    send(*document, "undo:");
    EXPECT_TRUE(canvas(*document).objects().empty());
    send(*document, "redo:");
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    // The object is looked up in the canvas again rather than through the earlier pointer, since
    // what matters is what the canvas holds after the redo.
    EXPECT_EQ(frameOf(*canvas(*document).objects().front()), frame);

    const auto path = pathInFolder("Palette.mondrel");
    ASSERT_TRUE(document->saveToURL(path).ok());
    document->close();
    pump();
    // The completion callback fills this local through a reference, so it has to stay alive until
    // the callback has run. The check after the pump turns a failed or unfinished open into a test
    // failure instead of a null dereference.
    std::shared_ptr<MyDocument> reopened;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) {
            reopened = opened;
        });
    pump(0.1);
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->document()->objectsContainers().front()->objects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(objects.front()->isKindOfClass("MNRectObject"));
    EXPECT_EQ(frameOf(*objects.front()), frame);
}

// Text from the menu command: a placeholder text that saves and reopens with its letters.
// The window with a new text on its canvas, as a person sees it after the Text command.
TEST_F(DocumentCommands, ANewTextShowsOnTheCanvas)
{
    auto document = newDocument();
    ASSERT_EQ(send(*document, "addText:"), true);
    auto text = std::dynamic_pointer_cast<MNTextObject>(canvas(*document).objects().back());
    ASSERT_TRUE(text);
    // The text is set before a letter is touched, because the letters belong to the text. Index 0
    // is then the H, and turning it alone makes it visible in the picture that letters are placed
    // one by one.
    text->textContainer()->setText(u"Hello, text");
    text->textContainer()->letters()[0]->setRotation(-20);
    // The event loop needs time to bring the canvas up to date with the new text before the window
    // is grabbed. The picture itself is meant for the eye; the assertions only cover that the text
    // object was made.
    pump(0.5);
    document->mainWindow()->grab().save(mondrel::test::picturePath("mondrel-window-with-text.png").c_str());
}

TEST_F(DocumentCommands, ANewTextSavesAndReopensWithItsLetters)
{
    auto document = newDocument();
    ASSERT_EQ(send(*document, "addText:"), true);
    ASSERT_EQ(send(*document, "addTextBox:"), true);
    ASSERT_EQ(canvas(*document).objects().size(), 2u);
    // The casts double as a check of type and order: the text was sent first and must be object 0,
    // the box must be object 1. The same order is expected from the file further down.
    auto text = std::dynamic_pointer_cast<MNTextObject>(canvas(*document).objects()[0]);
    auto box = std::dynamic_pointer_cast<MNTextBoxObject>(canvas(*document).objects()[1]);
    ASSERT_TRUE(text && box);
    text->textContainer()->setText(u"Hello");
    // Only the second letter, the e of Hello, is turned. After reopening, this shows that rotation
    // is kept per letter and not for the text as a whole.
    text->textContainer()->letters()[1]->setRotation(20);
    // Taken after the text and the rotation are set, because both can change the frame. A frame
    // recorded earlier could not be compared with the one read from the file.
    const platform::Rect frame = frameOf(*text);
    EXPECT_GT(frame.size.width, 0);

    const auto path = pathInFolder("Text.mondrel");
    ASSERT_TRUE(document->saveToURL(path).ok());
    document->close();
    pump();
    std::shared_ptr<MyDocument> reopened;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) {
            reopened = opened;
        });
    pump(0.1);
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->document()->objectsContainers().front()->objects();
    ASSERT_EQ(objects.size(), 2u);
    auto readText = std::dynamic_pointer_cast<MNTextObject>(objects[0]);
    auto readBox = std::dynamic_pointer_cast<MNTextBoxObject>(objects[1]);
    ASSERT_TRUE(readText && readBox);
    EXPECT_EQ(readText->textContainer()->text(), u"Hello");
    // The count is asserted before the letter at index 1 is read, so a text that came back without
    // its letters fails here and does not index past the end.
    ASSERT_EQ(readText->textContainer()->letters().size(), 5u);
    EXPECT_FLOAT_EQ(readText->textContainer()->letters()[1]->rotation(), 20);
    EXPECT_EQ(frameOf(*readText), frame);
    // The box of the closed document is still readable because this test holds a shared pointer to
    // it, so its width limit can serve directly as the expected value.
    EXPECT_FLOAT_EQ(readBox->textContainer()->maximumWidth(), box->textContainer()->maximumWidth());
}

// The whole road a person takes: two shapes from the palette, one dragged with the mouse until
// it snaps against the other, the drag undone and redone, the file saved and reopened.
TEST_F(DocumentCommands, APaletteShapeDraggedWithTheMouseSnapsUndoesSavesAndReopens)
{
    auto document = newDocument();
    choose(*document, "AddShape", "addRect:");
    choose(*document, "AddShape", "addEllipse:");
    ASSERT_EQ(canvas(*document).objects().size(), 2u);
    const auto rect = canvas(*document).objects()[0];
    const auto ellipse = canvas(*document).objects()[1];
    // Side by side, 30 points apart: a drag of 27 points leaves the ellipse 3 points off the
    // rectangle's right edge, inside the snapping distance.
    const platform::Rect rectFrame = frameOf(*rect);
    // The move is relative, so the wanted position has the current one subtracted from it. With
    // the rectangle at x 100 and 80 wide and the ellipse at x 90, the delta is 100 + 80 + 30 - 90
    // = 120, which puts the ellipse at 210. The second argument lines up the top edges in the same
    // way.
    ellipse->moveByDelta(rectFrame.origin.x + rectFrame.size.width + 30 - frameOf(*ellipse).origin.x,
                         rectFrame.origin.y - frameOf(*ellipse).origin.y);
    pump(0.1);
    // Read only after the layout above has settled. It is both the base for the mouse positions
    // and the frame that one undo must bring back.
    const platform::Rect start = frameOf(*ellipse);

    ASSERT_TRUE(canvasWidget(*document));
    const auto mouse = [&](QEvent::Type type, platform::Point at, Qt::MouseButton button, Qt::MouseButtons held) {
        sendCanvasMouse(*document, type, at, button, held);
    };
    // The middle of the ellipse is grabbed, so that the press lands on the body of the shape and
    // the drag moves it.
    const platform::Point grab(start.origin.x + start.size.width / 2, start.origin.y + start.size.height / 2);
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // Nine moves of 3 points add up to the 27 points of the drag. As in real Qt events, a move
    // names no button of its own and reports the left one as held.
    for (int step = 1; step <= 9; ++step)
        mouse(QEvent::MouseMove, platform::Point(grab.x - 3 * step, grab.y), Qt::NoButton, Qt::LeftButton);
    // The release repeats the last position, so it adds no movement. The held buttons are empty
    // here because Qt no longer counts a button as held in its own release event.
    mouse(QEvent::MouseButtonRelease, platform::Point(grab.x - 27, grab.y), Qt::LeftButton, Qt::NoButton);
    pump(0.1);

    const platform::Rect dropped = frameOf(*ellipse);
    // The pointer alone would leave a gap of 30 - 27 = 3 points, so landing on the edge within the
    // tolerance can only come from snapping. The next two checks make sure that it changed neither
    // the height of the ellipse nor the rectangle.
    EXPECT_NEAR(dropped.origin.x, (rectFrame.origin.x + rectFrame.size.width), 1e-6) << "the ellipse snaps against the rectangle";
    EXPECT_NEAR(dropped.origin.y, start.origin.y, 1e-6);
    EXPECT_EQ(frameOf(*rect), rectFrame);

    // The drag consisted of nine moves and a snap, yet one undo has to return to the exact
    // starting frame. All of it must therefore be a single undo step, and the redo must restore
    // the snapped position, not the raw pointer position.
    send(*document, "undo:");
    EXPECT_EQ(frameOf(*ellipse), start);
    send(*document, "redo:");
    EXPECT_EQ(frameOf(*ellipse), dropped);

    const auto path = pathInFolder("Dragged.mondrel");
    ASSERT_TRUE(document->saveToURL(path).ok());
    document->close();
    pump();
    std::shared_ptr<MyDocument> reopened;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) {
            reopened = opened;
        });
    pump(0.1);
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->document()->objectsContainers().front()->objects();
    ASSERT_EQ(objects.size(), 2u);
    // The order in the file is the stacking order, so the rectangle is expected first and the
    // dragged ellipse second, both with exactly the frames they had when saved.
    EXPECT_EQ(frameOf(*objects[0]), rectFrame);
    EXPECT_EQ(frameOf(*objects[1]), dropped);
}

// A picture of the window in the middle of a drag (looked at by hand; taken under xvfb-run):
// the dragged rectangle with its nine handles, snapped back onto the others' line with equal
// gaps marked, and the modifier hint the window shows once the drag has lasted a moment.
TEST_F(DocumentCommands, AMidDragPictureOfTheWindowShowsHandlesSnappingAndTheModifierHint)
{
    auto document = newDocument();
    canvas(*document).setSize(platform::Size(900, 500));
    pump(0.1);
    choose(*document, "AddShape", "addRect:");
    choose(*document, "AddShape", "addEllipse:");
    choose(*document, "AddShape", "addRect:");
    ASSERT_EQ(canvas(*document).objects().size(), 3u);
    // Handles can be hidden while an object is being modified. That has to be off here, or the
    // count of nine handles during the drag would not hold.
    canvas(*document).setHideHandlesDuringObjectModifications(false);
    const auto rect = canvas(*document).objects()[0];
    // The three in a row, 40 points apart, on one line.
    rect->moveByDelta(60 - frameOf(*rect).origin.x, 0);
    platform::Rect previous = frameOf(*rect);
    // Each object is placed from the frame of the one before it, which is why that frame is
    // updated at the end of each turn. If the first starts at 60 and is 100 wide, the second
    // starts at 60 + 100 + 40 = 200.
    for (std::size_t i = 1; i < 3; ++i) {
        const auto& object = canvas(*document).objects()[i];
        object->moveByDelta(previous.origin.x + previous.size.width + 40 - frameOf(*object).origin.x,
                            previous.origin.y - frameOf(*object).origin.y);
        previous = frameOf(*object);
    }
    pump(0.1);
    const platform::Rect start = frameOf(*rect);

    auto* area = document->mainWindow()->documentCanvasView();
    ASSERT_TRUE(canvasWidget(*document));
    const auto mouse = [&](QEvent::Type type, platform::Point at, Qt::MouseButton button, Qt::MouseButtons held) {
        sendCanvasMouse(*document, type, at, button, held);
    };
    const platform::Point grab(start.origin.x + start.size.width / 2, start.origin.y + start.size.height / 2);
    // The pointer first arrives over the rectangle with no button down, as a real one does before
    // a press.
    mouse(QEvent::MouseMove, grab, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // The drag goes only 2 points down in all, close enough to the shared line to be pulled back
    // to it. The button stays down through the checks below, since they look at the state in the
    // middle of a drag.
    mouse(QEvent::MouseMove, platform::Point(grab.x, grab.y + 1), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, platform::Point(grab.x, grab.y + 2), Qt::NoButton, Qt::LeftButton);
    // The modifier hint comes only after the drag has lasted a while, so the wait has to happen
    // before the release. Without it the hint would not be due yet.
    pump(0.5);
    EXPECT_NEAR(frameOf(*rect).origin.y, start.origin.y, 1e-6) << "snapped back onto the others' line";
    EXPECT_EQ(area->canvasView()->currentHandles().size(), 9u);
    ASSERT_TRUE(area->topmostModifiersHelpToDisplay()) << "the hint is due";
    document->mainWindow()->grab().save(mondrel::test::picturePath("mondrel-window-mid-drag.png").c_str());
    // Ending the drag must also take the hint away, which is checked after the event loop has run
    // once more.
    mouse(QEvent::MouseButtonRelease, platform::Point(grab.x, grab.y + 2), Qt::LeftButton, Qt::NoButton);
    pump(0.1);
    EXPECT_FALSE(area->topmostModifiersHelpToDisplay());
}

TEST_F(DocumentCommands, APaletteButtonReleasedOutsideOrDisabledDoesNothing)
{
    auto document = newDocument();
    auto* line = paletteButton(*document, "AddLine");
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->enabled());
    QTest::mousePress(line, Qt::LeftButton, {}, line->rect().center());
    // The move is built by hand so that it carries the left button as held at a point outside the
    // button. The release follows at that same outside point, which must cancel the click.
    QMouseEvent move(QEvent::MouseMove, QPointF(-20, -20), line->mapToGlobal(QPointF(-20, -20)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(line, &move);
    QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(-20, -20));
    pump();
    EXPECT_TRUE(canvas(*document).objects().empty());

    // The same button clicked properly adds a line. This shows that the empty canvas above came
    // from where the mouse was released and not from a button that does nothing.
    QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    pump();
    EXPECT_EQ(canvas(*document).objects().size(), 1u);

    // Without an active canvas every entry is off and ignores clicks.
    document->documentCanvasView()->setActiveObjectsContainer(nullptr);
    palette(*document)->validateItems();
    for (auto* item : palette(*document)->items())
        if (auto* button = dynamic_cast<ToolsContentViewButtonItemView*>(item)) {
            EXPECT_FALSE(button->enabled()) << button->itemIdentifier();
        }
    QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    pump();
    // The count goes through the document's own list of canvases, because the view no longer has
    // an active one to ask. It still holds the one line from the earlier click.
    EXPECT_EQ(document->document()->objectsContainers().front()->objects().size(), 1u);
}

// A palette pop-up is validated from the entries it lists, without building its menu: those
// entries must be the menu's, and the pop-up on only while the menu offers an enabled command,
// with nothing selected, one shape and two shapes.
TEST_F(DocumentCommands, APalettePopUpIsOnOnlyWhileItsMenuOffersAnEnabledCommand)
{
    auto document = newDocument();
    auto* view = document->documentCanvasView();
    send(*document, "addRect:");
    send(*document, "addEllipse:");
    ASSERT_EQ(canvas(*document).objects().size(), 2u);
    const auto first = canvas(*document).objects().front();
    const auto second = canvas(*document).objects().back();
    const std::vector<std::pair<const char*, MNBaseObjectList>> selections = {
        {"nothing", {}}, {"one shape", {first}}, {"two shapes", {first, second}}};
    std::size_t popups = 0;
    for (const auto& [name, selection] : selections) {
        SCOPED_TRACE(name);
        view->setSelectedObjects(selection);
        pump();
        palette(*document)->validateItems();
        for (auto* item : palette(*document)->items()) {
            auto* popup = dynamic_cast<ToolsContentViewPopupButtonItemView*>(item);
            if (!popup)
                continue;
            ++popups;
            SCOPED_TRACE(popup->itemIdentifier());
            // The menu is made for this check alone and the caller owns it, so the smart pointer
            // deletes it at the end of each turn.
            std::unique_ptr<QMenu> menu(popup->makeMenu());
            ASSERT_TRUE(menu);
            ASSERT_TRUE(popup->menuEntries()) << "a standard pop-up tells its entries";
            // Both lists are brought to the same form to be comparable: an entry without a
            // selector and a separator action each become a dash, and other entries are known by
            // their selector, which the action carries as its object name. Order and separators
            // therefore have to match too.
            std::vector<std::string> listed, shown;
            for (const auto& [selector, title] : *popup->menuEntries())
                listed.push_back(selector ? selector : "-");
            bool offered = false;
            for (QAction* action : menu->actions()) {
                shown.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
                // Separators are left out, because an enabled separator is nothing a person could
                // choose and must not keep a pop-up on.
                offered = offered || (!action->isSeparator() && action->isEnabled());
            }
            EXPECT_EQ(listed, shown);
            if (popup->enabled()) {
                EXPECT_TRUE(offered) << "on with nothing to offer";
            }
            if (!offered) {
                EXPECT_FALSE(popup->enabled());
            }
        }
    }
    // The counter runs over all selections, so five pop-ups and three selections give 15. It keeps
    // the test from passing when the loop finds no pop-ups to check.
    EXPECT_EQ(popups, 5u * selections.size()) << "text, shape, doodle, group and embed";
    // The group pop-up follows the selection: on for two shapes, off for nothing.
    view->setSelectedObjects({first, second});
    pump();
    palette(*document)->validateItems();
    auto* group = dynamic_cast<ToolsContentViewPopupButtonItemView*>(
        palette(*document)->itemWithIdentifier("AddGroup"));
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->enabled());
}

TEST_F(DocumentCommands, PaletteShrinksItemsAndGapsTogetherOnWholePoints)
{
    auto document = newDocument();
    auto* tools = palette(*document);
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->totalRequiredHeight(), 750);
    EXPECT_EQ(tools->minimumSize(), QSizeF(64, 750));
    EXPECT_EQ(tools->maximumSize(), QSizeF(64, 750));

    std::vector<std::int64_t> heights;
    for (auto* item : tools->items())
        heights.push_back(item->requiredHeightForWidth(56));
    // With 900 points there is more room than the 750 needed, and the items keep their natural
    // heights instead of stretching: the first one starts 8 points down and is 44 high.
    const auto roomy = ToolsContentView::framesForItemHeights(heights, 64, 900);
    EXPECT_EQ(roomy.front(), QRect(0, 8, 64, 44));
    EXPECT_EQ(roomy[4].height(), 6);
    const auto shrunk = ToolsContentView::framesForItemHeights(heights, 64, 400);
    // The factor is worked out from 400 - 8 = 392 usable points over the full 750, about 0.523.
    // The first item then starts at 8 * 0.523, rounded to 4, and its 44 points become 23.
    const double scale = 392.0 / 750.0;
    double y = 8 * scale;
    // The running position stays fractional and is rounded only for the comparison. Adding up
    // rounded values would let the error grow from item to item, and the lower items would drift.
    for (std::size_t i = 0; i < heights.size(); ++i) {
        EXPECT_EQ(shrunk[i].top(), int(std::lround(y))) << i;
        EXPECT_EQ(shrunk[i].height(), int(std::lround(double(heights[i]) * scale))) << i;
        y += 4 * scale + double(heights[i]) * scale;
    }
    EXPECT_LE(shrunk.back().bottom(), 400);
}

TEST_F(DocumentCommands, BackgroundGradientComesFromTheFirstOpaqueMidColour)
{
    struct Case
    {
        std::vector<std::array<double, 4>> colors;
        std::optional<MyDocument::BackgroundGradient> expected;
    };
    // White, black and nearly black colours are passed over, and so is one with an alpha of 0.99.
    // Full red gives 0.25 and 0.5, while a blue of 0.5 gives 1.0 and 1.5, so the result follows
    // the brightness of the colour and may exceed 1. No suitable colour, or an empty list, gives
    // no gradient.
    const Case cases[] = {
        {{{1, 1, 1, 1}, {1, 0, 0, 1}}, MyDocument::BackgroundGradient{{0.25, 0, 0, 1}, {0.5, 0, 0, 1}}},
        {{{0, 0, 0.5, 1}}, MyDocument::BackgroundGradient{{0, 0, 1.0, 1}, {0, 0, 1.5, 1}}},
        {{{1, 0, 0, 0.99}, {0, 1, 0, 1}}, MyDocument::BackgroundGradient{{0, 0.25, 0, 1}, {0, 0.5, 0, 1}}},
        {{{1, 1, 1, 1}, {0, 0, 0, 1}, {0.1, 0.1, 0.05, 1}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto gradient = MyDocument::backgroundGradientForColorsByUsage(c.colors);
        // Both sides must agree on whether there is a gradient before either is opened, since the
        // block below reads the expected value without checking it again.
        ASSERT_EQ(gradient.has_value(), c.expected.has_value());
        if (gradient) {
            EXPECT_EQ(gradient->atZero, c.expected->atZero);
            EXPECT_EQ(gradient->atOne, c.expected->atOne);
        }
    }
}

TEST_F(DocumentCommands, ASecondBackgroundAsksFirstAndGoesToTheBottom)
{
    auto document = newDocument();
    send(*document, "addRect:");
    // The rectangle is there first so that the position means something: on an empty canvas a
    // background would be at the bottom wherever it was put. The first background raises no
    // question.
    send(*document, "addBackground:");
    ASSERT_EQ(canvas(*document).objects().size(), 2u);
    EXPECT_TRUE(canvas(*document).objects().front()->isKindOfClass("MNBackgroundObject"));
    EXPECT_TRUE(alerts().empty());

    // The second button declines. The question must have been asked once, and the canvas must be
    // left with the same two objects.
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    send(*document, "addBackground:");
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(canvas(*document).objects().size(), 2u);

    // The first button agrees. The new background goes below the old one, so the order becomes new
    // background, old background, rectangle, and the new one is selected.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    send(*document, "addBackground:");
    ASSERT_EQ(canvas(*document).objects().size(), 3u);
    EXPECT_EQ(document->documentCanvasView()->selectedObjects(),
              MNBaseObjectList{canvas(*document).objects().front()});
    EXPECT_TRUE(canvas(*document).objects()[1]->isKindOfClass("MNBackgroundObject"));
}

TEST_F(DocumentCommands, GuidesLandInTheMiddleOfTheVisibleCanvasOnWholePoints)
{
    struct Case
    {
        double origin, extent, canvasExtent, expected;
    };
    // The middle of the visible part is kept within the canvas and rounded down. 100.7 + 150 =
    // 250.7 gives 250; on a canvas of 200 it stops at 200; -400 + 150 is below zero and gives 0;
    // 150.5 gives 150. In the last case 500 is cut to 199.6 and then to 199, so the guide stays on
    // the canvas.
    for (const Case& c : {Case{100.7, 300, 1000, 250}, Case{100.7, 300, 200, 200}, Case{-400, 300, 1000, 0},
                          Case{0, 301, 1000, 150}, Case{0, 1000, 199.6, 199}}) {
        EXPECT_EQ(MyDocument::rulerGuidePositionForVisibleRect(c.origin, c.extent, c.canvasExtent),
                  c.expected)
            << c.origin << " " << c.extent << " " << c.canvasExtent;
    }
    auto document = newDocument();
    // Guides are hidden beforehand because adding one has to show them again; otherwise the new
    // guide would be added without being seen.
    canvas(*document).setShowRulerGuides(false);
    send(*document, "addHorizontalRulerGuide:");
    EXPECT_EQ(canvas(*document).rulerGuides().size(), 1u);
    EXPECT_TRUE(canvas(*document).showRulerGuides());
}

TEST_F(DocumentCommands, UndoAndRedoWaitWhileAnUndoGroupIsOpen)
{
    auto document = newDocument();
    send(*document, "addRect:");
    auto undoManager = document->windowWillReturnUndoManager();
    // An open group means that a change is still being recorded. Menu, toolbar and the command
    // itself are tested separately, because the direct call below has to hold back even when
    // nobody asked for validation first.
    undoManager->beginUndoGrouping();
    EXPECT_EQ(validate(*document, "undo:"), std::optional<bool>(false));
    EXPECT_FALSE(document->validateToolbarItem("Undo"));
    document->performMenuAction("undo:");
    EXPECT_EQ(canvas(*document).objects().size(), 1u);
    undoManager->endUndoGrouping();
    pump();
    EXPECT_TRUE(document->validateToolbarItem("Undo"));
    // One undo must reach the rectangle, so the group opened and closed above without any change
    // may not count as a step of its own.
    document->performMenuAction("undo:");
    EXPECT_TRUE(canvas(*document).objects().empty());
}

TEST_F(DocumentCommands, ValidationFollowsSelectionCanvasesAndViewingMode)
{
    auto document = newDocument();
    auto* view = document->documentCanvasView();
    // Nothing selected, one canvas.
    EXPECT_FALSE(document->validateToolbarItem("Delete"));
    // An identifier that the validation does not know counts as enabled, so unfamiliar toolbar
    // items stay usable while the document is being edited.
    EXPECT_TRUE(document->validateToolbarItem("SomeUnknownIdentifier"));
    EXPECT_EQ(validate(*document, "delete:"), std::optional<bool>(false));
    EXPECT_EQ(validate(*document, "duplicate:"), std::optional<bool>(true)); // duplicates the canvas
    // The last remaining canvas cannot be deleted. The same command turns on below, once there is
    // a second canvas.
    EXPECT_EQ(validate(*document, "deleteObjectsContainer:"), std::optional<bool>(false));

    // A directly selected canvas of two.
    document->document()->addNewObjectsContainer();
    view->setDirectlySelectedObjectsContainer(document->activeObjectsContainer());
    EXPECT_TRUE(document->validateToolbarItem("Delete"));
    EXPECT_EQ(validate(*document, "deleteObjectsContainer:"), std::optional<bool>(true));

    // A background in the selection keeps the menu's duplicate off, not the toolbar's.
    send(*document, "addRect:");
    const auto rect = canvas(*document).objects().back();
    send(*document, "addBackground:");
    // The background is taken from the front of the list, because it is put at the bottom of the
    // stack, while the rectangle was the last object when it was read.
    const auto background = canvas(*document).objects().front();
    view->setSelectedObjects({rect, background});
    EXPECT_EQ(validate(*document, "duplicate:"), std::optional<bool>(false));
    EXPECT_TRUE(document->validateToolbarItem("Duplicate"));
    EXPECT_EQ(validate(*document, "delete:"), std::optional<bool>(true));

    // A group and a shape together cannot be ungrouped.
    auto group = MNGroupObject::create(document->activeObjectsContainer());
    // The group is created and added directly, without a command, so it is empty. Being able to
    // ungroup depends here on what is selected, not on what the group contains.
    canvas(*document).addObject(group);
    view->setSelectedObjects({group, rect});
    QAction item;
    EXPECT_EQ(document->validateDocumentAction("ungroup:", item), std::optional<bool>(false));
    view->setSelectedObjects({group});
    EXPECT_EQ(document->validateDocumentAction("ungroup:", item), std::optional<bool>(true));

    // The snapping item is checked exactly when the canvas snaps.
    QAction snapping;
    // Snapping is set explicitly so that the toggle below has a known starting point and must end
    // with it off.
    canvas(*document).setSnappingEnabled(true);
    validate(*document, "toggleSnapping:", &snapping);
    EXPECT_TRUE(snapping.isChecked());
    send(*document, "toggleSnapping:");
    EXPECT_FALSE(canvas(*document).snappingEnabled());
    // The action is only a carrier for the state and does not follow the canvas by itself. It has
    // to be validated again after the toggle to show the new value.
    validate(*document, "toggleSnapping:", &snapping);
    EXPECT_FALSE(snapping.isChecked());

    // The focus item names what it will do.
    QAction focus;
    // The group is still selected from the step above, which is why the title speaks of the
    // selection.
    validate(*document, "focus:", &focus);
    EXPECT_EQ(focus.text().toStdString(), "Focus on Selection");

    // Viewing mode turns every command off.
    document->setViewingMode(true);
    for (const char* selector : {"addRect:", "delete:", "duplicate:", "selectAll:", "toggleSnapping:",
                                 "addBackground:", "alignLeft:", "bringToFront:"})
        EXPECT_EQ(validate(*document, selector), std::optional<bool>(false)) << selector;
    // Here even an unknown identifier is off, unlike the unknown one at the start of the test, so
    // viewing mode must be decided before the identifier is looked at.
    for (const char* identifier : {"Delete", "Duplicate", "Undo", "Anything"})
        EXPECT_FALSE(document->validateToolbarItem(identifier)) << identifier;
}

TEST_F(DocumentCommands, EditAndArrangeCommandsActOnTheSelection)
{
    auto document = newDocument();
    send(*document, "addRect:");
    send(*document, "addEllipse:");
    auto& container = canvas(*document);
    // Both objects are held by pointer from the start, because their positions in the list change
    // as soon as one is brought to the front or deleted.
    const auto rect = container.objects()[0];
    const auto ellipse = container.objects()[1];
    send(*document, "selectAll:");
    EXPECT_EQ(document->documentCanvasView()->selectedObjects().size(), 2u);
    send(*document, "deselectAll:");
    EXPECT_TRUE(document->documentCanvasView()->selectedObjects().empty());

    document->documentCanvasView()->setSelectedObjects({rect});
    // The list runs from the bottom of the canvas to the top, so bringing the rectangle to the
    // front moves it from the first place to the last.
    send(*document, "bringToFront:");
    EXPECT_EQ(container.objects().back(), rect);

    document->documentCanvasView()->setSelectedObjects({ellipse});
    send(*document, "delete:");
    ASSERT_EQ(container.objects().size(), 1u);
    send(*document, "undo:");
    EXPECT_EQ(container.objects().size(), 2u);

    // Duplicating with nothing selected duplicates the canvas.
    document->documentCanvasView()->setSelectedObjects({});
    send(*document, "duplicate:");
    EXPECT_EQ(document->document()->objectsContainers().size(), 2u);
}

TEST_F(DocumentCommands, DeleteKeyDeletesTheSelectionAndMenusShowTheState)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    send(*document, "addStar:");
    ASSERT_EQ(canvas(*document).objects().size(), 1u);

    QMenu* edit = ApplicationMenu::findMenu(*window.menuBar(), "Edit");
    ASSERT_TRUE(edit);
    // Items are brought up to date when their menu is about to open. Emitting the signal by hand
    // does this without a real menu on the screen, and it has to be repeated after each change
    // whose effect is to be read.
    emit edit->aboutToShow();
    EXPECT_TRUE(ApplicationMenu::findItem(*window.menuBar(), "delete:")->isEnabled());
    QMenu* canvasMenu = ApplicationMenu::findMenu(*window.menuBar(), "Canvas");
    ASSERT_TRUE(canvasMenu);
    emit canvasMenu->aboutToShow();
    QAction* snapping = ApplicationMenu::findItem(*window.menuBar(), "toggleSnapping:");
    EXPECT_EQ(snapping->isChecked(), canvas(*document).snappingEnabled());
    EXPECT_FALSE(ApplicationMenu::findItem(*window.menuBar(), "deleteObjectsContainer:")->isEnabled());

    // The key goes to the canvas view and not through the menu, so this covers the keyboard's own
    // way to the delete command.
    QTest::keyClick(window.documentCanvasView(), Qt::Key_Delete);
    pump();
    EXPECT_TRUE(canvas(*document).objects().empty());
    emit edit->aboutToShow();
    EXPECT_FALSE(ApplicationMenu::findItem(*window.menuBar(), "delete:")->isEnabled());
    // With nothing selected the key deletes nothing and nothing breaks.
    send(*document, "undo:");
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    // The selection is cleared explicitly, so that the key press below finds nothing selected
    // whatever the undo restored.
    document->documentCanvasView()->setSelectedObjects({});
    QTest::keyClick(window.documentCanvasView(), Qt::Key_Backspace);
    pump();
    EXPECT_EQ(canvas(*document).objects().size(), 1u);
}

TEST_F(DocumentCommands, ToolbarCachesPopUpsFollowsTheDocumentAndTitlesItsName)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    // Pop-up items are kept and handed out again, so asking twice gives the same object. The plain
    // Undo item is made anew for each call and belongs to the caller, hence the smart pointers.
    EXPECT_EQ(window.toolbarItemForItemIdentifier("Align"), window.toolbarItemForItemIdentifier("Align"));
    std::unique_ptr<QAction> undoA(window.toolbarItemForItemIdentifier("Undo"));
    std::unique_ptr<QAction> undoB(window.toolbarItemForItemIdentifier("Undo"));
    EXPECT_NE(undoA.get(), undoB.get());
    EXPECT_EQ(window.toolbarItemForItemIdentifier("NoSuchItem"), nullptr);

    // Looks up the live item in the toolbar by its object name. A missing item is reported as a
    // failure of its own, because the false returned for it would otherwise satisfy the checks
    // that expect a disabled item.
    auto itemEnabled = [&](const char* identifier) {
        for (QAction* item : window.mainToolbar()->actions())
            if (item->objectName() == identifier)
                return item->isEnabled();
        ADD_FAILURE() << identifier;
        return false;
    };
    EXPECT_FALSE(itemEnabled("Undo"));
    EXPECT_FALSE(itemEnabled("Delete"));
    send(*document, "addRect:");
    pump();
    EXPECT_TRUE(itemEnabled("Undo"));
    EXPECT_TRUE(itemEnabled("Delete"));

    auto* title = window.titleToolbarView();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->title().toStdString(), document->displayName());
    // Adding the rectangle above is what made the document dirty, so the edited mark must be
    // present without anything else being done.
    EXPECT_TRUE(title->documentIsDirty());
    EXPECT_TRUE(title->titleLabel()->text().contains("Edited"));
    EXPECT_DOUBLE_EQ(MainWindowTitleToolbarView::titleAlpha(true), 0.7);
    EXPECT_DOUBLE_EQ(MainWindowTitleToolbarView::titleAlpha(false), 0.4);
    EXPECT_DOUBLE_EQ(MainWindowTitleToolbarView::editedMarkAlpha(true), 0.5);
    EXPECT_DOUBLE_EQ(MainWindowTitleToolbarView::editedMarkAlpha(false), 0.3);
    // The opacities are written into the markup of the label, so the change to an inactive window
    // can be read from its text: 0.4 for the title and 0.3 for the mark.
    title->setWindowIsActive(false);
    EXPECT_TRUE(title->titleLabel()->text().contains("0.4"));
    EXPECT_TRUE(title->titleLabel()->text().contains("0.3"));
    // An empty title with unsaved changes shows only the mark.
    MainWindowTitleToolbarView lone;
    lone.setDocumentIsDirty(true);
    EXPECT_EQ(lone.titleLabel()->text().count("<span"), 1);
}

// The title's label is as high as its text needs and centred in the bar, whatever the title,
// its marks and the font: heights found before must never answer for another text or font.
TEST_F(DocumentCommands, TheTitleLabelIsAsHighAsItsTextAndCentred)
{
    MainWindowTitleToolbarView title;
    title.resize(400, 40);
    // Shown, so that a resize reaches it at once.
    title.show();
    // The expected values come from the label's current size hint and not from fixed numbers, so
    // they hold for any font. The centring uses whole-number division: a bar of 40 and a label of
    // 17 give (40 - 17) / 2 = 11.
    const auto check = [&](const char* name) {
        SCOPED_TRACE(name);
        QLabel& label = *title.titleLabel();
        EXPECT_EQ(label.height(), label.sizeHint().height());
        EXPECT_EQ(label.y(), (title.height() - label.sizeHint().height()) / 2);
        EXPECT_EQ(label.width(), title.width());
    };
    // The steps share one view on purpose. Each starts with whatever the steps before it left
    // behind, so a height remembered for an earlier text or font would show up as a mismatch.
    title.setTitle("Untitled");
    check("a name");
    title.setDocumentIsDirty(true);
    check("edited");
    title.setWindowIsActive(false);
    check("inactive");
    QFont larger = title.titleLabel()->font();
    larger.setPixelSize(30);
    title.titleLabel()->setFont(larger);
    // The font is set on the label directly, past the title view, so the view has to be told to
    // lay the label out again.
    title.updateTitleLabel();
    check("a larger font");
    title.setTitle("Two\nlines<br>and a tag");
    check("a name with a line break and markup");
    title.resize(500, 80);
    check("a taller bar");
}

TEST_F(DocumentCommands, SixShapesFromThePaletteAreDrawnInTheWindow)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    const std::pair<const char*, const char*> picks[] = {
        {"AddShape", "addRect:"}, {"AddShape", "addEllipse:"}, {"AddShape", "addTriangle:"},
        {"AddShape", "addStar:"}, {"AddShape", "addFlower:"},  {"", "addLine:"}};
    // Counts the shapes and also gives each its place in a grid of three columns and two rows.
    // Index 4 yields (4 % 3 - 1) * 170 = 0 across and 170 - 85 = 85 down, the middle of the second
    // row.
    int index = 0;
    for (const auto& [popup, selector] : picks) {
        if (*popup) {
            choose(*document, popup, selector);
        } else {
            auto* line = paletteButton(*document, "AddLine");
            QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
            pump();
        }
        // The count must have grown by exactly one before the last object is moved; otherwise a
        // failed command would shift the previous shape a second time.
        ASSERT_EQ(canvas(*document).objects().size(), std::size_t(index + 1)) << selector;
        // Spread them out so that each can be seen.
        canvas(*document).objects().back()->moveByDelta((index % 3 - 1) * 170.0, (index / 3) * 170.0 - 85.0);
        ++index;
    }
    pump(0.3);
    const QImage picture = window.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // Saved before the pixels are counted, so the picture is there to look at when the count falls
    // short.
    picture.save(mondrel::test::picturePath("mondrel-palette-six-shapes.png").c_str());
    // The shapes are filled dark on the white canvas: a good part of the window is dark (the
    // layers panel's column leaves the canvas a little less room).
    int dark = 0;
    // Every second pixel in both directions is sampled, a quarter of them all, so the limit of
    // 18000 stands for roughly 72000 dark pixels in the window.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            dark += picture.pixelColor(x, y).lightness() < 40 ? 1 : 0;
    EXPECT_GT(dark, 18000);
}

TEST_F(DocumentCommands, AShortRebuildLeavesTheProgressIndicatorHidden)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    ASSERT_TRUE(window.canvasViewProgressIndicator());
    // The bar inside the indicator is examined with isHidden, which reports whether the bar itself
    // was hidden and is not swayed by whether its parents are on the screen.
    auto* busy = window.canvasViewProgressIndicator()->findChild<QProgressBar*>();
    ASSERT_TRUE(busy);
    pump(1.0); // the rebuild at the zoom the new window fitted to ends first
    window.updateCanvasViewProgressIndicator();
    // The update acts after a delay, so the wait has to outlast it before a hidden bar means
    // anything.
    pump(0.2);
    EXPECT_TRUE(busy->isHidden());
    // A rebuild that starts and ends within the delay reports twice; by the time the delayed
    // update runs nothing is rebuilding and the indicator never showed.
    window.updateCanvasViewProgressIndicator();
    window.updateCanvasViewProgressIndicator();
    // Checked at once and again after the delay: the first look rules out a bar shown immediately
    // by the calls, the second one shown by the delayed update.
    EXPECT_TRUE(busy->isHidden());
    pump(0.2);
    EXPECT_TRUE(busy->isHidden());
}
