// The decorations around and over one canvas: rulers and ruler guides of the active canvas,
// the canvas name in a document of several canvases, the smart grid, the canvas overlay and
// the move grip. Each update creates or removes its layers as the conditions ask and places
// them against the canvas layer's frame C = {x, y, w, h} (y up: the top edge is y + h).

#include "core/canvas/MNAcceleratedContextViewTextLayer.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewCanvasOverlayLayer.h"
#include "core/canvas/MNDocumentCanvasViewMoveObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerGuideLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"
#include "core/canvas/MNDocumentCanvasViewSmartGridLayer.h"
#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerRulerGuide.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Empties the caller's own pointer, because the parameter is a reference to the member. That null
// member is what the update methods test to decide whether a layer has to be created again. A null
// pointer is accepted and left alone.
template <class T>
void dropLayer(std::shared_ptr<T>& layer)
{
    if (!layer)
        return;
    layer->removeFromSuperLayer();
    layer->teardown();
    layer.reset();
}

std::shared_ptr<MNAcceleratedContextView> viewOf(MNDocumentCanvasViewObjectsContainerLayer& layer)
{
    return layer.view();
}

} // namespace

// Gives the frame last stored on the canvas layer by updateGeometry, so decorations placed from it
// are as current as that pass. Without a canvas layer the result is an empty rectangle at the
// origin.
static platform::Rect canvasFrameOf(const MNDocumentCanvasViewObjectsContainerLayer& layer)
{
    return layer.canvasLayer() ? layer.canvasLayer()->frame() : platform::Rect();
}

// Handles just the two layers that cover the canvas exactly. Rulers, name and grip lie outside its
// edges and compute their own frames in their update methods.
void MNDocumentCanvasViewObjectsContainerLayer::layoutDecorationLayers()
{
    const auto c = canvasFrameOf(*this);
    if (m_smartGridLayer)
        m_smartGridLayer->setFrame(c);
    if (m_canvasOverlayLayer)
        m_canvasOverlayLayer->setFrame(c);
}

void MNDocumentCanvasViewObjectsContainerLayer::teardownDecorations()
{
    dropLayer(m_smartGridLayer);
    dropLayer(m_topHorizontalRulerLayer);
    dropLayer(m_leftVerticalRulerLayer);
    dropLayer(m_bottomHorizontalRulerLayer);
    dropLayer(m_rightVerticalRulerLayer);
    // The loop variable is a reference, so dropLayer empties the vector's own entries and the
    // clear below removes the nulls.
    for (auto& guide : m_rulerGuideLayers)
        dropLayer(guide);
    m_rulerGuideLayers.clear();
    dropLayer(m_nameTextLayer);
    dropLayer(m_moveObjectsContainerLayer);
    dropLayer(m_canvasOverlayLayer);
}

// --- Rulers -------------------------------------------------------------------------------------

double MNDocumentCanvasViewObjectsContainerLayer::currentRulerHeight() const
{
    // The scaling is capped at 1 before its lower limit applies, so zooming in past 100% does not
    // thicken the rulers. A scaling of 0.75 gives 24.
    return 32 * scalingForRulers();
}

