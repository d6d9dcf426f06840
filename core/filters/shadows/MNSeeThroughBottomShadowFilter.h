#pragma once

// The bottom shadow with a see-through factor: how much of the object's own base colours shows
// in the band (0 the plain colour, 1 the object's colours).

#include "core/filters/shadows/MNBottomShadowFilter.h"

class MNSeeThroughBottomShadowFilter : public MNBottomShadowFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter starts at 0.5; a copy or a decoded one sets its own.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    double seeThroughFactor() const { return parameters()->seeThroughFactor; }
    // Undoable and re-renders, not reported to the change manager.
    void setSeeThroughFactor(double factor);
    double seeThroughFactorToPassToFilter() const override { return seeThroughFactor(); }

    std::string displayNameKey() const override { return "_SeeThroughBottomShadow"; }
    platform::ValueArray propertyEditDictionaries() const override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
};
