/*
 * Answers whether a moving point or line can snap to this line, and gives lines a textual key and
 * a distance test for finding similar ones. Unlimited moves and moving lines are passed on to
 * MNSnappingPairAnswers; a point limited to one direction is worked out here by intersecting that
 * direction with the line. The key and the test are separate measures: the key rounds slope and
 * position, while the test measures a distance.
 */
#include "core/model/MNLineSnappingGeometry.h"

#include "core/model/MNPointSnappingGeometry.h"
#include "core/model/MNSimilarityKeyFormatting.h"
#include "core/model/MNSnappingMath.h"
#include "core/model/MNSnappingPairAnswers.h"
#include "core/render/MNBaseDrawingContext.h"
#include "platform/foundation/ClassBuilder.h"

#include <cmath>
#include <fmt/format.h>

using namespace MNSnappingMath;

using MNSnappingPairAnswers::footOnLine;

const platform::ClassInfo& MNLineSnappingGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNLineSnappingGeometry>("MNLineSnappingGeometry", MNBaseSnappingGeometry::classInfo())
            .property("startPoint", &MNLineSnappingGeometry::startPoint, &MNLineSnappingGeometry::setStartPoint)
            .property("endPoint", &MNLineSnappingGeometry::endPoint, &MNLineSnappingGeometry::setEndPoint)
            .registerClass();
    return info;
}

void MNLineSnappingGeometry::drawInDrawingContextWithZoomFactor(MNBaseDrawingContext& context, float) const
{
    const double scale = context.contentsScale();
    // Written as a negation so that a NaN scale is turned away as well as zero and negative ones.
    // A scale of 2 gives a stroke 0.5 wide.
    if (!(scale > 0))
        return;
    context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        m_startPoint, m_endPoint, 1.0 / scale, color(), 1.0, 0);
}

// A limit of (0, 0) means the move is free. When this returns false for a moving point, neither
// output has been written.
bool MNLineSnappingGeometry::
    canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
        const MNBaseSnappingGeometry& moving, platform::Point delta, platform::Point limit, platform::Point* returnDelta,
        float* priorityFactor) const
{
    const bool limited = limit.x != 0 || limit.y != 0;
    const platform::Point a = m_startPoint;
    const platform::Point b = m_endPoint;
    const bool hasLength = a.x != b.x || a.y != b.y;

    if (moving.kind() == Kind::Line) {
        const auto& line = static_cast<const MNLineSnappingGeometry&>(moving);
        return MNSnappingPairAnswers::lineToMovingLine(a, b, line.startPoint(), line.endPoint(), delta, limited,
                                                       returnDelta, priorityFactor);
    }

    if (moving.kind() != Kind::Point)
        return false;
    const platform::Point q = static_cast<const MNPointSnappingGeometry&>(moving).point();
    if (!limited) {
        MNSnappingPairAnswers::lineToMovingPoint(a, b, q, delta, returnDelta, priorityFactor);
        return true;
    }
    // The point where the initial delta has already put it; all that follows measures from here.
    const platform::Point p = add(q, delta);
    // Already within 0.1 of the line, so nothing needs to move, whichever direction the limit
    // allows.
    if (hasLength && length(subtract(p, footOnLine(p, a, b).q)) < 0.1f) {
        *returnDelta = platform::Point(0, 0);
        *priorityFactor = 1.0f;
        return true;
    }
    // Gives up when the limit is too small to change p at its magnitude, or when the two ends
    // coincide and define no line.
    const platform::Point moved = add(p, limit);
    if ((moved.x == p.x && moved.y == p.y) || !hasLength)
        return false;
    const double limitLength = std::sqrt(limit.x * limit.x + limit.y * limit.y);
    const platform::Point n = scaled(limit, 1.0 / limitLength);
    const auto crossWithN = [n](platform::Point v) { return n.x * v.y - n.y * v.x; };
    // Signed distances of both ends from the path that p takes along n. Equal values mean that the
    // line runs parallel to that path and never crosses it, and would make the divisor below zero.
    const double cA = crossWithN(subtract(a, p));
    const double cB = crossWithN(subtract(b, p));
    if (cA == cB)
        return false;
    const double sA = dot(subtract(a, p), n);
    const double sB = dot(subtract(b, p), n);
    // Finds where the signed distance falls to zero between b and a, and takes the position along
    // n there. For p (0, 0), n (1, 0), a (2, -1) and b (6, 3): cA = -1, cB = 3, sA = 2, sB = 6, so
    // along = 6 + (2 - 6) * 3 / 4 = 3 and the crossing is (3, 0).
    const double along = sB + (sA - sB) * cB / (cB - cA);
    const platform::Point crossing = add(p, scaled(n, along));
    *returnDelta = scaled(n, -along);
    *priorityFactor = priorityFactorForSegmentParameter(footOnLine(crossing, a, b).t);
    return true;
}

