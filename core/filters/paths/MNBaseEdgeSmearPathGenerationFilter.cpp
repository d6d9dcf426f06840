/*
 * Turns an outline into a stack of coloured inner planes. A pass first freezes the numbers,
 * colours and scaling; the outline is then walked at a spacing, and each stop adds geometry to a
 * set of buckets. Every bucket that received something becomes one plane, painted with a colour
 * between the primary and the secondary one. When the content is not dirty, the planes made
 * earlier are found again and only placed and painted. Setters store numbers as given; the ranges
 * are applied when a pass is made or an archive is read.
 */
#include "core/filters/paths/MNBaseEdgeSmearPathGenerationFilter.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/paths/MNInnerPlanePaint.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColorHandle.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

using Filter = MNBaseEdgeSmearPathGenerationFilter;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using BasePlane = MNCompositorObjectRepresentationBasePlane;
using platform::Point;
using platform::Rect;

const platform::ClassInfo& Filter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Filter>("MNBaseEdgeSmearPathGenerationFilter",
                                       MNBaseInnerPathDecorationPathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .factory({})
            .property("angle", &Filter::angle, &Filter::setAngle)
            .property("distanceBetweenPoints", &Filter::distanceBetweenPoints, &Filter::setDistanceBetweenPoints)
            .property("smearLength", &Filter::smearLength, &Filter::setSmearLength)
            .property("smearSize", &Filter::smearSize, &Filter::setSmearSize)
            .property("clipInnerPlanesToOuterPath", &Filter::clipInnerPlanesToOuterPath,
                      &Filter::setClipInnerPlanesToOuterPath)
            .property("invertClipToInnerPlanesToOuterPath", &Filter::invertClipToInnerPlanesToOuterPath,
                      &Filter::setInvertClipToInnerPlanesToOuterPath)
            .property("primaryColorHandle", &Filter::primaryColorHandle, &Filter::setPrimaryColorHandle)
            .property("secondaryColorHandle", &Filter::secondaryColorHandle, &Filter::setSecondaryColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseEdgeSmearPathGenerationFilter)

namespace {

using MNFilterParameterSupport::localized;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

// A number as a pass uses it: one that is not a number reads 0, then the range holds it.
double within(double value, double minimum, double maximum)
{
    // Only a value that is not a number differs from itself. The upper bound is raised to the
    // lower one when it lies below it, because std::clamp is undefined for a reversed range; the
    // lower bound then wins.
    return std::clamp(value == value ? value : 0.0, minimum, std::max(minimum, maximum));
}

platform::Value ordered(platform::Value row, std::int64_t order, bool spacing = false)
{
    // The order is added to a copy of the row's dictionary. A row that is not a dictionary comes
    // back as it was, without an order.
    if (auto* dictionary = row.asDictionary()) {
        platform::ValueDictionary copy = *dictionary;
        copy.emplace(Keys::kOrder, platform::Value(order));
        if (spacing)
            copy.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
        return platform::Value(std::move(copy));
    }
    return row;
}

// The outline's length, counting closing segments.
double lengthOfFlatPath(const platform::Path& path)
{
    // Each element counts as the straight line to its end point, so the result is exact only for a
    // path without curves. A 10 by 10 square drawn as three lines and a close gives 30 + 10 = 40.
    double length = 0;
    Point start, current;
    path.forEachElement([&](const platform::PathElement& element) {
        switch (element.type) {
        case platform::PathElementType::Move:
            start = current = element.points[0];
            break;
        case platform::PathElementType::Close:
            length += std::sqrt((start.x - current.x) * (start.x - current.x) + (start.y - current.y) * (start.y - current.y));
            // Closing moves the current point back to the start, so an element that follows
            // without a move is measured from there.
            current = start;
            break;
        default: {
            const Point end = element.endPoint();
            length += std::sqrt((end.x - current.x) * (end.x - current.x) + (end.y - current.y) * (end.y - current.y));
            current = end;
        }
        }
    });
    return length;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

void Filter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    // A copy and a decoded filter get their numbers and colours from copy() and initWithCoder(),
    // so the defaults are left out for them.
    MNBaseInnerPathDecorationPathGeneratorFilter::initForCopyOrDecoder(forCopyOrDecoder);
    if (forCopyOrDecoder)
        return;
    // No object is known yet; assignDefaultValuesForNewlyCreatedFilterForObject() works the
    // defaults out again for the real one.
    applyDefaultsForObject(nullptr);
    installMissingColors();
}

void Filter::installMissingColors()
{
    // The call names its class because this method hides the one with two arguments.
    const auto [primary, secondary] = defaultColors();
    MNTwoColorHandleFilter::installMissingColors(primary, secondary);
}

double Filter::scaledDefault(double base, double minimum, double maximum, std::int32_t mode,
                             const MNBaseObject* object)
{
    // Every scaled default is measured against the same reference dimension of 200.
    return initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
        base, minimum, maximum, mode, 200, object);
}

void Filter::defaultValuesForObject(Values& v, const MNBaseObject* object) const
{
    v.distanceBetweenPoints = scaledDefault(0.5, minimumDistanceBetweenPoints(), kMaximumDistanceBetweenPoints, 1, object);
    // An angle does not depend on the object's size, so this default is not scaled.
    v.angle = 45;
    v.smearLength = scaledDefault(150, 1, maximumSmearLength(), 0, object);
    v.smearSize = scaledDefault(13, minimumSmearSize(), kMaximumSmearSize, 0, object);
}

void Filter::applyDefaultsForObject(const MNBaseObject* object)
{
    // Starts from the stored values so that fields defaultValuesForObject() does not set, such as
    // the two clip switches, keep what they hold. The result is stored directly, with no undo step
    // and no report, since defaults are not an edit.
    Values v = *values();
    defaultValuesForObject(v, object);
    adoptSeeds(v);
    storeValues([&](Values& p) { p = v; });
}

void Filter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseInnerPathDecorationPathGeneratorFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    applyDefaultsForObject(object.get());
    installMissingColors();
    const auto [primary, secondary] = defaultColors();
    const auto colorOf = [](const Components& c) { return platform::Color::rgb(c[0], c[1], c[2], c[3]); };
    // Both colours are set here whether or not their handles had been missing, so a filter that
    // already had other colours also ends up with the defaults.
    firstColor().setColor(colorOf(primary));
    secondColor().setColor(colorOf(secondary));
}

