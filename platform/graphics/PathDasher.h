#pragma once

// Cuts a path into dashes.
//
// The pattern alternates on and off lengths, starting with "on"; a pattern of an odd count
// repeats twice per period so that on and off swap on the second pass. `phase` is the distance
// into the pattern at which every subpath starts. On a closed subpath a dash that runs over
// the closing point continues as one dash; a dash covering a whole closed subpath stays closed.
// Zero-length "on" entries give zero-length dashes (dots once stroked with round or square caps).

#include "platform/graphics/Path.h"
#include "platform/graphics/PathFlattening.h"

#include <vector>

namespace platform {

class PathDasher {
public:
    PathDasher(double phase, const double* lengths, std::size_t count, double flatness = kDefaultFlatness);

    // False for no lengths, a negative or non-finite length, a zero total or a non-finite phase.
    bool isUsable() const { return usable_; }
    // The dashes as move and line subpaths; an unusable pattern gives the path unchanged, and so
    // does a pattern so fine that the dashes would exceed kMaximumDashes.
    Path dash(const Path& path) const;

    static constexpr double kMaximumDashes = 4'000'000;

private:
    void dashPolyline(const Polyline& polyline, MutablePath& out) const;

    std::vector<double> pattern_;
    double period_ = 0;
    double phase_ = 0;
    double flatness_;
    bool usable_ = false;
};

} // namespace platform
