/*
 * Holds the numbers of a decoration generator and carries them between setters, inspector,
 * archive, copies and drawing passes. Two tables, the shared one below and the one a member
 * returns from memberParameters(), drive nearly all of it: each loop visits both and picks the
 * field by the row's kind. The values sit in one snapshot, replaced through edit(), while readers
 * take current() and work on that. Setters store numbers as given, and heldValues brings them into
 * range for use. Seeds need their random sequence registered whenever they are set, copied or
 * decoded.
 */
#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorGroupObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paths_text/MNPathObject.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Filter = MNBaseOuterPathDecorationPathGeneratorFilter;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;
using platform::Point;
using platform::Rect;
using platform::Value;

namespace {

// Each row must set the member pointer that fits its kind: number for Number, integer for Count
// and Seed, choice for Choice. The loops dereference that pointer by kind without testing it. The
// minimum of 4 for distanceOnPath is not the one applied, since holding and decoding ask
// minimumDistanceOnPath() instead.
constexpr Filter::Parameter kCommonParameters[] = {
    {.key = "pathTraverseMode", .kind = Filter::Kind::Choice, .choice = &MNOuterPathDecorationValues::pathTraverseMode,
     .textKey = "_Mode", .minimum = 0, .maximum = 2},
    {.key = "distanceOnPath", .number = &MNOuterPathDecorationValues::distanceOnPath, .textKey = "_Distance",
     .minimum = 4, .maximum = 100},
    {.key = "distanceOnPathRandomnessFactor", .number = &MNOuterPathDecorationValues::distanceOnPathRandomnessFactor,
     .textKey = "_DistanceRandomness", .minimum = 0, .maximum = 1},
    {.key = "distanceRandomizeSeed", .kind = Filter::Kind::Seed,
     .integer = &MNOuterPathDecorationValues::distanceRandomizeSeed},
};

// A number as a pass reads it: not a number reads 0, then held to the range.
double held(double value, double minimum, double maximum)
{
    // Only not-a-number differs from itself, and std::clamp would hand it back unchanged. As 0 it
    // is then raised to the minimum, so a broken distanceOnPath becomes 4 with the base's minimum.
    if (value != value)
        value = 0;
    return std::clamp(value, minimum, maximum);
}

// Integer keys are read as numbers first, so that a value of any kind or size is held to the
// range rather than failing the whole read.
std::int64_t decodedCount(platform::KeyedUnarchiver& coder, const char* key, double minimum, double maximum)
{
    const double value = coder.containsValueForKey(key) ? coder.decodeDouble(key) : 0.0;
    // Held before the cast, because converting a double outside the 64-bit range is undefined.
    // With a maximum of 50, 1e300 gives 50 and 7.9 gives 7.
    return std::int64_t(held(value, minimum, maximum));
}

// Returns 0 for a seed that is absent or cannot be used, which makes registeredSeed pick a new
// one.
std::int64_t decodedSeed(platform::KeyedUnarchiver& coder, const char* key)
{
    if (!coder.containsValueForKey(key))
        return 0;
    // The double serves only the range check. The seed itself is read again as an integer, since a
    // double holds whole numbers exactly only up to 2^53 and a rounded seed would name another
    // sequence.
    const double value = coder.decodeDouble(key);
    // A seed too large for 64 bits (or not a number) is replaced by a new one.
    if (!(std::fabs(value) < 9.0e18))
        return 0;
    return coder.decodeInt64(key);
}

} // namespace

// Builds the class record once, on the first call, and obtains the superclass's record on the way.
// The properties go through the ordinary setters, so a change made by property name is undoable
// wherever the setter is.
const platform::ClassInfo& Filter::classInfo()
{
    static const platform::ClassInfo& info = []() -> const platform::ClassInfo& {
        platform::ClassBuilder<Filter> builder("MNBaseOuterPathDecorationPathGeneratorFilter",
                                               MNBasePathGeneratorFilter::classInfo());
        builder.supportsSecureCoding();
        builder.property("colorHandle", &Filter::colorHandle, &Filter::setColorHandle);
        builder.property("pathTraverseMode", &Filter::pathTraverseMode, &Filter::setPathTraverseMode);
        builder.property("distanceOnPath", &Filter::distanceOnPath, &Filter::setDistanceOnPath);
        builder.property("distanceOnPathRandomnessFactor", &Filter::distanceOnPathRandomnessFactor,
                         &Filter::setDistanceOnPathRandomnessFactor);
        builder.property("distanceRandomizeSeed", &Filter::distanceRandomizeSeed, &Filter::setDistanceRandomizeSeed);
        return builder.registerClass();
    }();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseOuterPathDecorationPathGeneratorFilter)

