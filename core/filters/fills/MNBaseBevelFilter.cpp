/*
 * Lights the edges of what an object has rendered so far by turning its mask into a height map and
 * shading that with a light and a shadow colour. Each pass keeps two planes: a bitmap with the
 * shading, and a combine plane that clips the bitmap by the source planes, inwards for an inner
 * bevel and outwards for an outer one. isOuterBevel() decides which path is taken throughout.
 * Numbers live in one parameter block read as a snapshot, while the two colours sit in slots that
 * follow palette handles and have this filter as their delegate.
 */
#include "core/filters/fills/MNBaseBevelFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/filters/fills/MNReliefSupport.h"
#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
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

// The info is built on the first call and kept in a function-local static, so later calls return
// the same object. The property names match the keys the setters announce and the property rows
// target; a renamed one must change in all three places.
const platform::ClassInfo& MNBaseBevelFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseBevelFilter>("MNBaseBevelFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("bevelType", &MNBaseBevelFilter::bevelType, &MNBaseBevelFilter::setBevelType)
            .property("lightAngle", &MNBaseBevelFilter::lightAngle, &MNBaseBevelFilter::setLightAngle)
            .property("lightHeight", &MNBaseBevelFilter::lightHeight, &MNBaseBevelFilter::setLightHeight)
            .property("radius", &MNBaseBevelFilter::radius, &MNBaseBevelFilter::setRadius)
            .property("lightColorHandle", &MNBaseBevelFilter::lightColorHandle, &MNBaseBevelFilter::setLightColorHandle)
            .property("shadowColorHandle", &MNBaseBevelFilter::shadowColorHandle, &MNBaseBevelFilter::setShadowColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseBevelFilter)

namespace {

using MNFilterParameterSupport::localized;

// The planes a bevel lights: all but shadows, inner effects and unused effects of earlier
// filters.
constexpr std::uint32_t kLitPlaneTypeFlags = 0xfff37fff;

constexpr float kLargestAngle = 360;
constexpr float kLargestHeight = 90;

// The plane of an earlier pass under the identifier, marked used; else a new one (`made`).
template <class Plane>
std::shared_ptr<Plane> foundOrMadePlane(const std::shared_ptr<Representation>& representation, const std::string& identifier,
                                        const std::shared_ptr<platform::Object>& creator, std::uint32_t typeFlags, bool& made)
{
    // A plane found under the identifier but of another class fails the cast and is treated like a
    // missing one, so a new plane is made.
    if (auto found = std::dynamic_pointer_cast<Plane>(representation->findPlaneAndMarkUsed(identifier)))
        return found;
    // Only ever set, never cleared, so that one flag can be passed through several calls and tell
    // whether at least one plane is new.
    made = true;
    auto plane = BasePlane::create<Plane>(representation, identifier, creator);
    plane->setTypeFlags(typeFlags);
    // A plane created while the representation is in the middle of an update has missed the start
    // of it, so it is told here, before it joins the others.
    if (representation->isCurrentlyUpdating())
        plane->objectRepresentationWillBeginUpdate();
    representation->addPlane(plane);
    return plane;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

void MNBaseBevelFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // Copies and decoded filters stop here: copy() and initWithCoder() fill in the numbers and
    // colours themselves. A default colour put in at this point would remain in a decoded filter
    // whose archive holds none.
    if (forCopyOrDecoder)
        return;
    m_parameters.edit([](Parameters& p) { p = Parameters{}; });
    installDefaultColors();
}

std::shared_ptr<MNColorHandleDelegate> MNBaseBevelFilter::selfAsHandleDelegate()
{
    // Locking the weak pointer gives null while no shared pointer owns the filter, where
    // shared_from_this() would throw. The dynamic cast is needed to get from the filter base to
    // the delegate interface.
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

// Fills only empty slots, with opaque white light and opaque black shadow. It can therefore run
// more than once, as it does for a new filter, without replacing a colour already chosen. Without
// an objects container the colours are made with a null colours container;
// didMoveToObjectsContainer passes on the real one later.
void MNBaseBevelFilter::installDefaultColors()
{
    const auto container = filterObjectsContainer();
    const auto colors = container ? container->colorsContainer() : nullptr;
    if (!m_lightColor.handle())
        m_lightColor.installNewColor(colors, selfAsHandleDelegate(), {1, 1, 1, 1});
    if (!m_shadowColor.handle())
        m_shadowColor.installNewColor(colors, selfAsHandleDelegate(), {0, 0, 0, 1});
}

void MNBaseBevelFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The numbers go back to their defaults, while colours already in the slots stay, since
    // installDefaultColors() skips filled slots.
    m_parameters.edit([](Parameters& p) { p = Parameters{}; });
    installDefaultColors();
}

// --- Parameters ------------------------------------------------------------------------------------

void MNBaseBevelFilter::markUsersDirty() const
{
    MNFilterPaintSupport::markUsersDirty(*this);
}

std::int32_t MNBaseBevelFilter::bevelType() const
{
    return parameters()->bevelType;
}

float MNBaseBevelFilter::lightAngle() const
{
    return parameters()->lightAngle;
}

float MNBaseBevelFilter::lightHeight() const
{
    return parameters()->lightHeight;
}

float MNBaseBevelFilter::radius() const
{
    return parameters()->radius;
}

// Shared path of the three numeric setters. The value is brought into range first and compared
// afterwards, so setting a radius of 5 on a filter already at 1 changes nothing and leaves no undo
// step. Undo calls this method again with the old value and the same limits.
void MNBaseBevelFilter::setNumber(const char* key, float Parameters::*field, float value, float minimum, float maximum)
{
    value = MNReliefSupport::numberInRange(value, minimum, maximum);
    const float old = parameters().get()->*field;
    // True for equal values and also when either side is NaN, so such a value is neither stored
    // nor recorded.
    if (!(value < old || value > old))
        return;
    changeParameter<MNBaseBevelFilter>(
        key, platform::Value(old), platform::Value(value),
        [key, field, old, minimum, maximum](MNBaseBevelFilter& f) { f.setNumber(key, field, old, minimum, maximum); },
        [&] { m_parameters.edit([&](Parameters& p) { p.*field = value; }); });
}

void MNBaseBevelFilter::setLightAngle(float angle)
{
    setNumber("lightAngle", &Parameters::lightAngle, angle, 0, kLargestAngle);
}

void MNBaseBevelFilter::setLightHeight(float height)
{
    setNumber("lightHeight", &Parameters::lightHeight, height, 0, kLargestHeight);
}

void MNBaseBevelFilter::setRadius(float radius)
{
    setNumber("radius", &Parameters::radius, radius, 0, 1);
}

void MNBaseBevelFilter::setBevelType(std::int32_t type)
{
    const std::int32_t old = bevelType();
    if (type == old)
        return;
    // A pop-up choice: undoable, not reported, so it is not animated.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNBaseBevelFilter& f) { f.setBevelType(old); });
    {
        // The inner block ends the announcement's life before users are marked dirty, so they are
        // marked only after the new value is in place and the announcement is over. The colour
        // setters below follow the same order.
        platform::ChangeAnnouncement announce(this, "bevelType");
        m_parameters.edit([type](Parameters& p) { p.bevelType = type; });
    }
    markUsersDirty();
}

void MNBaseBevelFilter::setLightColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    if (handle == m_lightColor.handle())
        return;
    // The undo action holds its own shared pointer to the old handle, which keeps that handle
    // alive after the slot has let go of it. A null old handle is recorded as well, so undo can
    // empty the slot again.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_lightColor.handle()](MNBaseBevelFilter& f) { f.setLightColorHandle(old); });
    {
        platform::ChangeAnnouncement announce(this, "lightColorHandle");
        m_lightColor.replaceHandle(handle, selfAsHandleDelegate());
    }
    markUsersDirty();
}

void MNBaseBevelFilter::setShadowColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    if (handle == m_shadowColor.handle())
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_shadowColor.handle()](MNBaseBevelFilter& f) { f.setShadowColorHandle(old); });
    {
        platform::ChangeAnnouncement announce(this, "shadowColorHandle");
        m_shadowColor.replaceHandle(handle, selfAsHandleDelegate());
    }
    markUsersDirty();
}

