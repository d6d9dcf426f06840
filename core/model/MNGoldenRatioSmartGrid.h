#pragma once

// Lines at two fifths and three fifths of each side of the canvas.

#include "core/model/MNBaseSmartGrid.h"

#include <cstdint>
#include <optional>

class MNGoldenRatioSmartGrid : public MNBaseSmartGrid {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static std::shared_ptr<MNGoldenRatioSmartGrid> create() { return std::make_shared<MNGoldenRatioSmartGrid>(); }

    const std::optional<platform::Color>& linesColor() const { return m_linesColor; }
    void setLinesColor(const std::optional<platform::Color>& color);

    GeometryList snappingGeometryForObjectsContainerSize(platform::Size size) const override;
    platform::ValueArray propertyEditorDictionaries() const override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    static std::string title();
    std::string classTitle() const override { return title(); }

private:
    std::optional<platform::Color> m_linesColor = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
};
