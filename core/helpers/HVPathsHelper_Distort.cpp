// Point mappings of the path distorters and the walk that applies one to a path.
//
// A mapping reads its parameters from an info dictionary. The walk reads them once into a
// plain record and then maps every point with a function from the fixed table below, so a
// long outline costs one table lookup and one parse, not one per point. The single-point
// callbacks of the class do the same parse for one point and give the same results.
//
// Notation: (x, y) the point, (bx, by, bw, bh) the frame "bounds", u = (x - bx) / bw and
// v = (y - by) / bh (0 at the frame's minimum, 1 at its maximum), S the "strength". Numbers
// the formulas read as floats are rounded to single precision first.

#include "core/helpers/HVPathsHelper.h"

#include "core/helpers/HelperLog.h"

#include <cmath>
#include <string>

using platform::Path;
using platform::PathElement;
using platform::PathElementType;
using platform::Point;
using platform::Rect;
using platform::Value;
using platform::ValueDictionary;

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

struct DistortParameters
{
    double bx = 0, by = 0, bw = 0, bh = 0;
    // Single-precision reads widened.
    double strengthFloat = 0;
    // Double-precision reads (the wave's).
    double strength = 0, length = 0, phase = 0;
    double angle = 0, width = 0;
    double verticalStrength = 0, horizontalStrength = 0;
    std::int32_t direction = 0, side = 0, edge = 0;
    bool inverted = false;
};

double numberAt(const ValueDictionary& info, const char* key)
{
    const auto found = info.find(key);
    return found == info.end() ? 0.0 : found->second.doubleValue();
}

double floatAt(const ValueDictionary& info, const char* key)
{
    return double(float(numberAt(info, key)));
}

std::int32_t integerAt(const ValueDictionary& info, const char* key)
{
    const auto found = info.find(key);
    return found == info.end() ? 0 : found->second.int32Value();
}

bool boolAt(const ValueDictionary& info, const char* key)
{
    const auto found = info.find(key);
    return found != info.end() && found->second.boolValue();
}

DistortParameters parse(const ValueDictionary& info)
{
    DistortParameters p;
    if (const auto found = info.find("bounds"); found != info.end())
        if (const Rect* bounds = found->second.asRect()) {
            p.bx = bounds->origin.x;
            p.by = bounds->origin.y;
            p.bw = bounds->size.width;
            p.bh = bounds->size.height;
        }
    p.strengthFloat = floatAt(info, "strength");
    p.strength = numberAt(info, "strength");
    p.length = numberAt(info, "length");
    p.phase = numberAt(info, "phase");
    p.angle = floatAt(info, "angle");
    p.width = floatAt(info, "width");
    p.verticalStrength = floatAt(info, "verticalStrength");
    p.horizontalStrength = floatAt(info, "horizontalStrength");
    p.direction = integerAt(info, "direction");
    p.side = integerAt(info, "side");
    p.edge = integerAt(info, "edge");
    p.inverted = boolAt(info, "inverted");
    return p;
}

// A frame the formulas cannot divide by leaves points where they are.
bool frameIsUsable(const DistortParameters& p)
{
    return std::isfinite(p.bx) && std::isfinite(p.by) && std::isfinite(p.bw) && std::isfinite(p.bh) &&
           p.bw != 0 && p.bh != 0;
}

double uOf(const DistortParameters& p, Point point)
{
    return (point.x - p.bx) / p.bw;
}

double vOf(const DistortParameters& p, Point point)
{
    return (point.y - p.by) / p.bh;
}

// Direction 1 (horizontal) waves the outline up and down along x; otherwise left and right
// along y. The sine is taken in single precision.
Point wave(const DistortParameters& p, Point point)
{
    const bool horizontal = p.direction == 1;
    const double t = horizontal ? uOf(p, point) : vOf(p, point);
    const double a = p.phase * kTwoPi + (t - 0.5) * (p.length * 10);
    const double s = double(std::sin(float(a)));
    if (horizontal)
        point.y += p.strength * s;
    else
        point.x += p.strength * s;
    return point;
}

