// The text editing mode through its tools-mode operations and text input calls, with a test
// canvas; the caret blinks on the headless main run loop.

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "tests/core/canvas/DocumentCanvasTestSupport.h"
#include "tests/core/objects/ObjectsTestSupport.h"
#include "tests/core/paths_text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Point;
using platform::Rect;
// As the location of a replacement range this means that no range is named: the text goes to the
// caret, or in place of the provisional text if there is any.
constexpr std::size_t kNotFound = MNCanvasTextInputClient::kNotFound;

class TextEditingMode : public objectstest::Canvas {
protected:
    void SetUp() override
    {
        // The base setup comes first because the lines below need its canvas and undo manager.
        // Undo is cleared last, so the font and text set here are no steps a test could undo; the
        // drag test relies on an empty stack.
        objectstest::Canvas::SetUp();
        view = std::make_shared<objectstest::View>();
        object = make<MNTextObject>();
        container = object->textContainer();
        container->setFont(texttest::shippedFont(40));
        setText(u"abc");
        undo->removeAllActions();
    }
    void TearDown() override
    {
        // A test that ends inside the mode, also through a failed ASSERT, is taken out of it here
        // while view and canvas still exist. Otherwise the caret timer would be left running.
        if (container->isInSingleObjectToolMode())
            leave();
        objectstest::Canvas::TearDown();
    }
    void setText(const std::u16string& text) { container->setText(text); }
    void enter()
    {
        container->willEnterSingleObjectToolModeForCanvas(*view);
        container->setIsInSingleObjectToolMode(true);
    }
    void leave()
    {
        container->willExitSingleObjectToolModeForCanvas(*view);
        container->setIsInSingleObjectToolMode(false);
    }
    // Counted in UTF-16 units of the text, not in letters: a surrogate pair counts 2, and a
    // leading break, which has no letter, counts 1.
    std::size_t caret() const { return container->textInputClientInsertPointRange().location; }
    bool arrow(double dx, double dy, std::uint64_t modifiers = 0)
    {
        return container
            ->arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(nullptr, Point(dx, dy), modifiers, *view)
            .value_or(false);
    }
    // A point on the canvas inside the ink of letter i (its outline, not a hole).
    Point pointOnLetter(std::size_t i) const
    {
        // Tries a grid of 19 by 19 points, from one twentieth to nineteen twentieths of the
        // letter's box, and takes the first one on ink. The even-odd rule leaves holes out, so the
        // middle of an o is passed over. Path and box are in the object's coordinates; the mask
        // transform takes the point to the canvas.
        const auto& letter = container->letters()[i];
        const platform::Path path = letter->createTransformedLetterPath();
        const Rect b = letter->transformedLetterBoundingBox();
        for (int y = 1; y < 20; ++y)
            for (int x = 1; x < 20; ++x) {
                const Point p(b.origin.x + b.size.width * x / 20, b.origin.y + b.size.height * y / 20);
                if (path.containsPoint(p, platform::FillRule::EvenOdd))
                    return platform::pointApplyTransform(p, object->maskTransform());
            }
        ADD_FAILURE() << "no ink in letter " << i;
        return Point();
    }
    void hover(Point canvasPoint)
    {
        container->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(nullptr, canvasPoint, 0, layer,
                                                                                           *view, nullptr);
    }
    void pick(std::size_t i)
    {
        // Hovering comes first, as with a real mouse, and the check makes sure the click goes to
        // the intended letter. A failed ASSERT leaves only this function, not the test that called
        // it.
        hover(pointOnLetter(i));
        ASSERT_EQ(container->letterUnderMouseInSingleObjectsToolMode(), container->letters()[i]);
        EXPECT_TRUE(container
                        ->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
                            nullptr, pointOnLetter(i), 0, 1, layer, *view, nullptr)
                        .value_or(false));
    }

    std::shared_ptr<objectstest::View> view;
    std::shared_ptr<MNTextObject> object;
    std::shared_ptr<MNTextContainer> container;
    // Mouse calls that pass a layer count as over the canvas content; the hover test passes null
    // for the opposite case.
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> layer =
        std::make_shared<MNDocumentCanvasViewObjectsContainerLayer>();
};

