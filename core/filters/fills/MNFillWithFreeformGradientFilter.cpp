/*
 * Fills an object with one bitmap painted from a freeform gradient that the filter owns. Edits and
 * rendering meet in a small render state, a picture plus a predominant colour: code that changes
 * the gradient has to see that refreshRenderState() runs, and a render pass copies that state once
 * instead of reading the gradient. attachGradient() ties a gradient to the filter and
 * detachGradient() unties it, so creation, decoding, copying, replacing and teardown go through
 * this pair. In wireframe rendering no gradient is painted; copies of the received planes carry
 * the predominant colour instead.
 */
#include "core/filters/fills/MNFillWithFreeformGradientFilter.h"

#include "core/filters/fills/MNFilterPaintSupport.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/helpers/HVColorHelper.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientPointGeometry.h"
#include "core/paint/editor/MNFreeformGradientSingleObjectToolsModeAdaptor.h"
#include "core/render/MNBaseMetalDrawingContext.h"
#include "core/render/MNDrawableFreeformGradient.h"
#include "core/render/MNDrawingContextProvider.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNFillWithFreeformGradientFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFillWithFreeformGradientFilter>("MNFillWithFreeformGradientFilter",
                                                                 MNBaseFillFilter::classInfo())
            .supportsSecureCoding()
            .property("gradient", &MNFillWithFreeformGradientFilter::gradient, &MNFillWithFreeformGradientFilter::setGradient)
            .property("isInSingleObjectToolMode", &MNFillWithFreeformGradientFilter::isInSingleObjectToolMode,
                      &MNFillWithFreeformGradientFilter::setIsInSingleObjectToolMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFillWithFreeformGradientFilter)

namespace {

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// The picture a render started with, as the context reads it.
class HeldPicture : public MNDrawableFreeformGradient {
public:
    // Shares ownership of the picture, so it stays alive while the context paints even if an edit
    // has replaced the render state meanwhile.
    explicit HeldPicture(std::shared_ptr<const MNFreeformGradientDrawingSnapshot> picture) : m_picture(std::move(picture)) {}
    std::shared_ptr<const MNFreeformGradientDrawingSnapshot> freeformGradientDrawingSnapshot() const override
    {
        return m_picture;
    }

private:
    std::shared_ptr<const MNFreeformGradientDrawingSnapshot> m_picture;
};

} // namespace

// --- Creation, archive, copy, teardown ---------------------------------------------------------------

void MNFillWithFreeformGradientFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFillFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // copy() and initWithCoder() attach a gradient of their own, so a default one would be wasted
    // on them.
    if (forCopyOrDecoder)
        return;
    // Made before an owner is set: nothing is recorded.
    attachGradient(MNFreeformGradient::create(), true);
    // attachGradient() does not update the render state; its callers do so once the gradient is in
    // place.
    refreshRenderState();
}

void MNFillWithFreeformGradientFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFillFilter::encodeWithCoder(coder);
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_gradient)), "gradient");
}

void MNFillWithFreeformGradientFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFillFilter::initWithCoder(coder);
    // The archive holds the gradient's palette already; the style may still be being read.
    attachGradient(coder.decodeObjectOfClass<MNFreeformGradient>("gradient"), false);
    refreshRenderState();
}

std::shared_ptr<platform::Object> MNFillWithFreeformGradientFilter::copy() const
{
    auto made = std::static_pointer_cast<MNFillWithFreeformGradientFilter>(MNBaseFillFilter::copy());
    if (!made)
        return nullptr;
    made->detachGradient();
    // The gradient is copied too: with a shared one, an edit made through either filter would
    // change both, and attaching it here would take it over from the original as its super object.
    made->attachGradient(m_gradient ? platform::copyAs<MNFreeformGradient>(m_gradient) : nullptr, true);
    made->refreshRenderState();
    return made;
}

