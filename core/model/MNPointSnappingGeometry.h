#pragma once

// A snapping point: a corner, a centre, a path point. It pulls a moving point straight onto
// itself and a moving line sideways until the line passes through it.

#include "core/model/MNBaseSnappingGeometry.h"

#include <fmt/format.h>

class MNPointSnappingGeometry : public MNBaseSnappingGeometry {
public:
    MNPointSnappingGeometry() : MNBaseSnappingGeometry(Kind::Point) {}

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Canvas units.
    platform::Point point() const { return m_point; }
    void setPoint(platform::Point point) { m_point = point; }

    // A filled disc of diameter 4 / zoom.
    void drawInDrawingContextWithZoomFactor(MNBaseDrawingContext& context, float zoomFactor) const override;
    bool canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
        const MNBaseSnappingGeometry& moving, platform::Point delta, platform::Point limit, platform::Point* returnDelta,
        float* priorityFactor) const override;
    // "Point x y" with both coordinates in hundredths.
    std::optional<std::string> similarityHashInformation() const override;
    std::size_t writeSimilarityHashInformation(char* buffer, std::size_t capacity) const override;
    bool isSimilarToGeometry(const MNBaseSnappingGeometry& other) const override;

    std::shared_ptr<platform::Object> copy() const override;

private:
    void appendSimilarityKey(fmt::memory_buffer& key) const;

    platform::Point m_point;
};