TEST_F(TextEditingMode, EnteringPutsTheCaretAfterTheLastLetterAndTypingAppends)
{
    enter();
    EXPECT_EQ(caret(), 3u);
    EXPECT_TRUE(container->wantsTextInputClientMethodsCalled());
    container->insertText(u"d", {kNotFound, 0});
    EXPECT_EQ(container->text(), u"abcd");
    EXPECT_EQ(caret(), 4u);
    EXPECT_EQ(container->letters().size(), 4u);
    // Leading control characters have no letter: the caret still lands after the last one.
    leave();
    setText(u"\n\nxy");
    enter();
    // Two breaks and two characters make position 4, although there are only two letters. Text
    // positions and letter indices must not be mixed up.
    EXPECT_EQ(caret(), 4u);
}

TEST_F(TextEditingMode, ReturnInsertsABreakAndSwitchesBreaksOn)
{
    container->setOmitBreakCharacters(true);
    enter();
    // Two steps left take the caret from 3 to 1. The break goes in between a and b, and the caret
    // follows it to 2. With breaks still omitted it would be laid out as a blank and the text
    // would stay on one line, so the key switches that setting off.
    ASSERT_TRUE(arrow(-1, 0));
    ASSERT_TRUE(arrow(-1, 0));
    // With the fallback set to the wrong answer, true where false is expected, a container that
    // gives no answer at all fails the check as well.
    EXPECT_FALSE(container->keyPressedWithToolWithModifiersInCanvas("x", nullptr, 0, *view).value_or(true));
    EXPECT_TRUE(container->keyPressedWithToolWithModifiersInCanvas("\r", nullptr, 0, *view).value_or(false));
    EXPECT_EQ(container->text(), u"a\rbc");
    EXPECT_FALSE(container->omitBreakCharacters());
    EXPECT_EQ(caret(), 2u);
    EXPECT_EQ(container->lineOriginPositions().size(), 2u);
}

TEST_F(TextEditingMode, UpAndDownFollowTheLines)
{
    setText(u"abc\ndef");
    enter();
    EXPECT_EQ(caret(), 7u);
    ASSERT_TRUE(arrow(-1, 0));
    ASSERT_TRUE(arrow(-1, 0));
    ASSERT_EQ(caret(), 5u);
    // Up from the middle of line 2: the end of line 1; again: the start.
    EXPECT_TRUE(arrow(0, 1));
    EXPECT_EQ(caret(), 3u);
    EXPECT_TRUE(arrow(0, 1));
    EXPECT_EQ(caret(), 0u);
    EXPECT_FALSE(arrow(0, 1));
    // Down: the end of the line, then the end of the next.
    ASSERT_TRUE(arrow(1, 0));
    EXPECT_TRUE(arrow(0, -1));
    EXPECT_EQ(caret(), 3u);
    EXPECT_TRUE(arrow(0, -1));
    EXPECT_EQ(caret(), 7u);
    EXPECT_FALSE(arrow(0, -1));
    EXPECT_FALSE(arrow(1, 0));
}

TEST_F(TextEditingMode, DeleteAtTheStartAnswersYesAndRemovesNothing)
{
    enter();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(arrow(-1, 0));
    // At position 0 there is nothing to delete, but the key still counts as handled. One step to
    // the right the same key removes a and brings the caret back to 0.
    EXPECT_TRUE(container->deleteKeyPressedWithToolInCanvas(nullptr, *view).value_or(false));
    EXPECT_EQ(container->text(), u"abc");
    ASSERT_TRUE(arrow(1, 0));
    EXPECT_TRUE(container->deleteKeyPressedWithToolInCanvas(nullptr, *view).value_or(false));
    EXPECT_EQ(container->text(), u"bc");
    EXPECT_EQ(caret(), 0u);
}