void MNBaseBevelFilter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle)
{
    // Two separate tests rather than an else: one handle may serve as both light and shadow, and
    // then both slots have to read the new colour.
    if (handle == m_lightColor.handle())
        m_lightColor.refresh();
    if (handle == m_shadowColor.handle())
        m_shadowColor.refresh();
    markUsersDirty();
}

// --- Filter answers --------------------------------------------------------------------------------

platform::ValueArray MNBaseBevelFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    auto rows = MNBaseFilter::propertyEditDictionaries();
    // Not animateable, in line with setBevelType(), which does not report its change as an
    // animatable parameter.
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
        {Keys::kValueTargetKey, "bevelType"},
        {Keys::kTextDescription, localized("_BevelType")},
        {Keys::kPopUpMenuTitles,
         platform::ValueArray{platform::Value(localized("_RoundBevelType")), platform::Value(localized("_FlatBevelType"))}},
        {Keys::kIsAnimateable, false},
    });
    // Works on a copy of the row's dictionary and adds the extra gap above it. A row without a
    // dictionary comes back unchanged.
    const auto spaced = [](platform::Value row) {
        if (auto* dictionary = row.asDictionary()) {
            platform::ValueDictionary copy = *dictionary;
            copy.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
            return platform::Value(std::move(copy));
        }
        return row;
    };
    // The sliders use the same limits as the setters and the decoder, so a value picked here is
    // never cut back when it is stored.
    rows.push_back(spaced(MNFilterParameterSupport::sliderRow("lightAngle", 0, kLargestAngle, "_LightAngle")));
    rows.push_back(MNFilterParameterSupport::sliderRow("lightHeight", 0, kLargestHeight, "_LightHeight"));
    rows.push_back(spaced(MNFilterParameterSupport::sliderRow("radius", 0, 1, "_BevelRadius")));
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "lightColorHandle"},
        {Keys::kTextDescription, localized("_LightColor")},
        {Keys::kHasAdditionalSpacingToPrevious, true},
    });
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "shadowColorHandle"},
        {Keys::kTextDescription, localized("_ShadowColor")},
    });
    return rows;
}

void MNBaseBevelFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFilter::didMoveToObjectsContainer(container);
    // A filter taken out of its container arrives here with null, and both slots are then given a
    // null colours container.
    const auto colors = container ? container->colorsContainer() : nullptr;
    m_lightColor.moveToColorsContainer(colors);
    m_shadowColor.moveToColorsContainer(colors);
}

// Empty slots are left out, so the list has none, one or two entries. A handle used for both light
// and shadow is listed twice.
std::vector<std::shared_ptr<MNColorHandle>> MNBaseBevelFilter::collectAllUsedColorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    if (m_lightColor.handle())
        handles.push_back(m_lightColor.handle());
    if (m_shadowColor.handle())
        handles.push_back(m_shadowColor.handle());
    return handles;
}

void MNBaseBevelFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFilter::postProcessAfterLoadingFromFile();
    // The slots read their colours again once loading is over, because the render pass uses the
    // components they hold and does not ask the handles.
    m_lightColor.refresh();
    m_shadowColor.refresh();
}

void MNBaseBevelFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject& object) const
{
    // An inner bevel stays inside the object, so the output rectangles are left as the caller set
    // them.
    if (!isOuterBevel())
        return;
    // The same product by which the render pass grows its rectangle; the two must agree, or the
    // announced area no longer fits what is drawn. Radius 0.5 at effects scaling 2 reaches exactly
    // kOuterBevelReach points.
    const double reach = double(kOuterBevelReach * radius() * object.effectsScaling());
    newFilterRect = MNFilterParameterSupport::grownBy(currentFilterRect, reach);
}

// --- Render ----------------------------------------------------------------------------------------

