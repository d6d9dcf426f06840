/*
 * Turns the object's combined outline into a stack of stroked path planes, one per copy, and keeps
 * the numbers and the two colour slots that shape them. A pass takes the numbers once through
 * heldValues, then gets each copy's place from the seed, its colour from the ramp and its path
 * from the outline. Planes are found again by identifier, so a pass with clean content can move
 * and recolour them without a new outline. Creating, copying and decoding all send the seed
 * through setPathPositionRandomnessSeed, so that the sequence shiftedRect reads is registered
 * beforehand.
 */
#include "core/filters/paths/MNSeparateOutlinesPathGeneratorFilter.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColorHandle.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

using Filter = MNSeparateOutlinesPathGeneratorFilter;
using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;
using platform::Rect;
using platform::Value;

namespace {

// Clamps after turning NaN into 0, because std::clamp would hand a NaN straight through. The 0 is
// clamped too: a NaN stroke width ends as 0.01, not 0. Infinities land on the nearer limit.
double held(double value, double minimum, double maximum)
{
    return std::clamp(value == value ? value : 0.0, minimum, maximum);
}

// Registers a sequence of 50 fractional numbers between 0 and 1 for the seed. Callers must keep
// the returned seed rather than the one they passed, since a 0 is exchanged for a new seed.
std::int64_t registeredSeed(std::int64_t seed)
{
    return HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
        seed, Filter::kRandomSequenceLength, HVRandomRange{0, 1}, false);
}

bool sameColor(const platform::Color& a, const platform::Color& b)
{
    // The comparison is negated so that a NaN component counts as different; written as
    // "difference > 1e-6" it would pass for equal.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a.components[i] - b.components[i]) <= 1e-6))
            return false;
    return true;
}

} // namespace

const platform::ClassInfo& Filter::classInfo()
{
    // Built once, on the first call. The property names are the same strings that the setters
    // report and the editor rows target, so a rename has to be made in all of these places.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Filter>("MNSeparateOutlinesPathGeneratorFilter", MNBasePathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .property("offset", &Filter::offset, &Filter::setOffset)
            .property("strokeLineWidth", &Filter::strokeLineWidth, &Filter::setStrokeLineWidth)
            .property("replicationCount", &Filter::replicationCount, &Filter::setReplicationCount)
            .property("pathPositionRandomnessSeed", &Filter::pathPositionRandomnessSeed,
                      &Filter::setPathPositionRandomnessSeed)
            .property("primaryColorHandle", &Filter::primaryColorHandle, &Filter::setPrimaryColorHandle)
            .property("secondaryColorHandle", &Filter::secondaryColorHandle, &Filter::setSecondaryColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSeparateOutlinesPathGeneratorFilter)

// --- Numbers -------------------------------------------------------------------------------------

void Filter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    // A filter made for copying or decoding stops after the base call and keeps the zeros of the
    // struct, since copy() or initWithCoder fills in the numbers next. Otherwise the filter starts
    // with usable numbers and a fresh seed.
    MNBasePathGeneratorFilter::initForCopyOrDecoder(forCopyOrDecoder);
    if (forCopyOrDecoder)
        return;
    m_values.edit([](Values& v) {
        v.offset = 10;
        v.strokeLineWidth = 2;
        v.replicationCount = 4;
    });
    setPathPositionRandomnessSeed(0);
}

void Filter::setOffset(double offset)
{
    // The old value is read before the edit because both the report and the undo step need it. Two
    // NaNs count as unchanged; a plain == would treat them as a change and record an undo step for
    // each repeated call.
    const double old = this->offset();
    if (old == offset || (old != old && offset != offset))
        return;
    // The report carries floats, while the undo closure keeps the full double. Undo goes through
    // the setter again, which records the opposite step for redo. The value is stored as given;
    // heldValues applies the limits when a pass reads it.
    changeParameter<Filter>("offset", Value(float(old)), Value(float(offset)),
                            [old](Filter& f) { f.setOffset(old); },
                            [&] { m_values.edit([&](Values& v) { v.offset = offset; }); });
}

