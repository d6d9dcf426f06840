/*
 * Shows the background through patterned glass by scaling a grey texture and using its slopes to
 * displace the picture with Core Image's glass distortion. The background pass calls the
 * distortion as its picture step, and that step fetches the texture, tiles it to the picture's
 * size and sets the strength. Scale and strength travel with the base class's parameters, but the
 * texture index is an atomic member beside them. Setting, archiving, copying and rendering
 * therefore each handle the index explicitly, and a new member of that kind would need the same.
 */
#include "core/filters/blurs/MNGlassBlurBackgroundFilter.h"

#include "core/filters/blurs/MNBackgroundBlurPass.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/helpers/HVImageHelper.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Dispatch.h"
#include "platform/imaging/Filter.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

using namespace MNBlurFilterSupport;

const platform::ClassInfo& MNGlassBlurBackgroundFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGlassBlurBackgroundFilter>("MNGlassBlurBackgroundFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("scale", &MNGlassBlurBackgroundFilter::scale, &MNGlassBlurBackgroundFilter::setScale)
            .property("strength", &MNGlassBlurBackgroundFilter::strength, &MNGlassBlurBackgroundFilter::setStrength)
            .property("displacementIndex", &MNGlassBlurBackgroundFilter::displacementIndex,
                      &MNGlassBlurBackgroundFilter::setDisplacementIndex)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGlassBlurBackgroundFilter)

void MNGlassBlurBackgroundFilter::setDisplacementIndex(std::int64_t index)
{
    // Setting the same index again ends here, so it leaves no undo step and no change report.
    const std::int64_t old = displacementIndex();
    if (old == index)
        return;
    // Undo goes back through this setter, so it is recorded and reported like any other change.
    // The reported values are floats, while the stored index stays an integer. Relaxed order is
    // enough because no other data is published through the index: a render sees either the old or
    // the new one.
    changeParameter<MNGlassBlurBackgroundFilter>(
        "displacementIndex", platform::Value(float(old)), platform::Value(float(index)),
        [old](MNGlassBlurBackgroundFilter& f) { f.setDisplacementIndex(old); },
        [&] { m_displacementIndex.store(index, std::memory_order_relaxed); });
}

bool MNGlassBlurBackgroundFilter::isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const
{
    if (object.objectClass().isSubclassOf(MNBackgroundObject::classInfo()))
        return false;
    return MNBaseFilter::isValidForObjectReasonString(object, reason);
}

void MNGlassBlurBackgroundFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // Base 6, minimum 1, maximum 10, dimension mode 0, reference 200. Strength does not depend on
    // the object's size, and the texture index is left as it is.
    setScale(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            6, 1, 10, 0, 200, object.get())));
    setStrength(50);
}

platform::ValueArray MNGlassBlurBackgroundFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseFilter::propertyEditDictionaries();
    // The slider starts above 0 because a scale of 0 makes no texture at all.
    rows.push_back(sliderRow("scale", 0.1f, 10, "_Scale"));
    rows.push_back(sliderRow("strength", 1, 100, "_Strength"));
    platform::ValueArray titles;
    // Titles follow the order of kTextures, whose positions are also what the index means in the
    // archive. Reordering the table would change the pattern of saved objects; new textures belong
    // at its end.
    for (const Texture& texture : kTextures)
        titles.emplace_back(localized(texture.titleKey));
    rows.push_back(platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kPopUpValueEditor},
        {Keys::kValueTargetKey, "displacementIndex"},
        {Keys::kTextDescription, localized("_Pattern")},
        {Keys::kPopUpMenuTitles, platform::Value(std::move(titles))},
        {Keys::kIsAnimateable, false},
    }));
    return rows;
}

void MNGlassBlurBackgroundFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseBlurFilter::encodeWithCoder(coder);
    coder.encodeInt64(displacementIndex(), "displacementIndex");
}

void MNGlassBlurBackgroundFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseBlurFilter::initWithCoder(coder);
    // Stored directly and not through the setter, so loading registers no undo and reports no
    // change. An index outside the table is kept and simply finds no texture at render time.
    m_displacementIndex.store(coder.decodeInt64("displacementIndex"), std::memory_order_relaxed);
}

std::shared_ptr<platform::Object> MNGlassBlurBackgroundFilter::copy() const
{
    // The cast relies on the base class's copy being of this class; a null copy is passed on as
    // null.
    auto made = std::static_pointer_cast<MNGlassBlurBackgroundFilter>(MNBaseBlurFilter::copy());
    if (made)
        made->setDisplacementIndex(displacementIndex());
    return made;
}

