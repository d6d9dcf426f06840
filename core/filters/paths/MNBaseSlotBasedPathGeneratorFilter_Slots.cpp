// The slot machinery of the piles: planks from the outline, slots along them, which slots lie
// under another plank, and the settling of the material.

#include "core/filters/paths/MNBaseSlotBasedPathGeneratorFilter.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

using platform::Point;
using Pile = MNBaseSlotBasedPathGeneratorFilter;

namespace {

// A line heading right by more than this (as a unit vector's x) carries material.
constexpr double kUpwardDirectionThreshold = 0.1;

// The test uses the x share of the edge's unit vector, so steepness decides and not length. An
// edge of (10, 5) gives 10 / 11.18 = 0.89 and carries; one of (1, 20) gives 0.05 and does not. Two
// equal points have length 0 and answer false before the division.
bool headsRight(Point p, Point q)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double length = std::sqrt(float(dx * dx + dy * dy));
    return length > 0 && dx / length > kUpwardDirectionThreshold;
}

// A bucket is two slot widths wide. The resampled step of a plank stays below two widths, so a
// plank leaves no bucket empty between its ends. With width 3, x = 7 falls in bucket 1; floor
// keeps x = -1 in bucket -1, where a plain cast would mix it with bucket 0.
std::int64_t bucketOf(double x, double slotWidth)
{
    return std::int64_t(std::floor(float(x * 0.5 / slotWidth)));
}

// Cross product of the edge seen from inner and the blocking point seen from inner; the simulation
// uses only its sign. Both callers pass the left point of the edge first, so a positive value
// means a blocking point above the edge's line at either end. Example: end (0, 0), inner (10, 0),
// blocking (10, 5) gives 50.
double blockingHeight(Point end, Point inner, Point blocking)
{
    const double ex = end.x - inner.x;
    const double ey = end.y - inner.y;
    return double(float(ey * (blocking.x - inner.x) - ex * (blocking.y - inner.y)));
}

} // namespace

