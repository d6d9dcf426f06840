/*
 * Paints a fill that looks like lit relief: the object's planes are composited into a mask, the
 * mask becomes a heightmap, and every pixel's colour is looked up in a sphere map supplied by the
 * material. The numeric settings sit in one parameter set that setters replace through an edit and
 * the render reads through a snapshot. The material sits in a slot of its own, whose callback
 * marks the users of the filter dirty when a light or the background changes. Creation, copying
 * and decoding all end in the same attach step, differing in where the material comes from and
 * whether it joins the palette.
 */
#include "core/filters/fills/MNShadedMaterialFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/filters/fills/MNReliefSupport.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVNormalValue.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNObjectsChangeManager.h"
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

#include <algorithm>
#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using Representation = MNCompositorBaseObjectRepresentation;

// The description is built on the first call and kept in a function-local static, so later calls
// return the same object. "hasSurfaceIrregularity" is registered without a setter because it is
// derived from the surface; its changes are announced by setSurface.
const platform::ClassInfo& MNShadedMaterialFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShadedMaterialFilter>("MNShadedMaterialFilter", MNBaseFillFilter::classInfo())
            .supportsSecureCoding()
            .property("bevelType", &MNShadedMaterialFilter::bevelType, &MNShadedMaterialFilter::setBevelType)
            .property("radius", &MNShadedMaterialFilter::radius, &MNShadedMaterialFilter::setRadius)
            .property("furtherRoundingFactor", &MNShadedMaterialFilter::furtherRoundingFactor,
                      &MNShadedMaterialFilter::setFurtherRoundingFactor)
            .property("distributionFactor", &MNShadedMaterialFilter::distributionFactor,
                      &MNShadedMaterialFilter::setDistributionFactor)
            .property("rotation", &MNShadedMaterialFilter::rotation, &MNShadedMaterialFilter::setRotation)
            .property("surface", &MNShadedMaterialFilter::surface, &MNShadedMaterialFilter::setSurface)
            .property("surfaceSize", &MNShadedMaterialFilter::surfaceSize, &MNShadedMaterialFilter::setSurfaceSize)
            .property("surfaceStrength", &MNShadedMaterialFilter::surfaceStrength, &MNShadedMaterialFilter::setSurfaceStrength)
            .property("hasSurfaceIrregularity", &MNShadedMaterialFilter::hasSurfaceIrregularity)
            .property("shadedMaterial", &MNShadedMaterialFilter::shadedMaterial, &MNShadedMaterialFilter::setShadedMaterial)
            .property("disableUpdatesFromShadedMaterial", &MNShadedMaterialFilter::disableUpdatesFromShadedMaterial,
                      &MNShadedMaterialFilter::setDisableUpdatesFromShadedMaterial)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNShadedMaterialFilter)

