#pragma once

// The paint of the planes the inner decorations make: each plane is filled (or, for stroked
// paths, its lines painted) by one detached colour fill, its path draw modifier. A plane keeps
// the fill it got in an earlier pass and only has its colour set, so a pass that finds the colour
// unchanged records no content change for the plane.

#include "platform/graphics/Color.h"

#include <array>
#include <cstdint>
#include <memory>

class MNCompositorBaseObjectRepresentation;
class MNCompositorObjectRepresentationPathPlane;

namespace MNInnerPlanePaint {

using Components = std::array<double, 4>;

// The colour of bucket `index` of `total`: f = index / (total - 1) (0 for fewer than two
// buckets), each of red, green, blue and alpha primary x (1 - f) + secondary x f, in single
// precision.
platform::Color blendedBucketColor(const Components& primary, const Components& secondary, std::int64_t index,
                                   std::int64_t total);

// Attaches the plane's colour fill (its own from an earlier pass, else a new one) with `color`.
void paintPlaneWithColor(MNCompositorBaseObjectRepresentation& representation,
                         const std::shared_ptr<MNCompositorObjectRepresentationPathPlane>& plane,
                         const platform::Color& color);

} // namespace MNInnerPlanePaint