// --- Render ------------------------------------------------------------------------------------------

platform::Image MNGlassBlurBackgroundFilter::texturePictureForDisplacementIndex(std::int64_t index)
{
    if (index < 0 || index >= std::int64_t(kTextures.size()))
        return {};
    // Read once per texture: every pane of the program shares them.
    static std::array<std::once_flag, kTextures.size()> loaded;
    static std::array<platform::Image, kTextures.size()> pictures;
    const auto i = std::size_t(index);
    // Each texture has its own flag, so loading one does not hold up a render that needs another.
    // Renders asking for the same one wait until it is loaded, and can then read it without a
    // lock. A null picture from a failed load is kept as well and not tried again.
    std::call_once(loaded[i], [i] { pictures[i] = HVImageHelper::createImageRefFromPNGNamed(kTextures[i].resourceName); });
    return pictures[i];
}

double MNGlassBlurBackgroundFilter::distortionScaleForStrengthWithEffectsScalingAtImageScale(float strength,
                                                                                           float effectsScaling,
                                                                                           double imageScale)
{
    // One image scale turns points into pixels; the other makes up for the texture being enlarged
    // by the same scale, which flattens its slope per pixel. Strength 50 at an effects scaling of
    // 1 gives 50 at image scale 1 and 200 at 2: four times the factor on half the slope moves
    // twice the pixels, which is the same distance in points.
    return double(effectsScaling * strength) * imageScale * imageScale;
}

platform::Image MNGlassBlurBackgroundFilter::textureScaledByToCoverSize(const platform::Image& texture, double factor,
                                                                       platform::Size size)
{
    // The conversion fixes the layout at four bytes per pixel in blue, green, red, alpha order,
    // which the grey sum below relies on.
    const platform::Image source = texture.isNull() ? platform::Image() : texture.convertedToBGRA();
    // Written as a negated comparison so that a factor that is not a number is turned away along
    // with 0 and negative ones.
    if (source.isNull() || !source.data() || !(factor > 0) || !std::isfinite(factor))
        return {};
    // Rounded up so that a fraction of a pixel is still covered: 100.2 gives 101. The upper limit
    // keeps the conversion to int in range.
    const int width = int(std::ceil(std::clamp(size.width, 0.0, 65536.0)));
    const int height = int(std::ceil(std::clamp(size.height, 0.0, 65536.0)));
    if (width < 1 || height < 1)
        return {};
    const int tw = source.width(), th = source.height();
    // The texture's grey, rows from the bottom as the picture's coordinates count them.
    std::vector<float> grey(std::size_t(tw) * std::size_t(th));
    for (int row = 0; row < th; ++row)
        for (int x = 0; x < tw; ++x) {
            // Grey row 0 is the last row in memory. The row step comes from the image because its
            // rows may be padded.
            const std::uint8_t* p = source.data() + std::size_t(th - 1 - row) * source.bytesPerRow() + std::size_t(x) * 4;
            grey[std::size_t(row) * std::size_t(tw) + std::size_t(x)] =
                (0.299f * float(p[2]) + 0.587f * float(p[1]) + 0.114f * float(p[0])) / 255.f;
        }
    // A periodic cubic B-spline: the scaled texture and its slope are smooth across texels and
    // across the seams of the tile, where the distortion reads the slope.
    struct Taps {
        // The four neighbouring texels an output pixel reads along one axis, already wrapped into
        // the tile, with weights that add up to 1.
        std::array<int, 4> index;
        std::array<float, 4> weight;
    };
    // Taps depend on one axis only, so they are made once per column and once per row and then
    // shared by all pixels.
    const auto taps = [factor](int count, int period) {
        std::vector<Taps> made(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // Maps pixel centres to texel centres. With factor 4 and a period of 8, pixel 0 gives
            // u = -0.375, base -1 and t = 0.625; the first tap is -2, which wraps to 6, so the
            // texels read are 6, 7, 0 and 1.
            const double u = (double(i) + 0.5) / factor - 0.5;
            const double base = std::floor(u);
            const float t = float(u - base);
            const float t2 = t * t, t3 = t2 * t;
            Taps& tap = made[std::size_t(i)];
            // At t = 0 the weights are 1/6, 4/6, 1/6 and 0, so the curve smooths the texels
            // instead of passing through them.
            tap.weight = {(1 - t) * (1 - t) * (1 - t) / 6, (3 * t3 - 6 * t2 + 4) / 6, (-3 * t3 + 3 * t2 + 3 * t + 1) / 6,
                          t3 / 6};
            // std::fmod keeps the sign of its first argument, so a negative remainder needs one
            // period added. Reducing before the cast keeps a very small factor, whose base can be
            // huge, within the range of int.
            const double wrapped = std::fmod(base - 1, double(period));
            const int first = int(wrapped < 0 ? wrapped + period : wrapped);
            for (int k = 0; k < 4; ++k)
                tap.index[std::size_t(k)] = (first + k) % period;
        }
        return made;
    };
    const std::vector<Taps> columns = taps(width, tw), rows = taps(height, th);
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    // Each task writes only its own output row and reads the shared taps and grey values, so the
    // tasks need no locking.
    platform::Dispatch::apply(std::size_t(height), [&](std::size_t line) {
        // Row `line` from the top is row height - 1 - line from the bottom.
        const Taps& r = rows[std::size_t(height - 1) - line];
        std::uint8_t* out = bytes.data() + line * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const Taps& c = columns[std::size_t(x)];
            float value = 0;
            for (int j = 0; j < 4; ++j) {
                const float* texels = grey.data() + std::size_t(r.index[std::size_t(j)]) * std::size_t(tw);
                float across = 0;
                for (int i = 0; i < 4; ++i)
                    across += c.weight[std::size_t(i)] * texels[c.index[std::size_t(i)]];
                value += r.weight[std::size_t(j)] * across;
            }
            // The added half makes the truncating conversion round to nearest: 0.5 becomes 128.
            const std::uint8_t g = std::uint8_t(std::clamp(value * 255.f + 0.5f, 0.f, 255.f));
            out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = g;
            out[4 * x + 3] = 255;
        }
    });
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}

