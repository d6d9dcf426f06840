// Ruler guides from the pointer: a drag out of a ruler makes a guide, a drag on a guide moves
// it, and a guide released off its canvas is removed. Positions land on whole units of the
// document's unit as the rulers count them unless Shift is held. Creating and moving are each
// one undo step.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewModifiersHelp.h"
#include "core/canvas/MNDocumentCanvasViewModifiersHelpEntry.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerGuideLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerRulerGuide.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"

#include <cmath>

namespace {

// Routes a press, its drags and its release on a ruler or guide through m_rulerDragKind, which the
// press sets and the release clears. The press opens an undo group and pushes the modifier help,
// the drags move the guide, and the release prunes guides off the canvas, names and closes the
// group and pops the help. m_mouseDownLayer must be set before the press is handled and stay until
// the release is done, because the handlers find the pressed ruler or guide through it.
constexpr std::string_view kCreateUndoLabel = "Canvas View Ruler Guides Create";
constexpr std::string_view kMoveUndoLabel = "Canvas View Ruler Guides";
constexpr double kModifiersHelpDelay = 0.3;
constexpr int kRulerDrag = 1;
constexpr int kGuideDrag = 2;

bool showsRulerGuides(const std::shared_ptr<MNObjectsContainer>& container)
{
    // A missing container counts as not showing guides, so callers need no null check of their own
    // before this one.
    return container && container->showRulerGuides();
}

// The guide's position for a pointer at a view point, on whole units unless Shift is held.
void moveGuideToViewPoint(MNObjectsContainerRulerGuide& guide, MNDocumentCanvasViewObjectsContainerLayer& layer,
                          const MNMeasurementUnitManager* manager, platform::Point viewPoint, std::uint64_t modifiers)
{
    // The guide's own container takes precedence; the layer's stands in while the guide has none.
    const auto container = guide.objectsContainer() ? guide.objectsContainer() : layer.objectsContainer();
    if (!container)
        return;
    const auto p = layer.convertViewPointToObjectContainerSpace(viewPoint);
    // Without a unit manager there is nothing to round with, so the guide follows the pointer
    // exactly, as with Shift.
    const bool exact = (modifiers & MNDocumentCanvasView::kShiftKeyMask) != 0 || !manager;
    float a;
    // A guide that reports isHorizontal() is placed by x, any other by y. If one unit is 10 canvas
    // lengths, x = 37 becomes 3.7 units, rounds to 4 and lands on 40.
    if (guide.isHorizontal()) {
        a = static_cast<float>(p.x);
        if (!exact)
            a = static_cast<float>(manager->convertLengthToCanvasFromMeasurementUnit(
                std::round(static_cast<float>(manager->convertLengthFromCanvasToMeasurementUnit(a)))));
    } else {
        a = static_cast<float>(p.y);
        if (!exact) {
            // Whole units are counted back from the container's height, not from y = 0. With a
            // height of 105 and a unit of 10, y = 37 lies 68 from that edge, which is 6.8 units,
            // rounds to 7 and gives 105 - 70 = 35. Rounding y directly would give 40 and miss the
            // marks.
            const auto h = static_cast<float>(container->size().height);
            a = h - static_cast<float>(manager->convertLengthToCanvasFromMeasurementUnit(
                        std::round(static_cast<float>(manager->convertLengthFromCanvasToMeasurementUnit(h - a)))));
        }
    }
    // A pointer far off the canvas still gives a finite place, removed again at the release.
    if (!std::isfinite(a))
        return;
    guide.setPosition(a);
}

} // namespace

std::shared_ptr<MNAcceleratedContextViewBaseLayer> MNDocumentCanvasView::findRulerOrRulerGuideLayerForPointInView(platform::Point viewPoint) const
{
    for (const auto& layer : objectContainerLayers()) {
        const auto local = layer->convertViewPointToSelf(viewPoint);
        // Container layers that do not contain the point are skipped before their sublayers are
        // searched.
        if (!layer->hitTestForLocalPointInBounds(local))
            continue;
        const auto hits = layer->subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(local, false, false);
        // Hits are tried from the last to the first. Hits of other kinds are passed over and do
        // not end the search, so a guide or ruler among them is still found.
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            if (std::dynamic_pointer_cast<MNDocumentCanvasViewRulerGuideLayer>(*it) ||
                std::dynamic_pointer_cast<MNDocumentCanvasViewRulerLayer>(*it))
                return *it;
        }
    }
    return nullptr;
}

