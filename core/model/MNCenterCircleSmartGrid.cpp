#include "core/model/MNCenterCircleSmartGrid.h"

#include "core/model/MNSmartGridGeometry.h"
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

MNBaseSmartGrid::GeometryList MNCenterCircleSmartGrid::snappingGeometryForObjectsContainerSize(platform::Size size) const
{
    GeometryList geometry = centerLinesForSize(size);
    geometry.push_back(centerCircle("Circle", size, m_relativeCenterCircleSize));
    return geometry;
}

platform::ValueArray MNCenterCircleSmartGrid::propertyEditorDictionaries() const
{
    platform::ValueArray descriptions = MNBaseSmartGrid::propertyEditorDictionaries();
    descriptions.push_back(slider("relativeCenterCircleSize", 0, 1, "_CircleSize"));
    appendColorEditors(descriptions);
    return descriptions;
}

std::shared_ptr<platform::Object> MNCenterCircleSmartGrid::copy() const
{
    auto grid = emptyCopy<MNCenterCircleSmartGrid>();
    grid->setRelativeCenterCircleSize(m_relativeCenterCircleSize);
    copyColorsTo(*grid);
    return grid;
}

void MNCenterCircleSmartGrid::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseSmartGrid::encodeWithCoder(coder);
    coder.encodeFloat(m_relativeCenterCircleSize, "relativeCenterCircleSize");
    encodeColors(coder);
}

void MNCenterCircleSmartGrid::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseSmartGrid::initWithCoder(coder);
    m_relativeCenterCircleSize = clampedRelativeSize(coder.decodeFloat("relativeCenterCircleSize"));
    decodeColors(coder);
}
