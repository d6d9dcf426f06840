// The panel kit offscreen: button bar layout, placeholder fade, container tabs.

#include "app/panels/ButtonBar.h"
#include "app/panels/ButtonBarItemView.h"
#include "app/panels/ContainerView.h"
#include "app/panels/ContainerViewContentViewSelectionView.h"
#include "app/panels/ContainerViewRolloverTargetView.h"
#include "app/color/PanelGeometry.h"
#include "app/panels/PlaceholderView.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtTestApplication.h"
#include "tests/app/mainwindow/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Widgets need a QApplication, and ContainerView builds its panels from registered class names, so
// both are set up here before a test body runs. SetUp runs again for the next test, so registering
// the same names repeatedly has to be harmless.
class PanelKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        mondreltest::ensureQtApplication();
        paneltest::registerTestPanels();
    }
};

// Equal minimum and maximum widths pin the view's width, so the expected positions don't depend on
// the font or the title. The alignment values used here are 0 for left, 1 for centre and 2 for
// right.
std::shared_ptr<ButtonBarItem> fixedItem(const std::string& identifier, double width, int alignment)
{
    auto item = ButtonBarItem::initWithIdentifier(identifier);
    item->setMinWidth(width);
    item->setMaxWidth(width);
    item->setAlignment(alignment);
    return item;
}

TEST(PanelGeometry, FlipRectTurnsYUpFramesIntoWidgetFrames)
{
    // The new y is container height minus y minus rect height: 300 - 0 - 32 = 268. x and the size
    // stay as they are.
    EXPECT_EQ(flipRect(platform::Rect(0, 0, 100, 32), 300), QRect(0, 268, 100, 32));
    // A frame with equal margins above and below maps to itself: 32 - 4 - 24 = 4.
    EXPECT_EQ(flipRect(platform::Rect(8, 4, 40, 24), 32), QRect(8, 4, 40, 24));
    // The same sum undoes the flip: 300 - 268 - 32 = 0.
    EXPECT_EQ(unflipRect(QRect(0, 268, 100, 32), 300), platform::Rect(0, 0, 100, 32));
}

TEST_F(PanelKit, ButtonBarPlacesItsGroups)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, int>> items; // width, alignment
        int barWidth;
        std::vector<int> expectedX; // -1: hidden
    };
    // The bar keeps 8 points at both ends and 12 between items. Left items: 8, then 8 + 40 + 12 =
    // 60, then 60 + 50 + 12 = 122. Centred: (400 - 100) / 2 = 150. Beside a left group ending at
    // 168 the centre item takes the middle of the room from 180 to 392: 286 - 50 = 236. From the
    // right: 400 - 8 - 40 = 352, then 352 - 12 - 50 = 290. In the last row the gap from 168 to 242
    // is 74, too little for 100.
    const std::vector<Case> cases{
        {"three left items", {{40, 0}, {50, 0}, {60, 0}}, 400, {8, 60, 122}},
        {"one centre item", {{100, 1}}, 400, {150}},
        {"centre item between a wide left group", {{160, 0}, {100, 1}}, 400, {8, 236}},
        {"the first right item is the rightmost", {{40, 2}, {50, 2}}, 400, {352, 290}},
        {"a centre item that does not fit is hidden", {{160, 0}, {100, 1}, {150, 2}}, 400, {8, -1, 242}},
    };
    for (const auto& c : cases) {
        ButtonBar bar;
        bar.resize(c.barWidth, 32);
        ButtonBarItemList items;
        for (std::size_t i = 0; i < c.items.size(); ++i)
            items.push_back(fixedItem("item" + std::to_string(i), c.items[i].first, c.items[i].second));
        // Builds the views within this call, so they can be looked up right below without running
        // the event loop; setItems would put that off.
        bar.setItemsAndRebuildWithoutDelay(items);
        bar.show();
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto* view = bar.findViewForItem(items[i]);
            ASSERT_NE(view, nullptr) << c.name;
            // A hidden item still has its view, which is why the lookup above must succeed even
            // for -1 and hiding is checked on the view itself.
            if (c.expectedX[i] < 0) {
                EXPECT_TRUE(view->isHidden()) << c.name << " item " << i;
                continue;
            }
            EXPECT_FALSE(view->isHidden()) << c.name << " item " << i;
            EXPECT_EQ(view->geometry().x(), c.expectedX[i]) << c.name << " item " << i;
            // 4 points from the top and the bottom.
            EXPECT_EQ(view->geometry().y(), 4) << c.name;
            EXPECT_EQ(view->geometry().height(), 24) << c.name;
        }
    }
}

