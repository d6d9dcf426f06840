/*
 * Divides the canvas into a grid of equal boxes with a gap around each one and offers the four
 * edges of every box as snapping lines. The setters store through the base class, which handles
 * undo and notification, and the geometry is computed from the stored settings on each request.
 * Counts may be stored beyond what is drawn, since the limit is applied when the lines are made.
 * Copying, encoding and decoding each name all settings, so a new one has to be added to all
 * three.
 */
#include "core/model/MNBoxesSmartGrid.h"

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

const platform::ClassInfo& MNBoxesSmartGrid::classInfo()
{
    using G = MNBoxesSmartGrid;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<G>("MNBoxesSmartGrid", MNBaseSmartGrid::classInfo())
            .supportsSecureCoding()
            .property("xBoxCount", &G::xBoxCount, &G::setXBoxCount)
            .property("yBoxCount", &G::yBoxCount, &G::setYBoxCount)
            .property("xBoxSpacing", &G::xBoxSpacing, &G::setXBoxSpacing)
            .property("yBoxSpacing", &G::yBoxSpacing, &G::setYBoxSpacing)
            .property("boxColor", colorGetter(&G::boxColor), colorSetter(&G::setBoxColor))
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBoxesSmartGrid)

std::string MNBoxesSmartGrid::title()
{
    return localized("_MNBoxesSmartGrid_Title");
}

// Stores any count, zero and negative ones included; snappingGeometryForObjectsContainerSize deals
// with those.
void MNBoxesSmartGrid::setXBoxCount(std::int64_t count)
{
    changeSetting(m_xBoxCount, count);
}

void MNBoxesSmartGrid::setYBoxCount(std::int64_t count)
{
    changeSetting(m_yBoxCount, count);
}

void MNBoxesSmartGrid::setXBoxSpacing(float spacing)
{
    changeSetting(m_xBoxSpacing, spacing);
}

void MNBoxesSmartGrid::setYBoxSpacing(float spacing)
{
    changeSetting(m_yBoxSpacing, spacing);
}

// Passing false means that even an equal colour registers an undo step, takes a new generation and
// notifies the canvas.
void MNBoxesSmartGrid::setBoxColor(const std::optional<platform::Color>& color)
{
    changeColor(m_boxColor, color, false);
}

MNBaseSmartGrid::GeometryList MNBoxesSmartGrid::snappingGeometryForObjectsContainerSize(platform::Size size) const
{
    GeometryList geometry = MNBaseSmartGrid::snappingGeometryForObjectsContainerSize(size);
    // Returning here for counts below 1 also keeps the divisions below from dividing by zero.
    if (m_xBoxCount <= 0 || m_yBoxCount <= 0)
        return geometry;
    // Only the local copies are capped; the stored counts stay as they were set and are archived
    // that way.
    const std::int64_t columns = std::min(m_xBoxCount, kMaximumBoxCount);
    const std::int64_t rows = std::min(m_yBoxCount, kMaximumBoxCount);
    const float spacingX = m_xBoxSpacing, spacingY = m_yBoxSpacing;
    // There is one more gap than there are columns. For a width of 100, two columns and a spacing
    // of 10, three gaps take 30 and each box is 35 wide: the boxes span 10 to 45 and 55 to 90,
    // leaving the last gap of 10 on the right.
    const float boxWidth = static_cast<float>((size.width - (columns + 1) * static_cast<double>(spacingX)) / columns);
    const float boxHeight = static_cast<float>((size.height - (rows + 1) * static_cast<double>(spacingY)) / rows);
    geometry.reserve(geometry.size() + static_cast<std::size_t>(4 * columns * rows));
    for (std::int64_t i = 0; i < columns; ++i) {
        for (std::int64_t j = 0; j < rows; ++j) {
            const float ox = static_cast<float>(i) * boxWidth + static_cast<float>(i + 1) * spacingX;
            const float oy = static_cast<float>(j) * boxHeight + static_cast<float>(j + 1) * spacingY;
            const double x0 = ox, y0 = oy, x1 = ox + static_cast<double>(boxWidth), y1 = oy + static_cast<double>(boxHeight);
            // Column and row are part of the name, as in "Box 1 0 Left", so that no two lines of
            // one grid share an identifier.
            const std::string prefix = fmt::format("Box {} {} ", i, j);
            // Bottom is the edge with the smaller y, Top the one with the larger.
            geometry.push_back(line(*this, prefix + "Bottom", {x0, y0}, {x1, y0}, m_boxColor));
            geometry.push_back(line(*this, prefix + "Top", {x0, y1}, {x1, y1}, m_boxColor));
            geometry.push_back(line(*this, prefix + "Left", {x0, y0}, {x0, y1}, m_boxColor));
            geometry.push_back(line(*this, prefix + "Right", {x1, y0}, {x1, y1}, m_boxColor));
        }
    }
    return geometry;
}

platform::ValueArray MNBoxesSmartGrid::propertyEditorDictionaries() const
{
    platform::ValueArray descriptions = MNBaseSmartGrid::propertyEditorDictionaries();
    // The ranges bind only the sliders; a count set by code or read from a document may lie
    // outside them.
    descriptions.push_back(slider("xBoxCount", 1, 10, "_XBoxCount"));
    descriptions.push_back(slider("yBoxCount", 1, 10, "_YBoxCount"));
    descriptions.push_back(slider("xBoxSpacing", 0, 50, "_XBoxSpacing", "Length"));
    descriptions.push_back(slider("yBoxSpacing", 0, 50, "_YBoxSpacing", "Length"));
    descriptions.push_back(colorEditor("boxColor", "_BoxColor"));
    return descriptions;
}

// The new grid has no canvas, so these setters record no undo steps and notify nobody.
std::shared_ptr<platform::Object> MNBoxesSmartGrid::copy() const
{
    auto grid = emptyCopy<MNBoxesSmartGrid>();
    grid->setXBoxCount(m_xBoxCount);
    grid->setYBoxCount(m_yBoxCount);
    grid->setXBoxSpacing(m_xBoxSpacing);
    grid->setYBoxSpacing(m_yBoxSpacing);
    grid->setBoxColor(m_boxColor);
    return grid;
}

void MNBoxesSmartGrid::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseSmartGrid::encodeWithCoder(coder);
    coder.encodeInt64(m_xBoxCount, "xBoxCount");
    coder.encodeInt64(m_yBoxCount, "yBoxCount");
    coder.encodeFloat(m_xBoxSpacing, "xBoxSpacing");
    coder.encodeFloat(m_yBoxSpacing, "yBoxSpacing");
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_boxColor, "boxColor", coder);
}

void MNBoxesSmartGrid::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // The base reads its own keys first. The fields below are then assigned directly, so loading a
    // document creates no undo steps.
    MNBaseSmartGrid::initWithCoder(coder);
    // Limits the count only upwards; zero or a negative number is kept and simply yields no boxes.
    m_xBoxCount = std::min(coder.decodeInt64("xBoxCount"), kMaximumDecodedBoxCount);
    m_yBoxCount = std::min(coder.decodeInt64("yBoxCount"), kMaximumDecodedBoxCount);
    // A NaN in this field could never be replaced through the setter: changeSetting stores a float
    // only if it is less or greater than the old value, and both tests are false against NaN.
    m_xBoxSpacing = static_cast<float>(finiteOrZero(coder.decodeFloat("xBoxSpacing")));
    m_yBoxSpacing = static_cast<float>(finiteOrZero(coder.decodeFloat("yBoxSpacing")));
    m_boxColor = HVColorHelper::unarchivePlatformColorForKeyWithCoder("boxColor", coder);
}
