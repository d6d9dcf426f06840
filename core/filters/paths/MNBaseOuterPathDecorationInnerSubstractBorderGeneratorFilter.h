#pragma once

// The decorations placed along an outline inset from the object's border and cut out of the
// object: the walk follows the outline offset inward by `borderInset` (round joins), with points
// closer than 0.3 to the last kept one dropped before subdivision.

#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"

class MNBaseOuterPathDecorationInnerSubstractBorderGeneratorFilter : public MNBaseOuterPathDecorationPathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    double borderInset() const { return numberParameter("borderInset"); }
    void setBorderInset(double v) { setNumberParameter("borderInset", v); }

    std::int32_t combineModeForDecoration() const override { return 2; }
    PathPointer
    alternatePathDescriptorBeforeDecorationsAreTraversedWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        const PathPointer& outline, const PlaneList& pathPlanes, const RepresentationPointer& representation,
        const platform::Rect& bounds, const Values& values, float scaling) const override;
    void configurePathIteratorBeforeIterateWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        MNPathDescriptorStructuredIterator& iterator) const override;
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;

protected:
    void storeInsetForObject(const MNBaseObject* object);
};