void Filter::setStrokeLineWidth(double width)
{
    // Same NaN rule as in setOffset: setting NaN over NaN changes nothing.
    const double old = strokeLineWidth();
    if (old == width || (old != old && width != width))
        return;
    changeParameter<Filter>("strokeLineWidth", Value(float(old)), Value(float(width)),
                            [old](Filter& f) { f.setStrokeLineWidth(old); },
                            [&] { m_values.edit([&](Values& v) { v.strokeLineWidth = width; }); });
}

void Filter::setReplicationCount(std::int64_t count)
{
    const std::int64_t old = replicationCount();
    if (old == count)
        return;
    // The count is stored without a limit here, so the getter can return 500 while a pass makes 20
    // copies.
    changeParameter<Filter>("replicationCount", Value(old), Value(count),
                            [old](Filter& f) { f.setReplicationCount(old); },
                            [&] { m_values.edit([&](Values& v) { v.replicationCount = count; }); });
}

void Filter::setPathPositionRandomnessSeed(std::int64_t seed)
{
    // Registration comes first because its result is what gets stored. Passing 0 therefore gives
    // the filter a new arrangement of copies, and passing an existing seed keeps the arrangement.
    const std::int64_t registered = registeredSeed(seed);
    m_values.edit([&](Values& v) { v.pathPositionRandomnessSeed = registered; });
}

Filter::Values Filter::heldValues() const
{
    // Works on a private copy of the current snapshot, so the stored numbers stay as they were set
    // and one pass sees values that belong together. With an offset of 250, a width of 0 and a
    // count of 500 it returns 100, 0.01 and 20.
    Values v = *m_values.current();
    v.offset = held(v.offset, 0, kMaximumOffset);
    v.strokeLineWidth = held(v.strokeLineWidth, kMinimumStrokeLineWidth, kMaximumStrokeLineWidth);
    v.replicationCount = std::clamp<std::int64_t>(v.replicationCount, 0, kMaximumReplicationCount);
    return v;
}

// --- Colours -------------------------------------------------------------------------------------

std::shared_ptr<MNColorHandleDelegate> Filter::selfAsHandleDelegate()
{
    // Gives null while no shared_ptr owns the filter. The delegate is a separate base class, so it
    // is reached by a dynamic cast across from MNBaseFilter; the result shares ownership with the
    // filter's own pointer.
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

void Filter::markUsersDirty()
{
    // Without a collection there are no users to tell, and the call does nothing.
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

void Filter::setColorHandleOfSlot(MNFilterColorSlot& slot, const std::shared_ptr<MNColorHandle>& handle, bool primary)
{
    // Handles are compared by identity: a different handle with an equal colour is still a swap
    // and gets its own undo step.
    if (handle == slot.handle())
        return;
    // Must run before replaceHandle, while the slot still holds the old handle. The closure owns
    // that handle, so it lives as long as the undo step, and it calls the public setter so that
    // undoing records a redo.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = slot.handle(), primary](Filter& f) {
            primary ? f.setPrimaryColorHandle(old) : f.setSecondaryColorHandle(old);
        });
    slot.replaceHandle(handle, selfAsHandleDelegate());
    // The copies take the new colour at once (an undo of a swap shows too).
    markUsersDirty();
}

void Filter::setPrimaryColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    setColorHandleOfSlot(m_primary, handle, true);
}

void Filter::setSecondaryColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    setColorHandleOfSlot(m_secondary, handle, false);
}

void Filter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    // Both slots are refreshed whichever handle changed, which also covers one handle serving
    // both. The refresh comes before the marking because a pass reads the slots' copies of the
    // colours and would otherwise paint the old one.
    m_primary.refresh();
    m_secondary.refresh();
    markUsersDirty();
}

