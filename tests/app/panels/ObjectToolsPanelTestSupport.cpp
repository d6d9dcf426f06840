/*
 * Turns steps a person would take in the document window into calls a test can make. Paths are
 * built by sending menu actions down the responder chain and reading back the canvas selection.
 * Canvas clicks start as object-space points and become Qt mouse events, while panel controls are
 * found by identifier and clicked at their centre. The steps that change the window pump the event
 * loop before they return, so a test can check the result on the next line.
 */
#include "tests/app/panels/ObjectToolsPanelTestSupport.h"

#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsViewButton.h"
#include "app/panels/ButtonBar.h"
#include "app/panels/ButtonBarItemView.h"
#include "app/panels/ContainerView.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNPreferenceController.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/graphics/Path.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace paneltest {

void ObjectToolsPanelTest::SetUp()
{
    WindowPanelTest::SetUp();
    SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences();
    // The columns' widths and heights a person dragged are kept for the next window; a test
    // that drags them must not hand its layout to the tests after it in the same process (a
    // right column dragged to three quarters of the window left the clipart chooser of the
    // next test laid out so that it never finished its thumbnails).
    auto& defaults = MNPreferenceController::userDefaults();
    // Clearing before the test body also drops values left by earlier tests in the process that
    // use another fixture.
    for (const char* key : {"mainWindowOuterSplitViewLeftColumnWidth", "mainWindowOuterSplitViewRightColumnWidth",
                            "mainWindowLeftSideSplitViewRelativeHeight", "mainWindowRightSideSplitViewRelativeHeight"})
        defaults.removeObjectForKey(key);
}

// A function that returns a value cannot use the ASSERT macros, so failures here are only
// recorded. Callers must check for null, which comes back when nothing is selected or when the
// first selected object is not a path.
std::shared_ptr<MNPathObject> ObjectToolsPanelTest::addPathTriangle(MainWindow& window)
{
    // Neither action names an object. The conversion is sent straight after the triangle is added,
    // and the result is whatever is selected once both are done.
    EXPECT_TRUE(ApplicationResponderChain::sendAction("addTriangle:", window.firstResponder()));
    pump(0.1);
    EXPECT_TRUE(ApplicationResponderChain::sendAction("convertToPath:", window.firstResponder()));
    pump(0.1);
    const auto selected = canvasView(window)->selectedObjects();
    EXPECT_EQ(selected.size(), 1u);
    return selected.empty() ? nullptr : std::dynamic_pointer_cast<MNPathObject>(selected.front());
}

// Returns the same path object that addPathTriangle made, with its outline replaced, or null if
// that step gave no path.
std::shared_ptr<MNPathObject> ObjectToolsPanelTest::addPathWithThreeRuns(MainWindow& window)
{
    const auto path = addPathTriangle(window);
    if (!path)
        return nullptr;
    // Each moveTo starts a new run. The triangle spans x 0 to 60 and the squares 80 to 120 and 140
    // to 180, so gaps of 20 keep the three runs apart.
    platform::MutablePath outline;
    outline.moveTo({0, 0});
    outline.lineTo({60, 0});
    outline.lineTo({30, 50});
    outline.close();
    for (double x : {80.0, 140.0}) {
        outline.moveTo({x, 0});
        outline.lineTo({x + 40, 0});
        outline.lineTo({x + 40, 40});
        outline.lineTo({x, 40});
        outline.close();
    }
    path->convertFromPath(outline.path());
    pump(0.1);
    return path;
}

// The height is measured up from the frame's origin, since y grows upwards on the canvas. A frame
// at (100, 200) of size 60 by 50 gives (130, 215).
platform::Point ObjectToolsPanelTest::centreOf(const MNBaseObject& object)
{
    const platform::Rect frame = object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // Low in the middle, where a triangle is wide.
    return platform::Point(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height * 0.3);
}

// The point is in the space of the active objects container, the same space as centreOf and the
// handle positions. A failed ASSERT leaves only this helper, so the calling test carries on and
// has to check the effect of the click itself.
void ObjectToolsPanelTest::clickCanvas(MainWindow& window, platform::Point canvasPoint)
{
    auto* area = window.documentCanvasView();
    QWidget* widget = area->canvasWidget();
    const auto view = area->canvasView();
    const auto layer = view->objectsContainerLayerForObjectsContainer(view->activeObjectsContainer());
    ASSERT_TRUE(layer);
    const auto p = layer->convertObjectSpacePointToView(canvasPoint);
    // The view counts y from the bottom and Qt from the top. In a widget 600 high, a view y of 150
    // becomes 450.
    const QPointF at(p.x, widget->height() - p.y);
    // The pointer arrives first, as a person's does: tools preview what a press would do there.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    pump();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    pump();
    // Qt reports the buttons still held after the event, so the release names the left button as
    // its cause but none as held. It lands exactly where the press did, which keeps it a click and
    // not a drag.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    pump(0.3);
}

// The containers are asked in a fixed order, left before right and top before bottom, and the
// first rollover found wins. Null means none is showing. Look the panel up again after a mode
// change instead of keeping the pointer.
BaseContainerContentView* ObjectToolsPanelTest::rolloverPanel(MainWindow& window)
{
    for (ContainerView* container : {window.leftTopContainerView(), window.leftBottomContainerView(),
                                     window.rightTopContainerView(), window.rightBottomContainerView()})
        if (container && container->currentRolloverContentView())
            return container->currentRolloverContentView();
    return nullptr;
}

// Clicks the first button whose tool has this identifier. A missing button is recorded as a
// failure, but the test goes on.
void ObjectToolsPanelTest::clickToolButton(BaseEditObjectToolsModeContainerContentView& panel, const std::string& identifier)
{
    ASSERT_TRUE(panel.toolsView());
    for (auto* button : panel.toolsView()->toolButtons())
        if (button->tool() && button->tool()->identifier() == identifier) {
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            pump();
            return;
        }
    ADD_FAILURE() << "no tool button " << identifier;
}

// Returns null without recording a failure, so a test can also use it to ask whether an item is
// there. The search covers nested children of the bar and skips views that have no item.
ButtonBarItemView* ObjectToolsPanelTest::findTopBarItem(BaseContainerContentView& panel, const std::string& identifier)
{
    if (!panel.topButtonBar())
        return nullptr;
    for (auto* view : panel.topButtonBar()->findChildren<ButtonBarItemView*>())
        if (view->item() && view->item()->identifier() == identifier)
            return view;
    return nullptr;
}

void ObjectToolsPanelTest::clickTopBarItem(BaseContainerContentView& panel, const std::string& identifier)
{
    ButtonBarItemView* item = findTopBarItem(panel, identifier);
    ASSERT_TRUE(item) << identifier;
    QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
    pump();
}

// The round trip goes through bytes in memory, not a file. The result is null if the data does not
// read back as an MNDocument, so callers assert on it.
std::shared_ptr<MNDocument> ObjectToolsPanelTest::saveAndReopen()
{
    const auto data = document().dataOfType(kMondrelDocumentTypeIdentifier);
    EXPECT_FALSE(data.empty());
    return std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(data));
}

} // namespace paneltest