// Bends the frame into an arc of `angle` degrees around a centre `width` below the frame (above
// it when inverted); each point keeps its distance from the centre.
Point circle(const DistortParameters& p, Point point)
{
    double theta = (point.x - p.bx) * p.angle / p.bw - p.angle * 0.5;
    const double cx = p.bx + p.bw * 0.5;
    const double cy = p.inverted ? p.by + p.bh + p.width : p.by - p.width;
    if (theta == 0)
        return Point(cx, point.y);
    if (p.inverted)
        theta = -theta;
    const double r = point.y - cy;
    const double phi = theta * kPi / 180.0;
    return Point(cx + r * std::sin(phi), cy + r * std::cos(phi));
}

// Lifts the middle by S times the height: sin^2(pi u).
Point bridge(const DistortParameters& p, Point point)
{
    const double w = 0.5 + 0.5 * std::sin(kTwoPi * uOf(p, point) + 4.71238898038469);
    point.y += p.strengthFloat * p.bh * w;
    return point;
}

// Swells the middle away from the centre line: direction 1 vertically, otherwise horizontally.
Point barrel(const DistortParameters& p, Point point)
{
    const double s = p.strengthFloat;
    if (p.direction == 1) {
        const double c = p.by + p.bh / 2;
        const double t = 2 * uOf(p, point) - 1;
        point.y = c + (point.y - c) * (1 + s * (1 - t * t));
    } else {
        const double c = p.bx + p.bw / 2;
        const double t = 2 * vOf(p, point) - 1;
        point.x = c + (point.x - c) * (1 + s * (1 - t * t));
    }
    return point;
}

// Swells one side away from the opposite edge: 0 from the minimum y, 1 from the maximum y,
// 2 from the maximum x, 3 from the minimum x.
Point sideBarrel(const DistortParameters& p, Point point)
{
    const double s = p.strengthFloat;
    if (p.side == 0 || p.side == 1) {
        const double e = p.side == 0 ? p.by : p.by + p.bh;
        const double t = 2 * uOf(p, point) - 1;
        point.y = e + (point.y - e) * (1 + s * (1 - t * t));
    } else {
        const double e = p.side == 2 ? p.bx + p.bw : p.bx;
        const double t = 2 * vOf(p, point) - 1;
        point.x = e + (point.x - e) * (1 + s * (1 - t * t));
    }
    return point;
}

// Pulls the left and right ends towards the centre line, over the width fraction H at each end.
Point diamond(const DistortParameters& p, Point point)
{
    const double h = p.horizontalStrength;
    const double q = 2 * uOf(p, point);
    double k = 1;
    if (q < h)
        k = q / h;
    else if (q > 2 - h)
        k = (2 - q) / h;
    const double c = p.by + p.bh / 2;
    point.y += p.verticalStrength * (point.y - c) * (k - 1);
    return point;
}

// Pulls one corner towards the opposite horizontal edge: 0 top left, 1 top right, 2 bottom
// left, 3 bottom right (as the user sees them, y up).
Point edgePinch(const DistortParameters& p, Point point)
{
    const double u = uOf(p, point);
    const double t = (p.edge == 0 || p.edge == 2) ? 1 - u : u;
    const double e = (p.edge == 2 || p.edge == 3) ? p.by + p.bh : p.by;
    point.y += t * (e - point.y) * p.strengthFloat;
    return point;
}

// Narrows one side towards the centre line: sides 2 and 3 vertically, the others horizontally.
Point pinch(const DistortParameters& p, Point point)
{
    const double s = p.strengthFloat;
    if (p.side == 2 || p.side == 3) {
        const double u = uOf(p, point);
        const double t = p.side == 2 ? u : 1 - u;
        point.y += s * (p.by + p.bh / 2 - point.y) * t;
    } else {
        const double v = vOf(p, point);
        const double t = p.side == 1 ? 1 - v : v;
        point.x += s * (p.bx + p.bw / 2 - point.x) * t;
    }
    return point;
}

