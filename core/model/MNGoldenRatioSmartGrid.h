/*
 * Declares a grid whose whole state of its own is one optional colour, used for its four lines.
 * Line positions are not stored but derived from the canvas size on request, so copying and
 * archiving have just the colour to add to the base class's part.
 */
#pragma once

// Lines at two fifths and three fifths of each side of the canvas.

#include "core/model/MNSmartGridKind.h"

#include <cstdint>
#include <optional>

class MNGoldenRatioSmartGrid : public MNSmartGridKind<MNGoldenRatioSmartGrid> {
public:
    static const platform::ClassInfo& classInfo();

    const std::optional<platform::Color>& linesColor() const { return m_linesColor; }
    void setLinesColor(const std::optional<platform::Color>& color);

    GeometryList snappingGeometryForObjectsContainerSize(platform::Size size) const override;
    platform::ValueArray propertyEditorDictionaries() const override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    static std::string title();

private:
    std::optional<platform::Color> m_linesColor = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
};