namespace {

using MNFilterParameterSupport::localized;

// The planes the fill replaces: the object's mask, fills, inner path planes, whole-image
// effects and combined planes.
constexpr std::uint32_t kFilledPlaneTypeFlags = 0x300007;
// The setter, the slider row and the decoder share these limits, so a value read from a file stays
// within what the slider can show.
constexpr float kLargestRotation = 360;
constexpr float kSmallestSurfaceSize = 0.1f;
constexpr float kLargestSurfaceSize = 4;

// A stored number that keeps the default when absent or not a number.
void decodeIfPresent(platform::KeyedUnarchiver& coder, std::string_view key, float minimum, float maximum, float& field)
{
    // An absent key leaves the field untouched, so the caller must fill it with the default
    // beforehand. NaN has to be caught before the clamp, because its comparisons are false and
    // std::clamp would hand it back unchanged. An infinite value passes the test and ends at the
    // nearer limit: a positive infinity for "rotation" becomes 360.
    if (!coder.containsValueForKey(key))
        return;
    const float value = coder.decodeFloat(key);
    if (!std::isnan(value))
        field = std::clamp(value, minimum, maximum);
}

// The first light at the upper left, the second at the lower right; stored as given.
std::shared_ptr<MNShadedMaterialLight> defaultLight(const std::shared_ptr<MNShadedMaterial>& material, float x, float y,
                                                    float z, float brightness)
{
    // The directions used below are close to unit length without being normalised: for (-0.65,
    // -0.46, 0.6) the squares add up to 0.4225 + 0.2116 + 0.36 = 0.9941.
    auto light = MNShadedMaterialLight::create(material);
    light->setNormal(HVNormalValue::create(x, y, z));
    light->setBrightness(brightness);
    return light;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

void MNShadedMaterialFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFillFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // Starts from the default parameters in every case. A filter made for copying or decoding
    // stops right after this, since copy() and initWithCoder() attach a material themselves and
    // the two default lights would be built for nothing.
    m_parameters.edit([](Parameters& p) { p = Parameters{}; });
    if (forCopyOrDecoder)
        return;
    // The lights are added before the material is attached, so building the default look does not
    // run this filter's change callback.
    auto material = MNShadedMaterial::create();
    material->addLight(defaultLight(material, -0.65f, -0.46f, 0.6f, 1.0f));
    material->addLight(defaultLight(material, 0.65f, 0.46f, 0.6f, 0.6f));
    attachMaterial(material, true);
}

// The one way a material enters the slot. The callback holds the filter weakly, so it neither
// prolongs the filter's life nor touches it once it is gone. Since shared_from_this() is used, the
// filter must already be owned by a shared pointer. Decoding passes false for joinPalette;
// creation, replacement and copying pass true.
void MNShadedMaterialFilter::attachMaterial(const std::shared_ptr<MNShadedMaterial>& material, bool joinPalette)
{
    std::weak_ptr<MNShadedMaterialFilter> weak = std::static_pointer_cast<MNShadedMaterialFilter>(shared_from_this());
    m_material.attach(material, *this, joinPalette, [weak] {
        if (auto self = weak.lock())
            self->shadedMaterialChanged();
    });
}

// Makes one new filter per accepted palette colour and tints its two default lights. The colour is
// written into the handles the lights already have, so directions and brightnesses stay those of
// the default material.
MNBaseFilter::FilterList MNShadedMaterialFilter::configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
    const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const
{
    return MNFilterPaintSupport::suggestionsFromPaletteColorsOfContainer(
        container, maximum, MNFilterPaintSupport::acceptsColorForGradientSuggestion,
        [](const std::shared_ptr<MNColor>& color) -> std::shared_ptr<MNBaseFilter> {
            auto filter = MNBaseFilter::createNewFilter<MNShadedMaterialFilter>();
            const auto& material = filter->shadedMaterial();
            // Both lights are indexed below, so a material with fewer than two is returned with
            // its colours as they are.
            if (!material || material->lights().size() < 2)
                return filter;
            const auto& lights = material->lights();
            if (const auto& first = lights[0]->colorHandle())
                first->setNewOrEqualColorWithRAndGAndBAndA(color->r(), color->g(), color->b(), color->a());
            // The second light takes the same hue at 60 percent: a red of 0.5 becomes 0.3. Alpha
            // is passed on unscaled, so the light gets darker but not more transparent.
            if (const auto& second = lights[1]->colorHandle())
                second->setNewOrEqualColorWithRAndGAndBAndA(color->r() * 0.6, color->g() * 0.6, color->b() * 0.6, color->a());
            return filter;
        });
}

// --- Parameters ------------------------------------------------------------------------------------

std::int32_t MNShadedMaterialFilter::bevelType() const
{
    return parameters()->bevelType;
}
float MNShadedMaterialFilter::radius() const
{
    return parameters()->radius;
}
float MNShadedMaterialFilter::furtherRoundingFactor() const
{
    return parameters()->furtherRoundingFactor;
}
float MNShadedMaterialFilter::distributionFactor() const
{
    return parameters()->distributionFactor;
}
float MNShadedMaterialFilter::rotation() const
{
    return parameters()->rotation;
}
std::int32_t MNShadedMaterialFilter::surface() const
{
    return parameters()->surface;
}
float MNShadedMaterialFilter::surfaceSize() const
{
    return parameters()->surfaceSize;
}
float MNShadedMaterialFilter::surfaceStrength() const
{
    return parameters()->surfaceStrength;
}

// Shared path of the float setters. The value is brought into range before the comparison, so a
// request that lands on the current value records no undo step and dirties nothing. The undo
// action calls setNumber again with the old value and the same limits, so an undo takes the same
// route as an edit. That action keeps the key as a bare pointer; callers must pass a string that
// outlives the undo history, such as the literals below.
void MNShadedMaterialFilter::setNumber(const char* key, float Parameters::*field, float value, float minimum, float maximum)
{
    value = MNReliefSupport::numberInRange(value, minimum, maximum);
    const float old = parameters().get()->*field;
    // Written as "neither smaller nor larger" so that a NaN counts as no change too, which a plain
    // equality test would let through.
    if (!(value < old || value > old))
        return;
    changeParameter<MNShadedMaterialFilter>(
        key, platform::Value(old), platform::Value(value),
        [key, field, old, minimum, maximum](MNShadedMaterialFilter& f) { f.setNumber(key, field, old, minimum, maximum); },
        [&] { m_parameters.edit([&](Parameters& p) { p.*field = value; }); });
}

// The radius is a fraction of the mask's largest height, not a length. At 0 the render returns no
// planes and the fill has no effect.
void MNShadedMaterialFilter::setRadius(float radius)
{
    setNumber("radius", &Parameters::radius, radius, 0, 1);
}

void MNShadedMaterialFilter::setFurtherRoundingFactor(float factor)
{
    setNumber("furtherRoundingFactor", &Parameters::furtherRoundingFactor, factor, 0, 1);
}

void MNShadedMaterialFilter::setDistributionFactor(float factor)
{
    setNumber("distributionFactor", &Parameters::distributionFactor, factor, 0, 1);
}

void MNShadedMaterialFilter::setRotation(float rotation)
{
    setNumber("rotation", &Parameters::rotation, rotation, 0, kLargestRotation);
}

void MNShadedMaterialFilter::setSurfaceSize(float size)
{
    setNumber("surfaceSize", &Parameters::surfaceSize, size, kSmallestSurfaceSize, kLargestSurfaceSize);
}

void MNShadedMaterialFilter::setSurfaceStrength(float strength)
{
    setNumber("surfaceStrength", &Parameters::surfaceStrength, strength, 0, 1);
}

// The undo step is registered with the old value before the edit. Undoing runs this same setter,
// so it announces the change and marks the users dirty as well.
void MNShadedMaterialFilter::setBevelType(std::int32_t type)
{
    const std::int32_t old = bevelType();
    if (type == old)
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNShadedMaterialFilter& f) { f.setBevelType(old); });
    {
        // The inner block ends the announcement right after the edit, so observers have been told
        // by the time the users are marked dirty.
        platform::ChangeAnnouncement announce(this, "bevelType");
        m_parameters.edit([type](Parameters& p) { p.bevelType = type; });
    }
    markUsersDirty();
}

