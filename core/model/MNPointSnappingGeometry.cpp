/*
 * Answers by what offset a moving point or line meets this fixed point, draws the point as a disc,
 * and derives the key by which nearly equal points count as similar. The snapping method branches
 * on the moving geometry's kind and on whether a limit vector restricts the movement; a zero limit
 * means free movement, whose formulas are left to MNSnappingPairAnswers. The key and the
 * similarity test use the same rounding, so they have to change together.
 */
#include "core/model/MNPointSnappingGeometry.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNSimilarityKeyFormatting.h"
#include "core/model/MNSnappingMath.h"
#include "core/model/MNSnappingPairAnswers.h"
#include "core/render/MNBaseDrawingContext.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/Path.h"

#include <cmath>
#include <fmt/format.h>

using namespace MNSnappingMath;

const platform::ClassInfo& MNPointSnappingGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPointSnappingGeometry>("MNPointSnappingGeometry", MNBaseSnappingGeometry::classInfo())
            .property("point", &MNPointSnappingGeometry::point, &MNPointSnappingGeometry::setPoint)
            .registerClass();
    return info;
}

void MNPointSnappingGeometry::drawInDrawingContextWithZoomFactor(MNBaseDrawingContext& context, float zoomFactor) const
{
    // Negated so that a NaN zoom is turned away along with zero and negative ones, before the
    // division below.
    if (!(zoomFactor > 0))
        return;
    const double radius = 2.0 / zoomFactor;
    const platform::Rect disc(m_point.x - radius, m_point.y - radius, 2 * radius, 2 * radius);
    context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(platform::Path::fromEllipseInRect(disc)), color(), 1.0, 0);
}

bool MNPointSnappingGeometry::
    canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
        const MNBaseSnappingGeometry& moving, platform::Point delta, platform::Point limit, platform::Point* returnDelta,
        float* priorityFactor) const
{
    const bool limited = limit.x != 0 || limit.y != 0;
    if (moving.kind() == Kind::Point) {
        platform::Point r;
        float factor = 0;
        MNSnappingPairAnswers::pointToMovingPoint(m_point, static_cast<const MNPointSnappingGeometry&>(moving).point(),
                                                  delta, &r, &factor);
        // Under a limit, a pair of points is accepted just when the answer is below 0.001 on both
        // axes, that is, when they already coincide; no shift along the limit is tried. On refusal
        // the out parameters stay unwritten.
        if (limited && !(std::fabs(r.x) < 0.001 && std::fabs(r.y) < 0.001))
            return false;
        *returnDelta = r;
        *priorityFactor = factor;
        return true;
    }
    if (moving.kind() != Kind::Line)
        return false;

    // In the moving line's frame: the point moves by -delta instead of the line by +delta.
    const auto& line = static_cast<const MNLineSnappingGeometry&>(moving);
    const platform::Point m = line.startPoint();
    if (!limited) {
        MNSnappingPairAnswers::pointToMovingLine(m_point, m, line.endPoint(), delta, returnDelta, priorityFactor);
        return true;
    }
    const platform::Point o = subtract(line.endPoint(), m);
    const platform::Point h = subtract(m_point, delta);
    const double oo = dot(o, o);
    if (oo != 0) {
        // The foot of the perpendicular from h, as a fraction of the line. It is not clamped, so
        // the line counts as endless. Being within 0.1 of it is a hit with zero delta, tested
        // before the limit's direction so that a limit parallel to the line can still succeed.
        const double lambda = dot(subtract(h, m), o) / oo;
        if (length(subtract(h, add(m, scaled(o, lambda)))) < 0.1f) {
            *returnDelta = platform::Point(0, 0);
            *priorityFactor = 1.0f;
            return true;
        }
    }
    const platform::Point moved = add(h, limit);
    // Without a limit that changes h there is no direction to follow, and a line whose ends
    // coincide has none either; oo is also a divisor further down.
    if ((moved.x == h.x && moved.y == h.y) || oo == 0)
        return false;
    // Where the ray from h along the limit meets the line through m and n.
    const double cross = limit.x * o.y - limit.y * o.x;
    // Zero means the limit runs parallel to the line and never meets it. The divisor of s is this
    // value divided by the limit's length.
    if (cross == 0)
        return false;
    const double limitLength = std::sqrt(limit.x * limit.x + limit.y * limit.y);
    const platform::Point unit = scaled(limit, 1.0 / limitLength);
    // For example, point (10, 0), line (0, -5) to (0, 5), delta (8, 0) and limit (1, 0) give h =
    // (2, 0), mh = (-2, -5) and s = -20 / 10 = -2. The returned delta is (-2, 0) and the segment
    // parameter 0.5. A negative s is accepted, so the crossing may lie on either side of h.
    const platform::Point mh = subtract(m, h);
    // h + s * unit = m + t * o
    const double s = (mh.x * o.y - mh.y * o.x) / (unit.x * o.y - unit.y * o.x);
    const platform::Point crossing = add(h, scaled(unit, s));
    *returnDelta = scaled(unit, s);
    *priorityFactor = priorityFactorForSegmentParameter(dot(subtract(crossing, m), o) / oo);
    return true;
}

void MNPointSnappingGeometry::appendSimilarityKey(fmt::memory_buffer& key) const
{
    using namespace MNSimilarityKeyFormatting;
    key.append(std::string_view("Point "));
    // The coordinate is scaled first and rounded afterwards, so x = 1.234 is written as 123.
    appendWithoutDecimals(key, roundedInSinglePrecision(static_cast<float>(m_point.x * 100)));
    key.push_back(' ');
    appendWithoutDecimals(key, roundedInSinglePrecision(static_cast<float>(m_point.y * 100)));
}

std::optional<std::string> MNPointSnappingGeometry::similarityHashInformation() const
{
    fmt::memory_buffer key;
    appendSimilarityKey(key);
    return fmt::to_string(key);
}

std::size_t MNPointSnappingGeometry::writeSimilarityHashInformation(char* buffer, std::size_t capacity) const
{
    fmt::memory_buffer key;
    appendSimilarityKey(key);
    // A key that does not fit is not written at all, yet its full length is returned, so the
    // caller must compare the result with the capacity. No terminating zero is added.
    if (key.size() <= capacity)
        std::copy(key.begin(), key.end(), buffer);
    return key.size();
}

bool MNPointSnappingGeometry::isSimilarToGeometry(const MNBaseSnappingGeometry& other) const
{
    const auto* point = dynamic_cast<const MNPointSnappingGeometry*>(&other);
    // The other geometry must be of the receiver's own class or a subclass of it; objectClass() is
    // virtual, so the answer can depend on which of the two is asked.
    if (!point || !point->objectClass().isSubclassOf(objectClass().name()))
        return false;
    return roundedInSinglePrecision(static_cast<float>(m_point.x * 100)) ==
               roundedInSinglePrecision(static_cast<float>(point->m_point.x * 100)) &&
           roundedInSinglePrecision(static_cast<float>(m_point.y * 100)) ==
               roundedInSinglePrecision(static_cast<float>(point->m_point.y * 100));
}

std::shared_ptr<platform::Object> MNPointSnappingGeometry::copy() const
{
    auto geometry = std::make_shared<MNPointSnappingGeometry>();
    copyBaseFieldsInto(*geometry);
    geometry->m_point = m_point;
    return geometry;
}
