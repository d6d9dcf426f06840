/*
 * Places a container view in a floating window of its own, remembers where that window stood and
 * shows it only while its document window is in active use. The constructor makes the window;
 * teardown gives it up without deleting the container. A position is saved only after
 * setInitialWindowPositionForName has set the key for it. Activation changes of the observed
 * document window lead through scheduleVisibilityUpdate to updateVisibility on a later turn of the
 * event loop. The window pointer is null after teardown, so methods check it before use.
 */
#include "app/panels/FloatingWindowContainerView.h"

#include "app/panels/SubViewPlacementSettings.h"
#include "app/panels/BaseContainerContentView.h"
#include "app/panels/FloatingWindowContainerViewWindow.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Geometry.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>

namespace {

constexpr int kLargestSide = 16384;

// Fractions are dropped, so 300.7 becomes 300 and a maximum isn't exceeded by rounding.
int boundedSide(double value)
{
    if (!std::isfinite(value) || value <= 0)
        return 0;
    return int(std::min(value, double(QWIDGETSIZE_MAX)));
}

} // namespace

FloatingWindowContainerView::FloatingWindowContainerView() : ContainerView(nullptr)
{
    setGeometry(0, 0, 300, 500);
    createWindow();
}

FloatingWindowContainerView::~FloatingWindowContainerView()
{
    teardown();
}

void FloatingWindowContainerView::createWindow()
{
    auto* window = new FloatingWindowContainerViewWindow(this);
    m_window = window;
    // Qt hides a widget when its parent changes, so the container needs its own show() below.
    setParent(window);
    setGeometry(window->rect());
    show();
    window->show();
    window->raise();
}

void FloatingWindowContainerView::teardown()
{
    if (m_isTornDown)
        return;
    // Set first, so a visibility update arriving during the steps below does nothing. The
    // destructor's call after an explicit teardown returns above.
    m_isTornDown = true;
    if (m_observedWindow)
        m_observedWindow->removeEventFilter(this);
    m_observedWindow = nullptr;
    // Without a key savePositionIfPossible writes nothing, so the steps below can't overwrite the
    // stored position.
    m_windowPositionAutosaveName.reset();
    ContainerView::teardown();
    if (FloatingWindowContainerViewWindow* window = m_window) {
        window->teardown();
        window->hide();
        // The container is owned by the document window, not by its floating window.
        setParent(nullptr);
        window->deleteLater();
    }
    m_window = nullptr;
}

// --- Position

std::optional<QPoint> FloatingWindowContainerView::defaultOriginForPlacement(std::int64_t placement, const QRect& V, QSize W)
{
    // The edges are x plus width and y plus height because QRect::right() and bottom() lie one
    // pixel lower. In an area of 1920 by 1080 at the origin, a window of 300 by 500 with placement
    // 3 goes to (1608, 568).
    const int left = V.x();
    const int top = V.y();
    const int right = V.x() + V.width();
    const int bottom = V.y() + V.height();
    switch (placement) {
    case 0: // left top
        return QPoint(left + 112, top + 12);
    case 1: // left bottom
        return QPoint(left + 112, bottom - 12 - W.height());
    case 2: // right top
        return QPoint(right - 12 - W.width(), top + 12);
    case 3: // right bottom
        return QPoint(right - 12 - W.width(), bottom - 12 - W.height());
    case 4: // tools column
        return QPoint(left + 12, top + 12);
    default:
        return std::nullopt;
    }
}

// Accepts only the form {{x, y}, {width, height}}: "{{100.4, 50}, {300, 500}}" gives the position
// (100, 50) and a size of 300 by 500.
std::optional<QRect> FloatingWindowContainerView::frameFromStoredString(const std::string& text)
{
    static const std::regex form(
        R"(^\s*\{\s*\{\s*([^,{}\s]+)\s*,\s*([^,{}\s]+)\s*\}\s*,\s*\{\s*([^,{}\s]+)\s*,\s*([^,{}\s]+)\s*\}\s*\}\s*$)");
    if (text.size() > 200)
        return std::nullopt;
    std::smatch match;
    if (!std::regex_match(text, match, form))
        return std::nullopt;
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        const std::string part = match[i + 1].str();
        char* end = nullptr;
        numbers[i] = std::strtod(part.c_str(), &end);
        // strtod stops at the first character it can't use, so "12px" fails the end test. It also
        // reads "inf" and "nan", which isfinite rejects, and the limit of 1e7 keeps the conversion
        // to int in range.
        if (end != part.c_str() + part.size() || !std::isfinite(numbers[i]) || std::fabs(numbers[i]) > 1e7)
            return std::nullopt;
    }
    const double w = std::round(numbers[2]);
    const double h = std::round(numbers[3]);
    if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide)
        return std::nullopt;
    return QRect(int(std::round(numbers[0])), int(std::round(numbers[1])), int(w), int(h));
}

