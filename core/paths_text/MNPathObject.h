/*
 * Declares a path object whose element list is the source of its geometry, handles and run
 * structure. List edits go through undoable methods that renumber runs and mark the content dirty,
 * and derived data sits in mutable caches so that const queries can fill them. SVG path data
 * becomes command records first and elements afterwards, with separate helpers for arcs. The
 * point-editing tools share public state fields on the object, which hold the proposed action,
 * pending points and freehand input between mouse events.
 */
#pragma once

// The user's own Bezier outline: an ordered list of path elements in local coordinates, filled
// or stroked, placed on the canvas by the mask transform. The object builds its platform path
// from the elements (cached until they change), turns platform paths back into elements, keeps
// its bounding box at the local origin when converting, and reports every list and property
// change for undo and the timeline.

#include "core/modelbase/MNDocumentCanvasViewCanvasOverlayProvider.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/objects/MNBaseAffineTransformRectObject.h"
#include "core/paths_text/MNPathObjectPathElement.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Forward declarations are enough here, because these types appear only behind pointers and
// references. Code that uses their members has to include their headers itself.
class MNLineDashDescriptor;
class MNPathDescriptor;
class MNSVGImporter;
class MNDocumentCanvasViewSingleObjectTool;

// Instances must be created through a shared_ptr, normally with create, since list edits and
// decoding call shared_from_this.
class MNPathObject : public MNBaseAffineTransformRectObject,
                     public MNDocumentCanvasViewSingleObjectToolsModeProtocol,
                     public MNDocumentCanvasViewCanvasOverlayProvider {
public:
    using Element = MNPathObjectPathElement;
    using ElementPointer = std::shared_ptr<MNPathObjectPathElement>;
    using ElementList = std::vector<ElementPointer>;

    // The mode numbers are written to archives as they are, so changing them would change the
    // meaning of stored documents. A decoded value other than these two is treated as stroke.
    static constexpr std::int32_t kPathModeFill = 0;
    static constexpr std::int32_t kPathModeStroke = 1;
    // Used for new paths and also in place of a decoded width that is not finite.
    static constexpr float kDefaultStrokeLineWidth = 5.0f;
    // An archive with more elements than this is refused (a real drawing stays far below).
    static constexpr std::size_t kMaximumDecodedElementCount = 1000000;
    // Above this many elements the path offers no snapping geometry of its points.
    static constexpr std::size_t kMaximumElementsForSnapping = 199;
    // The "no point pending" value of the tool state.
    static constexpr double kNoPendingPoint = 3.4028234663852886e38;
    // Anchors closer than this to the run start fold into it when converting a platform path.
    static constexpr double kClosingPointTolerance = 0.001;

    MNPathObject();
    ~MNPathObject() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // Returns an initialised path. Without an identifier the base class is handed an empty
    // optional.
    static std::shared_ptr<MNPathObject> create(const std::shared_ptr<MNObjectsContainer>& container,
                                                std::optional<std::string> uniqueIdentifier = std::nullopt);

    // Resets the elements, all style fields and the pending append point after the base class has
    // initialised. It is not an undoable way to clear a path that is in use.
    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                std::optional<std::string> uniqueIdentifier) override;
    // The copy owns copies of the elements, so editing a point in one path leaves the other alone.
    // Returns null when the base copy is not a path.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Fails the coder with an error when the archive holds too many elements. Otherwise odd values
    // are corrected instead of refused.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Unlinks the elements, drops the caches and tool references, and calls the base class last.
    void teardown() override;

    // --- Element list (undoable, reported under "pathElements")
    const ElementList& pathElements() const { return m_pathElements; }
    // Takes the list as given, without filtering; null entries are not allowed. Passing an empty
    // list clears the path.
    void setPathElements(const ElementList& elements);
    // Indexes beyond the end append, and null is ignored.
    void addPathElementAtIndex(const ElementPointer& element, std::size_t index);
    void addPathElement(const ElementPointer& element);
    // When a run start is removed, the element after it is replaced by a new object with the same
    // identifier. Pointers to that element held elsewhere then refer to one that is no longer in
    // the list.
    void removePathElement(const ElementPointer& element);
    // The run's elements, taken out of the list in their order; empty when the run has none.
    ElementList extractAndRemoveElementsInPathRun(std::int64_t run);
    // Has to run after a change to the order or the types of the elements, because run numbers are
    // stored in the elements and not computed on demand.
    void updatePathRunCounters();
    // Marks the content dirty and announces "scale". It neither renumbers runs nor refreshes the
    // preview flag, since the number of elements has not changed.
    void pathElementHasBeenChanged();

    // --- Run navigation (by identity; an element not in the list has no neighbours)
    ElementPointer nextPathElementForPathElement(const Element* element) const;
    ElementPointer previousPathElementForPathElement(const Element* element) const;
    ElementPointer nextPathElementForPathElementWithoutWrappingAround(const Element* element) const;
    ElementPointer previousPathElementForPathElementWithoutWrappingAround(const Element* element) const;
    ElementPointer firstPathElementInPathRun(std::int64_t run) const;
    ElementPointer lastPathElementInPathRun(std::int64_t run) const;
    // An unknown run number gives an empty list, which extractAndRemoveElementsInPathRun uses to
    // leave early without an undo step.
    ElementList pathElementsInPathRun(std::int64_t run) const;
    std::vector<ElementList> pathRunsToPathElementsArray() const;
    ElementPointer pathElementWithIdentifier(const std::string& identifier) const;
    // Compares by address, so an equal copy of an element is not found. Empty when the element is
    // not in the list, and removePathElement then does nothing.
    std::optional<std::size_t> indexOfPathElement(const Element* element) const;

    // --- Properties (undoable; width and join reach the timeline)
    std::int32_t pathMode() const { return m_pathMode; }
    // Also refreshes the preview flag, because fill and stroke need different numbers of elements.
    void setPathMode(std::int32_t mode);
    float strokeLineWidth() const { return m_strokeLineWidth; }
    void setStrokeLineWidth(float width);
    std::int32_t lineCap() const { return m_lineCap; }
    // Not reported to the change manager, unlike width and join, so it stays out of the timeline.
    void setLineCap(std::int32_t cap);
    std::int32_t lineJoin() const { return m_lineJoin; }
    void setLineJoin(std::int32_t join);
    const std::shared_ptr<MNLineDashDescriptor>& lineDashDescriptor() const { return m_lineDashDescriptor; }
    // A null descriptor means no dashes and leaves the key out of the archive.
    void setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor);
    // Brush mode takes precedence: a path whose mode is stroke still answers false while it is in
    // brush mode.
    bool isInStrokePathMode() const { return m_pathMode == kPathModeStroke && !isInBrushMode(); }
    // Filled only from archives that hold the automaticallyClosePath key, or by the setter below.
    // encodeWithCoder does not write it back.
    bool legacyAutomaticallyClosePath() const { return m_legacyAutomaticallyClosePath; }
    void setLegacyAutomaticallyClosePath(bool close) { m_legacyAutomaticallyClosePath = close; }

    // --- Geometry
    std::shared_ptr<MNPathDescriptor> constructPath() const;
    // Static, so it works on any list of elements, including ones that belong to no path.
    static platform::Path convertPathElementsToPathRef(const ElementList& elements);
    // Every list edit and pathElementHasBeenChanged call this once the change is in place. New
    // code that alters elements or geometry settings has to do the same, or cached results go
    // stale.
    void markContentAsDirty() override;
    bool supportsPathDescriptor() const override { return true; }
    platform::Rect untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform& transform) const override;
    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    platform::Rect
    transformedMaskRectForControlPointsWithAdditionalSuperTransform(const OptionalTransform& transform) const override;
    platform::Rect boundsOfUntransformedPathElements() const;
    platform::Point centerOfPath() const;
    platform::Size scaleFactorsForUserPresentation() const override;
    // The same in both modes, whereas hasAnyContentToPreview asks for three elements when filling.
    std::int64_t minimumPathComponents() const { return 2; }
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> snappingGeometry() const override;
    std::optional<std::vector<std::shared_ptr<MNBaseSnappingGeometry>>>
    snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(
        MNDocumentCanvasViewServices& canvas, const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) const override;
    // The bases declare this method in a const and a non-const form, and both have to be
    // overridden.
    std::optional<std::vector<std::shared_ptr<MNBaseSnappingGeometry>>>
    snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(
        MNDocumentCanvasViewServices& canvas, const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override
    {
        // The cast to const selects the other overload. A plain call would pick this non-const one
        // again and recurse without end.
        return std::as_const(*this).snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(canvas, handle);
    }

    // --- Conversion
    void convertFromPath(const platform::Path& path);
    void realignPointsToStartAtBoundsOriginAndTransformAccordingly();

    // --- Offset: where every point goes when the filled outline grows by `distance` canvas
    // units (none for a stroked path), and applying it through the undoable setters.
    struct OffsetEntry {
        // The points are optional one by one, so an entry can move some of an element's points and
        // say nothing about the others.
        std::optional<platform::Point> relativePosition;
        std::optional<platform::Point> controlPoint1;
        std::optional<platform::Point> controlPoint2;
    };
    using OffsetMap = std::vector<std::pair<ElementPointer, OffsetEntry>>;
    // Only computes the new places and changes nothing, which lets a caller look at the result
    // first. Test the optional before reading the map.
    std::optional<OffsetMap> elementToNewCoordinatesMapForOffsetDeltaReversedDirection(double distance,
                                                                                       bool reversedDirection) const;
    void offsetAllPathElementsByDeltaReversedDirection(double distance, bool reversedDirection);

    // --- SVG import
    void importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                       MNSVGImporter& importer) override;
    void parseAndGeneratePathFromSVGElementWithSVGImporter(const platform::XMLElement& element, MNSVGImporter& importer);
    // One command record: its letter as written and its number strings.
    struct SVGCommandRecord {
        // The case of the letter must survive, because in SVG path data a capital letter means
        // absolute coordinates and a small letter relative ones.
        std::string command;
        // Still text at this stage; turning it into numbers is left to the code that consumes the
        // records.
        std::vector<std::string> components;
    };
    // Splits path data into records, implicit repeats expanded. False (and `records` partial)
    // when the data is beyond the import's limits.
    static bool tokenizeSVGPathData(const std::string& data, std::vector<SVGCommandRecord>& records,
                                    std::string* failure = nullptr);
    // Expects records in drawing order, because relative SVG commands start from the point where
    // the previous command ended.
    void generatePathElementsFromCommandAndComponentDictionariesWithSVGImporter(
        const std::vector<SVGCommandRecord>& records, MNSVGImporter& importer);
    // The SVG grammar gives each command letter a fixed argument count, such as 2 for L, 6 for C,
    // 7 for A and none for Z. Twelve numbers after a single C therefore mean two curves.
    static std::int64_t expectedNumberOfComponentsForCommand(const std::string& command);
    void parseAndGeneratePolylineFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                               MNSVGImporter& importer);
    void accomodateFinalSVGScaleWithSVGImporter(double scale, MNSVGImporter& importer) override;

    // --- SVG arcs
    struct ArcCurve {
        platform::Point c1, c2, p;
    };
    struct ArcCenter {
        double centerx = 0, centery = 0, ang1 = 0, ang2 = 0;
    };
    ElementList generatePathForArcCommandWithSVGImporter(const SVGCommandRecord& command, MNSVGImporter& importer);
    // The result is a list because a single cubic curve only approximates an elliptical arc, with
    // an error that grows quickly with the angle, so longer arcs need several pieces. Test the
    // optional before using the curves.
    static std::optional<std::vector<ArcCurve>> arcToBezierspxpycxcyrxryxAxisRotationlargeArcFlagsweepFlag(
        double px, double py, double cx, double cy, double rx, double ry, double xAxisRotation, bool largeArcFlag,
        bool sweepFlag);
    // Sine and cosine of the rotation come in ready-made, so one computed pair can serve this
    // helper and the ellipse mapping below. Note the order: sinphi comes before cosphi here and
    // after it there. Both are doubles, so the compiler does not notice a swap.
    static ArcCenter getArcCenterpxpycxcyrxrylargeArcFlagsweepFlagsinphicosphipxppyp(
        double px, double py, double cx, double cy, double rx, double ry, bool largeArcFlag, bool sweepFlag,
        double sinphi, double cosphi, double pxp, double pyp);
    static ArcCurve approxUnitArcAng1ang2(double ang1, double ang2);
    static double vectorAngleuxuyvxvy(double ux, double uy, double vx, double vy);
    // Takes cosphi before sinphi, the reverse of the centre helper above.
    static platform::Point mapToEllipsexyrxrycosphisinphicenterxcentery(double x, double y, double rx, double ry,
                                                                       double cosphi, double sinphi, double centerx,
                                                                       double centery);

    // --- Lifecycle and canvas
    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other) override;
    // Only centres the path on the preferred bounds and keeps its size. The container argument is
    // not used.
    void setStandardSizeOfObjectForContainerWithPreferredBounds(const std::shared_ptr<MNObjectsContainer>& container,
                                                                const platform::Rect& preferredBounds) override;
    std::string displayName() const override;
    // Computes the answer afresh from the mode and the element count, while the stored flag
    // remembers the last known answer.
    bool hasAnyContentToPreview() const override;
    // Call this after a change to the mode or the element count. It announces the property only
    // when the answer differs from the stored flag.
    void updateHasAnyContentToPreview();
    static bool supportsEffectScaling() { return false; }
    // Answers through the static function, so the class and its instances cannot disagree.
    bool classSupportsEffectScaling() const override { return supportsEffectScaling(); }
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    // Reports the elements as removed to the change manager but keeps them in the list.
    void objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner) override;
    // Also drops the cached tool list, so it is built again the next time it is needed.
    void willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;

    // Outside the single-object tool mode the base class's frame handles are returned, inside it
    // the handles of all elements in list order.
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    // Handles whose identifier starts with a digit go to the elements, all others to the base
    // class. Handle identifiers of the frame must therefore not begin with a digit.
    void handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier) override;

    // --- Inspector
    platform::ValueArray customPropertyEditDictionaries() const override;
    platform::ValueDictionary
    customPropertyEditDictionaryForPathIncludingPathEditButtonWithValuesTarget(bool includingPathEditButton,
                                                                              const std::shared_ptr<platform::Object>& target) const;

    // --- Handles in point editing and the point inspector
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void selectedHandlesDidChange(const HandleList& selectedHandles) override;
    bool showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(MNDocumentCanvasViewServices& canvas,
                                                                     bool* evenIfCursorIsNotInCanvasView) override;
    // The distinct elements of the canvas's selected handles of this path.
    std::optional<platform::ValueArray>
    objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<platform::ValueArray>
    customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas) override;

    // --- Point-editing tools mode (mode 0)
    using Tool = MNDocumentCanvasViewSingleObjectToolsModeProtocol::Tool;
    using ToolList = std::vector<Tool>;
    using Layer = MNDocumentCanvasViewSingleObjectToolsModeProtocol::Layer;
    using EventInformation = MNDocumentCanvasViewSingleObjectToolsModeProtocol::EventInformation;
    // Proposed mouse-down actions.
    enum ProposedAction : std::int32_t {
        // Zero matches the initial value of proposedMouseDownAction, so a fresh path proposes
        // nothing. That field is a plain 32-bit integer, so keep the numbers explicit.
        ActionNone = 0,
        ActionPrepend = 1,
        ActionAppend = 2,
        ActionInsert = 3,
        ActionNewSubPath = 4,
        ActionRemove = 5,
        ActionSelect = 6,
        ActionDeselect = 7,
        ActionCornerOrSmooth = 8,
        ActionFreehand = 9,
    };
    // Screen distances of the tools, divided by the zoom factor in use.
    static constexpr double kInsertDistance = 10;
    // With the division by zoom, a value of 10 covers 5 canvas units at zoom 2 and 20 at zoom 0.5,
    // and so keeps its size on screen.
    static constexpr double kBrushRadius = 10;
    static constexpr double kStraightBackDistance = 4;
    static constexpr double kCornerDistance = 10;
    static constexpr double kFreehandTolerance = 15;
    static constexpr double kFreehandJoinDistance = 10;

    std::int32_t singleObjectToolsMode() const override { return 0; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override
    {
        // The qualified call is required: an unqualified one would reach this override again and
        // never return.
        return MNBaseAffineTransformRectObject::objectsContainer();
    }
    std::shared_ptr<MNBaseObject> objectToSelectWhenEnteringSingleObjectToolsMode() const override;
    // A click on the selected path, without a drag, edits its points again.
    using MNBaseAffineTransformRectObject::selectedObjectHasBeenClickedInCanvasButNotMovedInCanvas;
    // The using declaration above keeps the base class's other overloads of this name visible,
    // which this override would otherwise hide.
    void selectedObjectHasBeenClickedInCanvasButNotMovedInCanvas(MNDocumentCanvasViewServices& canvas) override;
    bool respondsToSetIsInSingleObjectToolMode() const override { return true; }
    // Forwards to the base implementation by qualified name, so the protocol's call ends up in the
    // same state as the base class's own.
    void setIsInSingleObjectToolMode(bool yes) override { MNBaseAffineTransformRectObject::setIsInSingleObjectToolMode(yes); }
    std::optional<MNBaseObjectSet> objectsToDisplayTransparentDuringSingleObjectsToolsMode() const override;
    // A path with no element or just one has no segment to show, so it opens straight into
    // drawing. From two elements on the answer is a definite false, not an empty optional.
    std::optional<bool> shouldAutomaticallyEnterSingleObjectToolMode() const override { return m_pathElements.size() < 2; }
    std::optional<std::string> toolIdentifierToSelectFirst() const override;
    // Returns a copy of the cached list, so the caller's list stays valid when the cache is reset.
    std::optional<ToolList> availableTools() override { return pathTools(); }
    // The tool list, built once per tools mode.
    const ToolList& pathTools();
    // The cached tool with that identifier, or none.
    Tool availableToolWithIdentifier(const std::string& identifier);
    std::optional<platform::ValueArray> availableToolActions() const override;
    void willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    bool findProposedMouseDownActionWithToolToPointWithModifiersOnLayerInCanvas(const Tool& tool, platform::Point point,
                                                                                std::uint64_t modifiers,
                                                                                const Layer& layer,
                                                                                MNDocumentCanvasViewServices& canvas);
    std::optional<bool> mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool& tool, platform::Point point, std::uint64_t modifiers, const Layer& layer, MNDocumentCanvasViewServices& canvas,
        const EventInformation& info) override;
    std::optional<bool> mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
        const Tool& tool, platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
        MNDocumentCanvasViewServices& canvas, const EventInformation& info) override;
    std::optional<bool> mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool& tool, platform::Point fromPoint, platform::Point toPoint, std::uint64_t modifiers, const Layer& layer,
        MNDocumentCanvasViewServices& canvas, const EventInformation& info) override;
    std::optional<bool> mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool& tool, platform::Point point, std::uint64_t modifiers, const Layer& layer, MNDocumentCanvasViewServices& canvas,
        const EventInformation& info) override;
    std::optional<bool> mouseExitedCanvasWithToolInCanvas(const Tool& tool, MNDocumentCanvasViewServices& canvas) override;

    // --- Keys
    std::optional<bool> arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(const Tool& tool,
                                                                                           platform::Point direction,
                                                                                           std::uint64_t modifiers,
                                                                                           MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> deleteKeyPressedWithToolInCanvas(const Tool& tool, MNDocumentCanvasViewServices& canvas) override;

    // --- Element searches
    // Elements whose anchor lies within radius / (larger scale factor) of the local point, in
    // list order.
    ElementList elementsAtPointWithRadius(platform::Point point, float radius) const;
    // The element whose segment, mapped by the transform, passes nearest to the point; the
    // nearest point (transformed space) and its arc-length fraction along the segment.
    ElementPointer nearestPathElementToPointClosestPointOnElementUsingTransformWithClosestTOnPath(
        platform::Point point, platform::Point* closestPoint, const platform::AffineTransform& transform,
        float* closestT) const;

    // --- Tool actions (each one undo step)
    void makeSymetrical();
    void simplifyPath();
    void flipPathHorizontal();
    void flipPathVertical();
    // These four wrappers exist because actions are registered by name without arguments.
    // Clockwise is the positive direction, and the work is done in rotateByDegrees.
    void rotate90CW() { rotateByDegrees(90); }
    void rotate90CCW() { rotateByDegrees(-90); }
    void rotate45CW() { rotateByDegrees(45); }
    void rotate45CCW() { rotateByDegrees(-45); }
    void rotateByDegrees(float degrees);

    // --- Freehand drawing
    void addPointToCurrentFreehandPoints(platform::Point point);
    void doneDrawingFreehandCurveAndGeneratePathElementsInCanvas(bool generate, MNDocumentCanvasViewServices& canvas);
    static ElementList pathElementsFromCurveFittingPathsHelperFunction(const std::vector<platform::Point>& curves);
    void appendPathElementsForPointsFromCurveFittingPathsHelperFunctionCombineFirstAndLastPointCombineWithFirstOrLastPointsOfOtherRunsWithMaximumDistance(
        const std::vector<platform::Point>& curves, bool combineFirstAndLastPoint, bool combineWithOtherRuns,
        double maximumDistance);
    // Static and without access to a path, so the result still has to be put into one through the
    // list methods.
    static ElementList reversePointsFromCurveFittingPathHelperFunction(const ElementList& elements);

    // --- Canvas overlay
    bool needsCanvasOverlayInCanvasView(MNDocumentCanvasViewServices& canvas) override;
    // Drawn in canvas space: the overlay maps the path's points itself.
    std::shared_ptr<MNObjectsContainer> canvasOverlayObjectsContainer() const override { return objectsContainer(); }
    void drawOverlayInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& canvas) override;
    void drawOverlayBackgroundInContext(MNBaseDrawingContext& context,
                                                                      MNDocumentCanvasViewServices& canvas,
                                                                      const platform::Rect& bounds) override;

    // --- Tool state of the point-editing tools (read and written by those tools)
    bool isCurrentlyApplyingTools = false;
    // Held weakly, like the other element references below, so tool state does not keep a removed
    // element alive. Lock it and test for null before use.
    std::weak_ptr<MNPathObjectPathElement> justAddedPathElement;
    std::int32_t proposedMouseDownAction = 0;
    platform::Point insertionPointForElement;
    double insertTOnInsertElement = 0;
    std::weak_ptr<MNPathObjectPathElement> insertionElement;
    // Both coordinates hold the marker value while no point is pending, because (0, 0) is a valid
    // point. Initialisation sets the same marker again.
    platform::Point appendPointForNewElement{kNoPendingPoint, kNoPendingPoint};
    platform::Point selectionPointForRemovePoints;
    platform::Point selectionPointForSelectPoints;
    platform::Point selectionPointForDeselectPoints;
    std::weak_ptr<MNPathObjectPathElement> bezierPointsCorrectionElement;
    std::vector<platform::Point> currentFreehandPointsToAddToPathElements;
    // Empty means not built yet. It is reset in teardown and on removal from the container, so do
    // not keep a reference into the list across those calls.
    std::optional<ToolList> cachedAvailableTools;
    // Weak, so the path does not keep the canvas view alive, and cleared in teardown.
    std::weak_ptr<MNDocumentCanvasViewServices> canvasViewForSingleToolsMode;

