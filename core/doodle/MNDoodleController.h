#pragma once

// The model and controller of the doodle mode (single-object tools mode 10): a person sketches on
// one canvas with brush tools. It owns the ordered layers, the registered tools and an undo
// manager of its own (the window answers it as its undo manager while the mode lasts, so Undo
// and Redo act on doodle steps). The canvas routes pointer, wheel and key input, handle moves,
// the overlay and the inspector's questions to it; it forwards them to the current tool.
//
// Invariants: every layer in `layers` has this controller and its position as index;
// `selectedLayer` is null or one of `layers`.
//
// A tool stroke runs between beginApplyingToolToStrokePath... and
// endApplyingToolToStrokePathAndCleanup: one "Doodle" undo group with live updates on, so layer
// changes during the stroke only mark layers dirty and the rebuild runs once at the end.
//
// Observable keys: "layers", "selectedLayer", "availableTools", "availableToolActions",
// "customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas".
//
// A finished pen or eraser stroke waits (post-altering mode): drawn in red, the inspector shows
// Apply, Discard and its refinements, its corners can distort it; Apply (the button, Return, the
// pencil side tap, the next stroke, Done) hands it to its tool, Escape drops it. Entering and
// leaving the mode are undo steps that bring the stroke back with its settings.
//
// Sources: MNDoodleController.cpp (layers, rebuilds, undo, tools), _Canvas.cpp (input, the
// mode, handles, overlay), _PostAltering.cpp (the waiting stroke), _Serialize.cpp (the layer
// archive and the drag payload). Main thread only.

#include "core/doodle/MNDoodleControllerBaseTool.h"
#include "core/doodle/MNDoodleControllerInProgressBrush.h"
#include "core/doodle/MNDoodleControllerLayer.h"
#include "core/modelbase/MNDocumentCanvasViewCanvasOverlayProvider.h"
#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/modelbase/MNObjectCollections.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/KeyValueObserving.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNDoodleController;

class MNDoodleControllerDelegate {
public:
    virtual ~MNDoodleControllerDelegate() = default;
    virtual void layerHasBeenChangedIsCurrentlyDoingLiveUpdates(const MNDoodleControllerLayerPointer&, bool) {}
    virtual void didChangeIsInInProgressBrushToShowInPostAlteringMode(MNDoodleController&) {}
    virtual void selectedHandleDidChangeInDoodleController(MNDoodleController&) {}
};