std::optional<Filter::Components> Filter::componentsOf(const MNFilterColorSlot& slot)
{
    // An empty result means the slot has no colour to give; the pass then uses transparent black.
    // Components that are not finite become 0, so they can't spread through the ramp.
    const auto values = slot.components();
    if (!values)
        return std::nullopt;
    Components rgba;
    for (std::size_t i = 0; i < 4; ++i)
        rgba[i] = MNFilterParameterSupport::finiteOrZero(float((*values)[i]));
    return rgba;
}

Filter::Components Filter::rampColor(const Components& primary, const Components& secondary, std::int64_t index,
                                     std::int64_t count)
{
    // A single copy takes the primary colour, and the test also avoids dividing by 0. With 4
    // copies t is 0, 1/3, 2/3 and 1, so copy 1 between (1, 0, 1, 1) and (1, 1, 0, 1) gets about
    // (1, 0.33, 0.67, 1). Alpha is blended like the other components.
    const float t = count < 2 ? 0.0f : float(index) / float(count - 1);
    Components rgba;
    for (std::size_t i = 0; i < 4; ++i)
        rgba[i] = primary[i] * (1.0f - t) + secondary[i] * t;
    return rgba;
}

void Filter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBasePathGeneratorFilter::didMoveToObjectsContainer(container);
    // Leaving a container arrives here as null, and the slots are then moved to a null colours
    // container as well.
    const auto colors = container ? container->colorsContainer() : nullptr;
    m_primary.moveToColorsContainer(colors);
    m_secondary.moveToColorsContainer(colors);
}

std::vector<std::shared_ptr<MNColorHandle>> Filter::collectAllUsedColorHandles() const
{
    // Empty slots are skipped, so the list holds no nulls. A handle used by both slots is listed
    // twice.
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    for (const auto* slot : {&m_primary, &m_secondary})
        if (slot->handle())
            handles.push_back(slot->handle());
    return handles;
}

void Filter::postProcessAfterLoadingFromFile()
{
    // The slots are refreshed after the base class has finished its own work, so their colour
    // copies are renewed once loading is over.
    MNBasePathGeneratorFilter::postProcessAfterLoadingFromFile();
    m_primary.refresh();
    m_secondary.refresh();
}

void Filter::teardown()
{
    // The slots are torn down before the base class, in the reverse of the order used when moving
    // into a container.
    m_primary.teardown();
    m_secondary.teardown();
    MNBasePathGeneratorFilter::teardown();
}

// --- New, copied and archived filters ------------------------------------------------------------

void Filter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBasePathGeneratorFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    if (pathPositionRandomnessSeed() == 0)
        setPathPositionRandomnessSeed(0);
    // Scales a base value to the object's size against a reference of 200, within the given
    // limits. The offset's base equals its upper limit, so a large object still starts at 10 at
    // most.
    const auto sized = [&](double base, double minimum, double maximum) {
        return initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            base, minimum, maximum, 0, 200, object.get());
    };
    const double offset = sized(10, 0, 10);
    const double width = sized(2, 0.1, 20);
    // Edits the snapshot directly instead of using the setters, so the starting values leave no
    // undo steps and no reports.
    m_values.edit([&](Values& v) {
        v.offset = offset;
        v.strokeLineWidth = width;
        v.replicationCount = 4;
    });
    const auto container = filterObjectsContainer();
    const auto colors = container ? container->colorsContainer() : nullptr;
    // A slot that already has a handle keeps it; only an empty one gets a new colour.
    if (!m_primary.handle())
        m_primary.installNewColor(colors, selfAsHandleDelegate(), {1.0, 0.0, 1.0, 1.0});
    if (!m_secondary.handle())
        m_secondary.installNewColor(colors, selfAsHandleDelegate(), {1.0, 1.0, 0.0, 1.0});
}