void MNFillWithFreeformGradientFilter::teardown()
{
    // Detached first, so the gradient's own teardown no longer reports to this filter as its
    // delegate. The member is emptied before that teardown too, while the local pointer keeps the
    // gradient alive until it is done.
    detachGradient();
    if (auto gradient = std::move(m_gradient)) {
        m_gradient.reset();
        gradient->teardown();
    }
    {
        // Drops the filter's hold on the picture; a pass that has already copied the state keeps
        // its own.
        std::lock_guard lock(m_renderStateLock);
        m_renderState = RenderState();
    }
    MNBaseFillFilter::teardown();
}

// Makes `gradient` the filter's own, with this filter as its delegate and super object; null just
// clears the member. The filter must already be held by a shared_ptr, because shared_from_this()
// throws otherwise. A previous gradient is not untied here, so detachGradient() has to run before.
void MNFillWithFreeformGradientFilter::attachGradient(const std::shared_ptr<MNFreeformGradient>& gradient, bool joinPalette)
{
    m_gradient = gradient;
    if (!gradient)
        return;
    auto self = std::static_pointer_cast<MNFillWithFreeformGradientFilter>(shared_from_this());
    gradient->addDelegate(self);
    gradient->setSuperObjectForChangeManager(self);
    // Decoding skips the palette, and a filter without a container finds none below;
    // didMoveToObjectsContainer() makes up for both.
    if (!joinPalette)
        return;
    if (const auto container = filterObjectsContainer())
        if (container->colorsContainer())
            gradient->setColorsContainer(container->colorsContainer());
}

// Undoes the two ties attachGradient() made but leaves m_gradient set; clearing or overwriting it
// is up to the caller.
void MNFillWithFreeformGradientFilter::detachGradient()
{
    if (!m_gradient)
        return;
    // weak_from_this().lock() gives null where shared_from_this() would throw, so this also works
    // when no shared owner is left.
    m_gradient->removeDelegate(std::dynamic_pointer_cast<MNFreeformGradientDelegate>(
        std::static_pointer_cast<MNBaseFilter>(weak_from_this().lock())));
    m_gradient->setSuperObjectForChangeManager(nullptr);
}

// --- Parameters ---------------------------------------------------------------------------------------

void MNFillWithFreeformGradientFilter::setGradient(const std::shared_ptr<MNFreeformGradient>& gradient)
{
    if (gradient == m_gradient)
        return;
    // Registered while m_gradient is still the old gradient. The undo step keeps that one alive
    // and calls setGradient() again, which in turn registers the way back.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_gradient](MNFillWithFreeformGradientFilter& f) { f.setGradient(old); });
    // The old gradient is detached and released but not torn down, because an undo can attach it
    // again.
    MNFilterPaintSupport::replacePaintObjectForKeyWithReports(
        *this, "gradient", m_gradient, gradient,
        [this] {
            detachGradient();
            m_gradient.reset();
        },
        [&] { attachGradient(gradient, true); });
    // The state is renewed before the users are marked, so a render that follows the mark finds
    // the new picture.
    refreshRenderState();
    markUsersDirty();
}

void MNFillWithFreeformGradientFilter::freeformGradientDidChange(const std::shared_ptr<MNFreeformGradient>&)
{
    refreshRenderState();
    markUsersDirty();
}

// Takes picture and colour from the gradient into the state that render passes read. The state is
// built before the lock is taken, so a waiting reader is held up by a move and not by the making
// of the picture. Without a gradient a default state is stored.
void MNFillWithFreeformGradientFilter::refreshRenderState()
{
    RenderState state;
    if (m_gradient) {
        state.picture = m_gradient->freeformGradientDrawingSnapshot();
        state.predominantColor = m_gradient->predominantColor();
    }
    std::lock_guard lock(m_renderStateLock);
    m_renderState = std::move(state);
}

// Returns a copy made under the lock, so picture and colour come from the same refresh. The
// caller's copy also keeps that picture alive through later refreshes.
MNFillWithFreeformGradientFilter::RenderState MNFillWithFreeformGradientFilter::renderState() const
{
    std::lock_guard lock(m_renderStateLock);
    return m_renderState;
}

