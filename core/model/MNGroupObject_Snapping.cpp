// What other things snap to on a group: the edges, corners, centre lines and centre of the
// frame its handles show, turned with the frame.

#include "core/model/MNGroupObject.h"

#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/model/MNSnappingMath.h"

#include <array>

namespace {
// One row describes one snapping target as fractions of the upright frame, so the table holds for
// any size. Points use the start pair only and leave ex and ey at 0.
struct FramePart {
    const char* identifier;
    bool isLine;
    // Fractions of (w, h) from (x, y): start, and end for lines.
    double sx, sy, ex, ey;
    float priority;
};

// The count must match the rows: with too few, std::array fills up with zeroed parts whose
// identifier is null. The edges run round the frame, each starting where the previous one ends.
constexpr std::array<FramePart, 11> kFrameParts{{
    {"Top", true, 0, 0, 1, 0, 1.0f},
    {"Right", true, 1, 0, 1, 1, 1.0f},
    {"Bottom", true, 1, 1, 0, 1, 1.0f},
    {"Left", true, 0, 1, 0, 0, 1.0f},
    {"TopLeft", false, 0, 0, 0, 0, 1.5f},
    {"TopRight", false, 1, 0, 0, 0, 1.5f},
    {"BottomLeft", false, 0, 1, 0, 0, 1.5f},
    {"BottomRight", false, 1, 1, 0, 0, 1.5f},
    {"MidX", true, 0.5, 0, 0.5, 1, 1.25f},
    {"MidY", true, 0, 0.5, 1, 0.5, 1.25f},
    {"Mid", false, 0.5, 0.5, 0, 0, 1.5f},
}};
} // namespace

std::vector<std::shared_ptr<MNBaseSnappingGeometry>> MNGroupObject::snappingGeometry() const
{
    // The base class targets come first and are returned alone when the group has no valid mask.
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> geometry = MNBaseObject::snappingGeometry();
    if (!hasValidMaskRect())
        return geometry;
    const platform::Point center = pointToUseAsCenterForRotation();
    const platform::Rect rect = unrotatedRectOfSubObjectsWithCenter(center);
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // Negated because the handles count clockwise. The parts are placed in the upright rect and
    // turned about the same centre that was used to straighten it, which puts them back on the
    // visible frame.
    const double turn = -static_cast<double>(m_rotationForHandles);
    const auto at = [&](double fx, double fy) {
        // For a frame at (10, 20) sized 200 by 100, the fractions (0.5, 0) give (110, 20) before
        // the turn.
        return MNSnappingMath::turnedAboutCenter(platform::Point(x + w * fx, y + h * fy), center, turn);
    };
    // shared_from_this requires that the group is already owned by a shared_ptr.
    auto self = std::const_pointer_cast<platform::Object>(shared_from_this());
    for (const FramePart& part : kFrameParts) {
        if (part.isLine) {
            auto line = MNBaseSnappingGeometry::createWithRepresentedObject<MNLineSnappingGeometry>(self, part.identifier);
            line->setStartAndEndPoint(at(part.sx, part.sy), at(part.ex, part.ey));
            line->setPriority(part.priority);
            geometry.push_back(std::move(line));
        } else {
            auto point = MNBaseSnappingGeometry::createWithRepresentedObject<MNPointSnappingGeometry>(self, part.identifier);
            point->setPoint(at(part.sx, part.sy));
            point->setPriority(part.priority);
            geometry.push_back(std::move(point));
        }
    }
    return geometry;
}
