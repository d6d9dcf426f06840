#pragma once

// A spider web: radial threads and rings that sag between the threads, built in a 100 x 100
// box scaled to the frame. Stroked only.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNSpiderWebObject : public MNParametricShapeObject<MNSpiderWebObject>
{
public:
    // NumberOfFrames read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfFrames = 20;
    // NumberOfSpokes read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfSpokes = 10;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    std::int64_t numberOfFrames() const { return m_numberOfFrames; }
    void setNumberOfFrames(std::int64_t value);
    std::int64_t numberOfSpokes() const { return m_numberOfSpokes; }
    void setNumberOfSpokes(std::int64_t value);
    bool supportsFillPathMode() const override { return false; }

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNSpiderWebObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNSpiderWebObject>& parameters();

    std::int64_t m_numberOfFrames = 6;
    std::int64_t m_numberOfSpokes = 4;
};
