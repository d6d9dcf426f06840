/*
 * Turns the picture of an object into a single-colour streak, and supplies the defaults, editor
 * rows and rectangle estimate that go with it. The render method reads the numbers and the colour
 * once, derives the blur length and hands runEffectPass a description of the pass together with a
 * step that recolours, blurs and fades one image. The step holds its own copies and no pointer to
 * the filter, so it does not read the parameters again midway. The estimate and the render margin
 * both grow by three lengths and have to change together.
 */
#include "core/filters/blurs/MNMotionBlurFilter.h"

#include "core/filters/effects/MNFilterEffectPass.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/imaging/Filter.h"

using namespace MNBlurFilterSupport;

const platform::ClassInfo& MNMotionBlurFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNMotionBlurFilter>("MNMotionBlurFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("size", &MNMotionBlurFilter::size, &MNMotionBlurFilter::setSize)
            .property("direction", &MNMotionBlurFilter::direction, &MNMotionBlurFilter::setDirection)
            .property("opacity", &MNMotionBlurFilter::opacity, &MNMotionBlurFilter::setOpacity)
            .property("colorHandle", &MNMotionBlurFilter::colorHandle, &MNMotionBlurFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNMotionBlurFilter)

// --- Filter answers ----------------------------------------------------------------------------------

void MNMotionBlurFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    setSize(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            20, 1, 100, 3, 200, object.get())));
    // Direction is not set here; the values struct starts it at 0.
    setOpacity(1);
    installColorUnlessPresent(kDefaultColor);
}

void MNMotionBlurFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject& object) const
{
    // With size 20 and effects scaling 2 this is 3 x 20 x 2 = 120. The new mask rectangle is not
    // written, so it keeps what the caller put there.
    const float grow = 3.0f * boundedBlurReach(size(), kLargestSize) * object.effectsScaling();
    newFilterRect = grownBy(currentFilterRect, double(grow));
}

platform::ValueArray MNMotionBlurFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("size", 0, kLargestSize, "_Size", true));
    // The limits 0 and 360 are repeated in holdToEditorRanges; a wider slider alone would let
    // decoding cut a saved direction back.
    rows.push_back(sliderRow("direction", 0, 360, "_Direction"));
    rows.push_back(colorRow());
    rows.push_back(sliderRow("opacity", 0, kLargestOpacity, "_Opacity"));
    return rows;
}

// --- Render ------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNMotionBlurFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    const auto p = parameters();
    const auto color = colorComponents();
    // A colour that could not be read leaves nothing to draw.
    if (!representation || !color)
        return {};
    const float e = effectsScalingOf(representation->object().get());
    // The size is bounded before scaling, so at effects scaling 2 the length can reach 200.
    const float length = boundedBlurReach(p->size, kLargestSize) * e;
    MNFilterEffectPass::Variation variation;
    variation.guard = boundedBlurReach(p->size, kLargestSize);
    variation.margin = [grow = 3.0f * length](const platform::Rect& rect) { return grownBy(rect, double(grow)); };
    variation.firstSizeLimitFactor = 0.25;
    variation.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagGlow;
    const auto step = [p, rgba = *color, length](const std::shared_ptr<MNImageDescriptor>& image, double k, MNCompositor&) {
        // Every pixel takes the colour at its own coverage (the colour's alpha is not used).
        auto clamp = platform::imaging::Filter::filterWithName("CIColorClamp");
        // Equal lower and upper limits force red, green and blue to the filter's colour, while the
        // alpha range 0 to 1 lets coverage through: with the default colour, a pixel of alpha 0.5
        // becomes 0, 0, 0.5 and keeps alpha 0.5.
        clamp->setValueForKey(platform::imaging::FilterVector{rgba[0], rgba[1], rgba[2], 0}, "inputMinComponents");
        clamp->setValueForKey(platform::imaging::FilterVector{rgba[0], rgba[1], rgba[2], 1}, "inputMaxComponents");
        image->applyCIFilter(clamp);
        // The pass supplies k for the image at hand: length 40 with k 2 blurs over 80. An angle
        // needs no range here, just a finite value.
        motionBlurImage(*image, double(length) * k, finiteOrZero(p->direction));
        // Opacity comes last because it may go up to 5, and the colour clamp above would cap a
        // strengthened alpha at 1.
        image->useCIFilterToSetAlphaValue(MNFilterParameterSupport::numberWithinEditorRange(p->opacity, 0, kLargestOpacity));
    };
    return runEffectPass(representation, contentsScale, compositor, dirtyContent, dirtyGeometry, renderingMode, variation,
                         step);
}
