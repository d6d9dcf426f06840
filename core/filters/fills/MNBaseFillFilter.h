#pragma once

// The base of the fills: filters that replace an object's content with a paint and keep its
// coverage. A fill takes the planes that the object and the filters before it made in the pass
// and puts its own planes in their place (they represent the received planes), in one of two
// ways: plane by plane (colour and gradient fills, which paint path planes as their draw
// modifier and bitmap planes by repainting the image), or one bitmap covering all received
// planes, clipped by them (fills painted in pixels).
//
// The one decision of the base: whether a fill must be laid over what is already there (source
// atop) or may replace the content and keep only its coverage.
//
// Threads: renders, draw-modifier calls and SVG output run on the compositor's thread; the
// parameters they read are immutable snapshots that the main thread swaps whole.

#include "core/model/MNBaseFilter.h"
#include "core/modelbase/MNObjectCollections.h"

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNColor;
class MNCompositorObjectRepresentationBitmapPlane;
class MNFillWithGradientFilterContextInfo;
class MNGradient;
class MNGradientDelegate;
namespace platform {
class GraphicsContext;
}

class MNBaseFillFilter : public MNBaseFilter {
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;
    using BitmapPlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBitmapPlane>;

    MNBaseFillFilter();

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // --- The class answers every fill shares
    std::int32_t filterType() const override { return 2; }
    std::int32_t principalCategory() const override { return 0; }
    std::string categoryNameKey() const override { return "_Fill"; }
    std::int32_t defaultFilterPlacement() const override { return 4; }

    // YES when the fill must be drawn onto the planes' content with source-atop compositing: a
    // plane is absent or holds content an earlier filter made (no mask flag), there is no
    // representation, the fill is not the first enabled fill of the object's style, or the
    // object draws its own content under fills (images, PDF pages, groups holding them).
    bool shouldSourceAtopCompositeToCurrentStateOfPlanesWhenFillingInObjectRepresentation(
        const PlaneList& planes, const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation) const;

    // The colour X-ray rendering shows for the fill's planes; none here.
    virtual std::optional<platform::Color> predominantFillColorForXRay() const { return std::nullopt; }

    // A number of this fill that stays the same while it lives and differs between fills alive
    // at once (names of what the fill writes, such as SVG gradients).
    std::uint64_t serialNumber() const { return m_serialNumber; }

    // --- Geometry of a pass
    // The union U of the planes, the object's transformed mask rect T (through the enclosing
    // instances), its local mask rect M and the alignment transform X (followed by the
    // instances' transform); T and X are zero without an object.
    static std::shared_ptr<MNFillWithGradientFilterContextInfo>
    gradientContextInfoForPlanesInObjectRepresentation(const PlaneList& planes,
                                                       const MNCompositorBaseObjectRepresentation* representation);
    // The rect grown to whole device pixels of the compositor's grid (scale 1 in pixel-aligned
    // rendering, else the pass's contents scale); unchanged for a grid scale not above 0, all
    // zeros without a compositor.
    static platform::Rect pixelAlignedRectForRectWithCompositor(const platform::Rect& rect, const MNCompositor* compositor);
    // Pixels of a bitmap covering the rect at the scale: the single-precision ceiling of each
    // side times the scale; 0 for a side that is not positive or not a number.
    static platform::Size bitmapPixelSizeForRectWithContentsScale(const platform::Rect& rect, double contentsScale);

    // Whether the representation's object is a background object (fills give its planes no
    // X-ray colour).
    static bool isBackgroundObjectRepresentation(const MNCompositorBaseObjectRepresentation* representation);

protected:
    // Repaints a bitmap plane of the per-plane replacement: `plane` (the fill's plane, holding a
    // copy of the received image) and the received plane.
    using BitmapPlanePainter = std::function<void(const BitmapPlanePointer& plane, const PlanePointer& received)>;
    // The per-plane replacement: every visible plane used in this pass gets a plane of this fill
    // ("Filter <fill> Index <i> <kind>") with the received plane's properties, the mask flag
    // cleared and the fill flag set. Path planes keep the received path and modifiers and gain
    // this fill as their last draw modifier, with `contextInfo`; other planes become bitmap
    // planes that keep their image until the content is dirty, when `paint` repaints them (in
    // X-ray rendering they lose the image instead). The new planes represent the received ones
    // (bitmap planes only on dirty content when `representBitmapPlanesOnlyWhenContentIsDirty`).
    PlaneList replacePlanesOneByOneInObjectRepresentation(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, bool dirtyContent,
        std::int32_t renderingMode, const std::shared_ptr<platform::Object>& contextInfo,
        bool representBitmapPlanesOnlyWhenContentIsDirty, const BitmapPlanePainter& paint);

    // Paints the one bitmap of the bitmap fill planes: the plane and its pixel size.
    using FillBitmapPainter =
        std::function<void(const BitmapPlanePointer& plane, std::int64_t pixelWidth, std::int64_t pixelHeight)>;
    // One bitmap plane covering `rect` (index 0) and a combine plane (index 1) that clips it with
    // the received planes and draws it; returns the combine plane (if any) and the bitmap plane.
    // Nothing for no planes, or when the content is not dirty and there is no bitmap yet.
    PlaneList fillPlanesWithOneBitmapPlaneInObjectRepresentation(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, const PlaneList& planes,
        const platform::Rect& rect, double contentsScale, bool dirtyContent, bool dirtyGeometry,
        const FillBitmapPainter& paint);

    // Draws a paint into a new bitmap of a plane's picture size: the context (y up, pixels),
    // the pixel size and the blend mode to paint with.
    using PicturePainter =
        std::function<void(platform::GraphicsContext& context, int width, int height, platform::BlendMode blendMode)>;
    // Gives the plane a new picture of its picture's size: the paint clipped to the picture's
    // coverage (normal blending) when `replaceContent`, else the picture with the paint laid
    // over it (source atop). A plane without a readable picture is left without one. Work the
    // device still does on the picture finishes first.
    static void repaintBitmapPlaneOverItsPicture(const BitmapPlanePointer& plane, bool replaceContent,
                                                 MNCompositor* compositor, const PicturePainter& paint);

    // --- What the fills share of their parameters
    // Tells the style that its users must render again.
    void markUsersDirty() const;

    // This fill as the owner of the planes it makes.
    std::shared_ptr<platform::Object> selfAsCreator() const
    {
        return std::const_pointer_cast<platform::Object>(shared_from_this());
    }

private:
    std::uint64_t m_serialNumber;
};
