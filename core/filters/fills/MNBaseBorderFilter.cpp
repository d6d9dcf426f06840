/*
 * Draws a ring along an object's outline and hands it to the compositor as a single plane: a path
 * plane when the object's planes can give an outline and the class supports one, otherwise a
 * bitmap plane. Edits go into the member fields, and refreshParameters then publishes the four
 * values together as one immutable snapshot, which the render hook takes once at its start.
 * Whatever writes the fields directly must therefore call refreshParameters afterwards, or
 * rendering keeps using the old values. Both render routes size the plane from the same padding,
 * fill it only as far as the dirty flags require, and leave the final painting to the border hooks
 * they call.
 */
#include "core/filters/fills/MNBaseBorderFilter.h"

#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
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
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;

const platform::ClassInfo& MNBaseBorderFilter::classInfo()
{
    // The local static registers the class once, on the first call. The property names are the
    // same strings that the setters pass when they announce a change and that the editor rows use
    // as their targets, so a renamed property has to change in all these places.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseBorderFilter>("MNBaseBorderFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNBaseBorderFilter::radius, &MNBaseBorderFilter::setRadius)
            .property("innerRadius", &MNBaseBorderFilter::innerRadius, &MNBaseBorderFilter::setInnerRadius)
            .property("opacity", &MNBaseBorderFilter::opacity, &MNBaseBorderFilter::setOpacity)
            .property("type", &MNBaseBorderFilter::type, &MNBaseBorderFilter::setType)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseBorderFilter)

