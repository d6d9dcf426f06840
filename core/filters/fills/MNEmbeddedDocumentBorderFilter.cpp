/*
 * Turns a set of stored values into copies of a design placed along an object's outline. Setters,
 * decoding and first-time defaults write the values into one snapshot; a render pass reads it,
 * holds it to range, fetches the outline and has walkPlacements work out a list of placements,
 * which showCopies passes to the private canvas. All variation comes from seeded sequences
 * addressed by copy index, so a stored seed stands for a whole arrangement. The sequences are
 * registered while the values are being held to range, which therefore has to come before the
 * walk.
 */
#include "core/filters/fills/MNEmbeddedDocumentBorderFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNEmbeddedDocumentFilterRows.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

namespace {

using F = MNEmbeddedDocumentBorderFilter;
using namespace MNEmbeddedDocumentFilterRows;
constexpr double kPi = 3.14159265358979323846;


// The number for one copy from one seed's sequence. The walk's formulas are built for a result
// between 0 and 1.
double r(std::int64_t seed, std::int64_t index)
{
    return HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, index);
}

// The length of the outline's line segments (the outline is flat).
double outlineLength(const platform::Path& path)
{
    double length = 0;
    platform::Point start, last;
    for (const platform::PathElement& element : path.elements()) {
        switch (element.type) {
        case platform::PathElementType::Move:
            // The start of the subpath is kept because a closing element carries no point of its
            // own to measure to.
            start = last = element.points[0];
            break;
        case platform::PathElementType::Line:
            length += std::hypot(element.points[0].x - last.x, element.points[0].y - last.y);
            last = element.points[0];
            break;
        case platform::PathElementType::Quad:
            // A curve counts only as the straight distance to its end point; its control points
            // are skipped.
            length += std::hypot(element.points[1].x - last.x, element.points[1].y - last.y);
            last = element.points[1];
            break;
        case platform::PathElementType::Cubic:
            length += std::hypot(element.points[2].x - last.x, element.points[2].y - last.y);
            last = element.points[2];
            break;
        default:
            // Closing adds the way back to the start: a unit square of one move, three lines and a
            // close gives 3 + 1 = 4. The current point returns to the start as well, so an element
            // following without a move is measured from there.
            length += std::hypot(start.x - last.x, start.y - last.y);
            last = start;
            break;
        }
    }
    return length;
}

} // namespace

const platform::ClassInfo& MNEmbeddedDocumentBorderFilter::classInfo()
{
    // Built once, on the first call. The property names are the same strings the setters announce,
    // the edit rows refer to and the archive uses as keys, so renaming one here means renaming it
    // in all of them.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNEmbeddedDocumentBorderFilter", MNBaseEmbeddedDocumentFilter::classInfo())
            .supportsSecureCoding()
            .property("distance", &F::distance, &F::setDistance)
            .property("distanceRandomness", &F::distanceRandomness, &F::setDistanceRandomness)
            .property("size", &F::size, &F::setSize)
            .property("offset", &F::offset, &F::setOffset)
            .property("opacity", &F::opacity, &F::setOpacity)
            .property("sizeRandomness", &F::sizeRandomness, &F::setSizeRandomness)
            .property("rotationRandomness", &F::rotationRandomness, &F::setRotationRandomness)
            .property("hueRandomness", &F::hueRandomness, &F::setHueRandomness)
            .property("completelyReplaceMask", &F::completelyReplaceMask, &F::setCompletelyReplaceMask)
            .property("placement", &F::placement, &F::setPlacement)
            .property("pathTraverseMode", &F::pathTraverseMode, &F::setPathTraverseMode)
            .property("blendMode", &F::blendMode, &F::setBlendMode)
            .property("rotationRandomSeed", &F::rotationRandomSeed, &F::setRotationRandomSeed)
            .property("sizeRandomSeed", &F::sizeRandomSeed, &F::setSizeRandomSeed)
            .property("hueRandomSeed", &F::hueRandomSeed, &F::setHueRandomSeed)
            .property("distanceRandomSeed", &F::distanceRandomSeed, &F::setDistanceRandomSeed)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNEmbeddedDocumentBorderFilter)

void MNEmbeddedDocumentBorderFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseEmbeddedDocumentFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // An object about to be filled by a copy or a decoder starts from zeros instead of the
    // defaults in the struct. The list is positional: its order has to follow the declaration
    // order of the fields, and a field added at the end without an entry here would start with its
    // default, not zero.
    if (forCopyOrDecoder)
        m_values.edit([](Values& v) { v = Values{0, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0, 0, 0}; });
}

void MNEmbeddedDocumentBorderFilter::newSeedsWhereMissing()
{
    m_values.edit([](Values& v) {
        // Zero means that no seed has been drawn yet; a seed already present is kept, and with it
        // the arrangement.
        for (std::int64_t* seed : {&v.rotationRandomSeed, &v.sizeRandomSeed, &v.hueRandomSeed, &v.distanceRandomSeed})
            if (*seed == 0)
                *seed = HVRandomHelper::newRandomNumberSequenceSeed();
    });
    // Registered after the edit, because values() has to return the new seeds.
    registerSequences(values());
}

void MNEmbeddedDocumentBorderFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseEmbeddedDocumentFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    newSeedsWhereMissing();
    // The arguments follow the order in the function's name: base value 20, minimum 1, maximum 25,
    // dimension mode 0, reference 200. The size below starts from 15 and may reach 100.
    const double distance =
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            20, 1, 25, 0, 200, object.get());
    const double size =
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            15, 1, 100, 0, 200, object.get());
    // Both results go in with one direct edit, past the undoable setters, so creating the filter
    // adds no undo steps for them here.
    m_values.edit([&](Values& v) {
        v.distance = distance;
        v.size = size;
    });
}

// --- Setters -----------------------------------------------------------------------------------


void F::setDistance(double value) { changeSnapshotValue(m_values, "distance", &Values::distance, value, &F::setDistance, true); }
// No limits are passed along by the setters; sanitized applies them when the values are used, so a
// randomness of 1.5 works as 1 in a pass.
void F::setDistanceRandomness(double value)
{
    changeSnapshotValue(m_values, "distanceRandomness", &Values::distanceRandomness, value, &F::setDistanceRandomness, true);
}
void F::setSize(double value) { changeSnapshotValue(m_values, "size", &Values::size, value, &F::setSize, true); }
void F::setOffset(double value) { changeSnapshotValue(m_values, "offset", &Values::offset, value, &F::setOffset, true); }
void F::setPlacement(std::int32_t value) { changeSnapshotValue(m_values, "placement", &Values::placement, value, &F::setPlacement, false); }
void F::setPathTraverseMode(std::int32_t value)
{
    changeSnapshotValue(m_values, "pathTraverseMode", &Values::pathTraverseMode, value, &F::setPathTraverseMode, false);
}
// The new seed's sequence is not registered here; the next pass does it through sanitized.
void F::setDistanceRandomSeed(std::int64_t seed)
{
    changeSnapshotValue(m_values, "distanceRandomSeed", &Values::distanceRandomSeed, seed, &F::setDistanceRandomSeed, false);
}

// Distances get a longer sequence than the other three. The walk passes its copy index to r()
// unreduced, so an index past the registered length is left to HVRandomHelper.
void MNEmbeddedDocumentBorderFilter::registerSequences(const Values& v)
{
    registerRandomSequence(v.rotationRandomSeed, kShortSequenceLength);
    registerRandomSequence(v.sizeRandomSeed, kShortSequenceLength);
    registerRandomSequence(v.hueRandomSeed, kShortSequenceLength);
    registerRandomSequence(v.distanceRandomSeed, kDistanceSequenceLength);
}

// Works on its own copy of the values, leaving the snapshot as it is. A distance of 250 becomes
// 100, and one that is not a number fails the comparison and becomes 0. Traverse and blend modes
// pass unchanged: walkPlacements answers an unknown traverse mode with no copies, and showCopies
// draws an unknown blend mode as normal.
MNEmbeddedDocumentBorderFilter::Values MNEmbeddedDocumentBorderFilter::sanitized(Values v)
{
    // A positive distance below 1 reads 1; one that is not positive places nothing.
    v.distance = v.distance > 0 ? heldToRange(v.distance, kMinimumDistance, kMaximumDistance) : 0;
    v.distanceRandomness = heldToRange(v.distanceRandomness, 0, 1);
    // A size of 0 is kept; the walk then leaves out every copy as too small.
    v.size = heldToRange(v.size, 0, kMaximumSize);
    v.offset = heldToRange(v.offset, -kMaximumOffset, kMaximumOffset);
    holdCopyVariationsToRange(v);
    // Done here so that decoded values and those of a pass both have their sequences before r()
    // asks for a number.
    registerSequences(v);
    return v;
}

