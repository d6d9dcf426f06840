/*
 * Lets the user move and stretch a pattern on the canvas and replace it with an imported one. The
 * adaptor stores no geometry: the handles are placed from the anchor and two lengths that the
 * holder reports, and a drag writes the handle's position back through the holder's setters.
 * Entering the tools mode asks the holder which canvas object is being edited; without such an
 * object no handles are shown. A drag runs as begin, moves and finish, with one undo group around
 * the moves. An import goes through a block set from outside, whose result ends in
 * setCurrentPattern.
 */
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptor.h"

#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNDocument.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/paint/MNPattern.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptorDelegate.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

// The static reference makes the registration run once, on the first call. The action name
// "importPattern" must match the actionString in availableToolActions.
const platform::ClassInfo& MNPatternSingleObjectToolsModeAdaptor::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPatternSingleObjectToolsModeAdaptor>("MNPatternSingleObjectToolsModeAdaptor",
                                                                      platform::Object::classInfo())
            .property("currentPattern", &MNPatternSingleObjectToolsModeAdaptor::currentPattern,
                      &MNPatternSingleObjectToolsModeAdaptor::setCurrentPattern)
            .action("importPattern", &MNPatternSingleObjectToolsModeAdaptor::importPattern)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPatternSingleObjectToolsModeAdaptor)

// --- Creation and the pattern ----------------------------------------------------------------------

std::shared_ptr<MNPatternSingleObjectToolsModeAdaptor> MNPatternSingleObjectToolsModeAdaptor::initWithObjectForPattern(
    const std::shared_ptr<MNPatternSingleObjectToolsModeAdaptorDelegate>& holder)
{
    // The adaptor has to be owned by a shared_ptr, since the handles, the tool action and the
    // import all take shared or weak pointers to it.
    auto adaptor = std::make_shared<MNPatternSingleObjectToolsModeAdaptor>();
    adaptor->m_objectWithPattern = holder;
    return adaptor;
}

void MNPatternSingleObjectToolsModeAdaptor::teardown()
{
    // Once the holder is released, currentPattern answers null, handlesForCanvas gives an empty
    // list and the validity check answers false. The import block goes too, along with whatever it
    // captured. The base class is torn down last.
    m_canvasView.reset();
    m_objectWithPattern.reset();
    m_associatedBaseObject.reset();
    setImportImageAsPatternBlock(nullptr);
    platform::Object::teardown();
}

std::shared_ptr<MNPattern> MNPatternSingleObjectToolsModeAdaptor::currentPattern() const
{
    return m_objectWithPattern ? m_objectWithPattern->currentlySelectedPatternForAdaptor(*this) : nullptr;
}

void MNPatternSingleObjectToolsModeAdaptor::setCurrentPattern(const std::shared_ptr<MNPattern>& pattern)
{
    // Compares pointers, not contents: the same object never reaches the holder again, while an
    // equal copy does. Null is passed on when a pattern is currently set.
    if (!m_objectWithPattern || pattern == currentPattern())
        return;
    m_objectWithPattern->assignNewPatternFromAdaptor(pattern, *this);
}

MNPatternSingleObjectToolsModeAdaptor::ImportBlock MNPatternSingleObjectToolsModeAdaptor::importImageAsPatternBlock() const
{
    // Returns a copy made under the lock. The caller runs it after the lock is released, so a
    // block may itself replace the stored block without waiting on this mutex.
    std::lock_guard lock(m_blockMutex);
    return m_importImageAsPatternBlock;
}

void MNPatternSingleObjectToolsModeAdaptor::setImportImageAsPatternBlock(ImportBlock block)
{
    std::lock_guard lock(m_blockMutex);
    m_importImageAsPatternBlock = std::move(block);
}