// --- Parameters ----------------------------------------------------------------------------------

std::span<const Filter::Parameter> Filter::commonParameters() const
{
    return kCommonParameters;
}

// Searches the shared table first, so a member row that reuses a shared key is never found here.
// The result points into the table, which must therefore outlive the caller's use of it.
const Filter::Parameter* Filter::parameterNamed(std::string_view key) const
{
    for (const auto table : {commonParameters(), memberParameters()})
        for (const Parameter& parameter : table)
            if (key == parameter.key)
                return &parameter;
    return nullptr;
}

// Answers for a row of any kind by converting to double, and 0 for an unknown key. Seeds above
// 2^53 lose digits this way; integerParameter returns them exactly.
double Filter::numberParameter(std::string_view key) const
{
    const Parameter* parameter = parameterNamed(key);
    if (!parameter)
        return 0;
    // Holding the snapshot keeps it alive while a field is read, even if a setter replaces the
    // current one meanwhile.
    const auto values = m_values.current();
    if (parameter->number)
        return (*values).*(parameter->number);
    if (parameter->integer)
        return double((*values).*(parameter->integer));
    if (parameter->choice)
        return double((*values).*(parameter->choice));
    return 0;
}

// A key of kind Number gives 0 here, not its truncated value.
std::int64_t Filter::integerParameter(std::string_view key) const
{
    const Parameter* parameter = parameterNamed(key);
    if (!parameter)
        return 0;
    const auto values = m_values.current();
    if (parameter->integer)
        return (*values).*(parameter->integer);
    if (parameter->choice)
        return (*values).*(parameter->choice);
    return 0;
}

// Returns a corrected copy and leaves the stored numbers alone. After setDistanceOnPath(500),
// distanceOnPath() still answers 500 while the values returned here say 100.
Filter::Values Filter::heldValues(const Values& stored) const
{
    Values values = stored;
    for (const auto table : {commonParameters(), memberParameters()}) {
        for (const Parameter& parameter : table) {
            switch (parameter.kind) {
            case Kind::Number: {
                const double minimum =
                    parameter.number == &Values::distanceOnPath ? minimumDistanceOnPath() : parameter.minimum;
                // Rounded as the archive keeps it: a reopened document draws exactly the same.
                values.*(parameter.number) = held(double(float(values.*(parameter.number))), minimum, parameter.maximum);
                break;
            }
            case Kind::Count:
                // A count from a document may be 0 (the editor starts at 1).
                values.*(parameter.integer) =
                    std::clamp<std::int64_t>(values.*(parameter.integer), 0, std::int64_t(parameter.maximum));
                break;
            case Kind::Choice: {
                auto& choice = values.*(parameter.choice);
                // A choice out of range is replaced, not clamped: with the range 0 to 2, a 7
                // becomes the class's default mode rather than 2.
                if (choice < std::int32_t(parameter.minimum) || choice > std::int32_t(parameter.maximum))
                    choice = defaultPathTraverseMode();
                break;
            }
            case Kind::Seed:
                break;
            }
        }
    }
    return values;
}

// The shared route of the undoable setters. Their store lambdas capture locals by reference, so
// the edit has to run before this call returns. The undo closure runs later and so must own what
// it needs, which is why the setters capture the key and the old value by value.
void Filter::changeStoredValue(const Parameter& parameter, const Value& reportedOld, const Value& reportedNew,
                               std::function<void(Filter&)> undo, const std::function<void(Values&)>& store)
{
    changeParameter<Filter>(parameter.key, reportedOld, reportedNew, std::move(undo),
                            [&] { m_values.edit(store); });
}

void Filter::setNumberParameter(std::string_view key, double value)
{
    const Parameter* parameter = parameterNamed(key);
    if (!parameter || !parameter->number)
        return;
    const auto field = parameter->number;
    const double old = (*m_values.current()).*field;
    // The second test treats two not-a-number values as equal; without it, setting one again would
    // count as a change each time.
    if (old == value || (old != old && value != value))
        return;
    // The undo closure keeps this bare pointer, so keys in the tables need static storage, as
    // string literals have.
    const char* name = parameter->key;
    // Undo calls the same setter with the old value, so undoing is itself a recorded change. The
    // report is rounded to float, but the closure restores the full double.
    changeStoredValue(*parameter, Value(float(old)), Value(float(value)),
                      [name, old](Filter& f) { f.setNumberParameter(name, old); },
                      [&](Values& v) { v.*field = value; });
}

