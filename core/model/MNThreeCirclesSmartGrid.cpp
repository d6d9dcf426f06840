#include "core/model/MNThreeCirclesSmartGrid.h"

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

const platform::ClassInfo& MNThreeCirclesSmartGrid::classInfo()
{
    using G = MNThreeCirclesSmartGrid;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<G>("MNThreeCirclesSmartGrid", MNBaseSmartGrid::classInfo())
            .supportsSecureCoding()
            .property("relativeCenterCircleSize1", &G::relativeCenterCircleSize1, &G::setRelativeCenterCircleSize1)
            .property("relativeCenterCircleSize2", &G::relativeCenterCircleSize2, &G::setRelativeCenterCircleSize2)
            .property("relativeCenterCircleSize3", &G::relativeCenterCircleSize3, &G::setRelativeCenterCircleSize3)
            .property("circleColor", colorGetter(&G::circleColor), colorSetter(&G::setCircleColor))
            .property("linesColor", colorGetter(&G::linesColor), colorSetter(&G::setLinesColor))
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNThreeCirclesSmartGrid)

std::string MNThreeCirclesSmartGrid::title()
{
    return localized("_MNThreeCirclesSmartGrid_Title");
}

void MNThreeCirclesSmartGrid::setRelativeCenterCircleSize1(float size)
{
    changeSetting(m_relativeCenterCircleSize1, size);
}

void MNThreeCirclesSmartGrid::setRelativeCenterCircleSize2(float size)
{
    changeSetting(m_relativeCenterCircleSize2, size);
}

void MNThreeCirclesSmartGrid::setRelativeCenterCircleSize3(float size)
{
    changeSetting(m_relativeCenterCircleSize3, size);
}

void MNThreeCirclesSmartGrid::setCircleColor(const std::optional<platform::Color>& color)
{
    changeColor(m_circleColor, color, false);
}

void MNThreeCirclesSmartGrid::setLinesColor(const std::optional<platform::Color>& color)
{
    changeColor(m_linesColor, color, false);
}

MNBaseSmartGrid::GeometryList MNThreeCirclesSmartGrid::snappingGeometryForObjectsContainerSize(platform::Size size) const
{
    GeometryList geometry = MNBaseSmartGrid::snappingGeometryForObjectsContainerSize(size);
    appendCenterLines(*this, size, m_linesColor, geometry);
    const platform::Point center(size.width / 2, size.height / 2);
    geometry.push_back(circle(*this, "Circle1", center, circleRadius(size, m_relativeCenterCircleSize1), m_circleColor));
    geometry.push_back(circle(*this, "Circle2", center, circleRadius(size, m_relativeCenterCircleSize2), m_circleColor));
    geometry.push_back(circle(*this, "Circle3", center, circleRadius(size, m_relativeCenterCircleSize3), m_circleColor));
    return geometry;
}

platform::ValueArray MNThreeCirclesSmartGrid::propertyEditorDictionaries() const
{
    platform::ValueArray descriptions = MNBaseSmartGrid::propertyEditorDictionaries();
    descriptions.push_back(slider("relativeCenterCircleSize1", 0, 1, "_CircleSize1"));
    descriptions.push_back(slider("relativeCenterCircleSize2", 0, 1, "_CircleSize2"));
    descriptions.push_back(slider("relativeCenterCircleSize3", 0, 1, "_CircleSize3"));
    descriptions.push_back(colorEditor("circleColor", "_CircleColor"));
    descriptions.push_back(colorEditor("linesColor", "_LinesColor"));
    return descriptions;
}

std::shared_ptr<platform::Object> MNThreeCirclesSmartGrid::copy() const
{
    auto grid = emptyCopy<MNThreeCirclesSmartGrid>();
    grid->setRelativeCenterCircleSize1(m_relativeCenterCircleSize1);
    grid->setRelativeCenterCircleSize2(m_relativeCenterCircleSize2);
    grid->setRelativeCenterCircleSize3(m_relativeCenterCircleSize3);
    grid->setCircleColor(m_circleColor);
    grid->setLinesColor(m_linesColor);
    return grid;
}

void MNThreeCirclesSmartGrid::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseSmartGrid::encodeWithCoder(coder);
    coder.encodeFloat(m_relativeCenterCircleSize1, "relativeCenterCircleSize1");
    coder.encodeFloat(m_relativeCenterCircleSize2, "relativeCenterCircleSize2");
    coder.encodeFloat(m_relativeCenterCircleSize3, "relativeCenterCircleSize3");
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_circleColor, "circleColor", coder);
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_linesColor, "linesColor", coder);
}

void MNThreeCirclesSmartGrid::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseSmartGrid::initWithCoder(coder);
    m_relativeCenterCircleSize1 = clampedRelativeSize(coder.decodeFloat("relativeCenterCircleSize1"));
    m_relativeCenterCircleSize2 = clampedRelativeSize(coder.decodeFloat("relativeCenterCircleSize2"));
    m_relativeCenterCircleSize3 = clampedRelativeSize(coder.decodeFloat("relativeCenterCircleSize3"));
    m_circleColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("circleColor", coder);
    m_linesColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("linesColor", coder);
}