void MNShadedMaterialFilter::setSurface(std::int32_t surface)
{
    const std::int32_t old = this->surface();
    if (surface == old)
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNShadedMaterialFilter& f) { f.setSurface(old); });
    {
        // The size and strength editors follow whether there is an irregularity.
        platform::ChangeAnnouncement irregularity(this, "hasSurfaceIrregularity");
        // Declared second and therefore destroyed first: the announcement of the surface closes
        // inside the one for the derived property. Both surround the edit, so either property can
        // be read before and after it.
        platform::ChangeAnnouncement announce(this, "surface");
        m_parameters.edit([surface](Parameters& p) { p.surface = surface; });
    }
    markUsersDirty();
}

void MNShadedMaterialFilter::setShadedMaterial(const std::shared_ptr<MNShadedMaterial>& material)
{
    // A copy of the pointer, not a reference into the slot: it keeps the old material alive
    // through the detach, and the undo step then holds on to it so that the same object can
    // return. Materials are compared by identity, so an equal copy still counts as a replacement.
    const auto old = m_material.material();
    if (material == old)
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNShadedMaterialFilter& f) { f.setShadedMaterial(old); });
    // The helper is handed the detach and the attach as two separate steps, so it can place its
    // reports around them.
    MNFilterPaintSupport::replacePaintObjectForKeyWithReports(
        *this, "shadedMaterial", old, material, [&] { m_material.detach(); }, [&] { attachMaterial(material, true); });
    markUsersDirty();
}

