/*
 * Registers the filter class with its three properties, then renders and copies it. A render takes
 * one parameter snapshot, passes it to runGlowPass and adds only its own image step, an alpha
 * multiply recorded in the compositor's rebuild command buffer. The properties use the same
 * setters as direct calls.
 */
#include "core/filters/shadows/MNBlurGlowFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNBlurGlowFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBlurGlowFilter>("MNBlurGlowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNBlurGlowFilter::radius, &MNBlurGlowFilter::setRadius)
            .property("opacity", &MNBlurGlowFilter::opacity, &MNBlurGlowFilter::setOpacity)
            .property("blendMode", &MNBlurGlowFilter::blendMode, &MNBlurGlowFilter::setBlendMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBlurGlowFilter)

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNBlurGlowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const auto p = parameters();
    // A NaN differs from itself and becomes 0, while 0.5 stays 0.5. The step below captures this
    // value, so it does not depend on the snapshot staying alive.
    const float opacity = p->opacity == p->opacity ? p->opacity : 0.f;
    return runGlowPass(*p, representation, contentsScale, compositor, dirtyContent, dirtyGeometry, renderingMode,
                       [opacity](const std::shared_ptr<MNImageDescriptor>& image, MNCompositor& c) {
                           image->useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(
                               opacity, c.commandBufferForRebuildRender(), c.drawingContextProvider());
                           return image;
                       });
}

std::shared_ptr<platform::Object> MNBlurGlowFilter::copy() const
{
    // The cast relies on the base copy making an object of this very class. The parameters are
    // carried over separately, and a failed copy is returned as null.
    auto made = std::static_pointer_cast<MNBlurGlowFilter>(MNBaseFilter::copy());
    if (made)
        copyParametersTo(*made);
    return made;
}
