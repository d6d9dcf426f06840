// Where a newly created, duplicated or pasted object lands: next to the selection, inside the
// group the user works in, at a standard size fitted to the visible part of the canvas, under
// the pointer or in the middle of the visible area.

#include "core/model/MNObjectsContainer.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNObjectsContainerPresentation.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>

namespace {

// Adds an object to the canvas tree in fixed steps: choose a parent and index, insert, size,
// position, copy style, register with the timeline. One long method does all of it, and the
// shorter overloads only fill in its flags. The order matters, because each later step works on
// the state the earlier ones left, for example centring measures the object after it has been
// inserted and sized. The view is optional. Without one, neither focus mode, selection, pointer
// nor visible area plays a part.
constexpr const char* kInstanceClassName = "MNInstanceObject";

// Compares shared pointers, so it finds the same object and not an equal one. The result is -1
// when the object is absent, and callers use that to mean "no position".
std::int64_t indexIn(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    auto it = std::find(list.begin(), list.end(), object);
    return it == list.end() ? -1 : static_cast<std::int64_t>(it - list.begin());
}

} // namespace

// Passes no additional transform, so the rectangle describes the object as it currently stands.
// The object must not be null, since it is dereferenced unchecked.
platform::Rect MNObjectsContainer::placementRectOfObject(const std::shared_ptr<MNBaseObject>& object)
{
    return object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
}

