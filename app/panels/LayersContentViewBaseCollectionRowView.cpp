#include "app/panels/LayersContentViewBaseCollectionRowView.h"

#include "app/color/PanelAppearance.h"
#include "app/panels/LayersContentView.h"
#include "app/panels/LayersRowTree.h"

#include <QPainter>
#include <QPainterPath>

bool LayersContentViewBaseCollectionRowView::triangleIsActive() const
{
    return !(layersContentView() && layersContentView()->groupsAreForceExpanded());
}

QRect LayersContentViewBaseCollectionRowView::rectForCollapseArrow() const
{
    const QRect content = frameForContent(rect());
    return QRect(content.x() + int(rowLevelInsetForLevel(rowLevel())) - 14, content.y() + content.height() / 2 - 5, 10, 10);
}

bool LayersContentViewBaseCollectionRowView::isCollapsed() const
{
    if (!triangleIsActive())
        return false;
    return LayersRowTree::isCollapsed(*representedObject());
}

void LayersContentViewBaseCollectionRowView::setIsCollapsed(bool collapsed)
{
    if (LayersRowTree::isCollapsed(*representedObject()) == collapsed)
        return;
    LayersRowTree::setIsCollapsed(*representedObject(), collapsed);
    if (layersContentView())
        layersContentView()->rebuildRowsAnimated(true);
    update();
}

std::vector<std::shared_ptr<platform::Object>> LayersContentViewBaseCollectionRowView::subObjects() const
{
    return LayersRowTree::subObjectsOf(*representedObject());
}

bool LayersContentViewBaseCollectionRowView::handleMouseDown(QPoint location, Qt::KeyboardModifiers modifiers, int clickCount)
{
    m_mouseDownInCollapseArrow = false;
    // The triangle also works in a canvas view that cannot be edited.
    if (triangleIsActive() && rectForCollapseArrow().adjusted(-3, -3, 3, 3).contains(location)) {
        forceRemoveLayerNameTextField();
        m_mouseDownInCollapseArrow = true;
        return true;
    }
    return LayersContentViewBaseRowView::handleMouseDown(location, modifiers, clickCount);
}

bool LayersContentViewBaseCollectionRowView::handleMouseDragged(QPoint location, QPoint inContainer, Qt::KeyboardModifiers modifiers)
{
    if (m_mouseDownInCollapseArrow)
        return true;
    return LayersContentViewBaseRowView::handleMouseDragged(location, inContainer, modifiers);
}

bool LayersContentViewBaseCollectionRowView::handleMouseUp(QPoint location, Qt::KeyboardModifiers modifiers)
{
    if (m_mouseDownInCollapseArrow) {
        m_mouseDownInCollapseArrow = false;
        if (rectForCollapseArrow().adjusted(-3, -3, 3, 3).contains(location)) {
            const bool collapsed = isCollapsed();
            if (collapsed)
                setHasJustBeenExpanded(true);
            setIsCollapsed(!collapsed);
        }
        return true;
    }
    return LayersContentViewBaseRowView::handleMouseUp(location, modifiers);
}

void LayersContentViewBaseCollectionRowView::drawExtras(QPainter& painter)
{
    if (!triangleIsActive())
        return;
    const QRectF R = rectForCollapseArrow();
    QPainterPath triangle;
    if (isCollapsed()) {
        triangle.moveTo(R.x(), R.y());
        triangle.lineTo(R.x(), R.y() + R.height());
        triangle.lineTo(R.x() + R.width(), R.y() + R.height() / 2);
    } else {
        triangle.moveTo(R.x(), R.y());
        triangle.lineTo(R.x() + R.width(), R.y());
        triangle.lineTo(R.x() + R.width() / 2, R.y() + R.height());
    }
    triangle.closeSubpath();
    QColor colour = isSelected() ? PanelAppearance::labelColorOnSelection() : PanelAppearance::vibrantLabelColor();
    colour.setAlphaF(isSelected() ? 0.75 : 0.35);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(triangle, colour);
    painter.restore();
}