// --- Parameters ------------------------------------------------------------------------------------

void Filter::setNumber(const char* key, double Values::*field, double value)
{
    const double old = values().get()->*field;
    // False in both comparisons for an equal value and for one that is not a number, so neither
    // leaves an undo step. An infinite or out-of-range value does get through: a smear size of -5
    // is stored as -5, and usableValues() makes it the smallest allowed size for a pass.
    if (!(value < old || value > old))
        return;
    // Reports carry floats, while the undo step and the store keep the full double. Undo comes
    // back through this method, so it is reported like an edit. The undo closure holds the `key`
    // pointer and not a copy of the text, so callers must pass a string that outlives the undo
    // step, as the literals in the setters do.
    changeParameter<Filter>(
        key, platform::Value(float(old)), platform::Value(float(value)),
        [key, field, old](Filter& f) { f.setNumber(key, field, old); },
        [&] { storeValues([&](Values& p) { p.*field = value; }); });
}

void Filter::setSwitch(const char* key, bool Values::*field, bool value)
{
    const bool old = values().get()->*field;
    if (value == old)
        return;
    // The same scheme as setNumber(), with the same demand on the lifetime of `key`; the reports
    // carry booleans.
    changeParameter<Filter>(
        key, platform::Value(old), platform::Value(value), [key, field, old](Filter& f) { f.setSwitch(key, field, old); },
        [&] { storeValues([&](Values& p) { p.*field = value; }); });
}

