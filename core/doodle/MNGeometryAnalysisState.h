#pragma once

// The point list every doodle geometry operation works on: points in canvas coordinates kept in
// a StructArray (one platform::Point of two doubles per item) and whether they form a closed
// polygon.
//
// Index wrapping: in a closed state any index names a point (it is brought into 0 ... n - 1 by
// adding or subtracting n); in an open state an index outside 0 ... n - 1 names no point.
// A closed state may or may not repeat its first point at its end; a repetition only adds a
// segment of length zero.
//
// Operations that rebuild the points replace the array by a new one and never change the closed
// flag; a caller that needs the old points keeps a copy of the state.

#include "core/helpers/StructArray.h"

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// The doodle geometry's missing index (the largest signed 64-bit value).
inline constexpr std::int64_t kMNGeometryNotFound = std::numeric_limits<std::int64_t>::max();
// The doodle geometry's missing distance or position: it fails every threshold a caller tests.
inline constexpr double kMNGeometryMissingValue = std::numeric_limits<double>::max();

class MNGeometryAnalysisState : public platform::Object {
public:
    MNGeometryAnalysisState() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A state without point array, open.
    static std::shared_ptr<MNGeometryAnalysisState> create();
    // A state holding a new array with these points.
    static std::shared_ptr<MNGeometryAnalysisState> createWithPoints(const std::vector<platform::Point>& points,
                                                                     bool closed);
    // A new, empty point array for about `expectedCount` points: capacity n when n >= 2, else 1.
    static std::shared_ptr<StructArray> newPointsStructArray(std::int64_t expectedCount);

    const std::shared_ptr<StructArray>& pointsStructArray() const { return m_pointsStructArray; }
    void setPointsStructArray(std::shared_ptr<StructArray> points) { m_pointsStructArray = std::move(points); }
    bool isClosedRun() const { return m_isClosedRun; }
    void setIsClosedRun(bool closed) { m_isClosedRun = closed; }

    // --- Reading the points
    // 0 without an array.
    std::int64_t pointCount() const { return m_pointsStructArray ? m_pointsStructArray->count() : 0; }
    // Null without points.
    const platform::Point* points() const;
    // The index brought into range as the wrapping rule says; nullopt when it names no point.
    std::optional<std::int64_t> wrappedIndex(std::int64_t index) const;
    // The point an index names under the wrapping rule.
    std::optional<platform::Point> pointAtIndex(std::int64_t index) const;
    std::vector<platform::Point> pointsVector() const;
    // Replaces the points by a new array holding these.
    void setPoints(const std::vector<platform::Point>& points);

    // A new state with a copy of the array (items copied, same capacity) and the same flag.
    std::shared_ptr<platform::Object> copy() const override;

private:
    std::shared_ptr<StructArray> m_pointsStructArray;
    bool m_isClosedRun = false;
};

using MNGeometryAnalysisStatePointer = std::shared_ptr<MNGeometryAnalysisState>;
