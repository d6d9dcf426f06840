/*
 * Lays out the window as a row of columns, with the canvas between the side panels, and puts each
 * panel class where its stored placement says. createContentViews makes the lasting views and ends
 * in updateContentViewStructure, which empties the splitters and fills them again, and can be run
 * again when placements change. The widths it settles on stay in m_columnPlan, from which
 * applyColumnPlan computes the splitter sizes. Resizes arrive through eventFilter, which applies
 * the plan again until that has happened once in a visible window.
 */
#include "app/mainwindow/MainWindow.h"

#include <QResizeEvent>

#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/mainwindow/MainWindowSplitView.h"
#include "app/panels/BackgroundView.h"
#include "app/panels/ButtonBar.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FloatingWindowContainerView.h"
#include "app/color/PanelGeometry.h"
#include "app/mainwindow/MainWindowDocument.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "platform/foundation/UserDefaults.h"

#include <QEvent>

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int kToolsColumnWidth = 94;
constexpr double kLargestFloat = double(std::numeric_limits<float>::max());

// A stored column width, or the default when nothing usable is stored.
double storedColumnWidth(const char* key, double fallback)
{
    const platform::Value stored = platform::UserDefaults::standard().objectForKey(key);
    if (!stored.isNumber() || stored.asBool())
        return fallback;
    const auto value = stored.toDouble();
    // Accepts finite widths above 0 and up to 100000, so 312.8 gives 312, while -5 or 200000 gives
    // the fallback.
    if (!value || !std::isfinite(*value) || *value <= 0 || *value > 100000)
        return fallback;
    return std::trunc(*value);
}

// A stored relative height strictly between 0 and 1, or none.
std::optional<double> storedRatio(const char* key)
{
    const platform::Value stored = platform::UserDefaults::standard().objectForKey(key);
    if (!stored.isNumber() || stored.asBool())
        return std::nullopt;
    const auto value = stored.toDouble();
    // Both ends are refused, since 0 or 1 would give one of the two panels the whole column.
    if (!value || !std::isfinite(*value) || *value <= 0 || *value >= 1)
        return std::nullopt;
    return double(float(*value));
}

// Brings a length into the range Qt takes for widget sizes: -3 gives 0, 250.8 gives 250, and
// 2147483647 gives QWIDGETSIZE_MAX. The upper limit is tested before the conversion, because a
// double too large for an int has no defined result.
int qtLength(double length)
{
    return length >= double(QWIDGETSIZE_MAX) ? QWIDGETSIZE_MAX : int(std::max(0.0, length));
}

} // namespace

