/*
 * Implements the state and helpers that all snapping geometry shares. A producer passes itself and
 * a name to the initialiser, which also resets priority, distance snapping and colour to their
 * defaults. The similarity key and the segment weight are then computed on request, and subclasses
 * reuse copyBaseFieldsInto for their copies.
 */
#include "core/model/MNBaseSnappingGeometry.h"

#include "core/helpers/HVColorHelper.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNBaseSnappingGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseSnappingGeometry>("MNBaseSnappingGeometry", platform::Object::classInfo())
            .property("perObjectIdentifier", [](const MNBaseSnappingGeometry& g) { return g.perObjectIdentifier(); })
            .property("priority", &MNBaseSnappingGeometry::priority, &MNBaseSnappingGeometry::setPriority)
            .property("supportsDistanceBasedSnapping", &MNBaseSnappingGeometry::supportsDistanceBasedSnapping,
                      &MNBaseSnappingGeometry::setSupportsDistanceBasedSnapping)
            .registerClass();
    return info;
}

void MNBaseSnappingGeometry::initWithRepresentedObjectAndPerObjectIdentifier(
    std::shared_ptr<platform::Object> representedObject, std::string perObjectIdentifier)
{
    m_representedObject = std::move(representedObject);
    m_perObjectIdentifier = std::move(perObjectIdentifier);
    m_priority = 1.0f;
    m_supportsDistanceBasedSnapping = true;
    m_color = HVColorHelper::platformColorWithRedGreenBlueAlpha(0.5f, 0.5f, 0.5f, 0.5f);
}

std::string MNBaseSnappingGeometry::displayName() const
{
    // Geometry without a producer counts as 0, giving for instance "0---Top".
    const std::int64_t identity = m_representedObject ? m_representedObject->serialNumber() : 0;
    return std::to_string(identity) + "---" + m_perObjectIdentifier;
}

std::size_t MNBaseSnappingGeometry::writeSimilarityHashInformation(char* buffer, std::size_t capacity) const
{
    const std::optional<std::string> key = similarityHashInformation();
    if (!key)
        return 0;
    // A key that does not fit is not written even in part: 40 characters with a capacity of 32
    // leave the buffer untouched and return 40. No terminator is added.
    if (key->size() <= capacity)
        std::copy(key->begin(), key->end(), buffer);
    return key->size();
}

float MNBaseSnappingGeometry::priorityFactorForSegmentParameter(double t)
{
    if (t >= 0.0 && t <= 1.0)
        return 1.0f;
    // Measures from the far end, so both sides fall off alike: t = 2 and t = -1 both give 2 and a
    // weight of 0.25. At either end the value is 1, so the weight has no jump.
    const double l = t > 1.0 ? t : std::fabs(t) + 1.0;
    return static_cast<float>(1.0 / (l * l));
}

// The producer is shared, not cloned, and the kind is left alone because the target's constructor
// has set it.
void MNBaseSnappingGeometry::copyBaseFieldsInto(MNBaseSnappingGeometry& copy) const
{
    copy.m_representedObject = m_representedObject;
    copy.m_perObjectIdentifier = m_perObjectIdentifier;
    copy.m_priority = m_priority;
    copy.m_supportsDistanceBasedSnapping = m_supportsDistanceBasedSnapping;
    copy.m_color = m_color;
}

std::shared_ptr<platform::Object> MNBaseSnappingGeometry::copy() const
{
    auto geometry = std::make_shared<MNBaseSnappingGeometry>();
    copyBaseFieldsInto(*geometry);
    return geometry;
}
