// Drops onto the canvas widget. Only the drag's own data is read (never the clipboard); the
// canvas view decides whether it takes the drag and what the data becomes.

#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "platform/qt/QtMimeDataPasteboard.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMessageBox>

void MNDocumentCanvasViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    auto* canvas = canvasView();
    const platform::QtMimeDataPasteboard drag(event->mimeData());
    if (canvas && canvas->draggingEntered(drag) == MNDocumentCanvasView::DragOperation::Copy) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MNDocumentCanvasViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    auto* canvas = canvasView();
    if (canvas && canvas->prepareForDragOperation()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MNDocumentCanvasViewWidget::dropEvent(QDropEvent* event)
{
    auto* canvas = canvasView();
    const platform::QtMimeDataPasteboard drag(event->mimeData());
    if (!canvas || !canvas->prepareForDragOperation()) {
        event->ignore();
        return;
    }
    // What the drop adds is placed under the pointer, as a new object is.
    canvas->setCurrentMousePosition(viewPointForWidgetPoint(event->position()));
    const bool added = canvas->performDragOperation(drag);
    canvas->concludeDragOperation();
    if (added) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MNDocumentCanvasViewWidget::showDropError(const QString& message)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::Ok, window());
    box->setObjectName("dropError");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