TEST_F(PanelKit, ButtonBarCondensesWhenTooNarrow)
{
    ButtonBar bar;
    auto iconAndTitle = ButtonBarItem::initWithIdentifier("both");
    QPixmap icon(18, 18);
    icon.fill(Qt::black);
    iconAndTitle->setIcon(icon);
    iconAndTitle->setTitle("A rather long title");
    auto titleOnly = ButtonBarItem::initWithIdentifier("title");
    titleOnly->setTitle("Only a title");
    bar.resize(600, 32);
    // Qt holds back the resize event of a hidden widget until it is shown. With the bar shown
    // first, the later resize to 60 takes effect at once.
    bar.show();
    bar.setItemsAndRebuildWithoutDelay({iconAndTitle, titleOnly});
    auto* both = bar.findViewForItem(iconAndTitle);
    auto* title = bar.findViewForItem(titleOnly);
    EXPECT_FALSE(both->shouldShowCondensed());
    // Wider than the 18 point icon plus 4 more, so the title must have been given room too.
    EXPECT_GT(both->width(), 18 + 4);

    // A resize alone has to switch the items over; no rebuild is asked for here.
    bar.resize(60, 32);
    EXPECT_TRUE(both->shouldShowCondensed());
    // Condensed, the view is exactly as wide as its icon, and the title moves to the tool tip so
    // that it can still be read.
    EXPECT_EQ(both->width(), 18);
    EXPECT_EQ(both->toolTip(), "A rather long title");
    // A title-only item keeps its title.
    EXPECT_GT(title->width(), 16);
}

TEST_F(PanelKit, ButtonBarRebuildsOnceForABurstOfChanges)
{
    ButtonBar bar;
    bar.resize(300, 32);
    auto a = fixedItem("a", 40, 0), b = fixedItem("b", 40, 0), c = fixedItem("c", 40, 0);
    // Three different lists arrive before the event loop gets a turn. They must share one delayed
    // rebuild, so the count is still 0 after the last call.
    bar.setItems({a});
    bar.setItems({a, b});
    bar.setItems({a, b, c});
    EXPECT_EQ(bar.rebuildCount(), 0);
    // A loaded machine may fire the delayed rebuild late; once it came, no second one follows.
    for (int waited = 0; waited < 5000 && bar.rebuildCount() == 0; waited += 10)
        QTest::qWait(10);
    // More time after the first rebuild, so that a separate timer per setItems call would show up
    // as a count of 2 or 3.
    QTest::qWait(60);
    EXPECT_EQ(bar.rebuildCount(), 1);
    bar.setItems({a, b, c}); // the same items: nothing
    // Nothing is expected to happen, so there is no condition to wait for; the fixed wait gives an
    // unwanted rebuild the chance to show.
    QTest::qWait(40);
    EXPECT_EQ(bar.rebuildCount(), 1);
}

TEST_F(PanelKit, DisabledItemDrawsFadedAndIgnoresClicks)
{
    ButtonBar bar;
    bar.resize(300, 32);
    int clicks = 0;
    auto enabled = fixedItem("on", 40, 0), disabled = fixedItem("off", 40, 0);
    for (const auto& item : {enabled, disabled})
        item->setMouseUpAction([&clicks](ButtonBarItemView&) { ++clicks; });
    // Switched off before the views are built, so the view has to pick up the state from its item.
    disabled->setEnabled(false);
    bar.setItemsAndRebuildWithoutDelay({enabled, disabled});
    bar.show();
    auto* on = bar.findViewForItem(enabled);
    auto* off = bar.findViewForItem(disabled);
    // 0.3 of what an enabled item draws with, whatever the window's state.
    EXPECT_DOUBLE_EQ(off->currentOpacity(), 0.3 * on->currentOpacity());
    // The point lies inside the 40 by 24 view. The disabled item is clicked first: the count stays
    // 0 there and goes to 1 with the enabled one, which also proves that the action is connected.
    QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);

    // A border that needs room gets padding; border 2 does not.
    auto framed = ButtonBarItem::initWithIdentifier("framed");
    framed->setBorder(3);
    EXPECT_EQ(framed->innerLeftRightPadding(), 8);
    auto plain = ButtonBarItem::initWithIdentifier("plain");
    plain->setBorder(2);
    EXPECT_EQ(plain->innerLeftRightPadding(), 0);
}