// The order follows the dependencies: the background view holds the outer splitter, the canvas
// area must exist before the containers are given its canvas view, and the structure is built last
// from all of them.
void MainWindow::createContentViews()
{
    m_backgroundView = new BackgroundView(this);
    setCentralWidget(m_backgroundView);
    m_backgroundView->setBackgroundMode(3);
    // A hidden parent for whatever is in no column at the moment. It keeps such views owned by the
    // window and out of sight.
    m_unplacedViews = new QWidget(this);
    m_unplacedViews->hide();

    m_outerSplitView = new MainWindowSplitView(Qt::Horizontal, m_backgroundView->viewForSubViews());
    // The outer splitter is in no layout, so its size is set by hand in eventFilter when this view
    // is resized.
    m_backgroundView->viewForSubViews()->installEventFilter(this);
    QObject::connect(m_outerSplitView, &QSplitter::splitterMoved, this, [this] { splitViewDidResizeSubviews(m_outerSplitView); });

    m_canvasOuterContainerView = new QWidget(m_unplacedViews);
    m_canvasOuterContainerView->setObjectName("canvasOuterContainerView");
    m_canvasOuterContainerView->installEventFilter(this);
    m_canvasArea = new MainWindowCanvasArea(*this, m_canvasOuterContainerView);
    // One handler serves all canvas changes, so zoom, render mode and the bar's items are
    // refreshed together whichever of them changed.
    m_canvasArea->setChangeHandler([this] {
        canvasViewDidChangeZoomFactor();
        updateRenderModeButton();
        updateCanvasButtonBar();
    });
    m_canvasButtonBar = new ButtonBar(m_canvasOuterContainerView);
    m_canvasButtonBar->setDrawsTopSeparator(true);
    m_canvasButtonBar->setBackgroundMode(1);

    m_leftToolsContainerView = new ContainerView(m_unplacedViews);
    m_leftToolsContainerView->setContainerWindowToObserveForWindowState(this);
    m_leftSideSplitView = new MainWindowSplitView(Qt::Vertical, m_unplacedViews);
    m_leftTopContainerView = new ContainerView(m_unplacedViews);
    m_leftBottomContainerView = new ContainerView(m_unplacedViews);
    m_rightSideSplitView = new MainWindowSplitView(Qt::Vertical, m_unplacedViews);
    m_rightTopContainerView = new ContainerView(m_unplacedViews);
    m_rightBottomContainerView = new ContainerView(m_unplacedViews);
    for (ContainerView* container : {m_leftTopContainerView, m_leftBottomContainerView, m_rightTopContainerView,
                                     m_rightBottomContainerView}) {
        container->setContainerWindowToObserveForWindowState(this);
        // splitterMoved reports a dragged handle but not sizes set by code or by a window resize;
        // the filter on the containers catches those too.
        container->installEventFilter(this);
    }
    for (ContainerView* container : {m_leftToolsContainerView, m_leftTopContainerView, m_leftBottomContainerView,
                                     m_rightTopContainerView, m_rightBottomContainerView})
        container->setDocumentCanvasView(m_canvasArea->canvasView());
    for (MainWindowSplitView* split : {m_leftSideSplitView, m_rightSideSplitView})
        QObject::connect(split, &QSplitter::splitterMoved, this, [this, split] { splitViewDidResizeSubviews(split); });

    // Tools container 0, window background 3, columns 4.
    m_leftToolsContainerView->setBackgroundMode(0);
    for (ContainerView* container : {m_leftTopContainerView, m_leftBottomContainerView, m_rightTopContainerView,
                                     m_rightBottomContainerView})
        container->setBackgroundMode(4);
    updateContentViewStructure();
}

// Fits the column to the limits of its panels and adds the containers that have content. width is
// changed in place, so the plan holds the corrected value: a stored 300 with a panel that needs at
// least 320 becomes 320.
void MainWindow::placeSideColumn(MainWindowSplitView& splitView, ContainerView& top, ContainerView& bottom, double& width)
{
    for (ContainerView* container : {&top, &bottom}) {
        if (container->allContentViews().empty())
            continue;
        const QSizeF max = container->combinedMaximumSizeOfContentViews();
        const QSizeF min = container->combinedMinimumSizeOfContentViews();
        if (max.width() < width)
            width = std::trunc(max.width());
        // Tested after the maximum, so if a container's limits contradict each other its minimum
        // wins.
        if (min.width() > width)
            width = std::trunc(min.width());
    }
    // The column takes the tighter of both containers' limits: the larger minimum and the smaller
    // maximum. The starting maximum stands for no limit, and qtLength caps it.
    double minThickness = 0;
    double maxThickness = 2147483647;
    for (ContainerView* container : {&top, &bottom}) {
        if (container->allContentViews().empty())
            continue;
        minThickness = std::max(minThickness, std::trunc(container->combinedMinimumSizeOfContentViews().width()));
        maxThickness = std::min(maxThickness, std::trunc(container->combinedMaximumSizeOfContentViews().width()));
    }
    splitView.setMinimumWidth(qtLength(minThickness));
    splitView.setMaximumWidth(qtLength(maxThickness));
    bool uppermost = true;
    for (ContainerView* container : {&top, &bottom}) {
        if (container->allContentViews().empty())
            continue;
        const QSizeF min = container->combinedMinimumSizeOfContentViews();
        const QSizeF max = container->combinedMaximumSizeOfContentViews();
        container->setMinimumHeight(qtLength(min.height()));
        container->setMaximumHeight(max.height() >= kLargestFloat ? QWIDGETSIZE_MAX : qtLength(max.height()));
        splitView.addWidget(container);
        // Needed because emptying the columns hid the container explicitly, and adding it to a
        // splitter does not undo that.
        container->show();
        // Goes to the first container that has content, which is the bottom one when the top one
        // is empty.
        container->setNeedsTahoeHackTopSpacingForContentViewsUnderToolbar(uppermost);
        uppermost = false;
    }
}

