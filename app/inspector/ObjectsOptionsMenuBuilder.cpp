/*
 * Keeps three pointers it does not own and answers each request with a new empty menu.
 */
#include "app/inspector/ObjectsOptionsMenuBuilder.h"

#include <QMenu>

void ObjectsOptionsMenuBuilder::initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(
    MNDocumentCanvasView* view, QWidget* layersContentView, QWidget* window)
{
    m_view = view;
    m_layersContentView = layersContentView;
    m_window = window;
}

QMenu* ObjectsOptionsMenuBuilder::menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale(
    const MNBaseObjectList&, const MNBaseObjectList&, double) const
{
    // The stored window becomes the menu's Qt parent, null before init.
    return new QMenu(m_window);
}
