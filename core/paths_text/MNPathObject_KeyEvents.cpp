// Arrow and delete keys on the selected points.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/paths_text/MNPathObject.h"

#include <string_view>

namespace {
// Applies a key press to the elements behind the selected handles, inside one undo group per
// press, and then has the canvas update its handles. Both key methods check that an element is
// still in the path before touching it. Once the group is open, the loops only skip entries and
// never return, so the group is closed again.
constexpr const char* kKeyUndoLabel = "Path Keys";

bool endsWith(std::string_view text, std::string_view suffix)
{
    // The size test must come first: for a shorter text the unsigned subtraction would wrap and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
} // namespace

std::optional<bool> MNPathObject::arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(
    const Tool&, platform::Point direction, std::uint64_t modifiers, MNDocumentCanvasViewServices& canvas)
{
    const auto handles = canvas.selectedHandles(); // a copy: removing elements changes the selection
    if (handles.empty())
        return true;
    const double z = canvas.zoomFactor();
    // Written this way the test also rejects NaN, and it keeps the divisions below away from zero.
    if (!(z > 0))
        return true;
    // The step shrinks as the zoom grows: direction (1, 0) at zoom 2 moves a point by 0.5, or by
    // 15 with Shift.
    platform::Point step(direction.x / z, direction.y / z);
    if (modifiers & MNDocumentCanvasViewServices::kShiftKeyMask)
        step = platform::Point(step.x * 30, step.y * 30);
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kKeyUndoLabel);
    for (const auto& handle : handles) {
        auto element = handle ? handle->userData().objectAs<MNPathObjectPathElement>() : nullptr;
        if (!element || !indexOfPathElement(element.get()))
            continue;
        const platform::Point at = handle->position();
        const platform::Point to(at.x + step.x, at.y + step.y);
        element->setGlobalRelativePointIncludingControlPoints(to);
        // Held keys repeat faster than the view rebuilds its handles.
        handle->setPosition(to);
    }
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kKeyUndoLabel);
    canvas.updateHandles();
    return true;
}

std::optional<bool> MNPathObject::deleteKeyPressedWithToolInCanvas(const Tool&, MNDocumentCanvasViewServices& canvas)
{
    const auto handles = canvas.selectedHandles(); // a copy: removing elements changes the selection
    if (handles.empty())
        return false;
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kKeyUndoLabel);
    for (const auto& handle : handles) {
        // Handles with another ending are passed over, so selecting only those removes no element.
        if (!handle || !endsWith(handle->identifier(), "relativepoint"))
            continue;
        auto element = handle->userData().objectAs<MNPathObjectPathElement>();
        // If two selected handles carry the same element, the first removes it and this lookup
        // stops the second from removing it again.
        if (element && indexOfPathElement(element.get()))
            removePathElement(element);
    }
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kKeyUndoLabel);
    // The old handles may refer to removed elements, so the selection is emptied before the
    // handles are updated.
    canvas.setSelectedHandles({});
    canvas.updateHandles();
    return true;
}
