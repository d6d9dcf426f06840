#include "core/model/MNCenterCircleSmartGrid.h"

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

const platform::ClassInfo& MNCenterCircleSmartGrid::classInfo()
{
    using G = MNCenterCircleSmartGrid;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<G>("MNCenterCircleSmartGrid", MNBaseSmartGrid::classInfo())
            .supportsSecureCoding()
            .property("relativeCenterCircleSize", &G::relativeCenterCircleSize, &G::setRelativeCenterCircleSize)
            .property("circleColor", colorGetter(&G::circleColor), colorSetter(&G::setCircleColor))
            .property("linesColor", colorGetter(&G::linesColor), colorSetter(&G::setLinesColor))
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCenterCircleSmartGrid)

std::string MNCenterCircleSmartGrid::title()
{
    return localized("_MNCenterCircleSmartGrid_Title");
}

void MNCenterCircleSmartGrid::setRelativeCenterCircleSize(float size)
{
    changeSetting(m_relativeCenterCircleSize, size);
}

void MNCenterCircleSmartGrid::setCircleColor(const std::optional<platform::Color>& color)
{
    changeColor(m_circleColor, color, false);
}

void MNCenterCircleSmartGrid::setLinesColor(const std::optional<platform::Color>& color)
{
    changeColor(m_linesColor, color, false);
}

MNBaseSmartGrid::GeometryList MNCenterCircleSmartGrid::snappingGeometryForObjectsContainerSize(platform::Size size) const
{
    GeometryList geometry = MNBaseSmartGrid::snappingGeometryForObjectsContainerSize(size);
    appendCenterLines(*this, size, m_linesColor, geometry);
    const platform::Point center(size.width / 2, size.height / 2);
    geometry.push_back(circle(*this, "Circle", center, circleRadius(size, m_relativeCenterCircleSize), m_circleColor));
    return geometry;
}

platform::ValueArray MNCenterCircleSmartGrid::propertyEditorDictionaries() const
{
    platform::ValueArray descriptions = MNBaseSmartGrid::propertyEditorDictionaries();
    descriptions.push_back(slider("relativeCenterCircleSize", 0, 1, "_CircleSize"));
    descriptions.push_back(colorEditor("circleColor", "_CircleColor"));
    descriptions.push_back(colorEditor("linesColor", "_LinesColor"));
    return descriptions;
}

std::shared_ptr<platform::Object> MNCenterCircleSmartGrid::copy() const
{
    auto grid = emptyCopy<MNCenterCircleSmartGrid>();
    grid->setRelativeCenterCircleSize(m_relativeCenterCircleSize);
    grid->setCircleColor(m_circleColor);
    grid->setLinesColor(m_linesColor);
    return grid;
}

void MNCenterCircleSmartGrid::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseSmartGrid::encodeWithCoder(coder);
    coder.encodeFloat(m_relativeCenterCircleSize, "relativeCenterCircleSize");
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_circleColor, "circleColor", coder);
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_linesColor, "linesColor", coder);
}

void MNCenterCircleSmartGrid::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseSmartGrid::initWithCoder(coder);
    m_relativeCenterCircleSize = clampedRelativeSize(coder.decodeFloat("relativeCenterCircleSize"));
    m_circleColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("circleColor", coder);
    m_linesColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("linesColor", coder);
}
