// Handles while the points are edited: one undo step per drag, closing a run by clicking its
// start, and the inspector rows for the selected points.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNPathObject.h"

#include <algorithm>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;

// Turns canvas handle events and the canvas selection into changes on path elements and rows for
// the inspector. The link between the two sides is the element stored in a handle's user data,
// which elementOfHandle reads out. A selection change announces one property key; the rows for it
// are then built from the handles selected on the canvas at the time of the call. The begin and
// end of a handle move must come in pairs, because each opens or closes the same labelled undo
// group.
constexpr const char* kPathHandlesUndoLabel = "Path Handles";

// The result is null for a null handle, so callers can pass entries of a selection list unchecked
// but must test what they get back.
std::shared_ptr<MNPathObjectPathElement>
elementOfHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    return handle ? handle->userData().objectAs<MNPathObjectPathElement>() : nullptr;
}

bool isPointHandleType(std::int32_t type)
{
    return type == MNDocumentCanvasViewHandle::TypePathPoint ||
           type == MNDocumentCanvasViewHandle::TypeSubpathStart;
}

// Tags are matched to pop-up titles by position, so a list built here needs as many entries as its
// title list, separators included.
platform::ValueArray tags(std::initializer_list<std::int64_t> list)
{
    platform::ValueArray array;
    for (std::int64_t tag : list)
        array.emplace_back(tag);
    return array;
}
} // namespace

void MNPathObject::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    MNBaseAffineTransformRectObject::willBeginMovingHandle(handle);
    // The group opens after the base class call and is closed before the base class call in
    // didFinishMovingHandle, so the two nest cleanly and base class work stays outside the group.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kPathHandlesUndoLabel);
}

void MNPathObject::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kPathHandlesUndoLabel);
    MNBaseAffineTransformRectObject::didFinishMovingHandle(handle);
}

void MNPathObject::mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (!handle)
        return;
    MNDocumentCanvasViewServices* canvas = handle->canvas();
    if (!canvas)
        return;
    const auto tool = canvas->currentTool();
    if (!tool || (tool->identifier() != "SmartEdit" && tool->identifier() != "Append"))
        return;
    // A drag that ends on the start point also arrives as a mouse up, and without this test it
    // could close the run.
    if (handle->handleHasBeenDraggedAfterMouseDown() || !isPointHandleType(handle->type()))
        return;
    const auto start = elementOfHandle(handle);
    // The handle keeps its element alive by shared pointer, even once the path no longer contains
    // it, so membership is checked before the type is changed.
    if (!start || start->type() != Element::TypeStart || !indexOfPathElement(start.get()))
        return;
    // An element that is its own predecessor has no other point to close from.
    const auto previous = previousPathElementForPathElement(start.get());
    if (!previous || previous == start)
        return;
    // The selection from before the click decides. With points A, B, C and C as the predecessor of
    // start A, clicking A closes the run only if C was selected beforehand. Elements are compared
    // rather than handles, so any handle carrying C counts.
    const auto before = canvas->previouslySelectedHandles();
    const bool lastWasSelected = std::any_of(before.begin(), before.end(),
                                             [&](const auto& h) { return elementOfHandle(h) == previous; });
    if (!lastWasSelected)
        return;
    // The closing segment is stored in the start element's own type, so no element is added. A
    // cubic predecessor gives a cubic closing segment, and any other type gives a line.
    start->setType(previous->type() == Element::TypeCubic ? Element::TypeStartClosedByCubic
                                                          : Element::TypeStartClosedByLine);
    // If no Move tool is available the current tool stays active, but the run is closed all the
    // same.
    if (auto move = availableToolWithIdentifier("Move"))
        canvas->setCurrentTool(move);
}

void MNPathObject::selectedHandlesDidChange(const HandleList& selectedHandles)
{
    MNBaseAffineTransformRectObject::selectedHandlesDidChange(selectedHandles);
    // Nothing is assigned between the two calls because the rows are computed on request; the pair
    // only tells observers to ask for them again.
    willChangeValueForKey("customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas");
    didChangeValueForKey("customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas");
}

bool MNPathObject::showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
    MNDocumentCanvasViewServices& canvas, bool* evenIfCursorIsNotInCanvasView)
{
    if (lockedOrAnyEnclosingGroupObjectLocked()) {
        if (evenIfCursorIsNotInCanvasView)
            *evenIfCursorIsNotInCanvasView = false;
        return false;
    }
    // While tools are being applied, only Freehand suppresses the handles here; other tools, or
    // none, leave the decision to the base class.
    if (isCurrentlyApplyingTools) {
        const auto tool = canvas.currentTool();
        if (tool && tool->identifier() == "Freehand")
            return false;
    }
    return MNBaseAffineTransformRectObject::showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
        canvas, evenIfCursorIsNotInCanvasView);
}

