/*
 * Packs shapes into a rectangle, keeps those that the outline accepts and turns them into coloured
 * planes. The virtual shape methods supply the size, position, fit and drawing of a shape, while
 * the code here runs the loop, the search for neighbours and the dealing into buckets. A pass
 * takes the stored values once, puts them through usableValues and hands that one copy down
 * through bucketing to packing. Creation, the seed setters, copying and decoding put seeds through
 * the random helper and store what it returns.
 */
#include "core/filters/paths/MNInnerRandomGeometryPathGenerationFilter.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/paths/MNInnerPlanePaint.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/Quadtree.h"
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
#include <limits>

using Packing = MNInnerRandomGeometryPathGenerationFilter;
using BasePlane = MNCompositorObjectRepresentationBasePlane;
using platform::Rect;

// The description is built at the first call and kept in a static, so later calls return the same
// object. The two colour property names are repeated as strings in the colour setters and the
// editor rows, so a renamed property has to change there as well.
const platform::ClassInfo& Packing::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Packing>("MNInnerRandomGeometryPathGenerationFilter",
                                        MNBaseInnerGeometryPathGenerationFilter::classInfo())
            .supportsSecureCoding()
            .factory({})
            .property("primaryColorHandle", &Packing::primaryColorHandle, &Packing::setPrimaryColorHandle)
            .property("secondaryColorHandle", &Packing::secondaryColorHandle, &Packing::setSecondaryColorHandle)
            .property("normalizedPositionsRandomSeed", &Packing::normalizedPositionsRandomSeed,
                      &Packing::setNormalizedPositionsRandomSeed)
            .property("normalizedSizeRandomSeed", &Packing::normalizedSizeRandomSeed, &Packing::setNormalizedSizeRandomSeed)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNInnerRandomGeometryPathGenerationFilter)

namespace {

namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using MNFilterParameterSupport::localized;

// Opaque magenta and opaque yellow, in the order red, green, blue, alpha.
constexpr Packing::Components kPrimary{1, 0, 1, 1};
constexpr Packing::Components kSecondary{1, 1, 0, 1};

// The result, not the argument, is the seed to store: a 0 passed in asks for a new seed, and only
// the returned number names the sequence that was set up.
std::int64_t positionsSeed(std::int64_t seed)
{
    return HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
        seed, Packing::kPositionsSequenceLength, HVRandomRange{0, 1}, false);
}

std::int64_t sizeSeed(std::int64_t seed)
{
    return HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
        seed, Packing::kSizeSequenceLength, HVRandomRange{0, 1}, false);
}

// The quadtree's own integer conversion: toward zero, saturated.
std::int32_t truncated(double v)
{
    // Narrowing to float first rounds as the float arguments handed to the tree do: 9999999.6
    // becomes 10000000 here, where truncating the double would give 9999999. The scan without a
    // tree needs the same rounding to find the same neighbours.
    const float f = float(v);
    if (std::isnan(f))
        return 0;
    // The literal rounds up to 2147483648 as a float, so this test catches every float too large
    // for the integer. Converting such a value would be undefined behaviour.
    if (f >= 2147483647.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (f <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(f);
}

// The corners of a record as integers. The far edges are truncated from the sum and not from the
// width alone: x 2.7 with width 3.5 gives left 2 and right 6, where 2 + 3 would give 5.
struct IntegerRect {
    std::int32_t left, top, right, bottom;
    explicit IntegerRect(const MNInnerGeometryRecord& r)
        : left(truncated(r.x)), top(truncated(r.y)), right(truncated(r.x + r.width)), bottom(truncated(r.y + r.height))
    {
    }
    // Shared edges count as meeting, so this is only a coarse first test. Shapes ending at 6.1 and
    // starting at 6.9 both get edge 6 and meet, and the sizing method then decides on the exact
    // numbers.
    bool meets(const IntegerRect& o) const
    {
        return left <= o.right && right >= o.left && top <= o.bottom && bottom >= o.top;
    }
};

// Ties the tree's memory to a scope, so each way out of the packing loop releases it. Copying is
// deleted because two owners would destroy the same tree.
struct QuadtreeOwner {
    Quadtree tree;
    QuadtreeOwner(std::int32_t width, std::int32_t height) { qt_create(&tree, width, height, 5, 10); }
    ~QuadtreeOwner() { qt_destroy(&tree); }
    QuadtreeOwner(const QuadtreeOwner&) = delete;
    QuadtreeOwner& operator=(const QuadtreeOwner&) = delete;
};

// Does the same for the list of query hits, which holds one integer per entry.
struct IntListOwner {
    IntList list;
    IntListOwner() { il_create(&list, 1); }
    ~IntListOwner() { il_destroy(&list); }
    IntListOwner(const IntListOwner&) = delete;
    IntListOwner& operator=(const IntListOwner&) = delete;
};

} // namespace

// --- Creation --------------------------------------------------------------------------------------

void Packing::adoptSeeds(Values& v)
{
    // Works in place on values that are still being edited or are a local copy, so readers of the
    // snapshot never see a seed that has not been through the helper.
    v.normalizedPositionsRandomSeed = positionsSeed(v.normalizedPositionsRandomSeed);
    v.normalizedSizeRandomSeed = sizeSeed(v.normalizedSizeRandomSeed);
}

// Copies and decoded filters stop after the base's part, because copy and initWithCoder fill in
// their seeds and colours themselves.
void Packing::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseInnerGeometryPathGenerationFilter::initForCopyOrDecoder(forCopyOrDecoder);
    if (forCopyOrDecoder)
        return;
    storeValues([](Values& v) { adoptSeeds(v); });
    installMissingColors();
}

