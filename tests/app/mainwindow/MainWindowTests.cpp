// The document window offscreen: placement settings, columns and their sizes, the window
// frame, and the canvas button bar's zoom and render mode.

#include "app/sheets/EditLabelsSheet.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/mainwindow/MainWindowSplitView.h"
#include "app/panels/ButtonBar.h"
#include "app/panels/ButtonBarItemView.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FloatingWindowContainerView.h"
#include "app/panels/NSBeginEndSlider.h"
#include "app/panels/PlaceholderView.h"
#include "app/shell/MyDocument.h"
#include "app/panels/ModifiersHelpEntryButtonBarView.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/model/MNDocument.h"
#include "core/model/MNLabel.h"
#include "core/model/MNPreferenceController.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/NotificationCenter.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/mainwindow/PanelTestSupport.h"
#include "tests/app/shell/AppShellTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSplitterHandle>
#include <QDialog>
#include <QImage>
#include <QTest>

#include <cmath>
#include <set>
#include <limits>

namespace {

using platform::UserDefaults;

// Runs real document windows against stored settings and checks what they show and what they
// store. SetUp registers the test panels and empties the window settings, openWindow builds a
// document with its window and keeps the document in m_documents, and TearDown closes them all.
// The tests share the user defaults, so a test writes its placements or sizes there, opens or
// updates a window, pumps the events and then measures containers, splitters and the canvas button
// bar. Placements are numbers: 0 left top, 1 left bottom, 2 right top, 3 right bottom, 4 tools
// column, 5 floating, 6 hidden.
class MainWindowTest : public apptest::AppShellTest {
protected:
    // The base fixture comes first, then the panels, then the cleared settings, so that a test
    // begins with no stored placement or column size. Tests such as the one expecting zero for all
    // panels depend on that.
    void SetUp() override
    {
        AppShellTest::SetUp();
        paneltest::registerTestPanels();
        paneltest::clearWindowSettings();
    }
    void TearDown() override
    {
        // Documents are closed while the vector still holds them, then released. The pump lets
        // queued events run before the settings are cleared, so anything a closing window still
        // stores does not reach the next test.
        for (auto& document : m_documents)
            document->close();
        m_documents.clear();
        pump();
        paneltest::clearWindowSettings();
        AppShellTest::TearDown();
    }
    // A document window, loaded and shown at the given size.
    MainWindow& openWindow(int width = 1400, int height = 900, bool show = true)
    {
        auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        // Adds a container besides the one the document starts with. The labels test takes the
        // last container as one that is not the primary.
        model->addNewObjectsContainer();
        auto document = MyDocument::initWithDocument(model);
        // The vector keeps the document alive after this function returns. The returned window
        // reference hangs on that document, so it must not be used once TearDown has closed it.
        m_documents.push_back(document);
        document->makeWindowControllers();
        MainWindow& window = *document->mainWindow();
        window.resize(width, height);
        if (show) {
            window.show();
            pump();
        }
        return window;
    }
    std::vector<std::shared_ptr<MyDocument>> m_documents;
};

// Layers and inspector left, shared styles and presets right, tools at the far left.
const std::vector<std::int64_t> kEveryColumn{0, 1, 6, 2, 3, 4};

// A panel with no stored value reads as 0, not as its default: the tools panel reads 0 here
// although its default is 4. Defaults count only once they are written, or when a stored value is
// unusable.
TEST_F(MainWindowTest, PlacementReadsZeroUntilTheStandardValuesAreWritten)
{
    for (const auto& name : SubViewPlacementSettings::subViewPlacementPossibleClassNames())
        EXPECT_EQ(SubViewPlacementSettings::subViewPlacementForSubViewClassName(name), 0) << name;

    // A value chosen earlier must survive the writing of the standard values, which fills in only
    // what is absent. The tools row below therefore expects 3 and not the default 4.
    UserDefaults::standard().setIntegerForKey(3, "SubViewPlacement_MainWindow_ToolsContentView");
    SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences();
    const std::vector<std::pair<const char*, std::int64_t>> expected{
        {"LayersContentView", 0}, {"StylePresetsContentView", 2}, {"InspectorContentView", 2},
        {"StylesContentView", 6}, {"ToolsContentView", 3},        {"SharedFilterCollectionsContentView", 2}};
    for (const auto& [name, placement] : expected) {
        // Reads the number under the key that the settings class builds, then the placement
        // through the class itself, so that the writer and the reader are held to the same key.
        EXPECT_EQ(UserDefaults::standard().integerForKey(SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name)),
                  placement)
            << name;
        EXPECT_EQ(SubViewPlacementSettings::subViewPlacementForSubViewClassName(name), placement) << name;
    }
    // The default does not look at the stored value: 3 is stored for the tools panel, yet 4 comes
    // back. A class name without a default gives 0.
    EXPECT_EQ(SubViewPlacementSettings::defaultSubViewPlacementForSubViewClassName("ToolsContentView"), 4);
    EXPECT_EQ(SubViewPlacementSettings::defaultSubViewPlacementForSubViewClassName("SomethingElse"), 0);
}

