#include "core/model/MNCircleSnappingGeometry.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/model/MNSimilarityKeyFormatting.h"
#include "core/model/MNSnappingMath.h"
#include "core/render/MNBaseDrawingContext.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/Path.h"

#include <cmath>
#include <fmt/format.h>

using namespace MNSnappingMath;

const platform::ClassInfo& MNCircleSnappingGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCircleSnappingGeometry>("MNCircleSnappingGeometry", MNBaseSnappingGeometry::classInfo())
            .property("center", &MNCircleSnappingGeometry::center, &MNCircleSnappingGeometry::setCenter)
            .property("radius", &MNCircleSnappingGeometry::radius, &MNCircleSnappingGeometry::setRadius)
            .registerClass();
    return info;
}

void MNCircleSnappingGeometry::drawInDrawingContextWithZoomFactor(MNBaseDrawingContext& context, float zoomFactor) const
{
    if (!(zoomFactor > 0) || !(m_radius >= 0))
        return;
    const double r = m_radius;
    auto path = MNPathDescriptor::create(
        platform::Path::fromEllipseInRect(platform::Rect(m_center.x - r, m_center.y - r, 2 * r, 2 * r)));
    path->setPathMode(1);
    path->setStrokeLineWidth(1.0f / zoomFactor);
    context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(path, color(), 1.0, 0);
}

bool MNCircleSnappingGeometry::
    canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
        const MNBaseSnappingGeometry& moving, platform::Point delta, platform::Point limit, platform::Point* returnDelta,
        float* priorityFactor) const
{
    if (moving.kind() != Kind::Point || limit.x != 0 || limit.y != 0)
        return false;
    const platform::Point q = add(static_cast<const MNPointSnappingGeometry&>(moving).point(), delta);
    const platform::Point away = subtract(q, m_center);
    const double distance = std::sqrt(dot(away, away));
    // At the centre every point of the outline is equally near: there is no direction to move in.
    if (distance == 0 || !std::isfinite(distance))
        return false;
    *returnDelta = add(subtract(m_center, q), scaled(away, m_radius / distance));
    *priorityFactor = 1.0f;
    return true;
}

void MNCircleSnappingGeometry::appendSimilarityKey(fmt::memory_buffer& key) const
{
    using namespace MNSimilarityKeyFormatting;
    key.append(std::string_view("Circle "));
    appendWithTwoDecimals(key, m_radius);
    key.push_back(' ');
    appendWithTwoDecimals(key, m_center.x);
    key.push_back(' ');
    appendWithTwoDecimals(key, m_center.y);
}

std::optional<std::string> MNCircleSnappingGeometry::similarityHashInformation() const
{
    fmt::memory_buffer key;
    appendSimilarityKey(key);
    return fmt::to_string(key);
}

std::size_t MNCircleSnappingGeometry::writeSimilarityHashInformation(char* buffer, std::size_t capacity) const
{
    fmt::memory_buffer key;
    appendSimilarityKey(key);
    if (key.size() <= capacity)
        std::copy(key.begin(), key.end(), buffer);
    return key.size();
}

bool MNCircleSnappingGeometry::isSimilarToGeometry(const MNBaseSnappingGeometry& other) const
{
    if (other.kind() != Kind::Circle)
        return false;
    const auto& circle = static_cast<const MNCircleSnappingGeometry&>(other);
    const auto hundredths = [](double v) { return roundedInSinglePrecision(static_cast<float>(v * 100)); };
    return hundredths(m_radius) == hundredths(circle.m_radius) && hundredths(m_center.x) == hundredths(circle.m_center.x) &&
           hundredths(m_center.y) == hundredths(circle.m_center.y);
}

std::shared_ptr<platform::Object> MNCircleSnappingGeometry::copy() const
{
    auto geometry = std::make_shared<MNCircleSnappingGeometry>();
    copyBaseFieldsInto(*geometry);
    geometry->m_center = m_center;
    geometry->m_radius = m_radius;
    return geometry;
}