// Returns true only when the object was moved under the pointer or to the middle of the visible
// area. False therefore does not mean that nothing was added: an object that was inserted but left
// where it was also gives false, as do a null object and one that is already at the top level.
bool MNObjectsContainer::
    addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndScaleAccordingToCanvasZoomAndCenterInCanvasVisibleRectAndSlightlyOffsetIfNotCenterableInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        const std::shared_ptr<MNBaseObject>& object, const MNDocumentCanvasViewServices* view, bool addToSelectionsSuperObject,
        bool setStandardSize, bool scaleAccordingToCanvasZoom, bool centerInVisibleRect, bool slightlyOffsetIfNotCenterable,
        bool copyPropertiesFromRecentObject)
{
    if (!object)
        return false;
    // The null check comes before this point, so every path from here on has to pair the begin
    // call with an end call.
    auto container = self();
    beginAlteringObjectStructure();
    // May be null even when there is a view, so the later steps test it separately.
    const auto layer = view ? view->presentationOfObjectsContainer(container) : nullptr;
    const bool isInstance = object->isKindOfClass(kInstanceClassName);
    // Null when the new object is not a group. The selection rules below treat a group that
    // already has content differently.
    const auto newGroup = std::dynamic_pointer_cast<MNGroupObject>(object);

    // 1. Where in the tree.
    std::shared_ptr<MNGroupObject> targetGroup;
    // A value of -1 means no particular place, and the insert step then adds the object without an
    // index.
    std::int64_t index = -1;
    // Focus mode takes precedence: the selection and addToSelectionsSuperObject are not consulted
    // here, even when there are no focused roots.
    if (view && view->isInFocusMode()) {
        const MNBaseObjectList roots = view->rootLevelObjectsForFocusMode();
        if (!roots.empty()) {
            const auto& first = roots.front();
            auto firstGroup = std::dynamic_pointer_cast<MNGroupObject>(first);
            auto enclosing = first->enclosingGroupObject();
            if (firstGroup && !isInstance) {
                targetGroup = firstGroup;
                // One past the last sub-object, so the new object goes to the end of the focused
                // group's list.
                index = static_cast<std::int64_t>(firstGroup->subObjects().size());
            } else if (enclosing && !isInstance) {
                targetGroup = enclosing;
                index = indexIn(enclosing->subObjects(), first) + 1;
            } else {
                // Reached for instances, and for a focused object that is neither a group nor
                // inside one. An instance whose focused root lies within a group finds no
                // top-level index and keeps -1.
                const std::int64_t rootIndex = indexIn(objects(), first);
                index = rootIndex >= 0 ? rootIndex + 1 : -1;
            }
        }
    } else if (addToSelectionsSuperObject) {
        MNBaseObjectList selected;
        // Selected objects that belong to another canvas are dropped, because their positions mean
        // nothing in this one's lists.
        if (view)
            for (const auto& candidate : view->selectedObjects())
                if (candidate && candidate->objectsContainer() == container)
                    selected.push_back(candidate);
        // Sorting makes the outcome depend on the stacking order and not on the order in which the
        // user clicked.
        selected = sortObjectsAccordingToSortOrderInObjectsContainer(selected);
        bool decided = false;
        for (const auto& s : selected) {
            auto selectedGroup = std::dynamic_pointer_cast<MNGroupObject>(s);
            // Single objects and empty groups go into a selected group. A new group that already
            // has content is not put inside it but beside it, through the enclosing-group test
            // below, and an instance does not enter a selected group either.
            if (selectedGroup && (!newGroup || newGroup->subObjects().empty()) && !isInstance) {
                targetGroup = selectedGroup;
                index = -1;
                decided = true;
                break;
            }
            if (auto enclosing = s->enclosingGroupObject()) {
                targetGroup = enclosing;
                const std::int64_t at = indexIn(enclosing->subObjects(), s);
                index = at >= 0 ? at + 1 : -1;
                decided = true;
                break;
            }
        }
        // Getting here undecided means no selected object lies in a group, so the place is looked
        // up among the top-level objects. With the first match at index 1, the new object gets
        // index 2, directly after it.
        if (!decided)
            for (const auto& s : selected) {
                const std::int64_t rootIndex = indexIn(objects(), s);
                if (rootIndex >= 0) {
                    index = rootIndex + 1;
                    break;
                }
            }
    }

    // 2. An object already at the top level is left alone.
    if (m_roots.contains(object.get())) {
        // Closes the bracket opened at the top before leaving early.
        endAlteringObjectStructure();
        return false;
    }
    // A whole-tree search, so only when its answer is used (before inserting: the object itself
    // is not its own most recent sibling).
    const auto recent = copyPropertiesFromRecentObject ? findMostRecentlyCreatedObjectOfClassType(object->objectClass()) : nullptr;

    // A group already at the deepest nesting cannot take the object (a group of groups could
    // not be saved): it goes to the top level rather than nowhere.
    if (targetGroup && targetGroup->errorForAddingSubObject(object)) {
        // The index has to go together with the group, because it counted places in that group's
        // list and would point at an unrelated spot among the top-level objects.
        targetGroup.reset();
        index = -1;
    }

    // 3. Insert.
    if (targetGroup) {
        if (index >= 0)
            targetGroup->addSubObjectAtIndex(object, index);
        else
            targetGroup->addSubObject(object);
    } else {
        // The object must be in the top-level list before it can be given its place there, hence
        // two calls.
        addObject(object);
        if (index >= 0)
            reorderObjectToIndex(object, static_cast<std::uint64_t>(index));
    }

    // 4. Standard size.
    const platform::Rect canvasRect(platform::Point(0, 0), m_size);
    if (setStandardSize) {
        // Null stands for "not determined yet". It stays so without a view, without a layer,
        // without a visible area or when zoom scaling is off, and the whole canvas is used
        // instead.
        platform::Rect bounds = platform::Rect::null();
        if (view && scaleAccordingToCanvasZoom && layer) {
            const platform::Rect visible = layer->visibleRectInObjectSpace();
            if (!visible.isNull())
                bounds = platform::rectIntersection(canvasRect, visible);
        }
        if (bounds.isNull())
            bounds = canvasRect;
        if (view) {
            // The factor is a share of each side: 0.1 on an area of 800 by 600 gives insets of 80
            // and 60.
            const double k = object->preferredBoundsInsetForStandardSize();
            bounds = platform::rectInset(bounds, platform::rectWidth(bounds) * k, platform::rectHeight(bounds) * k);
        }
        object->setStandardSizeOfObjectForContainerWithPreferredBounds(container, bounds);
    }

    // 5. Centre under the pointer or in the visible area.
    bool result = false;
    if (centerInVisibleRect && view) {
        // Read after inserting and sizing, so the midpoints belong to the final extent.
        const platform::Rect rect = placementRectOfObject(object);
        const double mx = platform::rectMidX(rect);
        const double my = platform::rectMidY(rect);
        const platform::Point mouse = view->currentMousePositionOutsideOfEventStream();
        bool placed = false;
        // A pointer position of exactly (0, 0) counts as no position.
        if (layer && !(mouse.x == 0 && mouse.y == 0)) {
            const platform::Point p = layer->convertViewPointToObjectContainerSpace(mouse);
            // A pointer outside the canvas falls through to the visible-area rule.
            if (platform::rectContainsPoint(canvasRect, p)) {
                // The move is relative: with the centre at (100, 50) and the pointer at (300,
                // 200), the object shifts by (200, 150).
                object->moveByDelta(p.x - mx, p.y - my);
                result = placed = true;
            }
        }
        if (!placed) {
            const platform::Rect visible = layer ? layer->visibleRectInObjectSpace() : platform::Rect::null();
            // An object that already overlaps the visible area is not centred. It stays put or
            // takes the small offset, and the result remains false.
            if (visible.isNull() || platform::rectIntersectsRect(visible, rect)) {
                if (slightlyOffsetIfNotCenterable) {
                    // Dividing by the zoom keeps the shift equally large on screen: at zoom 2 it
                    // is 5 canvas units. A zoom of zero or less counts as 1, which avoids dividing
                    // by zero.
                    const double zoom = view->zoomFactor() > 0 ? view->zoomFactor() : 1.0;
                    object->moveByDelta(10 / zoom, -10 / zoom);
                }
            } else {
                object->moveByDelta(platform::rectMidX(visible) - mx, platform::rectMidY(visible) - my);
                result = true;
            }
        }
    }

    // 6. Style of the last object of its kind, and the timeline.
    if (copyPropertiesFromRecentObject && recent &&
        MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_CopyPropertiesFromRecentOjectsToNewlyCreatedObjects))
        object->copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(recent);
    // Comes last, after size, position and copied style are settled.
    if (m_timelineManager)
        object->insertDefaultPropertiesInTimelineManager(m_timelineManager);

    endAlteringObjectStructure();
    return result;
}