// A stored value counts only if it is a whole number in the range of placements. 5 is taken, 99
// and -1 are outside, 2.5 has a fraction, and the text "3" and the boolean true are not converted,
// so these give the inspector's default of 2. The double 3.0 is whole and gives 3.
TEST_F(MainWindowTest, StoredPlacementsOfTheWrongKindFallBackToTheDefault)
{
    const std::string key = SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName("InspectorContentView");
    const std::vector<std::pair<platform::Value, std::int64_t>> cases{
        {platform::Value(std::int64_t(5)), 5},  {platform::Value(std::int64_t(99)), 2}, {platform::Value(std::int64_t(-1)), 2},
        {platform::Value(2.5), 2},              {platform::Value("3"), 2},              {platform::Value(true), 2},
        {platform::Value(std::numeric_limits<double>::quiet_NaN()), 2}, {platform::Value(3.0), 3},
    };
    for (const auto& [stored, expected] : cases) {
        // Writes the value with its own kind, which the integer setter could not do for the text,
        // boolean and NaN cases.
        UserDefaults::standard().setObjectForKey(stored, key);
        EXPECT_EQ(SubViewPlacementSettings::subViewPlacementForSubViewClassName("InspectorContentView"), expected);
    }
}

TEST_F(MainWindowTest, APlacementChangeRebuildsOnceAndAnEqualValueNever)
{
    MainWindow& window = openWindow();
    // Nothing stored: everything goes to the left top container as tabs.
    EXPECT_EQ(window.leftTopContainerView()->allContentViews().size(), 6u);
    // With several tabs in one container there must be a view to choose between them.
    EXPECT_NE(window.leftTopContainerView()->selectionView(), nullptr);

    // Taken after the window has loaded, so the rebuilds of opening it are not counted.
    const int rebuilds = window.structureRebuildCount();
    SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences();
    // Only the keys whose value differs from what was applied rebuild.
    const int afterStandard = window.structureRebuildCount();
    // Writing the standard values changes several keys, so only an increase is asked for here. The
    // rule of exactly one rebuild is checked further down with single keys.
    EXPECT_GT(afterStandard, rebuilds);
    // The six panels are now spread out: tools in its column, layers left top, and inspector,
    // style presets and shared filters right top. That makes 1 + 1 + 3 = 5, and the sixth, styles,
    // has placement 6 and is hidden.
    EXPECT_EQ(window.leftToolsContainerView()->allContentViews().size(), 1u);
    EXPECT_EQ(window.leftTopContainerView()->allContentViews().size(), 1u);
    EXPECT_EQ(window.rightTopContainerView()->allContentViews().size(), 3u);

    // The inspector already has placement 2 from the standard values, so storing 2 again must
    // leave the count alone. Storing 3 next differs, adds exactly one rebuild and moves the panel
    // to the right bottom container.
    UserDefaults::standard().setIntegerForKey(2, "SubViewPlacement_MainWindow_InspectorContentView");
    EXPECT_EQ(window.structureRebuildCount(), afterStandard);
    UserDefaults::standard().setIntegerForKey(3, "SubViewPlacement_MainWindow_InspectorContentView");
    EXPECT_EQ(window.structureRebuildCount(), afterStandard + 1);
    EXPECT_EQ(window.rightBottomContainerView()->allContentViews().size(), 1u);

    // A floating panel gets a container (and window) of its own.
    UserDefaults::standard().setIntegerForKey(5, "SubViewPlacement_MainWindow_LayersContentView");
    // Placement 5 takes the layers panel out of the columns. The assertion guards the index 0 used
    // on the next line.
    ASSERT_EQ(window.floatingContainerViews().size(), 1u);
    EXPECT_EQ(window.floatingContainerViews()[0]->contentViewClassNames(), std::vector<std::string>{"LayersContentView"});
    // The left column is gone: the canvas gains its width.
    EXPECT_EQ(window.leftSideSplitView()->parentWidget(), window.leftTopContainerView()->parentWidget() ? window.leftSideSplitView()->parentWidget() : nullptr);
    // Layers was the last panel on the left, so the emptied side is no longer a child of the outer
    // splitter, for which indexOf gives -1.
    EXPECT_EQ(window.outerSplitView()->indexOf(window.leftSideSplitView()), -1);
}