void Packing::installMissingColors()
{
    MNTwoColorHandleFilter::installMissingColors(kPrimary, kSecondary);
}

void Packing::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseInnerGeometryPathGenerationFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    installMissingColors();
    storeValues([](Values& v) { adoptSeeds(v); });
}

// --- Parameters ------------------------------------------------------------------------------------

void Packing::setNumber(const char* key, double Values::*field, double value)
{
    const double old = values().get()->*field;
    // Both comparisons are false for an equal value and also for NaN, so neither is stored and
    // neither leads to a change record.
    if (!(value < old || value > old))
        return;
    // The two reported values have only float precision, but the restoring lambda holds the old
    // double and so brings back the exact number. It also keeps key as a bare pointer, so callers
    // must pass a string that outlives it, such as a literal.
    changeParameter<Packing>(
        key, platform::Value(float(old)), platform::Value(float(value)),
        [key, field, old](Packing& f) { f.setNumber(key, field, old); },
        [&] { storeValues([&](Values& p) { p.*field = value; }); });
}

void Packing::setNormalizedPositionsRandomSeed(std::int64_t seed)
{
    // The getter may afterwards return another number than the one set, as it does after setting
    // 0.
    const std::int64_t named = positionsSeed(seed);
    storeValues([&](Values& v) { v.normalizedPositionsRandomSeed = named; });
}

void Packing::setNormalizedSizeRandomSeed(std::int64_t seed)
{
    const std::int64_t named = sizeSeed(seed);
    storeValues([&](Values& v) { v.normalizedSizeRandomSeed = named; });
}

void Packing::setPrimaryColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    replaceColorHandle(firstColor(), handle, "primaryColorHandle", &Packing::setPrimaryColorHandle);
}

void Packing::setSecondaryColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    replaceColorHandle(secondColor(), handle, "secondaryColorHandle", &Packing::setSecondaryColorHandle);
}

// --- Packing ---------------------------------------------------------------------------------------

