/*
 * Draws a border ring as a relief by lighting the height map of the ring mask with a sphere map
 * made by the attached material. The numeric parameters live in one Values snapshot, which the
 * paint hook takes once per picture, so a change made meanwhile cannot mix old and new numbers.
 * The material sits in a slot whose callback leads to shadedMaterialChanged, which marks the
 * border's users dirty unless updates are switched off. Copying and decoding write the snapshot
 * directly, without the undo steps of the setters, and then attach a material of their own.
 */
#include "core/filters/fills/MNShadedBorderFilter.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/filters/fills/MNReliefSupport.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <tuple>

const platform::ClassInfo& MNShadedBorderFilter::classInfo()
{
    // Built once, on the first call. Apart from disableUpdatesFromShadedMaterial, these property
    // names are also the archive keys, so renaming one in the archive code as well would leave
    // that value in saved files unread.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShadedBorderFilter>("MNShadedBorderFilter", MNBaseBorderFilter::classInfo())
            .supportsSecureCoding()
            .property("bevelType", &MNShadedBorderFilter::bevelType, &MNShadedBorderFilter::setBevelType)
            .property("shadedMaterialRadius", &MNShadedBorderFilter::shadedMaterialRadius,
                      &MNShadedBorderFilter::setShadedMaterialRadius)
            .property("distributionFactor", &MNShadedBorderFilter::distributionFactor,
                      &MNShadedBorderFilter::setDistributionFactor)
            .property("rotation", &MNShadedBorderFilter::rotation, &MNShadedBorderFilter::setRotation)
            .property("shadedMaterial", &MNShadedBorderFilter::shadedMaterial, &MNShadedBorderFilter::setShadedMaterial)
            .property("disableUpdatesFromShadedMaterial", &MNShadedBorderFilter::disableUpdatesFromShadedMaterial,
                      &MNShadedBorderFilter::setDisableUpdatesFromShadedMaterial)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNShadedBorderFilter)

namespace {

using MNFilterParameterSupport::localized;

// Shared by the setter, the slider row and the decoder, so that the three accept the same range.
constexpr float kLargestRotation = 360;

} // namespace

// --- Creation --------------------------------------------------------------------------------------

void MNShadedBorderFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    // The base is set up first, so that the radius of 5 and the default values are not overwritten
    // by its own setup.
    MNBaseBorderFilter::initForCopyOrDecoder(forCopyOrDecoder);
    setRadius(5);
    m_values.edit([](Values& v) { v = Values{}; });
    // With the flag set no material is made here, because copy() and initWithCoder attach one
    // themselves.
    if (forCopyOrDecoder)
        return;
    // The light is added while the material still has no owner. Its undoManager() and
    // changeManager() return null then, so this setup leaves no undo step and no change report.
    auto material = MNShadedMaterial::create();
    material->addLight(MNShadedMaterialLight::create(material));
    attachMaterial(material, true);
}

void MNShadedBorderFilter::attachMaterial(const std::shared_ptr<MNShadedMaterial>& material, bool joinPalette)
{
    // The callback holds the border weakly: it does not keep the border alive, and a call that
    // comes after the border is gone does nothing. shared_from_this needs a border already owned
    // by a shared_ptr, so this cannot run from a constructor.
    std::weak_ptr<MNShadedBorderFilter> weak = std::static_pointer_cast<MNShadedBorderFilter>(shared_from_this());
    m_material.attach(material, *this, joinPalette, [weak] {
        if (auto self = weak.lock())
            self->shadedMaterialChanged();
    });
}

MNBaseFilter::FilterList MNShadedBorderFilter::configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
    const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const
{
    return MNFilterPaintSupport::suggestionsFromPaletteColorsOfContainer(
        container, maximum, MNFilterPaintSupport::acceptsColorForGradientSuggestion,
        [](const std::shared_ptr<MNColor>& color) -> std::shared_ptr<MNBaseFilter> {
            // Each suggestion is a new border with its own material, so colouring its light leaves
            // the other suggestions alone. The colour goes to the first light only, and a border
            // without a material, light or handle is returned unchanged.
            auto filter = MNBaseFilter::createNewFilter<MNShadedBorderFilter>();
            const auto& material = filter->shadedMaterial();
            if (material && !material->lights().empty())
                if (const auto& handle = material->lights().front()->colorHandle())
                    handle->setNewOrEqualColorWithRAndGAndBAndA(color->r(), color->g(), color->b(), color->a());
            return filter;
        });
}