TEST_F(TextEditingMode, EmojiAndCombiningSequencesAreTypedAndDeletedWhole)
{
    setText(u"a");
    enter();
    // In UTF-16 units a takes position 0, the emoji 1 and 2, the e with its accent 3 and 4.
    // Besides the start the caret may stop only at 1, 3 and 5, and position 3 belongs to letter
    // index 2. Deleting a single unit would leave half a surrogate pair or strip just the accent.
    container->insertText(u"\U0001F600", {kNotFound, 0});
    container->insertText(u"e\u0301", {kNotFound, 0});
    EXPECT_EQ(container->text(), u"a\U0001F600e\u0301");
    EXPECT_EQ(caret(), 5u);
    // Letters start on character boundaries; the caret maps to them through the text.
    EXPECT_EQ(container->textPositionAfterLastLetter(), 5u);
    EXPECT_EQ(container->letterIndexForTextPosition(3), 2u);
    ASSERT_TRUE(arrow(-1, 0));
    EXPECT_EQ(caret(), 3u);
    ASSERT_TRUE(arrow(-1, 0));
    EXPECT_EQ(caret(), 1u);
    ASSERT_TRUE(arrow(1, 0));
    EXPECT_TRUE(container->deleteKeyPressedWithToolInCanvas(nullptr, *view).value_or(false));
    EXPECT_EQ(container->text(), u"ae\u0301");
    ASSERT_TRUE(arrow(1, 0));
    EXPECT_EQ(caret(), 3u);
    EXPECT_TRUE(container->deleteKeyPressedWithToolInCanvas(nullptr, *view).value_or(false));
    EXPECT_EQ(container->text(), u"a");
}

TEST_F(TextEditingMode, ProvisionalTextIsReplacedCommittedOrRemoved)
{
    enter();
    // Each call replaces the provisional text of the one before, so after k and ka only the last
    // character stands behind abc, marked as {3, 1}. The second argument places the selection
    // within the provisional text.
    container->setMarkedText(u"k", {1, 0}, {kNotFound, 0});
    container->setMarkedText(u"ka", {2, 0}, {kNotFound, 0});
    container->setMarkedText(u"\u304B", {1, 0}, {kNotFound, 0});
    EXPECT_EQ(container->text(), u"abc\u304B");
    EXPECT_TRUE(container->hasMarkedText());
    EXPECT_EQ(container->markedRange(), (MNTextRange{3, 1}));
    container->insertText(u"\u6F22\u5B57", {kNotFound, 0});
    EXPECT_EQ(container->text(), u"abc\u6F22\u5B57");
    EXPECT_FALSE(container->hasMarkedText());
    container->setMarkedText(u"zz", {2, 0}, {kNotFound, 0});
    container->setMarkedText(u"", {0, 0}, {kNotFound, 0});
    EXPECT_EQ(container->text(), u"abc\u6F22\u5B57");
    EXPECT_EQ(container->attributedSubstringForProposedRange({1, 2}), u"bc");
    EXPECT_EQ(container->attributedSubstringForProposedRange({4, 50}), u"\u5B57");
    EXPECT_EQ(container->characterIndexForPoint(Point(1, 1)), kNotFound);
}

