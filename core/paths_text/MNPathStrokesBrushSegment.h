#pragma once

// One stroke of a strokes brush: a band through its points (sorted by x), as wide on each side
// as each point's width, curved into the points that are smooth. A new segment holds three
// points: (0, 0) width 5, (100, 0) width 1 and (200, 0) width 20.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <memory>
#include <string>
#include <vector>

class MNPathStrokesBrush;
class MNPathStrokesBrushSegmentPoint;

class MNPathStrokesBrushSegment : public platform::Object {
public:
    using PointList = std::vector<std::shared_ptr<MNPathStrokesBrushSegmentPoint>>;
    // Points beyond this are not read from a file.
    static constexpr std::size_t kMaximumPointCount = 10000;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // make_shared + initWithPathBrush (the brush may be none).
    static std::shared_ptr<MNPathStrokesBrushSegment> createWithPathBrush(const std::shared_ptr<MNPathStrokesBrush>& brush);
    void initWithPathBrush(const std::shared_ptr<MNPathStrokesBrush>& brush);

    std::shared_ptr<MNPathStrokesBrush> pathBrush() const { return m_pathBrush.lock(); }
    void setPathBrush(const std::shared_ptr<MNPathStrokesBrush>& brush) { m_pathBrush = brush; }

    const PointList& points() const { return m_points; }
    void setPoints(const PointList& points);
    std::shared_ptr<MNPathStrokesBrushSegmentPoint> addNewPoint();
    void removePoint(const std::shared_ptr<MNPathStrokesBrushSegmentPoint>& point);
    // Ascending by x; points of equal x keep their list order.
    PointList sortedPointsByXPosition() const;
    platform::Rect segmentBounds() const;
    // "Stroke <n>" with n the segment's place in its brush, counted from 1.
    std::string title() const;

    // The band's outline: along the lower edges forwards, a straight cap, back along the upper
    // edges; left open (filling closes it with the straight near cap).
    platform::Path createPathRefForSegment() const;
    // Appends the element of one point to the outline; `next` and `previousPrevious` are not used.
    static void insertPointWithNextPointAndPreviousPointAndPreviousPreviousPointAndIsReverseAndIsFirstPointToPathRef(
        const MNPathStrokesBrushSegmentPoint& point, const MNPathStrokesBrushSegmentPoint* next,
        const MNPathStrokesBrushSegmentPoint* previous, const MNPathStrokesBrushSegmentPoint* previousPrevious,
        bool reverse, bool first, platform::MutablePath& path);

    // A segment of no brush whose points are copies of these.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    // Tells the brush its pattern changed.
    void notifyBrush() const;

private:
    std::weak_ptr<MNPathStrokesBrush> m_pathBrush;
    PointList m_points;
};
