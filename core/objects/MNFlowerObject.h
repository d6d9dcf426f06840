#pragma once

// A ring of pointed leaves around an optional inner circle, built in a 100 x 100 box scaled to
// the frame. Each leaf is its own closed subpath of two cubic curves.

#include "core/objects/MNParametricShapeObject.h"

class MNFlowerObject : public MNParametricShapeObject<MNFlowerObject> {
public:
    // Leaf counts read from a file are kept within 0 ... this, and the outline never draws
    // more leaves than this.
    static constexpr std::int64_t kMaximumLeafs = 30;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    std::int64_t leafs() const { return m_leafs; }
    void setLeafs(std::int64_t leafs);
    double innerSpacing() const { return m_innerSpacing; }
    void setInnerSpacing(double spacing);
    double leafsInset() const { return m_leafsInset; }
    void setLeafsInset(double inset);
    double leafsSpacing() const { return m_leafsSpacing; }
    void setLeafsSpacing(double spacing);
    double innerCircleWidth() const { return m_innerCircleWidth; }
    void setInnerCircleWidth(double width);

    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNFlowerObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNFlowerObject>& parameters();

    std::int64_t m_leafs = 10;
    double m_innerSpacing = 0.1;
    double m_innerCircleWidth = static_cast<double>(0.8f);
    double m_leafsInset = 0.75;
    double m_leafsSpacing = 0.1;
};
