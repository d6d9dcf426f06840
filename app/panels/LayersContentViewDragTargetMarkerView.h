#pragma once

// Where a dragged row of the layers panel would land: a line with a ring at its start above or
// below a row, or the whole row tinted for a drop into a group or canvas.

#include <QWidget>

class LayersContentViewDragTargetMarkerView : public QWidget {
public:
    explicit LayersContentViewDragTargetMarkerView(QWidget* parent);
    int dropTargetMode() const { return m_dropTargetMode; }
    void setDropTargetMode(int mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_dropTargetMode = 0;
};
