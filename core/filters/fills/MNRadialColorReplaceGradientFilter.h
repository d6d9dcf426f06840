#pragma once

// Recolours what the object shows with a radial gradient, keeping its light and shade (the
// twin of the linear colour replace). Geometry is relative to the union rect of the object's
// planes (shadows and borders earlier in the style included): the start centre at
// centre + centerRelativePoint x half size, the end circle around the start centre moved by
// endCenterRelativeOffset (same units) with relativeRadius x half the larger side. A new
// filter grows from cyan in the middle to green.

#include "core/filters/fills/MNBaseColorReplaceGradientFilter.h"
#include "core/filters/fills/MNGradientOwnerFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"

class MNRadialColorReplaceGradientFilter
    : public MNGradientOwnerFilter<MNRadialColorReplaceGradientFilter, MNBaseColorReplaceGradientFilter> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: cyan to green, centred, radius 1.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string displayNameKey() const override { return "_RadialReplaceColorWithGradient"; }

    // --- Parameters (undoable and reported)
    platform::Point centerRelativePoint() const { return geometry()->center; }
    void setCenterRelativePoint(platform::Point point);
    platform::Point endCenterRelativeOffset() const { return geometry()->offset; }
    void setEndCenterRelativeOffset(platform::Point offset);
    // Kept within 0 ... 5 when read from a document and when drawn.
    double relativeRadius() const { return geometry()->radius; }
    void setRelativeRadius(double radius);
    static constexpr double kLargestRelativeRadius = 5.0;

    platform::ValueArray propertyEditDictionaries() const override;

    // --- Owner of the gradient editor
    std::optional<bool> isGradientForGradientAdaptorRadial(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return true;
    }
    std::optional<platform::Rect>
    gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::optional<std::string> centerPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return std::string("centerRelativePoint");
    }
    std::optional<std::string> radiusKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return std::string("relativeRadius");
    }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Older documents kept an inner start radius ("startRadiusDelta", taken within 0 ... 1),
    // which moves into the gradient's steps.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

protected:
    void paintGradientInContextOfObjectRepresentation(platform::GraphicsContext& context,
                                                     const MNCompositorBaseObjectRepresentation& representation,
                                                     const platform::Rect& unionRect, const platform::Rect& pictureRect,
                                                     double scale) const override;

private:
    struct Geometry {
        platform::Point center{0, 0};
        platform::Point offset{0, 0};
        double radius = 1.0;
    };
    std::shared_ptr<const Geometry> geometry() const { return m_geometry.current(); }
    void setPoint(const char* key, platform::Point Geometry::*field, platform::Point point,
                  void (MNRadialColorReplaceGradientFilter::*setter)(platform::Point));

    MNFilterParameterSnapshot<Geometry> m_geometry;
};
