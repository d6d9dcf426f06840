/*
 * Produces a regular grid from two distances and two colours, one pair for each axis, and appends
 * it to the base grid's geometry. Distances are limited in two places: decoding raises small
 * positive ones to the minimum, and building the geometry widens a step that would need too many
 * lines for the canvas. Setters apply neither limit, so the geometry code has to cope with zero,
 * negative and tiny distances.
 */
#include "core/model/MNGridSmartGrid.h"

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

namespace {
// A decoded distance: 0 and below (and values that are not numbers) mean no lines on that
// axis; a positive distance below the editor's minimum is raised to it. Large distances are
// harmless (few lines) and are kept.
double clampedDistance(double distance)
{
    // Written as a negated comparison so that a NaN, for which each comparison is false, also ends
    // up as 0. Examples: -3 gives 0, 0.5 gives 2, and 37.5 stays 37.5.
    if (!(distance > 0))
        return 0;
    return std::max(distance, MNGridSmartGrid::kMinimumDecodedDistance);
}
} // namespace

const platform::ClassInfo& MNGridSmartGrid::classInfo()
{
    using G = MNGridSmartGrid;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<G>("MNGridSmartGrid", MNBaseSmartGrid::classInfo())
            .supportsSecureCoding()
            .property("gridXDistance", &G::gridXDistance, &G::setGridXDistance)
            .property("gridYDistance", &G::gridYDistance, &G::setGridYDistance)
            .property("gridXColor", colorGetter(&G::gridXColor), colorSetter(&G::setGridXColor))
            .property("gridYColor", colorGetter(&G::gridYColor), colorSetter(&G::setGridYColor))
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGridSmartGrid)

std::string MNGridSmartGrid::title()
{
    return localized("_MNGridSmartGrid_Title");
}

void MNGridSmartGrid::setGridXDistance(double distance)
{
    changeSetting(m_gridXDistance, distance);
}

void MNGridSmartGrid::setGridYDistance(double distance)
{
    changeSetting(m_gridYDistance, distance);
}

void MNGridSmartGrid::setGridXColor(const std::optional<platform::Color>& color)
{
    changeColor(m_gridXColor, color, true);
}

void MNGridSmartGrid::setGridYColor(const std::optional<platform::Color>& color)
{
    changeColor(m_gridYColor, color, true);
}

MNBaseSmartGrid::GeometryList MNGridSmartGrid::snappingGeometryForObjectsContainerSize(platform::Size size) const
{
    GeometryList geometry = MNBaseSmartGrid::snappingGeometryForObjectsContainerSize(size);
    // The tests below look at the stored distance as well as the widened step, because a distance
    // of 0 would otherwise be widened to a positive step and draw lines. With a width of 100 and a
    // distance of 30 the upright lines stand at 30, 60 and 90; the edges themselves get none.
    const double w = size.width, h = size.height;
    // A step so small that an axis would need more lines than the cap is widened to the cap.
    const double d = std::max(m_gridXDistance, w / kMaximumLinesPerAxis);
    if (m_gridXDistance > 0 && d < w) {
        for (double x = d; x < w; x += d)
            geometry.push_back(line(*this, fmt::format("XLine{}", static_cast<int>(x)), {x, 0}, {x, h}, m_gridXColor));
    }
    // Level lines are counted from the far end of the y axis: a height of 100 and a distance of 30
    // give 70, 40 and 10, not 30, 60 and 90. A distance as large as the height leaves no line.
    const double e = std::max(m_gridYDistance, h / kMaximumLinesPerAxis);
    if (m_gridYDistance > 0 && h - e > 0) {
        for (double y = h - e; y > 0; y -= e)
            geometry.push_back(line(*this, fmt::format("YLine{}", static_cast<int>(y)), {0, y}, {w, y}, m_gridYColor));
    }
    return geometry;
}

platform::ValueArray MNGridSmartGrid::propertyEditorDictionaries() const
{
    platform::ValueArray descriptions = MNBaseSmartGrid::propertyEditorDictionaries();
    descriptions.push_back(slider("gridXDistance", 2, 100, "_GridXDistance", "Length"));
    descriptions.push_back(slider("gridYDistance", 2, 100, "_GridYDistance", "Length"));
    descriptions.push_back(colorEditor("gridXColor", "_GridXColor"));
    descriptions.push_back(colorEditor("gridYColor", "_GridYColor"));
    return descriptions;
}

std::shared_ptr<platform::Object> MNGridSmartGrid::copy() const
{
    auto grid = emptyCopy<MNGridSmartGrid>();
    grid->setGridXDistance(m_gridXDistance);
    grid->setGridYDistance(m_gridYDistance);
    grid->setGridXColor(m_gridXColor);
    grid->setGridYColor(m_gridYColor);
    return grid;
}

void MNGridSmartGrid::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseSmartGrid::encodeWithCoder(coder);
    coder.encodeDouble(m_gridXDistance, "gridXDistanceDoubleValue");
    coder.encodeDouble(m_gridYDistance, "gridYDistanceDoubleValue");
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_gridXColor, "gridXColor", coder);
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_gridYColor, "gridYColor", coder);
}

void MNGridSmartGrid::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseSmartGrid::initWithCoder(coder);
    // The key of the x distance decides the form for both axes. The archive keys ending in
    // DoubleValue differ from the older whole-number keys, so the two forms can be told apart;
    // encodeWithCoder writes just the newer one.
    if (coder.containsValueForKey("gridXDistanceDoubleValue")) {
        m_gridXDistance = clampedDistance(coder.decodeDouble("gridXDistanceDoubleValue"));
        m_gridYDistance = clampedDistance(coder.decodeDouble("gridYDistanceDoubleValue"));
    } else {
        // The older form kept whole points.
        m_gridXDistance = clampedDistance(static_cast<double>(coder.decodeInt64("gridXDistance")));
        m_gridYDistance = clampedDistance(static_cast<double>(coder.decodeInt64("gridYDistance")));
    }
    m_gridXColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("gridXColor", coder);
    m_gridYColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("gridYColor", coder);
}