bool MNDocumentCanvasView::mouseDownOnRulerOrRulerGuide(platform::Point point, std::uint64_t modifiers)
{
    // Cleared before the checks, so a press that is refused or lands elsewhere cannot leave the
    // kind of an earlier drag to steer the next one.
    m_rulerDragKind = 0;
    if (!isUserEditable() || !m_mouseDownLayer)
        return false;
    if (std::dynamic_pointer_cast<MNDocumentCanvasViewRulerLayer>(m_mouseDownLayer)) {
        m_rulerDragKind = kRulerDrag;
        handleMouseDownOnRulerLayerPoint(point, modifiers);
        // Returns true even if the handler did nothing because guides are hidden: the press still
        // belongs to the ruler.
        return true;
    }
    if (std::dynamic_pointer_cast<MNDocumentCanvasViewRulerGuideLayer>(m_mouseDownLayer)) {
        m_rulerDragKind = kGuideDrag;
        handleMouseDownOnRulerGuideLayerWithModifier(modifiers);
        return true;
    }
    return false;
}

bool MNDocumentCanvasView::mouseDraggedOnRulerOrRulerGuide(platform::Point point, std::uint64_t modifiers)
{
    // The kind chosen at the press decides, not what now lies under the pointer, so a guide drag
    // goes on when the pointer leaves the guide. False tells the caller that this drag is not a
    // ruler drag.
    if (m_rulerDragKind == kRulerDrag)
        handleMouseDraggedOnRulerLayerToPoint(point, modifiers);
    else if (m_rulerDragKind == kGuideDrag)
        handleMouseDraggedOnRulerGuideLayerToPoint(point, modifiers);
    else
        return false;
    return true;
}

void MNDocumentCanvasView::mouseUpOnRulerOrRulerGuide(platform::Point point, std::uint64_t modifiers)
{
    // Copied first because the field is cleared before the handler runs; a further release without
    // a new press then does nothing.
    const int kind = m_rulerDragKind;
    m_rulerDragKind = 0;
    if (kind == kRulerDrag)
        handleMouseUpOnRulerLayerToPoint(point, modifiers);
    else if (kind == kGuideDrag)
        handleMouseUpOnRulerGuideLayerWithPoint(point, modifiers);
}

void MNDocumentCanvasView::addRulerDragModifiersHelp()
{
    auto help = std::make_shared<MNDocumentCanvasViewModifiersHelp>();
    // The help may appear only after this delay, so a quick click on a ruler or guide does not
    // flash it.
    help->setEarliestDateToShow(platform::Date(platform::Date::now().timeIntervalSinceReferenceDate() + kModifiersHelpDelay));
    const auto bundle = platform::Bundle::named("core");
    auto entry = help->addNewHelpEntry();
    entry->setModifierMask(MNDocumentCanvasViewModifiersHelpEntry::kShift);
    // Without the bundle the key itself serves as the label.
    entry->setLabel(bundle ? bundle->localizedStringForKey("_ModifiersHelp_DontSnapRulerToIntegralCoordinates", "")
                           : std::string("_ModifiersHelp_DontSnapRulerToIntegralCoordinates"));
    // Each push here is matched by popModifiersHelpStack in the release handlers.
    pushModifiersHelpOnStack(help);
}

// --- Drag out of a ruler ------------------------------------------------------------------------

void MNDocumentCanvasView::handleMouseDownOnRulerLayerPoint(platform::Point, std::uint64_t)
{
    if (!showsRulerGuides(activeObjectsContainer()))
        return;
    // The flag marks the create group as open, so that it is not opened twice. The guide itself is
    // made by the first drag, and a press without movement adds none.
    if (!m_didCallDragStart) {
        HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(document() ? document()->undoManager() : nullptr,
                                                                         kCreateUndoLabel);
        m_didCallDragStart = true;
    }
    addRulerDragModifiersHelp();
}

void MNDocumentCanvasView::handleMouseDraggedOnRulerLayerToPoint(platform::Point point, std::uint64_t modifiers)
{
    const auto container = activeObjectsContainer();
    if (!showsRulerGuides(container))
        return;
    const auto layer = objectsContainerLayerForObjectsContainer(container);
    if (!layer)
        return;
    // Runs once per press. Later drags reuse the guide kept in the field, so one drag out of a
    // ruler gives one guide however many events arrive.
    if (!m_addedAndCurrentlyDraggedRulerGuide) {
        // The pressed ruler decides the direction: the left and right rulers pass true, any other
        // layer false.
        const bool vertical = m_mouseDownLayer && (m_mouseDownLayer == layer->leftVerticalRulerLayer() ||
                                                   m_mouseDownLayer == layer->rightVerticalRulerLayer());
        auto guide = MNObjectsContainerRulerGuide::create(0, vertical);
        // The container is set before the guide is added, and the position 0 it was created with
        // is replaced further down in the same call.
        guide->setObjectsContainer(container);
        container->addRulerGuide(guide);
        m_addedAndCurrentlyDraggedRulerGuide = guide;
    }
    auto guide = m_addedAndCurrentlyDraggedRulerGuide;
    auto guideLayer = layer->rulerGuideLayerForRulerGuide(guide);
    if (guideLayer)
        guideLayer->setIsCurrentlyMoving(true);
    // If the guide has no layer yet, a null manager is passed and this one move is not rounded.
    moveGuideToViewPoint(*guide, *layer, guideLayer ? guideLayer->measurementUnitManager().get() : nullptr, point, modifiers);
}

