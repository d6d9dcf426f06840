// The pattern editor on a real canvas view: its three handles on the pattern fill's object,
// what a drag of each does (a stretch never below 0.01, one undo step "Pattern Tools Mode" per
// drag), choosing and importing patterns, the tool action, and the end of the mode when its
// fill goes.

#include "tests/core/canvas/DocumentCanvasTestSupport.h"
#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/fills/MNFillWithPatternFilter.h"
#include "core/model/MNDocument.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/paint/MNPattern.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

using Adaptor = MNPatternSingleObjectToolsModeAdaptor;
using platform::Point;
using platform::Rect;

namespace {

// Scans the fill's property rows in order and returns the object stored under "ObjectForToolsMode"
// by the first row that has that key. Rows that are not dictionaries are skipped, and null comes
// back when no row has the key.
std::shared_ptr<Adaptor> adaptorOf(const MNBaseFilter& fill)
{
    for (const auto& row : fill.propertyEditDictionaries())
        if (const auto* dictionary = row.asDictionary())
            if (auto found = dictionary->find("ObjectForToolsMode"); found != dictionary->end())
                return found->second.objectAs<Adaptor>();
    return nullptr;
}

// A 40 x 20 tile.
std::shared_ptr<MNPattern> tilePattern()
{
    return MNPattern::initWithPatternImage(filltest::solidImage(40, 20, {0, 0, 255, 255}));
}

// Builds the whole scene in its constructor, so each test starts in the tool mode with an empty
// undo stack. The rect's origin is (100, 100), the phase 0 and both stretches 0.5, which puts the
// handles at (100, 100), (120, 100) and (100, 110).
struct PatternEditorCanvas : documentcanvastest::CanvasFixture {
    PatternEditorCanvas() : CanvasFixture({400, 300})
    {
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        rect = compositortest::makeShape<MNRectObject>(canvas, Rect(100, 100, 200, 100));
        fill = MNBaseFilter::createNewFilter<MNFillWithPatternFilter>();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
        // Set after the fill is added with its default values, so the 40 x 20 tile is the one
        // every expected length is worked out from.
        fill->setPattern(tilePattern());
        adaptor = adaptorOf(*fill);
        view->setSelectedObjects({rect});
        view->enterSingleObjectToolModeForObject(adaptor);
        // The run loop is drained before the stack is cleared; work still queued from the setup
        // could otherwise record a step later and spoil the counts.
        platform::RunLoop::main().runUntilIdle();
        document->undoManager()->removeAllActions();
    }
    std::shared_ptr<MNDocumentCanvasViewHandle> handle(const std::string& identifier)
    {
        // Brings the handles up to date first, because tests change the fill directly and ask for
        // a handle right after.
        view->updateHandles();
        // The adaptor is cast up to Object and from there dynamically across to the provider
        // interface the lookup takes.
        return view->findHandleForIdentifierForObject(
            identifier, std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(std::static_pointer_cast<platform::Object>(adaptor)));
    }
    // One drag of the handle to the canvas point, in three moves, as the canvas drives it.
    void drag(const std::string& identifier, Point to)
    {
        auto h = handle(identifier);
        // A failed ASSERT returns from drag alone; the calling test goes on to its own
        // expectations.
        ASSERT_TRUE(h) << identifier;
        // The begin and finish calls bracket all three moves, and the single undo step the tests
        // expect covers everything between them.
        adaptor->willBeginMovingHandle(h);
        // Taken once before the loop, since setPosition changes the handle's position. From x 120
        // to 180 the moves land on 140, 160 and 180; reading the position inside the loop would
        // compound the fractions.
        const Point from = h->position();
        for (int i = 1; i <= 3; ++i) {
            h->setPosition(Point(from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3));
            // The delta passed is zero, so the new stretch or phase has to come from the position
            // just set on the handle.
            adaptor->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
                h, Point(0, 0), false, false, false);
        }
        adaptor->didFinishMovingHandle(h);
        // Lets work queued by the drag finish before the test counts undo steps or undoes.
        platform::RunLoop::main().runUntilIdle();
    }
    std::shared_ptr<MNRectObject> rect;
    std::shared_ptr<MNFillWithPatternFilter> fill;
    std::shared_ptr<Adaptor> adaptor;
};

} // namespace

TEST(PatternEditor, ThreeHandlesStandOnTheAnchorAndOneTileAwayAlongEachAxis)
{
    PatternEditorCanvas editor;
    ASSERT_TRUE(editor.view->isInSingleObjectToolMode());
    EXPECT_EQ(editor.view->requestedSingleObjectToolsMode(), 4);
    EXPECT_EQ(editor.adaptor->associatedBaseObject(), editor.rect);
    // The phases are set on the fill itself, not through a drag, so the handles looked up below
    // must pick them up: (100 + 10, 100 + 5).
    editor.fill->setXPhase(10);
    editor.fill->setYPhase(5);
    const auto origin = editor.handle("originPoint");
    const auto x = editor.handle("xStretch");
    const auto y = editor.handle("yStretch");
    ASSERT_TRUE(origin && x && y);
    const Point anchor = origin->position();
    EXPECT_EQ(anchor, Point(110, 105));
    // Stretch 0.5 of a 40 x 20 tile: 20 wide, 10 high.
    EXPECT_EQ(x->position(), Point(130, 105));
    // Each stretch handle differs from the anchor on its own axis only: y is 105 + 0.5 * 20, while
    // x stays 110.
    EXPECT_EQ(y->position(), Point(110, 115));
    EXPECT_EQ(origin->type(), 0);
    EXPECT_EQ(x->type(), 9);
    EXPECT_FLOAT_EQ(x->rotation(), -90);
    EXPECT_FLOAT_EQ(y->rotation(), 180);
    // The stretch handles are tied to the anchor, with a connection shown to it; the anchor handle
    // itself shows none.
    EXPECT_EQ(x->relatedPosition(), anchor);
    EXPECT_TRUE(y->showRelatedPositionConnection());
    EXPECT_FALSE(origin->showRelatedPositionConnection());
    EXPECT_FLOAT_EQ(x->priority(), 100);
}

