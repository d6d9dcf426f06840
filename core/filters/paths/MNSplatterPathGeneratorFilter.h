#pragma once

// Splatter along the outline: a blob arching over a stretch of the outline with a fan of random
// drops, drawn behind the object. Its sizes are fixed, not scaled to the object's size.

#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"

class MNSplatterPathGeneratorFilter : public MNBaseOuterPathDecorationPathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string displayNameKey() const override { return "_SplatterPathGeneratorFilter"; }

    double splatterLength() const { return numberParameter("splatterLength"); }
    void setSplatterLength(double v) { setNumberParameter("splatterLength", v); }
    double splatterLengthRandomnessFactor() const { return numberParameter("splatterLengthRandomnessFactor"); }
    void setSplatterLengthRandomnessFactor(double v) { setNumberParameter("splatterLengthRandomnessFactor", v); }
    double splatterSize() const { return numberParameter("splatterSize"); }
    void setSplatterSize(double v) { setNumberParameter("splatterSize", v); }
    double splatterSizeRandomnessFactor() const { return numberParameter("splatterSizeRandomnessFactor"); }
    void setSplatterSizeRandomnessFactor(double v) { setNumberParameter("splatterSizeRandomnessFactor", v); }
    std::int64_t splatterLengthRandomnessSeed() const { return integerParameter("splatterLengthRandomnessSeed"); }
    void setSplatterLengthRandomnessSeed(std::int64_t s) { setSeedParameter("splatterLengthRandomnessSeed", s); }
    std::int64_t splatterSizeRandomnessSeed() const { return integerParameter("splatterSizeRandomnessSeed"); }
    void setSplatterSizeRandomnessSeed(std::int64_t s) { setSeedParameter("splatterSizeRandomnessSeed", s); }

    std::span<const Parameter> memberParameters() const override;
    // The drops reach the length beyond an arch of a third of the (unscaled) size, whose base
    // lies one point inside: the plane holds all of it.
    double maximumOutsetOfDecorationForValuesAndEffectsScaling(const Values& values, float scaling) const override
    {
        return values.splatterLength * scaling + values.splatterSize / 3.0 + 1.0;
    }
    double minimumDistanceOnPath() const override { return 10; }
    double defaultDistanceOnPathInObject(const MNBaseObject* object) const override;
    double defaultDistanceOnPathRandomnessFactor() const override { return 0.6; }
    bool shouldUseEffectsScalingForPreviews() const override { return false; }

    void
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, platform::Point point, std::int64_t previousIndex, std::int64_t nextIndex,
        double lengthFromPreviousPoint, double lengthFromPreviousPointToNextPoint, platform::Point up, const Run& run,
        std::int64_t count, const DecorationPass& pass) const override;
};