// --- Filter answers -----------------------------------------------------------------------------------

platform::ValueArray MNFillWithFreeformGradientFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseFillFilter::propertyEditDictionaries();
    auto self = std::const_pointer_cast<MNFillWithFreeformGradientFilter>(
        std::static_pointer_cast<const MNFillWithFreeformGradientFilter>(shared_from_this()));
    auto adaptor = MNFreeformGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(self);
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kEnterSingleObjectsToolsModeValueEditor},
        {Keys::kObjectForToolsMode, platform::Value(std::static_pointer_cast<platform::Object>(adaptor))},
        {Keys::kTitle, localized("_EditGradientButton")},
    });
    return rows;
}

std::shared_ptr<MNObjectsContainer> MNFillWithFreeformGradientFilter::objectsContainerForGradientAdaptor(
    const MNFreeformGradientSingleObjectToolsModeAdaptor&) const
{
    return filterObjectsContainer();
}

platform::Rect MNFillWithFreeformGradientFilter::freeformGradientAdaptorRectForAssociatedBaseObject(
    const std::shared_ptr<MNBaseObject>& object) const
{
    return MNFilterPaintSupport::relativeGeometryRectForObject(*this, object);
}

std::optional<platform::AffineTransform> MNFillWithFreeformGradientFilter::freeformGradientAdaptorPointTransformForAssociatedBaseObject(
    const std::shared_ptr<MNBaseObject>& object) const
{
    return MNFilterPaintSupport::relativeGeometryTransformForObject(*this, object);
}

std::shared_ptr<MNBaseObject> MNFillWithFreeformGradientFilter::freeformGradientAdaptorAssociatedBaseObjectWithSelectedObjects(
    const std::vector<std::shared_ptr<MNBaseObject>>& selected) const
{
    return MNFilterPaintSupport::representativeObjectOfStyleForSelectedObjects(*this, selected);
}

std::optional<bool> MNFillWithFreeformGradientFilter::isStillValidForFreeformGradientAdaptor() const
{
    return MNFilterPaintSupport::isStillInItsStyle(*this);
}

MNBaseFilter::FilterList MNFillWithFreeformGradientFilter::configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
    const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const
{
    // The first function picks palette colours, the second builds a fill from a picked one.
    return MNFilterPaintSupport::suggestionsFromPaletteColorsOfContainer(
        container, maximum,
        [](const MNColor& color) {
            if (!MNFilterPaintSupport::acceptsColorForGradientSuggestion(color))
                return false;
            float h = 0, v = 0, s = 0, a = 0;
            if (!HVColorHelper::getPlatformColorHueBrightnessSaturationAlphaFromPlatformColor(&h, &v, &s, &a, color.platformColor()))
                return false;
            // `v` is the brightness and `s` the saturation, in the order of the helper's name.
            // Brightness 0.8, saturation 0.3 and alpha 1 pass; brightness 0.5 or alpha 0.9 does
            // not.
            return v > 0.5 && s > 0.25 && a >= 1;
        },
        [](const std::shared_ptr<MNColor>& color) -> std::shared_ptr<MNBaseFilter> {
            float h = 0, v = 0, s = 0, a = 0;
            HVColorHelper::getPlatformColorHueBrightnessSaturationAlphaFromPlatformColor(&h, &v, &s, &a, color->platformColor());
            auto fill = createNewFilter<MNFillWithFreeformGradientFilter>();
            auto gradient = fill->gradient();
            if (!gradient)
                return fill;
            // Points the new gradient starts with are removed, so that just the three made below
            // remain.
            while (!gradient->gradientGeometries().empty())
                gradient->removeGradientGeometry(gradient->gradientGeometries().back());
            // The first point keeps the palette hue. The others add 0.25 - 0.005 * n with n up to
            // 99, an offset between 0.25 and -0.245: for n = 20 a hue of 0.30 becomes 0.45.
            // Brightness, saturation and alpha stay the same.
            for (int i = 0; i < 3; ++i) {
                // The hue of the second and third points is drawn before their places, as the list says.
                const float hue = i == 0 ? h : h + 0.25f - 0.005f * static_cast<float>(ProcessRandom::next() % 100);
                auto point = gradient->addGradientPointGeometry();
                const platform::Color made = HVColorHelper::platformColorWithHueBrightnessSaturationAlpha(hue, v, s, a);
                if (const auto& handle = point->colorHandle(); handle && handle->color())
                    handle->color()->setRAndGAndBAndA(made.components[0], made.components[1], made.components[2],
                                                      made.components[3]);
            }
            // Puts the finished gradient into the render state without relying on the colour edits
            // above to be reported.
            fill->refreshRenderState();
            return fill;
        });
}