// With no ratio stored, the left top container takes 70 % of its column and the right top
// container 50 %, cut down to whole pixels: a left column of 1101 gives 770.7 and so 770. The
// tolerance of 1 leaves room for the splitter's own rounding.
TEST_F(MainWindowTest, ColumnsSplitSeventyAndFiftyPercentWithoutStoredRatios)
{
    // Stored before the window is opened, so that the first layout already has all the columns.
    paneltest::storePlacements(kEveryColumn);
    MainWindow& window = openWindow(1400, 1200);
    window.updateContentViewStructure();
    pump();
    const double leftHeight = window.leftSideSplitView()->height();
    const double rightHeight = window.rightSideSplitView()->height();
    EXPECT_NEAR(window.leftTopContainerView()->height(), std::trunc(0.7 * leftHeight), 1.0);
    EXPECT_NEAR(window.rightTopContainerView()->height(), std::trunc(0.5 * rightHeight), 1.0);
    // These are the widths the columns get when none is stored: 94 for the tools, 300 on the left
    // and 330 on the right.
    EXPECT_EQ(window.leftToolsContainerView()->width(), 94);
    EXPECT_EQ(window.leftTopContainerView()->width(), 300);
    // The right column is clamped to the panels' maximum of 400... and 330 lies within.
    EXPECT_EQ(window.rightTopContainerView()->width(), 330);

    // Where 70 % would leave the bottom panels less than their minimum height (300), the
    // bottom container keeps its minimum.
    window.resize(1400, 900);
    window.updateContentViewStructure();
    pump();
    // The remaining 30 % is less than 300 as soon as the column is lower than 1000. With a column
    // of 850, 70 % would be 595 and leave 255, so the bottom container is held at 300 and the top
    // one gives up the difference.
    EXPECT_NEAR(window.leftBottomContainerView()->height(), 300, 1);
    EXPECT_LT(window.leftTopContainerView()->height(), std::trunc(0.7 * window.leftSideSplitView()->height()));
}

// A usable number is clamped to the limits of the panels, so 1000 becomes 400 and 100 becomes 250.
// A value that cannot be a width, such as -50, 1e12, a text or NaN, is ignored and the column gets
// its usual 300.
TEST_F(MainWindowTest, StoredColumnSizesAreClampedOrIgnored)
{
    paneltest::storePlacements(kEveryColumn);
    struct Case {
        platform::Value stored;
        int expectedWidth;
    };
    const std::vector<Case> cases{
        {platform::Value(std::int64_t(1000)), 400}, {platform::Value(std::int64_t(100)), 250},
        {platform::Value(std::int64_t(-50)), 300},  {platform::Value(1e12), 300},
        {platform::Value("wide"), 300},             {platform::Value(std::numeric_limits<double>::quiet_NaN()), 300},
    };
    MainWindow& window = openWindow(1400, 1200);
    for (const auto& c : cases) {
        UserDefaults::standard().setObjectForKey(c.stored, "mainWindowOuterSplitViewLeftColumnWidth");
        // An unusable ratio must fall back to 70 % just as a width does to 300. It is written anew
        // in each round, so that a ratio stored in the meantime is not the one that gets read.
        UserDefaults::standard().setObjectForKey(platform::Value(std::numeric_limits<double>::quiet_NaN()),
                                                 "mainWindowLeftSideSplitViewRelativeHeight");
        // The stored sizes are read again here, which lets one window serve all the cases.
        window.updateContentViewStructure();
        pump();
        EXPECT_EQ(window.leftTopContainerView()->width(), c.expectedWidth);
        EXPECT_NEAR(window.leftTopContainerView()->height(), std::trunc(0.7 * window.leftSideSplitView()->height()), 1.0);
    }
}

// Halves are rounded away from zero: 412.5 gives 413, where rounding to even would give 412, and
// -3.5 gives -4, where adding a half and cutting down would give -3. The method is static and
// needs no window.
TEST_F(MainWindowTest, DividerPositionsLandOnWholePoints)
{
    const std::vector<std::pair<float, float>> cases{{412.6f, 413}, {412.4f, 412}, {412.5f, 413}, {-3.5f, -4}};
    for (const auto& [proposed, expected] : cases)
        EXPECT_EQ(MainWindow::splitViewConstrainSplitPositionOfSubviewAt(proposed), expected) << proposed;
}