namespace {

std::string localized(std::string_view key)
{
    // Without the bundle the key itself is returned, so an editor row still has some text.
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

float radiusInRange(float radius)
{
    // NaN is tested first because std::clamp would not bring it into range, and a NaN never equals
    // itself, so the setters' test for an unchanged value could not work. An infinite radius
    // becomes kLargestRadius, a negative one 0.
    return std::isnan(radius) ? 0.0f : std::clamp(radius, 0.0f, MNBaseBorderFilter::kLargestRadius);
}

float opacityInRange(float opacity)
{
    // Same order as for the radius: NaN becomes 0, then 1.7 becomes 1 and -0.2 becomes 0.
    return std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
}

// A plane of the representation under the identifier, marked used; made (with the border as
// creator) when there is none.
template <class Plane>
std::shared_ptr<Plane> foundOrMadePlane(const std::shared_ptr<Representation>& representation, const std::string& identifier,
                                        const std::shared_ptr<platform::Object>& creator, bool& made)
{
    made = false;
    // A plane that has the identifier but is of another class fails the cast and counts as not
    // found, so a new one is made.
    if (auto found = std::dynamic_pointer_cast<Plane>(representation->findPlaneAndMarkUsed(identifier)))
        return found;
    auto plane = BasePlane::create<Plane>(representation, identifier, creator);
    // A plane made in the middle of an update did not exist when that update began, so it is told
    // of the beginning here, before it joins the representation.
    if (representation->isCurrentlyUpdating())
        plane->objectRepresentationWillBeginUpdate();
    representation->addPlane(plane);
    // Tells the caller that the plane is still blank and must be filled even if nothing is marked
    // dirty.
    made = true;
    return plane;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

void MNBaseBorderFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // A copy or a decoded filter gets its values from copy() or initWithCoder, so the defaults
    // below are for new borders only.
    if (forCopyOrDecoder)
        return;
    m_type = kTypeOuter;
    m_radius = 10;
    m_innerRadius = 0;
    m_opacity = 1;
    refreshParameters();
}

// --- Parameters ------------------------------------------------------------------------------------

void MNBaseBorderFilter::refreshParameters()
{
    // The new snapshot is built before the lock is taken, which keeps the allocation out of the
    // locked part. It is never altered once published: a reader that already holds the previous
    // one keeps it alive and goes on seeing four values that belong together. The values are
    // listed in the order of the fields of Parameters.
    auto made = std::make_shared<const Parameters>(Parameters{m_radius, m_innerRadius, m_opacity, m_type});
    std::lock_guard lock(m_parametersLock);
    m_parameters = std::move(made);
}

std::shared_ptr<const MNBaseBorderFilter::Parameters> MNBaseBorderFilter::parameters() const
{
    // The lock covers just the copying of the shared pointer; the caller then reads the snapshot
    // without it.
    std::lock_guard lock(m_parametersLock);
    return m_parameters;
}

void MNBaseBorderFilter::markUsersDirty() const
{
    MNFilterPaintSupport::markUsersDirty(*this);
}

void MNBaseBorderFilter::setRadius(float radius)
{
    // The value is brought into range before the comparison, so a request that ends at the current
    // value does nothing: with a radius of 0, setting -5 gives 0 and returns without an undo step.
    radius = radiusInRange(radius);
    const float old = m_radius;
    if (radius == old)
        return;
    // The undo closure outlives this call, so it holds the old value by copy and goes back through
    // the setter, which clamps, announces and publishes again. The last closure refers to locals
    // and is valid only during the call; it publishes the snapshot together with the field.
    changeParameter<MNBaseBorderFilter>("radius", platform::Value(old), platform::Value(radius),
                                        [old](MNBaseBorderFilter& f) { f.setRadius(old); },
                                        [&] {
                                            m_radius = radius;
                                            refreshParameters();
                                        });
}

void MNBaseBorderFilter::setInnerRadius(float radius)
{
    radius = radiusInRange(radius);
    const float old = m_innerRadius;
    if (radius == old)
        return;
    // Works like setRadius. The two radii are independent here: neither setter compares its value
    // with the other radius, so the inner one may be the larger.
    changeParameter<MNBaseBorderFilter>("innerRadius", platform::Value(old), platform::Value(radius),
                                        [old](MNBaseBorderFilter& f) { f.setInnerRadius(old); },
                                        [&] {
                                            m_innerRadius = radius;
                                            refreshParameters();
                                        });
}

void MNBaseBorderFilter::setOpacity(float opacity)
{
    opacity = opacityInRange(opacity);
    const float old = m_opacity;
    if (opacity == old)
        return;
    // The value is stored whether or not the class has an opacity setting; the render routes
    // decide if it is used.
    changeParameter<MNBaseBorderFilter>("opacity", platform::Value(old), platform::Value(opacity),
                                        [old](MNBaseBorderFilter& f) { f.setOpacity(old); },
                                        [&] {
                                            m_opacity = opacity;
                                            refreshParameters();
                                        });
}

void MNBaseBorderFilter::setType(std::int32_t type)
{
    const std::int32_t old = m_type;
    if (type == old)
        return;
    // A pop-up choice: undoable, but not reported to the change manager, so it is not animated.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNBaseBorderFilter& f) { f.setType(old); });
    {
        // The announcement lasts until the end of this block, so it encloses both the new field
        // value and the new snapshot. The users are marked dirty only after that, so a rendering
        // started by it finds the new type already published.
        platform::ChangeAnnouncement announce(this, "type");
        m_type = type;
        refreshParameters();
    }
    markUsersDirty();
}

// --- Filter answers --------------------------------------------------------------------------------

bool MNBaseBorderFilter::isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const
{
    // Background objects are refused before the base class is asked, and the reason string is left
    // as the caller passed it.
    if (object.isKindOfClass("MNBackgroundObject"))
        return false;
    return MNBaseFilter::isValidForObjectReasonString(object, reason);
}

void MNBaseBorderFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The fields are written directly, so choosing the defaults adds no undo steps; the refresh at
    // the end publishes them. A null object gets an outer border.
    m_type = object && object->isKindOfClass("MNBackgroundObject") ? kTypeInner : kTypeOuter;
    // The starting radius depends on the size of the object, with 10 as the base value and 1 and
    // 30 as the limits. The result still goes through radiusInRange, like every other radius
    // stored here.
    m_radius = radiusInRange(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            10, 1, 30, 0, 200, object.get())));
    refreshParameters();
}

