#include "core/showroom/qt/MNShowroomViewWidget.h"

#include "core/showroom/MNShowroomView.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

MNShowroomViewWidget::MNShowroomViewWidget(QWidget* parent)
    : m_renderer(std::make_shared<platform::scene3d::QtSceneView>(parent))
{
    QWidget* w = m_renderer->widget();
    w->setCursor(Qt::OpenHandCursor);
    w->setMouseTracking(false);
    // Filtering the widget itself: the 3-D view's items never see the events, so nothing
    // inside the scene competes for the drag.
    w->installEventFilter(this);
}

MNShowroomViewWidget::~MNShowroomViewWidget()
{
    if (QWidget* w = m_renderer ? m_renderer->widget() : nullptr)
        w->removeEventFilter(this);
}

QWidget* MNShowroomViewWidget::widget() const
{
    return m_renderer->widget();
}

void MNShowroomViewWidget::setShowroomView(const std::shared_ptr<MNShowroomView>& view)
{
    m_view = view;
}

bool MNShowroomViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto view = m_view.lock();
    if (!view || watched != m_renderer->widget())
        return QObject::eventFilter(watched, event);
    const double height = m_renderer->widget()->height();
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