TEST_F(MainWindowTest, MovingTheLeftDividerStoresTheRatio)
{
    paneltest::storePlacements(kEveryColumn);
    MainWindow& window = openWindow(1400, 700);
    auto* split = window.leftSideSplitView();
    // Drag the divider with the mouse so that the top container is half the column.
    QSplitterHandle* handle = split->handle(1);
    // QSplitter numbers a handle by the widget that follows it, so handle 1 is the divider between
    // the top and bottom containers.
    ASSERT_NE(handle, nullptr);
    const int target = split->height() / 2;
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grab);
    // Mouse positions are relative to the handle, so the way to go is the target less the handle's
    // present position. Stopping 3 pixels short is within the tolerance below: in a column of 600
    // it changes the ratio by 0.005, and 0.01 is allowed.
    QTest::mouseMove(handle, grab + QPoint(0, target - handle->y() - 3));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grab + QPoint(0, target - handle->y() - 3));
    pump();
    const float stored = UserDefaults::standard().floatForKey("mainWindowLeftSideSplitViewRelativeHeight");
    // The stored ratio is that of the sizes the splitter really ended with, hence the tight
    // tolerance. The next check only asks that the drag got near the middle.
    EXPECT_NEAR(stored, float(window.leftTopContainerView()->height()) / float(split->height()), 1e-6);
    EXPECT_NEAR(stored, 0.5, 0.01);
}

// Resizes made while a window is being built or is hidden do not reflect a user's choice, so a
// column width is stored only once loading is done and the window is visible. Both conditions are
// tried on their own before they are met together.
TEST_F(MainWindowTest, NothingIsStoredBeforeLoadingOrWhileHidden)
{
    paneltest::storePlacements(kEveryColumn);
    auto document = MyDocument::initWithDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
    // Built directly on the document and not through its window controllers, so the window can be
    // shown while loading has not been declared done. The document is declared first and thus
    // outlives the window.
    MainWindow window(*document);
    window.resize(1200, 800);
    window.show();
    pump();
    // Calls the resize handler by hand, so that it has surely run and only the window's state
    // decides whether anything is stored.
    window.splitViewDidResizeSubviews(window.outerSplitView());
    window.splitViewDidResizeSubviews(window.leftSideSplitView());
    EXPECT_FALSE(UserDefaults::standard().hasStoredValueForKey("mainWindowOuterSplitViewLeftColumnWidth"));
    // From here on loading is done and the hidden state alone must prevent the storing.
    window.documentIsDoneLoadingMainWindow();
    window.hide();
    window.splitViewDidResizeSubviews(window.outerSplitView());
    EXPECT_FALSE(UserDefaults::standard().hasStoredValueForKey("mainWindowOuterSplitViewLeftColumnWidth"));
    window.show();
    pump();
    // Loaded and visible, the same call now stores the width of both outer columns as they are on
    // screen.
    window.splitViewDidResizeSubviews(window.outerSplitView());
    EXPECT_EQ(UserDefaults::standard().integerForKey("mainWindowOuterSplitViewLeftColumnWidth"), window.leftTopContainerView()->width());
    EXPECT_EQ(UserDefaults::standard().integerForKey("mainWindowOuterSplitViewRightColumnWidth"), window.rightTopContainerView()->width());
    // This window is not in m_documents, so TearDown does not reach it and it has to be taken down
    // here.
    window.teardown();
}

// The key is the file name followed by MainWindowRect, so "Logo.x" is kept under
// "Logo.xMainWindowRect". An empty name would give the bare suffix, a key all untitled documents
// would share, and so nothing is stored or restored for it.
TEST_F(MainWindowTest, TheFrameIsKeptUnderTheFileNameAndNeverForUntitledDocuments)
{
    MainWindow& window = openWindow(900, 600);
    window.setGeometry(40, 30, 700, 500);
    window.savePositionsWithFileName("Logo.x");
    EXPECT_TRUE(UserDefaults::standard().stringForKey("Logo.xMainWindowRect").has_value());
    window.savePositionsWithFileName("");
    EXPECT_FALSE(UserDefaults::standard().hasStoredValueForKey("MainWindowRect"));

    // A frame off every screen is ignored: the window stays where it can be reached.
    UserDefaults::standard().setStringForKey("{{90000, 90000}, {800, 600}}", "Far.xMainWindowRect");
    const QRect before = window.geometry();
    window.restorePositionsWithFileName("Far.x");
    // The stored frame starts at 90000, 90000, where no screen reaches, so the geometry must be
    // the same to the pixel.
    EXPECT_EQ(window.geometry(), before);
    window.restorePositionsWithFileName("");
    EXPECT_EQ(window.geometry(), before);
}

