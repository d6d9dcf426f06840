/*
 * Renders an object's mirror image into one bitmap plane and keeps the settings behind it. A
 * render pass gathers the object's source planes and its mask planes, and
 * reflectionRectForUnionRectAndMaskRect turns their unions into two rects: the widened area to
 * composite and the place of the finished plane. With dirty content the area is composited,
 * mirrored, tinted and rippled on the bytes of a bitmap, and then blurred by progressivelyBlurred
 * if a blur is set. The rects and the pixels must agree on height fraction and blur room, so a
 * change to one belongs in the other too. The approximate filter rect is a separate, looser
 * estimate that needs no planes.
 */
#include "core/filters/shadows/MNReflectionFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/shadows/MNBlurredPlanePipeline.h"
#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/FilterValue.h"

#include <algorithm>
#include <cmath>

using namespace MNShadowFilterSupport;
using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using Representation = MNCompositorBaseObjectRepresentation;

namespace {

bool isFinite(const platform::Rect& rect)
{
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

// What a pass reads: numbers that are not numbers read 0, a height that is none or not above 0
// reads 0.01.
MNReflectionFilterParameters finiteParameters(const MNReflectionFilterParameters& p)
{
    // v == v is false just for a value that is not a number. Infinities pass through here, and the
    // render pass catches them later by testing its rects with isFinite.
    const auto finite = [](float v) { return v == v ? v : 0.f; };
    MNReflectionFilterParameters v;
    v.startOpacity = finite(p.startOpacity);
    v.endOpacity = finite(p.endOpacity);
    v.height = p.height > 0 ? p.height : 0.01f;
    v.heightOffset = finite(p.heightOffset);
    v.endBlur = finite(p.endBlur);
    v.startBlur = finite(p.startBlur);
    v.waveDistortionFrequency = finite(p.waveDistortionFrequency);
    v.waveDistortionStrength = finite(p.waveDistortionStrength);
    v.waveDistortionOffset = finite(p.waveDistortionOffset);
    return v;
}

// The reflection blurred from `startBlur` at the mirror line (its top) to `endBlur` at its far
// end, with room of three blurs above and below; null when the filters give nothing.
std::shared_ptr<MNImageDescriptor> progressivelyBlurred(const std::shared_ptr<MNImageDescriptor>& reflection,
                                                        const MNReflectionFilterParameters& v, double c,
                                                        double compositeWidth, double compositeHeight)
{
    using platform::imaging::Filter;
    using platform::imaging::FilterVector;
    // Divides the two grey levels below, so it must be above 0. The caller comes here only when at
    // least one of the blurs is.
    const double mb = std::max(v.endBlur, v.startBlur);
    const double k = v.height;
    auto mask = MNImageDescriptor::initWithBlankCIImageWithSizeAndColorSpace(reflection->size(), std::nullopt);
    auto gradient = Filter::filterWithName("CILinearGradient");
    auto blur = Filter::filterWithName("CIMaskedVariableBlur");
    if (!mask || !gradient || !blur)
        return nullptr;
    // The mask's grey is the share of the full radius used at that height, and y runs upwards, so
    // the mirror line lies at compositeHeight * k and the far end at 0. With startBlur 2 and
    // endBlur 8, mb is 8: the grey runs from 0.25 at the top to 1 at the bottom, which gives blurs
    // of 2 and 8 points.
    gradient->setValueForKey(FilterVector{0, compositeHeight * k}, "inputPoint0");
    gradient->setValueForKey(platform::Color::rgb(v.startBlur / mb, v.startBlur / mb, v.startBlur / mb, 1), "inputColor0");
    gradient->setValueForKey(FilterVector{0, 0}, "inputPoint1");
    gradient->setValueForKey(platform::Color::rgb(v.endBlur / mb, v.endBlur / mb, v.endBlur / mb, 1), "inputColor1");
    mask->applyCIFilter(gradient);
    blur->setValueForKey(mb * c, "inputRadius");
    blur->setValueForKey(mask->createCIImage(), "inputMask");
    reflection->applyCIFilter(blur);
    mask->teardown();
    // Same room as in reflectionRectForUnionRectAndMaskRect, here in pixels. With startBlur 1,
    // endBlur 4, c 2, k 0.5 and a composite 100 pixels high, below is 24 and above is 6, so the
    // crop starts at y -24 and is 80 high. If the two places differed, the image would be
    // stretched or shifted in its plane.
    const double below = double(float(3 * v.endBlur)) * c, above = double(float(3 * v.startBlur)) * c;
    const platform::Rect crop =
        platform::rectIntegral(platform::Rect(0, -below, compositeWidth, above + below + k * compositeHeight));
    reflection->useCIFilterToCropToRect(crop);
    return MNImageDescriptor::initWithCIImageAndSizeAndColorSpace(reflection->createCIImage(), crop.size,
                                                                  reflection->colorSpaceRef());
}

} // namespace

const platform::ClassInfo& MNReflectionFilter::classInfo()
{
    using F = MNReflectionFilter;
    // A static local, so the class is built and registered once, on the first call. The property
    // names are the keys the setters report and the editor rows use; the tint is archived under
    // another key, "tintColor".
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNReflectionFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("startOpacity", &F::startOpacity, &F::setStartOpacity)
            .property("endOpacity", &F::endOpacity, &F::setEndOpacity)
            .property("height", &F::height, &F::setHeight)
            .property("heightOffset", &F::heightOffset, &F::setHeightOffset)
            .property("endBlur", &F::endBlur, &F::setEndBlur)
            .property("startBlur", &F::startBlur, &F::setStartBlur)
            .property("waveDistortionFrequency", &F::waveDistortionFrequency, &F::setWaveDistortionFrequency)
            .property("waveDistortionStrength", &F::waveDistortionStrength, &F::setWaveDistortionStrength)
            .property("waveDistortionOffset", &F::waveDistortionOffset, &F::setWaveDistortionOffset)
            .property("tintColorHandle", &F::tintColorHandle, &F::setTintColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNReflectionFilter)

void MNReflectionFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // The flag is not tested, so copies and decoded filters get the white tint as well.
    // initWithCoder counts on it as the tint to fall back on.
    installColorUnlessPresent({1.f, 1.f, 1.f, 1.f});
}

// Estimates the reflection's area from the incoming filter rect alone; the new mask rect is not
// written. With height 0.5, heightOffset 10, endBlur 2, e 1 and a rect at y 0 that is 100 high, g
// is 110 and blurReach 6, so the result starts at y -71 and is 61 high, ending 10 below the
// object.
void MNReflectionFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject& object) const
{
    const auto v = finiteParameters(*parameters());
    const double e = effectsScalingOf(&object);
    platform::Rect f = currentFilterRect;
    const double mb = std::max(v.endBlur, v.startBlur);
    if (mb > 0) {
        // Rounded up before it is tripled, so a blur of 2.5 at e 1 widens the rect by 9 on either
        // side. The render rect uses the same step.
        const double b = std::ceil(float(mb));
        f.origin.x -= 3 * b * e;
        f.size.width += 6 * b * e;
    }
    if (v.waveDistortionFrequency > 0 && v.waveDistortionStrength > 0) {
        f.origin.x -= e * v.waveDistortionStrength;
        f.size.width += 2 * e * v.waveDistortionStrength;
    }
    // A tenth is added to the height as a margin, so the estimate is larger than the bare fraction
    // of the rect.
    const double g = 1.1 * f.size.height;
    const double blurReach = 3 * e * std::ceil(v.endBlur);
    // The cast to float drops the noise of the double arithmetic before rounding up. 1.1 * 100 is
    // slightly above 110 as a double, and without the cast the 61 of the example above would
    // become 62.
    f.origin.y -= std::ceil(float(blurReach + std::ceil(v.heightOffset) + v.height * g));
    f.size.height = std::ceil(float(blurReach + v.height * g));
    newFilterRect = f;
}