// Each screen is tested alone; overlaps are not added up. On an area 1920 wide starting at 0, a
// frame 300 wide passes at x 1880, where 40 shows, and fails at 1890, where 30 shows. A frame
// narrower than 40 or lower than 20 has to fit completely in that direction.
bool FloatingWindowContainerView::frameLiesOnScreens(const QRect& frame, const std::vector<QRect>& areas)
{
    // Enough of it to take hold of with the pointer.
    for (const QRect& area : areas) {
        const QRect common = frame.intersected(area);
        if (common.width() >= std::min(40, frame.width()) && common.height() >= std::min(20, frame.height()))
            return true;
    }
    return false;
}

QRect FloatingWindowContainerView::availableAreaForDefaultPosition() const
{
    const QScreen* screen = m_observedWindow ? m_observedWindow->screen() : nullptr;
    return screen ? screen->availableGeometry() : QRect();
}

std::vector<QRect> FloatingWindowContainerView::availableAreasOfScreens() const
{
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back(screen->availableGeometry());
    return areas;
}

// The content views must be in place before this call: their class names are part of the key, and
// the first one decides the default placement.
void FloatingWindowContainerView::setInitialWindowPositionForName(const std::string& name)
{
    if (!m_window)
        return;
    std::string joined;
    for (const auto& className : contentViewClassNames())
        joined += (joined.empty() ? "" : ", ") + className;
    // For the name "main" and the classes A and B the key ends in "main_A, B", so a different set
    // or order of contents has its own stored position.
    const std::string key = kAutosavePrefix + name + "_" + joined;

    std::optional<QRect> frame;
    // A frame stored for a screen that is gone fails the screen test and gives way to the default
    // position.
    if (const auto stored = platform::UserDefaults::standard().stringForKey(key))
        if (const auto read = frameFromStoredString(*stored); read && frameLiesOnScreens(*read, availableAreasOfScreens()))
            frame = read;
    if (!frame) {
        QRect current(m_window->pos(), m_window->size());
        const QRect available = availableAreaForDefaultPosition();
        const std::string first = contentViewClassNames().empty() ? std::string() : contentViewClassNames().front();
        const std::int64_t placement = SubViewPlacementSettings::defaultSubViewPlacementForSubViewClassName(first);
        if (const auto origin = defaultOriginForPlacement(placement, available, current.size()))
            current.moveTopLeft(*origin);
        if (available.width() > 0 && available.height() > 0) {
            // std::clamp needs an upper bound no smaller than the lower one, which the inner max
            // provides for a window wider than the area. A window 1000 wide in an area 800 wide at
            // 0 gets left 0, not -200.
            current.moveLeft(std::clamp(current.left(), available.left(), std::max(available.left(), available.x() + available.width() - current.width())));
            current.moveTop(std::clamp(current.top(), available.top(), std::max(available.top(), available.y() + available.height() - current.height())));
        }
        frame = current;
    }
    m_windowPositionAutosaveName = key;
    m_window->resize(frame->size());
    m_window->move(frame->topLeft());
}

// Does nothing until setInitialWindowPositionForName has set the key, and nothing after teardown.
void FloatingWindowContainerView::savePositionIfPossible()
{
    if (!m_windowPositionAutosaveName || !m_window)
        return;
    const QRect frame(m_window->pos(), m_window->size());
    platform::UserDefaults::standard().setStringForKey(
        platform::stringFromRect(platform::Rect(frame.x(), frame.y(), frame.width(), frame.height())), *m_windowPositionAutosaveName);
}

// --- Size limits and title

