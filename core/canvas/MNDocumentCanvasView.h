#pragma once

// The document editor view: one document, every enabled canvas of it shown side by side through
// its own objects container layer (which owns the canvas's screen compositor), all in one
// scrollable space. It keeps the active and the directly selected canvas, places the canvases
// for the zoom, converts points, keeps its delegates and follows the document's changes as one
// of its delegates.
//
// Spaces: view and root layer (y up, root point = view point + scroll offset); container-layer
// space (the canvases' document positions times the zoom), in which every objects container
// layer has its frame; container-layers-container space (container-layer space divided by the
// zoom, the document's own unzoomed layout).
//
// Events, selection, handles, highlights, focus mode, modifiers help and drops hang on this
// class through the hooks below; each fills its hooks in place. The model's placement code
// asks the view the questions of the first block, which model tests answer with fixed values.

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/model/MNDocumentDelegate.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNObjectCollections.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNAcceleratedContextViewBaseLayer;
class MNDocumentCanvasViewBackgroundLayer;
class MNDocument;
class MNDocumentCanvasViewDelegate;
class MNObjectsContainer;
class MNDocumentCanvasViewObjectsContainerLayer;
class MNDocumentCanvasViewHandle;
class MNDocumentCanvasViewHandleLayer;
class MNDocumentCanvasViewHandleProvider;
class MNBaseSnappingDisplayGeometry;
namespace platform {
class Timer;
}
class MNCanvasTextInputClient;
class MNDocumentCanvasViewEventInformation;
struct MNDocumentCanvasViewInputEvent;
class MNDocumentCanvasViewSelectionRectLayer;
class MNDocumentCanvasViewObjectHighlightLayer;
class MNDocumentCanvasViewModifiersHelp;
class MNBaseSnappingGeometry;
class MNDocumentCanvasViewSingleObjectTool;
class MNDocumentCanvasViewSingleObjectToolsModeProtocol;
class MNDocumentCanvasViewBaseExternalCustomLayer;
namespace platform {
class Clipboard;
}
class MNDocumentCanvasViewCanvasOverlayProvider;
class MNObjectsContainerRulerGuide;
class QMenu;

using MNSnappingDisplayGeometryList = MNDocumentCanvasViewServices::SnappingDisplayGeometryList;

extern const char* const MNDocumentCanvasView_ShouldSelectObjectsNotification;