// While updates are disabled, material changes are dropped, not queued. Enabling them again
// therefore marks the users dirty once, whether or not something changed in between. The switch is
// not undoable.
void MNShadedMaterialFilter::setDisableUpdatesFromShadedMaterial(bool disable)
{
    if (disable == m_material.disableUpdates())
        return;
    m_material.setDisableUpdates(disable);
    if (!disable)
        markUsersDirty();
}

// Runs from the callback installed by attachMaterial. Assigning a different material does not
// depend on it: setShadedMaterial marks the users dirty itself, even while updates are disabled.
void MNShadedMaterialFilter::shadedMaterialChanged()
{
    if (!m_material.disableUpdates())
        markUsersDirty();
}

// --- Filter answers --------------------------------------------------------------------------------

platform::ValueArray MNShadedMaterialFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    using MNFilterParameterSupport::sliderRow;
    auto rows = MNBaseFillFilter::propertyEditDictionaries();
    // Builds a row for a choice from a fixed list. These rows are marked as not animateable, as
    // there is nothing between two kinds to interpolate. The spacing key is added just where asked
    // for, which sets the surface group apart from the bevel rows.
    const auto popUp = [](const char* key, const char* text, std::initializer_list<const char*> titles, bool spaced) {
        platform::ValueArray names;
        for (const char* title : titles)
            names.emplace_back(localized(title));
        platform::ValueDictionary row{
            {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
            {Keys::kValueTargetKey, key},
            {Keys::kTextDescription, localized(text)},
            {Keys::kPopUpMenuTitles, platform::Value(std::move(names))},
            {Keys::kIsAnimateable, false},
        };
        if (spaced)
            row.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
        return platform::Value(std::move(row));
    };
    // Adds the key that ties a row's enabled state to "hasSurfaceIrregularity". The dictionary is
    // copied, extended and wrapped again; a value that is not a dictionary comes back unchanged.
    const auto enabledByIrregularity = [](platform::Value row) {
        if (auto* dictionary = row.asDictionary()) {
            platform::ValueDictionary copy = *dictionary;
            copy.emplace(Keys::kValueEnabledKey, "hasSurfaceIrregularity");
            return platform::Value(std::move(copy));
        }
        return row;
    };
    rows.push_back(popUp("bevelType", "_BevelType", {"_RoundBevelType", "_FlatBevelType"}, false));
    rows.push_back(sliderRow("radius", 0, 1, "_BevelRadius"));
    rows.push_back(sliderRow("furtherRoundingFactor", 0, 1, "_Rounding"));
    rows.push_back(sliderRow("distributionFactor", 0, 1, "_Distribution"));
    rows.push_back(sliderRow("rotation", 0, kLargestRotation, "_Rotation"));
    rows.push_back(popUp("surface", "_IrregularityType",
                         {"_NoneIrregularityType", "_BumpsIrregularityType", "_WavesIrregularityType",
                          "_RasterIrregularityType"},
                         true));
    rows.push_back(enabledByIrregularity(sliderRow("surfaceSize", kSmallestSurfaceSize, kLargestSurfaceSize, "_IrregularitySize")));
    rows.push_back(enabledByIrregularity(sliderRow("surfaceStrength", 0, 1, "_IrregularityStrength")));
    return rows;
}

void MNShadedMaterialFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFillFilter::didMoveToObjectsContainer(container);
    m_material.ownerDidMoveToObjectsContainer(container);
}

// Renders read the material's snapshot, not its lights, so a snapshot taken during decoding would
// keep unfinished colours until the next edit. The refresh posts no notification, so loading does
// not mark users dirty through the callback.
void MNShadedMaterialFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFillFilter::postProcessAfterLoadingFromFile();
    // The colours are complete now.
    if (const auto& material = m_material.material())
        material->refreshRenderValues();
}

// Listing the material here makes it reachable from the filter for the timeline; its lights are
// the material's own affair.
std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNShadedMaterialFilter::animateableSubObjects() const
{
    auto objects = MNBaseFillFilter::animateableSubObjects();
    if (const auto& material = m_material.material())
        objects.push_back(material);
    return objects;
}

std::vector<std::shared_ptr<MNColorHandle>> MNShadedMaterialFilter::collectAllUsedColorHandles() const
{
    const auto& material = m_material.material();
    return material ? material->collectAllUsedColorHandles() : std::vector<std::shared_ptr<MNColorHandle>>{};
}

// Called from the render below, so it goes through renderMaterial() and the immutable render
// values instead of the live lights that collectAllUsedColorHandles() walks. Without a material
// there is no colour.
std::optional<platform::Color> MNShadedMaterialFilter::predominantFillColorForXRay() const
{
    const auto material = m_material.renderMaterial();
    return material ? material->renderValues()->predominantColor : std::nullopt;
}

// --- Render ----------------------------------------------------------------------------------------

int MNShadedMaterialFilter::sphereMapSideForRectSize(platform::Size size)
{
    // One and a half times the longer side, cut to a whole number and held between the two limits.
    // Where the limits allow, 301 x 200 gives trunc(451.5) = 451, which the material rounds up to
    // a map of 512. The negated comparison also sends a NaN to the smallest side, so it never
    // reaches the conversion to int.
    const double longer = std::max(std::trunc(1.5 * size.width), std::trunc(1.5 * size.height));
    if (!(longer > kSmallestSphereMapSide))
        return kSmallestSphereMapSide;
    return int(std::min(longer, double(kLargestSphereMapSide)));
}

