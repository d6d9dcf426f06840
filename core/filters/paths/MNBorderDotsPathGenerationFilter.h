#pragma once

// Strews dots along an object's outline: at every stop of the edge smear walk one circle of the
// size's diameter, shifted from the outline by a random offset of up to the offset on each axis,
// goes into a random one of ten buckets (ten colours from the primary to the secondary colour).
// The offsets repeat every 50 stops and the buckets every 100: their sequences hold 100 values.
// The smear direction plays no part; the angle is kept and archived all the same.

#include "core/filters/paths/MNBaseEdgeSmearPathGenerationFilter.h"

class MNBorderDotsPathGenerationFilter : public MNBaseEdgeSmearPathGenerationFilter
{
public:
    static constexpr std::int64_t kBucketCount = 10;
    static constexpr std::int64_t kSequenceLength = 100;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string categoryNameKey() const override { return "_Generator_Ornaments"; }
    std::string displayNameKey() const override { return "_BorderDotsPathGeneratorFilter"; }

    // Seeds: no undo, no report; 0 asks for a new seed.
    std::int64_t pathRefIndexRandomnessSeed() const { return values()->pathRefIndexRandomnessSeed; }
    void setPathRefIndexRandomnessSeed(std::int64_t seed);
    std::int64_t pointOffsetRandomnessSeed() const { return values()->shapeRandomnessSeed; }
    void setPointOffsetRandomnessSeed(std::int64_t seed);

    std::int64_t countOfPathRefs(const Values&) const override { return kBucketCount; }
    double minimumSmearSize() const override { return 0.5; }
    double maximumSmearLength() const override { return 10; }
    double minimumDistanceBetweenPoints() const override { return 1; }
    double distanceBetweenPointsToUse(const Values& values, float effectsScaling) const override;
    bool hasAnglePropertyConfiguration() const override { return false; }
    bool canInvertClipToInnerPath() const override { return true; }
    std::string distanceBetweenPointsLabel() const override;
    std::string smearLengthLabel() const override;
    platform::Rect rectForPathPlanesForRectOfSourcePlanes(const platform::Rect& rect, const Pass& pass) const override;
    void addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(Buckets& buckets, platform::Point point,
                                                                  platform::Point tangentDelta,
                                                                  std::int64_t geometryIndex,
                                                                  const Pass& pass) const override;

protected:
    void defaultValuesForObject(Values& values, const MNBaseObject* object) const override;
    void adoptSeeds(Values& values) const override;
    void encodeMemberValues(platform::KeyedArchiver& coder, const Values& values) const override;
    void decodeMemberValues(platform::KeyedUnarchiver& coder, Values& values) override;
};