std::optional<platform::ValueArray>
MNPathObject::objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(
    MNDocumentCanvasViewServices& canvas)
{
    std::vector<std::shared_ptr<platform::Object>> elements;
    // Converting to the provider base type first makes the comparison with handle->object() one
    // between pointers of the same kind. Handles that belong to other objects are skipped.
    const MNDocumentCanvasViewHandleProvider* self = this;
    for (const auto& handle : canvas.selectedHandles()) {
        if (!handle || handle->object().get() != self)
            continue;
        auto element = elementOfHandle(handle);
        // Several selected handles can carry the same element, so each element is listed once, in
        // the order the selection first reaches it.
        if (element && std::find(elements.begin(), elements.end(), element) == elements.end())
            elements.push_back(element);
    }
    platform::ValueArray boxed;
    for (auto& element : elements)
        boxed.emplace_back(std::move(element));
    return boxed;
}

std::optional<platform::ValueArray>
MNPathObject::customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas)
{
    // The objects offered for editing here are path elements, so the path rows are given the path
    // itself as an explicit target.
    auto self = std::static_pointer_cast<platform::Object>(shared_from_this());
    std::vector<std::shared_ptr<MNPathObjectPathElement>> selected;
    const auto boxedElements =
        objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(canvas);
    // The array can be dereferenced unchecked because the function above returns one even when
    // nothing is selected.
    for (const auto& boxed : *boxedElements)
        selected.push_back(boxed.objectAs<MNPathObjectPathElement>());
    const auto pathGroup =
        customPropertyEditDictionaryForPathIncludingPathEditButtonWithValuesTarget(false, self);
    if (selected.empty())
        return platform::ValueArray{platform::Value(pathGroup)};

    // The emptiness test must come first, since front() on an empty vector is undefined.
    const bool firstSelected = !m_pathElements.empty() && std::find(selected.begin(), selected.end(),
                                                                    m_pathElements.front()) != selected.end();
    platform::ValueArray rows;
    // The path's first element may only be a kind of start, so its menu is shorter. When it is
    // selected together with other points no single menu fits them all, and the type row is left
    // out. Selecting the second and third points still gives the full menu.
    if (!firstSelected || selected.size() == 1) {
        platform::ValueDictionary type = editor(Editors::kPopUpValueEditor, "type", "_Type");
        type[Keys::kIsAnimateable] = false;
        if (firstSelected) {
            type[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles(
                {"_MNPathObject_PathElement_Start", "_MNPathObject_PathElement_StartAndCloseWithLine",
                 "_MNPathObject_PathElement_StartAndCloseWithBezier",
                 "_MNPathObject_PathElement_StartAndCloseWithQuad"}));
            type[Keys::kPopUpMenuTags] = platform::Value(tags({0, 10, 11, 12}));
        } else {
            platform::ValueArray titles =
                localizedTitles({"_MNPathObject_PathElement_Line", "_MNPathObject_PathElement_Bezier",
                                 "_MNPathObject_PathElement_Quad"});
            titles.emplace_back(Editors::kPopUpSeparatorTitle);
            for (auto& title : localizedTitles({"_MNPathObject_PathElement_Start",
                                                "_MNPathObject_PathElement_StartAndCloseWithLine",
                                                "_MNPathObject_PathElement_StartAndCloseWithBezier",
                                                "_MNPathObject_PathElement_StartAndCloseWithQuad"}))
                titles.push_back(std::move(title));
            type[Keys::kPopUpMenuTitles] = platform::Value(std::move(titles));
            // The eight tags line up with the eight titles: Quad is third and has 3, the separator
            // is fourth and has 256, and Start is fifth and has 0.
            type[Keys::kPopUpMenuTags] = platform::Value(tags({1, 2, 3, 256, 0, 10, 11, 12}));
        }
        rows.emplace_back(std::move(type));
    }
    rows.emplace_back(positionPointRow("globalFlippedRelativePointIncludingControlPoints", "_Position"));

    // The first element sets the type to compare with, and one difference is enough to mark the
    // selection as mixed. Cubic, cubic, line is mixed and gets no control point rows; two cubics
    // get both rows, and two quads get only the first.
    std::optional<std::int32_t> commonType;
    bool mixed = false;
    for (const auto& element : selected) {
        if (!commonType)
            commonType = element->type();
        else if (*commonType != element->type())
            mixed = true;
    }
    if (!mixed && commonType && (*commonType == Element::TypeCubic || *commonType == Element::TypeQuad)) {
        rows.emplace_back(positionPointRow("globalFlippedControlPoint1", "_ControlPoint1"));
        if (*commonType == Element::TypeCubic)
            rows.emplace_back(positionPointRow("globalFlippedControlPoint2", "_ControlPoint2"));
    }
    return platform::ValueArray{
        platform::Value(group("_SelectedPathPointHeadline", "PathPoint", 100000, std::move(rows))),
        platform::Value(pathGroup)};
}
