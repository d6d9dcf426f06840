#include "core/model/MNCircleGuidesSmartGrid.h"

#include "core/helpers/HVColorHelper.h"
#include "core/model/MNSmartGridGeometry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace MNSmartGridGeometry;

void MNCircleGuidesSmartGrid::setCircleColor(const std::optional<platform::Color>& color)
{
    changeColor(m_circleColor, color, false);
}

void MNCircleGuidesSmartGrid::setLinesColor(const std::optional<platform::Color>& color)
{
    changeColor(m_linesColor, color, false);
}

MNBaseSmartGrid::GeometryList MNCircleGuidesSmartGrid::centerLinesForSize(platform::Size size) const
{
    GeometryList geometry = MNBaseSmartGrid::snappingGeometryForObjectsContainerSize(size);
    appendCenterLines(*this, size, m_linesColor, geometry);
    return geometry;
}

std::shared_ptr<MNBaseSnappingGeometry> MNCircleGuidesSmartGrid::centerCircle(const char* identifier,
                                                                              platform::Size size,
                                                                              float relativeSize) const
{
    const platform::Point center(size.width / 2, size.height / 2);
    return circle(*this, identifier, center, circleRadius(size, relativeSize), m_circleColor);
}

void MNCircleGuidesSmartGrid::appendColorEditors(platform::ValueArray& descriptions) const
{
    descriptions.push_back(colorEditor("circleColor", "_CircleColor"));
    descriptions.push_back(colorEditor("linesColor", "_LinesColor"));
}

void MNCircleGuidesSmartGrid::copyColorsTo(MNCircleGuidesSmartGrid& grid) const
{
    grid.setCircleColor(m_circleColor);
    grid.setLinesColor(m_linesColor);
}

void MNCircleGuidesSmartGrid::encodeColors(platform::KeyedArchiver& coder) const
{
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_circleColor, "circleColor", coder);
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_linesColor, "linesColor", coder);
}

void MNCircleGuidesSmartGrid::decodeColors(platform::KeyedUnarchiver& coder)
{
    m_circleColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("circleColor", coder);
    m_linesColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("linesColor", coder);
}
