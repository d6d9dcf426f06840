/*
 * Works out one step of a blend between two colours and puts a colour on a plane through a fill
 * modifier. The two functions share no state: the caller computes a colour first and hands it over
 * with the plane, and the fill lives on among the plane's own draw modifiers.
 */
#include "core/filters/paths/MNInnerPlanePaint.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/MNColorFillDrawModifier.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

namespace MNInnerPlanePaint {

platform::Color blendedBucketColor(const Components& primary, const Components& secondary, std::int64_t index,
                                   std::int64_t total)
{
    // With ten buckets index 0 gives 0, index 3 gives 3 / 9 = 0.333 and index 9 gives 1. The test
    // for two keeps a total of 1 from dividing by zero.
    const float f = total >= 2 ? float(index) / float(total - 1) : 0.f;
    float c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = float(primary[std::size_t(i)]) * (1.f - f) + float(secondary[std::size_t(i)]) * f;
    return platform::Color::rgb(c[0], c[1], c[2], c[3]);
}

void paintPlaneWithColor(MNCompositorBaseObjectRepresentation&,
                         const std::shared_ptr<MNCompositorObjectRepresentationPathPlane>& plane,
                         const platform::Color& color)
{
    if (!plane)
        return;
    std::shared_ptr<MNColorFillDrawModifier> fill;
    // A failed cast leaves fill null, so a null after the loop means that no modifier was a colour
    // fill.
    for (const auto& modifier : plane->pathDrawModifiers())
        if ((fill = std::dynamic_pointer_cast<MNColorFillDrawModifier>(modifier)))
            break;
    if (!fill)
        fill = MNColorFillDrawModifier::make();
    if (!fill)
        return;
    const auto& handle = fill->colorHandle();
    if (handle && handle->color() && handle->color()->platformColor() != color) {
        const platform::Color rgb = color.toGenericRGB();
        handle->color()->setRAndGAndBAndAFromColorHandle(rgb.components[0], rgb.components[1], rgb.components[2],
                                                        rgb.components[3], handle);
    }
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(fill, nullptr);
}

} // namespace MNInnerPlanePaint
