#pragma once

// A snapping circle (smart grid circles): it pulls a moving point onto the nearest point of
// its outline.

#include "core/model/MNBaseSnappingGeometry.h"

#include <fmt/format.h>

class MNCircleSnappingGeometry : public MNBaseSnappingGeometry {
public:
    MNCircleSnappingGeometry() : MNBaseSnappingGeometry(Kind::Circle) {}

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    platform::Point center() const { return m_center; }
    void setCenter(platform::Point center) { m_center = center; }
    float radius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }

    // The outline, 1 / zoom wide.
    void drawInDrawingContextWithZoomFactor(MNBaseDrawingContext& context, float zoomFactor) const override;
    // Only a moving point, only the free question.
    bool canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
        const MNBaseSnappingGeometry& moving, platform::Point delta, platform::Point limit, platform::Point* returnDelta,
        float* priorityFactor) const override;
    std::optional<std::string> similarityHashInformation() const override;
    std::size_t writeSimilarityHashInformation(char* buffer, std::size_t capacity) const override;
    bool isSimilarToGeometry(const MNBaseSnappingGeometry& other) const override;

    std::shared_ptr<platform::Object> copy() const override;

private:
    void appendSimilarityKey(fmt::memory_buffer& key) const;

    platform::Point m_center;
    float m_radius = 0.0f;
};