std::shared_ptr<platform::Object> Filter::copy() const
{
    auto made = std::static_pointer_cast<Filter>(MNBasePathGeneratorFilter::copy());
    if (!made)
        return made;
    const auto values = m_values.current();
    // Takes over the numbers unclamped, in one edit. The seed is then registered again for the
    // copy, so it shifts its outlines by the sequence of the same seed.
    made->m_values.edit([&](Values& v) { v = *values; });
    made->setPathPositionRandomnessSeed(values->pathPositionRandomnessSeed);
    // The handles are copied rather than shared, so that editing a colour in one filter leaves the
    // other alone. An empty slot stays empty.
    made->setPrimaryColorHandle(m_primary.handle() ? platform::copyAs<MNColorHandle>(m_primary.handle()) : nullptr);
    made->setSecondaryColorHandle(m_secondary.handle() ? platform::copyAs<MNColorHandle>(m_secondary.handle()) : nullptr);
    return made;
}

void Filter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBasePathGeneratorFilter::encodeWithCoder(coder);
    const auto values = m_values.current();
    // Writes the stored numbers as they are; the limits are applied on reading. The key strings
    // must match those in initWithCoder, and the colour keys differ from the property names.
    coder.encodeDouble(values->offset, "offset");
    coder.encodeDouble(values->strokeLineWidth, "strokeLineWidth");
    coder.encodeInt64(values->replicationCount, "replicationCount");
    coder.encodeInt64(values->pathPositionRandomnessSeed, "pathPositionRandomnessSeed");
    // An empty slot writes no key at all.
    if (m_primary.handle())
        m_primary.encode(coder, "primaryColor");
    if (m_secondary.handle())
        m_secondary.encode(coder, "secondaryColor");
}

void Filter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBasePathGeneratorFilter::initWithCoder(coder);
    // Every number is read as a number of any kind and held to its editor's range, so that a
    // crafted count can neither fail the read nor make unbounded planes.
    const auto number = [&](const char* key) { return coder.containsValueForKey(key) ? coder.decodeDouble(key) : 0.0; };
    // A missing key reads as 0 before the limits apply, so a missing width becomes 0.01 and a
    // missing count 0. The count is clamped as a double before the cast, which keeps the cast in
    // range: 1e30 gives 20 and 3.7 gives 3.
    Values read;
    read.offset = held(number("offset"), 0, kMaximumOffset);
    read.strokeLineWidth = held(number("strokeLineWidth"), kMinimumStrokeLineWidth, kMaximumStrokeLineWidth);
    read.replicationCount = std::int64_t(held(number("replicationCount"), 0, double(kMaximumReplicationCount)));
    // The double serves just to test the size, as it can't hold every 64-bit integer exactly; the
    // seed itself is read as an integer. NaN and anything from 9.0e18 upwards in size fail the
    // test and give 0, which leads to a new seed.
    const double seed = number("pathPositionRandomnessSeed");
    const std::int64_t stored =
        std::fabs(seed) < 9.0e18 ? coder.decodeInt64("pathPositionRandomnessSeed") : std::int64_t(0);
    // Stores the numbers with the seed still at 0; the next call puts the registered seed in its
    // place.
    m_values.edit([&](Values& v) { v = read; });
    setPathPositionRandomnessSeed(stored);
    m_primary.decode(coder, "primaryColor", selfAsHandleDelegate());
    m_secondary.decode(coder, "secondaryColor", selfAsHandleDelegate());
}

// --- Inspector and rects -------------------------------------------------------------------------