// Divides the height between two panels; with fewer there is nothing to divide. At height 800 and
// ratio 0.5 the top gets 400. If the bottom needs 450, the top gets 800 - 450 = 350. If the top
// needs 420, it gets 420 whatever the bottom needs, as its minimum is tested first.
void MainWindow::sizeSideColumn(MainWindowSplitView& splitView, ContainerView& top, ContainerView& bottom,
                                const char* ratioKey, double defaultRatio, double height)
{
    if (top.allContentViews().empty() || bottom.allContentViews().empty())
        return;
    const auto ratio = storedRatio(ratioKey);
    const double h = (ratio ? *ratio : defaultRatio) * height;
    const double t = std::trunc(h);
    const double topMin = std::trunc(top.combinedMinimumSizeOfContentViews().height());
    const double bottomMin = std::trunc(bottom.combinedMinimumSizeOfContentViews().height());
    int topHeight;
    if (topMin > t)
        topHeight = int(topMin);
    else if (height - t >= bottomMin)
        topHeight = int(std::trunc(h));
    else
        topHeight = int(std::trunc(height - bottomMin));
    // The handle's width is taken from the bottom part, which never goes below 0.
    splitView.setSizes({topHeight, std::max(0, int(height) - topHeight - splitView.handleWidth())});
}

