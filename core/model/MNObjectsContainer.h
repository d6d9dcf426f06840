#pragma once

// One canvas (artboard) of a document: the ordered root objects and everything that belongs
// to the canvas as a whole (size and place, palette, shared styles, smart grid, rulers and
// guides, labels, snapping settings, and the undo, change and timeline managers that every
// object reaches through its back pointer).
//
// Objects report their changes here; the canvas collects them and tells its delegates once
// per pass of the main run loop (MNObjectsContainer_Notification.cpp). Every edit of the
// object tree runs inside a structure-change bracket and is undoable by restoring the
// previous root list (MNObjectsContainer_TreeEdits.cpp).
//
// Source split by topic: MNObjectsContainer.cpp (life cycle, settings, archive, copy),
// _Geometry.cpp (size, origin, bounding rects), _Notification.cpp, _TreeEdits.cpp,
// _Labels.cpp (labels and ruler guides).

#include "core/modelbase/MNChangeManagerAwareObject.h"
#include "core/modelbase/MNObjectCollections.h"
#include "core/model/MNRootListSnapshot.h"
#include "core/model/MNRootObjectList.h"
#include "core/model/MNUniqueIdentifierMap.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoopObserverSlot.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {
class Timer;
class UndoManager;
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace platform

class MNBaseObject;
class MNBaseSmartGrid;
class MNBaseSnappingGeometry;
class MNBaseSnappingDisplayGeometry;
class MNDocumentCanvasViewHandle;
class MNColorsContainer;
class MNGroupObject;
class MNFilterCollectionsContainer;
class MNLabel;
class MNObjectsChangeManager;
class MNObjectsContainerDelegate;
class MNObjectsContainerRulerGuide;
class MNObjectsTimelineManager;
class MNSnappingGeometryAxisIndex;
class MNDocument;
class MNDocumentCanvasViewServices;
namespace platform {
class Clipboard;
class ClassInfo;
} // namespace platform

using MNSnappingGeometryList = std::vector<std::shared_ptr<MNBaseSnappingGeometry>>;
using MNSnappingDisplayGeometryList = std::vector<std::shared_ptr<MNBaseSnappingDisplayGeometry>>;

// The clipboard type of copied canvas objects.
extern const char* const MNBaseObjectsPasteboardType;

// Posted when an embedded document leaves a canvas (object: the canvas; user info
// "deletedObject": the object or filter that showed it).
extern const char* const MNObjectsContainerDidRemoveEmbeddedDocumentObjectNotificationName;

// The user default that decides whether new canvases clip to their bounds.
extern const char* const MNObjectsContainerClipToBoundsDefaultsKey;

class MNObjectsContainer : public MNChangeManagerAwareObject {
public:
    // The label set entry that stands for "objects without a label".
    using LabelSet = std::unordered_set<std::shared_ptr<MNLabel>>;

    MNObjectsContainer();
    ~MNObjectsContainer() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new canvas with the defaults of init().
    static std::shared_ptr<MNObjectsContainer> create();