void MNPatternSingleObjectToolsModeAdaptor::importPattern()
{
    // One local copy serves both the test and the call, so a change of the block in between cannot
    // leave an empty one to be called.
    const ImportBlock block = importImageAsPatternBlock();
    if (!block)
        return;
    // The block may keep its callback and answer late. The weak pointer keeps a waiting import
    // from holding the adaptor alive, and an answer after its end is dropped.
    std::weak_ptr<platform::Object> weak = weak_from_this();
    block([weak](const std::shared_ptr<MNPattern>& pattern) {
        if (!pattern)
            return;
        // The locked pointer keeps the adaptor alive while the pattern is set.
        if (auto self = std::static_pointer_cast<MNPatternSingleObjectToolsModeAdaptor>(weak.lock()))
            self->setCurrentPattern(pattern);
    });
}

// --- Tools mode ------------------------------------------------------------------------------------

std::shared_ptr<MNObjectsContainer> MNPatternSingleObjectToolsModeAdaptor::objectsContainer() const
{
    return m_objectWithPattern ? m_objectWithPattern->objectsContainerForPatternAdaptor(*this) : nullptr;
}

void MNPatternSingleObjectToolsModeAdaptor::willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas)
{
    m_canvasView = canvas.sharedServices();
    // When the holder names no object for the selection, the one from an earlier entry stays.
    if (m_objectWithPattern)
        if (auto object = m_objectWithPattern->associatedBaseObjectForPatternAdaptorWithSelectedObjects(canvas.selectedObjects()))
            m_associatedBaseObject = object;
}

void MNPatternSingleObjectToolsModeAdaptor::willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&)
{
    // Only the canvas is let go; the associated object is kept for the next entry.
    m_canvasView.reset();
}

std::optional<bool> MNPatternSingleObjectToolsModeAdaptor::isStillValidForSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&)
{
    if (!m_objectWithPattern)
        return false;
    // A holder that gives no answer counts as valid; only a missing holder or an explicit false
    // ends the mode.
    return m_objectWithPattern->isStillValidForPatternAdaptor().value_or(true);
}

std::optional<platform::ValueArray> MNPatternSingleObjectToolsModeAdaptor::availableToolActions() const
{
    auto bundle = platform::Bundle::named("core");
    // Without the bundle the key itself serves as the title, so the action is still offered.
    const std::string title = bundle ? bundle->localizedStringForKey("_ImportPatternAction", "") : "_ImportPatternAction";
    // The method is const, so shared_from_this gives a pointer to const, and the cast makes it fit
    // the target entry. The action string is the name registered in classInfo.
    platform::ValueDictionary action{
        {"title", title},
        {"target", platform::Value(std::const_pointer_cast<platform::Object>(shared_from_this()))},
        {"actionString", "importPattern"},
    };
    return platform::ValueArray{platform::Value(std::move(action))};
}

// --- Handles ---------------------------------------------------------------------------------------

MNDocumentCanvasViewHandleProvider::HandleList MNPatternSingleObjectToolsModeAdaptor::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    HandleList handles;
    // A holder can have a pattern without movable geometry; it then gets no handles, and drags are
    // ignored by the same test.
    if (!m_objectWithPattern || !m_objectWithPattern->supportsPatternGeometry() || !m_associatedBaseObject)
        return handles;
    const auto& holder = *m_objectWithPattern;
    const platform::Point a = holder.canvasAnchorPointForPatternForAdaptorForAssociatedBaseObject(*this, m_associatedBaseObject);
    const double x = holder.xPatternStretchLengthForAdaptorForAssociatedBaseObject(*this, m_associatedBaseObject);
    const double y = holder.yPatternStretchLengthForAdaptorForAssociatedBaseObject(*this, m_associatedBaseObject);
    const auto provider = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(
        std::static_pointer_cast<platform::Object>(shared_from_this()));
    // Adds a handle only if the canvas supplies one. The related flag ties a stretch handle to the
    // anchor with a connection line; the anchor handle has nothing to connect to.
    const auto make = [&](const char* identifier, platform::Point position, std::int32_t type, float rotation, bool related) {
        auto handle = canvas.handleForIdentifierForObject(identifier, provider);
        if (!handle)
            return;
        handle->setPosition(position);
        handle->setType(type);
        handle->setRotation(rotation);
        if (related) {
            handle->setRelatedPosition(a);
            handle->setShowRelatedPositionConnection(true);
        }
        handle->setCanHideDuringDrag(false);
        handle->setPriority(100);
        handles.push_back(handle);
    };
    make("originPoint", a, 0, -90.0f, false);
    // Each stretch handle stands off the anchor along one axis. With the anchor at (100, 50) and
    // lengths 40 and 30 they are at (140, 50) and (100, 80).
    make("xStretch", platform::Point(a.x + x, a.y), 9, -90.0f, true);
    make("yStretch", platform::Point(a.x, a.y + y), 9, 180.0f, true);
    return handles;
}