void Filter::setCountParameter(std::string_view key, std::int64_t value)
{
    const Parameter* parameter = parameterNamed(key);
    // Tests the kind rather than the pointer, because seeds use the integer field too and must not
    // take the undoable route.
    if (!parameter || parameter->kind != Kind::Count)
        return;
    const auto field = parameter->integer;
    const std::int64_t old = (*m_values.current()).*field;
    if (old == value)
        return;
    const char* name = parameter->key;
    changeStoredValue(*parameter, Value(old), Value(value), [name, old](Filter& f) { f.setCountParameter(name, old); },
                      [&](Values& v) { v.*field = value; });
}

void Filter::setChoiceParameter(std::string_view key, std::int32_t value)
{
    const Parameter* parameter = parameterNamed(key);
    if (!parameter || !parameter->choice)
        return;
    // Replaced before the comparison below, so an invalid choice does nothing when the default is
    // already stored.
    if (value < std::int32_t(parameter->minimum) || value > std::int32_t(parameter->maximum))
        value = defaultPathTraverseMode();
    const auto field = parameter->choice;
    const std::int32_t old = (*m_values.current()).*field;
    if (old == value)
        return;
    const char* name = parameter->key;
    changeStoredValue(*parameter, Value(old), Value(value), [name, old](Filter& f) { f.setChoiceParameter(name, old); },
                      [&](Values& v) { v.*field = value; });
}

void Filter::setSeedParameter(std::string_view key, std::int64_t seed)
{
    const Parameter* parameter = parameterNamed(key);
    if (!parameter || parameter->kind != Kind::Seed)
        return;
    // Registered before the comparison, so the sequence is set up even when the seed stays the
    // same. The comparison and the store use the returned seed, which differs from the argument
    // when that is 0.
    const std::int64_t registered = registeredSeed(seed);
    const auto field = parameter->integer;
    if ((*m_values.current()).*field == registered)
        return;
    m_values.edit([&](Values& v) { v.*field = registered; });
}

std::int64_t Filter::registeredSeed(std::int64_t seed)
{
    return HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
        seed, kRandomSequenceLength, HVRandomRange{0, 1}, false);
}

double Filter::randomValue(std::int64_t seed, std::int64_t index)
{
    return HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, index);
}

// Registers the sequence of each seed in both tables and stores the seed that comes back. A seed
// that is already set keeps its value, while a 0 turns into a new one.
void Filter::giveEverySeedASequence()
{
    for (const auto table : {commonParameters(), memberParameters()})
        for (const Parameter& parameter : table)
            if (parameter.kind == Kind::Seed) {
                const auto field = parameter.integer;
                const std::int64_t seed = registeredSeed((*m_values.current()).*field);
                m_values.edit([&](Values& v) { v.*field = seed; });
            }
}

// --- New, copied and archived filters ------------------------------------------------------------

void Filter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNColorHandleFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // The steps run from shared to specific: shared numbers, then seeds, then the member's own
    // defaults, which can thus override what came before. The defaults come from virtual calls, so
    // this must run after construction, when the member's overrides are in effect.
    if (!forCopyOrDecoder) {
        m_values.edit([&](Values& v) {
            v.pathTraverseMode = defaultPathTraverseMode();
            v.distanceOnPath = defaultDistanceOnPathInObject(nullptr);
            v.distanceOnPathRandomnessFactor = defaultDistanceOnPathRandomnessFactor();
        });
        giveEverySeedASequence();
        storeMemberDefaultsForObject(nullptr);
    }
}

double Filter::sizedDefault(double base, double minimum, double maximum, const MNBaseObject* object)
{
    return initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
        base, minimum, maximum, 0, 200, object);
}

double Filter::defaultDistanceOnPathInObject(const MNBaseObject* object) const
{
    // The lower bound is virtual, so a member that raises its minimum distance also raises this
    // default.
    return sizedDefault(15, minimumDistanceOnPath(), 100, object);
}

