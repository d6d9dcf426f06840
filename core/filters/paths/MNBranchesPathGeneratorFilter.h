#pragma once

// Branches along the outline: curved stalks that grow from a stretch of the outline towards a
// chosen (optionally random) direction, leaning along the outline, drawn behind the object.
// Where the outline faces away from the direction by more than 110 degrees none grows.

#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"

class MNBranchesPathGeneratorFilter : public MNBaseOuterPathDecorationPathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_BranchesPathGeneratorFilter"; }

    double branchLength() const { return numberParameter("branchLength"); }
    void setBranchLength(double v) { setNumberParameter("branchLength", v); }
    double branchLengthRandomnessFactor() const { return numberParameter("branchLengthRandomnessFactor"); }
    void setBranchLengthRandomnessFactor(double v) { setNumberParameter("branchLengthRandomnessFactor", v); }
    double branchWidth() const { return numberParameter("branchWidth"); }
    void setBranchWidth(double v) { setNumberParameter("branchWidth", v); }
    double branchWidthRandomnessFactor() const { return numberParameter("branchWidthRandomnessFactor"); }
    void setBranchWidthRandomnessFactor(double v) { setNumberParameter("branchWidthRandomnessFactor", v); }
    double branchDirection() const { return numberParameter("branchDirection"); }
    void setBranchDirection(double v) { setNumberParameter("branchDirection", v); }
    double branchDirectionRandomnessFactor() const { return numberParameter("branchDirectionRandomnessFactor"); }
    void setBranchDirectionRandomnessFactor(double v) { setNumberParameter("branchDirectionRandomnessFactor", v); }
    std::int64_t branchDirectionRandomizeSeed() const { return integerParameter("branchDirectionRandomizeSeed"); }
    void setBranchDirectionRandomizeSeed(std::int64_t s) { setSeedParameter("branchDirectionRandomizeSeed", s); }
    std::int64_t branchWidthRandomnessSeed() const { return integerParameter("branchWidthRandomnessSeed"); }
    void setBranchWidthRandomnessSeed(std::int64_t s) { setSeedParameter("branchWidthRandomnessSeed", s); }
    std::int64_t branchLengthRandomnessSeed() const { return integerParameter("branchLengthRandomnessSeed"); }
    void setBranchLengthRandomnessSeed(std::int64_t s) { setSeedParameter("branchLengthRandomnessSeed", s); }

    std::span<const Parameter> memberParameters() const override;
    // The tip reaches up to 1.25 lengths from the outline and the curves bulge past it: the
    // plane is made large enough for the whole branch.
    double maximumOutsetOfDecorationForValuesAndEffectsScaling(const Values& values, float scaling) const override
    {
        return 1.5 * values.branchLength * scaling;
    }
    double defaultDistanceOnPathInObject(const MNBaseObject* object) const override;
    double defaultDistanceOnPathRandomnessFactor() const override { return 0.4; }

    void
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, platform::Point point, std::int64_t previousIndex, std::int64_t nextIndex,
        double lengthFromPreviousPoint, double lengthFromPreviousPointToNextPoint, platform::Point up, const Run& run,
        std::int64_t count, const DecorationPass& pass) const override;

protected:
    void storeMemberDefaultsForObject(const MNBaseObject* object) override;
};
