#pragma once

// An object that owns ordered sub-objects (the first at the bottom, the last on top). Each
// sub-object after the first joins the ones below it by its combine mode (add, subtract,
// intersect, exclude), so a group is also how boolean shape combinations are built. A group
// has no transform of its own: it hands every transform to its sub-objects and keeps only the
// rotation of its handle frame.
//
// Every edit of the sub-object list runs inside the canvas's structure bracket, registers the
// old list for undo and announces "subObjects".
//
// Sources: MNGroupObject.cpp (state, list edits, copy, archive), _Transform.cpp (moving,
// rotating, scaling), _Rects.cpp (extent, rect with filters, marker, plane answers),
// _CenterOperations.cpp (rotation centre and bound points).

#include "core/model/MNBaseObject.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/KeyedArchiver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace platform {
class Timer;
}

class MNGroupObject : public MNBaseObject {
public:
    MNGroupObject();
    ~MNGroupObject() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static std::shared_ptr<MNGroupObject> create(const std::shared_ptr<MNObjectsContainer>& container,
                                                 std::optional<std::string> uniqueIdentifier = std::nullopt);

    // Nested groups deeper than this are neither walked nor read from a file.
    static constexpr int kMaximumDepth = 256;
    // Archive levels a document spends outside its groups: the document, its canvas list, the
    // canvas and its object list above the top group, the deepest object's own content
    // (style, brush, colours) below the last one.
    static constexpr int kArchiveLevelsAroundGroups = 32;
    // The deepest nesting an edit may make: every group costs two archive levels (the group
    // and its list), so a tree this deep always fits the archive and saves.
    static constexpr int kMaximumNestingDepth =
        (static_cast<int>(platform::KeyedArchiver::kMaximumDepth) - kArchiveLevelsAroundGroups) / 2;
    static_assert(kMaximumNestingDepth > 0 && kMaximumNestingDepth <= kMaximumDepth);
    // What a document held inline costs in these units: the object's document, its canvas
    // list, the canvas and its object list are five archive levels above the document's top
    // objects, rounded up to whole groups.
    static constexpr int kNestingLevelsOfInlineDocument = 3;
    static constexpr const char* kErrorDomain = "MNGroupObject";
    enum ErrorCode : std::int64_t { NestedTooDeeply = 1 };
    // Groups with more objects than this at any depth are not previewed live.
    static constexpr std::int64_t kMaximumCountForPreview = 100;

