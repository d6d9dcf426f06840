#include "core/compositor/MNCompositorLoneObjectServices.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNObjectsContainer.h"

namespace {
[[maybe_unused]] const bool servicesRegistered = [] {
    // Never destroyed: a thumbnail may still be asked for while the process ends.
    static const auto* const services = new MNCompositorLoneObjectServices;
    MNBaseCompositor::setLoneObjectServices(services);
    return true;
}();
} // namespace

std::shared_ptr<MNImageDescriptor> MNCompositorLoneObjectServices::
    imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
        const std::shared_ptr<MNBaseObject>& object, platform::Size maximumSize, double contentsScale,
        bool includeBackgroundColor, bool appearanceBasedFallbackColor,
        const std::optional<std::string>& colorSpace) const
{
    return MNCompositor::
        imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            object, maximumSize, contentsScale, includeBackgroundColor, appearanceBasedFallbackColor, colorSpace);
}

std::shared_ptr<MNPathDescriptor> MNCompositorLoneObjectServices::outlineOfObjectDrawnAloneInObjectsContainerWithPlaneTypeFlags(
    const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNObjectsContainer>& container,
    std::uint32_t planeTypeFlags) const
{
    if (!object || !container)
        return nullptr;
    std::shared_ptr<MNPathDescriptor> outline;
    auto compositor = MNCompositor::create(container, nullptr, 2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    if (auto representation = compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(object, {})) {
        const auto planes =
            representation
                ->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                    planeTypeFlags, true, false);
        outline = MNCompositorBaseObjectRepresentation::
            outlineDescriptorToBeUsedForFiltersFromPlanesSubstitutePlanesWithoutPathSubstitutePlanesWithoutPathByTraversingRepresentedPlanesOnlyUseFullyOpaquePlanesWithFlatnessAndReturnRectOfAllPlanes(
                planes, true, false, false, compositor->flatnessToUseWhenFlatteningPaths(), nullptr);
    }
    compositor->teardown();
    return outline;
}