TEST(PatternEditor, ADragIsOneUndoStepAndAStretchDraggedPastTheAnchorGivesTheSmallestLength)
{
    PatternEditorCanvas editor;
    const auto undo = editor.document->undoManager();
    const auto count = undo->undoCount();
    editor.drag("xStretch", Point(180, 100)); // 80 from the anchor at 100: two tile widths
    EXPECT_EQ(undo->undoCount(), count + 1);
    EXPECT_EQ(undo->undoActionName(), "Pattern Tools Mode");
    EXPECT_DOUBLE_EQ(editor.fill->xStretch(), 2);
    // The drag passed through stretches 1 and 1.5 on its way to 2, and one undo goes back to the
    // value before the first move, not to 1.5.
    ASSERT_TRUE(undo->undo());
    EXPECT_DOUBLE_EQ(editor.fill->xStretch(), 0.5);

    // The target is 40 left of the anchor, which unclamped would be a stretch of -1. The length is
    // held at 0.01 and divided by the tile width: 0.01 / 40 = 0.00025.
    editor.drag("xStretch", Point(60, 100));
    EXPECT_NEAR(editor.fill->xStretch(), 0.01 / 40, 1e-12) << "0.01 long, never mirrored";
    // Here the target is level with the anchor, a length of exactly 0, and the same minimum
    // applies: 0.01 / 20 = 0.0005.
    editor.drag("yStretch", Point(100, 100));
    EXPECT_NEAR(editor.fill->yStretch(), 0.01 / 20, 1e-12);

    // The anchor moves the phase; the stretch handles follow it.
    editor.drag("originPoint", Point(130, 140));
    // The phase is the anchor's distance from the rect's origin at (100, 100).
    EXPECT_DOUBLE_EQ(editor.fill->xPhase(), 30);
    EXPECT_DOUBLE_EQ(editor.fill->yPhase(), 40);
    // The tiny stretch of the earlier drag is still in force, so the handle stands 40 * 0.00025 =
    // 0.01 right of the anchor at 130.
    EXPECT_NEAR(editor.handle("xStretch")->position().x, 130.01, 1e-9);
}

TEST(PatternEditor, ChoosingTheCurrentPatternRecordsNothingAndImportsBecomeCurrent)
{
    PatternEditorCanvas editor;
    const auto undo = editor.document->undoManager();
    const auto current = editor.fill->pattern();
    editor.adaptor->setCurrentPattern(current);
    // Drained before the check, so that a step recorded late would be seen too.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(undo->canUndo());

    // The tools panel offers one action, sent to the adaptor.
    const auto actions = editor.adaptor->availableToolActions();
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->size(), 1u);
    const auto* action = actions->front().asDictionary();
    ASSERT_TRUE(action);
    EXPECT_EQ(*action->at("title").asString(), "Import Pattern…");
    EXPECT_EQ(*action->at("actionString").asString(), "importPattern");
    EXPECT_EQ(action->at("target").asObject(), editor.adaptor);

    // Without an import block nothing happens; a cancelled import changes nothing.
    editor.adaptor->importPattern();
    // The block captures this by reference and reads it at each import: null stands for a
    // cancelled import now, and assigning a tile later needs no second block.
    std::shared_ptr<MNPattern> offered;
    editor.adaptor->setImportImageAsPatternBlock([&](const Adaptor::PatternCompletion& done) { done(offered); });
    editor.adaptor->importPattern();
    EXPECT_EQ(editor.fill->pattern(), current);
    EXPECT_FALSE(undo->canUndo());
    // An imported pattern becomes the fill's, through the action the panel sends.
    offered = tilePattern();
    // Uses the same string that the action row lists as its actionString, so the row and the
    // dispatch by name have to agree.
    ASSERT_TRUE(editor.adaptor->performAction("importPattern"));
    EXPECT_EQ(editor.fill->pattern(), offered);
    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(editor.fill->pattern(), current);
}

TEST(PatternEditor, RemovingTheFillEndsTheModeAndAClickBesideTheHandlesLeavesIt)
{
    PatternEditorCanvas editor;
    // The answer is optional; the fallbacks here and below are the failing values, so no answer
    // fails the test as well.
    EXPECT_TRUE(editor.adaptor->shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(*editor.view).value_or(false));
    // Starts as true so that the check for false proves the call wrote to it.
    bool outside = true;
    EXPECT_TRUE(editor.adaptor->showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(*editor.view, &outside));
    EXPECT_FALSE(outside);
    editor.rect->filterCollection()->removeFilter(editor.fill);
    // The mode is expected to have ended once the run loop has gone idle after the removal, so the
    // checks wait for that.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(editor.adaptor->isStillValidForSingleObjectToolModeForCanvas(*editor.view).value_or(true));
    EXPECT_FALSE(editor.view->isInSingleObjectToolMode());
}