// --- Parameters ------------------------------------------------------------------------------------

std::int32_t MNShadedBorderFilter::bevelType() const
{
    return values()->bevelType;
}
float MNShadedBorderFilter::shadedMaterialRadius() const
{
    return values()->shadedMaterialRadius;
}
float MNShadedBorderFilter::distributionFactor() const
{
    return values()->distributionFactor;
}
float MNShadedBorderFilter::rotation() const
{
    return values()->rotation;
}

void MNShadedBorderFilter::setNumber(const char* key, float Values::*field, float value, float minimum, float maximum)
{
    // The limit is applied before the comparison, so a value beyond the range counts as no change
    // when the parameter is already at that end: a radius of 1.5 becomes 1 and does nothing if the
    // old value is 1.
    value = MNReliefSupport::numberInRange(value, minimum, maximum);
    const float old = values().get()->*field;
    // Written as a negated pair of comparisons because each comparison with NaN is false. Equal
    // values and NaN therefore both return here, while a plain test for equality would let NaN
    // through.
    if (!(value < old || value > old))
        return;
    // The undo step calls setNumber again with the old value and the same range, so undoing takes
    // the same path as an edit. The last lambda captures locals by reference and must therefore
    // run before this call returns.
    changeParameter<MNShadedBorderFilter>(
        key, platform::Value(old), platform::Value(value),
        [key, field, old, minimum, maximum](MNShadedBorderFilter& f) { f.setNumber(key, field, old, minimum, maximum); },
        [&] { m_values.edit([&](Values& v) { v.*field = value; }); });
}

void MNShadedBorderFilter::setShadedMaterialRadius(float radius)
{
    setNumber("shadedMaterialRadius", &Values::shadedMaterialRadius, radius, 0, 1);
}

void MNShadedBorderFilter::setDistributionFactor(float factor)
{
    setNumber("distributionFactor", &Values::distributionFactor, factor, 0, 1);
}

void MNShadedBorderFilter::setRotation(float rotation)
{
    setNumber("rotation", &Values::rotation, rotation, 0, kLargestRotation);
}

void MNShadedBorderFilter::setBevelType(std::int32_t type)
{
    const std::int32_t old = bevelType();
    if (type == old)
        return;
    // Registered while the old value is still in place. The step calls the setter itself, so
    // undoing records the opposite step in turn.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNShadedBorderFilter& f) { f.setBevelType(old); });
    {
        // The braces limit the announcement to the edit, so it has ended by the time users are
        // marked dirty.
        platform::ChangeAnnouncement announce(this, "bevelType");
        m_values.edit([type](Values& v) { v.bevelType = type; });
    }
    markUsersDirty();
}

void MNShadedBorderFilter::setShadedMaterial(const std::shared_ptr<MNShadedMaterial>& material)
{
    // Taken as a copy, not as a reference to the slot's pointer. The copy keeps the old material
    // alive through the detach and for the undo step.
    const auto old = m_material.material();
    // Compares pointers, so another material with equal contents still counts as a change.
    if (material == old)
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNShadedBorderFilter& f) { f.setShadedMaterial(old); });
    // The helper gets detaching and attaching as two separate steps, so the old material can leave
    // the slot before the new one enters it.
    MNFilterPaintSupport::replacePaintObjectForKeyWithReports(
        *this, "shadedMaterial", old, material, [&] { m_material.detach(); }, [&] { attachMaterial(material, true); });
    markUsersDirty();
}

void MNShadedBorderFilter::setDisableUpdatesFromShadedMaterial(bool disable)
{
    if (disable == m_material.disableUpdates())
        return;
    m_material.setDisableUpdates(disable);
    // Changes that arrive while updates are off are dropped by shadedMaterialChanged, not queued.
    // Switching updates on again therefore marks users dirty once to catch up.
    if (!disable)
        markUsersDirty();
}

