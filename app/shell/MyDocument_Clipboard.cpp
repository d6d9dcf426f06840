// Copy, cut and paste through the desktop clipboard, and grouping, all handed to the canvas
// view and the model. The clipboard carries the selection under the single objects type.

#include "app/shell/MyDocument.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/Clipboard.h"

#include <QApplication>

bool MyDocument::copy()
{
    auto* view = documentCanvasView();
    const auto bytes =
        view ? MNObjectsContainer::dataToWriteToPasteboardForCopyingObjects(view->selectedObjects())
             : std::nullopt;
    if (!bytes || !platform::Clipboard::general()->setDataForType(*bytes, MNBaseObjectsPasteboardType)) {
        QApplication::beep();
        return false;
    }
    return true;
}

void MyDocument::cut()
{
    auto* view = documentCanvasView();
    // Nothing is removed unless it is safely on the clipboard.
    if (!view || !copy())
        return;
    const MNBaseObjectList selection = view->selectedObjects();
    for (const auto& object : selection)
        if (object)
            if (auto owner = object->objectsContainer())
                owner->removeObject(object);
}

bool MyDocument::paste()
{
    auto* view = documentCanvasView();
    return view && view->addObjectsFromPasteboard(*platform::Clipboard::general());
}

void MyDocument::addGroup()
{
    if (auto* view = documentCanvasView())
        MNDocumentCanvasView::groupObjectsInDocumentCanvasView(view->selectedObjects(), *view);
}

void MyDocument::ungroup()
{
    if (auto* view = documentCanvasView())
        MNDocumentCanvasView::ungroupObjectsInDocumentCanvasView(view->selectedObjects(), *view);
}

void MyDocument::addEmptyGroupWithoutGroupingSelection()
{
    if (auto* view = documentCanvasView())
        MNDocumentCanvasView::groupObjectsInDocumentCanvasView({}, *view);
}
