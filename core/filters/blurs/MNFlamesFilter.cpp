/*
 * Paints two-coloured noise flames in a band around an object's picture. A render composites the
 * object's planes into an image, derives a distance map from it, makes a noise image of the same
 * size and lets the painting code blend the two over a copy of the picture, which then goes into
 * one bitmap plane kept under the filter's identifier. Two colour slots sit beside the numeric
 * snapshot; changes to them go through one undoable setter and mark the users dirty. Archiving,
 * copying, loading and teardown therefore have to treat the slots as well as the numbers.
 */
#include "core/filters/blurs/MNFlamesFilter.h"

#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/filters/blurs/MNFlamesPainting.h"
#include "core/filters/effects/MNFilterEffectPass.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/paint/MNColorHandle.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace MNBlurFilterSupport;
using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;

namespace {

// Every plane of the object but glows (a motion blur's trail takes no part).
constexpr std::uint32_t kSourcePlaneTypeFlags = ~BasePlane::kTypeFlagGlow;

} // namespace

const platform::ClassInfo& MNFlamesFilter::classInfo()
{
    // The two colours are registered by their handles, so a property edit goes through the
    // undoable handle setters.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFlamesFilter>("MNFlamesFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("size", &MNFlamesFilter::size, &MNFlamesFilter::setSize)
            .property("frequency", &MNFlamesFilter::frequency, &MNFlamesFilter::setFrequency)
            .property("fading", &MNFlamesFilter::fading, &MNFlamesFilter::setFading)
            .property("opacity", &MNFlamesFilter::opacity, &MNFlamesFilter::setOpacity)
            .property("color1Handle", &MNFlamesFilter::color1Handle, &MNFlamesFilter::setColor1Handle)
            .property("color2Handle", &MNFlamesFilter::color2Handle, &MNFlamesFilter::setColor2Handle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFlamesFilter)

// --- Colours -----------------------------------------------------------------------------------------

std::shared_ptr<MNColorHandleDelegate> MNFlamesFilter::selfAsHandleDelegate()
{
    // The lock gives null while no shared pointer owns the filter, and the slots then receive a
    // null delegate.
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

void MNFlamesFilter::markUsersDirty()
{
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

// The slot is named by a member pointer, so one function serves both colours and the undo action
// can find the slot again on the filter it is given. Undo calls this same function, which
// registers the opposite step and so provides redo.
void MNFlamesFilter::setHandleInSlot(MNFilterColorSlot MNFlamesFilter::*slot, const std::shared_ptr<MNColorHandle>& handle)
{
    MNFilterColorSlot& color = this->*slot;
    // Setting the handle that is already there records no undo step and marks nothing dirty.
    if (handle == color.handle())
        return;
    // The old handle is captured when the lambda is made, so this has to come before the slot is
    // replaced.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [slot, old = color.handle()](MNFlamesFilter& f) { f.setHandleInSlot(slot, old); });
    color.replaceHandle(handle, selfAsHandleDelegate());
    markUsersDirty();
}

void MNFlamesFilter::setColor1Handle(const std::shared_ptr<MNColorHandle>& handle)
{
    setHandleInSlot(&MNFlamesFilter::m_color1, handle);
}

void MNFlamesFilter::setColor2Handle(const std::shared_ptr<MNColorHandle>& handle)
{
    setHandleInSlot(&MNFlamesFilter::m_color2, handle);
}

void MNFlamesFilter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle)
{
    // A null handle refreshes both slots. The two tests are independent because both slots may
    // hold the same handle, and then both need the refresh.
    if (!handle || handle == m_color1.handle())
        m_color1.refresh();
    if (!handle || handle == m_color2.handle())
        m_color2.refresh();
    markUsersDirty();
}

MNFilterColorSlot::Components MNFlamesFilter::componentsOf(const MNFilterColorSlot& slot)
{
    const auto values = slot.components();
    // A slot without readable components counts as fully transparent black.
    if (!values)
        return {0, 0, 0, 0};
    MNFilterColorSlot::Components rgba;
    // NaN is the one value that differs from itself, so this test turns it into 0: NaN, 0.5, 0, 1
    // becomes 0, 0.5, 0, 1.
    for (std::size_t i = 0; i < 4; ++i)
        rgba[i] = (*values)[i] == (*values)[i] ? (*values)[i] : 0.0;
    return rgba;
}

void MNFlamesFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFilter::didMoveToObjectsContainer(container);
    // Without a container both slots are moved to a null colours container, which detaches them
    // from the earlier one.
    const auto colors = container ? container->colorsContainer() : nullptr;
    m_color1.moveToColorsContainer(colors);
    m_color2.moveToColorsContainer(colors);
}

std::vector<std::shared_ptr<MNColorHandle>> MNFlamesFilter::collectAllUsedColorHandles() const
{
    // Empty slots are left out, so the result never holds null. A handle used in both slots is
    // listed twice.
    std::vector<std::shared_ptr<MNColorHandle>> used;
    if (m_color1.handle())
        used.push_back(m_color1.handle());
    if (m_color2.handle())
        used.push_back(m_color2.handle());
    return used;
}

void MNFlamesFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFilter::postProcessAfterLoadingFromFile();
    m_color1.refresh();
    m_color2.refresh();
}