platform::ValueArray MNReflectionFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("startOpacity", 0, 1, "_StartOpacity"));
    rows.push_back(sliderRow("endOpacity", 0, 1, "_EndOpacity"));
    // The lower end, 0.01, is the same floor that finiteParameters and initWithCoder put under the
    // height.
    rows.push_back(sliderRow("height", 0.01f, 1, "_Height", {.length = true, .spacingBefore = true}));
    rows.push_back(sliderRow("heightOffset", -200, 200, "_Offset", {.length = true}));
    rows.push_back(sliderRow("endBlur", 0, 20, "_EndBlur", {.length = true, .spacingBefore = true}));
    rows.push_back(sliderRow("startBlur", 0, 20, "_StartBlur", {.length = true}));
    RowOptions tint;
    tint.spacingBefore = true;
    namespace Keys = MNPropertyDescriptionKeys;
    rows.push_back(platform::Value(baseRow(MNPropertyEditorClassNames::kColorHandleValueEditor, "tintColorHandle",
                                           "_TintColor", tint)));
    rows.push_back(sliderRow("waveDistortionFrequency", 0, 10, "_WaveFrequency", {.spacingBefore = true}));
    rows.push_back(sliderRow("waveDistortionStrength", 0, 10, "_WaveStrength"));
    rows.push_back(sliderRow("waveDistortionOffset", 0, 5, "_WaveOffset"));
    return rows;
}