std::int64_t Filter::registeredSeed(std::int64_t seed, std::int64_t length, std::uint64_t rangeLength, bool integers)
{
    // The range starts at 0 and is rangeLength long.
    return HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
        seed, length, HVRandomRange{0, rangeLength}, integers);
}

void Filter::storeSeed(std::int64_t Values::*field, std::int64_t seed, std::int64_t length, std::uint64_t rangeLength,
                       bool integers)
{
    // The sequence is set up before the seed is stored, and the field receives the seed the helper
    // returns, which need not be the one passed in.
    const std::int64_t named = registeredSeed(seed, length, rangeLength, integers);
    storeValues([&](Values& p) { p.*field = named; });
}

void Filter::setAngle(double angle)
{
    setNumber("angle", &Values::angle, angle);
}

void Filter::setDistanceBetweenPoints(double distance)
{
    setNumber("distanceBetweenPoints", &Values::distanceBetweenPoints, distance);
}

void Filter::setSmearLength(double length)
{
    setNumber("smearLength", &Values::smearLength, length);
}

void Filter::setSmearSize(double size)
{
    setNumber("smearSize", &Values::smearSize, size);
}

void Filter::setClipInnerPlanesToOuterPath(bool clip)
{
    setSwitch("clipInnerPlanesToOuterPath", &Values::clipInnerPlanesToOuterPath, clip);
}

void Filter::setInvertClipToInnerPlanesToOuterPath(bool invert)
{
    setSwitch("invertClipToInnerPlanesToOuterPath", &Values::invertClipToInnerPlanesToOuterPath, invert);
}

void Filter::setPrimaryColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    replaceColorHandle(firstColor(), handle, "primaryColorHandle", &Filter::setPrimaryColorHandle);
}

void Filter::setSecondaryColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    replaceColorHandle(secondColor(), handle, "secondaryColorHandle", &Filter::setSecondaryColorHandle);
}

// --- Member hooks ----------------------------------------------------------------------------------

std::int64_t Filter::countOfPathRefs(const Values& v) const
{
    // One bucket for each 1.1 smear sizes of smear length: length 150 and size 13 give 150 / 14.3
    // = 10.49, so 10 buckets.
    const float quotient = float(v.smearLength) / (1.1f * float(v.smearSize));
    const float count = std::floor(quotient);
    // Also catches a quotient that is not a number, as from 0 / 0. There is always at least one
    // bucket.
    if (!(count >= 1))
        return 1;
    // The float is limited before the conversion, because a size of 0 makes the quotient infinite
    // and converting that to an integer is undefined.
    return std::min<std::int64_t>(kMaximumBuckets, std::int64_t(std::min(count, float(kMaximumBuckets))));
}

double Filter::distanceBetweenPointsToUse(const Values& v, float effectsScaling) const
{
    // Only the distance is multiplied by the scaling. With scaling 2, distance 5 and size 13 the
    // spacing is 10 + 13 = 23 where the smear size counts, otherwise 10.
    const double spacing = double(effectsScaling) * v.distanceBetweenPoints;
    return smearSizeAffectsDistanceBetweenPoints() ? spacing + v.smearSize : spacing;
}

std::string Filter::distanceBetweenPointsLabel() const
{
    return localized("_Distance");
}

std::string Filter::smearLengthLabel() const
{
    return localized("_Length");
}

Filter::Values Filter::usableValues(const Values& stored) const
{
    // Works on a copy, so the stored numbers stay as they were set. Angles are cut and not
    // wrapped: 370 becomes 360 and -10 becomes 0. Fields not named here, such as the switches,
    // pass through unchanged.
    Values v = stored;
    v.angle = within(v.angle, 0, 360);
    v.distanceBetweenPoints = within(v.distanceBetweenPoints, minimumDistanceBetweenPoints(), kMaximumDistanceBetweenPoints);
    v.smearLength = within(v.smearLength, 1, maximumSmearLength());
    v.smearSize = within(v.smearSize, minimumSmearSize(), kMaximumSmearSize);
    v.angleSize = within(v.angleSize, 0, 360);
    return v;
}

