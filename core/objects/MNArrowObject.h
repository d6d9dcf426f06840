#pragma once

// A filled arrow between two canvas points: a shaft of constant width and a head beyond either
// end point or both. Like the line it keeps its geometry as two end points; its outline is one
// closed path that the base object fills and styles like any other shape.

#include "core/objects/MNEndPointObject.h"

namespace platform {
class MutablePath;
}

class MNArrowObject : public MNEndPointObject
{
public:
    static constexpr float kDefaultWidth = 10.0f;
    static constexpr float kDefaultArrowHeight = 60.0f;
    static constexpr float kDefaultArrowLength = 100.0f;
    static constexpr float kDefaultArrowInset = 0.25f;
    // Decoded lengths are kept within -this ... this.
    static constexpr float kMaximumDecodedLength = 100000.0f;

    MNArrowObject();

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        const std::shared_ptr<MNObjectsContainer>& container,
        std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Keys are stored straight into the fields: an absent key gives (0, 0), 0 or NO.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    float width() const { return m_width; }
    void setWidth(float width);
    float arrowHeight() const { return m_arrowHeight; }
    void setArrowHeight(float height);
    float arrowLength() const { return m_arrowLength; }
    void setArrowLength(float length);
    float arrowInset() const { return m_arrowInset; }
    void setArrowInset(float inset);
    float arrowHeadRounding() const { return m_arrowHeadRounding; }
    void setArrowHeadRounding(float rounding);
    bool arrowAtStart() const { return m_arrowAtStart; }
    void setArrowAtStart(bool yes);
    bool arrowAtEnd() const { return m_arrowAtEnd; }
    void setArrowAtEnd(bool yes);

    // Appends one head with its base at `from` and its tip at `to` (a move when the path is
    // empty, else a line to its first point). Nothing for coincident points.
    void appendArrowPath(platform::Point from, platform::Point to, double zoomFactor,
                         platform::MutablePath& path) const;

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::string displayName() const override;

    bool supportsPathDescriptor() const override { return true; }
    platform::Rect
    untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform& transform) const override;
    // Empty for coincident end points.
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    // Both also mark what depends on them dirty.
    void transformUsingAffineTransform(const platform::AffineTransform& transform) override;

    platform::ValueArray customPropertyEditDictionaries() const override;

private:
    float m_width = kDefaultWidth;
    float m_arrowHeight = kDefaultArrowHeight;
    float m_arrowLength = kDefaultArrowLength;
    float m_arrowInset = kDefaultArrowInset;
    float m_arrowHeadRounding = 0.0f;
    bool m_arrowAtStart = false;
    bool m_arrowAtEnd = true;
};