TEST(TextEditingModeInView, InputMethodRectOfAnEmptyRangeAtTheEndIsTheLastLetter)
{
    documentcanvastest::CanvasFixture fixture(platform::Size(400, 300));
    auto object = MNTextObject::create(fixture.canvas);
    fixture.canvas->addObject(object);
    auto container = object->textContainer();
    container->setFont(texttest::shippedFont(40));
    container->setText(u"abc");
    object->setPosition(Point(200, 150));
    container->willEnterSingleObjectToolModeForCanvas(*fixture.view);
    container->setIsInSingleObjectToolMode(true);

    // The range {3, 0} covers no letter, yet an input method needs a place for its window, so the
    // box of the last letter answers. The expected box takes the same path: letter box, then
    // lettersTransform, then object space to view.
    const Rect r = container->firstRectForCharacterRange({3, 0});
    const Rect box = platform::rectApplyTransform(container->letters().back()->transformedLetterBoundingBox(),
                                                  container->lettersTransform());
    const auto layer = fixture.layer();
    ASSERT_TRUE(layer);
    const Point a = layer->convertObjectSpacePointToView(box.origin);
    const Point b = layer->convertObjectSpacePointToView(
        Point(box.origin.x + box.size.width, box.origin.y + box.size.height));
    // The conversion may flip an axis, so either corner can be the smaller one; min and abs give
    // the same rectangle in both cases.
    EXPECT_NEAR(r.origin.x, std::min(a.x, b.x), 1e-9);
    EXPECT_NEAR(r.origin.y, std::min(a.y, b.y), 1e-9);
    EXPECT_NEAR(r.size.width, std::abs(b.x - a.x), 1e-9);
    EXPECT_NEAR(r.size.height, std::abs(b.y - a.y), 1e-9);
    EXPECT_GT(r.size.width, 5);
    // A blank alone has no box.
    container->setText(u"a b");
    EXPECT_EQ(container->firstRectForCharacterRange({1, 1}), Rect(0, 0, 0, 0));
    container->willExitSingleObjectToolModeForCanvas(*fixture.view);
    container->setIsInSingleObjectToolMode(false);
}

TEST_F(TextEditingMode, TheCaretAfterATrailingBlankUsesTheBlanksOrigin)
{
    enter();
    container->insertText(u" ", {kNotFound, 0});
    ASSERT_EQ(container->letters().size(), 4u);
    EXPECT_TRUE(container->letters()[3]->isEmptyLetter());
    // Letters have indices 0 to 3, so 4 means after the last one. Once the break is typed the
    // caret is at 5, while the last letter, the blank, ends at 4.
    EXPECT_EQ(container->letterIndexForTextPosition(caret()), 4u);
    // A break typed at the end has no letter: the caret stands beyond the letters.
    EXPECT_TRUE(container->keyPressedWithToolWithModifiersInCanvas("\r", nullptr, 0, *view).value_or(false));
    EXPECT_GT(caret(), container->textPositionAfterLastLetter());
}

TEST_F(TextEditingMode, HoveringTheHoleOfAnOHighlightsNothing)
{
    setText(u"o");
    enter();
    const auto& letter = container->letters()[0];
    const Rect b = letter->transformedLetterBoundingBox();
    const Point centre(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2);
    hover(platform::pointApplyTransform(centre, object->maskTransform()));
    EXPECT_FALSE(container->letterUnderMouseInSingleObjectsToolMode());
    hover(pointOnLetter(0));
    EXPECT_EQ(container->letterUnderMouseInSingleObjectsToolMode(), letter);
    // Not over the canvas content: nothing is hovered.
    container->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(nullptr, pointOnLetter(0), 0, nullptr,
                                                                                       *view, nullptr);
    EXPECT_FALSE(container->letterUnderMouseInSingleObjectsToolMode());
}

TEST_F(TextEditingMode, ShiftRightMovesAPickedLetterTenScreenPointsWhateverTheRotation)
{
    for (float rotation : {0.0f, 30.0f, 90.0f}) {
        SCOPED_TRACE(rotation);
        // The same object is turned in each round, so the turns add up: 0, then 30, then 120
        // degrees.
        object->rotateByDelta(rotation);
        view->zoom = 2;
        enter();
        pick(1);
        const auto letter = container->letters()[1];
        EXPECT_FALSE(container->wantsTextInputClientMethodsCalled());
        const Point before = letter->offset();
        EXPECT_TRUE(arrow(1, 0, MNTextContainer::kShiftModifier));
        const Point after = letter->offset();
        const platform::AffineTransform t = container->lettersTransform();
        // Offsets are kept in the letters' own coordinates, so the change is run through the
        // transform without its shift. Ten screen points at zoom 2 are 5 canvas units. With a
        // quarter turn (a 0, b 1, c -1, d 0) the offset has to change by (0, -5), which comes out
        // as (5, 0).
        const Point moved(t.a * (after.x - before.x) + t.c * (after.y - before.y),
                          t.b * (after.x - before.x) + t.d * (after.y - before.y));
        EXPECT_NEAR(moved.x, 5, 1e-6);
        EXPECT_NEAR(moved.y, 0, 1e-6);
        EXPECT_EQ(caret(), 3u);
        leave();
        EXPECT_FALSE(container->selectedLetterInSingleObjectsToolMode());
    }
}