Filter::Pass Filter::passForEffectsScaling(float effectsScaling) const
{
    Pass pass;
    // The values are read once and copied, so the bucket count, spacing, colours and rectangle of
    // one pass all rest on the same numbers even if a parameter changes meanwhile.
    pass.values = usableValues(*values());
    // A scaling that is not a number becomes 0, which is a usable spacing factor for the walk.
    pass.effectsScaling = float(within(double(effectsScaling), 0, kMaximumEffectsScaling));
    // Without components the pass's colour stays empty, and the inner planes are then not made at
    // all.
    if (auto c = firstColor().components())
        pass.primary = *c;
    if (auto c = secondColor().components())
        pass.secondary = *c;
    // The two unit axes turned by the angle are worked out once per pass, so that the work at each
    // stop need not rotate them again.
    pass.u = HVGeometryHelper::rotatePointWithCenterPointWithDegrees(Point(1, 0), Point(0, 0), pass.values.angle);
    pass.v = HVGeometryHelper::rotatePointWithCenterPointWithDegrees(Point(0, 1), Point(0, 0), pass.values.angle);
    return pass;
}

double Filter::facingAngle(const Pass& pass, Point p, Point t)
{
    // The helper takes points and not directions, so the turned axis and the tangent are both laid
    // off from p, which is the corner of the angle.
    return HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(Point(p.x + pass.u.x, p.y + pass.u.y), p,
                                                                            Point(p.x + t.x, p.y + t.y));
}

// --- The walk --------------------------------------------------------------------------------------

void Filter::walkOutlineWithSpacing(const platform::Path& outline, double spacing,
                                    const std::function<void(Point, Point, std::int64_t)>& stop, double outlineLength)
{
    // The negated test also refuses a spacing that is not a number. Zero is allowed and has its
    // own meaning below.
    if (outline.isEmpty() || !(spacing >= 0) || !std::isfinite(spacing))
        return;
    auto iterator = MNPathDescriptorStructuredIterator::create(outline);
    // However small the spacing, the walk never cuts the outline into more than a million parts.
    const double finest = (outlineLength >= 0 ? outlineLength : lengthOfFlatPath(outline)) / 1e6;
    // A spacing of 0 stops at every point of the outline as it is, without cutting it.
    const double subdivision = spacing > 0 ? std::max(0.1 * spacing, finest) : 0;
    // Pieces of a tenth of the spacing let a stop fall close to its place: spacing 20 on an
    // outline of length 1000 cuts at max(2, 0.001) = 2. An infinite outline length would make the
    // threshold infinite, and 0 is used instead.
    iterator->setDeltaLengthThresholdForSubdivision(std::isfinite(subdivision) ? subdivision : 0);
    double walked = 0;
    std::int64_t index = 0;
    Point afterClosing;
    // The distance starts again with each contour, but the index does not: it numbers the stops
    // through the whole outline. A contour of a single point has no second point to go on to, so
    // the origin stands in for it.
    iterator->setDidStartWithRun([&](const MNPathDescriptorStructuredIterator::RunPointer& run) {
        walked = 0;
        afterClosing = run->pointCount() > 1 ? run->points()[1] : Point();
    });
    iterator->setLineToPoint([&](Point point, Point previous, Point next, std::int64_t, std::int64_t remaining, double,
                                 double segmentLength, const MNPathDescriptorStructuredIterator::RunPointer&) {
        // The limit holds for all contours together. The iterator still runs to its end, but no
        // further stop is made.
        if (index >= kMaximumStops)
            return;
        // The distance is tested before this segment is added, and a call that stops adds nothing.
        // With spacing 10 and pieces of length 1, ten calls bring the distance to 10 and the
        // eleventh makes the stop. With spacing 0 the test never holds, so every point is a stop.
        if (walked < spacing) {
            walked += segmentLength;
            return;
        }
        // At the closing point the outline goes on along the contour's first segment.
        const Point following = remaining == 0 ? afterClosing : next;
        // The tangent runs from the point before to the point after, which evens out a corner. It
        // is not normalised, so its length depends on the pieces around the stop.
        stop(point, Point(following.x - previous.x, following.y - previous.y), index);
        ++index;
        // Subtracting keeps the overshoot: 12 walked at spacing 10 leaves 2 for the next stop, so
        // errors do not add up along the outline.
        walked -= spacing;
    });
    // The callbacks hold references to local variables, so the iterator must not run again once
    // this function has returned.
    iterator->iterate();
    iterator->teardown();
}

