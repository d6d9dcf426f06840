#include "core/canvas/qt/BaseFloatingWidget.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

std::vector<std::shared_ptr<BaseFloatingWidget>>& openWidgets()
{
    static std::vector<std::shared_ptr<BaseFloatingWidget>> widgets;
    return widgets;
}

// Closes its widget when a press lands outside the frame, as a transient popover does. The
// close waits until the press has been delivered, so the press still finds the widget open
// and the canvas refuses it.
class OutsidePressWatcher : public QObject {
public:
    OutsidePressWatcher(QFrame* frame, std::weak_ptr<BaseFloatingWidget> widget)
        : QObject(frame), m_frame(frame), m_widget(std::move(widget))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !m_frame || !m_frame->isVisible())
            return false;
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target || target == m_frame || m_frame->isAncestorOf(target))
            return false;
        std::weak_ptr<BaseFloatingWidget> widget = m_widget;
        QTimer::singleShot(0, [widget] {
            if (auto open = widget.lock())
                open->close();
        });
        return false;
    }

private:
    QPointer<QFrame> m_frame;
    std::weak_ptr<BaseFloatingWidget> m_widget;
};

QWidget* windowForPointer()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isWindow() && !(top->windowFlags() & Qt::Tool))
            return top;
    return nullptr;
}

} // namespace

BaseFloatingWidget::BaseFloatingWidget() = default;

BaseFloatingWidget::~BaseFloatingWidget()
{
    if (m_outsidePressWatcher)
        qApp->removeEventFilter(m_outsidePressWatcher);
    delete m_popover.data();
}

QWidget* BaseFloatingWidget::createContentView(QWidget* parent)
{
    return new QWidget(parent);
}

void BaseFloatingWidget::createViews()
{
    if (m_popover)
        return;
    m_popover = new QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    m_popover->setObjectName("BaseFloatingWidget");
    m_popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_popover);
    layout->setContentsMargins(kContentViewSpacing, kContentViewSpacing, kContentViewSpacing, kContentViewSpacing);
    layout->addWidget(createContentView(m_popover));
    m_popover->adjustSize();
}

void BaseFloatingWidget::placePopover()
{
    if (!m_popover || !m_attachedToView)
        return;
    const QSize size = m_popover->sizeHint().expandedTo(m_popover->minimumSizeHint());
    const QRect anchor(m_attachedToView->mapToGlobal(m_positioningRect.topLeft()), m_positioningRect.size());
    auto placeAt = [&](int edge) {
        switch (edge) {
        case MinXEdge:
            return QPoint(anchor.left() - size.width(), anchor.center().y() - size.height() / 2);
        case MaxXEdge:
            return QPoint(anchor.right() + 1, anchor.center().y() - size.height() / 2);
        case MaxYEdge: // the upper edge of a y-up view
            return QPoint(anchor.center().x() - size.width() / 2, anchor.top() - size.height());
        default:
            return QPoint(anchor.center().x() - size.width() / 2, anchor.bottom() + 1);
        }
    };
    QPoint origin = placeAt(m_preferredEdge);
    // Like a popover, it takes the opposite edge when the preferred one leaves the screen.
    if (const QScreen* screen = m_attachedToView->screen()) {
        const QRect available = screen->availableGeometry();
        if (!available.contains(QRect(origin, size))) {
            static const int opposite[] = {MaxXEdge, MaxYEdge, MinXEdge, MinYEdge};
            const QPoint other = placeAt(opposite[std::clamp(m_preferredEdge, 0, 3)]);
            if (available.contains(QRect(other, size)))
                origin = other;
        }
    }
    m_popover->setGeometry(QRect(origin, size));
}

bool BaseFloatingWidget::showWithRectOfViewAndPreferredEdge(const QRect& rect, QWidget* view, int edge)
{
    if (m_isOpen || !view)
        return false;
    createViews();
    m_attachedToView = view;
    m_positioningRect = rect;
    m_preferredEdge = edge;
    // The list keeps the widget alive until it closes.
    openWidgets().push_back(shared_from_this());
    m_isOpen = true;
    if (m_willOpen)
        m_willOpen(*this);
    placePopover();
    m_popover->show();
    m_popover->raise();
    auto* watcher = new OutsidePressWatcher(m_popover, weak_from_this());
    m_outsidePressWatcher = watcher;
    qApp->installEventFilter(watcher);
    widgetDidOpen();
    return true;
}

bool BaseFloatingWidget::showAtPointOfView(QPoint point, QWidget* view)
{
    return showWithRectOfViewAndPreferredEdge(QRect(point.x() - 16, point.y() - 16, 32, 32), view, MinYEdge);
}

bool BaseFloatingWidget::showAtCursorPositionInView(QWidget* view)
{
    if (!view)
        return false;
    const QPoint local = view->mapFromGlobal(QCursor::pos());
    return showAtPointOfView(QPoint(std::clamp(local.x(), 0, view->width()), std::clamp(local.y(), 0, view->height())),
                             view);
}

bool BaseFloatingWidget::showAttachedToViewWithSizeAndPreferredEdge(QWidget* view, QSize size, int edge)
{
    if (m_isOpen)
        return false;
    if (!view) {
        QWidget* window = windowForPointer();
        return showAtCursorPositionInView(window);
    }
    createViews();
    if (size.width() > 0 && size.height() > 0)
        m_popover->resize(size + QSize(2 * kContentViewSpacing, 2 * kContentViewSpacing));
    return showWithRectOfViewAndPreferredEdge(view->rect().adjusted(8, 8, -8, -8), view, edge);
}

void BaseFloatingWidget::moveToPoint(QPoint point)
{
    if (!m_isOpen)
        return;
    m_positioningRect = QRect(point.x() - 16, point.y() - 16, 32, 32);
    placePopover();
}

void BaseFloatingWidget::close()
{
    if (!m_isOpen)
        return;
    // The open list may hold the last reference.
    auto keep = shared_from_this();
    widgetWillClose();
    if (m_willClose)
        m_willClose(*this);
    if (m_outsidePressWatcher) {
        qApp->removeEventFilter(m_outsidePressWatcher);
        delete m_outsidePressWatcher.data();
    }
    if (m_popover)
        m_popover->hide();
    m_attachedToView = nullptr;
    auto& list = openWidgets();
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    m_isOpen = false;
    widgetDidClose();
    if (m_didClose)
        m_didClose(*this);
}

void BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(bool force)
{
    for (const auto& widget : currentlyOpenWidgets())
        if (force || !widget->doNotForceCloseWidgetIfOtherWidgetWillOpen())
            widget->close();
}

std::vector<std::shared_ptr<BaseFloatingWidget>> BaseFloatingWidget::currentlyOpenWidgets()
{
    return openWidgets();
}

bool BaseFloatingWidget::isAnyWidgetVisible()
{
    return !openWidgets().empty();
}

bool BaseFloatingWidget::isAnyWidgetVisibleWithOpenerInformation(const void* opener)
{
    for (const auto& widget : openWidgets())
        if (widget->openerInformation() == opener)
            return true;
    return false;
}
