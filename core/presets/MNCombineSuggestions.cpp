/*
 * Builds groups of shape copies with different combine modes, drops those that draw nothing and
 * puts a chosen one in place of the shapes. Selection helpers first widen a single object to its
 * neighbours, clean the list and test for overlap. Candidates then go through an outline rendering
 * that decides which are kept. Copies and originals are linked by unique identifier alone, which
 * applying uses to find what to remove. Whether a group has a canvas tells an applied suggestion
 * from a fresh one, so the test rendering works on another copy.
 */
#include "core/presets/MNCombineSuggestions.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/presets/MNCombineSuggestion.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr const char* kAddTitleKey = "_LayersListBaseRowView_CombineMode_Add";
constexpr const char* kSubtractTitleKey = "_LayersListBaseRowView_CombineMode_Substract";
constexpr const char* kIntersectTitleKey = "_LayersListBaseRowView_CombineMode_Intersect";
constexpr const char* kXorTitleKey = "_LayersListBaseRowView_CombineMode_Xor";

// Every plane type, visible ones only, from every pass.
constexpr std::uint32_t kAllPlaneTypes = 0;
constexpr double kOutlineFlatness = 1;

// Null gives null, which the callers take as nothing to add or draw.
std::shared_ptr<MNBaseObject> copyOf(const std::shared_ptr<MNBaseObject>& object)
{
    return object ? platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(object)) : nullptr;
}

// A group of copies of `objects` in order; each copy keeps its original's combine mode unless
// `modes` gives one (a negative entry keeps it).
std::shared_ptr<MNGroupObject> groupOfCopies(const MNBaseObjectList& objects, const std::vector<std::int32_t>& modes)
{
    MNBaseObjectList copies;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto copy = copyOf(objects[i]);
        if (!copy)
            continue;
        // The index runs over the objects, not the copies, so a skipped copy does not shift the
        // modes of those after it. With modes {-1, 1} the first member keeps its own mode and the
        // second gets Subtract; an empty list keeps them all.
        const std::int32_t mode = i < modes.size() && modes[i] >= 0 ? modes[i] : objects[i]->enclosingGroupObjectCombineMode();
        copy->storeEnclosingGroupObjectCombineMode(mode);
        copies.push_back(copy);
    }
    auto group = MNGroupObject::create(nullptr);
    group->setSubObjects(copies);
    return group;
}

std::shared_ptr<MNCombineSuggestion> suggestion(const MNBaseObjectList& objects, const std::vector<std::int32_t>& modes,
                                                const char* titleKey, bool current = false)
{
    return MNCombineSuggestion::create(groupOfCopies(objects, modes), MNPropertyDescriptionBuilder::localized(titleKey), current);
}

// The place of an object among its parent's objects.
const MNBaseObjectList& parentObjectsOf(const std::shared_ptr<MNBaseObject>& object, const MNObjectsContainer& container)
{
    // The reference leads into the parent's live list, so a caller that goes on to change the
    // canvas must copy the list first, as applying does.
    if (auto group = object->enclosingGroupObject())
        return group->subObjects();
    return container.objects();
}

// Compares pointers, not unique identifiers, so a copy of a listed object is not found and gives
// -1.
std::int64_t indexIn(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    return found == list.end() ? -1 : std::int64_t(found - list.begin());
}

} // namespace

// --- Which objects ---------------------------------------------------------------------------------

MNBaseObjectList MNCombineSuggestions::combineObjectsForSingleSelectedObjectInObjectsContainer(
    const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNObjectsContainer>& container)
{
    if (!container || !object)
        return {};
    const MNBaseObjectList& parent = parentObjectsOf(object, *container);
    const std::int64_t index = indexIn(parent, object);
    if (index < 0)
        return {object};
    // The selected object leads even though a neighbour may lie below it: in [A, B, C] selecting B
    // gives [B, A, C], and selecting A gives [A, B].
    MNBaseObjectList objects{object};
    if (index > 0)
        objects.push_back(parent[std::size_t(index - 1)]);
    if (std::size_t(index + 1) < parent.size())
        objects.push_back(parent[std::size_t(index + 1)]);
    return objects;
}

MNBaseObjectList MNCombineSuggestions::eliminateUnsuiteableObjectsFromSuggestedObjects(const MNBaseObjectList& objects)
{
    MNBaseObjectList suitable;
    // A repeated object is kept at its first place only, so the size test in the caller counts
    // distinct objects.
    for (const auto& object : MNObjectsContainer::rootObjectsOfObjects(objects))
        if (object && !object->isKindOfClass("MNBackgroundObject") &&
            std::find(suitable.begin(), suitable.end(), object) == suitable.end())
            suitable.push_back(object);
    return suitable;
}

