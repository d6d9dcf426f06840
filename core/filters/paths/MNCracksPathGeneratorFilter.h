/*
 * Exposes the crack settings as typed accessors over values the base class stores by key, and
 * overrides the hooks through which the base class obtains the parameter table, the defaults and
 * the shape of a single crack. The class holds no data members of its own, so a new setting needs
 * a table row and a default as well as an accessor pair.
 */
#pragma once

// Cracks cut into the object from its outline: tapering zigzag wedges that run inward, each
// segment turned by a random share of up to 90 degrees from the one before. Holes get their own.

#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"

class MNCracksPathGeneratorFilter : public MNBaseOuterPathDecorationPathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_CracksPathGeneratorFilter"; }

    double crackLength() const { return numberParameter("crackLength"); }
    void setCrackLength(double v) { setNumberParameter("crackLength", v); }
    // At 0 each segment keeps its full share of the length; at 1 a segment can shrink to nothing.
    double crackLengthRandomness() const { return numberParameter("crackLengthRandomness"); }
    void setCrackLengthRandomness(double v) { setNumberParameter("crackLengthRandomness", v); }
    double crackWidth() const { return numberParameter("crackWidth"); }
    void setCrackWidth(double v) { setNumberParameter("crackWidth", v); }
    double crackWiggleness() const { return numberParameter("crackWiggleness"); }
    void setCrackWiggleness(double v) { setNumberParameter("crackWiggleness", v); }
    // Segments per crack; a document may hold 0 (only the base is cut).
    std::int64_t crackWiggleCount() const { return integerParameter("crackWiggleCount"); }
    // Counts and seeds have setters of their own, matching the Kind given in their table rows.
    void setCrackWiggleCount(std::int64_t v) { setCountParameter("crackWiggleCount", v); }
    // Despite the name, this seed drives only the segment lengths; the turns come from the wiggle
    // seed, so either can be changed without disturbing the other.
    std::int64_t crackLengthRotationRandomizeSeed() const { return integerParameter("crackLengthRotationRandomizeSeed"); }
    void setCrackLengthRotationRandomizeSeed(std::int64_t s) { setSeedParameter("crackLengthRotationRandomizeSeed", s); }
    std::int64_t crackWiggleRotationRandomizeSeed() const { return integerParameter("crackWiggleRotationRandomizeSeed"); }
    void setCrackWiggleRotationRandomizeSeed(std::int64_t s) { setSeedParameter("crackWiggleRotationRandomizeSeed", s); }

    std::span<const Parameter> memberParameters() const override;
    std::int32_t combineModeForDecoration() const override { return 2; }
    std::int32_t defaultPathTraverseMode() const override { return 2; }

    // Appends one closed crack to the path, or nothing when no window of outline points is found.
    // The next index and both lengths are accepted for the shared signature but not used by this
    // shape.
    void
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, platform::Point point, std::int64_t previousIndex, std::int64_t nextIndex,
        double lengthFromPreviousPoint, double lengthFromPreviousPointToNextPoint, platform::Point up, const Run& run,
        std::int64_t count, const DecorationPass& pass) const override;

protected:
    void storeMemberDefaultsForObject(const MNBaseObject* object) override;
};
