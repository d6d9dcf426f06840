// The styles panel follows the selection: which rows, which placeholder, how high, when it
// rebuilds, how rows arrive and leave, and how a header drag reorders the style with undo.

#include "app/inspector/PropertyEditorView.h"
#include "app/panels/ContainerView.h"
#include "app/panels/PlaceholderView.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "app/panels/StylesContentViewSubViewsContainerView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/filters/MNFilterCollection.h"
#include "core/filters/MNFilterCollectionsContainer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/UndoManager.h"
#include "tests/app/panels/StylesPanelTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>

namespace stylestest {
namespace {

using Strings = std::vector<std::string>;

// An empty subclass whose only use is to name the suite. Set-up, teardown, pointer input and the
// row lookups come from the shared fixture, so a change there reaches the tests in this file.
class StylesPanel : public StylesPanelTest {};

TEST_F(StylesPanel, WithoutSelectionItShowsNoRowsHiddenBarsAndTheNoSelectionPlaceholder)
{
    // The rectangle has a style but is never selected, so a panel that followed the canvas instead
    // of the selection would show row A here and fail.
    addRectangle({PanelTestFilter::make("A")});
    showPanel();
    EXPECT_TRUE(panel()->subviews().empty());
    EXPECT_FALSE(panel()->sharedFilterCollectionBarIsVisible());
    EXPECT_FALSE(panel()->addFilterViewIsVisible());
    EXPECT_EQ(placeholder(), coreText("_StylesContentView_NoObjectsSelectedPlaceholder"));
    ASSERT_TRUE(panel()->placeholderView());
    EXPECT_EQ(panel()->placeholderView()->message(), coreText("_StylesContentView_NoObjectsSelectedPlaceholder"));
    // With no rows, the height asked for is the placeholder's 91. The embedded test further down
    // finds the same 91 in the height of its host.
    EXPECT_EQ(panel()->requiredSizeForCompleteContentForWidth(320).height(), 91);
    EXPECT_EQ(panel()->rectForPlaceholderString(), panel()->rect());
    // This height counts rows and their margins but not the placeholder, so it stays 0 although
    // the panel asks for 91.
    EXPECT_EQ(panel()->latestContentHeight(), 0);
}

TEST_F(StylesPanel, PlaceholdersAndRowsFollowWhatTheSelectionUses)
{
    auto a = PanelTestFilter::make("A"), b = PanelTestFilter::make("B");
    auto plain = addRectangle();
    auto first = addRectangle({a});
    auto second = addRectangle({b});
    // Making the shared style from the first rectangle also puts that rectangle on it. The case
    // {first, third} depends on this: it expects row A and no placeholder, which needs both
    // objects to use one collection.
    auto shared = canvas->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(first);
    auto third = addRectangle();
    third->setFilterCollection(shared);
    showPanel();

    // A case without a placeholder key expects no placeholder view at all, not just an empty text.
    struct Case {
        std::vector<std::shared_ptr<MNRectObject>> selection;
        std::optional<std::string> placeholderKey;
        Strings titles;
    };
    // The cases run on one panel in this order, so each also proves that the previous state is
    // gone: {first, third} must replace the placeholder of {first, second} with row A, and the
    // empty selection must take that row away again.
    const std::vector<Case> cases{
        {{plain}, "_StylesContentView_NoStylesPresentPlaceholder", {}},
        {{second}, std::nullopt, {"B"}},
        {{first, second}, "_StylesContentView_MultipleObjectsSelectedPlaceholder", {}},
        {{first, third}, std::nullopt, {"A"}},
        {{}, "_StylesContentView_NoObjectsSelectedPlaceholder", {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        select(cases[i].selection);
        EXPECT_EQ(rowTitles(), cases[i].titles) << "case " << i;
        // The table holds keys and the text is looked up here, so the expectation follows the
        // localized strings. A missing key stays nullopt and is compared as "no placeholder".
        const auto expected = cases[i].placeholderKey ? std::optional(coreText(cases[i].placeholderKey->c_str())) : std::nullopt;
        EXPECT_EQ(placeholder(), expected) << "case " << i;
        EXPECT_EQ(panel()->placeholderView() != nullptr, expected.has_value()) << "case " << i;
    }

    // Two objects on one shared style: its rows, and a change of its filters rebuilds.
    select({first, third});
    // Read after the selection has changed, because selecting may rebuild too and only the change
    // to the style should be counted.
    const int rebuilds = panel()->rebuildCount();
    shared->addFilterWithoutAssigningNewDefaultValues(PanelTestFilter::make("C"));
    // The rebuild is deferred to the end of the pass, so the count and the titles would still be
    // the old ones without this call. C was added last and therefore stands above A.
    endPass();
    EXPECT_EQ(panel()->rebuildCount(), rebuilds + 1);
    EXPECT_EQ(rowTitles(), (Strings{"C", "A"}));
}

TEST_F(StylesPanel, RowsShowTheLastFilterOnTopAndTouchEachOther)
{
    auto rect = addRectangle({PanelTestFilter::make("A"), PanelTestFilter::make("B"), PanelTestFilter::make("C")});
    showPanel();
    select({rect});
    ASSERT_EQ(rowTitles(), (Strings{"C", "B", "A"}));
    // Rows start 8 below the top of their container and follow without gaps. With three rows of
    // 100 the tops are 8, 108 and 208, and y ends at 308, the bottom edge of the last row.
    int y = 8;
    for (auto* row : rows()) {
        EXPECT_EQ(row->geometry().top(), y);
        EXPECT_EQ(row->geometry().height(), row->requiredHeightForWidth(panel()->widthForSubViews()));
        EXPECT_EQ(row->geometry().width(), panel()->widthForSubViews());
        y += row->geometry().height();
    }
    // A rectangle takes fills, so the add-filter bar stands above the rows and counts.
    ASSERT_TRUE(panel()->addFilterViewIsVisible());
    const int addBar = StylesContentView::kAddFilterBarHeight;
    EXPECT_EQ(panel()->latestContentHeight(), y + 8 + addBar);
    EXPECT_TRUE(panel()->isFirstSubView(rows().front()));
    EXPECT_TRUE(panel()->isLastSubView(rows().back()));
    EXPECT_FALSE(panel()->isLastSubView(rows().front()));
    // The row container scrolls inside the panel and is exactly as high as the content.
    ASSERT_TRUE(panel()->subViewsScrollView());
    // The add-filter bar is left out here because it stands above the scroll view and not in the
    // scrolled container. Only the 8 below the last row is added, so rows of 100 give 316.
    EXPECT_EQ(panel()->subViewsContainerView()->height(), y + 8);
    EXPECT_EQ(panel()->subViewsScrollView()->geometry().top(), StylesContentView::kSharedFilterCollectionBarHeight + addBar);
    // Here y - 8 is the sum of the row heights and 16 is the margin above and below them: for y =
    // 308 that is 300 + 16, the container's 316. The shared style bar enters with its counted
    // height, a constant separate from the height used to place the scroll view.
    EXPECT_EQ(panel()->requiredSizeForCompleteContentForWidth(panel()->widthForSubViews()).height(),
              StylesContentView::kSharedFilterCollectionBarCountedHeight + addBar + (y - 8) + 16);
}

TEST_F(StylesPanel, RowsAreReusedAcrossRebuildsAndAParameterChangeDoesNotRebuild)
{
    auto a = PanelTestFilter::make("A");
    auto rect = addRectangle({a, PanelTestFilter::make("B")});
    showPanel();
    select({rect});
    const auto before = panel()->subviews();
    // The bottom row belongs to A, the filter whose parameters change next, so this is the row in
    // which needlessly remade editors would show up in the count.
    const std::int64_t editorsMade = rows().back()->propertyEditorView()->numberOfCreatedEditors();
    const int rebuilds = panel()->rebuildCount();
    // Both values differ from the filter's defaults, 4 and (3, -3), so the setters make real
    // changes and the unchanged rebuild count means something.
    a->setRadius(17);
    a->setOffset(platform::Point(1, 2));
    endPass();
    EXPECT_EQ(panel()->rebuildCount(), rebuilds);
    // Forces a rebuild with the same filters. Only then does the comparison below test reuse: the
    // list must hold the same row objects in the same order, and A's row must not have created
    // further editors.
    panel()->rebuild();
    EXPECT_EQ(panel()->subviews(), before);
    EXPECT_EQ(rows().back()->propertyEditorView()->numberOfCreatedEditors(), editorsMade);
}

TEST_F(StylesPanel, AHundredChangesInOnePassRebuildOnce)
{
    auto rect = addRectangle({PanelTestFilter::make("A")});
    showPanel();
    select({rect});
    const int rebuilds = panel()->rebuildCount();
    auto style = rect->filterCollection();
    // Fifty additions and fifty removals make the hundred changes, and the style ends with just A
    // again. One rebuild is still expected, since the panel reacts to the changes and not to the
    // net difference.
    for (int i = 0; i < 50; ++i) {
        auto filter = PanelTestFilter::make("F" + std::to_string(i));
        style->addFilterWithoutAssigningNewDefaultValues(filter);
        style->removeFilter(filter);
    }
    EXPECT_EQ(panel()->rebuildCount(), rebuilds) << "nothing before the pass ends";
    endPass();
    EXPECT_EQ(panel()->rebuildCount(), rebuilds + 1);
    // A second pass without changes shows that the request was used up and that the rebuild does
    // not schedule another one.
    endPass();
    EXPECT_EQ(panel()->rebuildCount(), rebuilds + 1);
}

TEST_F(StylesPanel, AFilterAddedThroughTheModelSlidesInAndARemovedOneFadesOutBeforeItsTeardown)
{
    auto a = PanelTestFilter::make("A");
    auto rect = addRectangle({a});
    showPanel();
    select({rect});
    // Switched on only after the first row is in place, so that A's own arrival neither animates
    // nor enters the group count read next.
    setAnimations(true);
    const int groups = panel()->animationGroupsOpened();
    auto b = PanelTestFilter::make("B");
    rect->filterCollection()->addFilterWithoutAssigningNewDefaultValues(b);
    endPass();
    EXPECT_EQ(panel()->animationGroupsOpened(), groups + 1);
    auto* arriving = rowFor(b);
    ASSERT_TRUE(arriving);
    EXPECT_EQ(arriving->geometry().left(), StylesContentView::kSlideInDistance) << "starts 75 points to the right";
    auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(arriving->graphicsEffect());
    ASSERT_TRUE(effect);
    // A bound instead of exactly zero, so the check holds even when the fade has already begun by
    // the time it runs.
    EXPECT_LT(effect->opacity(), 0.2);
    // The model frame is the row's final place and is set at once, while the geometry is what the
    // animation moves. Code that needs the layout during a slide has to read the model frame.
    EXPECT_EQ(arriving->modelFrame().left(), 0);
    // Waits for both ends of the arrival, the place reached and the opacity effect removed. The
    // two checks after it repeat the conditions so that a timeout tells which one was missing.
    EXPECT_TRUE(waitUntil([&] { return arriving->geometry() == arriving->modelFrame() && !arriving->graphicsEffect(); }));
    EXPECT_EQ(arriving->geometry(), arriving->modelFrame());
    EXPECT_EQ(arriving->graphicsEffect(), nullptr) << "opaque again";

    // A guarded pointer, because the row may be deleted while the test waits and a plain pointer
    // would then dangle.
    QPointer<StylesContentViewBaseSubView> leaving(rowFor(a));
    rect->filterCollection()->removeFilter(a);
    endPass();
    // The row leaves the list of rows as soon as the pass ends. During its fade it is found only
    // among the leaving subviews, so the titles never include it.
    EXPECT_EQ(rowTitles(), Strings{"B"});
    ASSERT_TRUE(leaving);
    EXPECT_FALSE(leaving->isTornDown()) << "still fading out";
    EXPECT_EQ(panel()->leavingSubviews().size(), 1u);
    EXPECT_TRUE(waitUntil([&] {
        // Delivers pending deferred deletions, so a row handed to deleteLater really disappears
        // during the wait. A null pointer and a torn down row both count as finished.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return (!leaving || leaving->isTornDown()) && panel()->leavingSubviews().empty();
    }));
    EXPECT_TRUE(!leaving || leaving->isTornDown());
    EXPECT_TRUE(panel()->leavingSubviews().empty());
}

TEST_F(StylesPanel, WithTheAnimationPreferenceOffRowsTakeTheirPlacesAtOnce)
{
    auto rect = addRectangle({PanelTestFilter::make("A")});
    showPanel();
    select({rect});
    const int groups = panel()->animationGroupsOpened();
    auto b = PanelTestFilter::make("B");
    rect->filterCollection()->addFilterWithoutAssigningNewDefaultValues(b);
    endPass();
    EXPECT_EQ(panel()->animationGroupsOpened(), groups);
    // B is the last filter and so takes the top place, x 0 and y 8, in the same pass, with no
    // slide from the right and no opacity effect.
    EXPECT_EQ(rowFor(b)->geometry(), QRect(0, 8, panel()->widthForSubViews(), rowFor(b)->modelFrame().height()));
    EXPECT_EQ(rowFor(b)->graphicsEffect(), nullptr);
    QPointer<StylesContentViewBaseSubView> removed(rowFor(b));
    rect->filterCollection()->removeFilter(b);
    endPass();
    // Without a fade the teardown happens within the pass, yet the object must still exist at this
    // point: teardown and deletion are separate steps.
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->isTornDown());
}

TEST_F(StylesPanel, DraggingTheBottomRowUpPastTheMiddleAboveMovesItsFilterAndBackMovesItBack)
{
    auto a = PanelTestFilter::make("A"), b = PanelTestFilter::make("B"), c = PanelTestFilter::make("C");
    auto rect = addRectangle({a, b, c});
    showPanel();
    select({rect});
    auto style = rect->filterCollection();
    auto* bottom = rowFor(a);
    auto* middle = rowFor(b);
    // Kept by value before the drag, because the row's model frame changes once the order does and
    // the drag targets below are computed from the old place.
    const QRect middleFrame = middle->modelFrame();
    const QPoint grab(150, 12);
    press(bottom, grab);
    EXPECT_TRUE(bottom->mouseIsDownInTitle());
    // Up to just below the middle of B's row: nothing moves yet.
    const int belowMiddle = middleFrame.top() + middleFrame.height() / 2 + 4;
    // Pointer positions are given in the row's own coordinates and the row moves with the pointer,
    // so its y has to be read again for each drag. If B's row spans 100 to 200 and A's row starts
    // at 200, the target 154 is -46 in A's row.
    dragTo(bottom, QPoint(grab.x(), belowMiddle - bottom->y()));
    EXPECT_TRUE(bottom->isCurrentlyMovingByUser());
    EXPECT_EQ(style->filters(), (MNFilterCollection::FilterList{a, b, c}));
    // Past the middle: A moves one index up.
    const int aboveMiddle = middleFrame.top() + middleFrame.height() / 2 - 4;
    // After the first drag the row's top is 154 - 12 = 142 in that example, so the new target 146
    // is 4 in its coordinates. The filters change during the drag, not on release.
    dragTo(bottom, QPoint(grab.x(), aboveMiddle - bottom->y()));
    EXPECT_EQ(style->filters(), (MNFilterCollection::FilterList{b, a, c}));
    // Ends the pass between the two moves. This rebuilds the rows in their new order and closes
    // the undo group; without it both moves would share a group and the single undo steps checked
    // at the end would fail.
    endPass();
    EXPECT_EQ(rowTitles(), (Strings{"C", "A", "B"}));
    EXPECT_TRUE(bottom->isCurrentlyMovingByUser()) << "the dragged row keeps following the pointer";
    // The grabbed point stays under the pointer: its offset of 12 inside the row is subtracted
    // from the pointer's position, so 146 puts the top at 134, whatever place the new order
    // assigns.
    EXPECT_EQ(bottom->geometry().top(), aboveMiddle - grab.y());
    // B's row now sits below: dragging back past its middle moves A back.
    const QRect movedFrame = middle->modelFrame();
    EXPECT_GT(movedFrame.top(), middleFrame.top());
    dragTo(bottom, QPoint(grab.x(), movedFrame.top() + movedFrame.height() / 2 + 4 - bottom->y()));
    EXPECT_EQ(style->filters(), (MNFilterCollection::FilterList{a, b, c}));
    release(bottom, QPoint(grab.x(), 30));
    endPass();
    EXPECT_FALSE(bottom->isCurrentlyMovingByUser());
    EXPECT_EQ(rowTitles(), (Strings{"C", "B", "A"}));
    EXPECT_EQ(bottom->geometry(), bottom->modelFrame()) << "back in its place";

    // Each move was one step of its own.
    const auto& undo = document->undoManager();
    // The first undo takes back the later move and gives {b, a, c}, the second gives the starting
    // order, and the redo repeats only the first move.
    undo->undo();
    EXPECT_EQ(style->filters(), (MNFilterCollection::FilterList{b, a, c}));
    undo->undo();
    EXPECT_EQ(style->filters(), (MNFilterCollection::FilterList{a, b, c}));
    undo->redo();
    EXPECT_EQ(style->filters(), (MNFilterCollection::FilterList{b, a, c}));
}

TEST_F(StylesPanel, AMoveTheStyleRefusesChangesNothing)
{
    auto a = PanelTestFilter::make("A"), b = PanelTestFilter::make("B");
    // The filter then accepts a position only with no filter before it. Moving A up would give {b,
    // a}, where B comes before it, so the style has to refuse.
    a->mustStayAtTheBottom = true;
    auto rect = addRectangle({a, b});
    showPanel();
    select({rect});
    auto* bottom = rowFor(a);
    const QRect top = rowFor(b)->modelFrame();
    const auto magic = rect->filterCollection()->currentMagicNumber();
    press(bottom, QPoint(100, 10));
    // Four below the top of B's row is past its middle, so the drag does ask for the move and the
    // refusal is what gets tested. The row goes on following the pointer all the same.
    dragTo(bottom, QPoint(100, top.top() + 4 - bottom->y()));
    EXPECT_TRUE(bottom->isCurrentlyMovingByUser());
    EXPECT_EQ(rect->filterCollection()->filters(), (MNFilterCollection::FilterList{a, b}));
    EXPECT_EQ(rect->filterCollection()->currentMagicNumber(), magic) << "the style did not change at all";
    release(bottom, QPoint(100, 10));
    endPass();
    EXPECT_EQ(rowTitles(), (Strings{"B", "A"}));
}

TEST_F(StylesPanel, ADraggedRowStopsAtTheTopAndAtTheContainersHeightLessTheHeader)
{
    auto rect = addRectangle({PanelTestFilter::make("A"), PanelTestFilter::make("B")});
    showPanel();
    select({rect});
    auto* row = rows().front();
    press(row, QPoint(100, 10));
    // The target is -500 in the container, converted with the row's y. The row stops at 0 instead
    // of leaving the container.
    dragTo(row, QPoint(100, -500 - row->y()));
    EXPECT_EQ(row->geometry().top(), 0);
    dragTo(row, QPoint(100, 5000));
    // The lowest place leaves just the header inside the container, so a dragged row can always be
    // seen and grabbed again.
    EXPECT_EQ(row->geometry().top(), panel()->subViewsContainerView()->height() - StylesContentViewBaseSubView::kTitleHeight);
    release(row, QPoint(100, 10));
}

TEST_F(StylesPanel, PressesOutsideTheHeaderDoNotDrag)
{
    auto rect = addRectangle({PanelTestFilter::make("A"), PanelTestFilter::make("B")});
    showPanel();
    select({rect});
    auto* row = rows().front();
    const QRect before = row->geometry();
    // A point 30 down lies below the header, while the dragging tests press at 10 or 12. The press
    // must not start a move, even though the pointer then travels 170.
    press(row, QPoint(10, 30));
    dragTo(row, QPoint(10, 200));
    EXPECT_FALSE(row->isCurrentlyMovingByUser());
    EXPECT_EQ(row->geometry(), before);
    release(row, QPoint(10, 200));
}

TEST_F(StylesPanel, TheEmbeddedPanelHasNoScrollViewAndItsHostFollowsItsHeight)
{
    auto rect = addRectangle({PanelTestFilter::make("A"), PanelTestFilter::make("B")});
    showPanel(true);
    EXPECT_EQ(panel()->className(), "EmbeddedNonScrollingStylesContentView");
    EXPECT_EQ(panel()->subViewsScrollView(), nullptr);
    EXPECT_TRUE(panel()->principalBackgroundColor().has_value());
    // The host's title takes 24 and the container gets the 91 that the panel asks for when nothing
    // is selected.
    EXPECT_EQ(host->height(), 24 + 91);
    select({rect});
    const int expected = int(host->container()->combinedRequiredHeightForCompleteContentOfContentViewsForWidth(host->width()).height());
    EXPECT_EQ(host->height(), 24 + expected);
    ASSERT_TRUE(panel()->addFilterViewIsVisible());
    // The embedded panel has no scroll view, so its full content counts: both bars, the two rows
    // and the margins of 8 above and below.
    EXPECT_EQ(expected, StylesContentView::kSharedFilterCollectionBarCountedHeight + StylesContentView::kAddFilterBarHeight +
                            int(rows()[0]->requiredHeightForWidth(host->width()) + rows()[1]->requiredHeightForWidth(host->width())) +
                            16);
    const int resizes = host->resizes();
    rect->filterCollection()->addFilterWithoutAssigningNewDefaultValues(PanelTestFilter::make("C"));
    endPass();
    // Only an increase is required, as the host may be resized more than once while the new row is
    // laid out.
    EXPECT_GT(host->resizes(), resizes);
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_GT(host->height(), 24 + expected);
}

TEST_F(StylesPanel, AStyleOfHundredsOfFiltersGetsARowEachAndScrolls)
{
    std::vector<std::shared_ptr<MNBaseFilter>> filters;
    for (int i = 0; i < 300; ++i)
        filters.push_back(PanelTestFilter::make("F" + std::to_string(i)));
    auto rect = addRectangle(filters);
    showPanel();
    select({rect});
    // Every filter has a row object of its own, including those scrolled out of sight.
    EXPECT_EQ(rows().size(), 300u);
    EXPECT_GT(panel()->subViewsContainerView()->height(), panel()->subViewsScrollView()->viewport()->height());
    EXPECT_TRUE(panel()->subViewsScrollView()->verticalScrollBar()->isVisible());
    // Rows are as wide as the viewport and not as the panel, so the scroll bar does not cover
    // them.
    EXPECT_EQ(rows().front()->width(), panel()->subViewsScrollView()->viewport()->width());
}

} // namespace
} // namespace stylestest
