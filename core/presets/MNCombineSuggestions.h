#pragma once

// Combine suggestions: for a selection of overlapping shapes, the ways of joining them by the
// four combine modes (add, subtract, intersect, exclude) in several orders, each a group of
// copies (MNCombineSuggestion), and the replacement of the shapes by a chosen one. Class
// operations only.
//
// For objects L0 ... Ln-1 (n >= 2) the candidates are, in this order: Add (as they are);
// Subtract, for each object X the others in turn taken away from it, one more each time
// (n (n - 1)); Intersect, for each X the others (in reverse order) intersected with X (n); Exclude,
// one of all objects for four or more, else one per sub-list of at least two (all, then for
// three objects without L0, without L1, without L2). At most 6, 14 and 18 for two, three and
// four objects. Candidates whose rendered outline is empty are dropped.
//
// Main thread, except that dropping empty candidates renders each on a canvas and compositor
// of its own, and may do so on several threads at once.

#include "core/modelbase/MNObjectCollections.h"

#include <memory>
#include <vector>

class MNBaseObject;
class MNCombineSuggestion;
class MNDocumentCanvasView;
class MNGroupObject;
class MNObjectsContainer;

class MNCombineSuggestions {
public:
    using SuggestionList = std::vector<std::shared_ptr<MNCombineSuggestion>>;

    // The combine modes of group members.
    enum CombineMode : std::int32_t { Add = 0, Subtract = 1, Intersect = 2, Xor = 3 };

    // For one selected object: [the object, the one below it, the one above it] among its
    // parent's objects (its group's members, or the canvas's top level), each neighbour only
    // when there is one; [object] when it is not found there; none without canvas.
    static MNBaseObjectList combineObjectsForSingleSelectedObjectInObjectsContainer(const std::shared_ptr<MNBaseObject>& object,
                                                                                   const std::shared_ptr<MNObjectsContainer>& container);
    // The objects without those that lie, at any depth, in a group of the list (the group brings
    // them), and without backgrounds.
    static MNBaseObjectList eliminateUnsuiteableObjectsFromSuggestedObjects(const MNBaseObjectList& objects);
    // Whether combining makes sense: one selected object stands for its neighbour list; of the
    // suitable objects at least two must be there, and two of them with valid mask rectangles
    // must overlap in their transformed mask rectangles.
    static bool canSuggestCombinesWithSelectedObjectsInObjectsContainer(const MNBaseObjectList& objects,
                                                                        const std::shared_ptr<MNObjectsContainer>& container);
    // Every candidate (before empty ones are dropped), in the order above; none for fewer than
    // two objects. The objects are expected cleaned by eliminateUnsuiteableObjectsFromSuggestedObjects.
    static SuggestionList candidateCombinesForObjects(const MNBaseObjectList& objects);
    // The candidates without the empty ones. The canvas is not used.
    static SuggestionList suggestCombinesForObjectsInObjectsContainer(const MNBaseObjectList& objects,
                                                                     const std::shared_ptr<MNObjectsContainer>& container);
    // Those whose group renders a non-empty outline, in order; the others are torn down.
    static SuggestionList eliminateEmptySuggestions(const SuggestionList& suggestions);
    // Whether the group, drawn alone on a canvas of its own, leaves any outline.
    static bool groupRendersNonEmptyOutline(const std::shared_ptr<MNGroupObject>& group);
    // Replaces the objects that the suggestion's group holds copies of (by unique identifier) by
    // the group, at the place of the first object among its parent's objects (its group or the
    // canvas's top level); objects the suggestion leaves out stay. Selects the group; one undo
    // step. The suggestion's group becomes the document's.
    static void applySuggestionWithObjectsToCombineAndDocumentCanvasViewInObjectsContainer(
        const std::shared_ptr<MNCombineSuggestion>& suggestion, const MNBaseObjectList& objects, MNDocumentCanvasView* view,
        const std::shared_ptr<MNObjectsContainer>& container);
};