private:
    // Call before changing the list; it records the state at the time of the call.
    void registerUndoOfElementList();
    // Needs a call with did false before the insertion and one with did true after it. The same
    // goes for the removal variant.
    void reportElementAdded(const ElementPointer& element, bool did);
    void reportElementRemoved(const ElementPointer& element, bool did);
    void storeElementList(ElementList elements);
    platform::ValueArray boxedElements() const;

    // Holds no null pointers, and list order is drawing order. Elements carry a link to this path
    // and a run number that must agree with their place here, so outside initialisation, decoding
    // and teardown it is changed only through the element list methods.
    ElementList m_pathElements;
    std::int32_t m_pathMode = kPathModeStroke;
    float m_strokeLineWidth = kDefaultStrokeLineWidth;
    // Cap and join are limited to 0 through 2 when decoded.
    std::int32_t m_lineCap = 0;
    // Starts at 1 for new paths, while archives without the key load as 0.
    std::int32_t m_lineJoin = 1;
    std::shared_ptr<MNLineDashDescriptor> m_lineDashDescriptor;
    bool m_legacyAutomaticallyClosePath = false;
    // The answer last announced or loaded, kept so that updateHasAnyContentToPreview can detect a
    // change.
    bool m_hasAnyContentToPreview = false;
    // Mutable so that const geometry queries can store their result. Released in teardown.
    mutable std::shared_ptr<MNPathDescriptor> m_cachedConstructedPathDescriptor;
    mutable platform::Rect m_cachedUntransformedMaskRect = platform::Rect::null();
};