    // --- Life cycle and copying ---
    void init();
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Starts from init() and overrides what the archive holds; every key is optional.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void postProcessAfterLoadingFromFile();
    // A new, independent canvas (fresh identifier, own change manager, no undo manager, no
    // timeline, no delegates).
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    // --- Managers ---
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    void setUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager);
    const std::shared_ptr<MNObjectsTimelineManager>& timelineManager() const { return m_timelineManager; }
    void setTimelineManager(const std::shared_ptr<MNObjectsTimelineManager>& manager);

    // Every undo and redo step is one structure change.
    void willUndo();
    void didUndo();
    void willRedo();
    void didRedo();

    // --- Plain accessors ---
    const std::string& uniqueIdentifier() const { return m_uniqueIdentifier; }
    void setUniqueIdentifier(const std::string& identifier) { m_uniqueIdentifier = identifier; }
    // Root objects in drawing order: index 0 the back-most. Empty after teardown.
    const MNBaseObjectList& objects() const { return m_roots.list(); }
    // Whether `object` is one of the root objects, in one look-up (main thread).
    bool hasRootObject(const MNBaseObject* object) const { return m_roots.contains(object); }
    bool hasObjectList() const { return m_hasObjectList; }
    const std::shared_ptr<MNColorsContainer>& colorsContainer() const { return m_colorsContainer; }
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container);
    const std::shared_ptr<MNFilterCollectionsContainer>& sharedFilterCollectionsContainer() const
    {
        return m_sharedFilterCollectionsContainer;
    }
    void setSharedFilterCollectionsContainer(const std::shared_ptr<MNFilterCollectionsContainer>& container);
    const std::shared_ptr<MNBaseSmartGrid>& grid() const { return m_grid; }
    void setGrid(const std::shared_ptr<MNBaseSmartGrid>& grid);

    std::int64_t contentIsDirtyMagicNumber() const { return m_contentIsDirtyMagicNumber; }
    void setContentIsDirtyMagicNumber(std::int64_t number) { m_contentIsDirtyMagicNumber = number; }
    void markContentAsDirty();

    bool loggingEnabled() const { return m_loggingEnabled; }
    void setLoggingEnabled(bool yes) { m_loggingEnabled = yes; }
    const std::optional<std::string>& lastPastedObjectUniqueIdentifier() const { return m_lastPastedObjectUniqueIdentifier; }
    void setLastPastedObjectUniqueIdentifier(const std::optional<std::string>& identifier)
    {
        m_lastPastedObjectUniqueIdentifier = identifier;
    }
    bool beginCalledBeforeCalculatingDeltaForSnappingGeometry() const { return m_beginCalledBeforeCalculatingDeltaForSnappingGeometry; }
    void setBeginCalledBeforeCalculatingDeltaForSnappingGeometry(bool yes) { m_beginCalledBeforeCalculatingDeltaForSnappingGeometry = yes; }

    // --- Settings (MNObjectsContainer.cpp); each ignores an unchanged value ---
    bool showRulers() const { return m_showRulers; }
    void setShowRulers(bool yes);
    float rulerOpacity() const { return m_rulerOpacity; }
    void setRulerOpacity(float opacity);
    bool showRulerGuides() const { return m_showRulerGuides; }
    void setShowRulerGuides(bool yes);
    const platform::Color& rulerGuideColor() const { return m_rulerGuideColor; }
    void setRulerGuideColor(const platform::Color& color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool yes);
    const platform::Color& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const platform::Color& color);
    bool tintSelectionAndHighlightColorsAccordingToAssignedLabels() const
    {
        return m_tintSelectionAndHighlightColorsAccordingToAssignedLabels;
    }
    void setTintSelectionAndHighlightColorsAccordingToAssignedLabels(bool yes);

    // --- Inspector descriptions (MNObjectsContainer_PropertyDescriptions.cpp) ---
    // The canvas's own rows; the unit pop-up of `document` comes first when one is given.
    platform::ValueArray propertyEditDictionariesForDocument(const std::shared_ptr<MNDocument>& document);
    // The ten rows of the snapping settings.
    platform::ValueArray propertyEditDictionaryForSnappingConfiguration();

    bool snappingEnabled() const { return m_snappingEnabled; }
    void setSnappingEnabled(bool yes);
    bool snapToCanvasBorders() const { return m_snapToCanvasBorders; }
    void setSnapToCanvasBorders(bool yes);
    float snappingAggressiveness() const { return m_snappingAggressiveness; }
    void setSnappingAggressiveness(float value);
    bool snapToObjects() const { return m_snapToObjects; }
    void setSnapToObjects(bool yes);
    bool snapToGrid() const { return m_snapToGrid; }
    void setSnapToGrid(bool yes);
    float snappingThreshold() const { return m_snappingThreshold; }
    void setSnappingThreshold(float value);
    std::int32_t snappingGroupMode() const { return m_snappingGroupMode; }
    void setSnappingGroupMode(std::int32_t mode);
    bool distanceSnappingEnabled() const { return m_distanceSnappingEnabled; }
    void setDistanceSnappingEnabled(bool yes);
    bool rotationSnappingEnabled() const { return m_rotationSnappingEnabled; }
    void setRotationSnappingEnabled(bool yes);
    bool rotationSnappingToOtherObjectsEnabled() const { return m_rotationSnappingToOtherObjectsEnabled; }
    void setRotationSnappingToOtherObjectsEnabled(bool yes);
    bool hideHandlesDuringObjectModifications() const { return m_hideHandlesDuringObjectModifications; }
    void setHideHandlesDuringObjectModifications(bool yes);

    bool isCollapsed() const { return m_isCollapsed; }
    void setIsCollapsed(bool yes);
    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(const std::optional<std::string>& title);
    // The title, or for an empty one "Canvas N" with the canvas's 1-based place in the document.
    std::string userReadableTitleOrPlaceholderInDocument(const MNDocument* document) const;
    bool enabled() const { return m_enabled; }
    void setEnabled(bool yes);
    bool locked() const { return m_locked; }
    void setLocked(bool yes);

    // --- Size and place (MNObjectsContainer_Geometry.cpp) ---
    platform::Point originOnCanvas() const { return m_originOnCanvas; }
    void setOriginOnCanvas(platform::Point origin);
    platform::Size size() const { return m_size; }
    double width() const { return m_size.width; }
    double height() const { return m_size.height; }
    // Resizes keeping the content centred (moves root objects and guides by half the change).
    void setSize(platform::Size size);
    void setSizeWithoutMovingObjects(platform::Size size);
    // Values of 1 or less are ignored.
    void setWidth(double width);
    void setHeight(double height);

    static platform::Rect rectOfObjectsIncludingAllControlPointsOrOnlyIncludeControlPointsForObjectsReturnObjectContainerSizeForBackgroundObjects(
        const MNBaseObjectList& objects, bool includingAllControlPoints, const MNBaseObjectList* onlyControlPointsFor,
        bool returnObjectContainerSizeForBackgroundObjects);
    platform::Rect rectOfAllObjectsIncludingAllControlPointsOrOnlyIncludeControlPointsForObjects(
        bool includingAllControlPoints, const MNBaseObjectList* onlyControlPointsFor);
    platform::Rect rectOfAllObjectsIncludingControlPoints();
    platform::Rect rectOfAllObjects();
    void invalidateRectOfAllObjectsCaches();
    // Grows with every edit of the object tree and every report of a changed object: a cache
    // built from the tree keeps the count it was built at and is current while the two agree.
    std::uint64_t objectTreeEditCount() const { return m_objectTreeEditCount; }
    void sizeToFitWithBorderSpacingUseIntegralRectOfObjects(float spacing, bool integral);
    void sizeToFit();

    // --- Labels and ruler guides (MNObjectsContainer_Labels.cpp) ---
    const std::vector<std::shared_ptr<MNLabel>>& availableLabels() const { return m_availableLabels; }
    void setAvailableLabels(const std::vector<std::shared_ptr<MNLabel>>& labels);
    void addLabel(const std::shared_ptr<MNLabel>& label);
    // Takes the label from all its objects and out of the list.
    void removeLabel(const std::shared_ptr<MNLabel>& label);
    void addStandardLabelsIfNoneAvailable();
    void validateAllAssignedLabelsInObjects();
    // Told by an object whose label was set; a label this canvas does not list means the next
    // validation has something to do.
    void labelHasBeenAssignedToObject(const std::shared_ptr<MNLabel>& label);
    std::shared_ptr<MNLabel> labelForUniqueIdentifier(const std::string& identifier) const;
    // "<NULL>" stands for the null entry in both directions.
    std::optional<LabelSet> labelsForUniqueIdentifiers(const std::optional<std::vector<std::string>>& identifiers) const;
    static std::optional<std::vector<std::string>> uniqueIdentifiersForLabels(const std::optional<LabelSet>& labels);
    // nullopt: no label filter. A null entry stands for objects without a label.
    const std::optional<LabelSet>& visibleLabelsOfObjects() const { return m_visibleLabelsOfObjects; }
    // Marks the objects that appear or disappear (and their groups) and announces "visible".
    void setVisibleLabelsOfObjects(const std::optional<LabelSet>& labels);

    const std::vector<std::shared_ptr<MNObjectsContainerRulerGuide>>& rulerGuides() const { return m_rulerGuides; }
    void setRulerGuides(const std::vector<std::shared_ptr<MNObjectsContainerRulerGuide>>& guides);
    void addRulerGuide(const std::shared_ptr<MNObjectsContainerRulerGuide>& guide);
    void removeRulerGuide(const std::shared_ptr<MNObjectsContainerRulerGuide>& guide);
    void notifyDelegatesAboutChangedRulerGuides();
    void removeAllGuidesOutsideOfCanvas();

    // --- Delegates and change delivery (MNObjectsContainer_Notification.cpp) ---
    // Not retained; the same delegate added twice is listed twice.
    void addDelegate(const std::shared_ptr<MNObjectsContainerDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNObjectsContainerDelegate>& delegate);
    void removeAllDelegates();
    void resortDelegates();
    // The live delegates in list order.
    std::vector<std::shared_ptr<MNObjectsContainerDelegate>> delegates() const;

    void notifyDelegatesAboutAddedObjects(const MNBaseObjectSet& objects);
    void notifyDelegatesAboutAddedObject(const std::shared_ptr<MNBaseObject>& object);
    void notifyDelegatesAboutRemovedObjects(const MNBaseObjectSet& objects);
    void notifyDelegatesAboutRemovedObject(const std::shared_ptr<MNBaseObject>& object);
    void notifyDelegatesAboutChangedObjects(const MNBaseObjectSet& objects);
    void notifyDelegatesAboutChangedObject(const std::shared_ptr<MNBaseObject>& object);
    // Sent at once (not collected).
    void notifyDelegatesAboutChangedGrid(const std::shared_ptr<MNBaseSmartGrid>& grid);
    void notifyDelegatesAboutChangesToObjectNotRegisteredWithUndoManagerButRequiringSaveOfObjectsContainer(
        const std::shared_ptr<MNBaseObject>& object);

    bool anyPendingChangePresentNotYetPostedToDelegates() const;
    bool delayedNotifyDelegatesNecessary() const;
    void notifyDelegates();
    void delayedNotifyDelegates();
    // Rebuilds the list now (after the outermost structure bracket when one is open).
    void updateObjectsToNotify();
    // An object's answer to wantsObjectsChangedCalls may have changed: rebuilds the list when
    // the object wants the calls or is listed, the only cases in which the list can differ.
    void wantsObjectsChangedCallsValueMayHaveChangedForObject(const MNBaseObject& object);
    const MNBaseObjectList& objectsToNotify() const { return m_objectsToNotify; }
    bool changeTrackingIsActive() const { return m_changeTrackingIsActive; }
    void setChangeTrackingIsActive(bool yes) { m_changeTrackingIsActive = yes; }
    const MNBaseObjectSet& changedObjectsForDelegates() const { return m_changedObjectsForDelegates; }
    const MNBaseObjectSet& addedObjectsForDelegates() const { return m_addedObjectsForDelegates; }
    const MNBaseObjectSet& removedObjectsForDelegates() const { return m_removedObjectsForDelegates; }

    // --- Object tree edits (MNObjectsContainer_TreeEdits.cpp) ---
    void beginAlteringObjectStructure();
    // The identifier replacement map when the outermost bracket closes; nullopt for inner ones.
    std::optional<MNIdentifierReplacementMap> endAlteringObjectStructure();
    std::int64_t beginEndAlteringObjectStructureCount() const { return m_beginEndAlteringObjectStructureCount; }
    void beginAlteringObjects();
    void endAlteringObjects();
    bool isCurrentlyAlteringObjects() const { return m_beginEndAlteringObjectCount > 0; }

    void setObjects(const MNBaseObjectList& objects);
    void addObject(const std::shared_ptr<MNBaseObject>& object);
    void addObjects(const MNBaseObjectList& objects);
    void removeObject(const std::shared_ptr<MNBaseObject>& object);
    void removeObjects(const MNBaseObjectList& objects);
    // Moves a root object of another canvas into this one (same document position; the caller
    // offsets it) and answers the object now here; none when it cannot be moved.
    std::shared_ptr<MNBaseObject> migrateObjectFromDifferentContainer(const std::shared_ptr<MNBaseObject>& object);

    // --- User templates (MNObjectsContainer_Templates.cpp): canvases saved alone, one file each.
    static constexpr const char* kUserTemplatesChangedNotification = "MNStylePreset_UserTemplatesChangedNotification";
    // <home>/Library/Application Support/<application>/Tempates/User Defined/ (spelled so).
    static std::string urlForUserTemplates();
    // Writes the canvas to a new file named by a unique string with the document extension;
    // the file's path, or none when it cannot be written.
    static std::optional<std::string> saveObjectsConaintainerToUserTemplates(const std::shared_ptr<MNObjectsContainer>& container);
    // Only a bare file name of the folder is removed: anything naming another folder is refused.
    static bool removeUserTemplateWithFileName(const std::string& fileName);

    // --- Instances that depend on objects (MNObjectsContainer_Instances.cpp)
    // Every instance of this canvas whose root is one of the objects or their sub-objects, and
    // the instances of those instances, each once (no order); a cycle of roots ends the search.
    MNBaseObjectList findAllInstanceReferringDirectlyOrIndirectlyToObjects(const MNBaseObjectList& objects) const;
    MNBaseObjectList findAllInstanceReferringDirectlyOrIndirectlyToObject(const std::shared_ptr<MNBaseObject>& object) const;
    // Deleting the objects would leave an instance showing a deleted object.
    bool needsToWarnAboutOrphanedInstancesWhenDeletingObjects(const MNBaseObjectList& objects) const;
    void deleteObject(const std::shared_ptr<MNBaseObject>& object);
    void deleteObjects(const MNBaseObjectList& objects);
    // Into a group (behind its other sub-objects) or, with a null group, to the front of the
    // root list.
    void moveObjectToGroup(const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNGroupObject>& group);
    // For root objects of this canvas; answers YES when the object moved towards the front.
    bool reorderObjectToIndex(const std::shared_ptr<MNBaseObject>& object, std::uint64_t index);
    void exchangeObjectWithObject(const std::shared_ptr<MNBaseObject>& inTree, const std::shared_ptr<MNBaseObject>& replacement);

    // --- Identifier map ---
    std::shared_ptr<MNBaseObject> objectWithUniqueIdentifier(const std::string& identifier) const;
    void objectsContainerHasBeenAssignedToObject(const std::shared_ptr<MNBaseObject>& object);
    void objectsContainerHasBeenDeassignedToObject(const std::shared_ptr<MNBaseObject>& object);
    // The same for an object changing canvas, which holds the answer, the identifier table's
    // reference to it (null when the table held none), until it is done moving.
    [[nodiscard]] std::shared_ptr<MNBaseObject> objectsContainerHasBeenDeassignedToObjectTakingItsReference(MNBaseObject& object);
    void regenerateUniqueIdentifierToObjectMap();
    // Objects about to be assigned to or taken from this canvas together (a group's members):
    // their identifier-table lookups are started ahead, so they do not wait for memory in turn.
    void prepareForAssigningOrDeassigningObjects(const MNBaseObjectList& objects) const;
    std::size_t uniqueIdentifierToObjectMapCount() const { return m_uniqueIdentifierToObjectMap.size(); }

    // --- Flat views (depth first, each object followed by its sub-objects) ---
    MNBaseObjectList allObjectsIncludingSubObjects() const;
    // The same objects in the same order, visited in place without building the list.
    void forEachObjectIncludingSubObjects(const std::function<void(const std::shared_ptr<MNBaseObject>&)>& visit) const;
    MNBaseObjectList allUnlockedObjectsIncludingSubObjects() const;
    static MNBaseObjectList collectAllObjectsAndSubObjectsFromObjects(const MNBaseObjectList& objects);
    static MNBaseObjectList recursivelyCollectAllObjectsIncludingSubObjectsFromGroupObject(
        const std::shared_ptr<MNGroupObject>& group);
    static MNBaseObjectList rootObjectsOfObjects(const MNBaseObjectList& objects);

    // --- Find and sort (MNObjectsContainer_FindSort.cpp); flat order, back-most first ---
    // Front-most first; objects outside the canvas come before all others.
    MNBaseObjectList sortObjectsAccordingToSortOrderInObjectsContainer(const MNBaseObjectList& objects) const;
    std::shared_ptr<MNBaseObject> findFirstObjectWithUserName(const std::string& name) const;
    // None (not an empty list) when no object is of the class.
    std::optional<MNBaseObjectList> findObjectsOfClass(const platform::ClassInfo& cls) const;
    // Flat index of `to` minus flat index of `from`; INT64_MAX when either is not here.
    std::int64_t relativeSortingOfObjectToObject(const std::shared_ptr<MNBaseObject>& from,
                                                 const std::shared_ptr<MNBaseObject>& to) const;
    std::shared_ptr<MNBaseObject> findMostRecentlyCreatedObjectOfClassType(const platform::ClassInfo& cls) const;
    std::shared_ptr<MNBaseObject> findMostRecentlyCreatedObject() const;
    // Objects whose label is in the set (the null entry: no label) with all their groups.
    MNBaseObjectList findObjectsWithAssignedLabels(const LabelSet& labels) const;

    // --- Adding newly created objects (MNObjectsContainer_Placement.cpp) ---
    // Answers YES when the object was moved to the pointer or into the visible area.
    bool addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndScaleAccordingToCanvasZoomAndCenterInCanvasVisibleRectAndSlightlyOffsetIfNotCenterableInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        const std::shared_ptr<MNBaseObject>& object, const MNDocumentCanvasViewServices* view, bool addToSelectionsSuperObject,
        bool setStandardSize, bool scaleAccordingToCanvasZoom, bool centerInVisibleRect, bool slightlyOffsetIfNotCenterable,
        bool copyPropertiesFromRecentObject);
    void addNewlyCreatedObject(const std::shared_ptr<MNBaseObject>& object);
    void addNewlyCreatedObjectWithDocumentCanvasView(const std::shared_ptr<MNBaseObject>& object, const MNDocumentCanvasViewServices* view);
    void addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSize(const std::shared_ptr<MNBaseObject>& object,
                                                                       const MNDocumentCanvasViewServices* view, bool setStandardSize);
    bool addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSizeAndCenterInCanvasVisibleRect(
        const std::shared_ptr<MNBaseObject>& object, const MNDocumentCanvasViewServices* view, bool setStandardSize, bool center);
    bool addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        const std::shared_ptr<MNBaseObject>& object, const MNDocumentCanvasViewServices* view, bool addToSelectionsSuperObject,
        bool setStandardSize, bool center, bool copyProperties);
    bool addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndScaleAccordingToCanvasZoomAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        const std::shared_ptr<MNBaseObject>& object, const MNDocumentCanvasViewServices* view, bool addToSelectionsSuperObject,
        bool setStandardSize, bool scaleAccordingToCanvasZoom, bool center, bool copyProperties);

    // --- Copy and paste (MNObjectsContainer_CopyPaste.cpp) ---
    // The clipboard bytes of the selection's root objects, or none when there is nothing.
    static std::optional<platform::ValueData> dataToWriteToPasteboardForCopyingObjects(const MNBaseObjectList& objects);
    // The inserted objects; none when the data is none or holds nothing readable.
    std::optional<MNBaseObjectList> insertObjectsFromPasteboardFromDataWithDocumentCanvasView(
        const std::optional<platform::ValueData>& data, const MNDocumentCanvasViewServices* view);
    // Old identifier -> new identifier, for every object at every depth.
    static std::map<std::string, std::string> reassignUniqueIDForPasteOrDuplicateInObjects(const MNBaseObjectList& objects);
    // The same through a clipboard, under MNBaseObjectsPasteboardType. Copying answers NO
    // (and leaves the clipboard alone) when there is nothing to copy.
    static bool copyObjectsToClipboard(const MNBaseObjectList& objects, platform::Clipboard& clipboard);
    std::optional<MNBaseObjectList> pasteObjectsFromClipboard(platform::Clipboard& clipboard, const MNDocumentCanvasViewServices* view);

    // --- Align and distribute (MNObjectsContainer_AlignDistribute.cpp). Background objects
    // take no part. Moves go through each object's moveByDelta; no undo group is opened.
    // The axis-aligned bounds of the object's mask on the canvas; zero for none.
    static platform::Rect outerRectOfObjectForAlign(const std::shared_ptr<MNBaseObject>& object);
    static platform::Rect outerRectOfObjectForDistribute(const std::shared_ptr<MNBaseObject>& object);
    bool canAlignObject(const std::shared_ptr<MNBaseObject>& object) const;
    // At least two objects that can be aligned.
    bool canAlignObjects(const MNBaseObjectList& objects) const;
    void alignObjectsToLeft(const MNBaseObjectList& objects);
    void alignObjectsToCenter(const MNBaseObjectList& objects);
    void alignObjectsToRight(const MNBaseObjectList& objects);
    void alignObjectsToTop(const MNBaseObjectList& objects);
    void alignObjectsToMiddle(const MNBaseObjectList& objects);
    void alignObjectsToBottom(const MNBaseObjectList& objects);
    bool canDistributeObject(const std::shared_ptr<MNBaseObject>& object) const;
    // At least three objects that can be distributed.
    bool canDistributeObjects(const MNBaseObjectList& objects) const;
    // respectingXValue: measure, order and move along x; respectingYValue: along y; both: the
    // two objects farthest apart are the ends and the others go on the line between them.
    void distributeObjectsRespectingXValueAndRespectingYValue(const MNBaseObjectList& objects, bool respectingXValue,
                                                             bool respectingYValue);
    void distributeObjectsHorizontal(const MNBaseObjectList& objects);
    void distributeObjectsVertical(const MNBaseObjectList& objects);
    void distributeObjectsEvenly(const MNBaseObjectList& objects);

    // --- Canvas size suggestions (MNObjectsContainer_SizeSuggestions.cpp) ---
    // The named sizes offered for new documents and canvas-size edits, built anew (names
    // localised now) on every call: category rows hold only "name" ("---" + title); size rows
    // hold "name", "width", "height" (points), "color", and "units" (2 inches, 4 centimetres;
    // absent: pixels) and "isLandscape" where they apply.
    static platform::ValueArray allSizeSuggestionDictionaries();
    // "<width> x <height> <unit>" in the row's own unit.
    static std::string sizeStringForSizeSuggestionDictionary(const platform::ValueDictionary& suggestion);
    // A preview of a suggestion: its name above a sheet of paper of its proportions (top-right
    // corner folded) with a faint checkerboard in the category colour and the size text.
    static platform::Image imageForSizeSuggestionDictionaryWithImageSizeAndContentsScale(
        const platform::ValueDictionary& suggestion, platform::Size imageSize, double contentsScale);

    // --- Stacking order (MNObjectsContainer_Reorder.cpp). Any objects, of any canvases, inside
    // groups or not: each moves within the list that holds it. A check answers NO as soon as
    // an object is not found in its parent list.
    static bool canBringToFront(const MNBaseObjectList& objects);
    static bool canMoveOneCloserToFront(const MNBaseObjectList& objects);
    // Every object at index 2 or higher: the two backmost places count as the back.
    static bool canSendToBack(const MNBaseObjectList& objects);
    static bool canMoveOneCloserToBack(const MNBaseObjectList& objects);
    static void bringToFront(const MNBaseObjectList& objects);
    // Top-level objects stop directly in front of the nearest background behind them.
    static void sendToBack(const MNBaseObjectList& objects);
    static void moveOneCloserToFront(const MNBaseObjectList& objects);
    static void moveOneCloserToBack(const MNBaseObjectList& objects);
    // --- Snapping (MNObjectsContainer_Snapping.cpp, _DistanceSnapping.cpp,
    // _RotationSnapping.cpp). Main thread; one drag at a time per canvas. ---
    // Above this many geometries from objects the object part of a static set is dropped.
    static constexpr std::size_t kMaximumStaticSnappingGeometryCount = 50000;
    // Groups with more geometries than this that hold no dragged object are left out.
    static constexpr std::int64_t kHeavyGroupGeometryCount = 300;

    // The correction to add to the drag delta so that some of the dragging geometry (given
    // without the delta) lies on the static geometry; (0, 0) when nothing snaps. A null static
    // set counts as empty; grid, canvas lines and ruler guides are added here unless forced
    // off. `displayGeometry`, when given, always receives a new list (empty when nothing
    // snaps) of feedback for the canvas view. The zoom factor is screen points per canvas
    // point; the single-object flag does not change the answer.
    platform::Point
    deltaOfSnappingGeometryWithDeltaToStaticSetOfSnappingGeometryWithZoomFactorWithReturnSnappingGeometryForDisplayForSingleObjectModeForceDisableSnappingToCanvasBordersForceDisableRulerGuideSnappingForceDisableGridSnapping(
        const MNSnappingGeometryList& draggingGeometry, platform::Point delta, const MNSnappingGeometryList* staticSet,
        float zoomFactor, MNSnappingDisplayGeometryList* displayGeometry, bool singleObjectMode,
        bool forceDisableSnappingToCanvasBorders, bool forceDisableRulerGuideSnapping, bool forceDisableGridSnapping);
    // The usual static set: the snapping geometry of every visible object of `onlyAllowing`
    // (all objects at any depth when none) except the excluded ones (by identity); empty when
    // it would exceed kMaximumStaticSnappingGeometryCount.
    MNSnappingGeometryList snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects(
        const MNBaseObjectList& exceptObjects, const std::optional<MNBaseObjectList>& onlyAllowingObjects) const;
    // While one object is edited with its own tools: copies of the usual set at 0.75 of their
    // priority (when snapping to objects is on), then what the object adds for the handle.
    MNSnappingGeometryList staticSnappingGeometryForSingleObjectsModeForObjectInCanvasForDraggingHandleOnlyAllowingObjectsAndSubObjects(
        const std::shared_ptr<platform::Object>& object, MNDocumentCanvasViewServices* canvas,
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle,
        const std::optional<MNBaseObjectList>& onlyAllowingObjectsAndSubObjects) const;
    // Mouse down and mouse up of an object or handle drag: between them the prioritised static
    // list of the first solver call is reused.
    void beginSnappingForDrag();
    void endSnappingForDrag();
    const MNSnappingGeometryList& cachedPrioritizedStaticGeometryForSnapping() const
    {
        return m_cachedPrioritizedStaticGeometryForSnapping;
    }
    const std::vector<float>& cachedPrioritizedStaticGeometryPrioritiesForSnapping() const
    {
        return m_cachedPrioritizedStaticGeometryPrioritiesForSnapping;
    }
    // The six canvas lines (borders and centre lines) and one line per ruler guide.
    MNSnappingGeometryList canvasBorderSnappingGeometry();
    MNSnappingGeometryList rulerGuideSnappingGeometry();

    // Rotation snapping: the correction in degrees to add to `rotation` so that it matches a
    // direction of the static lines (and grid lines) or a multiple of 45 degrees; 0 when
    // nothing snaps. `displayGeometry`, when given, receives the shortened lines that caused
    // the snap (at most seven) or none. The dragging geometry is not used.
    double snapDeltaForRotationToStaticGeometryAndDraggingGeometryWithReturnDisplayGeometry(
        double rotation, const MNSnappingGeometryList& staticGeometry, const MNSnappingGeometryList& draggingGeometry,
        std::optional<MNSnappingDisplayGeometryList>* displayGeometry);