void MainWindow::updateContentViewStructure()
{
    // A call that arrives during a rebuild is dropped, not queued, so the splitters are not
    // changed while they are being emptied or filled.
    if (m_rebuildingStructure)
        return;
    m_rebuildingStructure = true;
    ++m_structureRebuilds;

    // 1. Empty the columns.
    for (QSplitter* split : {static_cast<QSplitter*>(m_outerSplitView), static_cast<QSplitter*>(m_leftSideSplitView),
                             static_cast<QSplitter*>(m_rightSideSplitView)})
        while (split->count() > 0) {
            // Giving the widget another parent takes it out of the splitter, so the count falls
            // and the loop ends. The widgets are kept and placed again below.
            QWidget* widget = split->widget(split->count() - 1);
            widget->hide();
            widget->setParent(m_unplacedViews);
        }

    // 2. Sort the classes by placement.
    std::array<std::vector<std::string>, 7> lists;
    // Placements index the lists directly and must lie between 0 and 6: 0 and 1 are the left
    // column's top and bottom, 2 and 3 the right one's, 4 the tools column and 5 the floating
    // panels.
    for (const auto& name : SubViewPlacementSettings::subViewPlacementPossibleClassNames()) {
        const std::int64_t p = SubViewPlacementSettings::subViewPlacementForSubViewClassName(name);
        lists[std::size_t(p)].push_back(name);
        m_lastUsedContainerContentClassPlacements[SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name)] = platform::Value(p);
    }

    // 3. Floating panels.
    for (const auto& floating : m_floatingContainerViews)
        floating->teardown();
    m_floatingContainerViews.clear();
    // A floating class gets a container of its own, unlike docked classes, which share one by
    // placement.
    for (const auto& name : lists[5]) {
        auto floating = std::make_unique<FloatingWindowContainerView>();
        floating->setDocument(m_document);
        if (m_canvasArea)
            floating->setDocumentCanvasView(m_canvasArea->canvasView());
        floating->setContainerWindowToObserveForWindowState(this);
        floating->setContentViewClassNames({name});
        floating->setInitialWindowPositionForName(m_owner ? m_owner->displayName() : "");
        m_floatingContainerViews.push_back(std::move(floating));
    }

    // 4. Docked panels; list 6 lives inside the inspector.
    m_leftToolsContainerView->setContentViewClassNames(lists[4]);
    m_leftTopContainerView->setContentViewClassNames(lists[0]);
    m_leftBottomContainerView->setContentViewClassNames(lists[1]);
    m_rightTopContainerView->setContentViewClassNames(lists[2]);
    m_rightBottomContainerView->setContentViewClassNames(lists[3]);

    // Judged by the views the containers hold, not by the lists, so this has to follow the calls
    // that set the class names.
    m_columnPlan.toolsPresent = !m_leftToolsContainerView->allContentViews().empty();
    m_columnPlan.leftEmpty =
        m_leftTopContainerView->allContentViews().empty() && m_leftBottomContainerView->allContentViews().empty();
    m_columnPlan.rightEmpty =
        m_rightTopContainerView->allContentViews().empty() && m_rightBottomContainerView->allContentViews().empty();
    // Stored widths are a starting point; placeSideColumn below may change them to suit the
    // panels.
    m_columnPlan.leftWidth = storedColumnWidth("mainWindowOuterSplitViewLeftColumnWidth", 300);
    m_columnPlan.rightWidth = storedColumnWidth("mainWindowOuterSplitViewRightColumnWidth", 330);

    // The order of the addWidget calls is the order on screen: tools, left, canvas, right.
    // applyColumnPlan lists its sizes in the same order, so the two must change together.
    if (m_columnPlan.toolsPresent) {
        m_leftToolsContainerView->setFixedWidth(kToolsColumnWidth);
        m_outerSplitView->addWidget(m_leftToolsContainerView);
        m_leftToolsContainerView->show();
    }
    if (!m_columnPlan.leftEmpty) {
        placeSideColumn(*m_leftSideSplitView, *m_leftTopContainerView, *m_leftBottomContainerView, m_columnPlan.leftWidth);
        m_outerSplitView->addWidget(m_leftSideSplitView);
        m_leftSideSplitView->show();
    }
    m_outerSplitView->addWidget(m_canvasOuterContainerView);
    m_canvasOuterContainerView->show();
    if (!m_columnPlan.rightEmpty) {
        placeSideColumn(*m_rightSideSplitView, *m_rightTopContainerView, *m_rightBottomContainerView, m_columnPlan.rightWidth);
        m_outerSplitView->addWidget(m_rightSideSplitView);
        m_rightSideSplitView->show();
    }
    // The canvas can stand at index 0, 1 or 2, depending on the columns before it. It alone gets a
    // stretch factor, so width gained or lost in a resize goes to it first.
    const int canvasIndex = m_outerSplitView->indexOf(m_canvasOuterContainerView);
    for (int i = 0; i < m_outerSplitView->count(); ++i)
        m_outerSplitView->setStretchFactor(i, i == canvasIndex ? 1 : 0);
    applyColumnPlan();
    updateContentViewEdgeInsets();
    m_rebuildingStructure = false;
}