// The size follows the visible area up to a limit of 1500 by 800. An area of 1440 by 875 gives
// 1368 by 787, which is 95 % of the width and 90 % of the height, 787.5 cut down. 3840 by 2160
// runs into the limit, and 300 by 200 ends at the minimum passed in.
TEST_F(MainWindowTest, TheFirstFrameFitsTheScreenWithinTheCpuDeviceLimits)
{
    struct Case {
        QRect visible;
        QSize expected;
    };
    const std::vector<Case> cases{
        {QRect(0, 0, 3840, 2160), QSize(1500, 800)},
        {QRect(0, 25, 1440, 875), QSize(1368, 787)},
        {QRect(0, 0, 300, 200), QSize(400, 300)}, // raised to the minimum first
    };
    for (const auto& c : cases) {
        const QRect frame = MainWindow::initialFrameForVisibleFrame(c.visible, QSize(400, 300));
        EXPECT_EQ(frame.size(), c.expected);
    }
}

// The ranges meet at the slider values 0.6 and 0.75: the first covers the factors 0.1 to 3.4, the
// second 3.4 to 6.7 and the third 6.7 to 10. The first gets the most slider travel, which makes
// small factors easier to set.
TEST_F(MainWindowTest, ZoomSliderMapsItsThreeRanges)
{
    MainWindow& window = openWindow();
    const auto& mapper = window.zoomSliderValueMapper();
    const std::vector<std::pair<double, double>> cases{{0.6, 3.4}, {0.75, 6.7}, {1.0, 10.0}, {0.0, 0.1}};
    for (const auto& [slider, factor] : cases)
        EXPECT_NEAR(mapper.convertSliderValueToValue(slider), factor, 1e-9) << slider;
    // The way back through the first range: factor 1.0 lies 0.9 above the start of a range 3.3
    // wide that takes 0.6 of the slider, and 0.9 / 3.3 * 0.6 = 0.1636.
    EXPECT_NEAR(mapper.convertValueToSliderValue(1.0), 0.1636, 0.001);

    // Dragging the slider with the mouse zooms the canvas, bracketed as live zoom.
    window.canvasButtonBar()->delayedRebuild();
    // The rebuild above is called directly and not waited for, because the slider must be in the
    // bar and visible before it can be clicked.
    NSBeginEndSlider* slider = window.zoomSlider();
    ASSERT_TRUE(slider->isVisible());
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
    pump();
    // The press begins a live zoom and the release ends it, so the depth must be back at 0. A zoom
    // chosen by hand also switches the automatic fit off, or the next resize would undo it.
    EXPECT_EQ(window.documentCanvasView()->liveZoomDepth(), 0);
    EXPECT_FALSE(window.documentCanvasView()->autoAdjustZoomSizeToFitIfViewIsResized());
}

TEST_F(MainWindowTest, ZoomPopUpShowsAnEntryForAnUnlistedFactor)
{
    MainWindow& window = openWindow();
    auto& canvas = *window.documentCanvasView();
    QComboBox* popup = window.zoomPopupButton();
    // The fit of a window sized by earlier windows may be unlisted itself: start from a listed factor.
    canvas.setAutoAdjustZoomSizeToFitIfViewIsResized(false);
    canvas.setZoomFactor(1.0);
    // Counted at a listed factor, this is the length of the list without any extra rows.
    const int listed = popup->count();
    canvas.setZoomFactor(1.37);
    // An unlisted factor adds two rows, not one, and shows itself rounded to a percentage. Going
    // back to a listed factor must remove both, or the list would grow with each odd zoom.
    ASSERT_EQ(popup->count(), listed + 2);
    EXPECT_EQ(popup->currentText(), "137 %");
    canvas.setZoomFactor(1.0);
    EXPECT_EQ(popup->count(), listed);
    EXPECT_EQ(popup->currentText(), "100 %");

    // The automatic entry switches the automatic fit on, which fits at once.
    window.zoomPopUpButtonChanged(0);
    // Index 0 is the automatic entry. Picking a percentage afterwards sets that factor, 250 %
    // being 2.5, and ends the automatic fit again.
    EXPECT_TRUE(canvas.autoAdjustZoomSizeToFitIfViewIsResized());
    EXPECT_EQ(popup->currentIndex(), 0);
    window.zoomPopUpButtonChanged(popup->findText("250 %"));
    EXPECT_EQ(canvas.zoomFactor(), 2.5);
    EXPECT_FALSE(canvas.autoAdjustZoomSizeToFitIfViewIsResized());
}

// The action goes to mode 2 from any other mode and from 2 to 0, so mode 1 is left by toggling but
// not reached by it.
TEST_F(MainWindowTest, ToggleRenderModeSwitchesBetweenFullAndWireframe)
{
    MainWindow& window = openWindow();
    auto& canvas = *window.documentCanvasView();
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases{{0, 2}, {1, 2}, {2, 0}};
    for (const auto& [from, to] : cases) {
        window.setRenderMode(from);
        // The pop-up's index is the mode number itself, so its entries have to stay in the order
        // of the modes.
        EXPECT_EQ(window.mainWindowRenderModePopupButton()->currentIndex(), from);
        EXPECT_TRUE(window.performMenuAction("toggleRenderMode:"));
        EXPECT_EQ(canvas.renderingMode(), to) << from;
        EXPECT_EQ(window.mainWindowRenderModePopupButton()->currentIndex(), to);
    }
    // The last round left the canvas in mode 0, and a number that is no mode must not change that.
    window.setRenderMode(7); // not a mode
    EXPECT_EQ(canvas.renderingMode(), 0);
}

