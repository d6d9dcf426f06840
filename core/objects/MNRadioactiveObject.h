#pragma once

// A radiation-style sign: curved blades springing from the centre, one or two per branch,
// built in a 100 x 100 box scaled to the frame. Takes no brush.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNRadioactiveObject : public MNParametricShapeObject<MNRadioactiveObject>
{
public:
    // Branches read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumBranches = 30;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    std::int64_t branches() const { return m_branches; }
    void setBranches(std::int64_t value);
    double branchWidth() const { return m_branchWidth; }
    void setBranchWidth(double value);
    double branchXRounding() const { return m_branchXRounding; }
    void setBranchXRounding(double value);
    double branchYRounding() const { return m_branchYRounding; }
    void setBranchYRounding(double value);
    double branchesDistance() const { return m_branchesDistance; }
    void setBranchesDistance(double value);
    bool showTwoBranches() const { return m_showTwoBranches; }
    void setShowTwoBranches(bool value);
    bool supportsBrush() const override { return false; }

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNRadioactiveObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNRadioactiveObject>& parameters();

    std::int64_t m_branches = 5;
    double m_branchWidth = 0.5;
    double m_branchXRounding = 0.35;
    double m_branchYRounding = 0.6;
    double m_branchesDistance = 0.73;
    bool m_showTwoBranches = true;
};