platform::ValueArray Filter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    using MNFilterParameterSupport::localized;
    auto rows = MNBasePathGeneratorFilter::propertyEditDictionaries();
    // Adds the position to a copy of the row. emplace doesn't overwrite, so a row that already had
    // an order would keep it.
    const auto ordered = [](Value row, std::int32_t order) {
        platform::ValueDictionary dictionary = *row.asDictionary();
        dictionary.emplace(Keys::kOrder, Value(order));
        return Value(std::move(dictionary));
    };
    rows.push_back(ordered(MNFilterParameterSupport::sliderRow("offset", 0, 100, "_Offset", true), 1000));
    rows.push_back(ordered(MNFilterParameterSupport::sliderRow("strokeLineWidth", 0.01f, 20, "_LineWidth", true), 900));
    // The slider starts at 1, although heldValues also accepts 0.
    rows.push_back(Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kSliderValueEditor},
        {Keys::kValueTargetKey, "replicationCount"},
        {Keys::kMinValue, Value(std::int64_t(1))},
        {Keys::kMaxValue, Value(kMaximumReplicationCount)},
        {Keys::kTextDescription, localized("_Count")},
        {Keys::kOrder, Value(std::int32_t(800))},
    }));
    rows.push_back(Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "primaryColorHandle"},
        {Keys::kTextDescription, localized("_Color")},
        {Keys::kHasAdditionalSpacingToPrevious, true},
        {Keys::kOrder, Value(std::int32_t(600))},
    }));
    rows.push_back(Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "secondaryColorHandle"},
        {Keys::kTextDescription, localized("_SecondaryColor")},
        {Keys::kOrder, Value(std::int32_t(500))},
    }));
    return rows;
}

void Filter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const Rect& maskRect, const Rect&, Rect& newMaskRect, Rect&, const MNBaseObject&) const
{
    // A copy moves by at most the offset along either axis, and a stroke centred on the outline
    // reaches half its width further. An offset of 10 and a width of 2 make the mask grow by 11.
    // The filter rect is left untouched.
    const Values v = heldValues();
    newMaskRect = MNFilterParameterSupport::grownBy(maskRect, v.offset + 0.5 * v.strokeLineWidth);
}

Rect Filter::shiftedRect(const Rect& bounds, std::int64_t seed, std::int64_t index, double offset)
{
    // Copy i uses the numbers 2i and 2i + 1, so its place doesn't depend on how many copies there
    // are; 20 copies need the first 40 of the 50. Each number from 0 to 1 is mapped to -offset ...
    // +offset: 0.75 with an offset of 10 moves the copy by 5.
    const double rx = HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, 2 * index);
    const double ry = HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, 2 * index + 1);
    return Rect(bounds.origin.x + (2 * rx - 1) * offset, bounds.origin.y + (2 * ry - 1) * offset, bounds.size.width,
                bounds.size.height);
}

// --- The pass ------------------------------------------------------------------------------------

std::string Filter::planeIdentifierForCopy(std::int64_t index) const
{
    // The pass and the outline test must both build identifiers here, or existing planes would not
    // be found again. Copy 0 has index 10.
    return Representation::planeIdentifierForFilter(this, std::int32_t(index) + kFirstPlaneIndex,
                                                    PathPlane::classInfo());
}

bool Filter::combinedOutlineIsNeededForRepresentationWithCleanContent(const RepresentationPointer& representation) const
{
    // Mirrors the rebuild test of the pass: if the first copy's plane is missing, the pass builds
    // paths even with clean content and needs the outline for it. Change the two together.
    return !representation || (heldValues().replicationCount > 0 && !representation->planeForIdentifier(planeIdentifierForCopy(0)));
}

