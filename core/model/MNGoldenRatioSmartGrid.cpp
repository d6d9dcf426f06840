/*
 * Adds four guide lines to the base grid's geometry, two upright and two level, at two and three
 * fifths of the canvas width and height. They share one optional colour, which reaches the class
 * through its setter, through the registered property that the colour editor addresses by the key
 * linesColor, or from an archive. The geometry is worked out anew from the given size on each
 * call, so nothing here needs refreshing when the canvas is resized.
 */
#include "core/model/MNGoldenRatioSmartGrid.h"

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

const platform::ClassInfo& MNGoldenRatioSmartGrid::classInfo()
{
    using G = MNGoldenRatioSmartGrid;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<G>("MNGoldenRatioSmartGrid", MNBaseSmartGrid::classInfo())
            .supportsSecureCoding()
            .property("linesColor", colorGetter(&G::linesColor), colorSetter(&G::setLinesColor))
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGoldenRatioSmartGrid)

std::string MNGoldenRatioSmartGrid::title()
{
    return localized("_MNGoldenRatioSmartGrid_Title");
}

void MNGoldenRatioSmartGrid::setLinesColor(const std::optional<platform::Color>& color)
{
    changeColor(m_linesColor, color, false);
}

MNBaseSmartGrid::GeometryList MNGoldenRatioSmartGrid::snappingGeometryForObjectsContainerSize(platform::Size size) const
{
    GeometryList geometry = MNBaseSmartGrid::snappingGeometryForObjectsContainerSize(size);
    const double w = size.width, h = size.height;
    // A fifth of each side is rounded to single precision, then multiplied in double. A canvas of
    // 500 by 300 gives u = 100 and v = 60, so the upright lines stand at 200 and 300 and the level
    // ones at 120 and 180.
    const double u = static_cast<float>(0.2 * w);
    const double v = static_cast<float>(0.2 * h);
    geometry.push_back(line(*this, "X 1", {2 * u, 0}, {2 * u, h}, m_linesColor));
    geometry.push_back(line(*this, "X 2", {3 * u, 0}, {3 * u, h}, m_linesColor));
    geometry.push_back(line(*this, "Y 1", {0, 2 * v}, {w, 2 * v}, m_linesColor));
    geometry.push_back(line(*this, "Y 2", {0, 3 * v}, {w, 3 * v}, m_linesColor));
    return geometry;
}

platform::ValueArray MNGoldenRatioSmartGrid::propertyEditorDictionaries() const
{
    platform::ValueArray descriptions = MNBaseSmartGrid::propertyEditorDictionaries();
    descriptions.push_back(colorEditor("linesColor", "_LinesColor"));
    return descriptions;
}

std::shared_ptr<platform::Object> MNGoldenRatioSmartGrid::copy() const
{
    auto grid = emptyCopy<MNGoldenRatioSmartGrid>();
    grid->setLinesColor(m_linesColor);
    return grid;
}

void MNGoldenRatioSmartGrid::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseSmartGrid::encodeWithCoder(coder);
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_linesColor, "linesColor", coder);
}

void MNGoldenRatioSmartGrid::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseSmartGrid::initWithCoder(coder);
    // Assigned to the field directly, so reading a document does not pass through changeColor as
    // an edit does. The result replaces the default grey.
    m_linesColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("linesColor", coder);
}