private:
    // The equal-spacing step of the solver, after a line snap left one axis free: the
    // correction to subtract (zero when no spacing fits) and its markers.
    struct DistanceSnappingAnswer {
        platform::Point correction{0, 0};
        MNSnappingDisplayGeometryList markers;
    };
    static DistanceSnappingAnswer distanceSnappingAlongDirection(platform::Point direction, platform::Point offset,
                                                                 const MNSnappingGeometryList& draggingGeometry,
                                                                 const MNSnappingGeometryList& prioritizedStatic);
    // The static list of one solver call (the given lists one after the other) with the
    // solver's weight for each geometry.
    void prioritizeStaticGeometry(const MNSnappingGeometryList& draggingGeometry,
                                  const std::vector<const MNSnappingGeometryList*>& staticLists,
                                  MNSnappingGeometryList& prioritized, std::vector<float>& priorities) const;

    enum class ReportKind { Added, Removed, Changed };
    std::shared_ptr<MNObjectsContainer> self();
    void registerUndoOfRootList();
    void recordReport(const MNBaseObjectSet& objects, ReportKind kind);
    void recordReport(const MNBaseObjectList& objects, ReportKind kind);
    void recordReportOfAll(const MNBaseObjectList& objects, ReportKind kind);
    // Starts loading the slots of the pending sets that reporting the object at `address` as
    // `kind` inserts into or erases from.
    void prefetchPendingSetSlots(const void* address, ReportKind kind) const;
    void recordReport(const std::shared_ptr<MNBaseObject>& object, ReportKind kind);
    void recordReportOfObject(const std::shared_ptr<MNBaseObject>& object, ReportKind kind);
    // Sends markContentAsDirty to objects arriving in this edit, which the edit reports added
    // next; endOfArrivingObjects follows that report.
    void markArrivingObjectsAsDirty(const MNBaseObjectList& objects);
    void markArrivingObjectAsDirty(const std::shared_ptr<MNBaseObject>& object);
    // markArrivingObjectsAsDirty followed by reporting the objects added, with the pending sets
    // coming out as those two steps leave them. While no object wants objects-changed calls (which
    // would be given the list), the list hands its references to the added set: its entries then
    // point at their objects without owning them, and letting go of it touches none of them.
    void markArrivingObjectsAsDirtyAndReportThemAdded(MNBaseObjectList& objects);
    // Lists whose entries may point at objects of the pending sets without owning them: the sets
    // keep those objects alive. Before anything could take an object out of a set (a report, a
    // delivery, the canvas torn down), every such entry is made to own its object again.
    void borrowFromPendingSets(MNBaseObjectList& list);
    void stopBorrowingFromPendingSets(const MNBaseObjectList& list);
    // Ends a list's borrowing however the scope holding the list is left (an exception from a
    // hook included), so that the canvas never keeps the address of a list that is gone.
    class PendingSetBorrowingScope {
    public:
        PendingSetBorrowingScope(MNObjectsContainer& container, const MNBaseObjectList& list)
            : m_container(container), m_list(list)
        {
        }
        PendingSetBorrowingScope(const PendingSetBorrowingScope&) = delete;
        PendingSetBorrowingScope& operator=(const PendingSetBorrowingScope&) = delete;
        ~PendingSetBorrowingScope() { m_container.stopBorrowingFromPendingSets(m_list); }

    private:
        MNObjectsContainer& m_container;
        const MNBaseObjectList& m_list;
    };
    void takeBackFromPendingSets();
    // The objects of the changed and then the added set, each once, as entries that do not own them.
    MNBaseObjectList objectsOfChangedAndAddedSetsBorrowed() const;
    // The last batch of arrivals reported added as one run of the added set (see
    // markArrivingObjectsAsDirtyAndReportThemAdded): where the run starts, how long it is, and the
    // places in it of the objects whose post-processing is not the base class's, noted while each
    // object was marked. It holds while no report other than the arrivals' own has come since and
    // the changed set is empty: the added set is then that run behind what it held before.
    struct ArrivalsPostProcessing {
        bool noted = false;
        std::uint64_t reportsWhenNoted = 0;
        std::size_t firstPlace = 0;
        std::size_t count = 0;
        std::vector<std::size_t> placesWithOwnPostProcessing;
    };
    // The noted run, if it still describes the pending sets; it is no longer noted afterwards.
    std::optional<ArrivalsPostProcessing> takeArrivalsPostProcessingIfItHolds();
    // Notes an object reported added or changed, when the pending sets also hold objects of
    // edits already post-processed (edits made without a delivery between them).
    void noteReportedSinceLastStructureEdit(const MNBaseObject* object)
    {
        if (!m_pendingSetsHoldOnlyObjectsOfTheNextStructureEdit)
            noteReportedSinceLastStructureEditSlow(object);
    }
    void noteReportedSinceLastStructureEditSlow(const MNBaseObject* object);
    // The noted objects still pending, as entries that do not own them, in the order
    // objectsOfChangedAndAddedSetsBorrowed lists them.
    MNBaseObjectList objectsReportedSinceLastStructureEditBorrowed() const;
    // Forgets the noted objects; `setsHoldOnlyThose` says whether the pending sets hold nothing
    // an edit has post-processed (right after a delivery) or do (right after an edit's end).
    void restartNotingReportedObjects(bool setsHoldOnlyThose);
    void endOfArrivingObjects() { m_arrivingObjectsLeftOutOfChangedSet = false; }
    // Calls every live delegate of a snapshot of the list, in list order.
    void forEachDelegate(const std::function<void(MNObjectsContainerDelegate&)>& call);
    static void moveObjectByDelta(const std::shared_ptr<MNBaseObject>& object, double dx, double dy);
    // The rectangle placement and pasting centre objects by.
    static platform::Rect placementRectOfObject(const std::shared_ptr<MNBaseObject>& object);
    void postEmbeddedDocumentNoticeForObjects(const MNBaseObjectList& objects);
    void moveRootObjectsBy(double dx, double dy);
    void observeUndoManager();
    void stopObservingUndoManager();
    void cancelDelayedDelivery();
    // After a structure edit: rebuilds the list only when the edit can have changed it.
    void refreshObjectsToNotifyAfterStructureEdit();
    void noteObjectAssignedForObjectsToNotify(const std::shared_ptr<MNBaseObject>& object, bool assigned);
    static void appendObjectAndSubObjects(const std::shared_ptr<MNBaseObject>& object, MNBaseObjectList& out, int depth);
    // setObjects's arrivals: tells `object` it is added (unless it is here already) and moves it here.
    void bringInObject(const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNObjectsContainer>& container);
    // Brings in every object of the trees of `roots`, root by root, and answers them all in tree order.
    MNBaseObjectList bringInEveryObjectOfRoots(const MNBaseObjectList& roots,
                                               const std::shared_ptr<MNObjectsContainer>& container);
    static void visitObjectAndSubObjects(const std::shared_ptr<MNBaseObject>& object,
                                         const std::function<void(const std::shared_ptr<MNBaseObject>&)>& visit, int depth);

    std::string m_uniqueIdentifier;
    MNRootObjectList m_roots;
    bool m_hasObjectList = false;
    MNUniqueIdentifierMap m_uniqueIdentifierToObjectMap;
    std::int64_t m_beginEndAlteringObjectCount = 0;
    std::optional<MNBaseObjectSet> m_changedObjectsInBeginEndAlteringBlock;
    std::int64_t m_beginEndAlteringObjectStructureCount = 0;
    platform::Point m_originOnCanvas{0, 0};
    platform::Size m_size{500, 500};
    platform::Color m_backgroundColor = platform::Color::rgb(1, 1, 1, 0);
    platform::Rect m_cachedObjectsContainerSizeIncludingControlPoints{};
    platform::Rect m_cachedObjectsContainerSizeExcludingControlPoints{};
    std::uint64_t m_objectTreeEditCount = 0;
    std::int64_t m_contentIsDirtyMagicNumber = 0;
    std::shared_ptr<MNFilterCollectionsContainer> m_sharedFilterCollectionsContainer;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    std::shared_ptr<MNBaseSmartGrid> m_grid;
    std::vector<std::shared_ptr<MNLabel>> m_availableLabels;
    std::optional<LabelSet> m_visibleLabelsOfObjects;
    // Clear while every object of the tree carries no label or one of availableLabels: then
    // validating them all would change nothing, and the walk is skipped.
    bool m_assignedLabelsMayBeInvalid = true;
    bool m_tintSelectionAndHighlightColorsAccordingToAssignedLabels = true;
    bool m_showRulers = true;
    float m_rulerOpacity = 0.4f;
    bool m_showRulerGuides = true;
    platform::Color m_rulerGuideColor = platform::Color::rgb(1.0, double(0.3f), double(0.1f), 1.0);
    std::vector<std::shared_ptr<MNObjectsContainerRulerGuide>> m_rulerGuides;
    bool m_snappingEnabled = true;
    bool m_snapToCanvasBorders = true;
    float m_snappingAggressiveness = 0.5f;
    bool m_snapToObjects = true;
    bool m_snapToGrid = true;
    float m_snappingThreshold = 5.0f;
    std::int32_t m_snappingGroupMode = 1;
    bool m_distanceSnappingEnabled = true;
    bool m_rotationSnappingEnabled = true;
    bool m_rotationSnappingToOtherObjectsEnabled = true;
    bool m_hideHandlesDuringObjectModifications = true;
    bool m_beginCalledBeforeCalculatingDeltaForSnappingGeometry = false;
    bool m_hasCachedPrioritizedStaticGeometryForSnapping = false;
    MNSnappingGeometryList m_cachedPrioritizedStaticGeometryForSnapping;
    std::vector<float> m_cachedPrioritizedStaticGeometryPrioritiesForSnapping;
    // The cached list by axis: each drag step asks only about the geometry near the moved one.
    std::shared_ptr<const MNSnappingGeometryAxisIndex> m_cachedPrioritizedStaticGeometryIndexForSnapping;
    bool m_clipsToBounds = false;
    std::shared_ptr<platform::UndoManager> m_undoManager;
    std::vector<platform::ObserverToken> m_undoObservers;
    std::shared_ptr<MNObjectsChangeManager> m_changeManager;
    std::shared_ptr<MNObjectsTimelineManager> m_timelineManager;
    MNBaseObjectList m_objectsToNotify;
    // The objects assigned to this canvas whose wantsObjectsChangedCalls is YES (kept by
    // assignment, removal and the objects' own change reports). Every object of the tree is
    // assigned here, so while this and the list are empty no edit can change the list.
    std::unordered_map<const MNBaseObject*, std::weak_ptr<MNBaseObject>> m_objectsWantingObjectsChangedCalls;
    // A rebuild asked for while a structure bracket was open.
    bool m_objectsToNotifyNeedsRebuild = false;
    std::vector<std::weak_ptr<MNObjectsContainerDelegate>> m_delegates;
    MNBaseObjectSet m_changedObjectsForDelegates;
    MNBaseObjectSet m_addedObjectsForDelegates;
    MNBaseObjectSet m_removedObjectsForDelegates;
    // While arriving objects are marked dirty: the one being marked, and whether any has been
    // left out of the changed set because the added report coming next would take it out again.
    const MNBaseObject* m_arrivingObjectBeingMarked = nullptr;
    // Counts every report but an arriving object's own changed report while it is marked.
    std::uint64_t m_reportsOtherThanArrivalsOwn = 0;
    std::vector<MNBaseObjectList*> m_listsBorrowingFromPendingSets;
    bool m_arrivingObjectsLeftOutOfChangedSet = false;
    ArrivalsPostProcessing m_arrivalsPostProcessing;
    // While true, every object of the pending changed and added sets came after the last
    // structure edit's post-processing (or the last delivery), so the next edit post-processes
    // the sets whole. After an edit ends without a delivery the objects reported since are noted
    // (once each, in order met), and the next edit post-processes only those: adding objects one
    // edit each without a run-loop turn would otherwise post-process every earlier one again.
    bool m_pendingSetsHoldOnlyObjectsOfTheNextStructureEdit = true;
    std::vector<const MNBaseObject*> m_reportedSinceLastStructureEdit;
    std::unordered_set<const MNBaseObject*> m_reportedSinceLastStructureEditSeen;
    std::shared_ptr<platform::Timer> m_delayedNotifyDelegatesTimer;
    platform::RunLoopObserverSlot m_changedObjectsRunLoopObserver;
    std::int64_t m_delayedNotifyDelegatesRecursionDepth = 0;
    std::optional<MNBaseObjectSet> m_alreadyNotifiedObjectsInDelayedNotifiedDelegates;
    bool m_changeTrackingIsActive = true;
    std::optional<std::string> m_lastPastedObjectUniqueIdentifier;
    bool m_loggingEnabled = true;
    bool m_isCollapsed = false;
    bool m_enabled = true;
    bool m_locked = false;
    std::optional<std::string> m_title;
};