bool MNCombineSuggestions::canSuggestCombinesWithSelectedObjectsInObjectsContainer(const MNBaseObjectList& selected,
                                                                                  const std::shared_ptr<MNObjectsContainer>& container)
{
    if (selected.empty())
        return false;
    // Without a canvas a single selection yields an empty list, which the size test below turns
    // down.
    const MNBaseObjectList candidates =
        selected.size() == 1 ? combineObjectsForSingleSelectedObjectInObjectsContainer(selected.front(), container) : selected;
    const MNBaseObjectList objects = eliminateUnsuiteableObjectsFromSuggestedObjects(candidates);
    if (objects.size() < 2)
        return false;
    std::vector<platform::Rect> rects;
    for (const auto& object : objects)
        if (object->hasValidMaskRect())
            rects.push_back(object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt));
    // Each pair is tested once. For a single selection the overlapping pair need not include the
    // selected object; its two neighbours overlapping each other is enough.
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            if (platform::rectIntersectsRect(rects[i], rects[j]))
                return true;
    return false;
}

// --- The candidates ----------------------------------------------------------------------------------

MNCombineSuggestions::SuggestionList MNCombineSuggestions::candidateCombinesForObjects(const MNBaseObjectList& objects)
{
    SuggestionList list;
    const std::size_t n = objects.size();
    if (n < 2)
        return list;

    // 1. Add: the objects as they are.
    list.push_back(suggestion(objects, {}, kAddTitleKey, true));

    // 2. Subtract: for each object, the others taken away from it one more at a time.
    for (std::size_t x = 0; x < n; ++x) {
        // The object that is cut comes first, the others follow in their given order.
        MNBaseObjectList order{objects[x]};
        for (std::size_t i = 0; i < n; ++i)
            if (i != x)
                order.push_back(objects[i]);
        // k is the number of objects taken away. For three objects and x = 1 the order is [L1, L0,
        // L2], giving L1 less L0 for k = 1 and L1 less L0 and L2 for k = 2.
        for (std::size_t k = 1; k < n; ++k) {
            const MNBaseObjectList taken(order.begin(), order.begin() + std::ptrdiff_t(k + 1));
            std::vector<std::int32_t> modes(taken.size(), Subtract);
            // The first member is the base the others cut, so it keeps its own mode.
            modes[0] = -1;
            list.push_back(suggestion(taken, modes, kSubtractTitleKey));
        }
    }

    // 3. Intersect: for each object, the others (in reverse order) added, then intersected with it.
    for (std::size_t x = 0; x < n; ++x) {
        MNBaseObjectList order;
        for (std::size_t i = n; i-- > 0;)
            if (i != x)
                order.push_back(objects[i]);
        // The object goes last because its Intersect applies to what the members before it have
        // built. For three objects and x = 0 the order is [L2, L1, L0] with Add, Add, Intersect.
        order.push_back(objects[x]);
        std::vector<std::int32_t> modes(order.size(), Add);
        modes.back() = Intersect;
        list.push_back(suggestion(order, modes, kIntersectTitleKey));
    }

    // 4. Exclude: every object with all others, and for three objects every pair as well.
    auto exclusive = [&list](const MNBaseObjectList& members) {
        // Members must not be empty, since the first mode is written unchecked; the early return
        // for fewer than two objects ensures it.
        std::vector<std::int32_t> modes(members.size(), Xor);
        modes[0] = -1;
        list.push_back(suggestion(members, modes, kXorTitleKey));
    };
    exclusive(objects);
    // For two objects the full list is already the only pair. Three objects thus come to 1 + 6 + 3
    // + 4 = 14 candidates.
    if (n == 3)
        for (std::size_t without = 0; without < 3; ++without) {
            MNBaseObjectList pair;
            for (std::size_t i = 0; i < 3; ++i)
                if (i != without)
                    pair.push_back(objects[i]);
            exclusive(pair);
        }
    return list;
}

MNCombineSuggestions::SuggestionList MNCombineSuggestions::suggestCombinesForObjectsInObjectsContainer(
    const MNBaseObjectList& objects, const std::shared_ptr<MNObjectsContainer>&)
{
    return eliminateEmptySuggestions(candidateCombinesForObjects(objects));
}

bool MNCombineSuggestions::groupRendersNonEmptyOutline(const std::shared_ptr<MNGroupObject>& group)
{
    // A missing group or failed copy counts as empty, so its candidate is dropped.
    const auto copy = group ? std::dynamic_pointer_cast<MNGroupObject>(copyOf(group)) : nullptr;
    if (!copy)
        return false;
    auto container = MNObjectsContainer::create();
    container->addNewlyCreatedObject(copy);
    auto compositor = MNCompositor::create(container, nullptr, 0);
    // The planes are read right below, so the rendering has to be finished when this call returns.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    bool filled = false;
    // The lookup takes the copy, as that is the object on this canvas; when no representation is
    // found the result stays false.
    if (const auto representation = compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(copy, {})) {
        const auto planes =
            representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                kAllPlaneTypes, true, false);
        const auto outline = MNCompositor::
            combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
                planes, nullptr, true, true, false, kOutlineFlatness);
        filled = outline && !outline->isEmpty();
    }
    // The compositor was made on the container, so it goes first.
    compositor->teardown();
    container->teardown();
    return filled;
}

