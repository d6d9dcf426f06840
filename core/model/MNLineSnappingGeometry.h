#pragma once

// A snapping line through startPoint and endPoint: a box edge, a canvas border, a guide, a
// grid line. For snapping it is infinite; the segment between the two points only weakens
// matches beyond its ends.

#include "core/model/MNBaseSnappingGeometry.h"

#include <fmt/format.h>

class MNLineSnappingGeometry : public MNBaseSnappingGeometry {
public:
    MNLineSnappingGeometry() : MNBaseSnappingGeometry(Kind::Line) {}

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    platform::Point startPoint() const { return m_startPoint; }
    void setStartPoint(platform::Point point) { m_startPoint = point; }
    platform::Point endPoint() const { return m_endPoint; }
    void setEndPoint(platform::Point point) { m_endPoint = point; }
    void setStartAndEndPoint(platform::Point start, platform::Point end)
    {
        m_startPoint = start;
        m_endPoint = end;
    }

    // One device pixel wide, whatever the zoom.
    void drawInDrawingContextWithZoomFactor(MNBaseDrawingContext& context, float zoomFactor) const override;
    bool canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
        const MNBaseSnappingGeometry& moving, platform::Point delta, platform::Point limit, platform::Point* returnDelta,
        float* priorityFactor) const override;
    // "Line x" for an upright line, else "Line slope 0 y" with the slope in hundredths and the
    // point where the line crosses x = 0.
    std::optional<std::string> similarityHashInformation() const override;
    std::size_t writeSimilarityHashInformation(char* buffer, std::size_t capacity) const override;
    // The other line's start lies within 0.01 of this infinite line.
    bool isSimilarToGeometry(const MNBaseSnappingGeometry& other) const override;

    std::shared_ptr<platform::Object> copy() const override;

private:
    void appendSimilarityKey(fmt::memory_buffer& key) const;

    platform::Point m_startPoint;
    platform::Point m_endPoint;
};