std::vector<MNBaseBevelFilter::PlanePointer> MNBaseBevelFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<Representation>& representation, double contentsScale, MNCompositor& compositor,
        bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    // Asked before the filter's own planes are found and marked used below. As only planes used in
    // this pass are returned, the bevel's result from the last pass does not become part of its
    // own source.
    const Representation::PlaneList planes =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            kLitPlaneTypeFlags, true, true);
    // Leaves before the own planes are looked up, so with nothing to light they are not marked
    // used in this pass.
    if (planes.empty())
        return {};
    // One snapshot serves the whole pass, so an edit made meanwhile cannot mix old and new numbers
    // in one image.
    const auto values = parameters();
    const bool outer = isOuterBevel();
    const float scaling = MNFilterParameterSupport::effectsScalingOf(representation->object().get());
    platform::Rect united = Representation::unionRectOfAllPlanes(planes);
    if (outer)
        united = MNFilterParameterSupport::grownBy(united, double(kOuterBevelReach * values->radius * scaling));
    // Aligned after growing, so the outer reach is included. Mask, image and both planes share
    // this rectangle, which keeps the shading lined up with the clip.
    const platform::Rect rect = MNReliefSupport::alignedRectForCompositor(united, compositor);

    const auto creator = std::const_pointer_cast<platform::Object>(shared_from_this());
    const std::uint32_t bitmapFlags = outer ? BasePlane::kTypeFlagOuter : BasePlane::kTypeFlagInnerOverContent;
    bool made = false;
    // Index 0 and the class form the bitmap's identifier, index 1 that of the combine plane below.
    // They must stay the same from pass to pass, or the planes would not be found again and would
    // be made anew each time.
    auto bitmap = foundOrMadePlane<BitmapPlane>(
        representation, Representation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo()), creator, bitmapFlags,
        made);
    auto combine = foundOrMadePlane<CombinePlane>(
        representation, Representation::planeIdentifierForFilter(this, 1, CombinePlane::classInfo()), creator,
        BasePlane::kTypeFlagInnerOverContent, made);
    // Planes made in a pass without dirty content (their predecessors were dropped) still need
    // everything.
    dirtyContent = dirtyContent || made;

    if (dirtyContent) {
        // Stays null in wireframe mode and when the mask, the height map or the final image cannot
        // be made. The bitmap plane then receives null in place of its earlier image.
        std::shared_ptr<MNImageDescriptor> painted;
        double scale = contentsScale;
        if (renderingMode != BasePlane::kRenderingModeWireframe) {
            const std::int32_t contextType = MNReliefSupport::compositeContextTypeForCompositor(compositor);
            // May be lower than the requested scale on a large object. The bitmap plane is given
            // this value further down, since its image has that many pixels per point.
            scale = MNReliefSupport::scaleFittingLargestContext(rect, contentsScale, contextType);
            const platform::Image mask =
                MNReliefSupport::compositeOfPlanesInRectAtScale(compositor, planes, rect, scale, contextType);
            float largest = 0;
            std::optional<HVImageHelper::Heightmap> heights;
            // The outer bevel needs heights outside the shape, so it takes the inverted map. Both
            // calls also report the largest height, which the inner radius and the shading use.
            if (!mask.isNull())
                heights = outer ? HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(mask, &largest)
                                : HVImageHelper::heightmapFromMaskImageAndLargestValue(mask, &largest);
            if (heights) {
                // The outer radius is a reach in points turned into pixels by the scale. The inner
                // one is a share of the greatest height found in the mask: radius 0.5 with a
                // largest height of 40 at effects scaling 1 gives 20, so the bevel adapts to how
                // thick the shape is.
                const float pixelRadius = outer ? values->radius * kOuterBevelReach * float(scale) * scaling
                                                : values->radius * largest * scaling;
                // The slots' components are taken as shared pointers and held until the shading is
                // done, so a colour change during the pass does not pull them away.
                const auto light = m_lightColor.components();
                const auto shadow = m_shadowColor.components();
                const auto colorOf = [](const std::shared_ptr<const MNFilterColorSlot::Components>& c)
                    -> std::optional<platform::Color> {
                    // A slot without a readable colour is passed on as no colour rather than as
                    // black, leaving the shading routine to tell the two apart.
                    if (!c)
                        return std::nullopt;
                    return platform::Color::rgb((*c)[0], (*c)[1], (*c)[2], (*c)[3]);
                };
                // Buffer and image take their size from the mask, not from the rectangle times the
                // scale, so they fit the height map pixel for pixel.
                const int width = mask.width();
                const int height = mask.height();
                auto pixels = MNReliefSupport::newClearPixels(width, height);
                HVImageHelper::
                    applyBevelInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndRadiusAndLightAngleAndZAngleAndBevelTypeAndLightColorAndShadowColorAndSmoothFactorAndIsInnerBevel(
                        nullptr, pixels.get(), *heights, largest, mask, pixelRadius, values->lightAngle,
                        values->lightHeight, values->bevelType, colorOf(light), colorOf(shadow), 1.0f, !outer);
                // The buffer is handed over here and must not be touched afterwards, which is why
                // the shading is written first.
                const platform::Image image =
                    MNReliefSupport::imageTakingPixels(std::move(pixels), width, height, mask.colorSpace());
                if (!image.isNull())
                    painted = MNImageDescriptor::initWithCGImageRef(image);
            }
        }
        bitmap->setImageDescriptor(painted);
        if (painted)
            painted->teardown();
        bitmap->setContentsScale(scale);
        // The order matters: the source planes set the clip, then the bitmap is drawn through it.
        // Clipping in keeps the shading on the object; clipping out keeps it off the object and
        // shows only what lies around it.
        combine->setCommands(
            {PlanesCommand::initWithPlanesAndCommandType(planes, outer ? PlanesCommand::kClipOut : PlanesCommand::kClipIn),
             PlanesCommand::initWithPlanesAndCommandType({bitmap}, PlanesCommand::kDraw)});
        // The combine plane stands for the bitmap, so the unclipped shading is not shown a second
        // time by itself.
        combine->setRepresentingPlanes({bitmap});
    }
    // With dirty geometry alone the planes only move, keeping image, scale and commands. With
    // neither flag set they are returned as they were, already marked used by the lookup above.
    if (dirtyContent || dirtyGeometry) {
        bitmap->setRect(rect);
        combine->setRect(rect);
    }
    return {bitmap, combine};
}

