#pragma once

// Rays from the canvas centre to its edges at equal angles, the first pointing up. Counts read
// from documents are clamped to the editor's range (3 to 72; 0 and below keep meaning "no
// rays"), and no more than kMaximumRaysCount rays are laid out.

#include "core/model/MNSmartGridKind.h"

#include <cstdint>
#include <optional>

class MNRaysSmartGrid : public MNSmartGridKind<MNRaysSmartGrid> {
public:
    static const platform::ClassInfo& classInfo();

    std::int64_t raysCount() const { return m_raysCount; }
    void setRaysCount(std::int64_t count);
    const std::optional<platform::Color>& raysColor() const { return m_raysColor; }
    void setRaysColor(const std::optional<platform::Color>& color);

    static constexpr std::int64_t kMinimumDecodedRaysCount = 3;
    static constexpr std::int64_t kMaximumDecodedRaysCount = 72;
    static constexpr std::int64_t kMaximumRaysCount = 720;

    GeometryList snappingGeometryForObjectsContainerSize(platform::Size size) const override;
    platform::ValueArray propertyEditorDictionaries() const override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    static std::string title();

private:
    std::int64_t m_raysCount = 12;
    std::optional<platform::Color> m_raysColor = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
};
