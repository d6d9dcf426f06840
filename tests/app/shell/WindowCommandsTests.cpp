// The view commands (zoom, render mode), clearing styles, the toolbar's full item list and the
// window's services around the canvas: floating widgets that keep clicks and keys from the
// canvas, the vector-export list and the rollover band over the window.

#include "DocumentCommandsTestSupport.h"

#include "core/objects/MNPDFObject.h"
#include "platform/imageio/PdfDocument.h"

#include "app/color/ColorPickerWidget.h"
#include "tests/app/color/ColorPickerTestSupport.h"
#include "app/mainwindow/MainWindowDocumentCanvasViewDelegate.h"
#include "app/mainwindow/MainWindowSplitView.h"
#include "app/panels/BaseContainerContentView.h"
#include "app/panels/ContainerViewRolloverTargetView.h"
#include "app/sheets/VectorExportComplaintsWidget.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "core/model/MNGroupObject.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNPreferenceController.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paths_text/MNCharClipartObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/presets/MNClipartManager.h"
#include "core/filters/MNStylePreset.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ClipartLibraryOfItsOwn.h"

#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

#include "support/SourceTree.h"

namespace {

// Drives real document windows through menu selectors, synthetic mouse and key events and direct
// calls, then reads the outcome back from the canvas, the toolbar, the pop-ups and the floating
// widgets. A typical test opens a document, selects objects, sends a command, calls pump() where
// the result arrives later, and checks both the model and whether the command still validates.
// Answers for file panels and alerts are handed over before the command that asks for them. Open
// floating widgets, the destruction counter, the clipboard, the preferences and the test hooks are
// shared by the process, so a test that counts or depends on them sets them first. The small
// subclasses ahead of the fixture give the tests a filter, a widget and a panel whose behaviour is
// fully known.
class PlainFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo()
    {
        // The function-local static runs the builder on the first call and hands out the same
        // reference afterwards, so the name is registered a single time however often the class is
        // asked for. The clipboard test compares this exact name after a paste; change both
        // together.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<PlainFilter>("WindowCommandsTestPlainFilter", MNBaseFilter::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    // Makes an instance report the registered class above, which is what lets the clipboard test
    // recognise a pasted filter by its class name.
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
};

// Tells a widget that was closed from one that was destroyed. An open widget holds itself alive,
// so the moment the tests let go of their pointers says nothing about when the object dies; the
// counter in the destructor does.
class WideCountingWidget : public BaseFloatingWidget {
public:
    ~WideCountingWidget() override { ++destroyed; }
    // Shared by the tests of the process and not reset by the fixture. A test that reads it must
    // set it to zero first, because widgets from earlier tests were counted too.
    static inline int destroyed = 0;
};

// A panel with a known minimum width of 350, the number the rollover test expects as the width of
// the target view.
class WidePanel : public BaseContainerContentView {
public:
    using BaseContainerContentView::BaseContainerContentView;
    QSizeF minimumSize() const override { return QSizeF(350, 100); }
};

// Adds to the document fixture a clean-up of open widgets and the helpers for finding View menu
// entries and clicking on objects.
class WindowCommands : public DocumentCommands {
protected:
    void TearDown() override
    {
        // Open widgets sit in a list that outlives a test, and the colour picker test ends with
        // one still open. They go before the base fixture tears down; the argument true also
        // closes widgets that asked to stay.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        DocumentCommands::TearDown();
    }
    // The render mode entries share one selector as their object name, so the number in data() has
    // to tell them apart. An action without data reads as 0 through toInt(), so asking for 0 also
    // matches an entry of that selector that carries no number. Returns null when nothing matches.
    static QAction* viewMenuEntry(MainWindow& window, const std::string& selector, int value)
    {
        for (QAction* item : ApplicationMenu::findMenu(*window.menuBar(), "View")->actions())
            if (item->objectName().toStdString() == selector && item->data().toInt() == value)
                return item;
        return nullptr;
    }
    // A real press and release on the canvas at a point of the active canvas.
    static void clickCanvas(MyDocument& document, platform::Point canvasPoint, Qt::MouseButton button)
    {
        // Qt reports the buttons held after the event: a press of the left button has it as the
        // changed button and among the held ones, while the matching release leaves nothing held.
        sendCanvasMouse(document, QEvent::MouseButtonPress, canvasPoint, button, button);
        sendCanvasMouse(document, QEvent::MouseButtonRelease, canvasPoint, button, Qt::NoButton);
    }
    // The middle of the object's frame in canvas coordinates: a frame at (10, 20) of 100 by 50
    // gives (60, 45). Callers pass it on as a canvas point, and the conversion to widget
    // coordinates happens later.
    static platform::Point centreOf(const MNBaseObject& object)
    {
        const auto frame = frameOf(object);
        return platform::Point(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
    }
};

TEST_F(WindowCommands, RenderModeComesFromTheMenuEntryAndNothingElse)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    auto& view = *document->documentCanvasView();
    QAction* xray = viewMenuEntry(window, "setRenderMode:", 2);
    ASSERT_TRUE(xray);
    // Emitting the signal by hand runs whatever is connected to it, as opening the menu would,
    // without putting a menu on the screen that somebody has to close.
    emit ApplicationMenu::findMenu(*window.menuBar(), "View")->aboutToShow();
    EXPECT_TRUE(xray->isEnabled());
    xray->trigger();
    pump();
    EXPECT_EQ(view.renderingMode(), 2);
    // The pop-up keeps the mode of an entry under a data role of its own, so the check reads that
    // role rather than the entry's position or title.
    EXPECT_EQ(window.mainWindowRenderModePopupButton()->currentData(Qt::UserRole + 1).toInt(), 2)
        << "the button bar's pop-up follows";

    // A push button carries no mode, and a value outside the three modes is refused.
    QPushButton button;
    // The view is in mode 2 at this point on purpose: if a sender without a mode were read as mode
    // 0, the view would change and the next check would notice.
    ApplicationResponderChain::sendAction("setRenderMode:", window.firstResponder(), &button);
    EXPECT_EQ(view.renderingMode(), 2);
    QAction stray;
    stray.setData(7);
    ApplicationResponderChain::sendAction("setRenderMode:", window.firstResponder(), &stray);
    EXPECT_EQ(view.renderingMode(), 2);
    // Going back to 0 through the menu shows that the two refused requests left the command
    // working, and that 0 itself counts as a valid mode.
    viewMenuEntry(window, "setRenderMode:", 0)->trigger();
    pump();
    EXPECT_EQ(view.renderingMode(), 0);
}

TEST_F(WindowCommands, ZoomCommandsReachTheCanvasAndItsControls)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    auto& view = *document->documentCanvasView();
    // Starting from 100 % makes the following steps independent of the zoom the new window opened
    // with.
    ASSERT_TRUE(send(*document, "canvasZoom100Percent:"));
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.0);
    EXPECT_EQ(window.zoomPopupButton()->currentText().toStdString(), "100 %");
    // One step in from 1.0 gives 1.5, and the step out further down has to lead back to 1.0. The
    // pop-up's text is checked along with the factor, because a zoom made by command must also
    // reach the control in the window.
    send(*document, "canvasZoomIn:");
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.5);
    EXPECT_EQ(window.zoomPopupButton()->currentText().toStdString(), "150 %");
    // After a zoom chosen by the user the canvas must no longer fit itself to the window on a
    // resize, or the next resize would throw the chosen zoom away.
    EXPECT_FALSE(window.documentCanvasView()->autoAdjustZoomSizeToFitIfViewIsResized());
    send(*document, "canvasZoomOut:");
    // The way back is compared with a tolerance because floating-point arithmetic need not return
    // to exactly 1.0.
    EXPECT_NEAR(view.zoomFactor(), 1.0, 1e-12);
    // The expected value is an optional holding true, so a selector that gets no answer at all
    // fails here just like one that is answered with false.
    for (const char* selector : {"canvasZoomIn:", "canvasZoomOut:", "canvasZoom100Percent:", "canvasZoomSizeToFit:",
                                 "canvasCenter:", "canvasZoomSizeToFitToNearestLevel:"})
        EXPECT_EQ(validate(*document, selector), std::optional<bool>(true)) << selector;
    document->setViewingMode(true);
    EXPECT_EQ(validate(*document, "canvasZoomIn:"), std::optional<bool>(false)) << "viewing mode disables zoom too";
    document->setViewingMode(false);
}