void MNLineSnappingGeometry::appendSimilarityKey(fmt::memory_buffer& key) const
{
    const float startX = roundedInSinglePrecision(static_cast<float>(m_startPoint.x * 100));
    const float endX = roundedInSinglePrecision(static_cast<float>(m_endPoint.x * 100));
    using namespace MNSimilarityKeyFormatting;
    key.append(std::string_view("Line "));
    // Compared after rounding to hundredths, so a line that is upright to that precision counts as
    // upright. Past this point the two x values differ, and dx cannot be zero.
    if (startX == endX) {
        appendWithTwoDecimals(key, m_startPoint.x);
        return;
    }
    const double dx = m_startPoint.x - m_endPoint.x;
    const float slope = static_cast<float>((m_startPoint.y - m_endPoint.y) / dx);
    const float slope100 = roundedInSinglePrecision(slope * 100.0f);
    // Follows the line from the end point to x = 0. From (0, 1) to (2, 5), dx is -2, slope100 is
    // 200 and crossingY is 5 + (-4) * (-2) / (-2) = 1.
    const double crossingY = m_endPoint.y + (m_startPoint.y - m_endPoint.y) * (-m_endPoint.x) / dx;
    appendWithTwoDecimals(key, slope100);
    key.append(std::string_view(" 0.00 "));
    appendWithTwoDecimals(key, crossingY);
}

std::optional<std::string> MNLineSnappingGeometry::similarityHashInformation() const
{
    fmt::memory_buffer key;
    appendSimilarityKey(key);
    return fmt::to_string(key);
}

// Returns the length of the key even when it exceeds the capacity; the buffer is then left
// untouched, so the caller must compare the two. No terminating zero is written.
std::size_t MNLineSnappingGeometry::writeSimilarityHashInformation(char* buffer, std::size_t capacity) const
{
    fmt::memory_buffer key;
    appendSimilarityKey(key);
    if (key.size() <= capacity)
        std::copy(key.begin(), key.end(), buffer);
    return key.size();
}

bool MNLineSnappingGeometry::isSimilarToGeometry(const MNBaseSnappingGeometry& other) const
{
    if (other.kind() != Kind::Line)
        return false;
    // A line without length has no direction to measure from, so it is similar to nothing, not
    // even to itself.
    if (m_startPoint.x == m_endPoint.x && m_startPoint.y == m_endPoint.y)
        return false;
    const platform::Point p = static_cast<const MNLineSnappingGeometry&>(other).startPoint();
    return length(subtract(p, footOnLine(p, m_startPoint, m_endPoint).q)) < 0.01f;
}

std::shared_ptr<platform::Object> MNLineSnappingGeometry::copy() const
{
    auto geometry = std::make_shared<MNLineSnappingGeometry>();
    copyBaseFieldsInto(*geometry);
    geometry->m_startPoint = m_startPoint;
    geometry->m_endPoint = m_endPoint;
    return geometry;
}