// Works in two passes: the first creates or removes the rulers, the second sets frames, ranges and
// labels. The four share one condition, so after the first pass they exist together or not at all,
// and the second may dereference them without null tests.
void MNDocumentCanvasViewObjectsContainerLayer::updateRulers()
{
    if (!m_canvasView || !m_objectsContainer)
        return;
    const bool wanted = m_isActive && hasRulers() && m_objectsContainer->showRulers();
    // Pointers to the members themselves; copies of the shared pointers would leave the members
    // unchanged.
    std::shared_ptr<MNDocumentCanvasViewRulerLayer>* rulers[] = {&m_topHorizontalRulerLayer, &m_leftVerticalRulerLayer,
                                                                &m_bottomHorizontalRulerLayer, &m_rightVerticalRulerLayer};
    for (auto* ruler : rulers) {
        if (wanted && !*ruler) {
            *ruler = std::make_shared<MNDocumentCanvasViewRulerLayer>();
            (*ruler)->initWithViewAndObjectsContainerLayer(viewOf(*this), this);
            (*ruler)->setZOrder(kRulerZOrder);
            addSubLayer(*ruler);
        } else if (!wanted && *ruler) {
            dropLayer(*ruler);
        }
    }
    if (!wanted)
        return;
    const auto c = canvasFrameOf(*this);
    const double x = c.origin.x, y = c.origin.y, w = c.size.width, h = c.size.height;
    // Whole units only: a height of 22.4 becomes 22.
    const double m = std::trunc(currentRulerHeight());
    const double s = scalingForRulers();
    const auto selected = m_canvasView->selectedObjects();
    // Stays without a value for a selection above the limit. The rulers are still called with it
    // below, so the change from a smaller selection reaches them.
    std::optional<MNBaseObjectList> highlights;
    if (selected.size() <= kMaximumObjectsForRulerHighlights)
        highlights = selected;
    const auto size = m_objectsContainer->size();
    // Converting NaN or infinity to an integer is undefined, so such a size becomes 0 first. A
    // finite size loses its fraction: 800.6 becomes 800.
    const auto widthPixels = static_cast<std::int64_t>(std::isfinite(size.width) ? std::trunc(size.width) : 0);
    const auto heightPixels = static_cast<std::int64_t>(std::isfinite(size.height) ? std::trunc(size.height) : 0);

    // The four frames touch the canvas from outside. With C = {40, 40, 400, 300} and m = 32, the
    // top ruler starts at y 340, the bottom one at y 8, the left one at x 8 and the right one at x
    // 440.
    m_topHorizontalRulerLayer->setFrame(platform::Rect(x, y + h, w, m));
    m_topHorizontalRulerLayer->setToPixel(widthPixels);
    m_topHorizontalRulerLayer->setIsHorizontal(true);
    m_bottomHorizontalRulerLayer->setFrame(platform::Rect(x, y - m, w, m));
    m_bottomHorizontalRulerLayer->setToPixel(widthPixels);
    m_bottomHorizontalRulerLayer->setIsHorizontal(true);
    m_bottomHorizontalRulerLayer->setIsFlipped(true);
    m_leftVerticalRulerLayer->setFrame(platform::Rect(x - m, y, m, h));
    m_leftVerticalRulerLayer->setToPixel(heightPixels);
    m_rightVerticalRulerLayer->setFrame(platform::Rect(x + w, y, m, h));
    m_rightVerticalRulerLayer->setToPixel(heightPixels);
    m_rightVerticalRulerLayer->setIsFlipped(true);
    const auto& document = m_canvasView->document();
    // The marks follow every step of a drag, so a person reads where the selection is now.
    for (auto* ruler : rulers) {
        auto& layer = **ruler;
        layer.setFromPixel(0);
        layer.setLabelScaling(s);
        // A manager belongs to one document, so it is replaced when the document differs and
        // otherwise kept from pass to pass.
        if (document && (!layer.measurementUnitManager() || layer.measurementUnitManager()->document() != document))
            layer.setMeasurementUnitManager(MNMeasurementUnitManager::create(document));
        layer.updateLabels();
        layer.highlightObjects(highlights);
    }
}

// Passes the check on to whichever rulers exist, without creating, placing or highlighting
// anything.
void MNDocumentCanvasViewObjectsContainerLayer::updateRulerLabelsForVisibleSpan()
{
    for (auto* ruler : {&m_topHorizontalRulerLayer, &m_leftVerticalRulerLayer, &m_bottomHorizontalRulerLayer,
                        &m_rightVerticalRulerLayer})
        if (*ruler)
            (*ruler)->updateLabelsIfVisibleSpanMoved();
}

// --- Ruler guides -------------------------------------------------------------------------------

std::shared_ptr<MNDocumentCanvasViewRulerGuideLayer>
MNDocumentCanvasViewObjectsContainerLayer::rulerGuideLayerForRulerGuide(const std::shared_ptr<MNObjectsContainerRulerGuide>& guide) const
{
    // Compares pointers, not positions: a guide object replaced by an equal one does not match.
    // The null result tells updateRulerGuides to create a layer.
    for (const auto& layer : m_rulerGuideLayers) {
        if (layer && layer->rulerGuide() == guide)
            return layer;
    }
    return nullptr;
}