TEST_F(WindowCommands, ClearingASharedStyleGivesEachObjectAnEmptyStyleOfItsOwn)
{
    auto document = newDocument();
    send(*document, "addRect:");
    send(*document, "addEllipse:");
    send(*document, "addStar:");
    // The list is a copy in the order the objects were added: index 0 is the rectangle, 1 the
    // ellipse, 2 the star. The indices below rely on that order.
    const auto objects = canvas(*document).objects();
    ASSERT_EQ(objects.size(), 3u);
    // The rectangle and the ellipse share one style with a filter; the star is the style's
    // other user and is not selected.
    auto shared = objects[0]->filterCollection();
    // The filter goes in before the other objects take over the collection; afterwards all three
    // objects point at the same collection and therefore at the same filter.
    shared->addFilterWithoutAssigningNewDefaultValues(std::make_shared<PlainFilter>());
    shared->setIsSharedFilterCollection(true);
    objects[1]->setFilterCollection(shared);
    objects[2]->setFilterCollection(shared);
    auto* view = document->documentCanvasView();
    // Leaving the star out of the selection is the heart of the test: clearing must detach the two
    // selected objects from the shared style instead of emptying it, since emptying it would
    // change the star as well.
    view->setSelectedObjects({objects[0], objects[1]});
    EXPECT_EQ(validate(*document, "clearAllFilters:"), std::optional<bool>(true));
    ASSERT_TRUE(send(*document, "clearAllFilters:"));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(objects[i]->filterCollection());
        // The objects are compared by the identity of their collections. An empty list of filters
        // alone would also result from wrongly emptying the shared collection.
        EXPECT_NE(objects[i]->filterCollection(), shared);
        EXPECT_TRUE(objects[i]->filterCollection()->filters().empty());
    }
    // Two objects given one common new style would still be tied together, and a filter later
    // added to the rectangle would turn up on the ellipse.
    EXPECT_NE(objects[0]->filterCollection(), objects[1]->filterCollection());
    EXPECT_EQ(objects[2]->filterCollection(), shared);
    EXPECT_EQ(shared->filters().size(), 1u) << "the shared style keeps its filter for the star";
    EXPECT_EQ(validate(*document, "clearAllFilters:"), std::optional<bool>(false)) << "nothing left to clear";

    // An unshared style just loses its filters.
    view->setSelectedObjects({objects[0]});
    objects[0]->filterCollection()->addFilterWithoutAssigningNewDefaultValues(std::make_shared<PlainFilter>());
    const auto own = objects[0]->filterCollection();
    send(*document, "clearAllFilters:");
    // The same pointer as before the command: a style with a single user is emptied in place,
    // whereas the shared one above was replaced for each selected object.
    EXPECT_EQ(objects[0]->filterCollection(), own);
    EXPECT_TRUE(own->filters().empty());
}