void MainWindow::applyColumnPlan()
{
    // Before the window is first laid out the content view has no size yet: the sizes are
    // applied again when it gets one.
    const QRect bounds = m_backgroundView->viewForSubViews()->rect();
    const double H = bounds.height();
    m_outerSplitView->setGeometry(bounds);
    // This also runs inside updateContentViewStructure, so the flag is put back to its earlier
    // value at the end; clearing it would end the outer rebuild's protection early.
    const bool wasRebuilding = m_rebuildingStructure;
    m_rebuildingStructure = true;
    QList<int> sizes;
    double canvasWidth = bounds.width();
    if (m_columnPlan.toolsPresent) {
        sizes << kToolsColumnWidth;
        canvasWidth -= kToolsColumnWidth;
    }
    if (!m_columnPlan.leftEmpty) {
        sizes << int(m_columnPlan.leftWidth);
        canvasWidth -= m_columnPlan.leftWidth;
        sizeSideColumn(*m_leftSideSplitView, *m_leftTopContainerView, *m_leftBottomContainerView,
                       "mainWindowLeftSideSplitViewRelativeHeight", 0.7, H);
    }
    if (!m_columnPlan.rightEmpty)
        canvasWidth -= m_columnPlan.rightWidth;
    // There is one handle fewer than there are widgets. At width 1400 with columns of 94, 300 and
    // 330 and handles 1 wide, the canvas gets 1400 - 94 - 300 - 330 - 3 = 673.
    canvasWidth -= m_outerSplitView->handleWidth() * (m_outerSplitView->count() - 1);
    // In a window too narrow for its columns the canvas still asks for 1, not for 0 or a negative
    // size.
    sizes << std::max(1, int(canvasWidth));
    if (!m_columnPlan.rightEmpty) {
        sizes << int(m_columnPlan.rightWidth);
        sizeSideColumn(*m_rightSideSplitView, *m_rightTopContainerView, *m_rightBottomContainerView,
                       "mainWindowRightSideSplitViewRelativeHeight", 0.5, H);
    }
    m_outerSplitView->setSizes(sizes);
    // Sets the planned size directly, since the layout call that follows reads the container's
    // width and height.
    m_canvasOuterContainerView->resize(std::max(1, int(canvasWidth)), int(H));
    layoutCanvasOuterContainerView();
    m_rebuildingStructure = wasRebuilding;
    // Stays false while the window is hidden or has no width, which makes eventFilter apply the
    // plan at the next resize. Once true, resizes leave the splitter sizes alone, so columns the
    // user has dragged are not put back.
    m_columnPlanAppliedWhileVisible = isVisible() && bounds.width() > 0;
}

void MainWindow::updateContentViewEdgeInsets()
{
    // No toolbar reaches under the content here: the top inset is 0.
    const QMarginsF none;
    m_leftToolsContainerView->setContentEdgeInsets(none);
    for (ContainerView* container : {m_leftTopContainerView, m_leftBottomContainerView, m_rightTopContainerView,
                                     m_rightBottomContainerView})
        container->setContentEdgeInsets(none);
    layoutCanvasOuterContainerView();
}

// The rectangles are given with y counted from the bottom, and flipRect turns them into Qt's
// downward y. At height 600 the canvas takes the upper 568 and the bar the 32 below it; under a
// height of 32 the canvas gets 0.
void MainWindow::layoutCanvasOuterContainerView()
{
    const double w = m_canvasOuterContainerView->width(), h = m_canvasOuterContainerView->height();
    m_canvasArea->setGeometry(flipRect(platform::Rect(0, 32, w, std::max(0.0, h - 32)), h));
    m_canvasButtonBar->setGeometry(flipRect(platform::Rect(0, 0, w, 32), h));
}

// Watches the views whose size no layout handles. It consumes nothing: the event goes on to the
// base class, so the watched views still get their resizes.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (m_backgroundView && watched == m_backgroundView->viewForSubViews()) {
            m_outerSplitView->setGeometry(m_backgroundView->viewForSubViews()->rect());
            keepRolloverTargetViewsAtTheRightEdge(*static_cast<QResizeEvent*>(event));
            if (!m_columnPlanAppliedWhileVisible)
                applyColumnPlan();
        }
        else if (watched == m_canvasOuterContainerView)
            layoutCanvasOuterContainerView();
        else if (watched == m_leftTopContainerView || watched == m_leftBottomContainerView)
            splitViewDidResizeSubviews(m_leftSideSplitView);
        else if (watched == m_rightTopContainerView || watched == m_rightBottomContainerView)
            splitViewDidResizeSubviews(m_rightSideSplitView);
        // A side container's resize can come from a new column width as well as from a new
        // division of height, so the outer splitter is handled in addition to the column's own.
        if (watched == m_leftTopContainerView || watched == m_leftBottomContainerView || watched == m_rightTopContainerView
            || watched == m_rightBottomContainerView)
            splitViewDidResizeSubviews(m_outerSplitView);
    }
    return QMainWindow::eventFilter(watched, event);
}
