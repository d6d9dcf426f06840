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
#include "platform/imaging/Filter.h"

#include <cmath>
#include <mutex>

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
    const std::int64_t old = displacementIndex();
    if (old == index)
        return;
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
    setScale(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            6, 1, 10, 0, 200, object.get())));
    setStrength(50);
}

platform::ValueArray MNGlassBlurBackgroundFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("scale", 0.1f, 10, "_Scale"));
    rows.push_back(sliderRow("strength", 1, 100, "_Strength"));
    platform::ValueArray titles;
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
    m_displacementIndex.store(coder.decodeInt64("displacementIndex"), std::memory_order_relaxed);
}

std::shared_ptr<platform::Object> MNGlassBlurBackgroundFilter::copy() const
{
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
    std::call_once(loaded[i], [i] { pictures[i] = HVImageHelper::createImageRefFromPNGNamed(kTextures[i].resourceName); });
    return pictures[i];
}

double MNGlassBlurBackgroundFilter::distortionScaleForStrengthWithEffectsScalingAtImageScale(float strength,
                                                                                           float effectsScaling,
                                                                                           double imageScale)
{
    return double(effectsScaling * strength) * imageScale * imageScale;
}

void MNGlassBlurBackgroundFilter::distortPictureWithDisplacementIndexScaleStrengthEffectsScalingAtImageScale(
    const std::shared_ptr<MNImageDescriptor>& picture, std::int64_t index, float scale, float strength,
    float effectsScaling, double imageScale)
{
    if (!picture)
        return;
    std::shared_ptr<MNImageDescriptor> texture;
    if (const platform::Image image = texturePictureForDisplacementIndex(index); !image.isNull())
        texture = MNImageDescriptor::initWithCGImageRef(image);
    platform::imaging::FilterImage textureImage;
    if (texture) {
        const double f = double(scale) * imageScale;
        // A texture scaled to nothing or beyond all measure has no pattern to show.
        if (f > 0 && std::isfinite(f)) {
            auto grow = platform::imaging::Filter::filterWithName("CIAffineTransform");
            grow->setValueForKey(platform::transformMakeScale(f, f), "inputTransform");
            texture->applyCIFilter(grow);
            // The distortion reads the texture only where the picture lies (and a pixel beyond):
            // a texture scaled far beyond the picture is cut there, so that a huge scale changes
            // the pattern, never the size of what the distortion reads into memory.
            const platform::Size reach(picture->size().width + 2, picture->size().height + 2);
            if (texture->size().width * f > reach.width || texture->size().height * f > reach.height) {
                auto cut = platform::imaging::Filter::filterWithName("CICrop");
                cut->setValueForKey(platform::imaging::FilterVector{0, 0, reach.width, reach.height}, "inputRectangle");
                texture->applyCIFilter(cut);
            }
            textureImage = texture->createCIImage();
        }
        texture->teardown();
    }
    auto glass = platform::imaging::Filter::filterWithName("CIGlassDistortion");
    if (!textureImage.isNull())
        glass->setValueForKey(textureImage, "inputTexture");
    const double g = distortionScaleForStrengthWithEffectsScalingAtImageScale(strength, effectsScaling, imageScale);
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
    const auto p = parameterSnapshot();
    const float scale = finiteOrZero(p->scale);
    const float strength = finiteOrZero(p->strength);
    const std::int64_t index = displacementIndex();
    const float e = effectsScalingOf(representation->object().get());
    MNBackgroundBlurPass::Variation variation;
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
