#pragma once

// The centre lines and diagonals of the canvas with one circle about its centre.

#include "core/model/MNSmartGridKind.h"

#include <cstdint>
#include <optional>

class MNCenterCircleSmartGrid : public MNSmartGridKind<MNCenterCircleSmartGrid> {
public:
    static const platform::ClassInfo& classInfo();

    // Of the smaller half side.
    float relativeCenterCircleSize() const { return m_relativeCenterCircleSize; }
    void setRelativeCenterCircleSize(float size);
    const std::optional<platform::Color>& circleColor() const { return m_circleColor; }
    void setCircleColor(const std::optional<platform::Color>& color);
    const std::optional<platform::Color>& linesColor() const { return m_linesColor; }
    void setLinesColor(const std::optional<platform::Color>& color);

    GeometryList snappingGeometryForObjectsContainerSize(platform::Size size) const override;
    platform::ValueArray propertyEditorDictionaries() const override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    static std::string title();

private:
    float m_relativeCenterCircleSize = 0.75f;
    std::optional<platform::Color> m_circleColor = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
    std::optional<platform::Color> m_linesColor = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
};