    // --- Creation, copy, archive, teardown ---
    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                std::optional<std::string> uniqueIdentifier) override;
    // Copies of the sub-objects (with their combine modes, without canvas) and the flags.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Reads the current form ("subObjects") and the older one ("rootObject", "combineObjects",
    // "type"). A file whose groups contain themselves or share a member fails the read.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    // --- The sub-object list ---
    const ObjectList& subObjects() const { return m_subObjects; }
    // Replaces the list; objects that arrive join this group's canvas, objects that leave lose
    // canvas and group.
    virtual void setSubObjects(const ObjectList& subObjects);
    void addSubObject(const std::shared_ptr<MNBaseObject>& object) { addSubObjectAtIndex(object, INT64_MAX); }
    // The index is clamped; the object starts with combine mode 0. The caller takes the object
    // out of its previous group or the top level first.
    virtual void addSubObjectAtIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index);
    // Appends the objects that are not members yet, in their order, on top, in one edit: one
    // undo step, one "subObjects" announcement and one report to the canvas's delegates for
    // all of them. What importers, pastes and generated results build their groups with.
    void addSubObjects(const ObjectList& objects);
    virtual void removeSubObject(const std::shared_ptr<MNBaseObject>& object);
    // The halves of a move between groups or a group and the top level: the object keeps its
    // canvas and the canvas's delegates are not told.
    virtual void addSubObjectFromMoveAtIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index);
    virtual void removeSubObjectForMove(const std::shared_ptr<MNBaseObject>& object);
    // `index` is an insertion position counted before the object is taken out; at or past the
    // end puts it on top. YES when the object moved towards the top.
    virtual bool reorderSubObjectToIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index);
    void sendSubObjectToBack(const std::shared_ptr<MNBaseObject>& object);
    void bringSubObjectToFront(const std::shared_ptr<MNBaseObject>& object);
    void moveSubObjectOneStepToBack(const std::shared_ptr<MNBaseObject>& object);
    void moveSubObjectOneStepToFront(const std::shared_ptr<MNBaseObject>& object);

    // --- Nesting ---
    // Groups from the top of the tree down to this one, this one included.
    int nestingLevel() const;
    // Levels of nesting at and below `object`, in groups: each group counts one, each document
    // held inline kNestingLevelsOfInlineDocument with its own groups below; 0 for a plain
    // object. This is what the archive will need, wherever the object is placed.
    static int nestingDepthOf(const std::shared_ptr<MNBaseObject>& object);
    // Why `object` cannot lie at a canvas's top level (what it holds nests too deeply), or nothing.
    static std::optional<platform::Error> errorForPlacingObjectAtTopLevel(const std::shared_ptr<MNBaseObject>& object);
    // Why `object` cannot join this group (the tree would get deeper than kMaximumNestingDepth),
    // or nothing. The list edits refuse such an object; commands ask first to show the error.
    std::optional<platform::Error> errorForAddingSubObject(const std::shared_ptr<MNBaseObject>& object) const;
    // The same for a new group around `objects` where they stand.
    static std::optional<platform::Error> errorForGroupingObjects(const ObjectList& objects);
    static platform::Error nestedTooDeeplyError();

    // --- Recursive queries ---
    bool checkIfObjectIsSubObjectRecursively(const std::shared_ptr<MNBaseObject>& object) const;
    // Depth first, each sub-object followed by its own sub-objects.
    ObjectList collectAllSubObjectsRecursively() const;
    std::int64_t recursiveCountOfAllSubObjects() const;

    // --- Flags ---
    bool isAntiAliasingGroup() const { return m_isAntiAliasingGroup; }
    void setIsAntiAliasingGroup(bool yes); // undoable, animatable
    // Degrees; the negated sum of the rotations applied to the group.
    float rotationForHandles() const { return m_rotationForHandles; }
    void setRotationForHandles(double degrees); // undoable, animatable, stored as a float
    double cummulativeRotationForHandlesFromSelfAndAllEnclosingGroupObjects() const;
    bool isCollapsed() const { return m_isCollapsed; }
    void setIsCollapsed(bool yes) { m_isCollapsed = yes; } // layers-list state: no undo, no marking

    // --- Dirty propagation, sent by a sub-object's dirty marking ---
    virtual void subObjectMarkedContentAsDirty();
    virtual void subObjectMarkedGeometryAsDirty();
    void markContentAsDirty() override;

    // --- Preview state ---
    bool hasAnyContentToPreview() const override;
    const MNGroupObject* asGroupObject() const override { return this; }
    // Announces "hasAnyContentToPreview" when the answer changed.
    void updateHasAnyContentToPreview();
    bool cachedHasAnyContentToPreview() const { return m_hasAnyContentToPreview; }
    // Whether any member's class post-processes otherwise than the base class, which does nothing
    // after a structure edit while no object waits for a label. Counted again after every change
    // of the member list.
    bool anyMemberHasOwnPostProcessing() const;
    // Whether any member's class is told of its deletion otherwise than the base class, which
    // does nothing while no object has instances referring to it. Counted as the one above.
    bool anyMemberHasOwnDeletionNotice() const;
    bool contentIsTooComplexToPreview() const override;

    // Whether a group may be made of these objects: instances only from one group (or all from
    // the top level), and every object must allow it.
    static bool canCreateGroupFromObjects(const ObjectList& objects);

    // --- Overrides of the object interface ---
    std::string displayName() const override;
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    void willBeAddedToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    void willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    void willBeDeletedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    bool objectHasBeenHiddenDueToLabelsAndShouldBeVisibleNonetheless() const override;
    void postProcessAfterLoadingFromFile() override;
    std::optional<MNIdentifierReplacementMap>
    postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers() override;
    bool supportsPathDescriptor() const override { return true; }
    bool supportsBrush() const override { return false; }
    // The four edges, four corners, two centre lines and the centre of the handle frame
    // (turned with it); none without a valid mask rect.
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> snappingGeometry() const override;

    // --- Handles (MNGroupObject_Handles.cpp): four corners and four sides that scale the
    // sub-objects about the opposite corner or side, and a rotation handle that snaps. ---
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    // Side handles need this much room along their side.
    static constexpr double kMinimumSideForSideHandles = 40.0;
    // A resize never makes the frame smaller than this.
    static constexpr double kMinimumHandleResizeSide = 4.0;

    // --- Transforming the sub-objects (MNGroupObject_Transform.cpp) ---
    // Moves every sub-object, also by (0, 0), and announces "positionForProperties".
    void moveByDelta(double dx, double dy) override;
    // Turns the content about pointToUseAsCenterForRotation and lowers rotationForHandles by
    // the angle.
    void rotateByDelta(float degrees) override;
    // Keeps the corner of the canvas rect with the smallest x and y in place.
    void scaleByDelta(double sx, double sy) override;
    // Scales in the group's own rotated frame about `point`.
    void scaleByDeltaWithReferencePoint(double sx, double sy, platform::Point point);
    void transformUsingAffineTransform(const platform::AffineTransform& transform) override;
    platform::AffineTransform maskTransformToAlignFiltersToObject() const override;

    // --- Rects and plane answers (MNGroupObject_Rects.cpp) ---
    // The extent of the counting sub-objects: visible, valid, and the bottom one or one that
    // adds or excludes. Already in canvas coordinates.
    platform::Rect untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform& transform) const override;
    platform::Rect approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(
        const OptionalTransform& transform) const override;
    platform::Size sizeInCanvasForSelectionMarkerWithReturnTransform(platform::AffineTransform* transform) const override;
    // The box of the bound points turned back by rotationForHandles about `center`.
    platform::Rect unrotatedRectOfSubObjectsWithCenter(platform::Point center) const;
    bool resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(
        bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignoredFilters) const override;
    bool resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(
        bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignoredFilters) const override;
    bool needsToDrawMaskIfNoCompletelyOpaqueMaskReplaceFilterIsPresent() const override;
    bool supportsDistorter() const override;
    bool hasFiltersDependingOnCompositorImages() const override;

    // --- Inspector (MNGroupObject_PropertyDescriptions.cpp) ---
    // The base rows plus position, scale and rotation in the general group, and the
    // anti-aliasing group at the end.
    platform::ValueArray propertyEditDictionaries() const override;
    // rotationForHandles: degrees, counted clockwise.
    double rotationForProperties() const;
    // Turns the content so that rotationForHandles ends at `degrees`.
    void setRotationForProperties(double degrees);
    // The rotation centre with y measured from the top of the canvas.
    platform::Point positionForProperties() const;
    void setPositionForProperties(platform::Point position);
    // The size of the members' unrotated box about the rotation centre; (0, 0) without a valid
    // mask rect. Setting a zero side does nothing.
    platform::Point scaleForProperties() const;
    void setScaleForProperties(platform::Point scale);

    // --- Centre operations (MNGroupObject_CenterOperations.cpp) ---
    // The canvas point about which the group turns and scales: the centre of the members'
    // bounding box measured in the group's own rotated frame; (0, 0) without members.
    platform::Point pointToUseAsCenterForRotation() const;
    // Of `points`, the nearest to and the farthest from the line through the ray's origin and
    // destination, both first turned about (0, 0) by -rotationForHandles; `direction` receives
    // the turned ray's direction.
    void findNearestPointAndFarestPointAndDirectionInPointsToUnrotatedRayWithOriginAndUnrotatedRayDestination(
        platform::Point* nearest, platform::Point* farthest, platform::Point* direction,
        const std::vector<platform::Point>& points, platform::Point origin, platform::Point destination) const;
    // The bounding points of every object at any depth that is not a group.
    std::vector<platform::Point> allBoundsPointsOfSubObjects() const;
    // Refreshes the group's editors after sub-objects changed: one refresh 0.1 s after the
    // first of a burst of changes (main thread, with an undo manager only).
    void delayedUpdatePropertiesForPropertyEditorDictionaryBecauseOfSubObjectsChange();
    // Announces the three computed inspector values so that editors read them again.
    void updateAllPropertiesForEditorDictionaries();
    bool hasPendingPropertiesUpdate() const { return m_delayedUpdateForChangedSubObjectsTimer != nullptr; }

    // Kept for the group's handles and snapping.
    platform::Rect handleDragStartRect() const { return m_handleDragStartRect; }
    void setHandleDragStartRect(const platform::Rect& rect) { m_handleDragStartRect = rect; }
    platform::Point handleDragStartCenterPoint() const { return m_handleDragStartCenterPoint; }
    void setHandleDragStartCenterPoint(platform::Point point) { m_handleDragStartCenterPoint = point; }
    const std::vector<std::shared_ptr<MNBaseSnappingGeometry>>& cachedSnappingGeometryForCurrentRotate() const
    {
        return m_cachedSnappingGeometryForCurrentRotate;
    }