TEST_F(WindowCommands, AnOpenFloatingWidgetKeepsLeftClicksAndKeysFromTheCanvas)
{
    auto document = newDocument();
    send(*document, "addRect:");
    const auto rect = canvas(*document).objects().front();
    auto* view = document->documentCanvasView();
    view->setSelectedObjects({});

    auto widget = std::make_shared<WideCountingWidget>();
    // Showing at a point gives a square of 32 centred on it, so the point (40, 40) becomes a
    // rectangle whose top left is 40 - 16 = 24 on both axes.
    ASSERT_TRUE(widget->showAtPointOfView(QPoint(40, 40), document->mainWindow()->centralWidget()));
    EXPECT_TRUE(BaseFloatingWidget::isAnyWidgetVisible());
    EXPECT_EQ(widget->positioningRect(), QRect(24, 24, 32, 32));
    // A weak pointer lets the test watch the widget without keeping it alive. After the reset
    // below the widget's own hold is what remains, so expired() later proves that closing released
    // it.
    std::weak_ptr<BaseFloatingWidget> open = widget;
    widget.reset();
    ASSERT_FALSE(open.expired()) << "an open widget keeps itself alive";

    clickCanvas(*document, centreOf(*rect), Qt::LeftButton);
    EXPECT_TRUE(view->selectedObjects().empty()) << "the left click was refused";
    // The press outside the widget closes it once the press has been refused.
    pump();
    EXPECT_FALSE(BaseFloatingWidget::isAnyWidgetVisible());
    EXPECT_TRUE(open.expired());

    // Delete with a widget open deletes nothing.
    view->setSelectedObjects({rect});
    auto second = std::make_shared<WideCountingWidget>();
    second->showAtPointOfView(QPoint(40, 40), document->mainWindow()->centralWidget());
    // The key goes to the canvas view, not to the widget, so what is tested is that the canvas
    // turns it away while a widget is open. The rectangle is selected; without that refusal it
    // would be deleted.
    QTest::keyClick(document->mainWindow()->documentCanvasView(), Qt::Key_Delete);
    pump();
    EXPECT_EQ(canvas(*document).objects().size(), 1u);
    // The menu's Delete closes every widget, even one that asked to stay, then deletes.
    second->setDoNotForceCloseWidgetIfOtherWidgetWillOpen(true);
    // The menu command does not pass through the canvas's event handling, so the open widget
    // cannot hold it back. It closes the widgets first, and the one that asked to stay is no
    // exception.
    ASSERT_TRUE(send(*document, "delete:"));
    // The test still holds its own pointer to this widget, so it can be asked about its state
    // after it has been closed.
    EXPECT_FALSE(second->isOpen());
    EXPECT_TRUE(canvas(*document).objects().empty());
    send(*document, "undo:");
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    // Selects through the pointer taken before the delete, so the step relies on undo putting back
    // that very object and not a copy of it.
    view->setSelectedObjects({rect});
    QTest::keyClick(document->mainWindow()->documentCanvasView(), Qt::Key_Delete);
    pump();
    EXPECT_TRUE(canvas(*document).objects().empty()) << "with no widget open the key deletes";

    // Which kinds the delegate refuses: left press, release and drag, keys; not a right click.
    // Each Qt event is asked about as the canvas widget passes it on.
    const auto* canvasWidget = dynamic_cast<MNDocumentCanvasViewWidget*>(
        document->mainWindow()->documentCanvasView()->canvasWidget());
    ASSERT_TRUE(canvasWidget);
    const QPointF p(10, 10);
    // Holds the event by pointer, because copying it as a plain QEvent would cut off its mouse,
    // key or wheel data. The events are locals declared below and outlive the loop that uses them.
    struct Case {
        QEvent* event;
        bool vetoed;
    };
    QMouseEvent leftPress(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent rightPress(QEvent::MouseButtonPress, p, p, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // A move event names no changed button, so a drag and a hover differ just in the buttons held.
    // The delegate has to look at the held buttons to refuse the first and let the second through.
    QMouseEvent leftDrag(QEvent::MouseMove, p, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent hover(QEvent::MouseMove, p, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent leftRelease(QEvent::MouseButtonRelease, p, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QKeyEvent keyDown(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QWheelEvent wheel(p, p, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    for (const Case& c : {Case{&leftPress, true}, Case{&rightPress, false}, Case{&leftDrag, true}, Case{&hover, false},
                          Case{&leftRelease, true}, Case{&keyDown, true}, Case{&keyUp, true}, Case{&wheel, false}})
        EXPECT_EQ(MainWindowDocumentCanvasViewDelegate::isEventTypeVetoedWhileWidgetIsOpen(
                      canvasWidget->inputEventFor(*c.event)),
                  c.vetoed)
            << c.event->type();
    // A delegate built here for the same window lets the test ask the question directly. Its
    // answer is the reverse of the veto: false means that the canvas must not handle the event,
    // true that it may.
    MainWindowDocumentCanvasViewDelegate delegate(*document->mainWindow());
    auto third = std::make_shared<WideCountingWidget>();
    third->showAtPointOfView(QPoint(40, 40), document->mainWindow()->centralWidget());
    EXPECT_EQ(delegate.canvasShouldHandleEvent(*view, canvasWidget->inputEventFor(leftPress)),
              std::optional<bool>(false));
    EXPECT_EQ(delegate.canvasShouldHandleEvent(*view, canvasWidget->inputEventFor(rightPress)),
              std::optional<bool>(true));
    third->close();
    // The same press event that was refused a moment ago is now allowed, so the answer depends on
    // a widget being open and not on the kind of event alone.
    EXPECT_EQ(delegate.canvasShouldHandleEvent(*view, canvasWidget->inputEventFor(leftPress)),
              std::optional<bool>(true));

    // With every widget closed a left click selects again.
    send(*document, "addRect:");
    const auto again = canvas(*document).objects().back();
    view->setSelectedObjects({});
    clickCanvas(*document, centreOf(*again), Qt::LeftButton);
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{again});
}

TEST_F(WindowCommands, WidgetsCloseTogetherUnlessOneAsksToStayAndAMenuCommandOpensAtThePointer)
{
    auto document = newDocument();
    QWidget* content = document->mainWindow()->centralWidget();
    // Widgets of earlier tests were counted as well, so the count starts afresh here.
    WideCountingWidget::destroyed = 0;
    auto staying = std::make_shared<WideCountingWidget>();
    staying->setDoNotForceCloseWidgetIfOtherWidgetWillOpen(true);
    staying->setOpenerInformation(content);
    auto leaving = std::make_shared<WideCountingWidget>();
    int willClose = 0;
    leaving->setWidgetWillCloseAction([&](BaseFloatingWidget&) { ++willClose; });
    ASSERT_TRUE(staying->showAtPointOfView(QPoint(100, 50), content));
    // No size is given, so the widget attaches to the whole view and its positioning rectangle is
    // the view's rectangle drawn in by 8 on each side: a view of 800 by 600 gives one at (8, 8) of
    // 784 by 584.
    ASSERT_TRUE(leaving->showAttachedToViewWithSizeAndPreferredEdge(content, QSize(), BaseFloatingWidget::MaxYEdge));
    // The widget is already open, so the call returns false, and the next check finds the
    // rectangle from the first call rather than one around (1, 1).
    EXPECT_FALSE(leaving->showAtPointOfView(QPoint(1, 1), content)) << "showing an open widget does nothing";
    EXPECT_EQ(leaving->positioningRect(), content->rect().adjusted(8, 8, -8, -8));
    EXPECT_TRUE(BaseFloatingWidget::isAnyWidgetVisibleWithOpenerInformation(content));
    // With the test's pointers gone, the counter below depends on how long the widgets hold on to
    // themselves.
    staying.reset();
    leaving.reset();
    // The plain close passes over the widget that asked to stay, which leaves one of the two open.
    // The forced close below takes that one too and brings the count of destroyed widgets to 2.
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    EXPECT_EQ(willClose, 1);
    // A closed widget goes at the end of the event that closed it.
    EXPECT_EQ(WideCountingWidget::destroyed, 0);
    pump();
    EXPECT_EQ(WideCountingWidget::destroyed, 1);
    ASSERT_EQ(BaseFloatingWidget::currentlyOpenWidgets().size(), 1u);
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    EXPECT_FALSE(BaseFloatingWidget::isAnyWidgetVisible());
    pump();
    EXPECT_EQ(WideCountingWidget::destroyed, 2);

    // Without a view to point at (a command chosen from a menu) the widget opens at the
    // pointer in the window, clamped into it, rather than nowhere.
    document->mainWindow()->show();
    // No view is passed below, so the widget has to find a window by itself; the document's window
    // is shown and made active beforehand so that it is the one to be found.
    document->mainWindow()->activateWindow();
    pump(0.05);
    // The pointer is put 50 to the left of the content. Clamped to x = 0, the centre of the 32
    // wide square gives a left edge of 0 - 16 = -16; without the clamp it would be -66.
    QCursor::setPos(content->mapToGlobal(QPoint(-50, 30)));
    auto unanchored = std::make_shared<WideCountingWidget>();
    ASSERT_TRUE(unanchored->showAttachedToViewWithSizeAndPreferredEdge(nullptr, QSize(), BaseFloatingWidget::MaxYEdge));
    ASSERT_TRUE(unanchored->attachedToView());
    EXPECT_EQ(unanchored->attachedToView()->window(), document->mainWindow());
    EXPECT_EQ(unanchored->positioningRect().left(), -16) << "x clamped into the window";
}

TEST_F(WindowCommands, TheVectorCheckFromTheMenuOpensNearTheTopRightAndRevealsObjects)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    send(*document, "addRect:");
    const auto rect = canvas(*document).objects().front();
    // The selection is emptied first, because adding an object selects it and the reveal further
    // down could not be told from a selection that was there already.
    document->documentCanvasView()->setSelectedObjects({});
    ASSERT_TRUE(ApplicationResponderChain::sendAction("checkForVectorExport:", window.firstResponder()));
    // The list is copied and its pointers share ownership, so the raw pointer taken from it below
    // stays valid even after the widget is closed later in the test.
    const auto open = BaseFloatingWidget::currentlyOpenWidgets();
    ASSERT_EQ(open.size(), 1u);
    auto* list = dynamic_cast<VectorExportComplaintsWidget*>(open.front().get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->objectsContainer(), document->activeObjectsContainer());
    QWidget* content = window.centralWidget();
    EXPECT_EQ(list->attachedToView(), content);
    // In a content 1000 wide the centre lies at x = 980, so the rectangle starts at 964. Qt counts
    // y from the top, where the centre sits at 10, which gives a top edge of -6.
    EXPECT_EQ(list->positioningRect(), QRect(content->width() - 20 - 16, 10 - 16, 32, 32))
        << "centred on (width - 20, height - 10) measured from the bottom";
    list->revealObject(rect);
    EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList{rect});
    // Asking to reveal null must leave the selection alone rather than clear it, so the rectangle
    // is still selected afterwards.
    list->revealObject(nullptr);
    EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList{rect});

    // With the window against the screen's right edge the list still opens wholly on the screen.
    list->close();
    pump();
    const QRect available = window.screen()->availableGeometry();
    // QRect::right() is the last column inside the rectangle, hence the added 1. On a free area
    // from 0 to 1599 a window whose frame is 400 wide moves to 1600 - 400 = 1200 and touches the
    // edge exactly.
    window.move(available.right() + 1 - window.frameGeometry().width(), window.y());
    pump();
    ASSERT_TRUE(ApplicationResponderChain::sendAction("checkForVectorExport:", window.firstResponder()));
    pump();
    ASSERT_EQ(BaseFloatingWidget::currentlyOpenWidgets().size(), 1u);
    const QFrame* popover = BaseFloatingWidget::currentlyOpenWidgets().front()->popover();
    ASSERT_TRUE(popover);
    // The whole frame has to lie inside the free area, not just its corner: a list opening near
    // the window's top right would otherwise run off the screen in this position.
    EXPECT_TRUE(available.contains(popover->frameGeometry()))
        << popover->frameGeometry().x() << "+" << popover->frameGeometry().width() << " on a screen ending at "
        << available.right();
}

TEST_F(WindowCommands, ARolloverPanelTooWideForTheBandGetsItsMinimumWidthAtTheRightEdge)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    // The inspector, the shared styles and the style presets move to the left column, so the
    // right one stays empty.
    for (const char* name : {"InspectorContentView", "SharedFilterCollectionsContentView", "StylePresetsContentView"})
        platform::UserDefaults::standard().setIntegerForKey(0, SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name));
    // The window was open before the preferences changed, so it needs time to move the panels over
    // to the other column.
    pump(0.1);
    // Fatal on purpose: with a right column present, the geometry expected below would no longer
    // describe the situation under test.
    ASSERT_FALSE(window.rightSideSplitView()->isVisible()) << "this window has no right column";
    ContainerView& container = *window.leftToolsContainerView();
    // The target view takes the panel and lets it go when it slides out.
    auto* panel = new WidePanel(container);
    // The band is asked to show a panel that lives in the left container while the window has no
    // right column, so the target has to take its width from the panel's minimum size.
    ContainerViewRolloverTargetView* target = window.rolloverTargetViewForContainerViewAndContentView(container, panel);
    ASSERT_TRUE(target);
    QWidget* content = target->parentWidget();
    // The target is flush with the right edge and as tall as the content: at a content width of
    // 1000 it starts at x = 650 and is 350 wide.
    EXPECT_EQ(target->geometry(), QRect(content->width() - 350, 0, 350, content->height()));
    EXPECT_TRUE(window.outerSplitView()->disabled()) << "the dividers stay still under the panel";
    // The band keeps its distance to the right edge and follows the height.
    const int widthBefore = content->width();
    window.resize(window.width() + 100, window.height() + 40);
    pump();
    // Makes sure that the content really took up the whole 100 before the geometry is compared. If
    // the platform had refused the new size, the next check would pass without showing that the
    // band follows.
    ASSERT_EQ(content->width(), widthBefore + 100);
    EXPECT_EQ(target->geometry(), QRect(content->width() - 350, 0, 350, content->height()));
    // The target removes itself from its parent when the slide ends, so the test does not touch
    // the pointer after this call. The longer pump leaves time for the movement, after which the
    // dividers must be free again.
    target->orderOutContentViewAndRemoveSelfFromSuperViewWithCompletionHandler({});
    pump(0.5);
    EXPECT_FALSE(window.outerSplitView()->disabled());
}

TEST_F(WindowCommands, TheToolbarShowsEveryItemAndKeepsThoseWithoutCommandsOff)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    std::vector<std::string> shown;
    // Entries without an object name, such as separators, are skipped, so the comparison covers
    // the named items and their order.
    for (QAction* item : window.mainToolbar()->actions())
        if (!item->objectName().isEmpty())
            shown.push_back(item->objectName().toStdString());
    const std::vector<std::string> expected = {"Canvas",   "Focus",   "Undo",     "Redo",
                                               "Delete",   "Duplicate", "Combine", "Title",
                                               "Showroom", "ColorSuggestions", "ColorAdjust", "Align",
                                               "Distribute", "Export"};
    EXPECT_EQ(shown, expected);
    send(*document, "addRect:");
    // Adding the rectangle changed what the commands can do. The toolbar is validated explicitly
    // here so that the enabled states read below belong to the new canvas.
    window.validateToolbar();
    // Looks an item up by its object name. The names used with it below are all part of the list
    // that was just compared, so a null result means the toolbar itself is wrong.
    auto itemNamed = [&](const std::string& name) -> QAction* {
        for (QAction* item : window.mainToolbar()->actions())
            if (item->objectName().toStdString() == name)
                return item;
        return nullptr;
    };
    // The canvas holds an object, so there is a logo for the showroom; a lone shape has nothing
    // to combine with, and a new shape without a style has no colour to adjust. Its colours can
    // be suggested (fills are added to it).
    EXPECT_TRUE(document->validateToolbarItem("Showroom"));
    for (const char* off : {"Combine", "ColorAdjust"})
        EXPECT_FALSE(itemNamed(off)->isEnabled()) << off;
    // The document is asked directly in addition to the item's enabled state, so a disagreement
    // between the rule and what the toolbar shows comes to light.
    EXPECT_FALSE(document->validateToolbarItem("Combine"));
    EXPECT_FALSE(document->validateToolbarItem("ColorAdjust"));
    for (const char* on : {"Delete", "Duplicate", "Undo", "Export", "Focus", "ColorSuggestions", "Showroom"})
        EXPECT_TRUE(itemNamed(on)->isEnabled()) << on;
    // Two calls with one identifier must return the same action. Otherwise the item whose state
    // gets validated might not be the one that sits in the toolbar.
    EXPECT_EQ(window.toolbarItemForItemIdentifier("Focus"), window.toolbarItemForItemIdentifier("Focus"));
    EXPECT_EQ(window.toolbarItemForItemIdentifier("Export"), window.toolbarItemForItemIdentifier("Export"));

    // The export menu: the HEIF entry only with an encoder, its separators either way; every
    // entry has its command.
    const auto selectors = [](bool heif) {
        std::vector<std::string> list;
        // A separator has no selector, and a std::string cannot be made from a null pointer, so it
        // is written as a dash. That also keeps its position in the comparison.
        for (const auto& entry : MainWindow::exportMenuEntries(heif))
            list.push_back(entry.selector ? entry.selector : "-");
        return list;
    };
    const std::vector<std::string> withoutHeif = {"export:",         "batchExport:",          "-",
                                                  "exportAsPNG:",    "exportAsJPG:",          "-",
                                                  "exportAsPhotoshop:", "exportAsLayers:",    "-",
                                                  "exportAsPDF:",    "exportAsEPS:",          "-",
                                                  "exportAsSVG:",    "-",                     "exportAsGIF:",
                                                  "-",               "checkForVectorExport:",
                                                  "-",               "copyToClipboard:"};
    EXPECT_EQ(selectors(false), withoutHeif);
    auto withHeif = withoutHeif;
    // Index 5 lies behind the PNG entry (3) and the JPG entry (4) and in front of the separator
    // that closes their group, so HEIF joins that group and no separator moves.
    withHeif.insert(withHeif.begin() + 5, "exportAsHEIF:");
    EXPECT_EQ(selectors(true), withHeif);
    QMenu* exportMenu = window.toolbarItemForItemIdentifier("Export")->menu();
    ASSERT_TRUE(exportMenu);
    std::vector<std::string> exportEntries;
    for (QAction* action : exportMenu->actions())
        exportEntries.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
    // The real menu is compared with the list for whatever this machine supports, so the test
    // holds with and without an HEIF encoder; the two checks above cover both lists on any
    // machine.
    EXPECT_EQ(exportEntries, selectors(HVImageHelper::supportsHEIFImageEncode()));
}