std::vector<Packing::Record> Packing::packedGeometryInBoundsOfSize(double width, double height, const Values& v,
                                                                    bool useQuadtree) const
{
    std::vector<Record> placed;
    // Besides empty and non-finite sizes this turns away extents whose conversion to 32-bit
    // integers below could overflow. The test is written as not greater than zero, so it covers
    // negative sizes too.
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0) ||
        width > kMaximumPackingExtent || height > kMaximumPackingExtent)
        return placed;
    const Rect bounds(0, 0, width, height);
    std::optional<QuadtreeOwner> tree;
    if (useQuadtree)
        tree.emplace(std::int32_t(width), std::int32_t(height));
    IntListOwner hits;
    std::vector<std::size_t> scanned;
    std::int64_t failures = 0;
    // The counter also rises for rejected candidates, so each attempt has its own number to draw
    // from. The number of placed shapes would stand still after a rejection and offer the same
    // candidate again. The loop ends when failures reaches 100, and one success sets it back to 0.
    for (std::int64_t counter = 0; std::int64_t(placed.size()) < kMaximumRecords && failures <= kMaximumFailures;
         ++counter) {
        auto record = newGeometryStructWithRandomnessCounter(counter, v);
        // An empty answer ends the packing for good. The default method gives just that, so a
        // class that doesn't override it places nothing.
        if (!record)
            break;
        // The index is the place the shape will take if accepted. It stays the same over a run of
        // rejections while the counter moves on.
        randomizePositionInGeometryStructWithGeometryIndexAndRandomnessCounterInBounds(
            *record, std::int64_t(placed.size()), counter, bounds, v);
        // No number that is not finite reaches the integer rectangles.
        if (!std::isfinite(record->x) || !std::isfinite(record->y) || !std::isfinite(record->width) ||
            !std::isfinite(record->height))
            break;
        bool accepted = true;
        // Each call may shrink the record further, so a later neighbour is tested against the size
        // the earlier ones left. One refusal settles the candidate, and both loops below stop on
        // it.
        const auto fits = [&](std::size_t other) {
            if (!sizeToFitGeometryStructToFitInBetweenOtherGeometryStruct(*record, placed[other], v))
                accepted = false;
            return accepted;
        };
        if (tree) {
            // The search runs once, with the candidate at its full size. Sizing only shrinks the
            // record, so these hits are enough for the smaller shape as well.
            qt_query(&tree->tree, &hits.list, float(record->x), float(record->y), float(record->x + record->width),
                     float(record->y + record->height), -1);
            // A hit is the index of an element inside the tree, not of a shape. Field 4 of that
            // element holds the number given to qt_insert, which is the index into placed.
            for (std::int32_t i = 0; i < il_size(&hits.list) && accepted; ++i)
                fits(std::size_t(il_get(&tree->tree.elts, il_get(&hits.list, i, 0), 4)));
        } else {
            const IntegerRect query(*record);
            for (std::size_t other = 0; other < placed.size() && accepted; ++other)
                if (IntegerRect(placed[other]).meets(query))
                    fits(other);
        }
        if (!accepted) {
            ++failures;
            continue;
        }
        // This has to come before push_back: the present size of placed is the index the record is
        // about to get. The rectangle stored is the one left after shrinking.
        if (tree)
            qt_insert(&tree->tree, std::int32_t(placed.size()), float(record->x), float(record->y),
                      float(record->x + record->width), float(record->y + record->height));
        placed.push_back(*record);
        failures = 0;
    }
    return placed;
}

std::vector<platform::MutablePath> Packing::bucketsForOutlineInBoundsOfSize(const platform::Path& outline, double width,
                                                                           double height, const Values& v) const
{
    std::vector<platform::MutablePath> buckets(kBucketCount);
    std::size_t kept = 0;
    for (const Record& record : packedGeometryInBoundsOfSize(width, height, v)) {
        if (!doesGeometryStructFitInCGPath(record, outline))
            continue;
        // Dealing goes by the count of kept shapes and not by placement order, so dropped shapes
        // leave no gaps. With 23 kept shapes, buckets 0 to 2 get three each and the other seven
        // get two.
        addGeometryStructToPathRef(record, buckets[kept % buckets.size()]);
        ++kept;
    }
    return buckets;
}

// --- Inner planes ----------------------------------------------------------------------------------

MNBasePathModifyingFilter::PlaneList Packing::
    innerPlanesFromCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList&, const PlaneList&, const RepresentationPointer& representation,
        const Rect& bounds, bool, bool contentIsDirty, std::int32_t, double)
{
    if (!representation)
        return {};
    // Both colours are taken before any plane is touched, and if either is missing the pass
    // returns no planes at all.
    const auto primary = firstColor().components();
    const auto secondary = secondColor().components();
    if (!primary || !secondary)
        return {};
    const Values v = usableValues(*values());
    const auto colorOf = [&](std::int64_t index) {
        return MNInnerPlanePaint::blendedBucketColor(*primary, *secondary, index, kBucketCount);
    };
    PlaneList planes;
    if (contentIsDirty) {
        platform::Path path;
        if (outline) {
            // The outline is shared with the caller and the transform changes a descriptor in
            // place, so a copy is moved. Packing works from 0, 0: with bounds starting at 40, 25
            // the copy moves by -40, -25, and setRect later gives the plane the real bounds.
            auto moved = platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(outline));
            if (bounds.origin.x != 0 || bounds.origin.y != 0)
                moved->transformPathWithAffineTransform(platform::transformMakeTranslation(-bounds.origin.x, -bounds.origin.y));
            if (auto flat = moved->createPathRefWithStrockedElementsAsPath())
                path = *flat;
        }
        // Without an outline the path is still empty here. Packing runs all the same, and the
        // shape's own fit test decides what is kept.
        const auto buckets = bucketsForOutlineInBoundsOfSize(path, bounds.size.width, bounds.size.height, v);
        std::int64_t k = 0;
        for (const auto& bucket : buckets) {
            // Here k counts planes made, so plane indexes run on without gaps, which the branch
            // for unchanged content relies on. With four kept shapes that each draw something,
            // four planes come out, coloured with steps 0 to 3 of ten, so the blend goes no
            // further than 3 / 9.
            if (bucket.isEmpty())
                continue;
            auto plane = foundOrMadeInnerPathPlane(representation, std::int32_t(k + kFirstInnerPlaneIndex),
                                                   BasePlane::kTypeFlagInnerPathGenerator, true);
            plane->setPathDescriptor(MNPathDescriptor::create(bucket.path()));
            MNInnerPlanePaint::paintPlaneWithColor(*representation, plane, colorOf(k));
            plane->setRect(bounds);
            planes.push_back(plane);
            ++k;
        }
    } else {
        // With unchanged content nothing is packed again. The planes of an earlier pass are looked
        // up by index, and the first one missing ends the search, since there may be fewer than
        // ten.
        for (std::int64_t k = 0; k < kBucketCount; ++k) {
            auto plane = foundOrMadeInnerPathPlane(representation, std::int32_t(k + kFirstInnerPlaneIndex), 0, false);
            if (!plane)
                break;
            plane->setRect(bounds);
            // Painting here as well lets a changed colour show without a new packing.
            MNInnerPlanePaint::paintPlaneWithColor(*representation, plane, colorOf(k));
            planes.push_back(plane);
        }
    }
    // The last step comes first in the returned list and bucket 0 last, while the plane indexes
    // keep the order of the buckets.
    std::reverse(planes.begin(), planes.end());
    return planes;
}