namespace {

std::shared_ptr<platform::UndoManager> undoManagerOfHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    // Null when the handle, its canvas or the document is missing.
    MNDocumentCanvasViewServices* canvas = handle ? handle->canvas() : nullptr;
    return canvas && canvas->document() ? canvas->document()->undoManager() : nullptr;
}

} // namespace

void MNPatternSingleObjectToolsModeAdaptor::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManagerOfHandle(handle), kHandlesUndoLabel);
}

void MNPatternSingleObjectToolsModeAdaptor::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    // Fetched once, so that naming and closing reach the same manager. The name must be given
    // before the group is closed, while the step is still open.
    const auto undoManager = undoManagerOfHandle(handle);
    // The step shows under the editor's name in the Undo menu.
    HVUndoManagerHelper::nameOpenUndoStepInUndoManager(undoManager, kHandlesUndoLabel);
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager, kHandlesUndoLabel);
}

void MNPatternSingleObjectToolsModeAdaptor::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point, bool, bool, bool)
{
    // Works from the handle's position; the delta and the modifiers are not used.
    if (!handle || !m_objectWithPattern || !m_objectWithPattern->supportsPatternGeometry())
        return;
    auto& holder = *m_objectWithPattern;
    const std::string& identifier = handle->identifier();
    const platform::Point p = handle->position();
    // Only the anchor is written. The stretch handles follow it, because their places are worked
    // out from the anchor and the unchanged lengths.
    if (identifier == "originPoint") {
        holder.setNewPatternAnchorPointForAdaptorForAssociatedBaseObject(p, *this, m_associatedBaseObject);
        return;
    }
    // Both lengths are measured from the anchor as the holder reports it now, not from where the
    // drag began.
    const platform::Point a = holder.canvasAnchorPointForPatternForAdaptorForAssociatedBaseObject(*this, m_associatedBaseObject);
    if (identifier == "xStretch") {
        // Only the horizontal distance counts. With the anchor at x 100, a handle at 140 asks for
        // 40; at 90 it asks for -10 and the minimum is stored instead, so the pattern cannot be
        // turned over by dragging past the anchor.
        const double length = p.x - a.x;
        holder.setXPatternStretchLengthForAdaptorForAssociatedBaseObject(
            length > kMinimumStretchLength ? length : kMinimumStretchLength, *this, m_associatedBaseObject);
    } else if (identifier == "yStretch") {
        // The same along the vertical axis: a handle above the anchor gives a negative length and
        // so the minimum.
        const double length = p.y - a.y;
        holder.setYPatternStretchLengthForAdaptorForAssociatedBaseObject(
            length > kMinimumStretchLength ? length : kMinimumStretchLength, *this, m_associatedBaseObject);
    }
}

bool MNPatternSingleObjectToolsModeAdaptor::showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
    MNDocumentCanvasViewServices&, bool* evenIfCursorIsNotInCanvasView)
{
    // The flag is optional for the caller. It is set to false although the method answers true, so
    // the two answers must be read separately.
    if (evenIfCursorIsNotInCanvasView)
        *evenIfCursorIsNotInCanvasView = false;
    return true;
}