// The Text pop-up once looked enabled while its command was off; it now follows the command.
TEST_F(WindowCommands, TheTextPopUpFollowsItsCommandAndOpensItsMenu)
{
    auto document = newDocument();
    auto* text = paletteButton(*document, "AddText");
    ASSERT_TRUE(text);
    // The command and the button are checked side by side, so a button that merely looks enabled
    // cannot pass unless its command validates too.
    EXPECT_EQ(validate(*document, "addText:"), std::optional<bool>(true));
    EXPECT_TRUE(text->enabled());
    bool opened = false;
    ToolsContentViewPopupButtonItemView::setMenuRunnerForTesting([&](QMenu&) { opened = true; });
    // A real click on the button, so the route from the mouse event to the menu is tested and not
    // just the command behind it.
    QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
    pump();
    EXPECT_TRUE(opened);
}

TEST_F(WindowCommands, AnImageFileBecomesANamedSelectedImageObjectInOneUndoStep)
{
    auto document = newDocument();
    // Four bytes per pixel for an image 3 wide and 2 high make 24 bytes. The sides differ so that
    // a mix-up of width and height would show up in the checks on the added object.
    std::vector<std::uint8_t> pixels(4 * 3 * 2, 0xff);
    const auto png = HVImageHelper::pngDataFromCGImageRef(
        HVImageHelper::createARGBImageRefFromBytesWithSize(pixels.data(), platform::Size(3, 2)));
    ASSERT_FALSE(png.empty());
    writeBytes(pathInFolder("Holiday Photo.PNG"), png);
    // Begins like a PNG and then breaks off, so a look at the first bytes alone would accept it;
    // the failure has to come from decoding the picture.
    writeBytes(pathInFolder("broken.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
    // PNG bytes under a PDF name: the extension decides which reader gets the file, so this ends
    // in the message about a PDF even though the bytes are a good picture.
    writeBytes(pathInFolder("Scan.PDF"), png);

    EXPECT_EQ(validate(*document, "addImage:"), std::optional<bool>(true));
    EXPECT_TRUE(paletteButton(*document, "AddImage")->enabled());
    // A damaged file, an empty one and a PDF that is none (whatever the case of its extension)
    // add nothing and say which file and why; a cancelled panel adds nothing.
    writeBytes(pathInFolder("empty.jpg"), {});
    // One answer for each of the four commands in the loop below, taken in order. The last answer
    // is an empty list, which is what a cancelled panel returns.
    chooseFiles({{pathInFolder("broken.png")}, {pathInFolder("empty.jpg")}, {pathInFolder("Scan.PDF")}, {}});
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(send(*document, "addImage:"));
    EXPECT_TRUE(canvas(*document).objects().empty());
    EXPECT_FALSE(document->undoManager()->canUndo()) << "no half-added object left to undo";
    // Four commands but three alerts, because cancelling is no error and says nothing.
    ASSERT_EQ(alerts().size(), 3u);
    EXPECT_EQ(alerts()[0].messageText, "The picture \u201Cbroken.png\u201D could not be added.");
    // A match at position 0 means that the text starts with these words. The rest may vary with
    // the reason, so it is left open here.
    EXPECT_EQ(alerts()[0].informativeText.rfind("It is damaged or not a picture", 0), 0u);
    EXPECT_EQ(alerts()[1].messageText, "The picture \u201Cempty.jpg\u201D could not be added.");
    EXPECT_EQ(alerts()[1].informativeText, "The file is empty.");
    EXPECT_EQ(alerts()[2].messageText, "The picture \u201CScan.PDF\u201D could not be added.");
    EXPECT_EQ(alerts()[2].informativeText.rfind("It is damaged or not a PDF", 0), 0u);
    ASSERT_EQ(m_panels.size(), 4u);
    EXPECT_EQ(m_panels.front(), DocumentFileDialogs::Kind::AddImage);

    // The palette's Image button runs the same command.
    chooseFiles({{pathInFolder("Holiday Photo.PNG")}});
    auto* button = paletteButton(*document, "AddImage");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    auto image = std::dynamic_pointer_cast<MNImageObject>(canvas(*document).objects().front());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageRef().width(), 3);
    EXPECT_EQ(image->imageRef().height(), 2);
    // The object is named after the file without its extension, whatever the case of that
    // extension.
    EXPECT_EQ(image->userName(), std::optional<std::string>("Holiday Photo"));
    EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList{image});
    // A single undo has to take away the object with its name and selection. Had adding and naming
    // been separate steps, the image would still be on the canvas.
    send(*document, "undo:");
    EXPECT_TRUE(canvas(*document).objects().empty());

    // A PDF shows its first page in an object of the page's proportions, in one undo step.
    const auto pdf = std::filesystem::path(MONDREL_FIXTURES_DIR) / "pdf/seeds/cairo.pdf";
    // The fixture is copied under a name of its own, which gives the check of the object's name
    // something specific to find and leaves the fixture file untouched.
    std::filesystem::copy_file(pdf, pathInFolder("Letterhead.pdf"));
    chooseFiles({{pathInFolder("Letterhead.pdf")}});
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    auto page = std::dynamic_pointer_cast<MNPDFObject>(canvas(*document).objects().front());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->pdfDocumentRef());
    EXPECT_EQ(page->userName(), std::optional<std::string>("Letterhead"));
    const auto frame = frameOf(*page);
    const auto pageSize = page->pdfDocumentRef()->firstPageSize();
    // Compares proportions and not sizes, because the page may be scaled to fit: a page of 600 by
    // 800 shown at 300 by 400 passes, as both have the ratio 0.75.
    EXPECT_NEAR(frame.size.width / frame.size.height, pageSize.width / pageSize.height, 0.01);
    EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList{page});
    send(*document, "undo:");
    EXPECT_TRUE(canvas(*document).objects().empty());
}

