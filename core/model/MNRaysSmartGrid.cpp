/*
 * Lays out guide lines from the canvas centre at equal angles, and edits, copies and archives
 * their count and colour. The lines are appended to the geometry the base class supplies, and each
 * is cut where it crosses the canvas edge. The setters go through change helpers, while decoding
 * assigns the fields directly. Count limits are applied at decoding and again at layout;
 * setRaysCount passes its value on unclamped.
 */
#include "core/model/MNRaysSmartGrid.h"

#include "core/model/MNSmartGridGeometry.h"
#include "core/helpers/HVColorHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

using namespace MNSmartGridGeometry;

#include "core/helpers/HVGeometryHelper.h"

const platform::ClassInfo& MNRaysSmartGrid::classInfo()
{
    using G = MNRaysSmartGrid;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<G>("MNRaysSmartGrid", MNBaseSmartGrid::classInfo())
            .supportsSecureCoding()
            .property("raysCount", &G::raysCount, &G::setRaysCount)
            .property("raysColor", colorGetter(&G::raysColor), colorSetter(&G::setRaysColor))
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRaysSmartGrid)

std::string MNRaysSmartGrid::title()
{
    return localized("_MNRaysSmartGrid_Title");
}

void MNRaysSmartGrid::setRaysCount(std::int64_t count)
{
    changeSetting(m_raysCount, count);
}

void MNRaysSmartGrid::setRaysColor(const std::optional<platform::Color>& color)
{
    changeColor(m_raysColor, color, false);
}

MNBaseSmartGrid::GeometryList MNRaysSmartGrid::snappingGeometryForObjectsContainerSize(platform::Size size) const
{
    GeometryList geometry = MNBaseSmartGrid::snappingGeometryForObjectsContainerSize(size);
    // Also keeps n positive, as it is the divisor of the angle.
    if (m_raysCount <= 0)
        return geometry;
    const std::int64_t n = std::min(m_raysCount, kMaximumRaysCount);
    const double w = size.width, h = size.height;
    const platform::Point center(w / 2, h / 2);
    // The longer side exceeds the distance from centre to corner, so a ray of this length ends
    // outside the canvas at any angle: for 400 by 300 the corner is 250 away and the reach is 400.
    const double reach = std::max(w, h);
    const platform::Rect canvas(0, 0, w, h);
    for (std::int64_t i = 0; i < n; ++i) {
        // The added quarter turn points ray 0 towards greater y. With 12 rays, i = 3 gives 0.5
        // turns, straight to the left.
        const float turns = static_cast<float>(i) / static_cast<float>(n) + 0.25f;
        const float theta = 2.0f * static_cast<float>(M_PI) * turns;
        const platform::Point far(center.x + reach * std::cos(theta), center.y + reach * std::sin(theta));
        platform::Point crossing;
        const int found =
            HVGeometryHelper::intersectionsOfRectWithLineFromPointLineToPointReturnIntersection1AndReturnIntersection2(
                canvas, center, far, &crossing, nullptr);
        // If no crossing is found the ray keeps its uncut end. The name comes from the index, so
        // the same name stands for another angle once the count changes.
        geometry.push_back(line(*this, fmt::format("Ray {}", i), center, found > 0 ? crossing : far, m_raysColor));
    }
    return geometry;
}

platform::ValueArray MNRaysSmartGrid::propertyEditorDictionaries() const
{
    platform::ValueArray descriptions = MNBaseSmartGrid::propertyEditorDictionaries();
    // The same range as the decoding limits in the header; were this one wider, a count chosen in
    // the editor would change on reopening the document.
    descriptions.push_back(slider("raysCount", 3, 72, "_RaysCount"));
    descriptions.push_back(colorEditor("raysColor", "_RaysColor"));
    return descriptions;
}

std::shared_ptr<platform::Object> MNRaysSmartGrid::copy() const
{
    auto grid = emptyCopy<MNRaysSmartGrid>();
    grid->setRaysCount(m_raysCount);
    grid->setRaysColor(m_raysColor);
    return grid;
}

void MNRaysSmartGrid::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseSmartGrid::encodeWithCoder(coder);
    coder.encodeInt64(m_raysCount, "raysCount");
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_raysColor, "raysColor", coder);
}

void MNRaysSmartGrid::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseSmartGrid::initWithCoder(coder);
    const std::int64_t count = coder.decodeInt64("raysCount");
    // Zero and below are sorted out first because the clamp alone would turn 0 into 3. So -5
    // becomes 0, 2 becomes 3 and 1000 becomes 72.
    m_raysCount = count <= 0 ? 0 : std::clamp(count, kMinimumDecodedRaysCount, kMaximumDecodedRaysCount);
    m_raysColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("raysColor", coder);
}