platform::ValueArray MNBaseBorderFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    // The base class's rows come first. The order of the type titles below matters because they
    // stand for the type numbers from 0 up, and 0 is the middle border. The type is marked as not
    // animateable to match setType, which does not report its changes for animation.
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
        {Keys::kValueTargetKey, "type"},
        {Keys::kTextDescription, localized("_BorderType")},
        {Keys::kPopUpMenuTitles, platform::ValueArray{platform::Value(localized("_MiddleBorderType")),
                                                      platform::Value(localized("_InnerBorderType")),
                                                      platform::Value(localized("_OuterBorderType"))}},
        {Keys::kIsAnimateable, false},
    });
    // The maximum only limits the slider. A radius set by other means is held to kLargestRadius by
    // the setter, not to the slider's 30.
    const auto slider = [](const char* key, const char* text, float maximum) {
        return platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, Editors::kSliderValueEditor},
            {Keys::kValueTargetKey, key},
            {Keys::kTextDescription, localized(text)},
            {Keys::kMinValue, platform::Value(0.0f)},
            {Keys::kMaxValue, platform::Value(maximum)},
        };
    };
    auto radius = slider("radius", "_Radius", 30);
    radius.emplace(Keys::kUsageIdentifier, "Length");
    rows.emplace_back(std::move(radius));
    auto inner = slider("innerRadius", "_InnerRadius", 30);
    inner.emplace(Keys::kUsageIdentifier, "Length");
    rows.emplace_back(std::move(inner));
    // Without an opacity setting the row is left out, and both render routes then give the plane
    // an opacity of 1 whatever value is stored.
    if (hasOpacitySetting()) {
        auto opacity = slider("opacity", "_Opacity", 1);
        opacity.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
        rows.emplace_back(std::move(opacity));
    }
    return rows;
}

bool MNBaseBorderFilter::canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
    const FilterList& ignored, const MNBaseObject& object) const
{
    // The question is passed on to the object with this filter added to the ignored ones, so the
    // answer rests on what the ring would be drawn round and not on the ring itself. The list is a
    // copy, so the caller's stays as it was. Calling shared_from_this requires the filter to be
    // owned by a shared pointer.
    FilterList without = ignored;
    without.push_back(std::const_pointer_cast<MNBaseFilter>(std::static_pointer_cast<const MNBaseFilter>(shared_from_this())));
    return !object.resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, without);
}

float MNBaseBorderFilter::hitTestOffsetForPathForObject(const MNBaseObject& object) const
{
    // Takes the larger radius whatever the border type is. With radius 10, inner radius 4 and an
    // effects scaling of 1.5 the offset is 15.
    return std::max(m_radius, m_innerRadius) * object.effectsScaling();
}

void MNBaseBorderFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject& object) const
{
    const float scaling = object.effectsScaling();
    // Uses the same padding rule as the render hook, on radii already multiplied by the effects
    // scaling, so the estimate and the drawn plane agree. It reads the fields and not the
    // snapshot. The negative inset enlarges the rect: a padding of 10 turns 100 x 50 into 120 x
    // 70. The new mask rect is not written.
    const auto padding = float(borderPaddingForBorderTypeAndInnerRadiusAndOuterRadius(m_type, m_innerRadius * scaling,
                                                                                      m_radius * scaling));
    newFilterRect = platform::rectInset(currentFilterRect, -double(padding), -double(padding));
}

// --- Render ----------------------------------------------------------------------------------------

std::vector<MNBaseBorderFilter::PlanePointer> MNBaseBorderFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const RepresentationPointer& representation, double contentsScale, MNCompositor& compositor, bool dirtyContent,
        bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    // One snapshot serves the whole pass, so an edit made meanwhile cannot mix old and new values
    // between the rect and the ring.
    const auto values = parameters();
    const MNBaseObject* object = representation->object().get();
    const float scaling = object ? object->effectsScaling() : 1.0f;
    // The planes to be ringed are gathered before the ring's own plane is looked up and marked
    // used further down.
    const PlaneList planes =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            kTypeFlagsRinged, true, true);
    const double padding =
        borderPaddingForBorderTypeAndInnerRadiusAndOuterRadius(values->type, values->innerRadius * scaling, values->radius * scaling);
    const platform::Rect rect = platform::rectInset(Representation::unionRectOfAllPlanes(planes), -padding, -padding);
    // The route is chosen afresh in each pass. The plane's identifier contains its class, so a
    // change of route leads to a different plane, which the made flag then causes to be filled
    // completely.
    const bool vector =
        supportsBorderPathPlane() &&
        Representation::canCreateOutlineDescriptorToBeUsedForFiltersFromPlanesWithoutSubstitutingWithRectButSubstitutingWithRepresentingPlanes(
            planes, true);
    PlanePointer plane =
        vector ? vectorRing(representation, planes, rect, *values, compositor, dirtyContent, dirtyGeometry)
               : rasterRing(representation, planes, rect, *values, compositor, contentsScale, dirtyContent, dirtyGeometry,
                           renderingMode);
    if (!plane)
        return {};
    return {plane};
}

