#pragma once

// What the two circle grids (one centre circle, three centre circles) share: the centre lines
// and diagonals with circles about the canvas centre, and the two colours they are drawn in,
// with the colours' archive keys, key-value properties and inspector rows. This class registers
// no class of its own: archives and key-value coding see each kind directly under the grid base.

#include "core/model/MNBaseSmartGrid.h"

#include <optional>

class MNCircleGuidesSmartGrid : public MNBaseSmartGrid {
public:
    const std::optional<platform::Color>& circleColor() const { return m_circleColor; }
    // Both colour setters always store and notify.
    void setCircleColor(const std::optional<platform::Color>& color);
    const std::optional<platform::Color>& linesColor() const { return m_linesColor; }
    void setLinesColor(const std::optional<platform::Color>& color);

protected:
    // The centre lines and diagonals in the lines colour; the kind appends its circles.
    GeometryList centerLinesForSize(platform::Size size) const;
    // A circle about the centre, of `relativeSize` of the smaller half side, in the circle colour.
    std::shared_ptr<MNBaseSnappingGeometry> centerCircle(const char* identifier, platform::Size size,
                                                         float relativeSize) const;
    // The "circleColor" and "linesColor" editors, in this order.
    void appendColorEditors(platform::ValueArray& descriptions) const;
    void copyColorsTo(MNCircleGuidesSmartGrid& grid) const;
    // "circleColor", then "linesColor"; the kind writes its sizes first.
    void encodeColors(platform::KeyedArchiver& coder) const;
    void decodeColors(platform::KeyedUnarchiver& coder);

private:
    std::optional<platform::Color> m_circleColor = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
    std::optional<platform::Color> m_linesColor = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
};