private:
    std::shared_ptr<MNGroupObject> sharedGroup()
    {
        return std::static_pointer_cast<MNGroupObject>(shared_from_this());
    }
    bool contains(const std::shared_ptr<MNBaseObject>& object) const;
    // Whether the object may join: not this group, no member yet, no group holding this one,
    // not too deep.
    bool mayTakeSubObject(const std::shared_ptr<MNBaseObject>& object);
    // Gives a joining object this group's canvas, this group and combine mode 0.
    void takeIntoCanvasAndGroup(const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNObjectsContainer>& container);
    // The edit bracket: structure bracket, undo step, change-manager report and the
    // "subObjects" announcement. An edit of the whole list (a new list, a reorder) keeps the
    // old list for its undo step and its report; an edit that adds or removes members records
    // just those (the caller registers the undo step that takes them back), so that adding
    // to a large group costs the same as adding to a small one.
    void beginEdit(bool registerUndo);
    void beginMemberEdit();
    void noteAddedInOpenEdit(const std::shared_ptr<MNBaseObject>& object);
    void noteRemovedInOpenEdit(const std::shared_ptr<MNBaseObject>& object);
    void endEdit();
    // The members from `index` on were told that their place changed (the ones below kept it).
    void tellMembersFromIndexTheyWereReordered(std::size_t index);
    // Takes the top `count` members off in one edit when they are exactly `objects` (undoing
    // addSubObjects); its undo step adds them again.
    void removeTopSubObjectsAddedTogether(const ObjectList& objects);
    void collect(ObjectList& into, int depth) const;
    void sendToEverySubObject(const std::function<void(MNBaseObject&)>& call) const;
    // A walk over the members in progress on the main thread. It reads m_subObjects in place
    // until the list changes and from then on a copy made just before the change: so a walk
    // still tells exactly the members it began with, in their order, each kept alive, without
    // first counting every member in and out of a copy of its own.
    struct MemberWalk {
        const ObjectList* members = nullptr;
        ObjectList kept;
        MemberWalk* outer = nullptr;
        bool groupGone = false;
    };
    class MemberWalkScope;
    // `call` for every member the walk began with, after `prefetch` with the list and the
    // member's place (to ask for members further on).
    template <class Prefetch, class Call> void walkMembers(Prefetch prefetch, Call call) const;
    // Before every change of m_subObjects: walks in progress keep the list they began with, and
    // the hooks members have of their own and the member index are found again when next asked.
    void keepMembersForWalksInProgress() const;
    // What the edits that add or remove members keep up to date instead of finding again.
    struct MemberBookkeeping {
        bool indexIsCurrent;
        std::int32_t hooksOfTheirOwn;
    };
    MemberBookkeeping memberBookkeeping() const { return {m_memberIndexIsCurrent, m_memberHooksOfTheirOwn}; }
    void keepBookkeepingAfterAdding(const MemberBookkeeping& before, const ObjectList& added) const;
    void keepBookkeepingAfterRemoving(const MemberBookkeeping& before, const MNBaseObject& removed) const;
    std::int32_t memberHooksOfTheirOwn() const;
    // Whether the sub-objects form a tree: no group reached twice, none containing this one,
    // and no deeper than kMaximumDepth.
    bool subObjectsFormATree() const;

    ObjectList m_subObjects;
    // The innermost member walk in progress, linked to the ones it runs within.
    mutable MemberWalk* m_memberWalks = nullptr;
    // Which of the hooks passed on to members some member's class has of its own (bits of
    // MemberHook); -1 until found since the list last changed.
    mutable std::int32_t m_memberHooksOfTheirOwn = -1;
    float m_rotationForHandles = 0.0f;
    bool m_isAntiAliasingGroup = false;
    bool m_isCollapsed = false;
    bool m_hasAnyContentToPreview = false;
    platform::Rect m_handleDragStartRect;
    platform::Point m_handleDragStartCenterPoint;
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> m_cachedSnappingGeometryForCurrentRotate;
    std::shared_ptr<platform::Timer> m_delayedUpdateForChangedSubObjectsTimer;

    // What each open edit changed, for the change-manager report at its end: the old list of
    // an edit of the whole list, or the members an edit added and removed.
    struct OpenEdit {
        std::optional<ObjectList> oldList;
        ObjectList added;
        ObjectList removed;
    };
    std::vector<OpenEdit> m_openEdits;
    // The members by address, for groups too large to search: kept up to date by the edits that
    // add or remove members, built again when first asked after any other edit.
    static constexpr std::size_t kMembersSearchedWithoutIndex = 32;
    mutable std::unordered_set<const MNBaseObject*> m_memberIndex;
    mutable bool m_memberIndexIsCurrent = false;
};
