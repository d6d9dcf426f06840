#pragma once

// Edits a freeform gradient on the canvas (tools mode 3): a handle per point of every element
// (and two per Bezier segment for its control points), guide lines through the lines and curves,
// four tools (move; insert a point; insert a polyline point; insert a Bezier point), removal of
// the selected elements or points, and the inspector's descriptions of the selection.
//
// Relative points p map to the canvas as T(R.x + p.x·R.width, R.y + p.y·R.height) for the
// owner's rectangle R and transform T (the canvas's active container and the identity without an
// associated object); back through the inverse. A rectangle without area, or a transform without
// inverse, leaves a dragged value as it was.
//
// Main thread only.

#include "core/modelbase/MNDocumentCanvasViewCanvasOverlayProvider.h"
#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/paint/MNFreeformGradientDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseObject;
class MNColorHandle;
class MNFreeformGradientBaseElement;
class MNFreeformGradientBaseGeometry;
class MNFreeformGradientBeziersGeometry;
class MNFreeformGradientBeziersGeometryPoint;
class MNFreeformGradientLinesGeometry;
class MNFreeformGradientLinesGeometryPoint;
class MNFreeformGradientPointGeometry;
class MNFreeformGradientSingleObjectToolsModeAdaptorDelegate;

class MNFreeformGradientSingleObjectToolsModeAdaptor : public platform::Object,
                                                       public MNDocumentCanvasViewSingleObjectToolsModeProtocol,
                                                       public MNDocumentCanvasViewHandleProvider,
                                                       public MNDocumentCanvasViewCanvasOverlayProvider,
                                                       public MNFreeformGradientDelegate {
public:
    using GeometryList = std::vector<std::shared_ptr<MNFreeformGradientBaseGeometry>>;
    using ElementList = std::vector<std::shared_ptr<MNFreeformGradientBaseElement>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr const char* kHandlesUndoLabel = "Freeform Gradient Tools Mode Handles";
    static constexpr const char* kToolsUndoLabel = "Freeform Gradient Tools Mode";

    static std::shared_ptr<MNFreeformGradientSingleObjectToolsModeAdaptor>
    initWithObjectForGradient(const std::shared_ptr<MNFreeformGradientSingleObjectToolsModeAdaptorDelegate>& owner);

    const std::shared_ptr<MNFreeformGradientSingleObjectToolsModeAdaptorDelegate>& objectWithGradient() const
    {
        return m_objectWithGradient;
    }
    std::shared_ptr<MNFreeformGradient> gradient() const;
    const std::shared_ptr<MNBaseObject>& associatedBaseObject() const { return m_associatedBaseObject; }
    void setAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) { m_associatedBaseObject = object; }
    std::shared_ptr<MNDocumentCanvasViewServices> documentCanvasView() const { return m_documentCanvasView.lock(); }

    // --- Geometry
    void calculateGradientRectAndTransform(platform::Rect* rect, platform::AffineTransform* transform) const;
    platform::Point canvasPointForRelativePoint(platform::Point relative) const;
    // None for a rectangle without area or a transform without inverse.
    std::optional<platform::Point> relativePointForCanvasPoint(platform::Point canvas) const;

    // --- Selection in terms of elements
    const HandleList& selectedHandles() const;
    void setSelectedHandles(const HandleList& handles);
    GeometryList selectedGeometriesFromHandles() const;
    ElementList allSubGeometriesFromSelectedGeometries() const;
    ElementList selectedSubGeometriesFromHandles() const;
    // Geometries' handles: a point geometry's always; a line's named points only, when any of
    // its points is named; otherwise all its points when several geometries are given, else
    // its first point.
    void setSelectedGeometriesAndSelectedSubGeometries(const GeometryList& geometries, const std::optional<ElementList>& points);

    // --- Actions (the Delete key; the panel's buttons)
    // `wholeGeometriesOnly` NO: points of lines with more than two points leave their line,
    // which stays selected; the rest of the selection leaves the gradient.
    void removeSelectedGeometries(bool wholeGeometriesOnly);
    // Every selected point leaves its line; a line asked to lose its only point goes instead.
    void removeSelectedSubGeometries();

    // The colour handle the editor last asked the window to edit (tests and the panel).
    const std::shared_ptr<MNColorHandle>& lastColorHandleRequestedForEdit() const { return m_lastColorHandleRequestedForEdit; }

    // --- Tools mode
    std::int32_t singleObjectToolsMode() const override { return kModeFreeformGradient; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override;
    bool respondsToSetIsInSingleObjectToolMode() const override { return true; }
    void setIsInSingleObjectToolMode(bool yes) override;
    bool isInSingleObjectToolMode() const { return m_isInSingleObjectToolMode; }
    std::optional<bool> shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&) override
    {
        return true;
    }
    void willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> isStillValidForSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<std::vector<std::shared_ptr<MNBaseSnappingGeometry>>>
    snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(MNDocumentCanvasViewServices&,
                                                                     const std::shared_ptr<MNDocumentCanvasViewHandle>&) override
    {
        return std::vector<std::shared_ptr<MNBaseSnappingGeometry>>();
    }
    void freeformGradientDidChange(const std::shared_ptr<MNFreeformGradient>& gradient) override;

    std::optional<std::vector<Tool>> availableTools() override;
    std::optional<std::string> toolIdentifierToSelectFirst() const override { return std::string("Move"); }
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
        const Tool&, platform::Point, std::uint64_t, const Layer&, MNDocumentCanvasViewServices&, const EventInformation&) override
    {
        return false;
    }
    std::optional<bool> mouseExitedCanvasWithToolInCanvas(const Tool&, MNDocumentCanvasViewServices&) override { return false; }
    std::optional<bool> deleteKeyPressedWithToolInCanvas(const Tool& tool, MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> escKeyPressedInCanvas(MNDocumentCanvasViewServices& canvas) override;

    // --- Inspector
    std::optional<platform::ValueArray>
    objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<platform::ValueArray>
    customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<platform::ValueArray>
    alternateCustomPropertyEditDictionaryForSingleObjectEditSelectionForAdditionalValueTargetsForTargetInCanvas(
        const platform::ValueArray& descriptions, const platform::Value& target, MNDocumentCanvasViewServices& canvas) override;

    // --- Handles
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::shared_ptr<MNObjectsContainer> objectsContainerToAssociateHandlesWith() const override { return objectsContainer(); }
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void selectedHandlesDidChange(const HandleList& selectedHandles) override;
    void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) override {}
    bool showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(MNDocumentCanvasViewServices& canvas,
                                                                     bool* evenIfCursorIsNotInCanvasView) override;
    void handleHasBeenDoubleClicked(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    // "Position <n>", "Control Point 1 <n>", "Control Point 2 <n>": n names the element while it lives.
    static std::string handleIdentifier(const char* prefix, const MNFreeformGradientBaseElement& element);

    // --- Overlay
    bool needsCanvasOverlayInCanvasView(MNDocumentCanvasViewServices& view) override;
    void drawOverlayBackgroundInContext(MNBaseDrawingContext&, MNDocumentCanvasViewServices&, const platform::Rect&) override {}
    void drawOverlayInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& view) override;
    std::shared_ptr<MNObjectsContainer> canvasOverlayObjectsContainer() const override { return objectsContainer(); }
    // The guide of a line or curve in canvas points; none for a point geometry.
    std::optional<platform::Path> guidePathForGeometry(const MNFreeformGradientBaseGeometry& geometry) const;

    void teardown() override;

