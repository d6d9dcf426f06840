/*
 * Lays a colour over the picture of an object, zoom-blurs the result and fades it, and supplies
 * the matching defaults, editor rows and rectangle estimate. The render method reads numbers and
 * colour once, bounds them, and passes runEffectPass a margin and an image step that share the
 * same strength and centre, so the room reserved fits the blur that is drawn. The estimate asks
 * the same extent function as the margin, which keeps the geometry of the blur in one place.
 * Colour and opacity do not affect the extent.
 */
#include "core/filters/blurs/MNZoomBlurOverlayFilter.h"

#include "core/filters/effects/MNFilterEffectPass.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/imaging/Filter.h"

using namespace MNBlurFilterSupport;

const platform::ClassInfo& MNZoomBlurOverlayFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNZoomBlurOverlayFilter>("MNZoomBlurOverlayFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("amount", &MNZoomBlurOverlayFilter::amount, &MNZoomBlurOverlayFilter::setAmount)
            .property("centerX", &MNZoomBlurOverlayFilter::centerX, &MNZoomBlurOverlayFilter::setCenterX)
            .property("centerY", &MNZoomBlurOverlayFilter::centerY, &MNZoomBlurOverlayFilter::setCenterY)
            .property("opacity", &MNZoomBlurOverlayFilter::opacity, &MNZoomBlurOverlayFilter::setOpacity)
            .property("colorHandle", &MNZoomBlurOverlayFilter::colorHandle, &MNZoomBlurOverlayFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNZoomBlurOverlayFilter)

// --- Filter answers ----------------------------------------------------------------------------------

void MNZoomBlurOverlayFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // A fixed strength, not one derived from the object's size. The centre is not set here; the
    // values struct starts it at 0, 0, the middle of the image.
    setAmount(10);
    setOpacity(0.7f);
    installColorUnlessPresent(kDefaultColor);
}

void MNZoomBlurOverlayFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject&) const
{
    const auto p = parameters();
    // Effects scaling plays no part, so the object goes unused. The new mask rectangle is not
    // written and keeps the caller's value.
    newFilterRect = MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(
        currentFilterRect, boundedBlurReach(p->amount, kLargestAmount), p->centerX, p->centerY);
}

platform::ValueArray MNZoomBlurOverlayFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("amount", 0, kLargestAmount, "_Strength"));
    // The centre limits -1 and 1 are written out again in holdToEditorRanges, so a change has to
    // be made in both places.
    rows.push_back(sliderRow("centerX", -1, 1, "_CenterX"));
    rows.push_back(sliderRow("centerY", -1, 1, "_CenterY"));
    rows.push_back(colorRow());
    rows.push_back(sliderRow("opacity", 0, kLargestOpacity, "_Opacity"));
    return rows;
}

// --- Render ------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNZoomBlurOverlayFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    const auto p = parameters();
    const auto color = colorComponents();
    // A colour that could not be read leaves nothing to draw.
    if (!representation || !color)
        return {};
    // No guard is set: a strength of 0 still has to yield the coloured, unblurred image.
    MNFilterEffectPass::Variation variation;
    const float amount = boundedBlurReach(p->amount, kLargestAmount), centerX = finiteOrZero(p->centerX), centerY = finiteOrZero(p->centerY);
    variation.margin = [amount, centerX, centerY](const platform::Rect& rect) {
        return MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(rect, amount, centerX, centerY);
    };
    variation.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagInnerOverContent;
    // The scale argument is ignored because the centre is relative to the image and the strength
    // is passed on as it stands.
    const auto step = [p, rgba = *color, amount, centerX, centerY](const std::shared_ptr<MNImageDescriptor>& image, double,
                                                                    MNCompositor&) {
        // The colour over the object where it has coverage, blended by the colour's alpha.
        image->convertToInternalCIImage();
        // The generator's output has no edges; the compositing below confines it to the object.
        auto generator = platform::imaging::Filter::filterWithName("CIConstantColorGenerator");
        platform::Color color = platform::Color::rgb(rgba[0], rgba[1], rgba[2], rgba[3]);
        // The colour space has to be set before the colour goes to the generator, since it decides
        // how the three components are read.
        color.space = MNImageDescriptor::colorSpaceForCIColorCreation();
        generator->setValueForKey(color, "inputColor");
        // Source-atop keeps the background's alpha and mixes colour by the source's alpha. At
        // colour alpha 1, as in the default, the object's own colours vanish; at 0.5 half of them
        // remain. Where the object has no coverage, nothing appears.
        auto atop = platform::imaging::Filter::filterWithName("CISourceAtopCompositing");
        atop->setValueForKey(generator->outputImage(), "inputImage");
        atop->setValueForKey(image->ciImage(), "inputBackgroundImage");
        image->applyCIFilter(atop);
        // Blurring follows the colouring so that the colour spreads past the object's edge;
        // colouring afterwards would tint the blurred picture instead, including the object's own
        // smeared colours.
        image->useCIFilterToZoomBlurImageWithAmountAndCenterXAndCenterY(amount, centerX, centerY);
        // The opacity is held to 0 to 5 here as well as in decoding, so the step does not rely on
        // where the number came from.
        image->useCIFilterToSetAlphaValue(MNFilterParameterSupport::numberWithinEditorRange(p->opacity, 0, kLargestOpacity));
    };
    return runEffectPass(representation, contentsScale, compositor, dirtyContent, dirtyGeometry, renderingMode, variation,
                         step);
}