// Finds or makes a bitmap plane holding the shaded picture and, when the filled planes are all
// path planes, a combine plane that clips this picture to the paths. Pictures are redrawn just for
// dirty content or a new bitmap plane; a pass with dirty geometry alone moves the planes. The
// result is empty when there is no representation, no radius or nothing to fill.
std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNShadedMaterialFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<Representation>& representation, double contentsScale, MNCompositor& compositor,
        bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    // Taken once, so the heights, the sphere map and the shading below all work from the same set
    // of values.
    const auto values = parameters();
    if (!representation || !(values->radius > 0))
        return {};
    // The two flags leave out hidden planes and planes not used in this pass, so leftovers of an
    // earlier pass do not enter the mask.
    const PlaneList planes =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            kFilledPlaneTypeFlags, true, true);
    if (planes.empty())
        return {};
    const auto creator = selfAsCreator();
    const bool xray = renderingMode == BasePlane::kRenderingModeWireframe;
    const platform::Rect rect =
        MNReliefSupport::alignedRectForCompositor(Representation::unionRectOfAllPlanes(planes), compositor);

    // The identifier is built from the filter, an index and a class, so the next pass finds the
    // same plane again. Index 0 is the bitmap, 1 the combine plane, and the X-ray copies start at
    // kFirstXRayCopyIndex.
    const std::string bitmapIdentifier = Representation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo());
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(bitmapIdentifier));
    // A new plane has no picture yet, so dirtyContent is forced on whatever the caller passed. If
    // the representation is in the middle of an update, the plane was not there when it began and
    // has to be told here.
    if (!bitmap) {
        bitmap = BasePlane::create<BitmapPlane>(representation, bitmapIdentifier, creator);
        bitmap->setTypeFlags((bitmap->typeFlags() & ~std::uint32_t(3)) | BasePlane::kTypeFlagContentReplacingFill);
        if (representation->isCurrentlyUpdating())
            bitmap->objectRepresentationWillBeginUpdate();
        representation->addPlane(bitmap);
        dirtyContent = true;
    }

    double scale = contentsScale;
    if (dirtyContent) {
        // Canvas pictures stop at 2,000 pixels on the longer side.
        if (compositor.optimizationMode() == 1) {
            // 0.0005 is 1 / 2,000. A rectangle 3,000 wide at scale 2 would need 6,000 pixels: the
            // factor is 3, the scale drops to 2/3 and the picture is 2,000 wide. A factor of 1 or
            // less leaves the scale alone, so small pictures are never enlarged.
            const double factor = std::max(rect.size.width, rect.size.height) * scale * 0.0005;
            if (factor > 1)
                scale /= factor;
        }
        const std::int32_t contextType = MNReliefSupport::compositeContextTypeForCompositor(compositor);
        // Runs after the canvas limit and may lower the scale further. The mask, the irregularity
        // size and the shading rectangle must all use this final value, or they would not line up.
        scale = MNReliefSupport::scaleFittingLargestContext(rect, scale, contextType);
        // Wireframe mode needs no shaded picture; the colour comes from the plane copies made
        // further down.
        if (xray) {
            bitmap->setImageDescriptor(nullptr);
        } else {
            const platform::Image mask =
                MNReliefSupport::compositeOfPlanesInRectAtScale(compositor, planes, rect, scale, contextType);
            // Measured before the irregularity is added and not updated afterwards. The bevel
            // radius is a fraction of it, so bumps, waves or a raster do not change how wide the
            // bevel is.
            float largest = 0;
            std::optional<HVImageHelper::Heightmap> heights;
            if (!mask.isNull())
                heights = HVImageHelper::heightmapFromMaskImageAndLargestValue(mask, &largest);
            // Without a heightmap the plane keeps the picture it had.
            if (heights) {
                // Turns the size into mask pixels, so the pattern keeps its size relative to the
                // object at any content scale: a size of 2 with an effects scaling of 1 gives 2
                // pixels at scale 1 and 4 at scale 2.
                const float size = values->surfaceSize * MNFilterParameterSupport::effectsScalingOf(representation->object().get()) *
                                   float(scale);
                if (values->surface == kSurfaceBumps)
                    HVImageHelper::addBumpsToHeightInMaskWithStrengthAndSize(*heights, mask, values->surfaceStrength, size);
                else if (values->surface == kSurfaceWaves)
                    HVImageHelper::addWavesToHeightInMaskWithStrengthAndSize(*heights, mask, values->surfaceStrength, size);
                else if (values->surface == kSurfaceRaster)
                    HVImageHelper::addRasterToHeightInMaskWithStrengthAndSize(*heights, mask, values->surfaceStrength, size);
                // Uses the unscaled rectangle, so a change of content scale by itself does not ask
                // for a map of another size and the cached one can serve again.
                const int side = sphereMapSideForRectSize(rect.size);
                const auto material = m_material.renderMaterial();
                const platform::Image sphere =
                    material ? material->sphereMapWithSuggestedSizeWithRotation(platform::Size(side, side), values->rotation)
                             : platform::Image();
                const int width = mask.width();
                const int height = mask.height();
                // Starts fully clear. Without a material or a sphere map the shading is skipped
                // and the plane gets this transparent picture, not an old one.
                auto pixels = MNReliefSupport::newClearPixels(width, height);
                if (!sphere.isNull())
                    HVImageHelper::
                        applyShadedMaterialInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndUseAlphaValueFromMaskAndShadedImageAndBevelTypeAndRadiusAndSmoothFactorAndFurtherRoundingFactorAndDistributionFactorAndDistributionRect(
                            nullptr, pixels.get(), *heights, largest, mask, true, sphere, values->bevelType,
                            values->radius * largest, 1.0f, values->furtherRoundingFactor, values->distributionFactor,
                            platform::Rect(0, 0, rect.size.width * scale, rect.size.height * scale));
                // The buffer is moved into the image here; `pixels` must not be used after this.
                const platform::Image image =
                    MNReliefSupport::imageTakingPixels(std::move(pixels), width, height, mask.colorSpace());
                auto painted = image.isNull() ? nullptr : MNImageDescriptor::initWithCGImageRef(image);
                bitmap->setImageDescriptor(painted);
                if (painted)
                    painted->teardown();
            }
        }
    }
    // Done in every pass, since the list of planes is collected anew even when the picture is
    // kept.
    bitmap->setRepresentingPlanes(planes);

    std::shared_ptr<CombinePlane> combine;
    if (representation->areAllPlanesPathPlanes(planes)) {
        const std::string combineIdentifier = Representation::planeIdentifierForFilter(this, 1, BitmapPlane::classInfo());
        combine = std::dynamic_pointer_cast<CombinePlane>(representation->findPlaneAndMarkUsed(combineIdentifier));
        // The command list is reused while the content is unchanged; new content or a new combine
        // plane rebuilds it.
        bool rebuild = dirtyContent;
        if (!combine) {
            combine = BasePlane::create<CombinePlane>(representation, combineIdentifier, creator);
            combine->setTypeFlags((combine->typeFlags() & ~std::uint32_t(3)) | BasePlane::kTypeFlagContentReplacingFill);
            if (representation->isCurrentlyUpdating())
                combine->objectRepresentationWillBeginUpdate();
            representation->addPlane(combine);
            rebuild = true;
        }
        if (rebuild) {
            PlaneList clip = planes;
            // X-ray: the clip runs through copies of the planes in the material's colour, named
            // apart from the fill's own planes; a background keeps its plain planes.
            if (xray && !isBackgroundObjectRepresentation(representation.get())) {
                // Fetched once before the loop, so the copies share one colour even if the
                // material changes meanwhile.
                const auto color = predominantFillColorForXRay();
                clip.clear();
                for (std::size_t i = 0; i < planes.size(); ++i) {
                    const auto& plane = planes[i];
                    if (!plane)
                        continue;
                    // The index follows the position in `planes`, not the number of copies made.
                    // With a null entry at 1, the others still use offsets 0 and 2, so a gap does
                    // not rename the copies after it.
                    const std::string identifier = Representation::planeIdentifierForFilter(
                        this, kFirstXRayCopyIndex + std::int32_t(i), plane->objectClass());
                    auto copy =
                        representation
                            ->findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
                                identifier, plane, creator, false, true);
                    if (!copy)
                        continue;
                    copy->setPredominantFillColorForXRay(color);
                    clip.push_back(copy);
                }
            }
            // The order matters: the paths must set the clip before the bitmap is drawn, otherwise
            // the shaded rectangle would show beyond the outline.
            combine->setCommands({PlanesCommand::initWithPlanesAndCommandType(clip, PlanesCommand::kClipIn),
                                  PlanesCommand::initWithPlanesAndCommandType({bitmap}, PlanesCommand::kDraw)});
            combine->setRepresentingPlanes({bitmap});
        }
    }
    if (dirtyContent || dirtyGeometry) {
        bitmap->setRect(rect);
        if (combine)
            combine->setRect(rect);
        // The scale is handed over just when the drawing block ran. In a pass with dirty geometry
        // alone, `scale` still holds the caller's request, which may be larger than the reduced
        // scale the existing picture was made at.
        if (dirtyContent)
            bitmap->setContentsScale(scale);
    }
    if (combine)
        return {combine, bitmap};
    return {bitmap};
}

