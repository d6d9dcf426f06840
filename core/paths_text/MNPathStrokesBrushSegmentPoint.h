#pragma once

// One control point of a stroke of a strokes brush: a place in pattern coordinates, the
// band's half-width there and whether the band passes smoothly through it. Every change tells
// the brush (no undo: brushes are not part of a document's history).

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <memory>

class MNPathStrokesBrushSegment;

class MNPathStrokesBrushSegmentPoint : public platform::Object {
public:
    // Positions are kept within +-this on each axis.
    static constexpr double kMaximumCoordinate = 10000.0;
    static constexpr float kDefaultWidth = 5.0f;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static std::shared_ptr<MNPathStrokesBrushSegmentPoint> createWithSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment);

    std::shared_ptr<MNPathStrokesBrushSegment> segment() const { return m_segment.lock(); }
    void setSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment) { m_segment = segment; }

    platform::Point position() const { return m_position; }
    // Each coordinate limited to +-kMaximumCoordinate; one that is not a number becomes the lower limit.
    void setPosition(platform::Point position);
    float width() const { return m_width; }
    void setWidth(float width);
    bool smooth() const { return m_smooth; }
    void setSmooth(bool smooth);
    float xPositionForSorting() const { return static_cast<float>(m_position.x); }

    // The rows of the brush editing sheet.
    platform::ValueArray customPropertyEditDictionaries() const;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // A file's values are limited as the setters limit them (widths to 0 ... kMaximumCoordinate).
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    void notifyBrush();

    std::weak_ptr<MNPathStrokesBrushSegment> m_segment;
    platform::Point m_position;
    float m_width = kDefaultWidth;
    bool m_smooth = true;
};
