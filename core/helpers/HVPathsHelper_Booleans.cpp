// Boolean operations, the containment tree and offsets on integer coordinates.

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/HelperLog.h"

#include <cmath>
#include <exception>

using platform::MutablePath;
using platform::Path;
using platform::PathElement;
using platform::PathElementType;
using platform::Point;

namespace {

// Room the offset needs on top of the input: integer arithmetic inside the clipper must not
// overflow, and the library refuses anything beyond about 4.6e18.
constexpr double kMaximumScaledMagnitude = 4.0e18;

bool isFinite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Both limits are inclusive. A NaN or an infinity fails the comparison as well, so callers that
// want to tell "too large" from "not a number" have to test isFinite first.
bool fitsGrid(Point p)
{
    return std::fabs(p.x) <= HVPathsHelper::kMaximumClipperCoordinate
        && std::fabs(p.y) <= HVPathsHelper::kMaximumClipperCoordinate;
}

// Rounds towards negative infinity instead of towards zero, which keeps grid cells the same width
// on both sides of the origin: a product of -0.5 becomes -1, not 0. The point must already have
// passed isFinite and fitsGrid, because casting a double outside the integer's range is undefined
// behaviour.
ClipperLib::IntPoint scaled(Point p)
{
    return ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::floor(p.x * HVPathsHelper::kClipperScale)),
                                static_cast<ClipperLib::cInt>(std::floor(p.y * HVPathsHelper::kClipperScale)));
}

// Converts a whole path, or nothing when a coordinate lies off the integer grid (the
// callback alone cannot refuse a path as a whole).
bool convert(const Path& path, ClipperLib::Paths& out)
{
    // Check first, so that a refused path appends nothing.
    bool tooLarge = false;
    path.forEachElement([&](const PathElement& element) {
        if (element.type == PathElementType::Move || element.type == PathElementType::Line) {
            // Only finite points can refuse the path. A NaN or infinite point is left for the
            // callback, which drops that point and keeps the rest.
            if (isFinite(element.points[0]) && !fitsGrid(element.points[0]))
                tooLarge = true;
        }
    });
    if (tooLarge)
        return false;
    Clipper2PathConversionContext context;
    context.paths = &out;
    // Starts as true so that a path beginning with a line still opens a contour; the callback
    // would otherwise call back() on an empty list.
    context.startNewPath = true;
    path.apply(&context, addClipper2PathPointsApplyFunc);
    return true;
}

enum class Operation { Intersection, Union, Difference, ExclusiveOr };

ClipperLib::ClipType clipTypeFor(Operation operation)
{
    switch (operation) {
    case Operation::Intersection:
        return ClipperLib::ctIntersection;
    case Operation::Union:
        return ClipperLib::ctUnion;
    case Operation::Difference:
        return ClipperLib::ctDifference;
    case Operation::ExclusiveOr:
        return ClipperLib::ctXor;
    }
    return ClipperLib::ctUnion;
}