// Works out where the plane goes, and changes `u` into the area to composite. Before alignment, a
// union at y 90 that is 200 high, with a mask at y 100, height 0.5, heightOffset 10, startBlur 1
// and endBlur 2, gives l 20, reflected 100 and a plane from y -6 to 103. That top is the mirrored
// edge at 110, less the gap of 10, plus 3 of blur room.
platform::Rect MNReflectionFilter::reflectionRectForUnionRectAndMaskRect(platform::Rect& u, const platform::Rect& mask,
                                                                         float e, const MNCompositor& compositor) const
{
    const auto v = finiteParameters(*parameters());
    const bool noMask = mask.origin.x == 0 && mask.origin.y == 0 && mask.size.width == 0 && mask.size.height == 0;
    // The source may reach below the mask, as a glow does. Mirrored about the mask's bottom, the
    // union's bottom edge lands this far above where it was: 90 about 100 becomes 110, so l is 20.
    // It is taken before alignment can move u. Without a mask the mirror line is the union's own
    // bottom edge.
    const double l = noMask ? 0.0 : 2 * (mask.origin.y - u.origin.y);
    const double mb = std::max(v.endBlur, v.startBlur);
    if (mb > 0) {
        const double b = std::ceil(float(mb));
        u.origin.x -= 3 * b * e;
        u.size.width += 6 * b * e;
    }
    if (v.waveDistortionFrequency > 0 && v.waveDistortionStrength > 0) {
        u.origin.x -= double(e) * v.waveDistortionStrength;
        u.size.width += 2 * double(e) * v.waveDistortionStrength;
    }
    // Aligned before the height is read, because the caller composites exactly this rect and takes
    // the same fraction of the resulting image's rows.
    u = MNBlurredPlanePipeline::alignedRectForCompositor(u, compositor);
    const double reflected = u.size.height * v.height;
    const double endRoom = double(float(3 * v.endBlur)), startRoom = double(float(3 * v.startBlur));
    const platform::Rect r(u.origin.x, u.origin.y + l - (v.heightOffset + reflected + endRoom), u.size.width,
                           startRoom + reflected + endRoom);
    return MNBlurredPlanePipeline::alignedRectForCompositor(r, compositor);
}