// --- Filter answers --------------------------------------------------------------------------------

platform::ValueArray Packing::propertyEditDictionaries() const
{
    // The base's rows stay in front and the two colour rows are appended. Each target key has to
    // be a property name registered in classInfo.
    auto rows = MNBaseInnerGeometryPathGenerationFilter::propertyEditDictionaries();
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "primaryColorHandle"},
        {Keys::kTextDescription, localized("_Color")},
        {Keys::kHasAdditionalSpacingToPrevious, true},
        {Keys::kOrder, platform::Value(std::int64_t(400))},
    });
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "secondaryColorHandle"},
        {Keys::kTextDescription, localized("_SecondaryColor")},
        {Keys::kOrder, platform::Value(std::int64_t(300))},
    });
    return rows;
}

// --- Archive, copy, teardown -----------------------------------------------------------------------

std::shared_ptr<platform::Object> Packing::copy() const
{
    auto made = std::static_pointer_cast<Packing>(MNBaseInnerGeometryPathGenerationFilter::copy());
    if (!made)
        return nullptr;
    made->copyColorsFrom(*this);
    // The seeds are adopted on a local copy and the whole set is stored in one edit, so the new
    // filter never shows values half copied.
    Values v = *values();
    adoptSeeds(v);
    made->storeValues([&](Values& p) { p = v; });
    return made;
}

void Packing::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseInnerGeometryPathGenerationFilter::encodeWithCoder(coder);
    // Seeds and member numbers are written from this one snapshot, so an edit during encoding
    // can't mix two states in the archive.
    const auto v = values();
    // A colour without a handle writes no key. The archive keys lack the Handle ending of the
    // property names, and initWithCoder reads them under exactly these strings.
    if (firstColor().handle())
        firstColor().encode(coder, "primaryColor");
    if (secondColor().handle())
        secondColor().encode(coder, "secondaryColor");
    coder.encodeInt64(v->normalizedPositionsRandomSeed, "normalizedPositionsRandomSeed");
    coder.encodeInt64(v->normalizedSizeRandomSeed, "normalizedSizeRandomSeed");
    encodeMemberValues(coder, *v);
}

void Packing::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseInnerGeometryPathGenerationFilter::initWithCoder(coder);
    firstColor().decode(coder, "primaryColor", selfAsHandleDelegate());
    secondColor().decode(coder, "secondaryColor", selfAsHandleDelegate());
    // Starts from the default sizes 1.5, 7 and 1, which remain unless decodeMemberValues
    // overwrites them. Everything is gathered in this local and stored once at the end, after the
    // seeds and ranges are settled.
    Values read;
    read.normalizedPositionsRandomSeed = coder.decodeInt64("normalizedPositionsRandomSeed");
    read.normalizedSizeRandomSeed = coder.decodeInt64("normalizedSizeRandomSeed");
    decodeMemberValues(coder, read);
    adoptSeeds(read);
    // A damaged or crafted file's numbers are held to the editors' ranges from the start.
    read = usableValues(read);
    storeValues([&](Values& p) { p = read; });
}