Filter::Buckets Filter::bucketsForOutline(const platform::Path& outline, const Pass& pass) const
{
    // The number of buckets is fixed before the walk. Those that get no geometry stay in the list
    // as empty ones.
    Buckets buckets(std::size_t(countOfPathRefs(pass.values)));
    const double spacing = distanceBetweenPointsToUse(pass.values, pass.effectsScaling);
    // Room for a shape of six elements per stop in every bucket, up to a bound: growing the
    // element lists one shape at a time would take as long as making the shapes.
    const double length = lengthOfFlatPath(outline);
    // A spacing of 0 has no quotient, so the largest number of stops is assumed and the bound
    // below decides. Length 1000 at spacing 20 gives 50 stops and room for 300 elements per
    // bucket.
    const double stops = spacing > 0 ? length / spacing : double(kMaximumStops);
    const auto room = std::size_t(std::clamp(6 * stops, 0.0, 2048.0));
    for (auto& bucket : buckets)
        bucket.reserve(room);
    // The length is handed on so that the walk does not measure the outline a second time.
    walkOutlineWithSpacing(outline, spacing, [&](Point point, Point tangent, std::int64_t index) {
        addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(buckets, point, tangent, index, pass);
    }, length);
    return buckets;
}

// --- Inner planes ----------------------------------------------------------------------------------

MNBasePathModifyingFilter::PlaneList Filter::
    innerPlanesFromCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList&, const PlaneList&, const RepresentationPointer& representation,
        const Rect& rectOfAllPlanes, bool, bool contentIsDirty, std::int32_t, double)
{
    if (!representation)
        return {};
    const Pass pass = passForEffectsScaling(MNFilterParameterSupport::effectsScalingOf(representation->object().get()));
    // A colour that could not be read draws nothing.
    if (!pass.primary || !pass.secondary)
        return {};
    // The same count that sizes the buckets, so the colour blend is spread over all buckets,
    // including those that stay empty.
    const std::int64_t total = countOfPathRefs(pass.values);
    // All planes of the pass share this one rectangle.
    const Rect rect = rectForPathPlanesForRectOfSourcePlanes(rectOfAllPlanes, pass);
    const auto colorOf = [&](std::int64_t index) {
        return MNInnerPlanePaint::blendedBucketColor(*pass.primary, *pass.secondary, index, total);
    };
    PlaneList planes;
    if (contentIsDirty) {
        std::optional<platform::Path> flat;
        // Without an outline the path stays empty, the walk makes no stop and the result has no
        // planes.
        if (outline)
            flat = outline->createPathRefWithStrockedElementsAsPath();
        const Buckets buckets = bucketsForOutline(flat ? *flat : platform::Path(), pass);
        // Counts only the buckets that hold something, so the plane indices have no gaps. If
        // buckets 0 and 2 of three are filled, their planes get the numbers 0 and 1, and also the
        // colours of 0 and 1. The branch for unchanged content depends on this: it numbers planes
        // the same way and stops at the first one it does not find.
        std::int64_t k = 0;
        for (const auto& bucket : buckets) {
            if (bucket.isEmpty())
                continue;
            auto plane = foundOrMadeInnerPathPlane(representation, std::int32_t(k + kFirstInnerPlaneIndex),
                                                   BasePlane::kTypeFlagInnerPathGenerator, true);
            auto path = MNPathDescriptor::create(bucket.path());
            // The path is made relative to the rectangle's origin: with the origin at (30, 40) a
            // point at (35, 42) becomes (5, 2).
            if (rect.origin.x != 0 || rect.origin.y != 0)
                path->transformPathWithAffineTransform(platform::transformMakeTranslation(-rect.origin.x, -rect.origin.y));
            // The hook sees the path already moved, and before the plane receives it.
            configurePathDescriptorBeforeAssignmentToPlane(*path);
            plane->setPathDescriptor(path);
            MNInnerPlanePaint::paintPlaneWithColor(*representation, plane, colorOf(k));
            plane->setRect(rect);
            planes.push_back(plane);
            ++k;
        }
    } else {
        // The buckets are not built here, so how many planes there are is not known: the loop asks
        // for one index after the other up to the largest possible count.
        for (std::int64_t k = 0; k < kMaximumBuckets; ++k) {
            // The last argument is false, so a plane is looked up but not made; a null result ends
            // the list.
            auto plane =
                foundOrMadeInnerPathPlane(representation, std::int32_t(k + kFirstInnerPlaneIndex), 0, false);
            if (!plane)
                break;
            // The rectangle and the colour are renewed even though the path is kept, as both come
            // from the current pass.
            plane->setRect(rect);
            MNInnerPlanePaint::paintPlaneWithColor(*representation, plane, colorOf(k));
            planes.push_back(plane);
        }
    }
    // In both branches the plane of the first bucket ends up last in the list.
    std::reverse(planes.begin(), planes.end());
    return planes;
}