MNBaseBorderFilter::PlanePointer MNBaseBorderFilter::vectorRing(const RepresentationPointer& representation,
                                                                const PlaneList& planes, const platform::Rect& rect,
                                                                const Parameters& values, MNCompositor& compositor,
                                                                bool dirtyContent, bool dirtyGeometry)
{
    bool made = false;
    auto plane = foundOrMadePlane<PathPlane>(
        representation, Representation::planeIdentifierForFilter(this, 0, PathPlane::classInfo()), selfAsCreator(), made);
    // A plane made in a pass without dirty content (the other route's plane was in use before)
    // still needs everything.
    if (dirtyContent || dirtyGeometry || made) {
        // The border flag is added to the flags the plane already has, so others set on it
        // survive.
        plane->setRect(rect);
        plane->setTypeFlags(plane->typeFlags() | kTypeFlagBorder);
        plane->setOpacity(hasOpacitySetting() ? values.opacity : 1.0);
    }
    // A change of geometry alone updates the rect above but keeps the path, which is rebuilt only
    // for new content or a new plane.
    if (dirtyContent || made) {
        const MNBaseObject* object = representation->object().get();
        plane->setPathDescriptor(ringPath(values, object ? object->effectsScaling() : 1.0f, planes, &compositor, rect.origin));
    }
    // Called in every pass, even when nothing is dirty, and always after the rect and path have
    // been brought up to date.
    alternateCompositorBorderPathPlaneWithObjectRepresentationAndCompositorAndObject(plane, representation, compositor,
                                                                                      representation->object());
    return plane;
}

