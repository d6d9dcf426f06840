#include "core/showroom/qt/MNShowroomViewEvents.h"

#include "core/showroom/MNShowroomView.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

MNShowroomViewEvents::MNShowroomViewEvents(QWidget* widget) : m_widget(widget)
{
    // Filtering the widget itself: the 3-D view's items never see the events, so nothing
    // inside the scene competes for the drag.
    if (m_widget)
        m_widget->installEventFilter(this);
}

MNShowroomViewEvents::~MNShowroomViewEvents()
{
    if (m_widget)
        m_widget->removeEventFilter(this);
}

void MNShowroomViewEvents::setShowroomView(const std::shared_ptr<MNShowroomView>& view)
{
    m_view = view;
}

bool MNShowroomViewEvents::eventFilter(QObject* watched, QEvent* event)
{
    auto view = m_view.lock();
    if (!view || !m_widget || watched != m_widget)
        return QObject::eventFilter(watched, event);
    const double height = m_widget->height();
    // The view's coordinates have their origin at the bottom left, y upwards.
    const auto point = [height](const QPointF& p) { return platform::Point(p.x(), height - p.y()); };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        view->mouseDown(point(e->position()));
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton))
            return false;
        view->mouseDragged(point(e->position()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        view->mouseUp(point(e->position()));
        return true;
    }
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        // A trackpad gives pixel deltas (precise); a wheel gives notches of 120 eighths of a
        // degree, one line each.
        if (!e->pixelDelta().isNull())
            view->scrollWheel(e->pixelDelta().y(), true);
        else
            view->scrollWheel(e->angleDelta().y() / 120.0, false);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
