#pragma once

// An affine object with a rectangular frame: four corner and four side handles that resize it
// about the opposite point (or about its centre with both proportional modifiers), the
// standard size of a new object, the size in which its mask is requested, and the snapping
// geometry of its edges, corners and middle lines.
//
// Every reported handle move starts again from the transform at mouse down, so the result
// depends only on where the handle is, not on the path the pointer took.

#include "core/objects/MNBaseAffineTransformRotateObject.h"

#include <string_view>

class MNBaseAffineTransformRectObject : public MNBaseAffineTransformRotateObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static constexpr const char* kRectMoveUndoLabel = "Base Rect Rect Move";
    // Side handles show only on sides at least this many screen points long.
    static constexpr double kMinimumSideLengthForSideHandles = 40.0;

    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;

    // The local point a handle resizes about; (0, 0) for an identifier that is not a frame handle.
    platform::Point oppositePointInUnstransformedRectOfHandle(std::string_view identifier) const;
    virtual bool shouldApplyAdditionalTransformFromInstancesToSizeToRequestMask() const { return true; }

    platform::Size transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
        const OptionalTransform& transform, double contentsScale, MNBaseCompositor* compositor) const override;
    void setStandardSizeOfObjectForContainerWithPreferredBounds(const std::shared_ptr<MNObjectsContainer>& container,
                                                                const platform::Rect& preferredBounds) override;
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> snappingGeometry() const override;
    // The eleven frame geometries (edges, corners, middle lines and the middle) of a local
    // rectangle placed by the transform, for every object whose frame snaps like a rectangle.
    static void appendFrameSnappingGeometry(std::vector<std::shared_ptr<MNBaseSnappingGeometry>>& geometry,
                                            const MNBaseObject& object, const platform::Rect& local,
                                            const platform::AffineTransform& m);

    // Drag-start state, meaningful only while a handle is dragged.
    platform::Point oppositeDragPointInUntransformedMaskRect() const { return m_oppositeDragPointInUntransformedMaskRect; }
    platform::Point handleDragStartScale() const { return m_handleDragStartScale; }

protected:
    // For the kinds whose mask bitmap keeps its own pixel size whatever the contents scale
    // (images, PDF pages, lens flares): the usual mapping to the canvas, then scaled by the
    // contents scale (1 when that is not a positive number).
    platform::AffineTransform contentsScaledTransformFromUntransformedMaskRectToCanvas(
        const platform::Rect& localRect, const OptionalTransform& objectMaskTransform,
        const OptionalTransform& additionalTransform, double contentsScale, MNBaseCompositor* compositor) const;

private:
    void resizeWithHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, bool proportional,
                          bool secondaryProportional);

    platform::Point m_oppositeDragPointInUntransformedMaskRect;
    platform::Point m_centerDragPointInUntransformedMaskRect;
    platform::Point m_handleDragStartScale;
    platform::Rect m_untransformedMaskRectAtMouseDown;
    platform::AffineTransform m_maskTransformAtMouseDown;
};