// The order of the identifiers is the order of the items in the bar, so moving an item means
// changing this list too.
TEST_F(MainWindowTest, CanvasButtonBarHoldsItsItems)
{
    MainWindow& window = openWindow();
    std::vector<std::string> identifiers;
    for (const auto& item : window.canvasButtonBarTopLevelItems())
        identifiers.push_back(item->identifier());
    EXPECT_EQ(identifiers, (std::vector<std::string>{"SnappingSettings", "GridSettings", "LabelsSettings", "ZoomSlider", "Zoom",
                                                     "RenderMode", "Progress"}));
    // The bar builds its views after a short delay. Without the wait the items might not have
    // views yet.
    QTest::qWait(40);
    ButtonBar* bar = window.canvasButtonBar();
    EXPECT_EQ(bar->height(), 32);
    // QRect::bottom() is the last row inside the rectangle, so a bar touching the lower edge of
    // its parent ends at height - 1.
    EXPECT_EQ(bar->geometry().bottom(), window.canvasOuterContainerView()->height() - 1);
    for (const auto& item : window.canvasButtonBarTopLevelItems())
        ASSERT_NE(bar->findViewForItem(item), nullptr) << item->identifier();
    EXPECT_FALSE(window.canvasButtonBarTopLevelItems()[0]->icon().isNull());
}

// The columns hold the panels the layout puts there, each drawing its content, and the
// picture of the window (written for a person to look at) shows them all.
TEST_F(MainWindowTest, PanelsInEveryColumnShowInThePictureOfTheWindow)
{
    const auto names = SubViewPlacementSettings::subViewPlacementPossibleClassNames();
    // The placements below go by position in this list, and names up to index 5 are used further
    // down.
    ASSERT_EQ(names.size(), 6u);
    // Left top, left bottom, hidden, right top twice, the tool column.
    paneltest::storePlacements({0, 1, 6, 2, 2, 4});
    MainWindow& window = openWindow(1300, 800);
    // The cast relies on the registered panels being TestPanel objects. The inspector is second in
    // the list and has placement 1, so it is the front view of the left bottom container.
    auto* inspector = static_cast<paneltest::TestPanel*>(window.leftBottomContainerView()->currentFrontContentView());
    ASSERT_TRUE(inspector);
    inspector->placeholder = "Nothing selected";
    // The field is set directly, so the change has to be announced by its key before the panel's
    // surroundings can react to it. The same goes for the button bar items below.
    inspector->didChangeValueForKey("placeholderString");
    auto* layers = static_cast<paneltest::TestPanel*>(window.leftTopContainerView()->currentFrontContentView());
    ASSERT_TRUE(layers);
    auto add = ButtonBarItem::initWithIdentifier("Add");
    add->setTitle("Add");
    add->setBorder(1);
    layers->items = {add};
    layers->didChangeValueForKey("topButtonBarItems");

    // Collects the class names in a container as a set, so the order of the tabs does not matter.
    // A null container gives an empty set, which lets a column without panels be checked like the
    // others.
    const auto classesIn = [](ContainerView* container) {
        std::set<std::string> classes;
        if (container)
            for (auto* panel : container->allContentViews())
                classes.insert(panel->className());
        return classes;
    };
    EXPECT_EQ(classesIn(window.leftTopContainerView()), std::set<std::string>{names[0]});
    EXPECT_EQ(classesIn(window.leftBottomContainerView()), std::set<std::string>{names[1]});
    EXPECT_EQ(classesIn(window.rightTopContainerView()), (std::set<std::string>{names[3], names[4]}));
    EXPECT_EQ(classesIn(window.leftToolsContainerView()), std::set<std::string>{names[5]});
    EXPECT_TRUE(classesIn(window.rightBottomContainerView()).empty());
    for (auto* container : {window.leftTopContainerView(), window.leftBottomContainerView(), window.rightTopContainerView(),
                            window.rightBottomContainerView(), window.leftToolsContainerView()})
        EXPECT_FALSE(classesIn(container).count(names[2])) << "a hidden panel is in no column";

    // The placeholder fades in over the inspector's column.
    for (int i = 0; i < 60 && !(inspector->placeholderView() && inspector->placeholderView()->alpha() >= 1.0); ++i)
        QTest::qWait(50);
    // The loop above gives up after 60 waits of 50 ms, about 3 seconds, so the checks from here on
    // decide whether the placeholder really came up in full.
    ASSERT_TRUE(inspector->placeholderView());
    EXPECT_EQ(inspector->placeholderView()->message(), "Nothing selected");
    EXPECT_GE(inspector->placeholderView()->alpha(), 1.0);

    const QImage picture = window.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(mondrel::test::picturePath("mondrel-main-window.png").c_str()));
    // Every occupied column draws something over its background: its panel's title, button bar
    // and content.
    for (ContainerView* container : {window.leftTopContainerView(), window.leftBottomContainerView(),
                                     window.rightTopContainerView(), window.leftToolsContainerView()}) {
        ASSERT_TRUE(container && container->isVisible());
        // Moves the container's area into window coordinates, since the picture is of the whole
        // window.
        const QRect area(container->mapTo(&window, QPoint(0, 0)), container->size());
        std::set<QRgb> colours;
        // The picture may have more pixels than the window has points. At a ratio of 2 the point
        // (100, 50) is read at pixel (200, 100). Every second point is enough to find the colours
        // of text and borders.
        const double ratio = picture.devicePixelRatio();
        for (int y = area.top(); y < area.bottom(); y += 2)
            for (int x = area.left(); x < area.right(); x += 2)
                colours.insert(picture.pixel(int(x * ratio), int(y * ratio)));
        // An empty column would show little more than its background, so more than four colours
        // are taken as a sign of drawn content.
        EXPECT_GT(colours.size(), 4u) << "the column at " << area.x() << ", " << area.y() << " shows its panel";
    }
}

} // namespace

