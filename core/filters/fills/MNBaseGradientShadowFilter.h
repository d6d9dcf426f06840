#pragma once

// What the gradient shadow and the gradient glow share: one plane behind the object showing
// its silhouette (what it drew so far, without other shadows and glows) painted with a linear
// gradient instead of one colour, blurred, its alpha multiplied by the opacity. The shadow is
// moved by its offset and, at radius 0 on an object with an outline, stays that exact outline
// as a vector path filled by a private linear gradient fill; the glow is centred on the object
// and always a picture.
//
// Gradient ends are relative to the object's mask rect grown by a point (with enclosing
// instances), moved with the shadow's offset; an aligned glow lays them out along the object's
// transform instead.
//
// Rendering modes: 0 full; 1 pixel aligned (whole points); 2 wireframe: no picture is made, a
// shadow keeps the one it had, a glow shows none. Only dirty content makes a new picture.
//
// Threads: the render hook reads the numbers and the gradient paint once, from snapshots that
// the main thread swaps whole on every change.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>

class MNGradient;
class MNImageDescriptor;

class MNBaseGradientShadowFilter : public MNBaseFilter {
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;

    // Every plane type but shadows, glows and unused effects: a shadow never shows another.
    static constexpr std::uint32_t kSourcePlaneTypeMask = 0xfff67fff;

    // --- Parameters (points and multipliers before the object's effects scaling). Undoable;
    // reported to the change manager except where noted.
    float radius() const { return numbers()->radius; }
    void setRadius(float radius);
    // Towards +x and towards -y; the glow has none.
    float xOffset() const { return numbers()->xOffset; }
    void setXOffset(float offset);
    float yOffset() const { return numbers()->yOffset; }
    void setYOffset(float offset);
    // Multiplies the alpha of the blurred silhouette.
    float opacity() const { return numbers()->opacity; }
    void setOpacity(float opacity);
    // A mode the drawing contexts do not know draws as normal.
    std::int32_t blendMode() const { return numbers()->blendMode; }
    void setBlendMode(std::int32_t mode);

    // --- Class answers
    std::int32_t filterType() const override { return 0; }
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override;
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                            const MNBaseObject&) const override
    {
        return true;
    }
    // The filter rect grown by three radii (and moved by the shadow's offset).
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;

    // The one plane ("Filter <filter> Index 0 <plane class>"), or none.
    std::vector<PlanePointer>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // Where the relative gradient ends lie on the canvas for the representation's object, the
    // offset (dx, dy) of a shadow applied (dy counted downwards); zeros without an object.
    void gradientEndsForRepresentation(const MNCompositorBaseObjectRepresentation& representation, platform::Point start,
                                       platform::Point end, double dx, double dy, platform::Point& a,
                                       platform::Point& b) const;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    struct Numbers {
        float radius = 0;
        float xOffset = 0;
        float yOffset = 0;
        float opacity = 0;
        std::int32_t blendMode = 0;
    };
    // What a render paints with: a private copy of the gradient and the two relative points.
    struct GradientPaint {
        std::shared_ptr<MNGradient> gradient;
        platform::Point start;
        platform::Point end;
    };

    // --- What the shadow and the glow answer
    virtual bool hasOffset() const = 0;
    // The glow reports its radius to the change manager, the shadow does not.
    virtual bool reportsRadiusChanges() const = 0;
    virtual float largestRadius() const = 0;
    virtual float largestOpacity() const = 0;
    virtual std::uint32_t planeTypeFlags() const = 0;
    virtual GradientPaint gradientPaintForRender() const = 0;

    std::shared_ptr<const Numbers> numbers() const { return m_numbers.current(); }
    // The numbers as a render uses them: in their editors' ranges, a value that is not a number
    // read as 0.
    Numbers numbersInRange() const;
    // Stores without undo or report (defaults of a new filter).
    template <class Edit> void storeNumbers(Edit&& edit) { m_numbers.edit(std::forward<Edit>(edit)); }
    void markUsersDirty() const;
    std::shared_ptr<platform::Object> selfAsCreator() const
    {
        return std::const_pointer_cast<platform::Object>(shared_from_this());
    }

private:
    void setNumber(const char* key, float Numbers::*field, float value, bool report);
    PlanePointer vectorShadow(const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
                              const std::vector<PlanePointer>& planes, const platform::Rect& unionRect,
                              const Numbers& numbers, double dx, double dy, MNCompositor& compositor, bool dirtyContent,
                              bool dirtyGeometry);
    PlanePointer rasterShadow(const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
                              const std::vector<PlanePointer>& planes, const platform::Rect& unionRect,
                              const Numbers& numbers, double dx, double dy, double contentsScale, MNCompositor& compositor,
                              bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode);

    MNFilterParameterSnapshot<Numbers> m_numbers;
};
