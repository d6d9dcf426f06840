#pragma once

// The compositor's answers to the floors below it that have no compositor at hand: a picture or
// an outline of one object drawn alone. Registered when the library loads.

#include "core/model/MNBaseCompositor.h"

class MNCompositorLoneObjectServices : public MNBaseCompositor::LoneObjectServices {
public:
    std::shared_ptr<MNImageDescriptor>
    imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
        const std::shared_ptr<MNBaseObject>& object, platform::Size maximumSize, double contentsScale,
        bool includeBackgroundColor, bool appearanceBasedFallbackColor,
        const std::optional<std::string>& colorSpace) const override;
    std::shared_ptr<MNPathDescriptor>
    outlineOfObjectDrawnAloneInObjectsContainerWithPlaneTypeFlags(const std::shared_ptr<MNBaseObject>& object,
                                                                 const std::shared_ptr<MNObjectsContainer>& container,
                                                                 std::uint32_t planeTypeFlags) const override;
};
