#pragma once

// The free snap answers (no limiting direction) of a static point or line to a moving point or
// line, on bare coordinates. The geometries' own answers are these very functions, so the
// solver's walk over flat coordinates gets the same bits as asking each geometry.

#include "core/model/MNBaseSnappingGeometry.h"
#include "core/model/MNSnappingMath.h"

#include <cmath>

namespace MNSnappingPairAnswers {

// A static point q, a moving point p displaced by delta.
inline void pointToMovingPoint(platform::Point q, platform::Point p, platform::Point delta, platform::Point* returnDelta,
                               float* priorityFactor)
{
    using namespace MNSnappingMath;
    *returnDelta = subtract(q, add(p, delta));
    *priorityFactor = 1.0f;
}

// A static point q, a moving line m→n displaced by delta: measured in the line's frame, where
// the point moves by -delta instead.
inline void pointToMovingLine(platform::Point q, platform::Point m, platform::Point n, platform::Point delta,
                              platform::Point* returnDelta, float* priorityFactor)
{
    using namespace MNSnappingMath;
    const platform::Point o = subtract(n, m);
    const platform::Point h = subtract(q, delta);
    const double oo = dot(o, o);
    const double lambda = oo != 0 ? dot(subtract(h, m), o) / oo : 0.0;
    *returnDelta = subtract(h, add(m, scaled(o, lambda)));
    *priorityFactor = MNBaseSnappingGeometry::priorityFactorForSegmentParameter(lambda);
}

// The parameter of p along a→b and its foot; 0 and a for a line without length.
struct Foot {
    double t;
    platform::Point q;
};
inline Foot footOnLine(platform::Point p, platform::Point a, platform::Point b)
{
    using namespace MNSnappingMath;
    const platform::Point d = subtract(b, a);
    const double dd = dot(d, d);
    if (dd == 0)
        return {0.0, a};
    const double t = dot(subtract(p, a), d) / dd;
    return {t, add(a, scaled(d, t))};
}

// A static line a→b, a moving point p displaced by delta.
inline void lineToMovingPoint(platform::Point a, platform::Point b, platform::Point p, platform::Point delta,
                              platform::Point* returnDelta, float* priorityFactor)
{
    using namespace MNSnappingMath;
    const platform::Point moved = add(p, delta);
    const Foot foot = footOnLine(moved, a, b);
    *returnDelta = subtract(foot.q, moved);
    *priorityFactor = MNBaseSnappingGeometry::priorityFactorForSegmentParameter(foot.t);
}

// A static line a→b, a moving line s→e displaced by delta; `limited` only says whether a
// limiting direction was given (the slide along it is the caller's). False when the lines
// cross (their slopes in single precision differ by 0.01 or more, unless both are upright).
inline bool lineToMovingLine(platform::Point a, platform::Point b, platform::Point s, platform::Point e,
                             platform::Point delta, bool limited, platform::Point* returnDelta, float* priorityFactor)
{
    using namespace MNSnappingMath;
    const bool hasLength = a.x != b.x || a.y != b.y;
    const bool bothUpright = std::fabs(a.x - b.x) < 0.01 && std::fabs(s.x - e.x) < 0.01;
    if (!bothUpright) {
        const float ownSlope = static_cast<float>((a.y - b.y) / (a.x - b.x));
        const float movingSlope = static_cast<float>((s.y - e.y) / (s.x - e.x));
        // A difference that is not a number counts as parallel.
        if (std::fabs(ownSlope - movingSlope) >= 0.01f)
            return false;
    }
    const platform::Point p = add(s, delta);
    if (!hasLength) {
        // A line without length has no direction to slide along; it acts as its point
        // (a full-weight match, never an infinitely strong one).
        if (limited)
            return false;
        *returnDelta = subtract(a, p);
        *priorityFactor = 1.0f;
        return true;
    }
    const Foot foot = footOnLine(p, a, b);
    const bool onLine = length(subtract(p, foot.q)) < 0.001f;
    if (limited && !onLine)
        return false;
    *returnDelta = subtract(foot.q, p);
    *priorityFactor = MNBaseSnappingGeometry::priorityFactorForSegmentParameter(foot.t);
    return true;
}

} // namespace MNSnappingPairAnswers