namespace {

TEST_F(MainWindowTest, ModifierHelpReplacesTheItemsOnlyWithTheHintPreference)
{
    MainWindow& window = openWindow();
    auto& canvas = *window.documentCanvasView();
    auto& preferences = MNPreferenceController::userDefaults();
    ButtonBar* bar = window.canvasButtonBar();
    // The numbers are modifier masks: 8 is Shift, and 2 | 8 is Shift with one more key.
    auto shift = std::make_shared<ModifiersHelpEntry>(8, "Keep proportions");
    auto both = std::make_shared<ModifiersHelpEntry>(2 | 8, "From the centre");

    // With the preference off the hints must not reach the bar. The wait is there to let a delayed
    // rebuild happen before the items are compared.
    preferences.setBoolForKey(false, MondrelCorePreference_ShowHintsForModifiersWhenDragging);
    canvas.setTopmostModifiersHelpToDisplay(ModifiersHelpEntryList{shift});
    QTest::qWait(40);
    EXPECT_EQ(bar->items(), window.canvasButtonBarTopLevelItems());

    preferences.setBoolForKey(true, MondrelCorePreference_ShowHintsForModifiersWhenDragging);
    canvas.setTopmostModifiersHelpToDisplay(ModifiersHelpEntryList{shift, both});
    // At once, without the bar's delay.
    ASSERT_EQ(bar->items().size(), 2u);
    // The identifier is built from the entry's serial number, so two entries never share one even
    // if their texts are alike.
    EXPECT_EQ(bar->items()[0]->identifier(), "Help " + std::to_string(shift->serial()));
    EXPECT_NE(bar->items()[0]->identifier(), bar->items()[1]->identifier());
    auto* view = static_cast<ModifiersHelpEntryButtonBarView*>(bar->items()[1]->customView());
    ASSERT_NE(view, nullptr);
    // The item takes its minimum width from its view, so the hint's text has room.
    EXPECT_EQ(bar->items()[1]->minWidth(), view->requiredWidth());
    EXPECT_EQ(bar->items()[1]->alignment(), 1);

    // A new entry never takes an identifier an earlier one had, even at the same address.
    const std::string earlier = bar->items()[0]->identifier();
    canvas.setTopmostModifiersHelpToDisplay(std::nullopt);
    shift.reset();
    // The old entry has been let go by the canvas and by the local pointer, so the new one may
    // land at the same address. An identifier made from the address could then repeat, while the
    // serial does not.
    auto again = std::make_shared<ModifiersHelpEntry>(8, "Keep proportions");
    canvas.setTopmostModifiersHelpToDisplay(ModifiersHelpEntryList{again});
    ASSERT_EQ(bar->items().size(), 1u);
    EXPECT_NE(bar->items()[0]->identifier(), earlier);

    // No hints at all brings the usual items back, though only after the bar's delay.
    canvas.setTopmostModifiersHelpToDisplay(std::nullopt);
    QTest::qWait(40);
    EXPECT_EQ(bar->items(), window.canvasButtonBarTopLevelItems());
    // Removes the value this test set, so that later tests see the preference as unset.
    preferences.removeObjectForKey(MondrelCorePreference_ShowHintsForModifiersWhenDragging);
}

// The order of the names is fixed and does not follow the bits: Meta is bit 4 and yet stands
// between Ctrl and Alt, which are bits 1 and 2. A mask without a known key, 0 or 16, gives no text
// at all, not an empty one.
TEST(ModifiersHelpEntry, KeysAreNamedInTheirOrder)
{
    const std::vector<std::pair<std::uint32_t, std::optional<std::string>>> cases{
        {0, std::nullopt}, {16, std::nullopt}, {8, "Shift"}, {1 | 2 | 4 | 8, "Ctrl+Meta+Alt+Shift"}, {2 | 1, "Ctrl+Alt"}};
    for (const auto& [mask, expected] : cases)
        EXPECT_EQ(ModifiersHelpEntry::stringForModifierMask(mask), expected) << mask;
}

// The labels sheet open over the window, if any.
EditLabelsSheet* openLabelsSheet(QWidget& window)
{
    // Looks through all descendants of the window for a visible sheet window whose sheet is a
    // labels sheet. Sheets that are closed but not yet deleted are passed over, and null means
    // that none is open.
    for (auto* dialog : window.findChildren<QDialog*>())
        if (auto* sheetWindow = dynamic_cast<HVBaseSheetWindow*>(dialog); sheetWindow && sheetWindow->isVisible())
            if (auto* sheet = dynamic_cast<EditLabelsSheet*>(sheetWindow->baseSheet()))
                return sheet;
    return nullptr;
}

TEST_F(MainWindowTest, ALabelsRequestForTheActiveCanvasOpensTheSheetOverThatWindowOnly)
{
    MainWindow& window = openWindow();
    auto other = window.document()->objectsContainers().back();
    // The first request must be for a container that is not the active one, or the check that no
    // sheet opens would mean nothing.
    ASSERT_NE(other, window.document()->primaryObjectsContainer());
    platform::NotificationCenter::defaultCenter().post(MNLabelsEditRequestInObjectsContainerNotificationName, other);
    EXPECT_EQ(openLabelsSheet(window), nullptr);
    platform::NotificationCenter::defaultCenter().post(MNLabelsEditRequestInObjectsContainerNotificationName,
                                                       window.document()->primaryObjectsContainer());
    EditLabelsSheet* sheet = openLabelsSheet(window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectsContainer(), window.document()->primaryObjectsContainer());
    // A second request while it is open opens no second sheet.
    platform::NotificationCenter::defaultCenter().post(MNLabelsEditRequestInObjectsContainerNotificationName,
                                                       window.document()->primaryObjectsContainer());
    // Counts every visible dialog of the window, so a second sheet of any kind would be noticed.
    int open = 0;
    for (auto* dialog : window.findChildren<QDialog*>())
        open += dialog->isVisible() ? 1 : 0;
    EXPECT_EQ(open, 1);
    // Cancelling must hide the sheet at once, as no events are pumped before the next check.
    sheet->cancel();
    EXPECT_EQ(openLabelsSheet(window), nullptr);
}

} // namespace