class MNDocumentCanvasView : public MNAcceleratedContextView,
                             public MNDocumentDelegate,
                             public MNDocumentCanvasViewServices
{
public:
    static constexpr double kBackgroundLayerZOrder = -100;
    static constexpr double kObjectContainerLayersZOrder = 0;
    static constexpr double kExternalCustomLayersZOrder = 1000;

    struct EdgeInsets {
        float top = 0, bottom = 0, left = 0, right = 0;
        friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    };

    MNDocumentCanvasView() = default;
    ~MNDocumentCanvasView() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDocumentCanvasView> create(platform::Size frameSize);
    void initWithFrame(platform::Size frameSize) override;
    void teardown() override;

    // --- What the model's placement and editing code asks
    // The layer that shows the canvas, or none when the view does not show it.
    virtual std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
    objectsContainerLayerForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) const;
    bool isInFocusMode() const override { return m_isInFocusMode; }
    MNBaseObjectList rootLevelObjectsForFocusMode() const override;
    MNBaseObjectList selectedObjects() const override { return m_selectedObjects; }
    // The pointer in view coordinates; (0, 0) when it is outside the view.
    platform::Point currentMousePositionOutsideOfEventStream() const override { return m_currentMousePosition; }
    // Screen points per canvas point.
    double zoomFactor() const override { return m_zoomFactor; }
    // While one object is edited with its own tools.
    bool isInSingleObjectToolMode() const override { return m_isInSingleObjectToolMode; }
    std::shared_ptr<MNObjectsContainer> activeObjectsContainer() const override { return m_activeObjectsContainer; }
    MNBaseObjectList presentedObjectsFromActiveObjectsContainer() const override;
    // Hands the display geometry of the current drag step to the layer of the canvas, which
    // draws it over the objects; none clears it.
    void displaySnappingGeometryInObjectsContainer(const std::optional<MNSnappingDisplayGeometryList>& geometry,
                                                  const std::shared_ptr<MNObjectsContainer>& container) override;
    // The canvas's layer, seen as the model's placement code needs it.
    std::shared_ptr<MNObjectsContainerPresentation>
    presentationOfObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) const override;
    void needsRedisplay() override { MNAcceleratedContextView::needsRedisplay(); }
    std::shared_ptr<MNDocumentCanvasViewServices> sharedServices() override
    {
        return std::static_pointer_cast<MNDocumentCanvasView>(weak_from_this().lock());
    }

    // --- Handles
    // The handle with this identifier for this provider; made (identifier, provider and view
    // set) and registered when there is none. Fields set on it persist across calls.
    std::shared_ptr<MNDocumentCanvasViewHandle>
    handleForIdentifierForObject(const std::string& identifier,
                                 const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object) override;
    // The existing handle or none; nothing is made.
    std::shared_ptr<MNDocumentCanvasViewHandle>
    findHandleForIdentifierForObject(const std::string& identifier,
                                     const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object) const override;
    // Every handle alive, in creation order.
    const HandleList& currentHandles() const override { return m_currentHandles; }
    // The first current handle of the provider whose user data equals the value.
    std::shared_ptr<MNDocumentCanvasViewHandle>
    findHandleForUserDataForObject(const platform::Value& userData,
                                   const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object) const;
    const HandleList& selectedHandles() const override { return m_selectedHandles; }
    const HandleList& previouslySelectedHandles() const override { return m_previouslySelectedHandles; }
    const HandleList& dragHandles() const { return m_dragHandles; }
    void addSelectedHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void removeSelectedHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void setSelectedHandles(const HandleList& handles) override;
    // Tells every provider of either list about the new selection, unless nothing changed.
    void notifyObjectsForOldSelectedHandlesAndNewSelectedHandles(const HandleList& oldHandles, const HandleList& newHandles);
    // The handle whose layer is topmost under the point, or none.
    std::shared_ptr<MNDocumentCanvasViewHandle> findHandleAtViewPoint(platform::Point viewPoint) const override;
    // --- Handle dragging: a press selects the handle, every drag step moves the dragged handles
    // by the total delta since the press and snaps the pressed one, the release ends the drag.
    void handleMouseDownOnHandleWithPointWithClickCountWithModifier(platform::Point point, int clickCount,
                                                                   std::uint64_t modifiers);
    void handleMouseDraggedOnHandleWithPointWithClickCountWithModifier(platform::Point point, int clickCount,
                                                                      std::uint64_t modifiers);
    void handleMouseUpOnHandleWithPointWithClickCountWithModifier(platform::Point point, int clickCount,
                                                                 std::uint64_t modifiers);
    void addHandleDragModifierHelp();

    // --- Document binding and view settings
    const std::shared_ptr<MNDocument>& document() const override { return m_document; }
    void setDocument(const std::shared_ptr<MNDocument>& document);
    std::int32_t renderingMode() const { return m_renderingMode; }
    void setRenderingMode(std::int32_t mode);
    bool overlappingObjectsExtendScrollableSize() const { return m_overlappingObjectsExtendScrollableSize; }
    void setOverlappingObjectsExtendScrollableSize(bool extend);
    bool forceDisableCanvasObjectLayerBackgroundsAndBorders() const { return m_forceDisableBackgroundsAndBorders; }
    void setForceDisableCanvasObjectLayerBackgroundsAndBorders(bool disable);
    bool alwaysDrawCheckerboardPattern() const { return m_alwaysDrawCheckerboardPattern; }
    void setAlwaysDrawCheckerboardPattern(bool draw);
    const EdgeInsets& additionalEdgeInsets() const { return m_additionalEdgeInsets; }
    void setAdditionalEdgeInsets(const EdgeInsets& insets);
    platform::Rect innerBoundsWithAdditionalEdgeInsetsAccountedFor() const;
    // Stores a finite zoom in [0.1, 10] (anything else is refused: false) and updates every
    // compositor and the layout. The zoom commands come with the zoom work.
    bool setZoomFactor(double zoom);
    bool isCurrentlyLiveZooming() const { return m_isCurrentlyLiveZooming; }
    void setIsCurrentlyLiveZooming(bool live) { m_isCurrentlyLiveZooming = live; }

    // --- Overrides of the accelerated view
    bool supportsScrolling() const override { return true; }
    bool shouldUseFXAAPostProcess() const override { return m_renderingMode != 1 && m_renderingMode != 2; }
    void relayout() override;
    void willRunCoalescedLayoutAndRedisplay() override;
    void setScrollOffsetAndScrollableSizeNotifying(platform::Point offset, platform::Size size);
    void viewDidChangeBackingProperties();

    // --- Objects container layers
    std::vector<std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>> objectContainerLayers() const;
    const std::shared_ptr<MNAcceleratedContextViewBaseLayer>& objectContainerLayersContainerLayer() const
    {
        return m_objectContainerLayersContainerLayer;
    }
    void addAndRemoveObjectsContainerLayers();
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
    objectContainerLayerAtViewPoint(platform::Point viewPoint, bool includingOverlappingObjects) const;
    void updateObjectContainerLayersGeometry();
    void updateObjectContainerLayerCompositorsForChangedZoomFactor(bool final);
    void updateObjectContainerLayerCompositorsForChangedViewProperties();
    void suspendRebuildingCompositorsOnChangesToView();
    void resumeRebuildingCompositorOnChangesToView();
    bool rebuildCompositorOnViewChanges() const { return m_compositorRebuildSuspendCount == 0; }
    void objectsContainerLayerDidChangeCompositorRebuildingStatus(MNDocumentCanvasViewObjectsContainerLayer& layer);
    bool anyObjectContainerLayerCompositorIsRebuilding() const { return m_anyObjectContainerLayerCompositorIsRebuilding; }
    // Called with the new value when the summary changes.
    void setRebuildingStatusObserver(std::function<void(bool)> observer) { m_rebuildingStatusObserver = std::move(observer); }

    // --- Active and directly selected canvas
    void setActiveObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container, bool scrollToVisible = false);
    std::shared_ptr<MNObjectsContainer> directlySelectedObjectsContainer() const { return m_directlySelectedObjectsContainer; }
    void setDirectlySelectedObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container, bool scrollToVisible = false,
                                             bool notifyDelegatesIfDifferent = true);

    // --- Conversions
    platform::Point convertDeltaToObjectSpace(platform::Point delta) const;
    platform::Point convertDeltaFromObjectSpace(platform::Point delta) const;
    platform::Point convertViewPointToObjectContainerLayersContainerSpace(platform::Point viewPoint) const;
    platform::Point convertObjectContainerSpacePointToViewBounds(platform::Point point,
                                                                const std::shared_ptr<MNObjectsContainer>& container) const override;
    // View point to container-layer space.
    platform::Point convertViewPointToObjectContainerLayersSpace(platform::Point viewPoint) const;

    // --- Content rectangles
    platform::Rect requiredRectOfAllObjectContainerLayers(bool zoomed, bool includingMargins,
                                                          bool includingOverlappingObjects) const;
    const platform::Rect& lastKnownCompleteScrollableArea() const { return m_lastKnownCompleteScrollableArea; }

    // --- Delegates (retained, in the order added)
    void addDelegate(const std::shared_ptr<MNDocumentCanvasViewDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNDocumentCanvasViewDelegate>& delegate);
    const std::vector<std::shared_ptr<MNDocumentCanvasViewDelegate>>& delegates() const { return m_delegates; }
    void makeDelegatesPerform(const std::function<void(MNDocumentCanvasViewDelegate&)>& call);
    // The first false answer vetoes; true without delegates.
    bool delegatesAllowEvent(const MNDocumentCanvasViewInputEvent& event);
    bool requestEditOfColorHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle,
                                  const std::shared_ptr<MNDocumentCanvasViewHandle>& associatedHandle) override;

    // --- Document delegate
    void documentDidAddObjectsContainer(MNDocument& document, const std::shared_ptr<MNObjectsContainer>& container) override;
    void documentDidRemoveObjectsContainer(MNDocument& document, const std::shared_ptr<MNObjectsContainer>& container) override;
    void documentMetadataChangedForObjectsContainer(MNDocument& document, MNObjectsContainer& container) override;
    void objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(MNObjectsContainer& container, MNDocument& document,
                                                                        const MNBaseObjectList& objects) override;

    // --- Memory saving
    void preserveAsMuchMemoryAsPossible();
    void noLongerNeedsToPreserveMemory();
    bool isCurrentlyPreservingMemory() const { return m_preserveAsMuchMemoryAsPossibleCallCount > 0; }

    // --- Hooks filled in by the work on selection, handles, highlights, events, focus mode,
    // modifiers help, drops and the canvas decorations.
    virtual void setSelectedObjects(const MNBaseObjectList& objects);
    virtual void removeObjectsFromSelectedObjects(const MNBaseObjectList& objects);
    virtual void validateSelectedObjectsAndRemoveIfNotFoundInDocument() {}
    virtual void validateFocusMode();
    virtual void addToObjectFocusModeRootObjects(const std::shared_ptr<MNBaseObject>& object);
    virtual void updateObjectHighlightLayers() { rebuildHighlights(); }
    // Asks every provider for its handles and lays out their layers; handles no provider
    // returned any more go, with their layers.
    void updateHandles() override;
    std::shared_ptr<MNDocumentCanvasViewHandle> handleOfLayer(const Layer& layer) const override;
    std::shared_ptr<MNDocumentCanvasViewHandlePresentation>
    makePresentationForHandle(MNDocumentCanvasViewHandle& handle) override;
    // The layer that shows the handle here, or none.
    static std::shared_ptr<MNDocumentCanvasViewHandleLayer> layerOfHandle(const MNDocumentCanvasViewHandle& handle);
    bool isObjectsContainerLayer(const Layer& layer) const override;
    virtual void updateCanvasOverlayLayer();
    virtual void layoutExternalCustomLayers();
    virtual void scrollObjectContainerToVisible(const std::shared_ptr<MNObjectsContainer>&) {}
    // --- Modifiers help: a stack of helps pushed by drags at the press and popped at the
    // release; the delegates hear of a change once the help is due, so a short click is silent.
    void pushModifiersHelpOnStack(const std::shared_ptr<MNDocumentCanvasViewModifiersHelp>& help);
    void popModifiersHelpStack();
    std::shared_ptr<MNDocumentCanvasViewModifiersHelp> topmostModifiersHelpToDisplay() const;
    const std::vector<std::shared_ptr<MNDocumentCanvasViewModifiersHelp>>& modifiersHelpStack() const
    {
        return m_modifiersHelpStack;
    }
    void notifyDelegatesNow();
    void notifyDelegatesOfModifierHelpStackNotBeforeDate(const std::optional<platform::Date>& date);
    virtual void checkIfModifiersHelpStackShouldNotifyFromCompositor();
    void checkIfModifiersHelpStackShouldNotifyFromUserDidBeginChanges() {}
    void addObjectDragModifiersHelp();
    bool didCallDragStart() const { return m_didCallDragStart; }
    const std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>& currentObjectsContainerDropTargetLayer() const
    {
        return m_currentObjectsContainerDropTargetLayer;
    }
    virtual bool userIsCurrentlyModifyingObjects() const
    {
        return m_mouseDraggedAfterDown || m_currentlyModifyingObjectsCallCount > 0;
    }
    virtual bool isUserEditable() const { return m_isUserEditable; }
    virtual std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> objectForSingleObjectToolMode() const
    {
        return m_objectForSingleObjectToolMode;
    }
    void setCurrentMousePosition(platform::Point point) { m_currentMousePosition = point; }

    // --- Pointer input (view points, y up; the platform's modifier bits)
    // Both coordinates of the pointer while it is not over the view.
    static constexpr double kPointerOutside = 3.4028234663852886e38;
    using EventInformation = std::shared_ptr<MNDocumentCanvasViewEventInformation>;

    void setIsUserEditable(bool editable) { m_isUserEditable = editable; }
    bool isUserZoomable() const { return m_isUserZoomable; }
    void setIsUserZoomable(bool zoomable) { m_isUserZoomable = zoomable; }
    void mouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const EventInformation& info);
    void mouseDraggedToPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const EventInformation& info);
    void mouseUpAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const EventInformation& info,
                        bool hasBeenForceEnded);
    void mouseMovedToPoint(platform::Point point, std::uint64_t modifiers, const EventInformation& info);
    void mouseEnteredAtPoint(platform::Point point, const EventInformation& info);
    void mouseExited();
    // Offered to the single-object tools mode first; true consumes the wheel event.
    virtual bool scrollWheelChangedWithDelta(platform::Point delta, std::uint64_t modifiers);
    // Ends a press early; true when it undid what the press had registered.
    bool cancelCurrentMouseAction();
    void userIsBeginningToModifyingObjects();
    void userDidEndModifyingObjects();
    void setUserIsCurrentlyModifyingObjectsObserver(std::function<void(bool)> observer)
    {
        m_modifyingObserver = std::move(observer);
    }
    // The canvas layer a press at the point would act on (decorations come with their own work).
    std::shared_ptr<MNAcceleratedContextViewBaseLayer> findLayerForPointInView(platform::Point viewPoint) const;
    std::shared_ptr<MNBaseObject> findObjectToSelectNextUnderViewPoint(platform::Point viewPoint) const;
    MNBaseObjectList allObjectsFromAllObjectContainerLayersAtViewPoint(platform::Point viewPoint) const;
    void interpretNewKeyModifierFlagsForXray(std::uint64_t flags);
    void setWindowIsKey(bool key) { m_windowIsKey = key; }
    bool mouseDownCalled() const { return m_mouseDownCalled; }
    bool mouseDraggedAfterDown() const { return m_mouseDraggedAfterDown; }
    platform::Point mouseDownPointInView() const { return m_mouseDownPointInView; }
    platform::Point lastDragPointInView() const { return m_lastDragPointInView; }
    platform::Point lastCursorPointInView() const { return m_lastCursorPointInView; }
    bool mouseIsInsideOrIsCurrentlyDragged() const { return m_lastCursorPointInView.x != kPointerOutside; }
    const std::shared_ptr<MNBaseObject>& mouseDownObject() const { return m_mouseDownObject; }
    const std::shared_ptr<MNBaseObject>& realMouseDownObject() const { return m_realMouseDownObject; }
    const std::shared_ptr<MNDocumentCanvasViewSelectionRectLayer>& selectionRectLayer() const { return m_selectionRectLayer; }
    // A press on an object: the press adjusts the selection, every drag step moves the
    // selected root objects with snapping, the release drops them onto another canvas or turns
    // a click into a selection change. One undo group spans the whole drag.
    virtual void handleMouseDownOnObjectLayerWithModifier(std::uint64_t modifiers);
    virtual platform::Point handleMouseDraggedOnObjectToPoint(platform::Point point, std::uint64_t modifiers);
    virtual void handleMouseUpOnObjectWithPoint(platform::Point point, std::uint64_t modifiers, bool hasBeenForceEnded);
    void updateSelectionLayerWithMouseDraggedToPoint(platform::Point point);
    void updateSelectionLayerForMouseUp();

    // --- Gestures (the platform adaptor calls these; states 1 began, 2 changed, 3-5 ended)
    void magnifyGesture(int state, double magnification, platform::Point viewPoint);
    void rotateGesture(int state, double rotationInDegrees);
    // A wheel event: Command zooms, anything else scrolls. f is 0.5 for precise deltas, 6 for lines.
    void scrollWheelEvent(platform::Point delta, bool precise, std::uint64_t modifiers, platform::Point viewPoint);
    bool spaceKeyIsDown() const { return m_spaceKeyIsDown; }
    bool spaceKeyWasDownDuringMouseDown() const { return m_spaceKeyWasDownDuringMouseDown; }
    bool mouseIsDown() const { return m_mouseIsDown; }
    // The platform's press, drag and release after the pan and double-press checks.
    void platformMouseDown(platform::Point point, std::uint64_t modifiers, int clickCount, const EventInformation& info);
    void platformMouseDragged(platform::Point point, platform::Point delta, std::uint64_t modifiers, int clickCount,
                              const EventInformation& info);
    void platformMouseUp(platform::Point point, std::uint64_t modifiers, int clickCount, const EventInformation& info);
    void platformFlagsChanged(std::uint64_t modifiers);
    // The menu of a secondary click at the view point: none over a handle, else the first menu
    // a delegate offers for the objects under the point. A new menu the caller owns.
    QMenu* menuForEventAtViewPoint(platform::Point viewPoint);

    // --- Selection
    void addObjectsToSelectedObjects(const MNBaseObjectList& objects);
    MNBaseObjectList objectsToSelectInViewRect(const platform::Rect& viewRect, bool omitBackgroundObjects) const;
    void selectObjectsInViewRect(const platform::Rect& viewRect, bool omitBackgroundObjects);
    MNBaseObjectList allSelectedRootObjects() const;
    // The highlights a rebuild asks for: (object, kind) with 0 listed, 1 hover, 2 selected,
    // 3 inside the rubber band.
    struct HighlightRequest {
        std::shared_ptr<MNBaseObject> object;
        int type = 0;
    };
    std::vector<HighlightRequest> objectHighlightRequests() const;
    // Whether a handle layer lies under the point (no hover highlight there).
    bool pointIsOverHandle(platform::Point viewPoint) const;
    const std::vector<HighlightRequest>& currentObjectHighlights() const { return m_currentHighlights; }
    const std::vector<std::shared_ptr<MNDocumentCanvasViewObjectHighlightLayer>>& objectHighlightLayers() const
    {
        return m_objectHighlightLayers;
    }
    void setObjectsToHighlightIfNoneIsUnderMouse(const MNBaseObjectList& objects);
    const MNBaseObjectList& objectsToHighlightIfNoneIsUnderMouse() const { return m_objectsToHighlightIfNoneIsUnderMouse; }

    // --- Zoom
    static constexpr double minimumZoomFactor() { return 0.1; }
    static constexpr double maximumZoomFactor() { return 10; }
    void setZoomFactorKeepingPointOnViewSteady(double zoom, platform::Point viewPoint);
    void willBeginLiveZoom();
    void didEndLiveZoom();
    bool autoAdjustZoomSizeToFitIfViewIsResized() const { return m_autoAdjustZoomSizeToFit; }
    void setAutoAdjustZoomSizeToFitIfViewIsResized(bool adjust);
    void canvasZoomIn();
    void canvasZoomOut();
    void canvasZoom100Percent();
    void canvasZoomSizeToFit();
    void canvasZoomSizeToFitButNotOver100Percent();
    void canvasZoomSizeToFitToNearestLevel();
    void canvasZoomSizeToFitForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    void canvasCenter();
    void scrollObjectsToVisibleIfNecessary(const MNBaseObjectList& objects);
    void willBeginLiveScroll() override;
    void didEndLiveScroll() override;
    void viewDidStopLiveResize() override;
    void viewFrameDidChange() override;

    // --- Keyboard (the platform's key codes) and text input
    static constexpr int kKeyReturn = 36, kKeyTab = 48, kKeySpace = 49, kKeyDelete = 51, kKeyEscape = 53,
                         kKeyEnter = 76, kKeyForwardDelete = 117, kKeyLeft = 123, kKeyRight = 124, kKeyDown = 125,
                         kKeyUp = 126;
    // False: the key goes on to the next responder.
    bool keyDown(int keyCode, const std::string& characters, std::uint64_t modifiers, bool isRepeat = false);
    bool keyUp(int keyCode);
    bool handleESCKeyEvent();
    void arrowKeyEventWithNormalizedDirection(platform::Point direction, std::uint64_t modifiers);
    // Tab and Shift+Tab; false when there is nothing to select.
    bool selectNextObjectWithTab(bool backwards);
    // The tools-mode object when it takes typed text, else none.
    virtual MNCanvasTextInputClient* textInputClient() const;
    // Called with each key that should reach the text input client (the platform adaptor
    // connects it to the input method).
    void setInterpretKeyEventsHandler(std::function<void()> handler) { m_interpretKeyEvents = std::move(handler); }
    void exitSingleObjectToolMode() override;

    // --- Single-object tools mode: one object edited with its own tools takes the input first
    void enterSingleObjectToolModeForObject(const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>& object) override;
    const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& currentTool() const override { return m_currentTool; }
    void setCurrentTool(const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& tool) override;
    // The object's mode number; 0 (also path points) outside the mode: check the mode first.
    std::int32_t requestedSingleObjectToolsMode() const;
    bool normalEditFunctionsShouldBeEnabledAccordingToObjectForSingleObjectToolMode() const;
    void willCloseDocumentWhileInSingleToolsMode();
    void checkIfCanvasShouldEnterAutomaticSingleObjectToolMode();
    void checkIfCanvasShouldExitSingleObjectToolModeBecauseOfChangeToObjects();
    // The pointer in the tools-mode object's canvas space.
    platform::Point convertViewPointToSingleObjectToolSpace(platform::Point viewPoint) const;
    bool toolHandledMouseDown() const { return m_toolHandledMouseDown; }
    bool mouseDownDidExitSingleObjectToolsMode() const { return m_mouseDownDidExitSingleObjectToolsMode; }

    // --- Canvas commands (no undo group of their own: every model change registers its undo)
    void deleteSelection();
    MNBaseObjectList duplicateSelection();
    // None for an empty list.
    std::optional<MNBaseObjectList> duplicateObjects(const MNBaseObjectList& objects);
    static void groupObjectsInDocumentCanvasView(const MNBaseObjectList& objects, MNDocumentCanvasView& view);
    static void ungroupObjectsInDocumentCanvasView(const MNBaseObjectList& objects, MNDocumentCanvasView& view);
    bool canConvertObjectsToPathObjects(const MNBaseObjectList& objects) const;
    void convertObjectsToPathObjects(const MNBaseObjectList& objects);
    // There is no touch bar here; the calls stay so the mode code reads as everywhere else.
    void reloadTouchBar() {}
    void touchBarExitSingleObjectToolsMode() { exitSingleObjectToolMode(); }

    // --- Drops and pasting. A pasteboard is a clipboard-shaped set of typed payloads: the
    // general clipboard when pasting, the drag's own data when dropping. Besides the objects
    // type ("MNBaseObjects") these are the types it reads; the desktop side carries each under
    // the MIME type in the comment. A file list is a text/uri-list of file URLs.
    static constexpr const char* kStylePresetPasteboardType = "MNStylePresetData"; // application/x-mondrel-style-preset
    static constexpr const char* kFileNamesPasteboardType = "FileNames";           // text/uri-list
    static constexpr const char* kPDFPasteboardType = "PDF";                       // application/pdf
    static constexpr const char* kImagePasteboardType = "Image";                   // image/png
    static constexpr const char* kStringPasteboardType = "String";                 // text/plain
    // Payloads above this size are not read.
    static constexpr std::size_t kMaximumPasteboardPayloadSize = std::size_t(1) << 30;
    // The file name extensions a drop takes (compared in lower case).
    static const std::vector<std::string>& acceptedDropFileExtensions();
    static std::vector<std::string> pathsFromFileURLList(const std::vector<std::uint8_t>& uriList);
    enum class DragOperation { None, Copy };
    DragOperation draggingEntered(const platform::Clipboard& pasteboard) const;
    bool prepareForDragOperation() const;
    bool performDragOperation(const platform::Clipboard& pasteboard);
    void concludeDragOperation() { needsRedisplay(); }
    bool canAddObjectsFromPasteboard(const platform::Clipboard& pasteboard) const;
    bool addObjectsFromPasteboard(const platform::Clipboard& pasteboard);
    bool addObjectsFromPasteboardFileNames(const std::vector<std::string>& paths);
    // Shows an import error as a sheet on the view's window; tests and the window set it.
    void setErrorPresenter(std::function<void(const std::string&)> presenter) { m_errorPresenter = std::move(presenter); }
    // Why the last drop or paste failed, when it failed with a reason (a file that could not be
    // read, a document of a newer version, a class this build does not have).
    const std::optional<platform::Error>& lastPasteboardError() const { return m_lastPasteboardError; }

    // --- External custom layers: markers of other parts of the system above all canvases
    const std::vector<std::shared_ptr<MNDocumentCanvasViewBaseExternalCustomLayer>>& customExternalLayers() const
    {
        return m_customExternalLayers;
    }
    void addCustomExternalLayer(const std::shared_ptr<MNDocumentCanvasViewBaseExternalCustomLayer>& layer);
    void removeCustomExternalLayer(const std::shared_ptr<MNDocumentCanvasViewBaseExternalCustomLayer>& layer);
    void removeAllCustomExternalLayers();
    void notifyCustomExternalLayersOfMouseEnteredCanvas();
    void notifyCustomExternalLayersOfMouseExitedCanvas();
    const std::shared_ptr<MNAcceleratedContextViewBaseLayer>& externalCustomLayersContainerLayer() const
    {
        return m_externalCustomLayersContainerLayer;
    }
    // The topmost marker under the view point, or none.
    std::shared_ptr<MNDocumentCanvasViewBaseExternalCustomLayer> externalCustomLayerAtViewPoint(platform::Point viewPoint) const;
    virtual void exitFocusMode();

    // --- Focus mode: only chosen objects of one canvas are shown, fitted and hit.
    bool canEnterFocusModeForObjects(const MNBaseObjectList& objects) const;
    void enterFocusModeForObjects(const MNBaseObjectList& objects);
    const std::shared_ptr<MNObjectsContainer>& objectsContainerForFocusMode() const { return m_objectsContainerForFocusMode; }
    const MNBaseObjectList& objectsForFocusMode() const { return m_objectsForFocusMode; }
    double zoomBeforeFocusModeHasBeenEntered() const { return m_zoomBeforeFocusModeHasBeenEntered; }

    // --- Canvas overlays: the selected objects and the tools-mode object that draw over their canvas.
    std::vector<std::shared_ptr<MNDocumentCanvasViewCanvasOverlayProvider>> objectsPresentingCanvasOverlay() const;

    // --- Ruler guides: dragged out of a ruler, moved, dropped off the canvas to remove them.
    // A ruler or guide layer under the point (guides first), else none.
    std::shared_ptr<MNAcceleratedContextViewBaseLayer> findRulerOrRulerGuideLayerForPointInView(platform::Point viewPoint) const;
    void handleMouseDownOnRulerLayerPoint(platform::Point point, std::uint64_t modifiers);
    void handleMouseDraggedOnRulerLayerToPoint(platform::Point point, std::uint64_t modifiers);
    void handleMouseUpOnRulerLayerToPoint(platform::Point point, std::uint64_t modifiers);
    void handleMouseDownOnRulerGuideLayerWithModifier(std::uint64_t modifiers);
    void handleMouseDraggedOnRulerGuideLayerToPoint(platform::Point point, std::uint64_t modifiers);
    void handleMouseUpOnRulerGuideLayerWithPoint(platform::Point point, std::uint64_t modifiers);
    void addRulerDragModifiersHelp();
    const std::shared_ptr<MNObjectsContainerRulerGuide>& addedAndCurrentlyDraggedRulerGuide() const
    {
        return m_addedAndCurrentlyDraggedRulerGuide;
    }

    // --- Moving the active canvas by its grip; the whole move is one undo step.
    static constexpr const char* kObjectsContainerMoveUndoLabel = "Canvas View Object Container Move";
    // Space kept between canvases once a moved canvas is dropped onto others.
    static constexpr double kObjectsContainerSeparationSpacing = 32;
    // The shown move grip under the point, else none.
    std::shared_ptr<MNAcceleratedContextViewBaseLayer> findMoveObjectsContainerLayerForPointInView(platform::Point viewPoint) const;
    void handleMouseDownOnMoveObjectsContainerLayerAtPoint(platform::Point point, std::uint64_t modifiers);
    void handleMouseDraggedOnMoveObjectsContainerLayerToPoint(platform::Point point, std::uint64_t modifiers);
    void handleMouseUpOnMoveObjectsContainerLayerWithPoint(platform::Point point, std::uint64_t modifiers);