void Filter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNColorHandleFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // Only a plane drawn in its own colour gets one, opaque black unless a colour is present. With
    // the base's supportsFillColorForResultPlanes, a filter that cuts out (mode 2) gets none.
    if (supportsFillColorForResultPlanes())
        installColorUnlessPresent({0.0, 0.0, 0.0, 1.0});
    const double distance = defaultDistanceOnPathInObject(object.get());
    m_values.edit([&](Values& v) {
        v.distanceOnPath = distance;
        v.distanceOnPathRandomnessFactor = defaultDistanceOnPathRandomnessFactor();
        v.pathTraverseMode = defaultPathTraverseMode();
    });
    // Gives this object its own spacing pattern instead of the one from initialisation. The call
    // after it covers the member's seeds as well.
    setDistanceRandomizeSeed(HVRandomHelper::newRandomNumberSequenceSeed());
    giveEverySeedASequence();
    storeMemberDefaultsForObject(object.get());
}

// Copies the whole Values struct, including fields that no table lists, and stores it without undo
// or report. The seeds are copied too, so a copy with seeds already set draws on the same random
// sequences as its source.
std::shared_ptr<platform::Object> Filter::copy() const
{
    auto made = std::static_pointer_cast<Filter>(MNColorHandleFilter::copy());
    if (made) {
        const auto values = m_values.current();
        made->storeValues([&](Values& v) { v = *values; });
        made->giveEverySeedASequence();
    }
    return made;
}

// Writes the stored numbers, not the held ones: a distance of 500 is archived as 500 and becomes
// 100 when decoded. Numbers are written as floats, and heldValues applies the same rounding. Seeds
// and counts are written as 64-bit integers, so no digit is lost. A new Kind needs a case here and
// in initWithCoder.
void Filter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNColorHandleFilter::encodeWithCoder(coder);
    const auto values = m_values.current();
    for (const auto table : {commonParameters(), memberParameters()}) {
        for (const Parameter& parameter : table) {
            switch (parameter.kind) {
            case Kind::Number:
                coder.encodeFloat(float((*values).*(parameter.number)), parameter.key);
                break;
            case Kind::Count:
            case Kind::Seed:
                coder.encodeInt64((*values).*(parameter.integer), parameter.key);
                break;
            case Kind::Choice:
                coder.encodeInt32((*values).*(parameter.choice), parameter.key);
                break;
            }
        }
    }
}

void Filter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNColorHandleFilter::initWithCoder(coder);
    // Every key is read: an absent number reads 0 (held to its range), not a new filter's
    // default; a seed of 0 becomes a new seed.
    Values read;
    // Everything is gathered in a local value and stored by one edit at the end, so no reader
    // meets a half-decoded set. A field listed in neither table keeps the value a fresh Values
    // gives it.
    for (const auto table : {commonParameters(), memberParameters()}) {
        for (const Parameter& parameter : table) {
            switch (parameter.kind) {
            case Kind::Number: {
                // The same choice of minimum as in heldValues; the two must agree, or a decoded
                // number would change again when a pass reads it.
                const double minimum =
                    parameter.number == &Values::distanceOnPath ? minimumDistanceOnPath() : parameter.minimum;
                const double value = coder.containsValueForKey(parameter.key) ? coder.decodeDouble(parameter.key) : 0.0;
                read.*(parameter.number) = held(double(float(value)), minimum, parameter.maximum);
                break;
            }
            case Kind::Count:
                read.*(parameter.integer) = decodedCount(coder, parameter.key, 0, parameter.maximum);
                break;
            case Kind::Choice: {
                const double value = coder.containsValueForKey(parameter.key) ? coder.decodeDouble(parameter.key) : 0.0;
                // The range is tested on the double, before the cast, and not-a-number fails the
                // test and takes the default. An absent key reads 0, so with a range starting at 0
                // it gives mode 0 even in a class with another default.
                read.*(parameter.choice) = value >= parameter.minimum && value <= parameter.maximum
                                               ? std::int32_t(value)
                                               : defaultPathTraverseMode();
                break;
            }
            case Kind::Seed:
                read.*(parameter.integer) = registeredSeed(decodedSeed(coder, parameter.key));
                break;
            }
        }
    }
    m_values.edit([&](Values& v) { v = read; });
}

// --- Inspector -----------------------------------------------------------------------------------

