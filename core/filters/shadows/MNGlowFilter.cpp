/*
 * Draws a one-colour glow by handing the shared glow pass a tint step that repaints the image it
 * receives. The colour is kept apart from the numeric parameters, so setting defaults, encoding,
 * decoding and copying each run the base class part first and then deal with the colour. A render
 * takes its parameters and colour components once at the start, and the tint step works from those
 * copies.
 */
#include "core/filters/shadows/MNGlowFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using namespace MNShadowFilterSupport;

const platform::ClassInfo& MNGlowFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGlowFilter>("MNGlowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNGlowFilter::radius, &MNGlowFilter::setRadius)
            .property("opacity", &MNGlowFilter::opacity, &MNGlowFilter::setOpacity)
            .property("blendMode", &MNGlowFilter::blendMode, &MNGlowFilter::setBlendMode)
            .property("colorHandle", &MNGlowFilter::colorHandle, &MNGlowFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGlowFilter)

void MNGlowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseGlowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // Runs after the base defaults; a colour the filter already has is kept.
    installColorUnlessPresent(kDefaultColor);
}

platform::ValueArray MNGlowFilter::propertyEditDictionaries() const
{
    auto rows = glowEditorRows(true);
    rows.push_back(colorRow(std::nullopt));
    return rows;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNGlowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    const auto p = parameters();
    const auto color = colorComponents();
    // A colour that could not be read leaves nothing to draw.
    if (!representation || !color)
        return {};
    // An opacity that is not a number fails the comparison with itself and counts as 0, which
    // gives a clear glow.
    const float opacity = p->opacity == p->opacity ? p->opacity : 0.f;
    // An opacity of 0.5 with a colour alpha of 0.8 gives 0.4.
    const float multiplier = float(double(opacity) * double((*color)[3]));
    return runGlowPass(
        *p, representation, contentsScale, compositor, dirtyContent, dirtyGeometry, renderingMode,
        [rgba = *color, multiplier](const std::shared_ptr<MNImageDescriptor>& image, MNCompositor& c) {
            // Equal lower and upper bounds force red, green and blue to the glow colour whatever
            // the pixel held. Alpha, bounded by 0 and 1, keeps its coverage and is then scaled by
            // the multiplier.
            image->useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                rgba[0], rgba[1], rgba[2], 0, rgba[0], rgba[1], rgba[2], 1, multiplier, c.commandBufferForRebuildRender(),
                c.drawingContextProvider());
            return image;
        });
}

void MNGlowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseGlowFilter::encodeWithCoder(coder);
    encodeColor(coder);
}

void MNGlowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseGlowFilter::initWithCoder(coder);
    decodeColor(coder);
}

std::shared_ptr<platform::Object> MNGlowFilter::copy() const
{
    auto made = std::static_pointer_cast<MNGlowFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    // Parameters and colour are two separate stores, so a copy needs both calls.
    copyParametersTo(*made);
    copyColorTo(*made);
    return made;
}
