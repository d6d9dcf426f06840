#pragma once

// Maps an object's outline from the rectangle of its frame onto a free quadrilateral through
// the perspective transform that carries the rectangle's corners to the quad's. The quad is
// kept as four corner offsets in units of the frame's width and height, so it follows the
// object when it moves or changes size. In these names left is the frame's minimum x, right its
// maximum x, top its minimum y and bottom its maximum y; the canvas's y axis points up, so the
// "bottom" corners are the ones shown on top.
//
// The filter is its own editor on the canvas (tools mode 9): four corner handles joined into
// the quad, an inspector group to type the offsets and a reset button. A dragged corner is kept
// where the quad stays convex. The transform's two class operations serve other callers too.
//
// Threads: the offsets are edited on the main thread; a render reads the snapshot it takes.

#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/helpers/MNFreeformTransform.h"
#include "core/filters/paths/MNBasePathDistorterFilter.h"
#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"

#include "platform/graphics/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The four corner offsets.
struct MNFreeformQuadOffsets
{
    platform::Point leftTop;
    platform::Point rightTop;
    platform::Point rightBottom;
    platform::Point leftBottom;
};

class MNFreeformPathDistorterFilter : public MNBasePathDistorterFilter,
                                      public MNDocumentCanvasViewSingleObjectToolsModeProtocol,
                                      public MNDocumentCanvasViewHandleProvider
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr const char* kHandlesUndoLabel = "Freeform Distorter Handles";
    // Corner indices, in cyclic order round the quad, and their handles.
    enum Corner : std::int32_t
    {
        LeftTop = 0,
        RightTop = 1,
        RightBottom = 2,
        LeftBottom = 3
    };
    static constexpr std::array<const char*, 4> kHandleIdentifiers{"LeftTop", "RightTop", "RightBottom",
                                                                   "LeftBottom"};
    // How far a corrected corner is pushed off the line it was stopped at.
    static constexpr double kValidationMargin = 0.0001;

    // A new filter: the left-top corner pulled out by half the width and height, the right-top
    // corner a whole width further out.
    MNFreeformPathDistorterFilter();

    std::string displayNameKey() const override { return "_FreeformlDisplayName"; }
    double subdivisionLengthThreshold() const override { return 1.0; }

    // --- Offsets. The plain setters keep the quad convex (validatePointOffset...); all are
    // undoable (the validating setter with the stored point) and reported under their names.
    MNFreeformQuadOffsets offsets() const { return *m_offsets.current(); }
    platform::Point leftTopPointRelativeOffset() const { return m_offsets.current()->leftTop; }
    platform::Point rightTopPointRelativeOffset() const { return m_offsets.current()->rightTop; }
    platform::Point rightBottomPointRelativeOffset() const { return m_offsets.current()->rightBottom; }
    platform::Point leftBottomPointRelativeOffset() const { return m_offsets.current()->leftBottom; }
    void setLeftTopPointRelativeOffset(platform::Point offset)
    {
        setCornerOffsetSkippingValidation(LeftTop, offset, false);
    }
    void setRightTopPointRelativeOffset(platform::Point offset)
    {
        setCornerOffsetSkippingValidation(RightTop, offset, false);
    }
    void setRightBottomPointRelativeOffset(platform::Point offset)
    {
        setCornerOffsetSkippingValidation(RightBottom, offset, false);
    }
    void setLeftBottomPointRelativeOffset(platform::Point offset)
    {
        setCornerOffsetSkippingValidation(LeftBottom, offset, false);
    }
    void setLeftTopPointRelativeOffsetSkippingValidation(platform::Point offset, bool skipping)
    {
        setCornerOffsetSkippingValidation(LeftTop, offset, skipping);
    }
    void setRightTopPointRelativeOffsetSkippingValidation(platform::Point offset, bool skipping)
    {
        setCornerOffsetSkippingValidation(RightTop, offset, skipping);
    }
    void setRightBottomPointRelativeOffsetSkippingValidation(platform::Point offset, bool skipping)
    {
        setCornerOffsetSkippingValidation(RightBottom, offset, skipping);
    }
    void setLeftBottomPointRelativeOffsetSkippingValidation(platform::Point offset, bool skipping)
    {
        setCornerOffsetSkippingValidation(LeftBottom, offset, skipping);
    }
    void setCornerOffsetSkippingValidation(std::int32_t corner, platform::Point offset, bool skipping);
    platform::Point cornerOffset(std::int32_t corner) const;

    // The offset to store for the proposed offset of a corner: unchanged while the dragged
    // corner lies strictly inside the two edges that do not touch it and on its own side of the
    // diagonal joining its neighbours; otherwise moved onto the first line it crosses, pushed
    // 0.0001 back inside, one line after another (at most three rounds). A quad that still
    // fails, or has two neighbouring corners on one spot, keeps the stored offset.
    platform::Point validatePointOffsetWithDragPointWithIndex(platform::Point offset,
                                                              std::int32_t corner) const;
    // All four offsets back to (0, 0), each an undoable, reported change.
    void reset();

    // --- The transform
    // The perspective transform carrying the rect's corners (X, Y), (X + W, Y), (X, Y + H),
    // (X + W, Y + H) onto the quad's top left, top right, bottom left and bottom right.
    static MNFreeformTransform rectToQuadQuadTLXQuadTLYQuadTRXQuadTRYQuadBLXQuadBLYQuadBRXQuadBRY(
        const platform::Rect& rect, double x1, double y1, double x2, double y2, double x3, double y3,
        double x4, double y4);
    // The point through the transform in single precision; where the divisor is 0 (or not a
    // number) the point stays.
    static platform::Point convertPointWithTransform(platform::Point point,
                                                     const MNFreeformTransformSinglePrecision& transform);
    // The quad's corners in a frame, in the order TL, TR, BL, BR.
    static std::array<platform::Point, 4> quadCornersInFrame(const MNFreeformQuadOffsets& offsets,
                                                             const platform::Rect& frame);

    // --- Filter answers
    PathPointer alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
        const PathPointer& path, const PlanePointer& plane, const platform::Rect& bounds,
        std::int32_t renderingMode, const MNBaseObject* object) const override;
    // The base editors and the button that enters the canvas's tools mode.
    platform::ValueArray propertyEditDictionaries() const override;

    // --- Tools mode 9
    std::int32_t singleObjectToolsMode() const override { return kModeFreeformDistorter; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override { return filterObjectsContainer(); }
    // A click away from the corners ends the mode.
    std::optional<bool>
    shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&) override
    {
        return true;
    }
    // The Points group: four point editors and the reset button.
    std::optional<platform::ValueArray> customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(
        MNDocumentCanvasViewServices& canvas) override;

    // --- Handles
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::shared_ptr<MNObjectsContainer> objectsContainerToAssociateHandlesWith() const override
    {
        return filterObjectsContainer();
    }
    // A drag is one undo step.
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta,
        bool proportionalModifier, bool secondaryProportionalModifier,
        bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void selectedHandlesDidChange(const HandleList&) override {}
    void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) override {}
    // Yes, also while the pointer is outside the canvas.
    bool showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
        MNDocumentCanvasViewServices& canvas, bool* evenIfCursorIsNotInCanvasView) override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Offsets as stored, not validated; an offset that is not finite reads (0, 0).
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // The object whose frame places the handles for the canvas's selection, or none.
    std::shared_ptr<MNBaseObject> representativeObjectForCanvas(MNDocumentCanvasViewServices& canvas) const;
    std::shared_ptr<MNDocumentCanvasViewHandleProvider> selfAsProvider();

    MNFilterParameterSnapshot<MNFreeformQuadOffsets> m_offsets;
};