MNBaseBorderFilter::PlanePointer MNBaseBorderFilter::rasterRing(const RepresentationPointer& representation,
                                                                const PlaneList& planes, const platform::Rect& rect,
                                                                const Parameters& values, MNCompositor& compositor,
                                                                double contentsScale, bool dirtyContent,
                                                                bool dirtyGeometry, std::int32_t renderingMode)
{
    // Whole device pixels, or whole points when rendering pixel-aligned, so the ring is not blurred.
    const bool pixelAligned = compositor.renderingMode() == BasePlane::kRenderingModePixelAligned;
    // Snapping outward never cuts the ring. At a scale of 2, a span from 10.3 to 20.2 becomes 10
    // to 20.5; when pixel-aligned it becomes 10 to 21.
    const platform::Rect snapped = Representation::snapRectOutwardToPixelsAtScale(
        rect, pixelAligned ? 1.0 : compositor.contentsScaleToUseForCurrentRenderingPass());
    bool made = false;
    auto plane = foundOrMadePlane<BitmapPlane>(
        representation, Representation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo()), selfAsCreator(), made);
    if (dirtyContent || dirtyGeometry || made) {
        plane->setRect(snapped);
        plane->setTypeFlags(plane->typeFlags() | kTypeFlagBorder);
        plane->setOpacity(hasOpacitySetting() ? values.opacity : 1.0);
    }
    // With only the geometry dirty the existing bitmap is kept and just the plane's rect, flags
    // and opacity have changed.
    if (!dirtyContent && !made)
        return plane;

    double scale = contentsScale;
    // Wireframe rendering shows no picture, so an earlier one is removed; the plane itself is
    // still returned with its rect.
    if (renderingMode == BasePlane::kRenderingModeWireframe) {
        plane->setContentsScale(scale);
        plane->setImageDescriptor(nullptr);
        return plane;
    }
    // The context type has to be settled before the size limit is asked for, because the limit
    // depends on it. The accelerated type is used only in optimization mode 1 and never when
    // pixel-aligned.
    const std::int32_t contextType =
        compositor.optimizationMode() == 1 && !pixelAligned ? MNBaseDrawingContext::kTypeAccelerated : MNBaseDrawingContext::kTypeCoreGraphics;
    compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
    // A ring too large for the context lowers the scale, never the size: the distance maps then
    // never meet a side they refuse. One pixel less than the largest context: cairo cannot clip
    // to a mask of 32,767 pixels a side (its sampling of the mask's last pixel overflows).
    platform::Size largest = MNDrawingContextProvider::largestMakeableDrawingContextSizeForType(contextType);
    largest = platform::Size(largest.width - 1, largest.height - 1);
    // The narrowing to float drops tiny rounding noise before the ceiling: 100.0000000001 gives
    // 100 pixels and not 101. The size check and the context made below share this function, so
    // they cannot disagree about the size.
    const auto pixels = [&](double side, double s) { return double(std::ceil(float(side * s))); };
    const auto tooLarge = [&](double s) {
        return pixels(snapped.size.width, s) > largest.width || pixels(snapped.size.height, s) > largest.height;
    };
    if (scale > 0 && tooLarge(scale)) {
        // The side that exceeds its limit the most decides. With a limit of 999 a side, a square
        // of 600 points at scale 2 needs 1200 pixels; 2 x 999 / 1200 gives 1.665, which is 999
        // pixels. If rounding made that 1000, the step below would take the scale down to about
        // 1.663, or 998 pixels.
        scale *= std::min(largest.width / (scale * snapped.size.width), largest.height / (scale * snapped.size.height));
        // Rounding up may still add a pixel.
        if (tooLarge(scale))
            scale *= 1 - 1.0 / std::max(largest.width, largest.height);
    }
    std::shared_ptr<MNImageDescriptor> painted;
    if (scale > 0 && snapped.size.width > 0 && snapped.size.height > 0) {
        const MNBaseObject* object = representation->object().get();
        const float scaling = object ? object->effectsScaling() : 1.0f;
        platform::Image ringMask;
        std::optional<platform::ColorSpace> space;
        if (auto picture =
                compositor
                    .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                        planes, snapped, std::nullopt, scale, contextType)) {
            const platform::Image objectMask = picture->createCGImageRef();
            picture->teardown();
            // The colour space of the composited object is passed on to the ring's context. If no
            // picture could be made, both the space and the mask stay empty.
            if (!objectMask.isNull())
                space = objectMask.colorSpace();
            // The radii are converted from points to pixels with the possibly lowered scale, so
            // the ring keeps its width in points. Radius 10 with an effects scaling of 2 and a
            // scale of 1.5 gives 30 pixels.
            ringMask = HVImageHelper::borderMaskWithMaskWithRadiusAndInnerDistanceRadiusAndType(
                objectMask, float(values.radius * scaling * scale), float(values.innerRadius * scaling * scale), values.type);
        }
        painted = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
            std::int64_t(pixels(snapped.size.width, scale)), std::int64_t(pixels(snapped.size.height, scale)), nullptr, space,
            false);
        // The end call is made only if the begin call succeeded. Without a mask nothing is
        // painted, and the plane receives a picture in which no ring was drawn.
        if (painted && painted->beginAccessingCGContext()) {
            if (!ringMask.isNull())
                alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
                    plane, *painted, ringMask, scale, compositor, representation->object());
            painted->endAccessingCGContext();
        }
    }
    // The plane must get the scale the bitmap was really made with, not the requested one, or the
    // picture would not match its rect. An empty rect, a scale of 0 or a failed context leaves the
    // descriptor null, which removes the previous picture.
    plane->setContentsScale(scale);
    plane->setImageDescriptor(painted);
    if (painted)
        painted->teardown();
    return plane;
}

// --- Archive and copy ------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNBaseBorderFilter::copy() const
{
    // The static cast relies on the base class making an object of this class or one derived from
    // it. The values then go through the setters, which publish the copy's snapshot as they change
    // it.
    auto made = std::static_pointer_cast<MNBaseBorderFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    made->setRadius(m_radius);
    made->setInnerRadius(m_innerRadius);
    made->setOpacity(m_opacity);
    made->setType(m_type);
    return made;
}

void MNBaseBorderFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    // The keys must stay the same as those in initWithCoder, since a key that is not found there
    // reads as 0. The type is stored as its number, so renumbering the types would change the
    // meaning of saved borders.
    coder.encodeInt32(m_type, "type");
    coder.encodeFloat(m_radius, "radius");
    coder.encodeFloat(m_innerRadius, "innerRadius");
    coder.encodeFloat(m_opacity, "opacity");
}

void MNBaseBorderFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    // Absent keys read 0: a middle border without radius, inner radius or opacity.
    m_type = coder.decodeInt32("type");
    // Archived numbers are brought into range like edited ones: an opacity of 3 is read as 1, a
    // NaN as 0. The fields are set directly, without undo steps, and published once when all four
    // are in place.
    m_radius = radiusInRange(coder.decodeFloat("radius"));
    m_innerRadius = radiusInRange(coder.decodeFloat("innerRadius"));
    m_opacity = opacityInRange(coder.decodeFloat("opacity"));
    refreshParameters();
}
