/*
 * Draws one branch for each decoration stop that the base class reports. The stop's count picks
 * the random direction, width and length; then a stretch of the outline beside the stop becomes
 * the foot, and three curves lead from it to the tip and back. A stop adds nothing when the branch
 * would point too far inward or the outline offers too little room for the foot. One parameter
 * table serves both the class registration and the base's access to the values.
 */
#include "core/filters/paths/MNBranchesPathGeneratorFilter.h"

#include "core/filters/paths/MNDecorationVectorMath.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"

#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using Filter = MNBranchesPathGeneratorFilter;
using Values = MNOuterPathDecorationValues;
using platform::Point;
using namespace MNDecorationVectorMath;

namespace {

using Kind = MNBaseOuterPathDecorationPathGeneratorFilter::Kind;

// Each entry ties an archive key to a field of the shared values. The seeds are integers with a
// kind of their own and carry neither a label nor a range.
constexpr MNBaseOuterPathDecorationPathGeneratorFilter::Parameter kParameters[] = {
    {.key = "branchLength", .number = &Values::branchLength, .textKey = "_BranchLength", .minimum = 10,
     .maximum = 150, .length = true},
    {.key = "branchLengthRandomnessFactor", .number = &Values::branchLengthRandomnessFactor,
     .textKey = "_BranchLengthRandomness", .minimum = 0, .maximum = 1},
    {.key = "branchWidth", .number = &Values::branchWidth, .textKey = "_BranchWidth", .minimum = 1, .maximum = 30,
     .length = true, .spacing = true},
    {.key = "branchWidthRandomnessFactor", .number = &Values::branchWidthRandomnessFactor,
     .textKey = "_BranchWidthRandomness", .minimum = 0, .maximum = 1},
    {.key = "branchDirection", .number = &Values::branchDirection, .textKey = "_BranchDirection", .minimum = -180,
     .maximum = 180, .spacing = true},
    {.key = "branchDirectionRandomnessFactor", .number = &Values::branchDirectionRandomnessFactor,
     .textKey = "_BranchDirectionRandomness", .minimum = 0, .maximum = 1},
    {.key = "branchDirectionRandomizeSeed", .kind = Kind::Seed, .integer = &Values::branchDirectionRandomizeSeed},
    {.key = "branchWidthRandomnessSeed", .kind = Kind::Seed, .integer = &Values::branchWidthRandomnessSeed},
    {.key = "branchLengthRandomnessSeed", .kind = Kind::Seed, .integer = &Values::branchLengthRandomnessSeed},
};

// cos(110 degrees): a direction farther than this from the outline's normal grows no branch.
const double kLargestAngleCosine = std::cos(110.0 * std::numbers::pi / 180.0);

// Returns a multiplier that only ever shrinks, given random values from 0 to 1: factor 0.4 spans
// 0.6 to 1, and a random value of 0.5 gives 0.8. A factor of 0 gives 1 and skips the random
// lookup.
double randomShare(double factor, std::int64_t seed, std::int64_t index)
{
    const double r = factor != 0 ? MNBaseOuterPathDecorationPathGeneratorFilter::randomValue(seed, index) : 0.0;
    return 1.0 - factor + r * factor;
}

} // namespace

const platform::ClassInfo& Filter::classInfo()
{
    static const platform::ClassInfo& info = registerMemberClass<Filter>(
        "MNBranchesPathGeneratorFilter", MNBaseOuterPathDecorationPathGeneratorFilter::classInfo(), kParameters);
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBranchesPathGeneratorFilter)

std::span<const Filter::Parameter> Filter::memberParameters() const
{
    return kParameters;
}

// The sized defaults are worked out first, then all values are stored in one go. The seeds are
// left as they are.
void Filter::storeMemberDefaultsForObject(const MNBaseObject* object)
{
    const double length = sizedDefault(75, 10, 150, object);
    const double width = sizedDefault(5, 1, 30, object);
    storeValues([&](Values& v) {
        v.branchLength = length;
        v.branchLengthRandomnessFactor = 0.4;
        v.branchWidth = width;
        v.branchWidthRandomnessFactor = 0.4;
        v.branchDirection = 0;
        v.branchDirectionRandomnessFactor = 0.3;
    });
}

double Filter::defaultDistanceOnPathInObject(const MNBaseObject* object) const
{
    return sizedDefault(20, minimumDistanceOnPath(), 100, object);
}

