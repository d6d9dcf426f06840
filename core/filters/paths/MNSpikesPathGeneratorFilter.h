/*
 * Declares a decoration filter whose length, width and rotation are reached by key through the
 * parameter table. The combine mode decides the direction for both the drawing and the reported
 * outset, which keeps the two consistent. Subclasses can adjust the starting length without
 * replacing the drawing.
 */
#pragma once

// Spikes along the outline: straight triangles standing on a short stretch of the outline one
// point inside the object, drawn behind it (MNInnerSpikesPathGeneratorFilter turns them inward).

#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"

class MNSpikesPathGeneratorFilter : public MNBaseOuterPathDecorationPathGeneratorFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_SpikesPathGeneratorFilter"; }

    // Each accessor pair finds its value by key, so these strings must match the keys in the table
    // that memberParameters returns.
    double spikeLength() const { return numberParameter("spikeLength"); }
    void setSpikeLength(double v) { setNumberParameter("spikeLength", v); }
    double spikeWidth() const { return numberParameter("spikeWidth"); }
    void setSpikeWidth(double v) { setNumberParameter("spikeWidth", v); }
    double spikeRotation() const { return numberParameter("spikeRotation"); }
    void setSpikeRotation(double v) { setNumberParameter("spikeRotation", v); }

    std::span<const Parameter> memberParameters() const override;
    // Spikes that point inward need no room outside the outline. Otherwise the scaled length is
    // enough at any rotation, since the tip is never farther than that from its decoration point:
    // 15 at scaling 2 gives 30.
    double maximumOutsetOfDecorationForValuesAndEffectsScaling(const Values& values, float scaling) const override
    {
        return combineModeForDecoration() == 2 ? 0.0 : values.spikeLength * scaling;
    }
    double minimumDistanceOnPath() const override { return 2; }
    double defaultDistanceOnPathRandomnessFactor() const override { return 0; }
    // The length a new filter starts with for the given object; storeMemberDefaultsForObject calls
    // it.
    virtual double defaultSpikeLengthForObject(const MNBaseObject* object) const;

    void
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, platform::Point point, std::int64_t previousIndex, std::int64_t nextIndex,
        double lengthFromPreviousPoint, double lengthFromPreviousPointToNextPoint, platform::Point up, const Run& run,
        std::int64_t count, const DecorationPass& pass) const override;

protected:
    void storeMemberDefaultsForObject(const MNBaseObject* object) override;
};