TEST_F(PanelKit, PlaceholderFadesInOverTwoAndAHalfSeconds)
{
    QWidget host;
    host.resize(300, 400);
    PlaceholderView* view = PlaceholderView::displayPlaceholderInViewSuperviewWithMessage(&host, "Nothing selected");
    // The event loop has not run since the placeholder was made, so the fade is still at its
    // start.
    EXPECT_EQ(view->alpha(), 0.0);
    // Half of the 2.5 seconds. The bounds 0.25 and 0.8 lie well around the middle, which leaves
    // room for an eased curve and for late timers.
    QTest::qWait(1250);
    EXPECT_GT(view->alpha(), 0.25);
    EXPECT_LT(view->alpha(), 0.8);
    // 1250 + 1450 = 2700 ms, 200 past the end. The comparison with 1.0 is exact, so the fade has
    // to finish on its final value and not just near it.
    QTest::qWait(1450);
    EXPECT_EQ(view->alpha(), 1.0);

    view->centerInBounds(QRect(0, 0, 300, 400));
    // 16 points stay free at both sides: 300 - 2 * 16 = 268.
    EXPECT_EQ(view->width(), 268);
    // Setting the text that is already shown must not cause another redisplay, so the count is
    // taken before and compared after.
    const int redisplays = view->redisplayCount();
    view->setMessage("Nothing selected");
    EXPECT_EQ(view->redisplayCount(), redisplays);
}

TEST_F(PanelKit, ContainerTabsShareTheWidthAndAClickSelects)
{
    ContainerView container;
    container.resize(100, 300);
    container.setContentViewClassNames({"TestPanelA"});
    // Checked first because the front view is dereferenced below. One panel needs no tabs, so it
    // starts at the top of the container.
    ASSERT_EQ(container.allContentViews().size(), 1u);
    EXPECT_EQ(container.selectionView(), nullptr);
    EXPECT_EQ(container.currentFrontContentView()->geometry().y(), 0);

    // A second name adds the tab row, 32 points high, and moves the panel down.
    container.setContentViewClassNames({"TestPanelA", "TestPanelB"});
    ASSERT_NE(container.selectionView(), nullptr);
    EXPECT_EQ(container.selectionView()->height(), 32);
    EXPECT_EQ(container.currentFrontContentView()->geometry().y(), 32);

    container.setContentViewClassNames({"TestPanelA", "Unknown", "TestPanelB", "TestPanelC"});
    ASSERT_EQ(container.allContentViews().size(), 3u); // the unknown class is skipped
    container.show();
    auto* tabs = container.selectionView();
    // 100 points do not divide by three: 33 + 33 leaves 34, and the last tab takes the extra point
    // so that the row is filled to its edge.
    EXPECT_EQ(tabs->tabRect(0).width(), 33);
    EXPECT_EQ(tabs->tabRect(1).width(), 33);
    EXPECT_EQ(tabs->tabRect(2).width(), 34);
    // With the first tab selected only the divider between the second and third is drawn.
    ASSERT_EQ(tabs->dividerPositions().size(), 1u);
    // The third tab starts at 33 + 33 = 66, and 66.5 is the middle of the pixel column there. The
    // divider at 33 would touch the selected tab and is left out.
    EXPECT_NEAR(tabs->dividerPositions()[0], 66.5, 0.01);

    // x 99 is the last pixel column of the row, the point the third tab got from the rounding, so
    // a click there must still count as that tab.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(99, 10));
    EXPECT_EQ(container.currentFrontContentView(), container.allContentViews()[2]);
    // Switching tabs changes which panel is visible; the list of panels and its order stay, so the
    // index still finds both.
    EXPECT_TRUE(container.allContentViews()[2]->isOrWillBeVisible());
    EXPECT_FALSE(container.allContentViews()[0]->isOrWillBeVisible());
}