// Samples the polyline at equal steps in x, not along its length, and expects x to ascend from
// point to point. With fewer than two points the input is copied as it is.
std::shared_ptr<StructArray> MNBaseSlotBasedPathGeneratorFilter::createFixedWidthPointsArrayFromPointsArrayWithDistance(
    const StructArray& points, double distance)
{
    const std::int64_t n = points.count();
    const Point* p = points.itemsAs<Point>();
    auto result = StructArray::create(sizeof(Point), std::max<std::int64_t>(n, 2));
    if (n < 2) {
        result->setItemsWithCountAndPreallocCount(points.items(), n, std::max<std::int64_t>(n, 1));
        return result;
    }
    const double span = p[n - 1].x - p[0].x;
    double step = span;
    // The remainder is spread over the whole steps so that the last sample lands on the end. Span
    // 10 and distance 3 give 3 + 1/3, that is samples at 0, 3.33, 6.67 and 10. A span shorter than
    // the distance stays one step.
    if (span >= distance && distance > 0)
        step = distance + std::fmod(span, distance) / double(std::floor(float(span / distance)));
    // A zero step must not reach the loop below, where the position would stay at 0 and never pass
    // the limit. The negated comparison catches NaN as well.
    if (!(step > 0) || !std::isfinite(step)) {
        // A plank without horizontal extent: its two ends.
        result->addItem(&p[0]);
        result->addItem(&p[n - 1]);
        return result;
    }
    std::int64_t segment = 1;
    for (std::int64_t k = 0;; ++k) {
        const double e = double(k) * step;
        // The half step of tolerance keeps the last sample when rounding puts it slightly past the
        // span.
        if (!(e <= span + step / 2))
            break;
        const double x = p[0].x + e;
        // The segment index only moves forward, as the sample positions ascend, so the points are
        // walked once.
        while (segment < n - 1 && p[segment].x < x)
            ++segment;
        const Point a = p[segment - 1];
        const Point b = p[segment];
        const double dx = b.x - a.x;
        double t = dx > 0 ? (x - a.x) / dx : 1.0;
        // The clamp holds a sample that overshoots the last point on that point.
        t = std::clamp(t, 0.0, 1.0);
        const Point sample(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        result->addItem(&sample);
    }
    return result;
}

// Consecutive edges heading right are joined to one plank, which is then resampled, given one slot
// per sample and, in the topmost mode, tested for cover. The chosen slot width is written back to
// the settings. The result goes to simulateSlotPlanks, which needs the blocked flags and the
// blocking heights set here.
MNBaseSlotBasedPathGeneratorFilter::PlankList
MNBaseSlotBasedPathGeneratorFilter::generateSlotPlanksFromPathDescriptor(const PathPointer& outline, Settings& settings)
{
    PlankList planks;
    if (!outline)
        return planks;
    const std::int32_t mode = settings.values.plankMode;
    auto iterator = MNPathDescriptorStructuredIterator::create(outline);
    iterator->setDeltaLengthThresholdForDroppingPoints(0.3);
    iterator->setDeltaDifferenceThresholdForDroppingPoints(0.05);
    PlankPointer current;
    iterator->setMoveToPoint([&](Point, Point, const MNPathDescriptorStructuredIterator::RunPointer&) { current.reset(); });
    iterator->setLineToPoint([&](Point q, Point p, Point, std::int64_t index, std::int64_t, double, double,
                                 const MNPathDescriptorStructuredIterator::RunPointer& run) {
        // Runs of type 1 give planks only in the mode that takes every plank.
        if (mode != kPlankModeEvery && run->type() == 1)
            return;
        if (headsRight(p, q)) {
            if (!current) {
                current = Plank::create();
                planks.push_back(current);
                current->addUnalteredBottomPoint(p);
                const std::int64_t count = run->pointCount();
                // Steps back to the point before p, around the start of the run if need be. The
                // remainder keeps the sign in C++, hence the added count: index 1 in a run of 5
                // gives -1, then 4, the last point.
                const std::int64_t before = ((index - 2) % count + count) % count;
                current->leftSideBlockingPoint = run->points()[before];
            }
            current->addUnalteredBottomPoint(q);
        } else if (current) {
            // The first edge that no longer heads right closes the plank, and its far end tells
            // whether a wall rises there.
            current->rightSideBlockingPoint = q;
            current.reset();
        }
    });
    // A plank still open at the end of the run has met no closing edge, so the run's second point
    // serves as its right neighbour.
    iterator->setDidFinishWithRun([&](const MNPathDescriptorStructuredIterator::RunPointer& run, Point, Point) {
        if (current) {
            current->rightSideBlockingPoint = run->pointCount() > 1 ? run->points()[1] : Point();
            current.reset();
        }
    });
    // The callbacks hold references to locals of this call and fill the plank list, so everything
    // below has to come after the iteration.
    iterator->startIterate();
    iterator->teardown();

    // Very long upward edges get wider slots, so that a pass keeps a bounded number of them.
    double length = 0;
    for (const auto& plank : planks) {
        const std::int64_t n = plank->unalteredBottomPointCount();
        if (n > 1)
            length += plank->unalteredBottomPointsData()[n - 1].x - plank->unalteredBottomPointsData()[0].x;
    }
    double d = kSlotWidth;
    // Twice the maximum length doubles the width, which leaves about as many slots as at the
    // limit.
    if (length > kMaximumSlottedLength)
        d = kSlotWidth * length / kMaximumSlottedLength;
    settings.slotWidth = d;

    for (const auto& plank : planks) {
        plank->setBottomPoints(createFixedWidthPointsArrayFromPointsArrayWithDistance(plank->unalteredBottomPoints(), d));
        const Point* bottom = plank->bottomPointsData();
        for (std::int64_t i = 0; i < plank->bottomPointCount(); ++i) {
            MNPileSlot slot;
            // A raw back pointer: slots are valid only while the plank list keeps their plank
            // alive.
            slot.plank = plank.get();
            slot.x = bottom[i].x;
            slot.y = bottom[i].y;
            plank->slotsArray().addItem(&slot);
        }
    }

    // Occlusion: only the topmost planks get material in mode 2. Per bucket the highest slot of
    // two different planks is enough to answer whether another plank lies higher.
    if (mode == kPlankModeTopmost) {
        // The two planks of a bucket always differ, and y is never below secondY. With A at 10 and
        // B at 7, a further slot of B at 12 makes B first and moves A to second.
        struct Highest
        {
            const Plank* plank = nullptr;
            double y = -INFINITY;
            const Plank* secondPlank = nullptr;
            double secondY = -INFINITY;
        };
        std::unordered_map<std::int64_t, Highest> buckets;
        for (const auto& plank : planks)
            for (std::int64_t i = 0; i < plank->slotCount(); ++i) {
                const MNPileSlot& slot = plank->slotRecords()[i];
                Highest& h = buckets[bucketOf(slot.x, d)];
                if (h.plank == plank.get()) {
                    h.y = std::max(h.y, slot.y);
                } else if (slot.y > h.y) {
                    h.secondPlank = h.plank;
                    h.secondY = h.y;
                    h.plank = plank.get();
                    h.y = slot.y;
                } else if (h.secondPlank == plank.get()) {
                    h.secondY = std::max(h.secondY, slot.y);
                } else if (slot.y > h.secondY) {
                    h.secondPlank = plank.get();
                    h.secondY = slot.y;
                }
            }
        for (const auto& plank : planks)
            for (std::int64_t i = 0; i < plank->slotCount(); ++i) {
                MNPileSlot& slot = plank->slotRecords()[i];
                const Highest& h = buckets[bucketOf(slot.x, d)];
                // A plank is never covered by its own slots, so the top plank of a bucket is
                // compared with the runner-up. If there is none, -INFINITY blocks nothing; equal
                // heights do not block either.
                const double other = h.plank == plank.get() ? h.secondY : h.y;
                slot.blocked = other > slot.y ? 1 : 0;
            }
    }

    for (const auto& plank : planks) {
        const std::int64_t n = plank->bottomPointCount();
        if (n < 2)
            continue;
        const Point* b = plank->bottomPointsData();
        plank->leftSideBlockingHeight = blockingHeight(b[0], b[1], plank->leftSideBlockingPoint);
        plank->rightSideBlockingHeight = blockingHeight(b[n - 2], b[n - 1], plank->rightSideBlockingPoint);
    }
    return planks;
}

namespace {

// The constants of one simulation and its two moves: flow passes material between neighbours and
// keeps the sum, relax lets it drop off an open end.
struct Simulation
{
    // The height an uncovered slot starts with.
    double T;
    // The height below which neither move takes a slot.
    double m;
    // The share of a difference that moves in one go.
    double g;
    // Sticking rate per unit of target height.
    double k;

    // The flow rule: material runs from slot c to slot j while its top lies higher than the
    // neighbour's by more than the sticking threshold.
    void flow(MNPileSlot& c, MNPileSlot& j, double rememberedHeight) const
    {
        // A full slot flows at the slightest difference, a lower one sticks more. With T = 20, a
        // rate of 8 (k = 0.4) and a remembered height of 15 the threshold is 2.
        const double threshold = (T - rememberedHeight) * k;
        const double difference = (c.y + c.height) - (j.y + j.height);
        if (!(difference > threshold))
            return;
        const double move = difference * g;
        // The giver is not drained below m: height 10, m = 8 and a move of 3 pass on only 2. A
        // giver already below m gets a negative amount and gives nothing.
        const double amount = c.height - move < m ? c.height - m : move;
        if (amount > 0) {
            c.height -= amount;
            j.height += amount;
        }
    }
    void relax(double& height) const { height += (m - height) * g; }
};

} // namespace

// Planks settle independently, since material passes only between neighbours of one plank. Slots
// are changed in place from left to right, so the order of the steps within a tick shapes the
// result.
void MNBaseSlotBasedPathGeneratorFilter::simulateSlotPlanks(const PlankList& planks, const Settings& settings)
{
    const double T = settings.targetHeight();
    const Simulation sim{T, settings.minimumTargetHeight, settings.timeFactor, settings.stickingRate / T};
    for (const auto& plank : planks)
        for (std::int64_t i = 0; i < plank->slotCount(); ++i) {
            MNPileSlot& slot = plank->slotRecords()[i];
            // A covered slot starts empty but can still receive material from its neighbours.
            slot.height = slot.blocked ? 0 : T;
        }
    const double smoothness = bounded(settings.values.smoothness, 0, kMaximumSmoothness);
    // A fractional smoothness counts as a further tick: 2.5 runs three. At 0 the piles keep their
    // starting heights and only the fade below applies.
    for (std::int64_t tick = 0; double(tick) < smoothness; ++tick) {
        for (const auto& plank : planks) {
            const std::int64_t n = plank->slotCount();
            if (n < 1)
                continue;
            MNPileSlot* s = plank->slotRecords();
            const bool leftOpen = !(plank->leftSideBlockingHeight > 0);
            const bool rightOpen = !(plank->rightSideBlockingHeight > 0);
            const double first = s[0].height;
            if (s[0].height > sim.m && leftOpen)
                sim.relax(s[0].height);
            // A single slot is both ends of its plank and can relax twice in a tick.
            if (n == 1 && s[0].height > sim.m && rightOpen)
                sim.relax(s[0].height);
            if (n > 1)
                sim.flow(s[0], s[1], first);
            for (std::int64_t c = 1; c < n; ++c) {
                // Taken before relaxing and flowing, so that both directions use the same sticking
                // threshold.
                const double remembered = s[c].height;
                const bool last = c == n - 1;
                if (last && s[c].height > sim.m && rightOpen)
                    sim.relax(s[c].height);
                sim.flow(s[c], s[c - 1], remembered);
                if (!last)
                    sim.flow(s[c], s[c + 1], remembered);
            }
        }
    }
    // Where a wall rises the pile fades out over seven slots.
    for (const auto& plank : planks) {
        const std::int64_t n = plank->slotCount();
        MNPileSlot* s = plank->slotRecords();
        for (std::int64_t i = 0; i < 7 && i < n; ++i) {
            // The slot at the wall gets factor 0, the next about 0.05 and the seventh about 0.95.
            // On a short plank with walls at both ends the two fades multiply in the same slots.
            const double factor = (1 - std::cos(double(i) * std::numbers::pi / 7)) / 2;
            if (plank->leftSideBlockingHeight > 0)
                s[i].height *= factor;
            if (plank->rightSideBlockingHeight > 0)
                s[n - 1 - i].height *= factor;
        }
    }
}