class MNDoodleController : public platform::Object,
                           public MNDoodleControllerInProgressBrushDelegate,
                           public MNDocumentCanvasViewSingleObjectToolsModeProtocol,
                           public MNDocumentCanvasViewHandleProvider,
                           public MNDocumentCanvasViewCanvasOverlayProvider {
public:
    using ToolPointer = std::shared_ptr<MNDoodleControllerBaseTool>;
    using ToolList = std::vector<ToolPointer>;

    static constexpr const char* kUndoGroupLabel = "Doodle";
    // Limits of a layer file (outside input).
    static constexpr std::size_t kMaximumLayersInFile = 1000;
    static constexpr std::size_t kMaximumRunsInFile = 100000;
    static constexpr std::size_t kMaximumPointsInFile = 10000000;
    static constexpr const char* kLayersFileExtension = "mondrelDoodleLayers";
    // The error domain of unreadable layer files.
    static constexpr const char* kErrorDomain = "MNDoodleControllerErrorDomain";

    MNDoodleController() = default;
    ~MNDoodleController() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // One new, selected, empty layer; the registered tools; an empty undo history.
    static std::shared_ptr<MNDoodleController>
    initWithObjectsContainerAndDocumentCanvasView(const std::shared_ptr<MNObjectsContainer>& container,
                                                  const std::shared_ptr<MNDocumentCanvasViewServices>& canvasView);
    void teardown() override;
    // One "Doodle" step: a single new empty layer, no source objects.
    void reset();

    std::shared_ptr<MNDocumentCanvasViewServices> canvasView() const { return m_canvasView.lock(); }
    const std::shared_ptr<platform::UndoManager>& undoManager() const { return m_undoManager; }
    const MNBaseObjectList& usedObjectsToCreateInitialLayersAndPaths() const
    {
        return m_usedObjectsToCreateInitialLayersAndPaths;
    }
    // A random number drawn per controller that layer drags carry to find their way home.
    std::int64_t dragToken() const { return m_dragToken; }

    // Whether a doodle can start from these objects: not empty, all of one canvas, each drawn as
    // pure path planes. Asked of the objects' floor (below it nothing can answer: NO).
    static bool canStartDoodleFromObjects(const MNBaseObjectList& objects);
    // One layer per object whose rendering has path planes, its region the object's outline; the
    // doodle's history starts after it. Call once, right after creating the controller.
    void fillInitialRunsFromObjects(const MNBaseObjectList& objects);
    // What only the floor of objects can do for the doodle, registered when that library loads.
    struct ObjectsAdaptor {
        std::function<bool(const MNBaseObjectList&)> canStartFromObjects;
        std::function<MNDoodleControllerLayerList(const std::shared_ptr<MNDoodleController>&, const MNBaseObjectList&)>
            layersFromObjects;
    };
    static void setObjectsAdaptor(ObjectsAdaptor adaptor);
    // Whether Done must ask about the objects the doodle was started from.
    bool hasAnyOldObjectsToRemoveOrTransferStyles() const { return !m_usedObjectsToCreateInitialLayersAndPaths.empty(); }
    // Applies an outstanding brush, then turns the layers into document objects through the
    // object maker and answers the new top-level objects (added, selected). Path objects, groups
    // and fills live floors above the doodle, so the floor that makes them registers the maker
    // when the library loads; without one nothing is created.
    MNBaseObjectList createMondrelObjectsFromLayersAndTransferStylesFromObjectsUsedToCreateAndDeleteObjectsUsedToCreateDoodle(
        bool transferStyles, bool deleteObjectsUsed);
    using ObjectMaker = std::function<MNBaseObjectList(MNDoodleController&, bool transferStyles, bool deleteObjectsUsed)>;
    static void setObjectMaker(ObjectMaker maker);

    // --- Layers (undoable ones are one step each)
    const MNDoodleControllerLayerList& layers() const { return m_layers; }
    void setLayers(const MNDoodleControllerLayerList& layers);
    void addLayer(const MNDoodleControllerLayerPointer& layer);
    void removeLayer(const MNDoodleControllerLayerPointer& layer);
    void reorderLayerToIndex(const MNDoodleControllerLayerPointer& layer, std::int64_t index);
    const MNDoodleControllerLayerPointer& selectedLayer() const { return m_selectedLayer; }
    void setSelectedLayer(const MNDoodleControllerLayerPointer& layer);
    bool canSelectLayer(const MNDoodleControllerLayerPointer& layer) const { return layer && layer->enabled(); }
    void validateSelectedLayerForChangedLayers();
    bool anyLayerHasAnyContent() const;
    // Null while a layer is selected.
    std::optional<std::string> localizedPlaceholderStringForNoSelectedLayer() const;

    // --- Changes and rebuilds
    void layerHasBeenChanged(const MNDoodleControllerLayerPointer& layer);
    void layersHaveBeenChanged();
    void selectedLayerHasBeenChanged();
    void rebuildAllLayersSynchronouslyIfNecessary(bool force = false);
    void forceRebuild() { rebuildAllLayersSynchronouslyIfNecessary(true); }
    void rebuildForAllLayersSynchronouslyIfNotInLiveUpdates();
    void beginLiveUpdates() { m_isDoingLiveUpdates = true; }
    void endLiveUpdates();
    bool isDoingLiveUpdates() const { return m_isDoingLiveUpdates; }
    // How many layer rebuilds ran (tests and benchmarks count them).
    std::uint64_t rebuildCount() const { return m_rebuildCount; }

    // --- Delegates (held weakly, each once)
    void addDelegate(const std::shared_ptr<MNDoodleControllerDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNDoodleControllerDelegate>& delegate);
    void makeDelegatesPerform(const std::function<void(MNDoodleControllerDelegate&)>& call);

    // --- Undo
    void beginUndoGrouping();
    void endUndoGrouping();

    // --- Tools
    const ToolList& tools() const { return m_tools; }
    const ToolPointer& currentTool() const { return m_currentTool; }
    const ToolPointer& previousTool() const { return m_previousTool; }
    void setCurrentTool(ToolPointer tool); // by value: callers pass the previous tool itself
    ToolPointer toolWithIdentifier(std::string_view identifier) const;
    void beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath(platform::Point point,
                                                                                      bool registerUndo);
    void endApplyingToolToStrokePathAndCleanup();
    void drawCurrentToolInContext(MNBaseDrawingContext& context);
    platform::Point lastMouseMovedOrDraggedToPoint() const { return m_lastMouseMovedOrDraggedToPoint; }
    const EventInformation& lastMouseMovedOrDraggedEventInformation() const { return m_lastMouseMovedOrDraggedEventInformation; }
    bool mouseIsDown() const { return m_mouseIsDown; }
    const std::optional<std::vector<platform::Point>>& mouseDraggedPoints() const { return m_mouseDraggedPoints; }
    std::optional<platform::Point> lastDragPoint() const;
    platform::Point approximateDragDirection() const;
    static bool isNoPosition(platform::Point point);

    // --- Post-altering brush (_PostAltering.cpp)
    using ApplyAction = std::function<void(const MNDoodleControllerInProgressBrushPointer&)>;
    void enterAlteringModeForInProgressBrushAndCallActionOnToolToApply(const MNDoodleControllerInProgressBrushPointer& brush,
                                                                       ApplyAction action);
    void discardCurrentAlteringModeForInProgressBrush();
    // Applies a waiting brush through its tool's action, then drops it; false when none waited.
    bool autoApplyInProgressBrushIfOutstandingBrushIsAvailable();
    // One undo step each (undo brings a dropped or applied brush back).
    void setInProgressBrushToShowInPostAlteringMode(const MNDoodleControllerInProgressBrushPointer& brush);
    const MNDoodleControllerInProgressBrushPointer& inProgressBrushToShowInPostAlteringMode() const
    {
        return m_inProgressBrushToShowInPostAlteringMode;
    }
    bool isInInProgressBrushToShowInPostAlteringMode() const { return m_inProgressBrushToShowInPostAlteringMode != nullptr; }
    void drawCurrentInProgressBrushForAlteringModeInContext(MNBaseDrawingContext& context);
    platform::ValueArray propertyEditDictionariesToUseForInProgressBrushInAlteringMode() const;
    void applyInProgressBrush() { autoApplyInProgressBrushIfOutstandingBrushIsAvailable(); }
    void cancelInProgressBrush() { discardCurrentAlteringModeForInProgressBrush(); }
    void configurationOfInProgressBrushHasBeenChanged(MNDoodleControllerInProgressBrush& brush) override;

    // --- Layer archive (outside input)
    std::optional<platform::ValueData> dataForLayers() const;
    // Reads layers written by dataForLayers (allow-list and limits); on success they replace the
    // current ones in one undo step. On failure the layers stay as they were.
    platform::Result<void> restoreLayersAndRecalculateLiveUpdatesWithData(const platform::ValueData& data);
    static platform::Result<MNDoodleControllerLayerList> layersFromData(const platform::ValueData& data);
    // The drag payload's owner: true when the token is this controller's.
    bool isOwnDragToken(const platform::Value& token) const;

    // --- Tools mode
    std::int32_t singleObjectToolsMode() const override { return kModeDoodle; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override { return m_objectsContainer; }
    void willCloseDocumentAndApplyAnyOutstandingEditsAndExitSingleObjectsToolsModeIfNecessary(
        MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> normalEditFunctionsShouldBeEnabled() const override { return false; }
    std::shared_ptr<platform::UndoManager> undoManagerForSingleObjectToolMode() const override { return m_undoManager; }
    std::optional<std::vector<Tool>> availableTools() override;
    std::optional<std::string> toolIdentifierToSelectFirst() const override { return std::string("Pen"); }
    void currentToolHasBeenChanged() override;
    std::optional<platform::ValueArray> availableToolActions() const override { return platform::ValueArray(); }
    std::optional<platform::ValueArray>
    customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
        const Tool& tool, platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
        MNDocumentCanvasViewServices& canvas, const EventInformation& information) override;
    std::optional<bool> mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool& tool, platform::Point from, platform::Point to, std::uint64_t modifiers, const Layer& layer,
        MNDocumentCanvasViewServices& canvas, const EventInformation& information) override;
    std::optional<bool> mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool& tool, platform::Point point, std::uint64_t modifiers, const Layer& layer,
        MNDocumentCanvasViewServices& canvas, const EventInformation& information) override;
    std::optional<bool> mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool& tool, platform::Point point, std::uint64_t modifiers, const Layer& layer,
        MNDocumentCanvasViewServices& canvas, const EventInformation& information) override;
    std::optional<bool> mouseExitedCanvasWithToolInCanvas(const Tool& tool, MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> scrollWheelChangedWithToolInCanvasWithDeltaWithModifiers(const Tool& tool,
                                                                                 MNDocumentCanvasViewServices& canvas,
                                                                                 platform::Point delta,
                                                                                 std::uint64_t modifiers) override;
    std::optional<bool> pencilSideTappedInCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> keyPressedWithToolWithModifiersInCanvas(const std::string& key, const Tool& tool,
                                                                std::uint64_t modifiers,
                                                                MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> deleteKeyPressedWithToolInCanvas(const Tool&, MNDocumentCanvasViewServices&) override { return true; }
    std::optional<bool> escKeyPressedInCanvas(MNDocumentCanvasViewServices& canvas) override;

    // --- Handles
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::shared_ptr<MNObjectsContainer> objectsContainerToAssociateHandlesWith() const override { return m_objectsContainer; }
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void selectedHandlesDidChange(const HandleList& selectedHandles) override;
    void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    bool showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(MNDocumentCanvasViewServices& canvas,
                                                                     bool* evenIfCursorIsNotInCanvasView) override;

    // --- Overlay
    bool needsCanvasOverlayInCanvasView(MNDocumentCanvasViewServices&) override { return true; }
    void drawOverlayBackgroundInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& view,
                                        const platform::Rect& contextBounds) override;
    void drawOverlayInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& view) override;
    std::shared_ptr<MNObjectsContainer> canvasOverlayObjectsContainer() const override { return m_objectsContainer; }


