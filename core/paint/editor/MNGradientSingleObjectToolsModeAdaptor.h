#pragma once

// Edits a linear or radial gradient on the canvas: a linear one by dragging its start and end
// points, a radial one by its centre and radius, either by sliding its steps along its axis.
// The owner of the gradient makes the adaptor; the canvas then runs in tools mode 2 (gradient
// steps), shows the adaptor's handles and snapping lines and routes their drags here. The owner
// keeps the geometry as relative values under keys it names (see the delegate); the adaptor
// converts between them and canvas points:
// - start and end point v: T(R.x + v.x * R.width, R.y + v.y * R.height), 0 ... 1 across R;
// - centre v: T(R.x + (v.x + 1) / 2 * R.width, ...), -1 ... 1 about the middle of R;
// - radius v: v * max(W / 2, H / 2) for the size of R (of R's bounding box after T when the
//   owner has a transform),
// for the owner's gradient rectangle R and point transform T. A rectangle without area or a
// transform that cannot be inverted leaves a dragged value as it was.
//
// The class also converts between a direction angle (degrees) and a start and end point, for
// the owners' "direction" property and for older documents that stored only an angle.
//
// Main thread only, except the decoding conversions, which run on the decoding thread.

#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MNBaseObject;
class MNGradient;
class MNGradientSingleObjectToolsModeAdaptorDelegate;
class MNGradientStep;

class MNGradientSingleObjectToolsModeAdaptor : public platform::Object,
                                               public MNDocumentCanvasViewSingleObjectToolsModeProtocol,
                                               public MNDocumentCanvasViewHandleProvider {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr const char* kHandlesUndoLabel = "Gradient Tools Mode Handles";

    static std::shared_ptr<MNGradientSingleObjectToolsModeAdaptor>
    initWithObjectForGradient(const std::shared_ptr<MNGradientSingleObjectToolsModeAdaptorDelegate>& owner);

    // --- Geometry
    const std::shared_ptr<MNGradientSingleObjectToolsModeAdaptorDelegate>& objectWithGradient() const
    {
        return m_objectWithGradient;
    }
    std::shared_ptr<MNGradient> gradient() const;
    const std::shared_ptr<MNBaseObject>& associatedBaseObject() const { return m_associatedBaseObject; }
    // For owners outside a style, and tests: the object whose rectangle places the gradient.
    void setAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) { m_associatedBaseObject = object; }
    // Canvas points; (0, 0) when the owner names no key.
    platform::Point startPoint() const;
    void setStartPoint(platform::Point point);
    platform::Point endPoint() const;
    void setEndPoint(platform::Point point);
    platform::Point centerPoint() const;
    void setCenterPoint(platform::Point point);
    double radius() const;
    void setRadius(double radius);

    const std::shared_ptr<MNGradientStep>& selectedGradientStep() const { return m_selectedGradientStep; }
    // Makes the step's handle the only selected one (nothing changes without a handle); none
    // clears the canvas's handle selection.
    void setSelectedGradientStep(const std::shared_ptr<MNGradientStep>& step);
    bool isInSingleObjectToolMode() const { return m_isInSingleObjectToolMode; }
    bool respondsToSetIsInSingleObjectToolMode() const override { return true; }
    void setIsInSingleObjectToolMode(bool yes) override;

    // --- Tools mode
    std::int32_t singleObjectToolsMode() const override { return kModeGradientSteps; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override;
    std::optional<bool> shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&) override
    {
        return true;
    }
    void willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> isStillValidForSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<std::vector<std::shared_ptr<MNBaseSnappingGeometry>>>
    snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(
        MNDocumentCanvasViewServices& canvas, const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    // Removes the selected step when the gradient keeps at least two.
    std::optional<bool> deleteKeyPressedWithToolInCanvas(const Tool& tool, MNDocumentCanvasViewServices& canvas) override;

    // --- Handles
    platform::Value userDataForHandleForStep(const std::shared_ptr<MNGradientStep>& step) const;
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::shared_ptr<MNObjectsContainer> objectsContainerToAssociateHandlesWith() const override
    {
        return objectsContainer();
    }
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void selectedHandlesDidChange(const HandleList& selectedHandles) override;
    void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) override {}
    bool showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(MNDocumentCanvasViewServices& canvas,
                                                                     bool* evenIfCursorIsNotInCanvasView) override;

    // --- Direction conversions (degrees)
    // The angle of the line from the end to the start in radians, -pi ... pi, not wrapped.
    static double directionRadiansOfStartPointAndEndPoint(platform::Point start, platform::Point end);
    // 0 ... 360: 0 when the start lies right of the end, 90 when it lies above it.
    static double directionOfStartPointAndEndPoint(platform::Point start, platform::Point end);
    // Rotates both points about their midpoint to the direction.
    static void applyNewDirectionToStartPointAndEndPoint(double direction, platform::Point& start, platform::Point& end);
    // While a document is read: remembers an older document's direction for the owner.
    static void prepareForPostponedDecodeWithDirectionAndObjectForGradient(
        double direction, const MNGradientSingleObjectToolsModeAdaptorDelegate* owner);
    // After reading: the remembered direction as relative start and end points in the mask rect
    // ((0, 0, 1, 1) for a zero rect); false, storing nothing, when none was remembered for the
    // owner on this thread.
    static bool convertDirectionAfterDecodeForObjectAndMaskRectForLinearGradientToInitialStartPointAndEndPoint(
        const MNGradientSingleObjectToolsModeAdaptorDelegate* owner, const platform::Rect& maskRect,
        platform::Point& start, platform::Point& end);

    std::uint64_t serialNumber() const { return m_serialNumber; }
    void teardown() override;

private:
    enum class Key { Start, End, Centre, Radius };
    std::optional<std::string> keyOf(Key which) const;
    // The value under the key as a canvas point, corner or centred encoding; (0, 0) without a key.
    platform::Point canvasPointForKeyWithEncoding(const std::optional<std::string>& key, bool centred) const;
    // Stores the canvas point under the key; a rect without area or a transform without inverse
    // keeps the value.
    void setCanvasPointForKeyWithEncoding(platform::Point point, const std::optional<std::string>& key, bool centred);
    platform::Rect gradientRect() const;
    std::optional<platform::AffineTransform> pointTransform() const;
    platform::Point pointForKey(const std::optional<std::string>& key) const;
    std::shared_ptr<platform::Object> valueTarget() const;
    // Half the larger side of R (of its bounding box after T).
    double radiusUnit() const;
    std::shared_ptr<MNDocumentCanvasViewHandleProvider> selfAsProvider();
    bool isRadial() const;

    std::shared_ptr<MNGradientSingleObjectToolsModeAdaptorDelegate> m_objectWithGradient;
    std::weak_ptr<MNDocumentCanvasViewServices> m_documentCanvasView;
    std::shared_ptr<MNBaseObject> m_associatedBaseObject;
    std::shared_ptr<MNGradientStep> m_selectedGradientStep;
    bool m_isInSingleObjectToolMode = false;
    std::uint64_t m_serialNumber = 0;
};