std::optional<platform::Color> MNFillWithFreeformGradientFilter::predominantFillColorForXRay() const
{
    return renderState().predominantColor;
}

void MNFillWithFreeformGradientFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFillFilter::didMoveToObjectsContainer(container);
    // A null container, or one without a palette, leaves the gradient's palette as it is. After
    // joining a palette the picture is taken anew, because the colours may differ.
    if (m_gradient && container && container->colorsContainer()) {
        m_gradient->setColorsContainer(container->colorsContainer());
        refreshRenderState();
    }
}

std::vector<std::shared_ptr<MNColorHandle>> MNFillWithFreeformGradientFilter::collectAllUsedColorHandles() const
{
    return m_gradient ? m_gradient->collectAllUsedColorHandles() : std::vector<std::shared_ptr<MNColorHandle>>{};
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNFillWithFreeformGradientFilter::animateableSubObjects() const
{
    auto objects = MNBaseFillFilter::animateableSubObjects();
    if (m_gradient)
        objects.push_back(m_gradient);
    return objects;
}

void MNFillWithFreeformGradientFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFillFilter::postProcessAfterLoadingFromFile();
    if (m_gradient)
        m_gradient->gradientDidChange();
    // Runs without a gradient too, and does not depend on gradientDidChange() having reached this
    // filter.
    refreshRenderState();
}

