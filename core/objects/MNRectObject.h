#pragma once

// A rectangle with four corner radii and a corner style (round, rounded inwards, chamfered,
// notched or sharp). With the lock on, changing one radius sets all four. Stroked, the
// outline is inset by half the stroke so that the stroke's outer edge lies on the frame, and
// the stroke never grows beyond half the smaller side.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

class MNRectObject : public MNBaseConfigureablePathBasedRectObject {
public:
    enum EdgeMode : std::int32_t {
        EdgeModeRound = 0,
        EdgeModeInvertedRound = 1,
        EdgeModeStraight = 2,
        EdgeModeInvertedStraight = 3,
        EdgeModeNone = 4,
    };
    static constexpr double kDefaultEdgeRadius = 8.0;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    bool lockEdgesToSameValue() const { return m_lockEdgesToSameValue; }
    void setLockEdgesToSameValue(bool lock);
    double edgeRadius_leftTop() const { return m_edgeRadius_leftTop; }
    void setEdgeRadius_leftTop(double radius);
    double edgeRadius_leftBottom() const { return m_edgeRadius_leftBottom; }
    void setEdgeRadius_leftBottom(double radius);
    double edgeRadius_rightTop() const { return m_edgeRadius_rightTop; }
    void setEdgeRadius_rightTop(double radius);
    double edgeRadius_rightBottom() const { return m_edgeRadius_rightBottom; }
    void setEdgeRadius_rightBottom(double radius);
    std::int32_t edgeMode() const { return m_edgeMode; }
    void setEdgeMode(std::int32_t mode);
    bool canAdjustEdgesInCurrentEdgeMode() const { return m_edgeMode != EdgeModeNone; }

    bool shouldCopyPathModeWhenCopyingSuiteableProperties() const override { return false; }
    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Sets the three radii other than `except` to `radius` through their setters.
    void setOtherRadii(double radius, double MNRectObject::*except);

    bool m_lockEdgesToSameValue = true;
    double m_edgeRadius_leftTop = kDefaultEdgeRadius;
    double m_edgeRadius_leftBottom = kDefaultEdgeRadius;
    double m_edgeRadius_rightTop = kDefaultEdgeRadius;
    double m_edgeRadius_rightBottom = kDefaultEdgeRadius;
    std::int32_t m_edgeMode = EdgeModeRound;
};