// Gives an empty path when an operand is refused, when the clipper reports failure and when it
// throws, so a caller cannot tell these from a truly empty result. A union with one off-grid
// operand is therefore empty, not the other operand.
Path runBoolean(Operation operation, const Path& a, const Path& b)
{
    ClipperLib::Paths subjects;
    ClipperLib::Paths clips;
    if (!convert(a, subjects) || !convert(b, clips))
        return Path();
    ClipperLib::Paths solution;
    try {
        ClipperLib::Clipper clipper;
        // Collinear vertices are kept: later walks count on seeing the clipper's every vertex.
        clipper.PreserveCollinear(true);
        // The last argument marks the contours as closed, so a subpath without a Close element
        // still bounds an area.
        clipper.AddPaths(subjects, ClipperLib::ptSubject, true);
        clipper.AddPaths(clips, ClipperLib::ptClip, true);
        // With the non-zero rule a hole must wind against its surrounding contour; an inner
        // contour with the same winding is simply filled.
        if (!clipper.Execute(clipTypeFor(operation), solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
            return Path();
    } catch (const std::exception&) {
        return Path();
    }
    return HVPathsHelper::cgPathRefFromClipper2Path(solution);
}

// Mode 1 and every value not listed, negative ones included, give round joins.
ClipperLib::JoinType joinTypeFor(std::int32_t joinMode)
{
    switch (joinMode) {
    case 0:
        return ClipperLib::jtSquare;
    case 2:
        return ClipperLib::jtMiter;
    default:
        return ClipperLib::jtRound;
    }
}

} // namespace

void addClipper2PathPointsApplyFunc(void* info, const PathElement& element)
{
    auto* context = static_cast<Clipper2PathConversionContext*>(info);
    switch (element.type) {
    case PathElementType::Move:
    case PathElementType::Line: {
        const Point p = element.points[0];
        // Non-finite or off-grid points have no integer form: the point is dropped, as the
        // flattener drops elements it cannot use.
        if (!isFinite(p) || !fitsGrid(p))
            return;
        // The flag is cleared only once a point is accepted, so a Close followed by nothing usable
        // leaves no empty contour behind.
        if (context->startNewPath || element.type == PathElementType::Move) {
            context->paths->emplace_back();
            context->startNewPath = false;
        }
        const ClipperLib::IntPoint q = scaled(p);
        ClipperLib::Path& target = context->paths->back();
        // Compares after scaling, so different points that land in the same grid cell collapse
        // into one. Only neighbours are compared: a last point equal to the contour's first one
        // stays.
        if (target.empty() || !(target.back() == q))
            target.push_back(q);
        return;
    }
    // Nothing is appended here, as the contours are handed to the clipper as closed anyway.
    case PathElementType::Close:
        context->startNewPath = true;
        return;
    // Curves add no points, so the input has to be flattened first; otherwise the contour runs
    // straight on to the next line's point.
    case PathElementType::Quad:
    case PathElementType::Cubic:
        HelperLog::systemLog("UNHANDLED PATH POINT TYPE IN addClipperPathPointsApplyFunc");
        return;
    }
}

// The tree owns its nodes, so node pointers taken from it must not outlive the PolyTreePointer.
void PolyTreeDeleter::operator()(ClipperLib::PolyTree* tree) const
{
    delete tree;
}

Path HVPathsHelper::pathRefByAddingPathToPath(const Path& a, const Path& b)
{
    return runBoolean(Operation::Union, a, b);
}

// Keeps the part of a that lies outside b, so unlike in the other three operations the order of
// the arguments matters.
Path HVPathsHelper::pathRefBySubstractingPathFromPath(const Path& a, const Path& b)
{
    return runBoolean(Operation::Difference, a, b);
}

Path HVPathsHelper::pathRefByIntersectingPathWithPath(const Path& a, const Path& b)
{
    return runBoolean(Operation::Intersection, a, b);
}

Path HVPathsHelper::pathRefByXORPathWithPath(const Path& a, const Path& b)
{
    return runBoolean(Operation::ExclusiveOr, a, b);
}

Path HVPathsHelper::cgPathRefFromClipper2Path(const ClipperLib::Paths& paths)
{
    MutablePath result;
    std::size_t total = 0;
    // A contour of n points needs one move, n - 1 lines and a close: 4 points make 5 elements.
    // Empty and single-point contours need fewer, so the total is an upper bound.
    for (const auto& contour : paths)
        total += contour.size() + 1;
    result.reserve(total);
    for (const auto& contour : paths) {
        if (contour.empty())
            continue;
        result.moveTo(Point(static_cast<double>(contour[0].X) * kClipperUnscale,
                            static_cast<double>(contour[0].Y) * kClipperUnscale));
        for (std::size_t i = 1; i < contour.size(); ++i) {
            result.lineTo(Point(static_cast<double>(contour[i].X) * kClipperUnscale,
                                static_cast<double>(contour[i].Y) * kClipperUnscale));
        }
        // A single point stays a bare move without a close.
        if (contour.size() >= 2)
            result.close();
    }
    return result.path();
}

// The returned pointer is never null; after a failure it holds an empty tree, so callers should
// check for children and not for null.
PolyTreePointer HVPathsHelper::polyTree2FromPaths(const ClipperLib::Paths& paths)
{
    PolyTreePointer tree(new ClipperLib::PolyTree);
    bool succeeded = false;
    try {
        ClipperLib::Clipper clipper;
        clipper.PreserveCollinear(true);
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        // There are no clip paths, so the exclusive-or yields the subjects' own non-zero area,
        // with overlaps resolved and holes nested under their outer contours.
        succeeded = clipper.Execute(ClipperLib::ctXor, *tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const std::exception&) {
        succeeded = false;
    }
    if (!succeeded) {
        // A run that stopped midway may have left nodes behind.
        tree->Clear();
        HelperLog::logFromObject("HVPathsHelper", 0,
                                 "Polytree Error \u2013 normally means very small path below resolution of integer multiply");
    }
    return tree;
}

// Appends to whatever paths already holds. On false, paths is unchanged.
bool HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(ClipperLib::Paths& paths, const Path& path)
{
    return convert(path, paths);
}

Path HVPathsHelper::cgPathRefFromClipper2OldPath(const ClipperLib::Paths& paths)
{
    return cgPathRefFromClipper2Path(paths);
}

// The contours are already in scaled integers while delta is in path units. A positive delta grows
// outer contours and a negative one shrinks them. A delta that is not finite, a result that could
// leave the integer range and an exception all give an empty list.
ClipperLib::Paths HVPathsHelper::offsetClipper2OldPathsByDeltaWithPathJoinMode(const ClipperLib::Paths& paths,
                                                                               double delta, std::int32_t joinMode)
{
    ClipperLib::Paths solution;
    if (!std::isfinite(delta))
        return solution;
    const double scaledDelta = delta * kClipperScale;
    double largest = 0;
    for (const auto& contour : paths) {
        for (const auto& point : contour)
            largest = std::fmax(largest, std::fmax(std::fabs(static_cast<double>(point.X)),
                                                   std::fabs(static_cast<double>(point.Y))));
    }
    // Miter joins reach up to twice the delta from the corner.
    if (largest + 2 * std::fabs(scaledDelta) > kMaximumScaledMagnitude)
        return solution;
    try {
        // The miter limit of 2 is what the factor 2 in the range check relies on: with a delta of
        // 5, a miter tip lies at most 10 from its corner. Raising one means raising the other. An
        // arc tolerance of 0 selects the library's default.
        ClipperLib::ClipperOffset offset(2.0, 0.0);
        offset.AddPaths(paths, joinTypeFor(joinMode), ClipperLib::etClosedPolygon);
        offset.Execute(solution, scaledDelta);
    } catch (const std::exception&) {
        solution.clear();
    }
    return solution;
}

// The path must be flat, since the conversion leaves curves out. An empty result can mean a
// refused path, a failed offset or a shape shrunk away.
Path HVPathsHelper::offsetPathByDeltaWithPathJoinMode(const Path& path, double delta, std::int32_t joinMode)
{
    ClipperLib::Paths paths;
    if (!fillClipper2OldPathsFromFlattenedCGPath(paths, path))
        return Path();
    return cgPathRefFromClipper2OldPath(offsetClipper2OldPathsByDeltaWithPathJoinMode(paths, delta, joinMode));
}
