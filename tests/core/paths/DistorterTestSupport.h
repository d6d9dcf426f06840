/*
 * Keeps one table that pairs each distorter's class name with property values to set and a maker
 * of fresh filters, so that a test can loop over the distorters without naming their types. The
 * table is built on the first call and handed out by const reference, while the filters are not
 * shared, since a maker creates another on each call. Small helpers box the numbers as
 * platform::Value, and a comparison decides whether a value read back from a filter matches the
 * one that was set.
 */
#pragma once

// The distorters as the tests meet them: every class with a value for each of its parameters
// that differs from a new filter's, and a canvas with shapes to distort.

#include "core/filters/paths/MNBarrelPathDistorterFilter.h"
#include "core/filters/paths/MNBridgePathDistorterFilter.h"
#include "core/filters/paths/MNCirclePathDistorterFilter.h"
#include "core/filters/paths/MNDiamondPathDistorterFilter.h"
#include "core/filters/paths/MNEdgePinchPathDistorterFilter.h"
#include "core/filters/paths/MNFreeformPathDistorterFilter.h"
#include "core/filters/paths/MNOffsetPathDistorterFilter.h"
#include "core/filters/paths/MNPinchPathDistorterFilter.h"
#include "core/filters/paths/MNRoofPathDistorterFilter.h"
#include "core/filters/paths/MNSheerPathDistorterFilter.h"
#include "core/filters/paths/MNSideBarrelPathDistorterFilter.h"
#include "core/filters/paths/MNWavePathDistorterFilter.h"
#include "core/model/MNFilterClass.h"

#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace distortertest {

struct DistorterKind
{
    // Points at a string literal, which lives as long as the program, so copies of an entry can
    // share it.
    const char* className;
    // Property and a value a new filter does not have.
    std::vector<std::pair<const char*, platform::Value>> changes;
    std::function<std::shared_ptr<MNBaseFilter>()> make;
};

// The lambda captures nothing and can be called any number of times. T has to derive from
// MNBaseFilter, because the returned pointer is converted to the base type.
template <class T> std::function<std::shared_ptr<MNBaseFilter>()> maker()
{
    return [] { return MNBaseFilter::createNewFilter<T>(); };
}

// Rounds to float before boxing: f(0.1) holds the float nearest 0.1, not the double, which is why
// sameValue() compares numbers as floats.
inline platform::Value f(double v)
{
    return platform::Value(float(v));
}
inline platform::Value i(std::int32_t v)
{
    return platform::Value(v);
}

inline const std::vector<DistorterKind>& allDistorters()
{
    static const std::vector<DistorterKind> kinds{
        {"MNWavePathDistorterFilter",
         {{"direction", i(0)}, {"strength", f(33)}, {"length", f(2.5)}, {"phase", f(0.25)}},
         maker<MNWavePathDistorterFilter>()},
        {"MNOffsetPathDistorterFilter",
         {{"strength", f(-7)}, {"pathJoinMode", i(2)}},
         maker<MNOffsetPathDistorterFilter>()},
        {"MNCirclePathDistorterFilter",
         {{"angle", f(90)}, {"width", f(42)}, {"inverted", platform::Value(true)}},
         maker<MNCirclePathDistorterFilter>()},
        {"MNBridgePathDistorterFilter", {{"strength", f(-1.25)}}, maker<MNBridgePathDistorterFilter>()},
        {"MNBarrelPathDistorterFilter",
         {{"direction", i(0)}, {"strength", f(2)}},
         maker<MNBarrelPathDistorterFilter>()},
        {"MNSideBarrelPathDistorterFilter",
         {{"side", i(3)}, {"strength", f(-0.5)}},
         maker<MNSideBarrelPathDistorterFilter>()},
        {"MNDiamondPathDistorterFilter",
         {{"verticalStrength", f(0.75)}, {"horizontalStrength", f(0.2)}},
         maker<MNDiamondPathDistorterFilter>()},
        {"MNEdgePinchPathDistorterFilter",
         {{"edge", i(2)}, {"strength", f(0.9)}},
         maker<MNEdgePinchPathDistorterFilter>()},
        {"MNPinchPathDistorterFilter",
         {{"side", i(2)}, {"strength", f(0.7)}},
         maker<MNPinchPathDistorterFilter>()},
        {"MNRoofPathDistorterFilter",
         {{"side", i(1)}, {"strength", f(0.8)}, {"inverted", platform::Value(true)}},
         maker<MNRoofPathDistorterFilter>()},
        {"MNSheerPathDistorterFilter",
         {{"side", i(0)}, {"strength", f(0.1)}},
         maker<MNSheerPathDistorterFilter>()},
        {"MNFreeformPathDistorterFilter",
         {{"leftTopPointRelativeOffset", platform::Value(platform::Point(0.1, 0.05))},
          {"rightTopPointRelativeOffset", platform::Value(platform::Point(-0.1, 0.2))},
          {"rightBottomPointRelativeOffset", platform::Value(platform::Point(0.3, 0.3))},
          {"leftBottomPointRelativeOffset", platform::Value(platform::Point(-0.2, 0.1))}},
         maker<MNFreeformPathDistorterFilter>()},
    };
    return kinds;
}

// Whether two values are equal as the property would store them (numbers of any kind compared
// as numbers, points exactly).
inline bool sameValue(const platform::Value& a, const platform::Value& b)
{
    // A point matches only another point. If just one side is a point the answer is false, and no
    // conversion to a number is tried.
    if (a.asPoint() || b.asPoint())
        return a.asPoint() && b.asPoint() && *a.asPoint() == *b.asPoint();
    if (a.asBool() || b.asBool())
        return a.boolValue() == b.boolValue();
    // Both sides must convert to a number, so two values that hold none are unequal. The double
    // 0.1 and the float 0.1 differ as doubles but agree once both are cast to float.
    return a.toDouble() && b.toDouble() && float(*a.toDouble()) == float(*b.toDouble());
}

} // namespace distortertest