TEST_F(TextEditingMode, ALetterDragUndoesInOneStep)
{
    enter();
    pick(0);
    const auto letter = container->letters()[0];
    const Point start = pointOnLetter(0);
    // Every drag call names the same start, so the offset follows the whole distance: the last
    // call gives 15, where adding the steps up would give 28.
    for (double dx : {4.0, 9.0, 15.0})
        EXPECT_TRUE(container
                        ->mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
                            nullptr, start, Point(start.x + dx, start.y + 2), 0, layer, *view, nullptr)
                        .value_or(false));
    container->mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(nullptr, start, 0, layer, *view,
                                                                                     nullptr);
    EXPECT_FALSE(container->undoGroupHasBeenOpenedDraggingLetterInSingleObjectsMode());
    EXPECT_NEAR(letter->offset().x, 15, 1e-6);
    EXPECT_NEAR(letter->offset().y, 2, 1e-6);
    // One undo returns to (0, 0) and nothing is left to undo, so the three moves shared one group,
    // closed by the time the mouse is up.
    undo->undo();
    EXPECT_EQ(letter->offset(), Point(0, 0));
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(TextEditingMode, EscapePutsTheCaretAfterThePickedLetter)
{
    enter();
    pick(0);
    EXPECT_TRUE(container->escKeyPressedInCanvas(*view).value_or(false));
    // The caret was at 3 before the pick. Escape moves it behind letter 0, to 1, and drops the
    // letter, so a second press finds nothing to do and is declined.
    EXPECT_EQ(caret(), 1u);
    EXPECT_FALSE(container->selectedLetterInSingleObjectsToolMode());
    EXPECT_FALSE(container->escKeyPressedInCanvas(*view).value_or(true));
}

TEST_F(TextEditingMode, AClickBesideFirstDropsTheLetterThenLeaves)
{
    enter();
    pick(2);
    EXPECT_FALSE(container->shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(*view).value_or(true));
    EXPECT_FALSE(container->selectedLetterInSingleObjectsToolMode());
    EXPECT_TRUE(container->shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(*view).value_or(false));
}

TEST_F(TextEditingMode, KeysAndTextAreDeclinedWhileALetterIsPicked)
{
    enter();
    pick(0);
    container->insertText(u"x", {kNotFound, 0});
    container->setMarkedText(u"y", {0, 0}, {kNotFound, 0});
    EXPECT_FALSE(container->keyPressedWithToolWithModifiersInCanvas("\r", nullptr, 0, *view).value_or(true));
    EXPECT_FALSE(container->deleteKeyPressedWithToolInCanvas(nullptr, *view).value_or(true));
    EXPECT_EQ(container->text(), u"abc");
}