void MNObjectsContainer::addNewlyCreatedObject(const std::shared_ptr<MNBaseObject>& object)
{
    // With a null view the object goes to the top level and is sized against the full canvas
    // without insets. Nothing is centred.
    addNewlyCreatedObjectWithDocumentCanvasView(object, nullptr);
}

void MNObjectsContainer::addNewlyCreatedObjectWithDocumentCanvasView(const std::shared_ptr<MNBaseObject>& object,
                                                                     const MNDocumentCanvasViewServices* view)
{
    addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSize(object, view, true);
}

void MNObjectsContainer::addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSize(const std::shared_ptr<MNBaseObject>& object,
                                                                                       const MNDocumentCanvasViewServices* view,
                                                                                       bool setStandardSize)
{
    // Asks for centring but drops the result, so callers who need to know whether the object moved
    // must use the overload below.
    addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSizeAndCenterInCanvasVisibleRect(object, view, setStandardSize, true);
}

bool MNObjectsContainer::addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSizeAndCenterInCanvasVisibleRect(
    const std::shared_ptr<MNBaseObject>& object, const MNDocumentCanvasViewServices* view, bool setStandardSize, bool center)
{
    // Fixed choices here: follow the selection, fit the size to the visible area, no small offset
    // and no copied style.
    return addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndScaleAccordingToCanvasZoomAndCenterInCanvasVisibleRectAndSlightlyOffsetIfNotCenterableInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        object, view, true, setStandardSize, true, center, false, false);
}

bool MNObjectsContainer::
    addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        const std::shared_ptr<MNBaseObject>& object, const MNDocumentCanvasViewServices* view, bool addToSelectionsSuperObject,
        bool setStandardSize, bool center, bool copyProperties)
{
    // Fits the size to the visible area whenever a standard size is requested, and never applies
    // the small offset.
    return addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndScaleAccordingToCanvasZoomAndCenterInCanvasVisibleRectAndSlightlyOffsetIfNotCenterableInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        object, view, addToSelectionsSuperObject, setStandardSize, true, center, false, copyProperties);
}

bool MNObjectsContainer::
    addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndScaleAccordingToCanvasZoomAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        const std::shared_ptr<MNBaseObject>& object, const MNDocumentCanvasViewServices* view, bool addToSelectionsSuperObject,
        bool setStandardSize, bool scaleAccordingToCanvasZoom, bool center, bool copyProperties)
{
    return addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndScaleAccordingToCanvasZoomAndCenterInCanvasVisibleRectAndSlightlyOffsetIfNotCenterableInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        object, view, addToSelectionsSuperObject, setStandardSize, scaleAccordingToCanvasZoom, center, false, copyProperties);
}