// Reconciles the layers with the model in two steps. Guides to be shown keep their layer or get a
// new one and are noted in kept; then the layers not in kept are removed. When guides are hidden,
// kept stays empty and the same sweep removes them all.
void MNDocumentCanvasViewObjectsContainerLayer::updateRulerGuides()
{
    if (!m_canvasView || !m_objectsContainer || !m_rulerGuidesContainerLayer)
        return;
    std::set<MNDocumentCanvasViewRulerGuideLayer*> kept;
    const auto& document = m_canvasView->document();
    if (m_objectsContainer->showRulerGuides() && shouldShowRulerGuides()) {
        const auto guides = m_objectsContainer->rulerGuides();
        for (const auto& guide : guides) {
            auto layer = rulerGuideLayerForRulerGuide(guide);
            if (!layer) {
                layer = std::make_shared<MNDocumentCanvasViewRulerGuideLayer>();
                layer->initWithRulerGuideAndObjectsContainerLayer(guide, this);
                // Guides become children of this container rather than of the canvas's own layer,
                // and updateGeometry gives the container the canvas frame.
                m_rulerGuidesContainerLayer->addSubLayer(layer);
                m_rulerGuideLayers.push_back(layer);
            }
            kept.insert(layer.get());
            if (document && (!layer->measurementUnitManager() || layer->measurementUnitManager()->document() != document))
                layer->setMeasurementUnitManager(MNMeasurementUnitManager::create(document));
            layer->updateLayer();
        }
    }
    // The index stays put after an erase because the next layer moves into the freed place. With
    // layers A, B, C and B not kept, index 1 erases B and then meets C.
    for (std::size_t i = 0; i < m_rulerGuideLayers.size();) {
        if (kept.count(m_rulerGuideLayers[i].get())) {
            ++i;
            continue;
        }
        // Removed from the tree now; its own teardown runs when the last holder lets go.
        m_rulerGuideLayers[i]->removeFromSuperLayer();
        m_rulerGuideLayers.erase(m_rulerGuideLayers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// --- Name ---------------------------------------------------------------------------------------

void MNDocumentCanvasViewObjectsContainerLayer::updateName()
{
    if (!m_canvasView || !m_objectsContainer)
        return;
    const auto& document = m_canvasView->document();
    // The document test comes first because the count and the title lookup below both dereference
    // it.
    const bool shown = document && document->objectsContainers().size() >= 2 && hasName();
    const std::string title = shown ? m_objectsContainer->userReadableTitleOrPlaceholderInDocument(document.get()) : std::string();
    if (!shown || title.empty()) {
        dropLayer(m_nameTextLayer);
        return;
    }
    if (!m_nameTextLayer) {
        m_nameTextLayer = std::make_shared<MNAcceleratedContextViewTextLayer>();
        m_nameTextLayer->initWithView(viewOf(*this));
        addSubLayer(m_nameTextLayer);
    }
    const double z = zoomFactorAdjustedForPixelRounding();
    // Both branches meet at a zoom of 0.5, where 24 * 0.5 is 12, so the text size does not jump.
    // At 0.25 it is 6.
    const double fontSize = z < 0.5 ? 24 * z : 12;
    auto& label = *m_nameTextLayer;
    // No return may be placed between this call and endChangingProperties, or the group of changes
    // would stay open.
    label.beginChangingProperties();
    label.setString(HVTextDrawingHelper::utf16StringFromUTF8String(title));
    label.setFont(m_isActive ? HVFontsHelper::defaultBoldPlattformFontOfSize(fontSize) : HVFontsHelper::defaultPlattformFontOfSize(fontSize));
    label.setColor(HVColorHelper::platformColorWithAlpha(MNAppearanceHelper::sharedAppearanceHelper()->rulerColor(),
                                                         m_objectsContainer->rulerOpacity()));
    label.setTextAlignment(2);
    label.setZOrder(kNameZOrder);
    const auto c = canvasFrameOf(*this);
    // Measured after the string and font are set, because the size depends on both. A wider title
    // is limited to the canvas width.
    double width = label.requiredSizeForFullString().width;
    if (width > c.size.width)
        width = std::floor(c.size.width);
    // The name sits 3 above the canvas edge, or 1 above the used part of the top ruler. It reads
    // the ruler's current frame, so updateRulers has to run first, as it does in updateGeometry.
    double bottom = c.origin.y + c.size.height + 3;
    if (m_topHorizontalRulerLayer)
        bottom = m_topHorizontalRulerLayer->frame().origin.y + m_topHorizontalRulerLayer->usedHeight() + 1;
    // Centres the text on a whole unit. With a canvas at x 40 that is 400 wide and a text width of
    // 101, this is 40 - 51 + 200 = 189.
    const double left = std::round(c.origin.x - std::round(width / 2) + c.size.width / 2);
    label.setFrame(platform::Rect(left, bottom, std::max(0.0, width), fontSize + 2));
    label.endChangingProperties();
}

// --- Smart grid ---------------------------------------------------------------------------------

void MNDocumentCanvasViewObjectsContainerLayer::updateSmartGrid()
{
    if (!m_canvasView || !m_objectsContainer)
        return;
    const auto& grid = m_objectsContainer->grid();
    if (!grid || !canDisplaySmartGrid()) {
        dropLayer(m_smartGridLayer);
    } else {
        if (!m_smartGridLayer) {
            m_smartGridLayer = std::make_shared<MNDocumentCanvasViewSmartGridLayer>();
            m_smartGridLayer->initWithViewAndObjectsContainerLayer(viewOf(*this), this);
            addSubLayer(m_smartGridLayer);
            // A new layer needs its frame here, because layoutDecorationLayers is reached through
            // updateGeometry, which this method does not call.
            m_smartGridLayer->setFrame(canvasFrameOf(*this));
        }
        // Set on each update, not just at creation, so the layer follows a grid whose floating
        // setting changes.
        m_smartGridLayer->setZOrder(grid->floatsAboveObjects() ? kSmartGridAboveObjectsZOrder : kSmartGridBelowObjectsZOrder);
    }
    m_canvasView->needsRedisplay();
    m_canvasView->needsRelayout();
}

// --- Canvas overlay -----------------------------------------------------------------------------

void MNDocumentCanvasViewObjectsContainerLayer::updateCanvasOverlayLayerWithObjectsPresentingCanvasOverlay(
    const MNCanvasOverlayProviderList& objects)
{
    if (objects.empty()) {
        dropLayer(m_canvasOverlayLayer);
        return;
    }
    if (!m_canvasOverlayLayer) {
        m_canvasOverlayLayer = std::make_shared<MNDocumentCanvasViewCanvasOverlayLayer>();
        m_canvasOverlayLayer->initWithViewAndObjectsContainerLayer(viewOf(*this), this);
        m_canvasOverlayLayer->setZOrder(kCanvasOverlayZOrder);
        addSubLayer(m_canvasOverlayLayer);
        // Has to follow the assignment of the member, since updateGeometry reaches the new layer
        // through layoutDecorationLayers. It also refreshes rulers, guides, name and grip.
        updateGeometry();
    }
    m_canvasOverlayLayer->setObjectsPresentingCanvasOverlay(objects);
}

// --- Move grip ----------------------------------------------------------------------------------

void MNDocumentCanvasViewObjectsContainerLayer::updateMoveLayer()
{
    if (!m_canvasView)
        return;
    const auto& document = m_canvasView->document();
    const bool wanted = m_canvasView->isUserEditable() && document && document->objectsContainers().size() > 1 && m_isActive &&
                        canMoveObjectsContainerLayer();
    if (!wanted) {
        dropLayer(m_moveObjectsContainerLayer);
        return;
    }
    if (!m_moveObjectsContainerLayer) {
        m_moveObjectsContainerLayer = std::make_shared<MNDocumentCanvasViewMoveObjectsContainerLayer>();
        m_moveObjectsContainerLayer->initWithViewAndObjectsContainerLayer(viewOf(*this), this);
        addSubLayer(m_moveObjectsContainerLayer);
    }
    // The gaps shrink linearly with the zoom, the grip by its square root, so it stays larger at
    // small zooms. At 0.25, e is 0.5 and the grip is 9 wide instead of 4.5. With C = {40, 40, 400,
    // 300} it starts at x 40 - 2 - 9 = 29 and y 340 + 2.5 = 342.5.
    const double a = std::min(zoomFactorAdjustedForPixelRounding(), 1.0);
    const float e = std::sqrt(static_cast<float>(a));
    const double f = 18 * static_cast<double>(e);
    const auto c = canvasFrameOf(*this);
    m_moveObjectsContainerLayer->setFrame(platform::Rect(c.origin.x - 8 * a - f, c.origin.y + c.size.height + 10 * a, f, f));
    m_moveObjectsContainerLayer->setScaling(e);
}
