#pragma once

// A matrix of equal boxes separated by fixed spacing, which also runs along the canvas edges.
// Counts read from documents are clamped to 10 (the editor's maximum) and counts above
// kMaximumBoxCount are not laid out, so a document cannot ask for millions of box lines.

#include "core/model/MNSmartGridKind.h"

#include <cstdint>
#include <optional>

class MNBoxesSmartGrid : public MNSmartGridKind<MNBoxesSmartGrid> {
public:
    static const platform::ClassInfo& classInfo();

    std::int64_t xBoxCount() const { return m_xBoxCount; }
    void setXBoxCount(std::int64_t count);
    std::int64_t yBoxCount() const { return m_yBoxCount; }
    void setYBoxCount(std::int64_t count);
    // Canvas points.
    float xBoxSpacing() const { return m_xBoxSpacing; }
    void setXBoxSpacing(float spacing);
    float yBoxSpacing() const { return m_yBoxSpacing; }
    void setYBoxSpacing(float spacing);
    const std::optional<platform::Color>& boxColor() const { return m_boxColor; }
    // Always stores and notifies.
    void setBoxColor(const std::optional<platform::Color>& color);

    static constexpr std::int64_t kMaximumDecodedBoxCount = 10;
    static constexpr std::int64_t kMaximumBoxCount = 100;

    GeometryList snappingGeometryForObjectsContainerSize(platform::Size size) const override;
    platform::ValueArray propertyEditorDictionaries() const override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    static std::string title();

private:
    std::int64_t m_xBoxCount = 3;
    std::int64_t m_yBoxCount = 3;
    float m_xBoxSpacing = 5.0f;
    float m_yBoxSpacing = 5.0f;
    std::optional<platform::Color> m_boxColor = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
};
