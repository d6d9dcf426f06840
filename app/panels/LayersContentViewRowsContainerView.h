#pragma once

// The scroll area's content in the layers panel: rows are its children while near the visible
// area. A press on empty space below or between rows clears the selection.

#include <QWidget>

class LayersContentView;

class LayersContentViewRowsContainerView : public QWidget {
public:
    LayersContentViewRowsContainerView(LayersContentView* layersContentView, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    LayersContentView* m_layersContentView;
};