// Finds or makes the filter's plane and refreshes as much of it as is dirty. The result is empty
// when there is nothing to mirror, when a rect is not finite, or when the content is clean and no
// plane exists yet.
std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNReflectionFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const auto v = finiteParameters(*parameters());
    const auto tint = colorComponents();
    const auto sources =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            kSourcePlaneTypeMask, true, true);
    if (sources.empty())
        return {};
    // Masks are asked for with the visible-only flag off, since they are needed for the position
    // of the mirror line and not for their pixels.
    const auto masks =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            BasePlane::kTypeFlagObjectMask, false, true);
    const float e = effectsScalingOf(representation->object().get());
    platform::Rect u = Representation::unionRectOfAllPlanes(sources);
    const platform::Rect m = masks.empty() ? platform::Rect(0, 0, 0, 0) : Representation::unionRectOfAllPlanes(masks);
    // Also widens and aligns u, so the unions must be taken before this call and the compositing
    // below must use u after it.
    const platform::Rect r = reflectionRectForUnionRectAndMaskRect(u, m, e, compositor);
    // A parameter without end leaves no plane (an earlier one goes) rather than an endless one.
    if (!isFinite(u) || !isFinite(r))
        return {};
    // Built from this filter, the index 0 and the plane class, so later passes find the same plane
    // again instead of adding another.
    const std::string identifier = Representation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo());
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(identifier));

    if (dirtyContent) {
        if (!plane) {
            plane = BasePlane::create<BitmapPlane>(representation, identifier,
                                                   std::static_pointer_cast<MNBaseFilter>(shared_from_this()));
            plane->setTypeFlags(plane->typeFlags() | BasePlane::kTypeFlagUnusedEffect);
            representation->addPlane(plane);
        }
        double c = contentsScale;
        std::shared_ptr<MNImageDescriptor> reflection;
        // In wireframe mode the reflection stays null, and the plane still gets its rect and scale
        // but no image.
        if (renderingMode != BasePlane::kRenderingModeWireframe) {
            const std::int32_t contextType = MNBlurredPlanePipeline::drawingContextTypeForCompositor(compositor);
            compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
            // The limited scale replaces c for the composite, the ripple, the blur and the plane's
            // contents scale alike. Setting the plane to the scale first asked for would no longer
            // match its pixels.
            c = MNBlurredPlanePipeline::contentsScaleLimitedForRectWithDrawingContextType(u, c, contextType);
            std::shared_ptr<MNImageDescriptor> composite;
            if (c > 0 && std::isfinite(c) && u.size.width > 0 && u.size.height > 0)
                composite = compositor
                                .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                                    sources, u, std::nullopt, c, contextType);
            if (composite) {
                // Kept in a local because the blur needs the size after the composite has been
                // torn down.
                const platform::Size size = composite->size();
                // Rounded down to whole rows: 151 rows at height 0.5 give 75, and 80 rows at 0.01
                // give 0, which leaves the plane without an image.
                const std::int64_t rows = std::int64_t(size.height * double(v.height));
                platform::Image mirrored;
                if (rows > 0) {
                    const platform::Image source = composite->createCGImageRef().convertedToBGRA();
                    std::optional<platform::Color> tintColor;
                    if (tint)
                        tintColor = platform::Color::rgb((*tint)[0], (*tint)[1], (*tint)[2], (*tint)[3]);
                    // The helper gets a pointer and a size but no row length, so the rows must be
                    // packed at four bytes a pixel; an image with padded rows is not mirrored. The
                    // wave values are multiplied by c because the helper works in pixels.
                    if (!source.isNull() && source.bytesPerRow() == std::size_t(source.width()) * 4)
                        mirrored = HVImageHelper::
                            reflectionImageForImageInContextWithBytesWithContextSizeAndReflectionHeightAndStartOpacityAndEndOpacityAndOpacityStartDistanceAndPlatformTintColorAndWaveDistorsionStrengthAndWaveDistorsionFrequencyAndWaveDistorsionOffset(
                                nullptr, source.data(), platform::Size(source.width(), source.height()), rows,
                                v.startOpacity, v.endOpacity, 0, tintColor, float(v.waveDistortionStrength * c),
                                float(v.waveDistortionFrequency * c), float(v.waveDistortionOffset * c));
                }
                composite->teardown();
                if (!mirrored.isNull()) {
                    reflection = MNImageDescriptor::initWithCGImageRef(mirrored);
                    if (reflection && (v.endBlur > 0 || v.startBlur > 0)) {
                        auto blurred = progressivelyBlurred(reflection, v, c, size.width, size.height);
                        // Torn down whether or not the blur succeeded. When it gave null, the
                        // plane ends up without an image rather than with an unblurred one.
                        reflection->teardown();
                        reflection = blurred;
                    }
                }
            }
        }
        plane->setImageDescriptor(reflection);
        if (reflection)
            reflection->teardown();
        plane->setRect(r);
        plane->setContentsScale(c);
    } else if (dirtyGeometry && plane) {
        // The image and contents scale stay as the last content pass left them.
        plane->setRect(r);
    }
    return plane ? std::vector<std::shared_ptr<BasePlane>>{plane} : std::vector<std::shared_ptr<BasePlane>>{};
}

void MNReflectionFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    encodeNumbers(coder, kAlwaysStored);
    encodeNumbers(coder, kWave);
    encodeColor(coder, "tintColor");
}

// Reads into a fresh set of values and stores it in one go, so nothing sees a half-decoded filter.
// This bypasses the setters and with them their undo records.
void MNReflectionFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    Parameters read;
    decodeNumbers(coder, read, kAlwaysStored);
    // Written as a negated comparison so that a value that is not a number is replaced too.
    if (!(read.height > 0))
        read.height = 0.01f;
    // An archive without these keys leaves the initial values in place, which means frequency 0
    // and so no ripple. A stored value that is not a number is passed over in the same way.
    for (const auto& n : kWave)
        if (coder.containsValueForKey(n.key)) {
            const float value = coder.decodeFloat(n.key);
            if (value == value)
                read.*(n.field) = value;
        }
    storeParameters([&](Parameters& p) { p = read; });
    if (HVColorHelper::archiverContainsColorForKey(coder, "tintColor")) {
        // Held so that it can be put back if decoding leaves no handle. If another handle took its
        // place, the initial one is torn down; if it is still the current one it must be left
        // alone, as the filter goes on using it.
        auto initial = colorHandle();
        decodeColor(coder, "tintColor");
        // Keep the white tint when the stored one does not read.
        if (!colorHandle())
            setColorHandle(initial);
        else if (initial && initial != colorHandle())
            initial->teardown();
    }
}

std::shared_ptr<platform::Object> MNReflectionFilter::copy() const
{
    // The base makes the new object; the numbers and the tint are then carried over separately,
    // and a failed base copy gives null.
    auto made = std::static_pointer_cast<MNReflectionFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    copyParametersTo(*made);
    copyColorTo(*made);
    return made;
}