TEST_F(PanelKit, PanelBarAndPlaceholderFollowTheirAnnouncements)
{
    ContainerView container;
    container.resize(300, 500);
    container.setContentViewClassNames({"TestPanelA"});
    // The cast holds because the fixture registered TestPanel under this name; with another class
    // behind the name it would be undefined behaviour.
    auto* panel = static_cast<paneltest::TestPanel*>(container.currentFrontContentView());
    EXPECT_EQ(panel->createSubviewsCalls, 1);
    // Adding the panel has already created its subviews. Repeated notifications must not create
    // them a second time, or the panel would hold duplicates.
    panel->didAddToContainerView();
    panel->didAddToContainerView();
    EXPECT_EQ(panel->createSubviewsCalls, 1);

    EXPECT_EQ(panel->topButtonBar(), nullptr);
    EXPECT_EQ(panel->viewForSubviews()->geometry(), panel->rect());
    // Changing the member does nothing by itself. The announcement with the matching key makes the
    // panel ask topButtonBarItems again and build or remove its bar.
    panel->items = {ButtonBarItem::initWithIdentifier("x")};
    panel->didChangeValueForKey("topButtonBarItems");
    ASSERT_NE(panel->topButtonBar(), nullptr);
    EXPECT_EQ(panel->topButtonBar()->geometry(), QRect(0, 0, 300, 32));
    // The bar takes 32 of the 500 points, which leaves 468 for the subviews, starting right below
    // it.
    EXPECT_EQ(panel->viewForSubviews()->geometry(), QRect(0, 32, 300, 468));
    // With an empty list TestPanel falls back to the base class's items, which give no bar for a
    // panel that is not shown as a rollover, so the subviews get the whole area back.
    panel->items.clear();
    panel->didChangeValueForKey("topButtonBarItems");
    EXPECT_EQ(panel->topButtonBar(), nullptr);
    EXPECT_EQ(panel->viewForSubviews()->geometry(), panel->rect());

    panel->placeholder = "Nothing to show";
    panel->didChangeValueForKey("placeholderString");
    ASSERT_NE(panel->placeholderView(), nullptr);
    // The placeholder starts its fade from 0, and the event loop has not run since it appeared.
    EXPECT_EQ(panel->placeholderView()->alpha(), 0.0);
    panel->placeholder.reset();
    panel->didChangeValueForKey("placeholderString");
    EXPECT_EQ(panel->placeholderView(), nullptr);

    // The steps above may have announced sizes too, so the count is compared with its value at
    // this point. A change of minimumSize adds nothing to it; a change of the required size for a
    // width adds one.
    const int announcements = container.sizeAnnouncementCount();
    panel->didChangeValueForKey("minimumSize");
    EXPECT_EQ(container.sizeAnnouncementCount(), announcements);
    panel->didChangeValueForKey("requiredSizeForCompleteContentForWidth");
    EXPECT_EQ(container.sizeAnnouncementCount(), announcements + 1);
}

} // namespace