// --- Archive and copy ------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNShadedMaterialFilter::copy() const
{
    // The parameters are copied as a whole past the setters, so no undo steps or announcements
    // arise. The material is duplicated because it belongs to one filter: sharing it would let an
    // edit of the copy recolour the original.
    auto made = std::static_pointer_cast<MNShadedMaterialFilter>(MNBaseFillFilter::copy());
    if (!made)
        return nullptr;
    const auto values = parameters();
    made->m_parameters.edit([&](Parameters& p) { p = *values; });
    if (const auto& material = m_material.material())
        made->attachMaterial(platform::copyAs<MNShadedMaterial>(material), true);
    return made;
}

// The keys must match those read in initWithCoder(). The old "width" is not written, so a file
// saved again carries "radius" instead. A filter without a material leaves its key out.
void MNShadedMaterialFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFillFilter::encodeWithCoder(coder);
    const auto values = parameters();
    coder.encodeInt32(values->bevelType, "bevelType");
    coder.encodeFloat(values->radius, "radius");
    if (const auto& material = m_material.material())
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(material)), "shadedMaterial");
    coder.encodeFloat(values->furtherRoundingFactor, "furtherRoundingFactor");
    coder.encodeFloat(values->distributionFactor, "distributionFactor");
    coder.encodeFloat(values->rotation, "rotation");
    coder.encodeInt32(values->surface, "surface");
    coder.encodeFloat(values->surfaceSize, "surfaceSize");
    coder.encodeFloat(values->surfaceStrength, "surfaceStrength");
}

void MNShadedMaterialFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFillFilter::initWithCoder(coder);
    // Reads into a local set that starts with the defaults and is stored in one edit at the end,
    // so no half-read state becomes visible to a reader of the parameters.
    Parameters read;
    read.bevelType = coder.decodeInt32("bevelType");
    // Older files kept a width of 0 ... 10.
    read.radius = coder.containsValueForKey("width") ? MNFilterParameterSupport::decodedFloat(coder, "width") * 0.1f
                                                     : MNFilterParameterSupport::decodedFloat(coder, "radius");
    // Applies to both forms: an old width of 5 becomes 0.5, while 12 becomes 1.2 and is cut to 1.
    read.radius = std::clamp(read.radius, 0.0f, 1.0f);
    read.furtherRoundingFactor = MNReliefSupport::decodedNumberInRange(coder, "furtherRoundingFactor", 0, 1);
    decodeIfPresent(coder, "distributionFactor", 0, 1, read.distributionFactor);
    decodeIfPresent(coder, "rotation", 0, kLargestRotation, read.rotation);
    // Strength and size are read just when a surface was stored; without that key they keep their
    // defaults even if present.
    if (coder.containsValueForKey("surface")) {
        read.surface = coder.decodeInt32("surface");
        // A surface of another kind is none.
        if (read.surface < kSurfaceNone || read.surface > kSurfaceRaster)
            read.surface = kSurfaceNone;
        decodeIfPresent(coder, "surfaceStrength", 0, 1, read.surfaceStrength);
        decodeIfPresent(coder, "surfaceSize", kSmallestSurfaceSize, kLargestSurfaceSize, read.surfaceSize);
    }
    // Bypasses the setters, so reading a file leaves no undo steps. The material is attached
    // afterwards without joining the palette.
    m_parameters.edit([&](Parameters& p) { p = read; });
    // A material of another class fails the read.
    attachMaterial(coder.decodeObjectOfClass<MNShadedMaterial>("shadedMaterial"), false);
}

// Lets go of the material first, while the base part of the filter is still intact.
void MNShadedMaterialFilter::teardown()
{
    m_material.teardown();
    MNBaseFillFilter::teardown();
}