void Filter::
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, Point point, std::int64_t previousIndex, std::int64_t, double lengthFromPrevious,
        double, Point up, const Run& run, std::int64_t count, const DecorationPass& pass) const
{
    const Values& v = pass.values;
    const double s = pass.effectsScaling;
    const double rDirection =
        v.branchDirectionRandomnessFactor != 0 ? randomValue(v.branchDirectionRandomizeSeed, count) : 0.0;
    // Blends the set direction with a random one between -180 and 180 degrees. Direction 90,
    // factor 0.3 and a random value of 0.5 give 90 + 0.3 * (0 - 90) = 63; factor 1 ignores the set
    // direction.
    const double angle = v.branchDirection + v.branchDirectionRandomnessFactor * (360.0 * rDirection - 180.0 - v.branchDirection);
    const Point direction = rotatedVector(Point(0, 1), angle);
    if (dot(direction, up) < kLargestAngleCosine)
        return;
    const double width = v.branchWidth * randomShare(v.branchWidthRandomnessFactor, v.branchWidthRandomnessSeed, count) * s;
    const double length =
        v.branchLength * randomShare(v.branchLengthRandomnessFactor, v.branchLengthRandomnessSeed, count) * s;

    // The up vector turned by a quarter, so up (0, 1) gives (1, 0). The branch leans along it or
    // against it; a direction straight along up counts as against.
    const Point walk(up.y, -up.x);
    const bool forward = dot(direction, walk) > 0;
    const Point lean = forward ? walk : -walk;
    // The stretch runs away from the side the branch leans to.
    const double travel = std::min(4.0 * width - lengthFromPrevious, pass.runLength);
    if (!(travel > 0))
        return;
    // A negative length walks the contour backwards, and the start index moves on by one to match
    // that direction.
    const auto stretch = forward ? run.contourPathFromPointAtIndexLengthToTravel(previousIndex + 1, -travel)
                                 : run.contourPathFromPointAtIndexLengthToTravel(previousIndex, travel);
    const std::int64_t uncut = stretch ? stretch->count() : 0;
    // Stops the foot at a sharp corner, as it could not follow one smoothly. The count before the
    // cut is kept to scale the root below.
    const auto cut = cutOfPointsInStructArrayIfAngleChangesMoreThan(stretch, 45.0);
    const std::int64_t n = cut ? cut->count() : 0;
    // Two points are the least that give an end direction; the taper below also divides by n - 1.
    if (n < 2)
        return;
    const Point* p = cut->itemsAs<Point>();
    const Point last = p[n - 1];
    const Point toPrevious = p[n - 2] - last;
    const double gap = singleLength(toPrevious);
    // Unit vector from the end of the foot back along it. If the last two points coincide it
    // becomes zero instead of dividing by zero.
    const Point q = (1.0 / (gap != 0 ? gap : 1.0)) * toPrevious;

    std::vector<Point> moved(static_cast<std::size_t>(n));
    double movedLength = 0;
    for (std::int64_t j = 0; j < n; ++j) {
        const double taper = 1.0 - double(j) / double(n - 1);
        // Shifts the foot against up, by half a width at its start and fading to nothing at its
        // end. With five points and width 5 the second point moves by 1.875.
        moved[std::size_t(j)] = p[j] - (taper * 0.5 * width) * up;
        if (j > 0)
            movedLength += singleLength(moved[std::size_t(j)] - moved[std::size_t(j - 1)]);
    }
    // A foot much shorter than the branch is wide would give a distorted shape.
    if (movedLength < 0.75 * width)
        return;
    const Point first = moved.front();
    const Point end = moved.back();
    // The root lies one width out along up and is also moved towards the end of the foot. A cut
    // that kept 3 of 6 points halves that second shift, in step with the shorter foot.
    const Point root = first + width * up - (double(n) / double(uncut) * width) * q;
    // With up and direction both (0, 1), lean (-1, 0) and length 100 the tip lies at (-50, 75)
    // from the stop.
    const Point tip = point + length * (0.25 * up + 0.5 * direction) + (0.5 * length) * lean;

    platform::MutablePath branch;
    // The foot is moved one more up vector inwards, so that it overlaps the object rather than
    // just touching it.
    branch.moveTo(first - up);
    for (std::int64_t j = 1; j < n; ++j)
        branch.lineTo(moved[std::size_t(j)] - up);
    // The first curve rounds from the end of the foot to the root, the second runs out to the tip,
    // and the third returns to the starting point and closes the shape.
    branch.cubicTo(end + (0.5 * width) * q, root - width * lean, root);
    branch.cubicTo(root + (0.4 * length) * lean, tip - (0.6 * length) * lean, tip);
    branch.cubicTo(tip - (0.6 * length) * lean, first + (0.4 * length) * lean, first - up);
    const platform::Path made = branch.path();
    // Branches leaning the two ways are built as mirror images and so wind in opposite directions.
    // Reversing one kind gives all the same winding, so overlapping branches do not cancel under a
    // nonzero fill.
    path.addPath(forward ? HVPathsHelper::reversePath(made) : made);
}
