// The single-object tools mode: entering and leaving, the current tool, and the object getting
// presses, keys and deletes before the canvas.

#include "DocumentCanvasTestSupport.h"
#include "ToolsModeTestObject.h"

#include "core/modelbase/MNCanvasTextInputClient.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/UndoManager.h"

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Counts how often the view reports a change of mode, so a repeated enter or exit that should be
// silent shows up as a wrong count.
struct ModeDelegate : MNDocumentCanvasViewDelegate
{
    int enters = 0, exits = 0;
    void canvasDidEnterSingleObjectToolMode(MNDocumentCanvasView&) override { ++enters; }
    void canvasDidExitSingleObjectToolMode(MNDocumentCanvasView&) override { ++exits; }
};

// A tools-mode object that takes typed text while it asks for it.
class TypingRect : public ToolsModeRect, public MNCanvasTextInputClient
{
public:
    // Has three states: unset means no answer, which wantsTextInputClientMethodsCalled turns into
    // false.
    std::optional<bool> wantsText;
    std::u16string typed;
    std::optional<bool> wantsMacTextInputClientMethodsCalled() const override { return wantsText; }
    bool wantsTextInputClientMethodsCalled() const override { return wantsText.value_or(false); }
    void insertText(const std::u16string& text, MNTextRange) override { typed += text; }
    // From here on the overrides give empty answers: no marked text, empty ranges, no rectangle.
    // The tests only look at which client the view picks.
    void setMarkedText(const std::u16string&, MNTextRange, MNTextRange) override {}
    void unmarkText() override {}
    MNTextRange selectedRange() const override { return {0, 0}; }
    MNTextRange markedRange() const override { return {0, 0}; }
    bool hasMarkedText() const override { return false; }
    std::u16string attributedSubstringForProposedRange(MNTextRange) const override { return {}; }
    platform::Rect firstRectForCharacterRange(MNTextRange) const override { return {}; }
    std::size_t characterIndexForPoint(platform::Point) const override { return 0; }
};

// Two squares on one canvas: `object`, which can enter the mode, spans 100 to 200 in x, and the
// plain `other` 300 to 400. Both span 100 to 200 in y, so (150, 150) and (350, 150) are their
// centres.
struct ToolsMode : ::testing::Test
{
    CanvasFixture fixture{Size(500, 400), Size(1000, 800), false};
    // A reference into the fixture, so it has to be declared after it: members are initialised in
    // the order they are declared.
    std::shared_ptr<MNDocumentCanvasView>& view = fixture.view;
    std::shared_ptr<ToolsModeRect> object;
    std::shared_ptr<MNRectObject> other;
    std::shared_ptr<ModeDelegate> delegate = std::make_shared<ModeDelegate>();

    // The object is placed and given its fill before it joins the canvas, and it learns its view
    // before anything is selected. A failed assertion here keeps the test body from running on a
    // view that is still rebuilding.
    void SetUp() override
    {
        fixture.document->setUndoManager(std::make_shared<platform::UndoManager>());
        object = ToolsModeRect::make(fixture.canvas);
        compositortest::place(object, Rect(100, 100, 100, 100));
        compositortest::addFilter(object, ToleranceFillFilter::make(platform::Color::rgb(1, 0, 0), 0));
        fixture.canvas->addObject(object);
        object->canvasView = view;
        other = fixture.addShape<MNRectObject>(Rect(300, 100, 100, 100));
        view->addDelegate(delegate);
        platform::RunLoop::main().runUntilIdle();
        ASSERT_TRUE(waitForRebuilds(*view));
    }
    Point viewPoint(Point canvasPoint) const
    {
        return fixture.layer()->convertObjectSpacePointToView(canvasPoint);
    }
    // Press and release at the same view point with no drag between them. Tests that check the
    // state in mid-press call the view directly instead.
    void click(Point canvasPoint)
    {
        const auto p = viewPoint(canvasPoint);
        view->mouseDownAtPoint(p, 0, 1, nullptr);
        view->mouseUpAtPoint(p, 0, 1, nullptr, false);
    }
};

} // namespace

// With no narrowTo the selection of two survives entering. With it set, the selection shrinks to
// the object it names.
TEST_F(ToolsMode, EnteringWithTwoSelectedNarrowsOnlyWhenTheObjectNamesOne)
{
    view->setSelectedObjects({other, object});
    view->enterSingleObjectToolModeForObject(object);
    EXPECT_EQ(view->selectedObjects(), (MNBaseObjectList{other, object}));
    view->exitSingleObjectToolMode();

    object->narrowTo = object;
    view->setSelectedObjects({other, object});
    view->enterSingleObjectToolModeForObject(object);
    EXPECT_TRUE(view->isInSingleObjectToolMode());
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{object});
    EXPECT_EQ(view->requestedSingleObjectToolsMode(),
              MNDocumentCanvasViewSingleObjectToolsModeProtocol::kModeTextLetters);
    EXPECT_TRUE(object->flag);
    // Two because the first entry, without narrowing, was reported as well.
    EXPECT_EQ(delegate->enters, 2);

    // Entering twice and leaving twice are harmless.
    view->enterSingleObjectToolModeForObject(object);
    // Still 2: entering again for the same object while in the mode does not reach the object.
    EXPECT_EQ(object->entered, 2);
    view->exitSingleObjectToolMode();
    view->exitSingleObjectToolMode();
    EXPECT_EQ(object->exited, 2);
    EXPECT_EQ(delegate->exits, 2);
    EXPECT_FALSE(object->flag);
    EXPECT_FALSE(view->objectForSingleObjectToolMode());
    // Outside the mode the requested mode is 0, the same number as the path-points mode.
    EXPECT_EQ(view->requestedSingleObjectToolsMode(), 0);
    EXPECT_FALSE(view->isInSingleObjectToolMode());
}