// --- Answers -----------------------------------------------------------------------------------

void MNEmbeddedDocumentBorderFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject& object) const
{
    const Values v = sanitized(values());
    const double k = object.effectsScaling();
    const double aspect = aspectOf(designSnapshot());
    const double shift = std::abs(v.offset * k);
    // Half the width of the largest copy, slightly overestimated. With size 15, size randomness
    // 0.5 and scaling 1 this gives 11.25, while the walk's largest factor, 1.475, gives a half
    // width of about 11.06.
    const double half = 0.5 * v.size * (1 + v.sizeRandomness) * k;
    newFilterRect = platform::rectInset(currentFilterRect, shift - half, shift - half * aspect);
}

platform::ValueArray MNEmbeddedDocumentBorderFilter::propertyEditDictionaries() const
{
    platform::ValueArray rows = MNBaseEmbeddedDocumentFilter::propertyEditDictionaries();
    rows.push_back(slider("distance", "_Distance", 1, 100, {.length = true}));
    rows.push_back(slider("size", "_Size", 1, 100, {.length = true}));
    rows.push_back(slider("offset", "_Offset", -10, 10));
    rows.push_back(slider("opacity", "_Opacity", 0, 1));
    rows.push_back(slider("rotationRandomness", "_RotationRandomness", 0, 1, {.spacingToPrevious = true}));
    rows.push_back(slider("distanceRandomness", "_DistanceRandomness", 0, 1));
    rows.push_back(slider("sizeRandomness", "_SizeRandomness", 0, 1));
    rows.push_back(slider("hueRandomness", "_HueRandomness", 0, 1));
    rows.push_back(checkBox("completelyReplaceMask", "_ReplaceMask"));
    // The entries stand in the numeric order of the constants, front 0 and back 1; the traverse
    // modes below likewise follow 0, 1 and 2.
    rows.push_back(popUp("placement", "_Placement", {"_Placement_Front", "_Placement_Back"}));
    rows.push_back(popUp("pathTraverseMode", "_Mode", {"_OnlyContour", "_OnlyHoles", "_All"}, false));
    rows.push_back(blendModeRow());
    return rows;
}

// --- Copy and archive --------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNEmbeddedDocumentBorderFilter::copy() const
{
    // The cast is unchecked: it relies on the base copy producing an object of this same class.
    auto made = std::static_pointer_cast<MNEmbeddedDocumentBorderFilter>(MNBaseEmbeddedDocumentFilter::copy());
    if (!made)
        return made;
    const Values v = values();
    made->setDistance(v.distance);
    made->setDistanceRandomness(v.distanceRandomness);
    made->setSize(v.size);
    made->setOffset(v.offset);
    made->setPlacement(v.placement);
    made->setPathTraverseMode(v.pathTraverseMode);
    // With the seeds carried over, the copy shows the same arrangement on the same outline. The
    // nine fields shared with other filters follow in copyCopyParametersTo; a new field needs a
    // line in one of the two places.
    made->setDistanceRandomSeed(v.distanceRandomSeed);
    copyCopyParametersTo(*made);
    return made;
}

void MNEmbeddedDocumentBorderFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseEmbeddedDocumentFilter::encodeWithCoder(coder);
    // The values are written as stored, not held to range; initWithCoder does that on reading.
    const Values v = values();
    coder.encodeDouble(v.distance, "distance");
    coder.encodeDouble(v.distanceRandomness, "distanceRandomness");
    coder.encodeDouble(v.size, "size");
    coder.encodeDouble(v.offset, "offset");
    coder.encodeDouble(v.opacity, "opacity");
    coder.encodeDouble(v.sizeRandomness, "sizeRandomness");
    coder.encodeDouble(v.rotationRandomness, "rotationRandomness");
    coder.encodeDouble(v.hueRandomness, "hueRandomness");
    coder.encodeBool(v.completelyReplaceMask, "completelyReplaceMask");
    coder.encodeInt32(v.placement, "placement");
    coder.encodeInt32(v.pathTraverseMode, "pathTraverseMode");
    coder.encodeInt32(v.blendMode, "blendMode");
    coder.encodeInt64(v.rotationRandomSeed, "rotationRandomSeed");
    coder.encodeInt64(v.sizeRandomSeed, "sizeRandomSeed");
    coder.encodeInt64(v.hueRandomSeed, "hueRandomSeed");
    coder.encodeInt64(v.distanceRandomSeed, "distanceRandomSeed");
}

void MNEmbeddedDocumentBorderFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseEmbeddedDocumentFilter::initWithCoder(coder);
    // Each field is overwritten below, so the struct's defaults do not stand in for a key the
    // archive lacks.
    Values v;
    v.distance = coder.decodeDouble("distance");
    v.distanceRandomness = coder.decodeDouble("distanceRandomness");
    v.size = coder.decodeDouble("size");
    v.offset = coder.decodeDouble("offset");
    v.opacity = coder.decodeDouble("opacity");
    v.sizeRandomness = coder.decodeDouble("sizeRandomness");
    v.rotationRandomness = coder.decodeDouble("rotationRandomness");
    v.hueRandomness = coder.decodeDouble("hueRandomness");
    v.completelyReplaceMask = coder.decodeBool("completelyReplaceMask");
    v.placement = coder.decodeInt32("placement");
    v.pathTraverseMode = coder.decodeInt32("pathTraverseMode");
    v.blendMode = coder.decodeInt32("blendMode");
    v.rotationRandomSeed = coder.decodeInt64("rotationRandomSeed");
    v.sizeRandomSeed = coder.decodeInt64("sizeRandomSeed");
    v.hueRandomSeed = coder.decodeInt64("hueRandomSeed");
    v.distanceRandomSeed = coder.decodeInt64("distanceRandomSeed");
    v = sanitized(v);
    // Stored whole in one edit, so a pass sees either the old values or the complete decoded set.
    m_values.edit([&](Values& stored) { stored = v; });
}

// --- The walk ----------------------------------------------------------------------------------