TEST_F(TextEditingMode, ThePickedLettersInspector)
{
    enter();
    EXPECT_TRUE(container->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view)->empty());
    pick(1);
    const auto groups = *container->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view);
    ASSERT_EQ(groups.size(), 2u);
    const auto letter = container->letters()[1];
    // The descriptions name the letter's properties by string, where the compiler cannot notice a
    // misspelt key. Each key is therefore asked of the letter itself; ValueEnabledKey may be
    // absent.
    std::size_t rows = 0;
    for (const auto& group : groups)
        for (const auto& row : *group.asDictionary()->at("GroupValueDescriptionProperties").asArray()) {
            const auto& d = *row.asDictionary();
            EXPECT_EQ(d.at("ValueTarget").objectAs<MNTextContainerLetter>(), letter);
            EXPECT_TRUE(letter->respondsToKey(*d.at("ValueTargetKey").asString())) << *d.at("ValueTargetKey").asString();
            if (auto enabled = d.find("ValueEnabledKey"); enabled != d.end()) {
                EXPECT_TRUE(letter->respondsToKey(*enabled->second.asString()));
            }
            ++rows;
        }
    EXPECT_EQ(rows, 9u);
    objectstest::expectEveryTextIsLocalized(groups, "picked letter");
    EXPECT_EQ(container->objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view)->size(), 1u);
    const auto actions = *container->availableToolActions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(*actions[0].asDictionary()->at("actionString").asString(), "resetAllLetterTransformProperties");
}

TEST_F(TextEditingMode, TheCaretBlinksOnTheMainRunLoopWhileTyping)
{
    enter();
    EXPECT_TRUE(container->hasCursorBlinkTimer());
    const bool phase = container->textInputClientCursorBlinkPhase();
    platform::RunLoop::main().runFor(0.35);
    // The phase is a plain yes or no, so it differs only after an odd number of flips: a change of
    // the blink interval or of the 0.35 seconds can break this check.
    EXPECT_NE(container->textInputClientCursorBlinkPhase(), phase);
    // A caret move shows it bright at once.
    ASSERT_TRUE(arrow(-1, 0));
    EXPECT_TRUE(container->textInputClientCursorBlinkPhase());
    // A picked letter stops the blinking without stopping the timer.
    pick(0);
    const bool picked = container->textInputClientCursorBlinkPhase();
    platform::RunLoop::main().runFor(0.35);
    EXPECT_EQ(container->textInputClientCursorBlinkPhase(), picked);
    leave();
    EXPECT_FALSE(container->hasCursorBlinkTimer());
}

} // namespace

namespace {

TEST(TextEditingModeInView, TheCanvasRunsTheModeAndForwardsTyping)
{
    documentcanvastest::CanvasFixture fixture(platform::Size(400, 300));
    auto object = MNTextObject::create(fixture.canvas);
    fixture.canvas->addObject(object);
    auto container = object->textContainer();
    container->setFont(texttest::shippedFont(40));
    container->setText(u"abc");

    // A click on the selected text without a drag starts the mode.
    object->selectedObjectHasBeenClickedInCanvasButNotMovedInCanvas(*fixture.view);
    ASSERT_TRUE(fixture.view->isInSingleObjectToolMode());
    EXPECT_EQ(fixture.view->objectForSingleObjectToolMode(),
              std::static_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(container));
    EXPECT_TRUE(container->isInSingleObjectToolMode());
    ASSERT_TRUE(fixture.view->currentTool());
    EXPECT_EQ(fixture.view->currentTool()->identifier(), "LetterEdit");
    EXPECT_TRUE(fixture.view->currentTool()->hidden());
    EXPECT_EQ(container->documentCanvasViewInSingleObjectToolMode(), fixture.view);
    EXPECT_TRUE(container->hasCursorBlinkTimer());
    // Typing reaches the container through the canvas's text input client.
    MNCanvasTextInputClient* client = fixture.view->textInputClient();
    // The client is a raw pointer to one of the container's base classes. It does not keep the
    // container alive; the local shared pointer does.
    ASSERT_EQ(client, static_cast<MNCanvasTextInputClient*>(container.get()));
    client->insertText(u"d", {kNotFound, 0});
    EXPECT_EQ(container->text(), u"abcd");

    // Leaving through the canvas has to take back what entering set up: the flag, the timer and
    // the container's link to the view.
    fixture.view->exitSingleObjectToolMode();
    EXPECT_FALSE(container->isInSingleObjectToolMode());
    EXPECT_FALSE(container->hasCursorBlinkTimer());
    EXPECT_FALSE(container->documentCanvasViewInSingleObjectToolMode());
}

} // namespace
