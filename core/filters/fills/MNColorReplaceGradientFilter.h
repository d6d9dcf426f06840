#pragma once

// Recolours what the object shows with a linear gradient between two points relative to the
// object's mask rect, keeping its light and shade: every pixel keeps its luminosity and takes
// hue and saturation from the gradient (yellow at the top to red at the bottom for a new
// filter). The gradient is edited on the canvas through the gradient editor.

#include "core/filters/fills/MNBaseColorReplaceGradientFilter.h"
#include "core/filters/fills/MNBaseLinearGradientFilter.h"

#include <cstdint>

class MNColorReplaceGradientFilter
    : public MNBaseLinearGradientFilter<MNColorReplaceGradientFilter, MNBaseColorReplaceGradientFilter> {
public:
    MNColorReplaceGradientFilter();

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: yellow to red from (0.5, 1) to (0.5, 0).
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string displayNameKey() const override { return "_ReplaceColorWithGradient"; }

    platform::ValueArray propertyEditDictionaries() const override;
    // Converts a direction of an older document into points once the object's mask is known
    // (only for a style used by one object).
    void postProcessAfterLoadingFromFile() override;

    // --- Owner of the gradient editor: the object's canvas mask rect.
    std::optional<platform::Rect>
    gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::optional<platform::AffineTransform>
    gradientAdaptorPointTransformForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>&) const override
    {
        return std::nullopt;
    }
    std::uint64_t gradientAdaptorIdentityNumber() const override { return m_serialNumber; }

    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    void paintGradientInContextOfObjectRepresentation(platform::GraphicsContext& context,
                                                     const MNCompositorBaseObjectRepresentation& representation,
                                                     const platform::Rect& unionRect, const platform::Rect& pictureRect,
                                                     double scale) const override;

private:
    std::uint64_t m_serialNumber;
};