void MNGlassBlurBackgroundFilter::distortPictureWithDisplacementIndexScaleStrengthEffectsScalingAtImageScale(
    const std::shared_ptr<MNImageDescriptor>& picture, std::int64_t index, float scale, float strength,
    float effectsScaling, double imageScale)
{
    if (!picture)
        return;
    // The texture scaled by scale x image scale over the picture and a pixel beyond (where the
    // distortion reads it): a scale far beyond the picture changes the pattern, never the size
    // of what is made.
    const platform::Image scaled = textureScaledByToCoverSize(
        texturePictureForDisplacementIndex(index), double(scale) * imageScale,
        platform::Size(picture->size().width + 2, picture->size().height + 2));
    auto glass = platform::imaging::Filter::filterWithName("CIGlassDistortion");
    if (!scaled.isNull()) {
        auto texture = MNImageDescriptor::initWithCGImageRef(scaled);
        // The Core Image picture is taken before the descriptor is torn down; the order matters
        // because it is made from that descriptor.
        glass->setValueForKey(texture->createCIImage(), "inputTexture");
        texture->teardown();
    }
    const double g = distortionScaleForStrengthWithEffectsScalingAtImageScale(strength, effectsScaling, imageScale);
    // An overflowing product falls back to 0, which means no displacement.
    glass->setValueForKey(std::isfinite(g) ? g : 0.0, "inputScale");
    glass->setValueForKey(platform::imaging::FilterVector{0, 0}, "inputCenter");
    picture->applyCIFilter(glass);
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNGlassBlurBackgroundFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const auto p = parameters();
    const float scale = finiteOrZero(p->scale);
    const float strength = finiteOrZero(p->strength);
    // The index is not part of the parameter snapshot, so it is read once here and the step keeps
    // that value for the whole render.
    const std::int64_t index = displacementIndex();
    const float e = effectsScalingOf(representation->object().get());
    MNBackgroundBlurPass::Variation variation;
    // Only the padding is raised to 0. The step receives the scale as it is, and a negative one
    // yields no texture there.
    variation.padding = std::max(0.f, scale);
    const auto step = [index, scale, strength, e](const std::shared_ptr<MNImageDescriptor>& picture, double k,
                                                  MNCompositor&) {
        distortPictureWithDisplacementIndexScaleStrengthEffectsScalingAtImageScale(picture, index, scale, strength, e, k);
    };
    return MNBackgroundBlurPass::
        runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            std::static_pointer_cast<MNBaseFilter>(shared_from_this()), representation, contentsScale, compositor,
            dirtyContent, dirtyGeometry, renderingMode, variation, step);
}
