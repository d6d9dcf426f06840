#pragma once

// A perforation: a line of ellipses punched out of the object along its outline inset by
// `borderInset`, `circleSizeX` across the outline and `circleSizeY` along it. Holes get their own.

#include "core/filters/paths/MNBaseOuterPathDecorationInnerSubstractBorderGeneratorFilter.h"

class MNCirclesPathDecorationPathGeneratorFilter : public MNBaseOuterPathDecorationInnerSubstractBorderGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string displayNameKey() const override { return "_CirclesPathDecorationPathGeneratorFilter"; }

    double circleSizeX() const { return numberParameter("circleSizeX"); }
    void setCircleSizeX(double v) { setNumberParameter("circleSizeX", v); }
    double circleSizeY() const { return numberParameter("circleSizeY"); }
    void setCircleSizeY(double v) { setNumberParameter("circleSizeY", v); }

    std::span<const Parameter> memberParameters() const override;
    double defaultDistanceOnPathInObject(const MNBaseObject* object) const override;
    double defaultDistanceOnPathRandomnessFactor() const override { return 0; }
    std::int32_t defaultPathTraverseMode() const override { return 2; }
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;

    void
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, platform::Point point, std::int64_t previousIndex, std::int64_t nextIndex,
        double lengthFromPreviousPoint, double lengthFromPreviousPointToNextPoint, platform::Point up, const Run& run,
        std::int64_t count, const DecorationPass& pass) const override;

    // The direction angle of v in radians, kept finite for any v.
    static double directionAngleOfVector(platform::Point v);

private:
    void storeSizesForObject(const MNBaseObject* object);
};
