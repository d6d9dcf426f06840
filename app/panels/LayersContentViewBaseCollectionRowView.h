#pragma once

// A row with a disclosure triangle: a canvas or a group. A press on the triangle never selects;
// releasing on it collapses or expands (the flag is the model's, saved with the document).

#include "app/panels/LayersContentViewBaseRowView.h"

class LayersContentViewBaseCollectionRowView : public LayersContentViewBaseRowView {
public:
    using LayersContentViewBaseRowView::LayersContentViewBaseRowView;
    QRect rectForCollapseArrow() const;
    bool isCollapsed() const override;
    void setIsCollapsed(bool collapsed) override;
    std::vector<std::shared_ptr<platform::Object>> subObjects() const override;

protected:
    bool handleMouseDown(QPoint location, Qt::KeyboardModifiers modifiers, int clickCount) override;
    bool handleMouseDragged(QPoint location, QPoint inContainer, Qt::KeyboardModifiers modifiers) override;
    bool handleMouseUp(QPoint location, Qt::KeyboardModifiers modifiers) override;
    void drawExtras(QPainter& painter) override;

private:
    bool triangleIsActive() const;
};