// --- Archive and copy ------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNBaseBevelFilter::copy() const
{
    auto made = std::static_pointer_cast<MNBaseBevelFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    const auto values = parameters();
    // The whole block is copied from one snapshot, so the copy cannot end up with numbers from two
    // different edits.
    made->m_parameters.edit([&](Parameters& p) { p = *values; });
    // The copy is named as the delegate, so that it, and not the original, hears about later
    // changes to its colours.
    made->m_lightColor.copyFrom(m_lightColor, made->selfAsHandleDelegate());
    made->m_shadowColor.copyFrom(m_shadowColor, made->selfAsHandleDelegate());
    return made;
}

void MNBaseBevelFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    const auto values = parameters();
    coder.encodeFloat(values->lightAngle, "lightAngle");
    coder.encodeFloat(values->lightHeight, "lightHeight");
    coder.encodeFloat(values->radius, "radius");
    coder.encodeInt32(values->bevelType, "bevelType");
    // An empty slot writes no key. initWithCoder() tests for the key and then leaves its slot
    // empty too, so a missing colour survives saving and loading.
    if (m_lightColor.handle())
        m_lightColor.encode(coder, "lightColor");
    if (m_shadowColor.handle())
        m_shadowColor.encode(coder, "shadowColor");
}

void MNBaseBevelFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    // Everything is read into a local block and stored in one edit at the end, so no reader sees a
    // half-decoded filter.
    Parameters read;
    read.lightAngle = MNReliefSupport::decodedNumberInRange(coder, "lightAngle", 0, kLargestAngle);
    read.lightHeight = MNReliefSupport::decodedNumberInRange(coder, "lightHeight", 0, kLargestHeight);
    // Older files kept a width of 0 ... 10.
    read.radius = coder.containsValueForKey("width") ? std::min(MNFilterParameterSupport::decodedFloat(coder, "width") * 0.1f, 1.0f)
                                                     : MNFilterParameterSupport::decodedFloat(coder, "radius");
    // Catches what the branches above let through, such as a negative width or a radius above 1. A
    // width of 4 becomes 0.4, and 25 becomes 2.5 and is cut to 1. Encoding writes only "radius",
    // so an older file takes the new form when it is saved again.
    read.radius = std::clamp(read.radius, 0.0f, 1.0f);
    read.bevelType = coder.decodeInt32("bevelType");
    m_parameters.edit([&](Parameters& p) { p = read; });
    // The key is tested first, so an archive without this colour leaves the slot as it is.
    if (HVColorHelper::archiverContainsColorForKey(coder, "lightColor"))
        m_lightColor.decode(coder, "lightColor", selfAsHandleDelegate());
    if (HVColorHelper::archiverContainsColorForKey(coder, "shadowColor"))
        m_shadowColor.decode(coder, "shadowColor", selfAsHandleDelegate());
}

void MNBaseBevelFilter::teardown()
{
    // The slots are taken down before the base class, while the rest of the filter is still
    // intact.
    m_lightColor.teardown();
    m_shadowColor.teardown();
    MNBaseFilter::teardown();
}