namespace {

TEST_F(PanelKit, RolloverPanelSlidesOverTheFrontPanelAndGoesAway)
{
    // Without animation the final geometry can be checked right after the call. The setting lives
    // in shared defaults, so it is removed at the end of the test to keep it from reaching other
    // tests.
    MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
    QWidget window;
    window.resize(800, 600);
    auto* container = new ContainerView(&window);
    container->setGeometry(500, 0, 300, 600); // in the right half: panels enter from the right
    container->setContentViewClassNames({"TestPanelA"});
    window.show();
    auto* rollover = new paneltest::TestPanel(*container);
    // The panel is made directly and not through the registry, so it gets its class name by hand;
    // displayName falls back to it while title is empty.
    rollover->setClassName("Rollover");
    container->setCurrentRolloverContentView(rollover);
    ASSERT_NE(container->currentRolloverTargetView(), nullptr);
    EXPECT_TRUE(container->currentRolloverTargetView()->shouldOrderInOutFromLeft());
    EXPECT_TRUE(rollover->isPresentedAsRolloverContentView());
    EXPECT_FALSE(rollover->isOrWillBeVisible());
    // The front panel stays in the container under the rollover: one plus one.
    EXPECT_EQ(container->allContentViewsIncludingRolloverContentView().size(), 2u);
    // Without animation the panel is in place at once.
    EXPECT_EQ(rollover->geometry(), QRect(0, 0, 300, 600));

    // Title in the middle, Done at the right; the Done button reaches the panel.
    ASSERT_NE(rollover->topButtonBar(), nullptr);
    // The bar builds its views on a short delay; a loaded machine may need more than one pass.
    auto* bar = rollover->topButtonBar();
    // Both conditions matter: the list must be complete, and the view of its second item must
    // exist to be clicked. The size is tested first so that index 1 is valid when it is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->items().size() == 2u && bar->findViewForItem(bar->items()[1]); }, 5000));
    const auto& items = rollover->topButtonBar()->items();
    ASSERT_EQ(items.size(), 2u);
    // The panel has no items of its own, so the base class supplies these two; the Done button is
    // there because showsDone is true by default.
    EXPECT_EQ(items[0]->identifier(), "DisplayName");
    EXPECT_EQ(items[1]->identifier(), "DoneButton");
    EXPECT_EQ(items[1]->title(), "Done");
    auto* done = rollover->topButtonBar()->findViewForItem(items[1]);
    QTest::mouseClick(done, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(rollover->doneClicks, 1);

    // Clicks on the target view go nowhere else.
    container->removeRolloverContentView();
    // The current panel is cleared at once, but its target view is still counted as leaving until
    // the event loop has run, even with animation off. Hence the wait for 0 below.
    EXPECT_EQ(container->currentRolloverContentView(), nullptr);
    EXPECT_EQ(container->currentlyOrderingOutRolloverTargetViewCount(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return container->currentlyOrderingOutRolloverTargetViewCount() == 0u; }, 5000));
    MNPreferenceController::userDefaults().removeObjectForKey(MondrelCorePreference_AnimateGUI);
}

TEST_F(PanelKit, RolloverWithoutDoneButtonShowsOnlyItsTitle)
{
    // Animation is switched on so that the start position can be seen before the slide has moved
    // the panel.
    MNPreferenceController::userDefaults().setBoolForKey(true, MondrelCorePreference_AnimateGUI);
    ContainerView container;
    container.resize(300, 600);
    container.setContentViewClassNames({"TestPanelA"});
    container.show();
    auto* rollover = new paneltest::TestPanel(container);
    // Set before the panel is presented, because the button bar items are put together from it
    // then.
    rollover->showsDone = false;
    rollover->setClassName("Rollover");
    container.setCurrentRolloverContentView(rollover);
    // A lone container is in the left half of its window: the panel comes in from the left.
    EXPECT_FALSE(container.currentRolloverTargetView()->shouldOrderInOutFromLeft());
    // The slide starts one full panel width outside the container, whose own width is 300.
    EXPECT_EQ(rollover->geometry().x(), -300);
    // The slide lasts 0.3 s of wall time; a loaded machine may finish it later.
    (void)QTest::qWaitFor([&] { return rollover->geometry() == QRect(0, 0, 300, 600); }, 3000);
    // The result of the wait is dropped because this comparison also prints the actual rectangle
    // if the slide has not ended.
    EXPECT_EQ(rollover->geometry(), QRect(0, 0, 300, 600));
    MNPreferenceController::userDefaults().removeObjectForKey(MondrelCorePreference_AnimateGUI);
    ASSERT_NE(rollover->topButtonBar(), nullptr);
    ASSERT_EQ(rollover->topButtonBar()->items().size(), 1u);
    EXPECT_EQ(rollover->topButtonBar()->items()[0]->identifier(), "DisplayName");
    // Rebuilding the panels removes a shown rollover panel.
    container.setContentViewClassNames({"TestPanelA"});
    EXPECT_EQ(container.currentRolloverContentView(), nullptr);
}

} // namespace
