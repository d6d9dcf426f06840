#pragma once

// A regular grid: upright lines every gridXDistance from the left edge and level lines every
// gridYDistance down from the top edge. Distances read from documents are raised to at least
// the editor's minimum of 2 (0 and below keep meaning "no lines"), and at use no axis gets
// more than kMaximumLinesPerAxis lines.

#include "core/model/MNSmartGridKind.h"

#include <cstdint>
#include <optional>

class MNGridSmartGrid : public MNSmartGridKind<MNGridSmartGrid> {
public:
    static const platform::ClassInfo& classInfo();

    double gridXDistance() const { return m_gridXDistance; }
    void setGridXDistance(double distance);
    double gridYDistance() const { return m_gridYDistance; }
    void setGridYDistance(double distance);
    const std::optional<platform::Color>& gridXColor() const { return m_gridXColor; }
    // Notifies only for a different colour.
    void setGridXColor(const std::optional<platform::Color>& color);
    const std::optional<platform::Color>& gridYColor() const { return m_gridYColor; }
    void setGridYColor(const std::optional<platform::Color>& color);

    static constexpr double kMinimumDecodedDistance = 2.0;
    static constexpr std::int64_t kMaximumLinesPerAxis = 10000;

    GeometryList snappingGeometryForObjectsContainerSize(platform::Size size) const override;
    platform::ValueArray propertyEditorDictionaries() const override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    static std::string title();

private:
    double m_gridXDistance = 20.0;
    double m_gridYDistance = 20.0;
    std::optional<platform::Color> m_gridXColor = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
    std::optional<platform::Color> m_gridYColor = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
};