// A tent (or, inverted, a valley) over one side.
Point roofWithShape(const DistortParameters& p, Point point, bool inverted)
{
    const double s = p.strengthFloat;
    const bool horizontalSide = p.side == 0 || p.side == 1;
    const double g = 2 * (horizontalSide ? uOf(p, point) : vOf(p, point));
    const double shaped = inverted ? std::fabs(g - 1) : (g > 1 ? 2 - g : g);
    const double f = shaped * s + 1 - s;
    if (horizontalSide) {
        const double e = p.side == 0 ? p.by : p.by + p.bh;
        point.y = (point.y - e) * f + e;
    } else {
        const double e = p.side == 3 ? p.bx : p.bx + p.bw;
        point.x = (point.x - e) * f + e;
    }
    return point;
}

Point roof(const DistortParameters& p, Point point)
{
    return roofWithShape(p, point, false);
}

Point invertedRoof(const DistortParameters& p, Point point)
{
    return roofWithShape(p, point, true);
}

// Slants the frame: sides 2 and 3 move points vertically by up to S times the width, the
// others horizontally by up to S times the height.
Point sheer(const DistortParameters& p, Point point)
{
    const double s = p.strengthFloat;
    if (p.side == 2 || p.side == 3) {
        const double u = uOf(p, point);
        const double t = p.side == 2 ? u : 1 - u;
        point.y += p.bw * s * t;
    } else {
        const double v = vOf(p, point);
        const double t = p.side == 1 ? 1 - v : v;
        point.x += p.bh * s * t;
    }
    return point;
}

using Mapping = Point (*)(const DistortParameters&, Point);

struct CallbackEntry
{
    std::string_view name;
    Mapping mapping;
};

// The only mappings a walk can run: a name from anywhere else selects nothing.
constexpr CallbackEntry kCallbacks[] = {
    {"waveCallbackFunctionForPoint", wave},
    {"circleCallbackFunctionForPoint", circle},
    {"bridgeCallbackFunctionForPoint", bridge},
    {"barrelCallbackFunctionForPoint", barrel},
    {"sideBarrelCallbackFunctionForPoint", sideBarrel},
    {"diamondCallbackFunctionForPoint", diamond},
    {"trapezoidEdgePinchCallbackFunctionForPoint", edgePinch},
    {"trapezoidPinchCallbackFunctionForPoint", pinch},
    {"roofCallbackFunctionForPoint", roof},
    {"invertedRoofCallbackFunctionForPoint", invertedRoof},
    {"sheerCallbackFunctionForPoint", sheer},
};

Mapping mappingNamed(std::string_view name)
{
    for (const auto& entry : kCallbacks)
        if (entry.name == name)
            return entry.mapping;
    return nullptr;
}

Point mapOne(Mapping mapping, const ValueDictionary& info, Point point)
{
    const DistortParameters p = parse(info);
    if (!frameIsUsable(p))
        return point;
    return mapping(p, point);
}

// The walk's context record: the parsed parameters, the resolved mapping and the path being
// built (the "newPath" of the walk).
struct DistortWalkContext
{
    const DistortParameters* parameters = nullptr;
    Mapping mapping = nullptr;
    platform::MutablePath* newPath = nullptr;
};

// The element step of the walk.
void pathApplyFunc(void* info, const PathElement& element)
{
    auto* context = static_cast<DistortWalkContext*>(info);
    switch (element.type) {
    case PathElementType::Move:
    case PathElementType::Line: {
        const Point mapped =
            context->mapping ? context->mapping(*context->parameters, element.points[0]) : element.points[0];
        if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y))
            return;
        if (element.type == PathElementType::Move)
            context->newPath->moveTo(mapped);
        else
            context->newPath->lineTo(mapped);
        return;
    }
    case PathElementType::Close:
        if (!context->newPath->isEmpty())
            context->newPath->close();
        return;
    case PathElementType::Quad:
    case PathElementType::Cubic:
        // A distorter's input is flat; a curve that got here anyway is left out.
        return;
    }
}

} // namespace