TEST_F(WindowCommands, NewPathClipartOpensInItsClipartToolsAndClipartWithoutToolsDoesNot)
{
    auto document = newDocument();
    auto* view = document->documentCanvasView();
    // Character clipart (read from old documents) has no tools of its own.
    auto plain = std::make_shared<MNCharClipartObject>();
    // Creating an object takes two steps, make_shared and then the init call that ties it to its
    // container. No identifier is passed along, as there is no stored object to restore.
    plain->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->activeObjectsContainer(), std::nullopt);
    document->placeClipart(plain);
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{plain});
    // Placing selects the object in either case; entering the tools depends on whether the clipart
    // has a tools mode. Character clipart therefore ends up selected and nothing more.
    EXPECT_FALSE(view->isInSingleObjectToolMode());

    auto shaped = std::make_shared<MNPathClipartObject>();
    shaped->initWithObjectsContainerAndClipartPresetPathAndUniqueIdentifierIfAvailable(document->activeObjectsContainer(),
                                                                                     std::nullopt, std::nullopt);
    document->placeClipart(shaped);
    EXPECT_EQ(shaped->objectsContainer(), document->activeObjectsContainer());
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{shaped});
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    EXPECT_EQ(view->requestedSingleObjectToolsMode(), MNPathClipartObject::kClipartToolsMode);
    // The mode is kept in two places, the view and the object. Both are checked on entering, and
    // the object's own flag again after the view has left the mode.
    EXPECT_TRUE(shaped->isInSingleObjectToolMode());
    view->exitSingleObjectToolMode();
    EXPECT_FALSE(shaped->isInSingleObjectToolMode());
}

