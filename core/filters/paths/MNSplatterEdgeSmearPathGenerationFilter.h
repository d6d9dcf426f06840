#pragma once

// One tapering streak per stop where the outline faces the smear direction: it starts a tenth of
// its length behind the edge, is widest at the edge and runs to a point along the direction, its
// two sides wobbling independently. The streak's length and wobble come from one repeatable
// sequence, its bucket (one of ten colours) from another, both indexed by the stop.

#include "core/filters/paths/MNBaseEdgeSmearPathGenerationFilter.h"

class MNSplatterEdgeSmearPathGenerationFilter : public MNBaseEdgeSmearPathGenerationFilter
{
public:
    static constexpr std::int64_t kBucketCount = 10;
    static constexpr std::int64_t kPathRefIndexSequenceLength = 100;
    static constexpr std::int64_t kContourSequenceLength = 1000;
    // However long a streak, it has at most this many points.
    static constexpr std::int64_t kMaximumStreakPoints = 4096;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string categoryNameKey() const override { return "_Generator_Ornaments"; }
    std::string displayNameKey() const override { return "_SplatterEdgeSmearPathGeneratorFilter"; }

    // Seeds: no undo, no report; 0 asks for a new seed.
    std::int64_t pathRefIndexRandomnessSeed() const { return values()->pathRefIndexRandomnessSeed; }
    void setPathRefIndexRandomnessSeed(std::int64_t seed);
    std::int64_t smearContourRandomnessSeed() const { return values()->shapeRandomnessSeed; }
    void setSmearContourRandomnessSeed(std::int64_t seed);

    std::int64_t countOfPathRefs(const Values&) const override { return kBucketCount; }
    bool smearSizeAffectsDistanceBetweenPoints() const override { return false; }
    double minimumSmearSize() const override { return 1; }
    double maximumSmearLength() const override { return 400; }
    double minimumDistanceBetweenPoints() const override { return 0.5; }
    platform::Rect rectForPathPlanesForRectOfSourcePlanes(const platform::Rect& rect, const Pass& pass) const override;
    void addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(Buckets& buckets, platform::Point point,
                                                                  platform::Point tangentDelta,
                                                                  std::int64_t geometryIndex,
                                                                  const Pass& pass) const override;

protected:
    void defaultValuesForObject(Values& values, const MNBaseObject* object) const override;
    std::pair<Components, Components> defaultColors() const override { return {{0, 1, 0.4, 1}, {0, 0.3, 1, 1}}; }
    void adoptSeeds(Values& values) const override;
    void encodeMemberValues(platform::KeyedArchiver& coder, const Values& values) const override;
    void decodeMemberValues(platform::KeyedUnarchiver& coder, Values& values) override;
};