void MNFlamesFilter::teardown()
{
    // The slots are torn down before the base class.
    m_color1.teardown();
    m_color2.teardown();
    MNBaseFilter::teardown();
}

// --- Archiving and copying ---------------------------------------------------------------------------

void MNFlamesFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    // An empty slot writes no entry, yet decoding asks for both keys, so an absent key is a normal
    // case there. The keys have to stay the same in both methods for stored files to load.
    if (m_color1.handle())
        m_color1.encode(coder, "color1");
    if (m_color2.handle())
        m_color2.encode(coder, "color2");
    encodeParameters(coder);
}

void MNFlamesFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    // The filter passes itself as delegate, so a decoded handle can report later colour changes to
    // it.
    m_color1.decode(coder, "color1", selfAsHandleDelegate());
    m_color2.decode(coder, "color2", selfAsHandleDelegate());
    decodeParameters(coder);
}

std::shared_ptr<platform::Object> MNFlamesFilter::copy() const
{
    auto made = std::static_pointer_cast<MNFlamesFilter>(MNBaseBlurFilter::copy());
    if (made) {
        // The copy gets colour handles of its own, so editing a colour in one filter leaves the
        // other alone. Going through the setter makes the copy, not the original, the delegate;
        // this works because a shared pointer already owns the copy.
        made->setColor1Handle(m_color1.handle() ? platform::copyAs<MNColorHandle>(m_color1.handle()) : nullptr);
        made->setColor2Handle(m_color2.handle() ? platform::copyAs<MNColorHandle>(m_color2.handle()) : nullptr);
    }
    return made;
}

// --- Filter answers ----------------------------------------------------------------------------------

bool MNFlamesFilter::isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const
{
    // Background objects, subclasses included, are refused before the base class is asked.
    if (object.objectClass().isSubclassOf(MNBackgroundObject::classInfo()))
        return false;
    return MNBaseFilter::isValidForObjectReasonString(object, reason);
}

void MNFlamesFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The limits 10 to 100 here and 2 to 20 for the frequency equal the slider ranges in the
    // editor rows, so a default always lies within reach of its slider.
    setSize(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            30, 10, 100, 0, 200, object.get())));
    setFrequency(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            6, 2, 20, 0, 200, object.get())));
    setFading(0.5f);
    setOpacity(1);
    const auto container = filterObjectsContainer();
    const auto colors = container ? container->colorsContainer() : nullptr;
    // A colour is created just for an empty slot, so a handle that was set earlier survives the
    // defaults.
    if (!m_color1.handle())
        setColor1Handle(MNFilterColorSlot::newHandleWithColor(colors, selfAsHandleDelegate(), kDefaultColor1));
    if (!m_color2.handle())
        setColor2Handle(MNFilterColorSlot::newHandleWithColor(colors, selfAsHandleDelegate(), kDefaultColor2));
}

void MNFlamesFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject& object) const
{
    // The render grows its rectangle by the same product: size 30 at effects scaling 2 gives 60.
    const float grow = size() * object.effectsScaling();
    newFilterRect = grownBy(currentFilterRect, double(grow));
}

platform::ValueArray MNFlamesFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("size", 10, 100, "_Size", true));
    rows.push_back(sliderRow("frequency", 2, 20, "_Frequency"));
    rows.push_back(sliderRow("fading", 0, 1, "_Fading"));
    rows.push_back(sliderRow("opacity", 0, 3, "_Opacity"));
    // The value target is the handle property, so each key has to match a name registered in the
    // class info.
    for (const auto& [key, title] : {std::pair{"color1Handle", "_Color1"}, std::pair{"color2Handle", "_Color2"}})
        rows.push_back(platform::Value(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kColorHandleValueEditor},
            {Keys::kValueTargetKey, key},
            {Keys::kTextDescription, localized(title)},
        }));
    return rows;
}