private:
    std::shared_ptr<MNDoodleController> self();
    void registerUndoOfLayers();
    void setNoPosition();
    void initTools();
    void teardownTools();
    void announceInspectorContentChange();
    bool isHandleLayer(const Layer& layer, MNDocumentCanvasViewServices& canvas) const;

    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::weak_ptr<MNDocumentCanvasViewServices> m_canvasView;
    std::shared_ptr<platform::UndoManager> m_undoManager;
    std::vector<std::weak_ptr<MNDoodleControllerDelegate>> m_delegates;
    MNDoodleControllerLayerList m_layers;
    MNDoodleControllerLayerPointer m_selectedLayer;
    bool m_isDoingLiveUpdates = false;
    bool m_rebuildAfterLiveUpdatesEnded = false;
    platform::Point m_lastMouseMovedOrDraggedToPoint{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    EventInformation m_lastMouseMovedOrDraggedEventInformation;
    bool m_mouseIsDown = false;
    MNBaseObjectList m_usedObjectsToCreateInitialLayersAndPaths;
    ToolList m_tools;
    ToolPointer m_currentTool;
    ToolPointer m_previousTool;
    std::vector<platform::ObservationToken> m_currentToolObservations;
    std::optional<std::vector<platform::Point>> m_mouseDraggedPoints;
    std::int64_t m_dragToken = 0;
    std::uint64_t m_rebuildCount = 0;
    MNDoodleControllerInProgressBrushPointer m_inProgressBrushToShowInPostAlteringMode;
    ApplyAction m_actionToCallOnToolToApplyInProgressBrushInPostAlteringMode;
    platform::ObservationToken m_inProgressBrushObservation;
};

using MNDoodleControllerPointer = std::shared_ptr<MNDoodleController>;
