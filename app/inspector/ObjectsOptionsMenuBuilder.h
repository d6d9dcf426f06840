#pragma once

// Minimal form until the canvas context-menu work lands: the builder the document window asks
// for the menu of a right click on the canvas. It builds an empty menu for now, which the
// window does not show.

#include "core/modelbase/MNObjectCollections.h"

class MNDocumentCanvasView;
class QMenu;
class QWidget;

class ObjectsOptionsMenuBuilder {
public:
    void initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(MNDocumentCanvasView* view,
                                                                         QWidget* layersContentView, QWidget* window);
    // A new menu the caller owns; the objects under the mouse come bottom first.
    QMenu* menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale(const MNBaseObjectList& selectedObjects,
                                                                            const MNBaseObjectList& objectsUnderMouse,
                                                                            double contentsScale) const;

private:
    MNDocumentCanvasView* m_view = nullptr;
    QWidget* m_layersContentView = nullptr;
    QWidget* m_window = nullptr;
};