TEST_F(WindowCommands, PlacementCommandsWithoutTheirClassesStayOffAndDoNothing)
{
    auto document = newDocument();
    for (const char* selector : {"addMovie:"}) {
        SCOPED_TRACE(selector);
        EXPECT_EQ(validate(*document, selector), std::optional<bool>(false));
        // False means that nobody took the command. That differs from a command that runs and adds
        // nothing: adding an image with a cancelled panel returns true.
        EXPECT_FALSE(send(*document, selector));
    }
    EXPECT_TRUE(m_panels.empty());
    EXPECT_TRUE(canvas(*document).objects().empty());
    // The lens flare's class exists: its command places one.
    EXPECT_TRUE(paletteButton(*document, "AddLenseFlare")->enabled());
    // The contrast to the loop above: where the class exists, the command is taken, adds one
    // object and can be undone.
    EXPECT_TRUE(send(*document, "addLenseFlare:"));
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    EXPECT_EQ(canvas(*document).objects().front()->className(), "MNLenseFlareObject");
    send(*document, "undo:");
    EXPECT_TRUE(canvas(*document).objects().empty());
    QAction* movie = ApplicationMenu::findItem(*document->mainWindow()->menuBar(), "addMovie:");
    ASSERT_TRUE(movie);
    // The entry is hidden rather than greyed out, since no state of the document could ever enable
    // it.
    EXPECT_FALSE(movie->isVisible());

    // An SVG file chosen in the image panel goes to the SVG import, whose error is shown and
    // leaves the canvas as it was.
    writeBytes(pathInFolder("logo.svg"), {'<', 's', 'v', 'g', '>'});
    // The alert comes up during the call below, so its answer has to be in place beforehand.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    // Goes straight to the method that handles a chosen file, without a panel. The extension sends
    // the file to the SVG import, the unclosed element makes that fail, and null tells the caller
    // that no object was made.
    EXPECT_EQ(document->addImageFromFile(pathInFolder("logo.svg")), nullptr);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_TRUE(canvas(*document).objects().empty());
}

TEST_F(WindowCommands, AStyleTravelsThroughTheClipboardAndIntoTheUserPresets)
{
    auto document = newDocument();
    send(*document, "addRect:");
    send(*document, "addEllipse:");
    const auto rect = canvas(*document).objects()[0];
    const auto ellipse = canvas(*document).objects()[1];
    auto filter = std::make_shared<PlainFilter>();
    // Switching the filter off gives the copy a state to carry along; the check on the pasted
    // filter would otherwise not tell a restored filter from a newly made one.
    filter->setEnabled(false);
    rect->filterCollection()->addFilterWithoutAssigningNewDefaultValues(filter);
    auto* view = document->documentCanvasView();
    // The clipboard may still hold a style from an earlier test, which would make the paste
    // command valid before anything has been copied here.
    platform::Clipboard::general()->clearContents();

    view->setSelectedObjects({rect, ellipse});
    // Copying needs one single style to take, so two selected objects turn it off even though one
    // of them has no filters at all.
    EXPECT_EQ(validate(*document, "copyFilters:"), std::optional<bool>(false)) << "two objects have no one style";
    EXPECT_EQ(validate(*document, "pasteFilters:"), std::optional<bool>(false)) << "nothing on the clipboard";
    view->setSelectedObjects({rect});
    EXPECT_EQ(validate(*document, "copyFilters:"), std::optional<bool>(true));
    ASSERT_TRUE(send(*document, "copyFilters:"));
    EXPECT_EQ(validate(*document, "pasteFilters:"), std::optional<bool>(true));

    view->setSelectedObjects({ellipse});
    ASSERT_TRUE(send(*document, "pasteFilters:"));
    ASSERT_EQ(ellipse->filterCollection()->filters().size(), 1u);
    const auto pasted = ellipse->filterCollection()->filters().front();
    // The class is found again by its registered name, so the filter has to come back as the
    // test's own class and not as a plain base filter.
    EXPECT_EQ(pasted->objectClass().name(), "WindowCommandsTestPlainFilter");
    EXPECT_NE(pasted, filter) << "a copy, not the rectangle's filter";
    EXPECT_FALSE(pasted->enabled());

    // Bytes that are no preset change nothing.
    platform::Clipboard::general()->setDataForType({1, 2, 3, 4}, MNStylePreset::kPasteboardType);
    view->setSelectedObjects({rect});
    send(*document, "pasteFilters:");
    // The rectangle keeps its one filter: data that cannot be read must neither add to the style
    // nor clear it, although the clipboard type promises a preset.
    EXPECT_EQ(rect->filterCollection()->filters().size(), 1u);

    int changes = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        MNStylePreset_UserFilterPresetsChangedNotification, nullptr, [&](const platform::Notification&) { ++changes; });
    // Other tests of this process may have saved presets already: the new file is the one to read.
    const auto folder = MNStylePreset::urlForUserSavedFilterPresets();
    // A folder that cannot be listed yet counts as empty. The names found here are taken away from
    // the later list, so with a before and a and b afterwards the new file is b.
    const auto earlier = platform::FileSystem::contentsOfDirectory(folder).valueOr({});
    EXPECT_EQ(validate(*document, "saveFiltersAsPreset:"), std::optional<bool>(true));
    ASSERT_TRUE(send(*document, "saveFiltersAsPreset:"));
    EXPECT_EQ(changes, 1);
    auto files = platform::FileSystem::contentsOfDirectory(folder);
    ASSERT_TRUE(files);
    std::vector<std::string> added;
    for (const auto& file : *files)
        if (std::find(earlier.begin(), earlier.end(), file) == earlier.end())
            added.push_back(file);
    // Exactly one new file, to match the single notification counted above. The test reads
    // added.front() from here on, so an empty list has to stop it.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(platform::FileSystem::pathExtension(added.front()), "mondrelFilterPreset");
    // The directory listing gives bare names, so the folder has to be put in front before the file
    // can be read.
    auto bytes = platform::FileSystem::readFile(platform::FileSystem::appendingPathComponent(folder, added.front()));
    ASSERT_TRUE(bytes);
    // Reads the bytes back through the document unarchiver, so the check covers what was written
    // to disk and not just an object still in memory.
    auto read = MNDocumentUnarchiver::create()->unarchiveWithData(*bytes);
    auto preset = std::dynamic_pointer_cast<MNStylePreset>(read);
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->filters().size(), 1u);
    EXPECT_EQ(preset->filterPresetVersion(), 2);
}