Path HVPathsHelper::applySelectorOfTargetToPathWithInfo(std::string_view selector, std::string_view target,
                                                        const Path& path, const ValueDictionary& info)
{
    const Mapping mapping = target == kDistortTarget ? mappingNamed(selector) : nullptr;
    if (!mapping) {
        HelperLog::logFromObject("HVPathsHelper", 1, "No point mapping named " + std::string(selector));
        return Path();
    }
    ValueDictionary walkInfo = info;
    walkInfo["selector"] = Value(std::string(selector));
    walkInfo["target"] = Value(std::string(target));
    if (!walkInfo.count("bounds"))
        walkInfo["bounds"] = Value(path.boundingBox());
    const DistortParameters parameters = parse(walkInfo);

    platform::MutablePath newPath;
    newPath.reserve(path.elementCount());
    DistortWalkContext context;
    context.parameters = &parameters;
    // A frame the mappings cannot divide by leaves the path undistorted (curves still go).
    context.mapping = frameIsUsable(parameters) ? mapping : nullptr;
    context.newPath = &newPath;
    path.apply(&context, pathApplyFunc);
    return newPath.path();
}

Point HVPathsHelper::waveCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(wave, info, point);
}

Point HVPathsHelper::circleCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(circle, info, point);
}

Point HVPathsHelper::bridgeCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(bridge, info, point);
}

Point HVPathsHelper::barrelCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(barrel, info, point);
}

Point HVPathsHelper::sideBarrelCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(sideBarrel, info, point);
}

Point HVPathsHelper::diamondCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(diamond, info, point);
}

Point HVPathsHelper::trapezoidEdgePinchCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(edgePinch, info, point);
}

Point HVPathsHelper::trapezoidPinchCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(pinch, info, point);
}

Point HVPathsHelper::roofCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(roof, info, point);
}

Point HVPathsHelper::invertedRoofCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(invertedRoof, info, point);
}

Point HVPathsHelper::sheerCallbackFunctionForPoint(const ValueDictionary& info, Point point)
{
    return mapOne(sheer, info, point);
}

std::vector<std::string_view> HVPathsHelper::distortCallbackNames()
{
    std::vector<std::string_view> names;
    for (const auto& entry : kCallbacks)
        names.push_back(entry.name);
    return names;
}

float HVPathsHelper::subdivisionThresholdForPathWithThresholdAndMaximumElementCount(
    const Path& path, float threshold, std::int64_t maximumElements)
{
    if (!(threshold > 0.0001f))
        return threshold;
    // Subdividing a segment of length g gives at most g / t + 1 lines (and a close keeps its
    // element besides), so the result stays within the count when the total length over the
    // threshold fits beside twice the elements.
    double length = 0;
    Point last;
    Point start;
    for (const PathElement& element : path.elements()) {
        switch (element.type) {
        case PathElementType::Move:
            last = start = element.points[0];
            break;
        case PathElementType::Line:
        case PathElementType::Close: {
            const Point to = element.type == PathElementType::Close ? start : element.points[0];
            const double g = std::hypot(to.x - last.x, to.y - last.y);
            if (std::isfinite(g))
                length += g;
            last = to;
            break;
        }
        case PathElementType::Quad:
        case PathElementType::Cubic:
            last = element.endPoint();
            break;
        }
    }
    const double room = double(maximumElements) - 2.0 * double(path.elementCount());
    if (!(room > 0))
        return 0;
    if (length / double(threshold) <= room)
        return threshold;
    return float(length / room) * 1.0001f;
}