// The first tool is chosen by identifier, not by position: "letters" is second in the list.
TEST_F(ToolsMode, TheFirstToolIsTheNamedOneAndTheSameToolTwiceDoesNotNotify)
{
    object->addTools({"pen", "letters", "kerning"});
    object->firstTool = "letters";
    view->setSelectedObjects({object});
    view->enterSingleObjectToolModeForObject(object);
    ASSERT_TRUE(view->currentTool());
    EXPECT_EQ(view->currentTool()->identifier(), "letters");
    EXPECT_EQ(view->currentTool()->object(), object);
    // Choosing the first tool on entering already counts as one change.
    EXPECT_EQ(object->toolChanges, 1);
    // tools[1] is "letters", which is current already, so the count stays at 1. The next call,
    // with "kerning", raises it to 2.
    view->setCurrentTool(object->tools[1]);
    EXPECT_EQ(object->toolChanges, 1);
    view->setCurrentTool(object->tools[2]);
    EXPECT_EQ(object->toolChanges, 2);
    view->exitSingleObjectToolMode();
    EXPECT_FALSE(view->currentTool());

    // A name that matches no tool selects none.
    object->firstTool = "eraser";
    view->setSelectedObjects({object});
    view->enterSingleObjectToolModeForObject(object);
    EXPECT_FALSE(view->currentTool());
}

// The point (350, 150) lies on `other`, so outside the mode this click would select it. Here the
// press can at most end the mode, and only if the object says so.
TEST_F(ToolsMode, WithoutToolsPressesGoToTheOrdinaryDispatchAndOnlyAskWhetherToLeave)
{
    object->offersTools = false;
    view->setSelectedObjects({object});
    view->enterSingleObjectToolModeForObject(object);
    EXPECT_FALSE(view->currentTool());
    click(Point(350, 150));
    EXPECT_TRUE(object->downs.empty());
    EXPECT_TRUE(view->isInSingleObjectToolMode());                // the object has no opinion
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{object}); // no object press in the mode

    object->exitOnPressElsewhere = true;
    // Not click(), because the mode and the exit flag are checked between press and release.
    const auto p = viewPoint(Point(350, 150));
    view->mouseDownAtPoint(p, 0, 1, nullptr);
    EXPECT_FALSE(view->isInSingleObjectToolMode());
    EXPECT_TRUE(view->mouseDownDidExitSingleObjectToolsMode());
    // The rest of that press does nothing.
    view->mouseDraggedToPoint(Point(p.x + 40, p.y), 0, 1, nullptr);
    view->mouseUpAtPoint(Point(p.x + 40, p.y), 0, 1, nullptr, false);
    EXPECT_EQ(other->transformedMaskRectWithAdditionalTransformToApply(std::nullopt).origin, Point(300, 100));
}

// Presses at the centre of `other`, but with a tool current. The tool gets each event once, and
// `other` is neither selected nor moved.
TEST_F(ToolsMode, TheCurrentToolTakesThePressInCanvasPointsBeforeTheObjectsUnderIt)
{
    object->addTools({"pen"});
    object->firstTool = "pen";
    view->setSelectedObjects({object});
    view->enterSingleObjectToolModeForObject(object);
    const auto p = viewPoint(Point(350, 150));
    view->mouseDownAtPoint(p, 0, 1, nullptr);
    view->mouseDraggedToPoint(viewPoint(Point(360, 150)), 0, 1, nullptr);
    view->mouseUpAtPoint(viewPoint(Point(360, 150)), 0, 1, nullptr, false);
    ASSERT_EQ(object->downs.size(), 1u);
    // The point went from canvas to view and back, so it is compared with a tolerance.
    EXPECT_NEAR(object->downs[0].x, 350, 1e-6);
    EXPECT_NEAR(object->downs[0].y, 150, 1e-6);
    ASSERT_EQ(object->drags.size(), 1u);
    EXPECT_NEAR(object->drags[0].x, 360, 1e-6);
    EXPECT_EQ(object->ups.size(), 1u);
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{object});
    EXPECT_EQ(other->transformedMaskRectWithAdditionalTransformToApply(std::nullopt).origin, Point(300, 100));
}