void MNDocumentCanvasView::handleMouseUpOnRulerLayerToPoint(platform::Point, std::uint64_t)
{
    const auto container = activeObjectsContainer();
    // Moving the pointer out ends the drag's hold on the guide, so the next press starts a new
    // one. It is null if no drag made a guide.
    if (auto guide = std::move(m_addedAndCurrentlyDraggedRulerGuide)) {
        m_addedAndCurrentlyDraggedRulerGuide = nullptr;
        if (const auto layer = objectsContainerLayerForObjectsContainer(container)) {
            if (auto guideLayer = layer->rulerGuideLayerForRulerGuide(guide))
                guideLayer->setIsCurrentlyMoving(false);
        }
        // Done while the undo group is still open, so adding a guide and dropping it again off the
        // canvas stay within one step.
        if (container)
            container->removeAllGuidesOutsideOfCanvas();
    }
    if (showsRulerGuides(container)) {
        if (m_didCallDragStart) {
            HVUndoManagerHelper::nameOpenUndoStepInUndoManager(document() ? document()->undoManager() : nullptr, "Add Guide");
            HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(document() ? document()->undoManager() : nullptr,
                                                                           kCreateUndoLabel);
            // Lets the next press on a ruler open a group of its own.
            m_didCallDragStart = false;
        }
        popModifiersHelpStack();
    }
}

// --- Moving a guide -----------------------------------------------------------------------------

void MNDocumentCanvasView::handleMouseDownOnRulerGuideLayerWithModifier(std::uint64_t)
{
    const auto container = activeObjectsContainer();
    if (!showsRulerGuides(container))
        return;
    // Opened at the press, before any movement, on the undo manager of the active container. The
    // release closes it on the active container's manager under the same label.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(container->undoManager(), kMoveUndoLabel);
    addRulerDragModifiersHelp();
}

void MNDocumentCanvasView::handleMouseDraggedOnRulerGuideLayerToPoint(platform::Point point, std::uint64_t modifiers)
{
    // There is no separate field for the guide being moved; it is reached through the layer that
    // was pressed.
    auto guideLayer = std::dynamic_pointer_cast<MNDocumentCanvasViewRulerGuideLayer>(m_mouseDownLayer);
    if (!guideLayer || !guideLayer->rulerGuide() || !guideLayer->objectsContainerLayer())
        return;
    const auto guide = guideLayer->rulerGuide();
    // Visibility is judged by the guide's own container, which need not be the active one.
    if (!showsRulerGuides(guide->objectsContainer()))
        return;
    m_didCallDragStart = true;
    guideLayer->setIsCurrentlyMoving(true);
    moveGuideToViewPoint(*guide, *guideLayer->objectsContainerLayer(), guideLayer->measurementUnitManager().get(), point,
                         modifiers);
}

void MNDocumentCanvasView::handleMouseUpOnRulerGuideLayerWithPoint(platform::Point, std::uint64_t)
{
    auto guideLayer = std::dynamic_pointer_cast<MNDocumentCanvasViewRulerGuideLayer>(m_mouseDownLayer);
    const auto guide = guideLayer ? guideLayer->rulerGuide() : nullptr;
    const auto guideContainer = guide ? guide->objectsContainer() : nullptr;
    // The press opened the group only when the active canvas showed guides then.
    const auto active = activeObjectsContainer();
    // The guide is tidied up through its own container, while the undo group below goes by the
    // active one, as at the press. This block comes first so that a removal still falls into the
    // open group.
    if (showsRulerGuides(guideContainer)) {
        guideLayer->setIsCurrentlyMoving(false);
        guideContainer->removeAllGuidesOutsideOfCanvas();
    }
    if (showsRulerGuides(active)) {
        HVUndoManagerHelper::nameOpenUndoStepInUndoManager(active->undoManager(), "Move Guide");
        HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(active->undoManager(), kMoveUndoLabel);
        popModifiersHelpStack();
    }
    // A guide drag sets this flag too. Left set, it would make the next press on a ruler believe
    // its undo group was already open and skip opening it.
    m_didCallDragStart = false;
}
