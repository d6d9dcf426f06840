// Markers of other parts of the system above all canvases: the list, their placement at every
// standard layout, the pointer entering and leaving, and which marker a press lands on.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewBaseExternalCustomLayer.h"

#include <algorithm>

void MNDocumentCanvasView::addCustomExternalLayer(
    const std::shared_ptr<MNDocumentCanvasViewBaseExternalCustomLayer>& layer)
{
    // Null and a marker that is already listed are ignored, so one removal is enough to take a
    // marker out.
    if (!layer || std::find(m_customExternalLayers.begin(), m_customExternalLayers.end(), layer) !=
                      m_customExternalLayers.end())
        return;
    m_customExternalLayers.push_back(layer);
    // The container may not exist yet. The marker is then only listed, and the hit search finds
    // nothing until there is a container.
    if (m_externalCustomLayersContainerLayer)
        m_externalCustomLayersContainerLayer->addSubLayer(layer);
    layoutExternalCustomLayers();
}

void MNDocumentCanvasView::removeCustomExternalLayer(
    const std::shared_ptr<MNDocumentCanvasViewBaseExternalCustomLayer>& layer)
{
    // Null or an unknown marker ends here, which also makes a second removal harmless.
    const auto found = std::find(m_customExternalLayers.begin(), m_customExternalLayers.end(), layer);
    if (found == m_customExternalLayers.end())
        return;
    m_customExternalLayers.erase(found);
    // Its owner tears it down; the canvas only lets go of it.
    if (layer->superLayer())
        layer->removeFromSuperLayer();
    // A marker removed while it is pressed is forgotten, so it does not get the release.
    if (m_mouseDownExternalLayer == layer)
        m_mouseDownExternalLayer = nullptr;
}

void MNDocumentCanvasView::removeAllCustomExternalLayers()
{
    // Works on a copy because each removal erases from the member list. The copy also keeps the
    // reference passed to the removal valid after its entry is gone.
    const auto layers = m_customExternalLayers;
    for (const auto& layer : layers)
        removeCustomExternalLayer(layer);
}

void MNDocumentCanvasView::layoutExternalCustomLayers()
{
    // Walks the member list itself, so update() must not add or remove markers.
    for (const auto& layer : m_customExternalLayers)
        layer->update();
}

void MNDocumentCanvasView::notifyCustomExternalLayersOfMouseEnteredCanvas()
{
    // A copy, so a marker may remove itself or others while it is being told.
    const auto layers = m_customExternalLayers;
    for (const auto& layer : layers)
        layer->mouseEnteredCanvas();
}

void MNDocumentCanvasView::notifyCustomExternalLayersOfMouseExitedCanvas()
{
    const auto layers = m_customExternalLayers;
    for (const auto& layer : layers)
        layer->mouseExitedCanvas();
}

std::shared_ptr<MNDocumentCanvasViewBaseExternalCustomLayer>
MNDocumentCanvasView::externalCustomLayerAtViewPoint(platform::Point viewPoint) const
{
    if (!m_externalCustomLayersContainerLayer || m_customExternalLayers.empty())
        return nullptr;
    const auto hits = m_externalCustomLayersContainerLayer
                          ->subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(
                              convertViewPointToRootLayer(viewPoint), true, true);
    // The search returns the container itself when no marker lies under the point, and that must
    // count as no hit. Otherwise the last hit is taken.
    if (hits.empty() || hits.back() == m_externalCustomLayersContainerLayer)
        return nullptr;
    return std::dynamic_pointer_cast<MNDocumentCanvasViewBaseExternalCustomLayer>(hits.back());
}