private:
    std::shared_ptr<MNDocumentCanvasViewHandleProvider> selfAsProvider();
    void requestEditOfColorHandle(MNDocumentCanvasViewServices& canvas, const std::shared_ptr<MNColorHandle>& colorHandle,
                                  const std::shared_ptr<MNDocumentCanvasViewHandle>& handle);
    void clearJustAdded();
    void selectLastHandleOf(MNDocumentCanvasViewServices& canvas, const std::shared_ptr<MNFreeformGradientBaseGeometry>& geometry);

    std::shared_ptr<MNFreeformGradientSingleObjectToolsModeAdaptorDelegate> m_objectWithGradient;
    std::weak_ptr<MNDocumentCanvasViewServices> m_documentCanvasView;
    std::shared_ptr<MNBaseObject> m_associatedBaseObject;
    bool m_isInSingleObjectToolMode = false;
    std::shared_ptr<MNFreeformGradientPointGeometry> m_justAddedPointGeometry;
    std::shared_ptr<MNFreeformGradientLinesGeometry> m_justAddedLineGeometry;
    std::shared_ptr<MNFreeformGradientLinesGeometryPoint> m_justAddedLineGeometryPoint;
    std::shared_ptr<MNFreeformGradientBeziersGeometry> m_justAddedBezierGeometry;
    std::shared_ptr<MNFreeformGradientBeziersGeometryPoint> m_justAddedBezierGeometryPoint;
    bool m_undoGroupForDragOpened = false;
    std::shared_ptr<MNColorHandle> m_lastColorHandleRequestedForEdit;
};