TEST_F(WindowCommands, ARightClickOnTheCanvasShowsTheObjectMenuOnlyOverObjects)
{
    auto document = newDocument();
    send(*document, "addRect:");
    const auto rect = canvas(*document).objects().front();
    MainWindow& window = *document->mainWindow();
    // The method hands over the menu it builds, and the unique pointer deletes it at the end of
    // the test.
    std::unique_ptr<QMenu> menu(window.canvasRequestsMenuForHitObjects({rect}));
    ASSERT_TRUE(menu) << "a selected object under the pointer gets its menu";

    std::vector<QStringList> shown;
    // Takes the place of showing the menu, so the test can record the entries without a menu
    // waiting on the screen for a choice.
    MNDocumentCanvasViewWidget::setMenuPresenterForTesting([&](QMenu& presented, const QPoint&) {
        QStringList names;
        for (QAction* item : presented.actions())
            names << item->objectName();
        shown.push_back(names);
    });
    auto* area = window.documentCanvasView();
    QWidget* widget = area->canvasWidget();
    const QPoint at = widgetPointOf(*document, centreOf(*rect)).toPoint();
    // The event wants the same spot twice, in the widget's coordinates and in those of the screen.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    pump();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown.front().contains("deleteObject:"));

    // Off every object and with nothing selected there is nothing to offer.
    area->canvasView()->setSelectedObjects({});
    // A point far outside the canvas's content, so no object can lie under it; with the selection
    // emptied as well, neither source of menu entries has anything to give.
    const QPoint off = widgetPointOf(*document, platform::Point(-500, -500)).toPoint();
    QContextMenuEvent elsewhere(QContextMenuEvent::Mouse, off, widget->mapToGlobal(off));
    QApplication::sendEvent(widget, &elsewhere);
    pump();
    // The list still has the one entry from the first click: an empty menu is not presented at
    // all, which is different from presenting one without entries.
    EXPECT_EQ(shown.size(), 1u);
    // The presenter refers to the local list, so it is taken out again before that list goes out
    // of scope.
    MNDocumentCanvasViewWidget::setMenuPresenterForTesting({});
    EXPECT_EQ(canvas(*document).objects().size(), 1u);
}

TEST_F(WindowCommands, ClipartComesFromTheLastChosenCategoryElseFromOneThatHoldsClipart)
{
    // Declared before the document so that it is destroyed after it: the window keeps this library
    // for as long as it exists, and clipart installed elsewhere cannot disturb the counts.
    cliparttest::ClipartLibraryOfItsOwn ownLibrary;
    auto document = newDocument();
    EXPECT_EQ(validate(*document, "addClipart:"), std::optional<bool>(true));
    EXPECT_TRUE(paletteButton(*document, "AddClipart")->enabled());
    // No category holds clipart yet: nothing is added, whatever was chosen.
    EXPECT_TRUE(send(*document, "addClipart:"));
    MNPreferenceController::userDefaults().setStringForKey("Nowhere", MondrelPreference_LastSelectedClipartCategory);
    EXPECT_TRUE(send(*document, "addClipart:"));
    EXPECT_TRUE(canvas(*document).objects().empty());

    const std::string folder = platform::FileSystem::appendingPathComponent(MNClipartManager::clipartPresetsPath(), "Shapes");
    ASSERT_TRUE(platform::FileSystem::createDirectories(folder).ok());
    // A closed rectangle of 200 by 100, written as one drawing command per part with carriage
    // returns between them.
    const std::string outline = "MOVE:0;0\rLINE:200;0\rLINE:200;100\rLINE:0;100\rCLOS:\r";
    ASSERT_TRUE(platform::FileSystem::writeFile(platform::FileSystem::appendingPathComponent(folder, "wide.mondrelClipart"),
                                                outline.data(), outline.size())
                    .ok());
    // The same bytes under another extension, so nothing but the name tells this file from a piece
    // of clipart.
    ASSERT_TRUE(platform::FileSystem::writeFile(platform::FileSystem::appendingPathComponent(folder, "notes.txt"),
                                                outline.data(), outline.size())
                    .ok());
    // The stored choice is the folder's name with a prefix in front, so the folder Shapes is
    // looked up through this longer key.
    MNPreferenceController::userDefaults().setStringForKey("_ClipartCategoryName_Shapes",
                                                           MondrelPreference_LastSelectedClipartCategory);
    auto* button = paletteButton(*document, "AddClipart");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    const auto clipart = canvas(*document).objects().front();
    EXPECT_TRUE(clipart->isKindOfClass("MNPathClipartObject"));
    EXPECT_EQ(clipart->objectsContainer(), document->activeObjectsContainer());
    EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList{clipart});
    send(*document, "undo:");
    EXPECT_TRUE(canvas(*document).objects().empty());

    // On a fresh profile no category has been chosen, and a chosen one may be gone: a random
    // category that holds clipart gives it (here the only one).
    for (const char* chosen : {"", "Nowhere"}) {
        // An unknown category is stored, while the absent choice is made by removing the key. The
        // two take different routes to the random pick, which has just one category to draw from
        // here.
        if (*chosen)
            MNPreferenceController::userDefaults().setStringForKey(chosen, MondrelPreference_LastSelectedClipartCategory);
        else
            MNPreferenceController::userDefaults().removeObjectForKey(MondrelPreference_LastSelectedClipartCategory);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        pump();
        ASSERT_EQ(canvas(*document).objects().size(), 1u) << "chosen: " << chosen;
        EXPECT_TRUE(canvas(*document).objects().front()->isKindOfClass("MNPathClipartObject"));
        // Empties the canvas again so that the next round also starts from zero and its count of
        // one object means a newly added one.
        send(*document, "undo:");
    }
}

TEST_F(WindowCommands, AnInPlaceColourPickerFollowsItsHandleAndClosesWhenItGoes)
{
    auto document = newDocument();
    send(*document, "addRect:");
    const auto rect = canvas(*document).objects().front();
    MainWindow& window = *document->mainWindow();
    auto* view = document->documentCanvasView();
    window.documentCanvasView()->setZoomFactor(0.5);
    view->setSelectedObjects({rect});
    pump(0.05);
    // The next line takes the first handle, so an empty list must end the test here.
    ASSERT_FALSE(view->currentHandles().empty());
    const auto handle = view->currentHandles().front();
    auto colorHandle = MNColorHandle::createWithColor(nullptr, nullptr, platform::Color::rgb(1, 0, 0));
    QWidget* canvasWidget = window.documentCanvasView()->canvasWidget();
    // The handle's position counts y upwards from the bottom while Qt counts downwards from the
    // top, so y is turned over: in a canvas 600 high a handle at y = 450 lies at 150. Calling this
    // again reads the handle's present position, which the checks after zooming and scrolling
    // need.
    const auto expectedCentre = [&] {
        const auto p = handle->currentPositionInViewCoordinates();
        return QPoint(int(std::lround(p.x)), int(std::lround(canvasWidget->height() - p.y)));
    };

    // Through the canvas's request, as a colour swatch asks: the colour handle rides in the
    // request's first handle.
    auto request = MNDocumentCanvasViewHandle::create("swatch", nullptr, view);
    // The request's own handle carries the colour, while the second argument below is the handle
    // the picker is to follow. The cast stores it as a general platform object.
    request->setUserData(platform::Value(std::static_pointer_cast<platform::Object>(colorHandle)));
    EXPECT_TRUE(view->requestEditOfColorHandle(request, handle));
    // A second request for the handle that already has a picker must reuse it, so the number of
    // open widgets stays at one.
    window.showInPlaceColorPickerWidgetForColorHandleForHandle(colorHandle, handle);
    EXPECT_EQ(BaseFloatingWidget::currentlyOpenWidgets().size(), 1u) << "one picker per handle";
    auto picker = window.inPlaceColorPickerWidgetForHandle(handle);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->colorHandle(), colorHandle);
    EXPECT_EQ(picker->attachedToView(), canvasWidget);
    // The full picker: a colour typed into its chooser goes to the handle.
    colorpickertest::typeColourIntoPicker(picker.get(), QColor(0x33, 0x99, 0xcc));
    // The colour started as pure red, with green and blue at 0. After typing, green is 153 / 255 =
    // 0.6 and blue 204 / 255 = 0.8, so both channels show that the new value arrived.
    EXPECT_NEAR(colorHandle->color()->g(), 0x99 / 255.0, 1e-3);
    EXPECT_NEAR(colorHandle->color()->b(), 0xcc / 255.0, 1e-3);
    // The positioning square is 32 wide with the handle in its middle, so its top left plus 16 on
    // both axes is the handle's place.
    EXPECT_EQ(picker->positioningRect().topLeft() + QPoint(16, 16), expectedCentre());

    const QPoint before = expectedCentre();
    window.documentCanvasView()->setZoomFactor(2.0);
    const auto offset = view->scrollOffset();
    // Zooming and scrolling both move the handle on the screen without moving the object, and the
    // picker has to keep up with either.
    view->setScrollOffsetAndScrollableSizeNotifying(platform::Point(offset.x + 30, offset.y + 20), view->scrollableSize());
    pump();
    // Without a real change of place the following check would pass for a picker that never moved.
    ASSERT_NE(expectedCentre(), before);
    EXPECT_EQ(picker->positioningRect().topLeft() + QPoint(16, 16), expectedCentre()) << "moved with the handle";

    view->setSelectedObjects({});
    pump(0.05);
    // The shared pointer taken earlier keeps the closed picker alive, so it can still be asked.
    // The window itself must have forgotten it, which the next check covers.
    EXPECT_FALSE(picker->isOpen()) << "the handle went, so did its picker";
    EXPECT_FALSE(window.inPlaceColorPickerWidgetForHandle(handle));

    // Without a handle the picker opens at the pointer and is not followed.
    window.showInPlaceColorPickerWidgetForColorHandleForHandle(colorHandle, nullptr);
    // This picker is left open; the fixture closes it when the test ends.
    EXPECT_EQ(BaseFloatingWidget::currentlyOpenWidgets().size(), 1u);
}