void MNShadedBorderFilter::shadedMaterialChanged()
{
    if (!m_material.disableUpdates())
        markUsersDirty();
}

// --- Filter answers --------------------------------------------------------------------------------

platform::ValueArray MNShadedBorderFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    using MNFilterParameterSupport::sliderRow;
    // The base rows come first, and the rows of this class follow them.
    auto rows = MNBaseBorderFilter::propertyEditDictionaries();
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kPopUpValueEditor},
        {Keys::kValueTargetKey, "bevelType"},
        {Keys::kTextDescription, localized("_BevelType")},
        {Keys::kPopUpMenuTitles,
         platform::ValueArray{platform::Value(localized("_RoundBevelType")), platform::Value(localized("_FlatBevelType"))}},
        {Keys::kIsAnimateable, false},
    });
    rows.push_back(sliderRow("shadedMaterialRadius", 0, 1, "_BevelRadius"));
    rows.push_back(sliderRow("distributionFactor", 0, 1, "_Distribution"));
    rows.push_back(sliderRow("rotation", 0, kLargestRotation, "_Rotation"));
    return rows;
}

void MNShadedBorderFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseBorderFilter::didMoveToObjectsContainer(container);
    m_material.ownerDidMoveToObjectsContainer(container);
}

void MNShadedBorderFilter::postProcessAfterLoadingFromFile()
{
    MNBaseBorderFilter::postProcessAfterLoadingFromFile();
    // The material built its render values while it was being decoded, when palette colours could
    // still be unread. They are built again now that loading is done.
    if (const auto& material = m_material.material())
        material->refreshRenderValues();
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNShadedBorderFilter::animateableSubObjects() const
{
    auto objects = MNBaseBorderFilter::animateableSubObjects();
    // The material adds its own lights in the same way, so the timeline reaches them through this
    // one entry.
    if (const auto& material = m_material.material())
        objects.push_back(material);
    return objects;
}

std::vector<std::shared_ptr<MNColorHandle>> MNShadedBorderFilter::collectAllUsedColorHandles() const
{
    const auto& material = m_material.material();
    return material ? material->collectAllUsedColorHandles() : std::vector<std::shared_ptr<MNColorHandle>>{};
}

// --- The ring's paint ------------------------------------------------------------------------------

int MNShadedBorderFilter::sphereMapSideForPixelSize(int width, int height)
{
    // Each side is divided in whole numbers before the larger is taken. A picture of 1000 by 600
    // gives 250; one of 200 by 100 gives 50, which is raised to 64; one of 10000 by 400 gives
    // 2500, which is cut to 2048.
    const int side = std::max(width / 4, height / 4);
    if (side <= kSmallestSphereMapSide)
        return kSmallestSphereMapSide;
    return std::min(side, kLargestSphereMapSide);
}

float MNShadedBorderFilter::smoothFactorForEffectsScaling(float effectsScaling)
{
    // Zero, negative values and NaN all end here. Above zero, 0.8 gives 0, 1.7 gives 1 and 3.5
    // gives 2.
    if (!(effectsScaling > 0))
        return 0;
    return std::min(std::trunc(effectsScaling), 2.0f);
}

void MNShadedBorderFilter::
    alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer&, MNImageDescriptor& image, const platform::Image& ringMask, double, MNCompositor&,
        const std::shared_ptr<MNBaseObject>& object)
{
    platform::GraphicsContext* context = image.contextRefDuringBeginEndCalls();
    if (!context || ringMask.isNull())
        return;
    const int width = context->width();
    const int height = context->height();
    std::uint8_t* bytes = context->data();
    // The bytes are handled as rows of exactly four bytes per pixel without padding, matching the
    // mask pixel for pixel. A context of any other shape is left as it is.
    if (!bytes || width != ringMask.width() || height != ringMask.height() || context->bytesPerRow() != std::size_t(width) * 4)
        return;
    float largest = 0;
    const auto heights = HVImageHelper::heightmapFromMaskImageAndLargestValue(ringMask, &largest);
    if (!heights)
        return;
    // Painting asks the slot for its render material, not for the one that is being edited.
    const auto material = m_material.renderMaterial();
    if (!material)
        return;
    // One snapshot serves the whole call, so rotation, bevel type, radius and distribution belong
    // to the same state. Holding the pointer keeps it valid if a setter swaps in a new one.
    const auto current = values();
    const int side = sphereMapSideForPixelSize(width, height);
    const platform::Image sphere = material->sphereMapWithSuggestedSizeWithRotation(platform::Size(side, side), current->rotation);
    if (sphere.isNull())
        return;
    // The stored radius is a fraction and is turned into a distance here: 0.5 with a largest
    // height of 12 reaches 6. A radius of 1 covers the full height range.
    HVImageHelper::
        applyShadedMaterialInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndUseAlphaValueFromMaskAndShadedImageAndBevelTypeAndRadiusAndSmoothFactorAndFurtherRoundingFactorAndDistributionFactorAndDistributionRect(
            context, bytes, *heights, largest, ringMask, true, sphere, current->bevelType,
            current->shadedMaterialRadius * largest,
            smoothFactorForEffectsScaling(MNFilterParameterSupport::effectsScalingOf(object.get())), 0.0f,
            current->distributionFactor, platform::Rect(0, 0, width, height));
}