// --- Filter answers --------------------------------------------------------------------------------

platform::ValueArray Filter::propertyEditDictionaries() const
{
    using MNFilterParameterSupport::sliderRow;
    using MNFilterParameterSupport::sliderRowWithText;
    // The order numbers do not follow the order of appending: the colour rows with 600 and 500 are
    // added after the switches with 400 and 399. A new row needs a number that puts it in its
    // place.
    auto rows = MNBaseInnerPathDecorationPathGeneratorFilter::propertyEditDictionaries();
    // Where the angle row is left out, the angle is still stored, archived and used to turn the
    // pass's axes.
    if (hasAnglePropertyConfiguration())
        rows.push_back(ordered(sliderRow("angle", 0, 360, "_Angle"), 1000));
    // The slider limits here and below are the ones usableValues() applies. If they drifted apart,
    // a slider could offer a number that a pass then cuts.
    rows.push_back(ordered(sliderRowWithText("distanceBetweenPoints", float(minimumDistanceBetweenPoints()),
                                             float(kMaximumDistanceBetweenPoints), distanceBetweenPointsLabel()),
                           900));
    rows.push_back(ordered(sliderRowWithText("smearLength", 1, float(maximumSmearLength()), smearLengthLabel()), 800));
    rows.push_back(ordered(sliderRow("smearSize", float(minimumSmearSize()), float(kMaximumSmearSize), "_Size"), 700));
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kBoolValueEditor},
        {Keys::kValueTargetKey, "clipInnerPlanesToOuterPath"},
        {Keys::kTextDescription, localized("_ClipToPath")},
        {Keys::kHasAdditionalSpacingToPrevious, true},
        {Keys::kOrder, platform::Value(std::int64_t(400))},
    });
    // This row names the clip switch as its enabling key, since inverting has no meaning while
    // nothing is clipped.
    if (canInvertClipToInnerPath())
        rows.emplace_back(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, Editors::kBoolValueEditor},
            {Keys::kValueTargetKey, "invertClipToInnerPlanesToOuterPath"},
            {Keys::kTextDescription, localized("_InvertClipToPath")},
            {Keys::kValueEnabledKey, "clipInnerPlanesToOuterPath"},
            {Keys::kOrder, platform::Value(std::int64_t(399))},
        });
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "primaryColorHandle"},
        {Keys::kTextDescription, localized("_Color")},
        {Keys::kHasAdditionalSpacingToPrevious, true},
        {Keys::kOrder, platform::Value(std::int64_t(600))},
    });
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "secondaryColorHandle"},
        {Keys::kTextDescription, localized("_SecondaryColor")},
        {Keys::kOrder, platform::Value(std::int64_t(500))},
    });
    return rows;
}