// The fixture sends no pointer event, so the first entry gives no notice. After
// mouseEnteredAtPoint the next entry gives exactly one.
TEST_F(ToolsMode, AHoverNoticeOnEnteringOnlyWhenThePointerIsOverTheView)
{
    object->addTools({"pen"});
    object->firstTool = "pen";
    view->setSelectedObjects({object});
    view->enterSingleObjectToolModeForObject(object);
    EXPECT_EQ(object->hovers, 0);
    view->exitSingleObjectToolMode();

    view->mouseEnteredAtPoint(viewPoint(Point(150, 150)), nullptr);
    view->setSelectedObjects({object});
    view->enterSingleObjectToolModeForObject(object);
    EXPECT_EQ(object->hovers, 1);
}

// A true answer from the object uses up the key and the mode stays. A false one makes the view
// leave the mode, and that still counts as handled. A third press, outside the mode, is not
// handled.
TEST_F(ToolsMode, EscapeAsksTheObjectFirstThenLeaves)
{
    view->setSelectedObjects({object});
    view->enterSingleObjectToolModeForObject(object);
    object->escAnswer = true;
    EXPECT_TRUE(view->handleESCKeyEvent());
    EXPECT_TRUE(view->isInSingleObjectToolMode());
    object->escAnswer = false;
    EXPECT_TRUE(view->handleESCKeyEvent());
    EXPECT_FALSE(view->isInSingleObjectToolMode());
    EXPECT_FALSE(view->handleESCKeyEvent());
}

// While the tool answers true the object stays on the canvas. Once it answers false, the same call
// deletes the selected object.
TEST_F(ToolsMode, DeleteGoesToTheToolFirst)
{
    object->addTools({"points"});
    object->firstTool = "points";
    view->setSelectedObjects({object});
    view->enterSingleObjectToolModeForObject(object);
    object->deleteAnswer = true;
    view->deleteSelection();
    EXPECT_EQ(object->deletes, 1);
    // The container tells whether the object is still on a canvas. The qualified name calls the
    // MNRectObject version directly.
    EXPECT_TRUE(object->MNRectObject::objectsContainer());
    object->deleteAnswer = false;
    view->deleteSelection();
    EXPECT_FALSE(object->MNRectObject::objectsContainer());
}

// Having tools is not enough for automatic entry; the object has to ask for it.
TEST_F(ToolsMode, SelectingEntersAutomaticallyOnlyWhenTheObjectAsks)
{
    object->addTools({"pen"});
    view->setSelectedObjects({object});
    EXPECT_FALSE(view->isInSingleObjectToolMode());
    // The selection is emptied first so that selecting the object again is a real change, now with
    // `automatic` set.
    view->setSelectedObjects({});
    object->automatic = true;
    view->setSelectedObjects({object});
    EXPECT_TRUE(view->isInSingleObjectToolMode());
    // A change that makes the object invalid for the mode ends it.
    object->stillValid = false;
    view->checkIfCanvasShouldExitSingleObjectToolModeBecauseOfChangeToObjects();
    EXPECT_FALSE(view->isInSingleObjectToolMode());
}

// Both clicks are sent with the same arguments. What differs is that the object is already
// selected when the second one comes.
TEST_F(ToolsMode, ASecondClickOnAnObjectThatEditsItselfEntersTheMode)
{
    click(Point(150, 150));
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{object});
    EXPECT_FALSE(view->isInSingleObjectToolMode());
    click(Point(150, 150));
    EXPECT_TRUE(view->isInSingleObjectToolMode());
    EXPECT_EQ(view->objectForSingleObjectToolMode(), object);
}

// A text client is given only when the mode is on, the object is a text client and it answers
// true. Each condition is missing once below.
TEST_F(ToolsMode, TypedTextReachesTheObjectOnlyWhileItAsksForIt)
{
    auto typing = std::make_shared<TypingRect>();
    typing->initWithObjectsContainerAndUniqueIdentifierIfAvailable(fixture.canvas, std::nullopt);
    fixture.canvas->addObject(typing);
    view->setSelectedObjects({typing});
    EXPECT_EQ(view->textInputClient(), nullptr);
    view->enterSingleObjectToolModeForObject(typing);
    EXPECT_EQ(view->textInputClient(), nullptr); // no answer counts as no
    typing->wantsText = true;
    // The client is a second base class of TypingRect, so its address can differ from the
    // object's. The cast gives the pointer the view should return.
    EXPECT_EQ(view->textInputClient(), static_cast<MNCanvasTextInputClient*>(typing.get()));
    view->exitSingleObjectToolMode();
    // wantsText is still true here, so it is leaving the mode that takes the client away.
    EXPECT_EQ(view->textInputClient(), nullptr);
    // An object that is no text client never gets typing.
    view->setSelectedObjects({object});
    view->enterSingleObjectToolModeForObject(object);
    EXPECT_EQ(view->textInputClient(), nullptr);
}