MNCombineSuggestions::SuggestionList MNCombineSuggestions::eliminateEmptySuggestions(const SuggestionList& suggestions)
{
    // Each candidate renders a copy of its own group on a canvas and compositor of its own, so
    // the renderings run side by side, as the previews do afterwards; the list is kept in order.
    std::vector<char> filled(suggestions.size(), 0);
    // The flags are chars because vector<bool> packs several into one byte, and parallel writes to
    // neighbouring flags would then race. Here each iteration writes only its own element.
    platform::Dispatch::apply(suggestions.size(), [&](std::size_t i) {
        if (suggestions[i])
            filled[i] = groupRendersNonEmptyOutline(suggestions[i]->resultGroup()) ? 1 : 0;
    });
    SuggestionList kept;
    // Runs after the parallel part, on the calling thread. Dropped suggestions are torn down in
    // place, so the caller's input list still holds them but they are of no further use.
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
        if (!suggestions[i])
            continue;
        if (filled[i])
            kept.push_back(suggestions[i]);
        else
            suggestions[i]->teardown();
    }
    return kept;
}

// --- Applying ----------------------------------------------------------------------------------------

void MNCombineSuggestions::applySuggestionWithObjectsToCombineAndDocumentCanvasViewInObjectsContainer(
    const std::shared_ptr<MNCombineSuggestion>& suggestion, const MNBaseObjectList& objects, MNDocumentCanvasView* view,
    const std::shared_ptr<MNObjectsContainer>& container)
{
    // The checks come before the undo group opens, so a refused call leaves no undo step behind.
    if (!suggestion || !suggestion->resultGroup() || !container || objects.empty() || !objects.front())
        return;
    const auto group = suggestion->resultGroup();
    // An applied suggestion's group is the document's: a second click has nothing to apply.
    if (group->objectsContainer())
        return;

    // 1. Where the first object stands.
    const auto first = objects.front();
    const auto parentGroup = first->enclosingGroupObject();
    // Taken by value, because the removals below change the parent's own list while the index is
    // worked out from the state before them.
    const MNBaseObjectList parentBefore = parentObjectsOf(first, *container);
    const std::int64_t firstIndex = indexIn(parentBefore, first);

    // 2. The objects the group holds copies of go.
    std::unordered_set<std::string> combined;
    // The members are copies, so pointers would not match the originals; identifiers do.
    for (const auto& member : group->subObjects())
        combined.insert(member->uniqueIdentifier());
    MNBaseObjectList removed;
    for (const auto& object : objects)
        if (object && combined.count(object->uniqueIdentifier()))
            removed.push_back(object);

    // 3. The group takes the first object's place among what remains of its parent (just below
    // the first object when that one stays).
    std::int64_t index = 0;
    // Counts the objects below the first one that stay. With parent [A, B, C, D], first object C
    // and A and C removed, only B counts, so the index is 1 and the group lands between B and D. A
    // first object not found there has index -1, which skips the loop and leaves 0.
    for (std::int64_t i = 0; i < firstIndex; ++i)
        if (std::find(removed.begin(), removed.end(), parentBefore[std::size_t(i)]) == removed.end())
            ++index;

    const auto undoManager = container->undoManager();
    static constexpr const char* kUndoLabel = "Combine Shapes";
    // Opened before the first removal so that removing and inserting are undone together. There is
    // no return between here and the matching end, which must use the same label.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager, kUndoLabel);
    for (const auto& object : removed)
        container->removeObject(object);
    // A parent group the combined objects emptied may have left the canvas with them.
    if (parentGroup && parentGroup->objectsContainer() == container) {
        parentGroup->addSubObjectAtIndex(group, index);
    } else {
        // Adding to the canvas takes no position, so the group is added first and then moved to
        // its index.
        container->addNewlyCreatedObject(group);
        container->reorderObjectToIndex(group, std::uint64_t(std::max<std::int64_t>(0, index)));
    }
    // 4. The group alone is selected.
    if (view)
        view->setSelectedObjects(MNBaseObjectList{group});
    // Named before the group is closed, as the call works on the step that is still open.
    HVUndoManagerHelper::nameOpenUndoStepInUndoManager(undoManager, kUndoLabel);
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager, kUndoLabel);
}