void Filter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const Rect&, const Rect& currentFilterRect, Rect&, Rect& newFilterRect, const MNBaseObject& object) const
{
    // Uses the same rectangle function and the same kind of pass as the planes themselves, so the
    // estimate follows any change to either. The new mask rectangle is not written, and the
    // caller's value stays in it.
    newFilterRect = rectForPathPlanesForRectOfSourcePlanes(currentFilterRect, passForEffectsScaling(object.effectsScaling()));
}

// --- Archive, copy, teardown -----------------------------------------------------------------------

std::shared_ptr<platform::Object> Filter::copy() const
{
    // The cast is unchecked: it relies on the base class making an object of this filter's class.
    auto made = std::static_pointer_cast<Filter>(MNBaseInnerPathDecorationPathGeneratorFilter::copy());
    if (!made)
        return nullptr;
    // All numbers go over in one structure. The colours are not part of it and are copied
    // separately below, so that the copy has its own slots.
    Values v = *values();
    made->adoptSeeds(v);
    made->storeValues([&](Values& p) { p = v; });
    made->copyColorsFrom(*this);
    return made;
}

void Filter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseInnerPathDecorationPathGeneratorFilter::encodeWithCoder(coder);
    // One set of values is held for the whole method, so the archive does not mix numbers from
    // before and after a change.
    const auto v = values();
    coder.encodeDouble(v->angle, "angle");
    coder.encodeDouble(v->distanceBetweenPoints, "distanceBetweenPoints");
    coder.encodeDouble(v->smearLength, "smearLength");
    coder.encodeDouble(v->smearSize, "smearSize");
    // A slot without a handle writes nothing, so its key is absent from the archive.
    if (firstColor().handle())
        firstColor().encode(coder, "primaryColor");
    if (secondColor().handle())
        secondColor().encode(coder, "secondaryColor");
    coder.encodeBool(v->clipInnerPlanesToOuterPath, "clipInnerPlanesToOuterPath");
    coder.encodeBool(v->invertClipToInnerPlanesToOuterPath, "invertClipToInnerPlanesToOuterPath");
    // The member's own values come last, from the same set. Every key written here has to match
    // the one initWithCoder() reads.
    encodeMemberValues(coder, *v);
}

void Filter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseInnerPathDecorationPathGeneratorFilter::initWithCoder(coder);
    Values read;
    read.angle = coder.decodeDouble("angle");
    read.distanceBetweenPoints = coder.decodeDouble("distanceBetweenPoints");
    read.smearLength = coder.decodeDouble("smearLength");
    read.smearSize = coder.decodeDouble("smearSize");
    read.clipInnerPlanesToOuterPath = coder.decodeBool("clipInnerPlanesToOuterPath");
    read.invertClipToInnerPlanesToOuterPath = coder.decodeBool("invertClipToInnerPlanesToOuterPath");
    // Colours are decoded straight into their slots, with this filter as the delegate of their
    // handles; they do not pass through `read`.
    firstColor().decode(coder, "primaryColor", selfAsHandleDelegate());
    secondColor().decode(coder, "secondaryColor", selfAsHandleDelegate());
    // Member values are read before the seeds are adopted and the ranges applied, so both steps
    // work on the complete set.
    decodeMemberValues(coder, read);
    adoptSeeds(read);
    // A damaged or crafted file's numbers are held to the editors' ranges from the start.
    read = usableValues(read);
    // Stored directly, so that opening a document adds no undo step and sends no parameter report.
    // A smear length read as 0 has become 1 by now.
    storeValues([&](Values& p) { p = read; });
}
