#pragma once

// A brush whose pattern is the union of user-editable strokes: tapered bands through width
// points. A new strokes brush holds one default stroke, 200 long, from y -20 to 20 at its
// widest end.

#include "core/model/MNPathBrush.h"

#include <memory>
#include <vector>

class MNPathStrokesBrushSegment;

class MNPathStrokesBrush : public MNPathBrush {
public:
    using SegmentList = std::vector<std::shared_ptr<MNPathStrokesBrushSegment>>;
    // Strokes beyond this are not read from a file.
    static constexpr std::size_t kMaximumSegmentCount = 1000;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // make_shared + init: one default stroke.
    static std::shared_ptr<MNPathStrokesBrush> create();
    void init();

    const SegmentList& segments() const { return m_segments; }
    void setSegments(const SegmentList& segments);
    std::shared_ptr<MNPathStrokesBrushSegment> addNewSegment();
    void addSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment);
    void removeSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment);

    // YES when some stroke has more than one point.
    bool isValid() const override;
    // Every stroke's outline, in stroke order, in one path.
    std::shared_ptr<MNPathDescriptor> brushPattern() const override;

    // The strokes and their points, not the preset identity.
    std::shared_ptr<platform::Object> copy() const override;
    bool isEqual(const platform::Object& other) const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    SegmentList m_segments;
};
