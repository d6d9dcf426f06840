#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"

#include "core/helpers/HVRandomHelper.h"

#include "platform/foundation/ParallelRange.h"

#include <algorithm>
#include <cmath>

namespace {

using Placement = MNBaseEmbeddedDocumentFilter::CopyPlacement;
constexpr double kPi = 3.14159265358979323846;

double r(std::int64_t seed, std::int64_t index)
{
    return HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, index);
}

bool inside(const platform::Path& outline, double x, double y)
{
    return outline.containsPoint(platform::Point(x, y), platform::FillRule::EvenOdd);
}

// The centre, and with `whole` also the corners and edge midpoints of the w x h rectangle.
bool fits(const platform::Path& outline, double x, double y, double w, double h, bool whole)
{
    if (!inside(outline, x, y))
        return false;
    if (!whole)
        return true;
    const double dx = w / 2, dy = h / 2;
    return inside(outline, x - dx, y - dy) && inside(outline, x + dx, y - dy) && inside(outline, x + dx, y + dy)
        && inside(outline, x - dx, y + dy) && inside(outline, x, y - dy) && inside(outline, x, y + dy)
        && inside(outline, x - dx, y) && inside(outline, x + dx, y);
}

double rotationOf(const MNFillWithEmbeddedDocumentFilter::Values& v, std::int64_t index)
{
    return v.rotationRandomness * kPi * (2 * r(v.rotationRandomSeed, index) - 1);
}

} // namespace

std::vector<MNBaseEmbeddedDocumentFilter::CopyPlacement> MNFillWithEmbeddedDocumentFilter::gridPlacements(
    const Values& v, const platform::Path& outline, const platform::Rect& bounds, platform::Size design)
{
    std::vector<Placement> placements;
    const double s = v.size;
    const double e = s * design.height / design.width;
    const double stepX = s + v.margins;
    const double stepY = e + v.margins;
    // Steps that do not move would never end the scan.
    if (v.count <= 0 || !(s > 0) || !(e > 0) || !std::isfinite(e) || !(stepX > 0) || !(stepY > 0))
        return placements;
    const double x0 = bounds.origin.x, y0 = bounds.origin.y;
    const double columns = std::floor((bounds.size.width + s) / stepX) + 1;
    const double rows = std::floor((bounds.size.height + e) / stepY) + 1;
    if (!(columns * rows <= double(kMaximumGridCells)))
        return placements;
    std::int64_t taken = 0;
    for (std::int64_t i = 0;; ++i) {
        const double x = x0 + double(i) * stepX;
        if (!(x < x0 + bounds.size.width + s))
            break;
        for (std::int64_t j = 0;; ++j) {
            const double y = y0 + double(j) * stepY;
            if (!(y < y0 + bounds.size.height + e))
                break;
            if (!fits(outline, x, y, s, e, v.placeOnlyIfCompletelyContainedWithinMask))
                continue;
            const double f = 1 - v.sizeRandomness + 2 * v.sizeRandomness * r(v.sizeRandomSeed, taken);
            placements.push_back({taken, platform::Point(x, y), f * s, f * e, rotationOf(v, taken)});
            if (++taken >= kMaximumCopies)
                return placements;
        }
    }
    return placements;
}

std::vector<MNBaseEmbeddedDocumentFilter::CopyPlacement> MNFillWithEmbeddedDocumentFilter::randomPlacements(
    const Values& v, const platform::Path& outline, const platform::Rect& bounds, platform::Size design, double k)
{
    std::vector<Placement> placements;
    const std::int64_t count = std::min(v.count, kMaximumCount);
    const double aspect = design.height / design.width;
    if (count <= 0 || !(k > 0) || !(v.size > 0) || !(aspect > 0) || !std::isfinite(aspect))
        return placements;
    placements.reserve(std::size_t(count));

    // A candidate b stands for what a slot-by-slot fill would test as its candidate b: the
    // candidates are tested in parallel, chunk by chunk, and handed to the slots in order, so
    // every slot gets the copy it would get with one worker.
    struct Candidate {
        double x, y, w, h;
        bool accepted;
    };
    std::vector<Candidate> chunk;
    std::int64_t slot = 0;
    std::int64_t tries = 0;
    std::int64_t next = 0; // the candidate counter (0, 2, 4 ...)
    while (slot < count) {
        const std::int64_t size = std::clamp<std::int64_t>((count - slot) * 2, 256, std::int64_t(1) << 15);
        chunk.resize(std::size_t(size));
        // The sequences are read here, in order: they lock on every read.
        for (std::int64_t c = 0; c < size; ++c) {
            const std::int64_t b = next + 2 * c;
            const double f = 1 - v.sizeRandomness + 2 * v.sizeRandomness * r(v.sizeRandomSeed, b);
            const double w = k * v.size * f;
            chunk[std::size_t(c)] = {bounds.origin.x + bounds.size.width * r(v.positionRandomSeed, b),
                                     bounds.origin.y + bounds.size.height * r(v.positionRandomSeed, b + 1), w, w * aspect,
                                     false};
        }
        platform::parallelForRange(0, size, 64, [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t c = begin; c < end; ++c) {
                Candidate& candidate = chunk[std::size_t(c)];
                candidate.accepted = candidate.w > 0 && candidate.h > 0
                    && fits(outline, candidate.x, candidate.y, candidate.w, candidate.h,
                            v.placeOnlyIfCompletelyContainedWithinMask);
            }
        });
        for (std::int64_t c = 0; c < size && slot < count; ++c) {
            const Candidate& candidate = chunk[std::size_t(c)];
            const std::int64_t b = next + 2 * c;
            if (candidate.accepted) {
                placements.push_back({b, platform::Point(candidate.x, candidate.y), candidate.w, candidate.h, rotationOf(v, b)});
                ++slot;
                tries = 0;
            } else if (++tries >= kCandidatesPerSlot) {
                // This slot gives up: fewer copies than asked for.
                ++slot;
                tries = 0;
            }
        }
        next += 2 * size;
    }
    return placements;
}
