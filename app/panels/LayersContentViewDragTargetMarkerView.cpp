#include "app/panels/LayersContentViewDragTargetMarkerView.h"

#include "core/canvas/qt/MNQtColor.h"
#include "core/render/MNAppearanceHelper.h"

#include <QPainter>
#include <QPainterPath>

LayersContentViewDragTargetMarkerView::LayersContentViewDragTargetMarkerView(QWidget* parent) : QWidget(parent)
{
    setObjectName("LayersDragTargetMarker");
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LayersContentViewDragTargetMarkerView::setDropTargetMode(int mode)
{
    if (mode == m_dropTargetMode)
        return;
    m_dropTargetMode = mode;
    update();
}

void LayersContentViewDragTargetMarkerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    QColor selection = MNQtColor::qColor(appearance->selectionStartColor(true));
    const QRectF b = rect();
    if (m_dropTargetMode == 2) {
        selection.setAlphaF(0.5);
        painter.fillRect(b, selection);
        return;
    }
    QPainterPath path;
    path.addRect(QRectF(b.x() + 9, b.y() + b.height() / 2 - 1, b.width(), 2));
    path.addEllipse(QRectF(b.x() + 4, b.y() + b.height() / 2 - 4, 8, 8));
    // A soft shadow under a light outline keeps the marker readable over any row.
    painter.setPen(QPen(QColor(0, 0, 0, 64), 5));
    painter.drawPath(path.translated(0, 1));
    painter.setPen(QPen(QColor::fromRgbF(0.875, 0.875, 0.875, 1.0), 3));
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.fillPath(path, selection);
}