std::vector<MNBaseEmbeddedDocumentFilter::CopyPlacement> MNEmbeddedDocumentBorderFilter::walkPlacements(
    const Values& v, const std::shared_ptr<MNPathDescriptor>& outline, platform::Size design, double k)
{
    std::vector<CopyPlacement> placements;
    const double aspect = design.height / design.width;
    const bool traverseKnown = v.pathTraverseMode == kTraverseOnlyContours || v.pathTraverseMode == kTraverseOnlyHoles
        || v.pathTraverseMode == kTraverseAll;
    // A design without width makes the aspect infinite or not a number, and both are turned away
    // here. Writing the tests as "not greater than zero" also catches values that are not numbers.
    if (!outline || !(v.distance > 0) || !(aspect > 0) || !std::isfinite(aspect) || !traverseKnown)
        return placements;
    const auto path = outline->createPathRefWithStrockedElementsAsPath();
    if (!path)
        return placements;
    // A thirtieth of the spacing, or coarser when the outline would give too many segments.
    double threshold = v.distance / 30;
    // The length serves only to pick the step. At distance 1 the step is 1/30, so an outline
    // 100000 long would need 3000000 segments; the limit of 2000000 raises the step to 0.05. A
    // length that is not finite leaves the step alone.
    const double length = outlineLength(*path);
    if (std::isfinite(length) && length / threshold > kMaximumWalkedSegments)
        threshold = length / kMaximumWalkedSegments;
    auto iterator = MNPathDescriptorStructuredIterator::create(*path);
    iterator->setDeltaLengthThresholdForSubdivision(threshold);

    // These counters live outside the callback, which is what carries the spacing over from one
    // run to the next.
    double travelled = 0;
    double target = 0;
    std::int64_t n = 0;
    const bool contours = v.pathTraverseMode != kTraverseOnlyHoles;
    const bool holes = v.pathTraverseMode != kTraverseOnlyContours;
    iterator->setLineToPoint([&](platform::Point point, platform::Point previous, platform::Point, std::int64_t, std::int64_t,
                                 double, double segment, const MNPathDescriptorStructuredIterator::RunPointer& run) {
        // Type 1 marks a hole; a segment without a run counts as contour.
        const bool hole = run && run->type() == 1;
        // Leaves before travelled grows, so skipped runs use up none of the spacing.
        if (hole ? !holes : !contours)
            return;
        // travelled is the distance to the start of this segment. At distance 30 without
        // randomness, and with segments 1 long, copies fall at 0, 30 and 60; the first accepted
        // segment gets one at once because both counters are 0. A segment takes at most one copy,
        // however close the targets lie.
        if (travelled < target) {
            travelled += segment;
            return;
        }
        // The limit counts copies actually kept, not indices used up by ones that were too small.
        if (std::int64_t(placements.size()) >= kMaximumCopies) {
            travelled += segment;
            return;
        }
        // The start of the segment, since travelled does not include this segment yet.
        platform::Point centre = previous;
        const double dx = point.x - previous.x, dy = point.y - previous.y;
        const double along = std::hypot(dx, dy);
        // A segment without length has no normal: the copy stays on the outline.
        if (v.offset != 0 && along > 0) {
            // Shifts along the normal (-dy, dx) of unit length. For a segment running along
            // positive x, an offset of 5 at scaling 1 adds 5 to y; a negative offset goes to the
            // other side.
            centre.x += v.offset * k * -dy / along;
            centre.y += v.offset * k * dx / along;
        }
        // Size randomness 0 gives a factor of 1; 0.5 gives 0.525 to 1.475. Even at full randomness
        // the factor stays at 0.05 or more, so the draw alone cannot bring a copy to nothing.
        const double f = (1 - v.sizeRandomness + 2 * v.sizeRandomness * r(v.sizeRandomSeed, n)) * 0.95 + 0.05;
        const double w = v.size * f * k;
        const double h = w * aspect;
        // The angle spreads evenly to both sides: randomness 0.5 and a draw of 0.75 give a quarter
        // of pi. The index goes along with the placement, and since left-out copies use theirs up
        // too, changing the size does not shift the draws of the others.
        if (w > kSmallestCopy && h > kSmallestCopy)
            placements.push_back({n, centre, w, h, v.rotationRandomness * kPi * (2 * r(v.rotationRandomSeed, n) - 1)});
        // Randomness only shortens the gap: distance 30, randomness 0.5 and a draw of 0.2 give 18,
        // within a range of 15 to 30. Adding to the target rather than to travelled keeps the
        // overshoot of one copy from building up over the next.
        target += v.distance * (1 - v.distanceRandomness + v.distanceRandomness * r(v.distanceRandomSeed, n));
        ++n;
        travelled += segment;
    });
    // The callback holds references to the locals above, so the whole walk has to finish before
    // this function returns.
    iterator->iterate();
    iterator->teardown();
    return placements;
}

void MNEmbeddedDocumentBorderFilter::prepareObjectsContainerToUseForSecondaryCompositorForObjectRepresentationInPrimaryCompositor(
    SecondaryRendering& rendering, const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double,
    MNCompositor& compositor, bool, bool, std::int32_t, PlaneList& planesToRepresent)
{
    const Values v = sanitized(values());
    const auto design = designSnapshot();
    PlaneList planes;
    // Besides the outline this fills planes, the object's own planes, which showCopies needs when
    // the copies replace them.
    const auto outline = outlineOfObjectPlanes(representation, compositor, planes);
    // Without an outline, spacing or usable design, the canvas of an earlier pass is dropped so
    // that its copies do not linger. planesToRepresent stays as it came in, even when the values
    // ask for replacement.
    if (!outline || !(v.distance > 0) || !isUsable(design)) {
        discardCopies(rendering);
        return;
    }
    const MNBaseObject* object = representation->object().get();
    showCopies(rendering, design, walkPlacements(v, outline, design->size, MNFilterParameterSupport::effectsScalingOf(object)),
               v, planes, planesToRepresent);
}