// --- Archive and copy ------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNShadedBorderFilter::copy() const
{
    auto made = std::static_pointer_cast<MNShadedBorderFilter>(MNBaseBorderFilter::copy());
    if (!made)
        return nullptr;
    const auto current = values();
    // Written straight into the snapshot, so copying registers no undo step and reports no change.
    made->m_values.edit([&](Values& v) { v = *current; });
    // The material is copied too, so that editing it in one border does not alter the other.
    if (const auto& material = m_material.material())
        made->attachMaterial(platform::copyAs<MNShadedMaterial>(material), true);
    return made;
}

void MNShadedBorderFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseBorderFilter::encodeWithCoder(coder);
    const auto current = values();
    coder.encodeInt32(current->bevelType, "bevelType");
    coder.encodeFloat(current->shadedMaterialRadius, "shadedMaterialRadius");
    // The key is left out when there is no material.
    if (const auto& material = m_material.material())
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(material)), "shadedMaterial");
    coder.encodeFloat(current->distributionFactor, "distributionFactor");
    coder.encodeFloat(current->rotation, "rotation");
}

void MNShadedBorderFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseBorderFilter::initWithCoder(coder);
    // Starts from the defaults, so a key that is skipped below leaves its default standing.
    Values read;
    read.bevelType = coder.decodeInt32("bevelType");
    // Older files kept a width of 0 ... 10; absent reads 0.
    read.shadedMaterialRadius = coder.containsValueForKey("width")
                                    ? MNFilterParameterSupport::decodedFloat(coder, "width") * 0.1f
                                    : MNFilterParameterSupport::decodedFloat(coder, "shadedMaterialRadius");
    // Covers both sources of the value: a width of 4 gives 0.4, and a width of 15 gives 1.5, which
    // is cut to 1.
    read.shadedMaterialRadius = std::clamp(read.shadedMaterialRadius, 0.0f, 1.0f);
    // An absent key or a stored NaN keeps the default, 0.35 for the distribution and 0 for the
    // rotation. Other numbers are clamped, so a rotation of 400 becomes 360.
    for (auto [key, field, largest] : {std::tuple{"distributionFactor", &Values::distributionFactor, 1.0f},
                                      std::tuple{"rotation", &Values::rotation, kLargestRotation}}) {
        if (!coder.containsValueForKey(key))
            continue;
        const float value = coder.decodeFloat(key);
        if (!std::isnan(value))
            read.*field = std::clamp(value, 0.0f, largest);
    }
    // The values are stored in one swap after all of them have been read, so no reader sees a half
    // decoded set.
    m_values.edit([&](Values& v) { v = read; });
    // A material of another class fails the read.
    attachMaterial(coder.decodeObjectOfClass<MNShadedMaterial>("shadedMaterial"), false);
}

void MNShadedBorderFilter::teardown()
{
    // The slot goes first, while the base part of the border is still intact.
    m_material.teardown();
    MNBaseBorderFilter::teardown();
}