// --- Render -------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNFillWithFreeformGradientFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const PlaneList received =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            0, true, true);
    if (received.empty())
        return {};
    const auto info = gradientContextInfoForPlanesInObjectRepresentation(received, representation.get());
    // The bitmap covers this rectangle, so the geometry handed to the painter below is measured
    // from its origin.
    const platform::Rect aligned = pixelAlignedRectForRectWithCompositor(info->rectOfAllPlanes(), &compositor);
    double scale = contentsScale;
    {
        // A bitmap larger than the largest accelerated context is painted at a lower scale.
        const platform::Size maximum =
            MNDrawingContextProvider::maximumDrawingContextSizeForType(MNBaseDrawingContext::kTypeAccelerated);
        const platform::Size pixels = bitmapPixelSizeForRectWithContentsScale(aligned, scale);
        // The smaller ratio makes both sides fit. With a limit of 8000 x 8000, a bitmap of 10000 x
        // 4000 has the ratios 0.8 and 2, so a scale of 2 becomes 1.6.
        if (pixels.width > maximum.width || pixels.height > maximum.height)
            scale *= std::min(maximum.width / pixels.width, maximum.height / pixels.height);
    }
    const bool xray = renderingMode == BasePlane::kRenderingModeWireframe;
    // Read once, so an edit during the pass cannot pair an old picture with a new colour.
    const RenderState state = renderState();
    const bool aligns = alignWithObjectTransform();

    // Paints the gradient into the fill's bitmap plane.
    // fillPlanesWithOneBitmapPlaneInObjectRepresentation() receives it as a callback. In wireframe
    // mode, or for an empty size, it leaves the plane untouched.
    const auto paint = [&](const BitmapPlanePointer& plane, std::int64_t width, std::int64_t height) {
        if (xray || width <= 0 || height <= 0)
            return;
        platform::Rect rectForPoints;
        platform::AffineTransform transform;
        // Unaligned, the mask rectangle is converted to bitmap pixels. With the bitmap at (10,
        // 20), a mask of 100 x 50 at (12, 25) and scale 2, the points' rectangle is 200 x 100 at
        // (4, 10).
        if (!aligns) {
            const platform::Rect& t = info->objectMaskRect();
            rectForPoints = platform::Rect((t.origin.x - aligned.origin.x) * scale, (t.origin.y - aligned.origin.y) * scale,
                                           t.size.width * scale, t.size.height * scale);
        } else {
            // Aligned, the points are laid out in the object's untransformed rectangle, and the
            // transform takes them through the object's own transform, the shift to the bitmap's
            // origin and the scale. The shift has to come before the scale because the origin is
            // in unscaled units.
            rectForPoints = info->localUntransformedMaskRect();
            transform = platform::transformConcat(
                platform::transformConcat(info->objectMaskTransform(),
                                          platform::transformMakeTranslation(-aligned.origin.x, -aligned.origin.y)),
                platform::transformMakeScale(scale, scale));
        }
        // The context gets scale 1.0 because width and height are pixels already and the contents
        // scale is part of the points' geometry.
        auto context =
            compositor.newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
                width, height, 1.0, compositor.drawingContextProvider(), false, MNBaseDrawingContext::kTypeAccelerated);
        // Without a Metal context the plane gets no image here. Returning before drawing begins
        // keeps the begin and end calls paired.
        auto metal = std::dynamic_pointer_cast<MNBaseMetalDrawingContext>(context);
        if (!metal)
            return;
        MNCompositor::beginDrawingToDrawingContext(context);
        // The filled rectangle is the whole bitmap; rectForPoints just places the gradient's
        // points within it.
        metal->fillRectWithFreeformGradientWithRectForPointsWithAdditionalMultipliedAlphaWithAdditionalPointsTransformWithBlendModeAndColorModifiers(
            platform::Rect(0, 0, double(width), double(height)), std::make_shared<HeldPicture>(state.picture), rectForPoints,
            1.0, transform, 0, {});
        plane->setImageDescriptor(MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context));
    };
    PlaneList planes = fillPlanesWithOneBitmapPlaneInObjectRepresentation(representation, received, aligned, scale,
                                                                          dirtyContent, dirtyGeometry, paint);
    // The copies are made just for changed content in wireframe mode. The code below relies on
    // exactly two planes, the combine plane first and the plane to draw second.
    if (!xray || !dirtyContent || planes.size() != 2 || isBackgroundObjectRepresentation(representation.get()))
        return planes;

    // X-ray: the clip runs through copies of the received planes in the predominant colour, named
    // apart from the fill's own planes.
    PlaneList copies;
    const auto creator = selfAsCreator();
    for (std::size_t i = 0; i < received.size(); ++i) {
        const auto& plane = received[i];
        if (!plane)
            continue;
        // The number follows the place in `received`, skipped planes included, so an unchanged
        // list leads to the same identifiers in the next pass. With a null plane in the middle of
        // three, the offsets are 0 and 2.
        const std::string identifier = MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(
            this, kFirstXRayCopyIndex + static_cast<std::int32_t>(i), plane->objectClass());
        auto made =
            representation
                ->findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
                    identifier, plane, creator, false, true);
        if (!made)
            continue;
        made->setPredominantFillColorForXRay(state.predominantColor);
        copies.push_back(made);
    }
    // The clip command comes before the draw, so the second plane is drawn inside the copies. If
    // the first plane is not a combine plane, no commands are set here.
    if (auto combine = std::dynamic_pointer_cast<CombinePlane>(planes[0]))
        combine->setCommands({PlanesCommand::initWithPlanesAndCommandType(copies, PlanesCommand::kClipIn),
                              PlanesCommand::initWithPlanesAndCommandType({planes[1]}, PlanesCommand::kDraw)});
    return planes;
}