void FloatingWindowContainerView::updateMinMaxSizeOfWindow()
{
    if (!m_window)
        return;
    const QSizeF minimum = combinedMinimumSizeOfContentViews();
    const QSizeF maximum = combinedMaximumSizeOfContentViews();
    // A maximum of 0 or less means no limit. Maximums are rounded down and minimums up: 300.9
    // becomes 300 and 200.2 becomes 201.
    QSize maxSize(maximum.width() > 0 ? boundedSide(maximum.width()) : QWIDGETSIZE_MAX,
                  maximum.height() > 0 ? boundedSide(maximum.height()) : QWIDGETSIZE_MAX);
    // Where the limits conflict the maximum wins.
    const QSize minSize = QSize(int(std::ceil(std::min(minimum.width(), double(QWIDGETSIZE_MAX)))),
                                int(std::ceil(std::min(minimum.height(), double(QWIDGETSIZE_MAX)))))
                              .boundedTo(maxSize);
    m_window->setMinimumSize(minSize);
    m_window->setMaximumSize(maxSize);
    m_window->resize(m_window->size().expandedTo(minSize).boundedTo(maxSize));
}

void FloatingWindowContainerView::setCurrentFrontContentView(BaseContainerContentView* view)
{
    ContainerView::setCurrentFrontContentView(view);
    // A null view leaves the last title standing.
    if (m_window && view) {
        const std::string title = view->displayName();
        m_window->setWindowTitle(QString::fromStdString(title));
    }
}

void FloatingWindowContainerView::setCurrentRolloverContentView(BaseContainerContentView* view)
{
    ContainerView::setCurrentRolloverContentView(view);
    // The limits are combined again only after the base class has taken in the change.
    updateMinMaxSizeOfWindow();
}

void FloatingWindowContainerView::rebuildAllContentViews()
{
    ContainerView::rebuildAllContentViews();
    updateMinMaxSizeOfWindow();
}

// --- Active state

QWidget* FloatingWindowContainerView::windowToDisplaySheets() const
{
    return m_observedWindow;
}

void FloatingWindowContainerView::setContainerWindowToObserveForWindowState(QWidget* window)
{
    if (m_observedWindow)
        m_observedWindow->removeEventFilter(this);
    ContainerView::setContainerWindowToObserveForWindowState(window);
    m_observedWindow = window;
    if (window)
        window->installEventFilter(this);
    scheduleVisibilityUpdate();
}

bool FloatingWindowContainerView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_observedWindow && event->type() == QEvent::ActivationChange)
        windowStateDidChange();
    return ContainerView::eventFilter(watched, event);
}

void FloatingWindowContainerView::windowStateDidChange()
{
    ContainerView::windowStateDidChange();
    scheduleVisibilityUpdate();
}

void FloatingWindowContainerView::scheduleVisibilityUpdate()
{
    // Activation moves between windows in two steps (one loses it, then the other gains it);
    // deciding after both keeps the window from hiding on the way into itself.
    if (m_visibilityUpdateScheduled || m_isTornDown)
        return;
    m_visibilityUpdateScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so a change set off by showing or hiding can schedule another
        // one.
        m_visibilityUpdateScheduled = false;
        updateVisibility();
    });
}

void FloatingWindowContainerView::updateVisibility()
{
    // Tested again because teardown can happen between the scheduling and this call.
    if (!m_window || m_isTornDown)
        return;
    const bool show = documentWindowIsInActiveState(m_observedWindow);
    if (show && !m_window->isVisible()) {
        m_window->show();
        m_window->raise();
    } else if (!show && m_window->isVisible()) {
        m_window->hide();
    }
}

// Walks from the active window towards the document window: a floating window leads to the window
// its container observes, any other window to its parent's window. A dialog opened on a floating
// window therefore counts, by way of dialog, floating window and document. Without an active
// window in the application the result is false. The limit of 16 steps ends the walk should the
// links form a loop.
bool FloatingWindowContainerView::documentWindowIsInActiveState(const QWidget* documentWindow)
{
    if (!documentWindow)
        return false;
    const QWidget* active = QApplication::activeWindow();
    for (int depth = 0; active && depth < 16; ++depth) {
        if (active == documentWindow)
            return true;
        if (const auto* floating = dynamic_cast<const FloatingWindowContainerViewWindow*>(active)) {
            const FloatingWindowContainerView* container = floating->containerView();
            active = container ? container->m_observedWindow.data() : nullptr;
        } else {
            active = active->parentWidget() ? active->parentWidget()->window() : nullptr;
        }
    }
    return false;
}