TEST_F(WindowCommands, DeletingWhatAnInstanceShowsAsksFirst)
{
    auto document = newDocument();
    send(*document, "addRect:");
    const auto rect = canvas(*document).objects().front();
    auto instance = std::make_shared<MNInstanceObject>();
    instance->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->activeObjectsContainer(), std::nullopt);
    canvas(*document).addObject(instance);
    // The link is what makes the deletion delicate: from here on the instance shows the rectangle
    // and has nothing to show once that is gone.
    ASSERT_TRUE(instance->setRootObjectOfInstance(rect));
    auto* view = document->documentCanvasView();
    auto staying = std::make_shared<WideCountingWidget>();
    staying->showAtPointOfView(QPoint(40, 40), document->mainWindow()->centralWidget());

    // Cancel keeps everything, and asking closes no widget.
    view->setSelectedObjects({rect});
    // The buttons are Delete and Cancel in that order, so the second one means Cancel.
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    ASSERT_TRUE(send(*document, "delete:"));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().back().buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    EXPECT_EQ(canvas(*document).objects().size(), 2u);
    // A confirmed delete closes the open widgets, so this one being open shows that closing waits
    // for the answer instead of coming before the question.
    EXPECT_TRUE(staying->isOpen());

    // Deleting goes ahead and takes the instance along: it would show nothing.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    send(*document, "delete:");
    // Alerts add up over the test: one from the cancelled try and one from this delete.
    EXPECT_EQ(alerts().size(), 2u);
    EXPECT_TRUE(canvas(*document).objects().empty());

    // The object together with the instance that shows it: no question.
    send(*document, "undo:");
    // A single undo brings back both objects, so the rectangle and the instance that went with it
    // were removed in the same step.
    ASSERT_EQ(canvas(*document).objects().size(), 2u);
    view->setSelectedObjects({rect, instance});
    send(*document, "delete:");
    // Still two alerts: with the instance selected as well, nothing remains that would lose what
    // it shows.
    EXPECT_EQ(alerts().size(), 2u);
    EXPECT_TRUE(canvas(*document).objects().empty());
}

} // namespace

TEST_F(WindowCommands, InsertSVGFileImportsTheDrawingAsOneGroupThatOneUndoRemoves)
{
    auto document = newDocument();
    // Two shapes of different kinds, so the import has to produce one group with two members and
    // not two loose objects.
    const std::string svg = "<svg><rect width='20' height='10' fill='red'/><circle cx='10' cy='5' r='4' fill='blue'/></svg>";
    writeBytes(pathInFolder("Emblem.svg"), std::vector<std::uint8_t>(svg.begin(), svg.end()));
    EXPECT_EQ(validate(*document, "importSVG:"), std::optional<bool>(true));
    QAction* item = ApplicationMenu::findItem(*document->mainWindow()->menuBar(), "importSVG:");
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    chooseFiles({{pathInFolder("Emblem.svg")}});
    // Triggers the menu entry itself, so the connection from the menu to the import is tested
    // along with it. The file was chosen beforehand because the panel asks for it during this
    // call.
    item->trigger();
    pump();
    ASSERT_EQ(m_panels.size(), 1u);
    EXPECT_EQ(m_panels.front(), DocumentFileDialogs::Kind::ImportSVG);
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(canvas(*document).objects().front());
    ASSERT_TRUE(group);
    // The group takes the file's name without the extension, as an added picture does.
    EXPECT_EQ(group->userName(), "Emblem");
    EXPECT_EQ(group->subObjects().size(), 2u);
    EXPECT_TRUE(alerts().empty());
    send(*document, "undo:");
    EXPECT_TRUE(canvas(*document).objects().empty());
    send(*document, "redo:");
    // Redo puts the group back as one object, which also sets the count that the failed import
    // below must leave unchanged.
    EXPECT_EQ(canvas(*document).objects().size(), 1u);

    // A broken file is explained on the window and adds nothing.
    writeBytes(pathInFolder("Broken.svg"), {'<', 's', 'v', 'g', '>', '<'});
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    chooseFiles({{pathInFolder("Broken.svg")}});
    item->trigger();
    pump();
    EXPECT_EQ(alerts().size(), 1u);
    // The one object is the group from the first import, not something saved from the broken file.
    EXPECT_EQ(canvas(*document).objects().size(), 1u);
}

// Every item of the tools palette draws a glyph of its own: no two look alike, so a person can
// tell Clipart from Lens Flare without reading the titles.
TEST_F(DocumentCommands, EveryPaletteItemDrawsItsOwnGlyph)
{
    auto document = newDocument();
    const std::vector<std::string> items = {"AddText",        "AddShape",         "AddLine",       "AddPath",
                                            "StartMLContentGeneration", "StartDoodle", "AddClipart", "AddLenseFlare",
                                            "AddObjectTemplates", "AddImage", "AddBackground", "AddGroup",
                                            "AddInstance", "AddEmbed"};
    // Runs parallel to the list of names, so the index of a picture is also the index of its item
    // in the message further down.
    std::vector<QImage> glyphs;
    for (const auto& identifier : items) {
        SCOPED_TRACE(identifier);
        auto* item = paletteButton(*document, identifier);
        ASSERT_TRUE(item);
        // Only the picture above the title: titles differ anyway.
        const QRect picture = item->spaceForImage();
        // Bringing the pictures into one pixel format makes the comparison depend on what was
        // drawn and not on how each grab happened to be stored.
        glyphs.push_back(item->grab(picture).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    // Starting the inner loop at a + 1 compares each pair once and no picture with itself; the 14
    // items make 14 * 13 / 2 = 91 comparisons.
    for (std::size_t a = 0; a < glyphs.size(); ++a)
        for (std::size_t b = a + 1; b < glyphs.size(); ++b)
            EXPECT_NE(glyphs[a], glyphs[b]) << items[a] << " and " << items[b] << " draw the same glyph";
}
