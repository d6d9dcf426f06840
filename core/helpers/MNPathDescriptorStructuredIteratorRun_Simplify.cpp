#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"

#include <algorithm>
#include <cmath>

using platform::Point;

namespace {

// Lengths of this pass are taken in single precision, as the contour tools always have.
double floatLength(double dx, double dy)
{
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

} // namespace

void MNPathDescriptorStructuredIteratorRun::removePointsBasedOnDeltaDifference()
{
    const auto iterator = m_iterator.lock();
    if (!iterator || !m_pointsArray)
        return;
    const double theta = iterator->deltaDifferenceThresholdForDroppingPoints();
    const double maximumLength = iterator->maximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints();
    if (!(theta > 0))
        return;
    const std::int64_t count = m_pointsArray->count();
    const Point* p = m_pointsArray->itemsAs<Point>();
    auto kept = StructArray::create(sizeof(Point), std::max<std::int64_t>(1, count));
    if (count > 0)
        kept->addItem(&p[0]);
    Point g(0, 0);
    double w = 0;
    for (std::int64_t i = 1; i < count; ++i) {
        const double m = floatLength(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
        w += m;
        if (i == count - 1) {
            kept->addItem(&p[i]);
            break;
        }
        const double t = floatLength(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
        const Point n = t > 0 ? Point((p[i + 1].x - p[i].x) / t, (p[i + 1].y - p[i].y) / t) : Point(0, 0);
        if (maximumLength > 0 && w >= maximumLength) {
            kept->addItem(&p[i]);
            g = Point(0, 0);
            w = t;
            continue;
        }
        if (g.x == 0 && g.y == 0)
            g = m > 0 ? Point((p[i].x - p[i - 1].x) / m, (p[i].y - p[i - 1].y) / m) : Point(0, 0);
        if (std::fabs(n.x - g.x) + std::fabs(n.y - g.y) <= theta)
            continue;
        kept->addItem(&p[i]);
        g = Point(0, 0);
        w = t;
    }
    m_pointsArray = std::move(kept);
}

void MNPathDescriptorStructuredIteratorRun::removePointsBasedOnLengthDifference()
{
    const auto iterator = m_iterator.lock();
    if (!iterator || !m_pointsArray)
        return;
    const double d = iterator->deltaLengthThresholdForDroppingPoints();
    if (!(d > 0))
        return;
    const std::int64_t count = m_pointsArray->count();
    const Point* p = m_pointsArray->itemsAs<Point>();
    auto kept = StructArray::create(sizeof(Point), std::max<std::int64_t>(1, count));
    if (count > 0)
        kept->addItem(&p[0]);
    double ax = 0, ay = 0;
    for (std::int64_t i = 1; i < count; ++i) {
        ax += p[i].x - p[i - 1].x;
        ay += p[i].y - p[i - 1].y;
        if (ax * ax + ay * ay > d * d) {
            kept->addItem(&p[i]);
            ax = 0;
            ay = 0;
        }
    }
    m_pointsArray = std::move(kept);
}

void MNPathDescriptorStructuredIteratorRun::subdividePointsBasedOndSubdivisionLength()
{
    const auto iterator = m_iterator.lock();
    if (!iterator || !m_pointsArray)
        return;
    const double s = iterator->deltaLengthThresholdForSubdivision();
    if (!(s > 0))
        return;
    const std::int64_t count = m_pointsArray->count();
    const Point* p = m_pointsArray->itemsAs<Point>();
    auto resampled = StructArray::create(sizeof(Point), std::max<std::int64_t>(1, count));
    if (count > 0)
        resampled->addItem(&p[0]);
    const float inverse = static_cast<float>(1.0 / s);
    for (std::int64_t i = 1; i < count; ++i) {
        const Point q = p[i - 1];
        const Point P = p[i];
        const float length = std::sqrt(static_cast<float>((P.x - q.x) * (P.x - q.x) + (P.y - q.y) * (P.y - q.y)));
        const float pieces = std::ceil(length * inverse);
        if (!(pieces > 0))
            continue;
        const std::int64_t n =
            std::min<std::int64_t>(std::isfinite(pieces) ? static_cast<std::int64_t>(std::min(pieces, 1e18f)) : 1,
                                   kMaximumSubdivisionsPerSegment);
        for (std::int64_t k = 1; k <= n; ++k) {
            const double f = static_cast<double>(k) / static_cast<double>(n);
            const Point r = k == n ? P : Point(q.x + f * (P.x - q.x), q.y + f * (P.y - q.y));
            resampled->addItem(&r);
        }
    }
    m_pointsArray = std::move(resampled);
}