// --- Render ------------------------------------------------------------------------------------------

std::shared_ptr<MNImageDescriptor> MNFlamesFilter::paintFlamesOverComposite(
    const std::shared_ptr<MNImageDescriptor>& composite, const platform::Rect& effectRect, double imageScale,
    float effectsScaling, const Values& values, const MNFilterColorSlot::Components& color1,
    const MNFilterColorSlot::Components& color2)
{
    if (!composite)
        return nullptr;
    // Four bytes per pixel are assumed from here on, both in the row copies and in the painting.
    const platform::Image mask = composite->createCGImageRef().convertedToBGRA();
    if (mask.isNull() || !mask.data())
        return nullptr;
    const std::int64_t width = mask.width();
    const std::int64_t height = mask.height();
    float largest = 0;
    // The painting indexes this map by pixel, so a map without exactly one distance per pixel ends
    // the work before anything is allocated.
    const auto distances = HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(mask, &largest);
    if (!distances || distances->size() != std::size_t(width * height))
        return nullptr;

    // The noise keeps its size in points at every image scale and effects scaling.
    const float frequency = float(double(finiteOrZero(values.frequency) / effectsScaling) / imageScale);
    // Offsets beyond any canvas make no other pattern; they are held where the conversion is defined.
    const auto offset = [](double value) {
        // A signed 64-bit integer ends near 9.22e18, so 4.0e18 stays well inside it on both sides.
        // The fraction is dropped towards zero.
        return std::int64_t(std::clamp(std::trunc(value), -4.0e18, 4.0e18));
    };
    const auto platformColor = [](const MNFilterColorSlot::Components& c) {
        return HVColorHelper::platformColorWithRedGreenBlueAlpha(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
    };
    // Frequency 6 at effects scaling 2 and image scale 2 arrives here as 6 / 2 / 2 = 1.5. An
    // effect rectangle starting at x = -50 gives the offset 1050, one starting at 120.5 gives 879.
    // The noise has the mask's pixel size, which the painting needs.
    const platform::Image noise =
        HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScalingRatioXRatioYOffsetXOffsetY(
            5, frequency, platformColor(color1), platformColor(color2), platform::Size(double(width), double(height)), 1, 1,
            1, offset(1000 - effectRect.origin.x), offset(1000 - effectRect.origin.y));
    const platform::Image noiseBytes = noise.isNull() ? platform::Image() : noise.convertedToBGRA();

    // The output starts as the object's own picture.
    const std::size_t rowBytes = std::size_t(width) * 4;
    // No early return follows a successful allocation: the buffer always goes on to the image
    // descriptor at the end, and nothing here frees it.
    auto* bytes = static_cast<std::uint8_t*>(std::malloc(rowBytes * std::size_t(height)));
    if (!bytes)
        return nullptr;
    // Rows are copied one by one because the mask may pad its rows, while the output has exactly
    // width * 4 bytes per row.
    for (std::int64_t row = 0; row < height; ++row)
        std::memcpy(bytes + std::size_t(row) * rowBytes, mask.data() + std::size_t(row) * mask.bytesPerRow(), rowBytes);

    // Without noise of matching size the painting is skipped, and the result is the object's
    // picture without flames.
    if (!noiseBytes.isNull() && noiseBytes.width() == width && noiseBytes.height() == height) {
        // Rows without padding, as the painting reads them.
        std::vector<std::uint8_t> packed;
        const std::uint8_t* noisePixels = noiseBytes.data();
        // Noise rows that are already tight are read in place. The packed copy is declared one
        // scope further out because the painting still reads from it after this block.
        if (noiseBytes.bytesPerRow() != rowBytes) {
            packed.resize(rowBytes * std::size_t(height));
            for (std::int64_t row = 0; row < height; ++row)
                std::memcpy(packed.data() + std::size_t(row) * rowBytes,
                            noiseBytes.data() + std::size_t(row) * noiseBytes.bytesPerRow(), rowBytes);
            noisePixels = packed.data();
        }
        MNFlamesPainting::Parameters parameters;
        // The band is measured in image pixels: size 30 at effects scaling 2 and image scale 2
        // gives 120.
        parameters.bandWidth = double(effectsScaling * values.size) * imageScale;
        parameters.opacity = values.opacity;
        parameters.fading = finiteOrZero(values.fading);
        MNFlamesPainting::paint(bytes, distances->data(), noisePixels, width, height, parameters);
    }
    // The colour space comes from the composite, so the composite may be torn down only after this
    // call.
    return MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
        width, height, bytes, composite->colorSpaceRef(), false);
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNFlamesFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    // The whole render reads this one snapshot, so size, opacity and the rest belong together even
    // if an edit happens meanwhile.
    const auto values = parameters();
    // No flames (and an earlier plane goes) while either is not above 0.
    if (!(values->opacity > 0.f) || !(values->size > 0.f))
        return {};
    // Both colours are read once, here, and passed along as plain numbers.
    const auto color1 = componentsOf(m_color1);
    const auto color2 = componentsOf(m_color2);
    const float e = effectsScalingOf(representation->object().get());
    const std::string identifier = MNFilterEffectPass::planeIdentifierForFilter(*this);
    // The sources are gathered before the filter's own plane is looked up and marked as used. As
    // only planes used in this pass are asked for, the reverse order could feed earlier flames
    // back into the new picture.
    const auto sources =
        representation
            ->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                kSourcePlaneTypeFlags, true, true);
    if (sources.empty())
        return {};
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(identifier));
    MNFilterEffectPass::Variation variation;
    // The margin is in points, so the image scale takes no part; it enters with the band width
    // during painting.
    const float grow = values->size * e;
    variation.margin = [grow](const platform::Rect& rect) { return grownBy(rect, double(grow)); };
    const auto effectRect = MNFilterEffectPass::effectRectForUnionRectWithVariationWithCompositor(
        MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(sources), variation, compositor);
    // A band without end leaves no plane.
    if (!effectRect)
        return {};

    // Unchanged content keeps the painted picture, and a geometry change merely moves the plane.
    // If no plane exists yet, none is made on this path.
    if (!dirtyContent) {
        if (dirtyGeometry && plane)
            plane->setRect(*effectRect);
        return plane ? std::vector<std::shared_ptr<BasePlane>>{plane} : std::vector<std::shared_ptr<BasePlane>>{};
    }
    if (!plane) {
        // The plane is added under the filter's identifier, so the next render finds and reuses
        // it. The flag is joined to those the plane already has.
        plane = BasePlane::create<BitmapPlane>(representation, identifier, shared_from_this());
        plane->setTypeFlags(plane->typeFlags() | BasePlane::kTypeFlagInnerOverContent);
        representation->addPlane(plane);
    }

    // The picture stays null in wireframe mode, and k then keeps the contents scale asked for.
    std::shared_ptr<MNImageDescriptor> picture;
    double k = contentsScale;
    if (renderingMode != BasePlane::kRenderingModeWireframe) {
        const std::int32_t contextType = MNFilterEffectPass::contextTypeForCompositor(compositor);
        // Pending drawing commands are committed before the composite is made, as its pixels are
        // read back for painting.
        compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
        // A side of 4000 points at scale 2 would need 8000 pixels, so the scale is lowered where
        // the drawing context cannot be that large. The lowered k has to be used for the
        // composite, the painting and the plane alike.
        k = MNFilterEffectPass::scaleLimitedToMaximumSize(*effectRect, k,
                                                          MNDrawingContextProvider::maximumDrawingContextSizeForType(contextType));
        // A scale that is zero, negative or not finite makes no picture.
        if (k > 0 && std::isfinite(k)) {
            auto composite =
                compositor
                    .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                        sources, *effectRect, std::nullopt, k, contextType);
            // A failed composite may be passed on as null; the painting then returns null too.
            picture = paintFlamesOverComposite(composite, *effectRect, k, e, *values, color1, color2);
            if (composite)
                composite->teardown();
        }
    }
    // A null picture is assigned as well, so that wireframe mode or a failed painting does not
    // leave the earlier flames on the plane. The local descriptor is torn down only after the
    // plane has received it.
    plane->setImageDescriptor(picture);
    if (picture)
        picture->teardown();
    plane->setRect(*effectRect);
    // The plane gets the scale the picture was really painted at, which may be below the contents
    // scale asked for.
    plane->setContentsScale(k);
    return {plane};
}
