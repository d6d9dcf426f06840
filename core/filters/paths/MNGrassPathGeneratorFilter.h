/*
 * Declares a path decoration whose settings live in the base class's values and are reached
 * through string keys. The base class learns the keys and limits from memberParameters, while the
 * overrides supply the defaults, the outset and the drawing of a single blade.
 */
#pragma once

// Grass along the outline: curved blades standing on a short stretch of the outline one point
// inside the object, leaning by a rotation with a random share, drawn behind the object.

#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"

class MNGrassPathGeneratorFilter : public MNBaseOuterPathDecorationPathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_GrassPathGeneratorFilter"; }

    // These accessors find their setting by key, so a key has to be spelled as in the table that
    // memberParameters returns; the compiler does not check it.
    double grassLength() const { return numberParameter("grassLength"); }
    void setGrassLength(double v) { setNumberParameter("grassLength", v); }
    double grassWidth() const { return numberParameter("grassWidth"); }
    void setGrassWidth(double v) { setNumberParameter("grassWidth", v); }
    double grassRotation() const { return numberParameter("grassRotation"); }
    void setGrassRotation(double v) { setNumberParameter("grassRotation", v); }
    double grassRotationRandomnessFactor() const { return numberParameter("grassRotationRandomnessFactor"); }
    void setGrassRotationRandomnessFactor(double v) { setNumberParameter("grassRotationRandomnessFactor", v); }
    double grassStartRotation() const { return numberParameter("grassStartRotation"); }
    void setGrassStartRotation(double v) { setNumberParameter("grassStartRotation", v); }
    double grassEndRotation() const { return numberParameter("grassEndRotation"); }
    void setGrassEndRotation(double v) { setNumberParameter("grassEndRotation", v); }
    std::int64_t grassRotationRandomizeSeed() const { return integerParameter("grassRotationRandomizeSeed"); }
    // The seed is an integer and goes through its own pair of functions, not the number ones used
    // above.
    void setGrassRotationRandomizeSeed(std::int64_t seed) { setSeedParameter("grassRotationRandomizeSeed", seed); }

    std::span<const Parameter> memberParameters() const override;
    // Equals the length the drawing method uses for the blade's offset from its outline point to
    // its tip. The lean is left out of account: length 30 at scaling 2 gives 60, even for a blade
    // lying flat.
    double maximumOutsetOfDecorationForValuesAndEffectsScaling(const Values& values, float scaling) const override
    {
        return values.grassLength * scaling;
    }
    double defaultDistanceOnPathInObject(const MNBaseObject* object) const override;

    // Appends one closed blade to the path, or nothing when no outline points are found around
    // previousIndex. The implementation does not use nextIndex or the two lengths.
    void
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, platform::Point point, std::int64_t previousIndex, std::int64_t nextIndex,
        double lengthFromPreviousPoint, double lengthFromPreviousPointToNextPoint, platform::Point up, const Run& run,
        std::int64_t count, const DecorationPass& pass) const override;

protected:
    void storeMemberDefaultsForObject(const MNBaseObject* object) override;
};