namespace {

TEST_F(MainWindowTest, ADisabledSplitViewIgnoresTheMouse)
{
    paneltest::storePlacements(kEveryColumn);
    MainWindow& window = openWindow(1400, 1200);
    MainWindowSplitView* split = window.outerSplitView();
    const QList<int> before = split->sizes();
    split->setDisabled(true);
    // The handle with a widget's index lies before that widget, so the one after the left column
    // has the index plus 1.
    QSplitterHandle* handle = split->handle(split->indexOf(window.leftSideSplitView()) + 1);
    ASSERT_NE(handle, nullptr);
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grab);
    QTest::mouseMove(handle, grab + QPoint(60, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grab + QPoint(60, 0));
    EXPECT_EQ(split->sizes(), before);

    // The same drag is repeated with the split view enabled. That it moves the divider now shows
    // that the gesture itself works and that only the disabled state stopped it before.
    split->setDisabled(false);
    QTest::mousePress(handle, Qt::LeftButton, {}, grab);
    QTest::mouseMove(handle, grab + QPoint(60, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grab + QPoint(60, 0));
    EXPECT_NE(split->sizes(), before);
    // The new left width is stored, within the panels' limits.
    EXPECT_EQ(UserDefaults::standard().integerForKey("mainWindowOuterSplitViewLeftColumnWidth"),
              window.leftTopContainerView()->width());
    // The column starts at 300 and is pulled outwards by 60, which stays below the panels' maximum
    // of 400, so it must have grown.
    EXPECT_GT(window.leftTopContainerView()->width(), 300);
}

} // namespace
