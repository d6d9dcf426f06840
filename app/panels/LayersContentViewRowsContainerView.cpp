#include "app/panels/LayersContentViewRowsContainerView.h"

#include "app/panels/LayersContentView.h"
#include "core/canvas/MNDocumentCanvasView.h"

#include <QMouseEvent>

LayersContentViewRowsContainerView::LayersContentViewRowsContainerView(LayersContentView* layersContentView, QWidget* parent)
    : QWidget(parent), m_layersContentView(layersContentView)
{
    setObjectName("LayersRowsContainer");
}

void LayersContentViewRowsContainerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_layersContentView)
        return;
    const auto view = m_layersContentView->documentCanvasView();
    if (view && view->isUserEditable())
        m_layersContentView->clearSelection();
}