platform::ValueArray Filter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    using MNFilterParameterSupport::localized;
    auto rows = MNColorHandleFilter::propertyEditDictionaries();
    // The three titles correspond to the table's range 0 to 2. A further title needs a higher
    // maximum there, or the setter would replace the new choice with the default.
    rows.push_back(Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
        {Keys::kValueTargetKey, "pathTraverseMode"},
        {Keys::kTextDescription, localized("_Mode")},
        {Keys::kPopUpMenuTitles,
         Value(platform::ValueArray{Value(localized("_OnlyContour")), Value(localized("_OnlyHoles")),
                                    Value(localized("_All"))})},
        {Keys::kIsAnimateable, false},
    }));
    // The slider starts at the virtual minimum, the same bound that heldValues applies, so the
    // editor does not offer distances that a pass would raise.
    rows.push_back(MNFilterParameterSupport::sliderRow("distanceOnPath", float(minimumDistanceOnPath()), 100, "_Distance"));
    rows.push_back(MNFilterParameterSupport::sliderRow("distanceOnPathRandomnessFactor", 0, 1, "_DistanceRandomness"));
    if (supportsFillColorForResultPlanes())
        rows.push_back(MNFilterParameterSupport::colorRow(false));
    for (const Parameter& parameter : memberParameters()) {
        // Seeds get no row, and neither does a member's choice: a member that adds a choice has to
        // append its own pop-up.
        if (parameter.kind != Kind::Number && parameter.kind != Kind::Count)
            continue;
        Value row = MNFilterParameterSupport::sliderRow(parameter.key, float(parameter.minimum),
                                                        float(parameter.maximum), parameter.textKey, parameter.length);
        if (parameter.spacing) {
            // The row is unpacked, extended and wrapped again, which relies on sliderRow returning
            // a dictionary.
            platform::ValueDictionary dictionary = *row.asDictionary();
            dictionary.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
            row = Value(std::move(dictionary));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// --- Rects ---------------------------------------------------------------------------------------

double Filter::maximumOutsetOfDecorationForObject(const MNBaseObject* object) const
{
    // With no object, or with a scaling that is negative or not finite, the outset is computed at
    // scaling 0. The result gets the same treatment, so a member's formula can never shrink a rect
    // or spread a not-a-number into it.
    const float scaling = object ? object->effectsScaling() : 0.0f;
    const double outset = maximumOutsetOfDecorationForValuesAndEffectsScaling(
        heldValues(*m_values.current()), std::isfinite(scaling) && scaling > 0 ? scaling : 0.0f);
    return std::isfinite(outset) && outset > 0 ? outset : 0.0;
}

void Filter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const Rect& maskRect, const Rect&, Rect& newMaskRect, Rect&, const MNBaseObject& object) const
{
    // Only the mask rect is written; the caller's filter rect stays as it was.
    newMaskRect = MNFilterParameterSupport::grownBy(maskRect, maximumOutsetOfDecorationForObject(&object));
}

Rect Filter::resultRectForBoundsWithOutsetRenderingModeAndContentsScale(const Rect& bounds, double outset,
                                                                        std::int32_t renderingMode,
                                                                        double contentsScale)
{
    const Rect grown = MNFilterParameterSupport::grownBy(bounds, outset);
    const double scale =
        renderingMode == MNCompositorObjectRepresentationBasePlane::kRenderingModePixelAligned ? 1.0 : contentsScale;
    // Written as a negation so that a not-a-number scale also returns the unaligned rect.
    // Pixel-aligned mode always gets past this, its scale being 1 whatever contentsScale is.
    if (!(scale > 0))
        return grown;
    // At scale 2 the edges land on multiples of 0.5: a right edge at 13.2 moves out to 13.5 and a
    // left edge at -3.2 to -3.5.
    return Representation::snapRectOutwardToPixelsAtScale(grown, scale);
}

// --- Conversion to a path object -----------------------------------------------------------------

void Filter::postProcessFromFilterConvertedPathObject(const std::shared_ptr<MNPathObject>& pathObject)
{
    const auto color = colorComponents();
    // No fill is added for a missing or fully transparent colour, nor for black at any opacity:
    // (0, 0, 0, 0.5) adds none, (0, 0, 0.1, 0.5) does.
    if (!pathObject || !supportsFillColorForResultPlanes() || !color || !((*color)[3] > 0) ||
        ((*color)[0] == 0 && (*color)[1] == 0 && (*color)[2] == 0))
        return;
    auto collection = pathObject->filterCollection();
    if (!collection)
        return;
    auto fill = createNewFilter<MNFillWithColorFilter>();
    collection->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, pathObject);
    // Set after the filter was added, because adding assigns default values and this colour has to
    // be the one that remains. The handle is copied so that the fill and this filter do not share
    // one.
    fill->setColorHandle(platform::copyAs<MNColorHandle>(colorHandle()));
}