Filter::PlaneList Filter::
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList&,
        const RepresentationPointer& representation, const Rect& bounds, bool, bool contentIsDirty, std::int32_t,
        double)
{
    if (!representation)
        return {};
    const Values values = heldValues();
    const Components clear{0, 0, 0, 0};
    const Components primary = componentsOf(m_primary).value_or(clear);
    const Components secondary = componentsOf(m_secondary).value_or(clear);
    const std::int64_t count = values.replicationCount;
    // Clean content still leads to a rebuild when copies are wanted and the first plane is gone,
    // as with a new representation.
    const bool rebuild = contentIsDirty || (count > 0 && !representation->planeForIdentifier(planeIdentifierForCopy(0)));

    // Every copy paints with its own colour fill, kept across passes: an unchanged colour is not
    // set again.
    const auto paint = [&](PathPlane& plane, std::int64_t index, std::int64_t total) {
        // Only the front modifier is considered as the copy's fill; if it is of another type, a
        // new fill is made.
        const Components rgba = rampColor(primary, secondary, index, total);
        std::shared_ptr<MNFillWithColorFilter> fill;
        if (!plane.pathDrawModifiers().empty())
            fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(plane.pathDrawModifiers().front());
        if (!fill)
            fill = MNFillWithColorFilter::initForCopyOrDecoder();
        const platform::Color wanted = platform::Color::rgb(rgba[0], rgba[1], rgba[2], rgba[3]);
        if (!sameColor(fill->colorAfterModifiers({}), wanted))
            fill->setColor(wanted);
        plane.addPathDrawModifierWithPathDrawModifierContextInfo(fill, nullptr);
    };

    PlaneList result;
    if (rebuild) {
        PathPointer stroke;
        if (outline) {
            // The outline is copied because the steps below change its position and drawing mode,
            // which must not reach the caller's path.
            stroke = platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(outline));
            // Makes the path relative to the bounds' origin: with an origin of (30, 20) the point
            // (35, 20) becomes (5, 0). The plane's rect then carries the position, so a copy can
            // be moved later without touching its path.
            if (bounds.origin.x != 0 || bounds.origin.y != 0)
                stroke->transformPathWithAffineTransform(
                    platform::transformMakeTranslation(-bounds.origin.x, -bounds.origin.y));
            stroke->setPathMode(MNPathDescriptor::kPathModeStroke);
            stroke->setStrokeLineWidth(float(values.strokeLineWidth));
            stroke->setLineCap(1);
        }
        for (std::int64_t i = 0; i < count; ++i) {
            const std::string identifier = planeIdentifierForCopy(i);
            // A null result means no such plane, or one of another class. The new plane is added
            // to the representation so that later passes can find it.
            auto plane = std::dynamic_pointer_cast<PathPlane>(representation->findPlaneAndMarkUsed(identifier));
            if (!plane) {
                plane = BasePlane::create<PathPlane>(representation, identifier, shared_from_this());
                representation->addPlane(plane);
            }
            plane->setTypeFlags(BasePlane::kTypeFlagInnerPathGenerator);
            result.push_back(plane);
            plane->setRect(shiftedRect(bounds, values.pathPositionRandomnessSeed, i, values.offset));
            paint(*plane, i, count);
            // All copies share this one descriptor, so it must not be changed for a single plane.
            // Without an outline it is null.
            plane->setPathDescriptor(stroke);
        }
        // Has to happen before the list is reversed, while copy 0 is still at the front.
        if (!result.empty())
            result.front()->setRepresentingPlanes(pathPlanes);
    } else {
        // The copies keep their paths; only their places and colours are renewed.
        std::vector<std::shared_ptr<PathPlane>> kept;
        // Copies are numbered without gaps, so the first missing plane ends the search. The planes
        // are gathered first because the ramp needs their total: with 4 found, copy 3 gets the
        // full secondary colour, whatever the count now says.
        for (std::int64_t i = 0; i < kMaximumReplicationCount; ++i) {
            auto plane = std::dynamic_pointer_cast<PathPlane>(representation->findPlaneAndMarkUsed(planeIdentifierForCopy(i)));
            if (!plane)
                break;
            kept.push_back(plane);
        }
        const auto total = std::int64_t(kept.size());
        for (std::int64_t i = 0; i < total; ++i) {
            const auto& plane = kept[std::size_t(i)];
            result.push_back(plane);
            plane->setRect(shiftedRect(bounds, values.pathPositionRandomnessSeed, i, values.offset));
            paint(*plane, i, total);
        }
    }
    // Puts copy 0 last, where it is drawn on top: four copies are returned as 3, 2, 1, 0.
    std::reverse(result.begin(), result.end());
    return result;
}