private:
    void mouseDownOnEmptyCanvas(const std::shared_ptr<MNAcceleratedContextViewBaseLayer>& layer);
    void rebuildHighlights();
    // Drops the press, the rubber band, the outlines, the selection and the live-zoom timer.
    void teardownEvents();
    void initCanvasLayers();
    void teardownCanvasLayers();
    void layoutStandardLayers();
    // True when a press, drag or release went to a ruler or a guide.
    bool mouseDownOnRulerOrRulerGuide(platform::Point point, std::uint64_t modifiers);
    bool mouseDraggedOnRulerOrRulerGuide(platform::Point point, std::uint64_t modifiers);
    void mouseUpOnRulerOrRulerGuide(platform::Point point, std::uint64_t modifiers);
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
    createObjectsContainerLayerForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    void shouldSelectObjectNotification(const std::shared_ptr<platform::Object>& object, const platform::Value& userInfo);

    void teardownHandles();
    std::shared_ptr<MNDocumentCanvasViewHandle> pressedHandle() const;
    platform::Point viewPointToHandleSpace(platform::Point viewPoint, const MNDocumentCanvasViewHandle& handle) const;

    std::vector<std::shared_ptr<MNDocumentCanvasViewHandle>> m_currentHandles;
    HandleList m_selectedHandles;
    HandleList m_previouslySelectedHandles;
    HandleList m_dragHandles;
    std::optional<HandleList> m_dragHandlesWhereWillBeginHasBeenCalled;
    bool m_didCallHandleDragStart = false;
    bool m_handleDragGroupOpen = false;
    // The pressed handle, held for the press: its provider may stop listing it mid-drag.
    std::shared_ptr<MNDocumentCanvasViewHandle> m_mouseDownHandle;
    // Provider (held, by identity) to identifier to handle.
    std::map<std::shared_ptr<MNDocumentCanvasViewHandleProvider>,
             std::map<std::string, std::shared_ptr<MNDocumentCanvasViewHandle>>>
        m_objectToIdentifierToCurrentHandleMap;

    std::shared_ptr<MNDocument> m_document;
    std::int32_t m_renderingMode = 0;
    bool m_overlappingObjectsExtendScrollableSize = true;
    bool m_forceDisableBackgroundsAndBorders = false;
    EdgeInsets m_additionalEdgeInsets;
    bool m_alwaysDrawCheckerboardPattern = false;
    double m_zoomFactor = 1;
    bool m_isCurrentlyLiveZooming = false;
    std::map<std::string, std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>>
        m_objectContainerIdentifierToObjectContainerLayers;
    std::shared_ptr<MNAcceleratedContextViewBaseLayer> m_objectContainerLayersContainerLayer;
    bool m_anyObjectContainerLayerCompositorIsRebuilding = false;
    std::function<void(bool)> m_rebuildingStatusObserver;
    std::shared_ptr<MNDocumentCanvasViewBackgroundLayer> m_backgroundLayer;
    std::shared_ptr<MNAcceleratedContextViewBaseLayer> m_externalCustomLayersContainerLayer;
    platform::Rect m_lastKnownCompleteScrollableArea;
    platform::Rect m_lastKnownObjectContainerLayersRectWithoutOverlappingObjects;
    platform::Rect m_lastKnownInnerBounds;
    std::vector<std::shared_ptr<MNDocumentCanvasViewDelegate>> m_delegates;
    std::shared_ptr<MNObjectsContainer> m_activeObjectsContainer;
    std::shared_ptr<MNObjectsContainer> m_directlySelectedObjectsContainer;
    std::int64_t m_compositorRebuildSuspendCount = 0;
    std::int64_t m_preserveAsMuchMemoryAsPossibleCallCount = 0;
    MNBaseObjectList m_selectedObjects;
    platform::Point m_currentMousePosition;
    platform::ObserverToken m_shouldSelectObserver;
    platform::ObserverToken m_appearanceObserver;
    bool m_observersAdded = false;

    // Pointer input
    bool m_isUserEditable = true;
    bool m_isUserZoomable = true;
    bool m_windowIsKey = true;
    platform::Point m_mouseDownPointInView;
    platform::Point m_lastDragPointInView;
    platform::Point m_lastCursorPointInView{kPointerOutside, kPointerOutside};
    std::shared_ptr<MNBaseObject> m_mouseDownObject;
    std::shared_ptr<MNBaseObject> m_realMouseDownObject;
    std::shared_ptr<MNAcceleratedContextViewBaseLayer> m_mouseDownLayer;
    bool m_mouseDownCalled = false;
    bool m_mouseDraggedAfterDown = false;
    bool m_mouseDownDidChangeSelection = false;
    bool m_mouseDownDefersDeselection = false;
    std::int64_t m_currentlyModifyingObjectsCallCount = 0;
    std::function<void(bool)> m_modifyingObserver;
    EventInformation m_lastEventInformation;
    std::shared_ptr<MNDocumentCanvasViewSelectionRectLayer> m_selectionRectLayer;
    bool m_didSetPreviousRenderingMode = false;
    std::int32_t m_previousRenderingMode = 0;
    // The undo depth when the press began: a cancel undoes only what the press added.
    std::uint64_t m_undoSerialAtMouseDown = 0;
    bool m_objectDragGroupOpen = false;
    // Object dragging
    bool m_didCallDragStart = false;
    std::optional<std::vector<std::shared_ptr<MNBaseSnappingGeometry>>> m_cachedStaticSnappingGeometryForDrag;
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> m_currentObjectsContainerDropTargetLayer;
    // Platform side
    bool m_mouseIsDown = false;
    bool m_spaceKeyIsDown = false;
    bool m_spaceKeyWasDownDuringMouseDown = false;
    double m_magnifyLastMagnification = kPointerOutside;
    double m_rotateLastRotation = kPointerOutside;
    bool m_didRotateInThisGestureEvent = false;
    bool m_rotateUndoGroupOpen = false;
    std::shared_ptr<platform::Timer> m_liveZoomEndTimer;
    std::function<void()> m_interpretKeyEvents;
    // Selection and highlights
    MNBaseObjectList m_objectsToHighlightIfNoneIsUnderMouse;
    std::vector<HighlightRequest> m_currentHighlights;
    std::vector<std::shared_ptr<MNDocumentCanvasViewObjectHighlightLayer>> m_objectHighlightLayers;
    // Zoom
    bool m_autoAdjustZoomSizeToFit = false;

    void teardownModifiersHelp();
    std::vector<std::shared_ptr<MNDocumentCanvasViewModifiersHelp>> m_modifiersHelpStack;
    std::shared_ptr<platform::Timer> m_modifiersHelpDidChangeTimer;
    std::optional<platform::Date> m_modifiersHelpDisplayDate;

    // Single-object tools mode
    bool m_isInSingleObjectToolMode = false;
    std::shared_ptr<MNDocumentCanvasViewSingleObjectTool> m_currentTool;
    std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> m_objectForSingleObjectToolMode;
    bool m_toolHandledMouseDown = false;
    bool m_mouseDownDidExitSingleObjectToolsMode = false;
    // Drops
    std::function<void(const std::string&)> m_errorPresenter;
    std::optional<platform::Error> m_lastPasteboardError;
    bool addNewObjectOfClassFromPasteboard(const std::shared_ptr<MNBaseObject>& object);
    std::shared_ptr<MNBaseObject> makeObjectOfRegisteredClass(const char* className);
    bool failPasteboard(platform::Error error, bool show);
    // External custom layers
    std::vector<std::shared_ptr<MNDocumentCanvasViewBaseExternalCustomLayer>> m_customExternalLayers;
    std::shared_ptr<MNDocumentCanvasViewBaseExternalCustomLayer> m_mouseDownExternalLayer;
    // Focus mode
    bool m_isInFocusMode = false;
    std::shared_ptr<MNObjectsContainer> m_objectsContainerForFocusMode;
    MNBaseObjectList m_objectsForFocusMode;
    double m_zoomBeforeFocusModeHasBeenEntered = 0;
    platform::Point m_scrollOffsetBeforeFocusModeHasBeenEntered;
    // Ruler guides: 1 a drag out of a ruler, 2 a guide being moved.
    int m_rulerDragKind = 0;
    std::shared_ptr<MNObjectsContainerRulerGuide> m_addedAndCurrentlyDraggedRulerGuide;
    // Where in the canvas the grip was taken, so the canvas keeps that spot under the pointer.
    platform::Point m_objectsContainerMoveLayerDeltaWhenMoving;
};
