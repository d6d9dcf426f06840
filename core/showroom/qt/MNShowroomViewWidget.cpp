/*
 * Joins the renderer's widget to the mouse filter in the base class.
 */
#include "core/showroom/qt/MNShowroomViewWidget.h"

#include <QWidget>

MNShowroomViewWidget::MNShowroomViewWidget(QWidget* parent)
    : MNShowroomViewWidget(std::make_shared<platform::scene3d::QtSceneView>(parent))
{
}

// The base is initialised before the member, so the widget is read before the pointer is moved
// away.
MNShowroomViewWidget::MNShowroomViewWidget(std::shared_ptr<platform::scene3d::QtSceneView> renderer)
    : MNShowroomViewEvents(renderer->widget()), m_renderer(std::move(renderer))
{
    QWidget* w = m_renderer->widget();
    w->setCursor(Qt::OpenHandCursor);
    w->setMouseTracking(false);
}

QWidget* MNShowroomViewWidget::widget() const
{
    return m_renderer->widget();
}
