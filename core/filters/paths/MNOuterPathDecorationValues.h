#pragma once

// The numbers of the outline decorations (grass, spikes, branches, splatter, cracks, the
// perforation), one immutable value per filter: each member uses the common ones and its own.
// Seeds name repeatable random sequences of 1000 values in 0 ... 1.

#include <cstdint>

struct MNOuterPathDecorationValues
{
    // 0 outer contours and islands, 1 holes, 2 all.
    std::int32_t pathTraverseMode = 0;
    double distanceOnPath = 0;
    double distanceOnPathRandomnessFactor = 0;
    std::int64_t distanceRandomizeSeed = 0;

    double grassLength = 0;
    double grassWidth = 0;
    double grassRotation = 0;
    double grassRotationRandomnessFactor = 0;
    double grassStartRotation = 0;
    double grassEndRotation = 0;
    std::int64_t grassRotationRandomizeSeed = 0;

    double spikeLength = 0;
    double spikeWidth = 0;
    double spikeRotation = 0;

    double branchLength = 0;
    double branchLengthRandomnessFactor = 0;
    double branchWidth = 0;
    double branchWidthRandomnessFactor = 0;
    double branchDirection = 0;
    double branchDirectionRandomnessFactor = 0;
    std::int64_t branchDirectionRandomizeSeed = 0;
    std::int64_t branchWidthRandomnessSeed = 0;
    std::int64_t branchLengthRandomnessSeed = 0;

    double splatterLength = 0;
    double splatterLengthRandomnessFactor = 0;
    double splatterSize = 0;
    double splatterSizeRandomnessFactor = 0;
    std::int64_t splatterLengthRandomnessSeed = 0;
    std::int64_t splatterSizeRandomnessSeed = 0;

    double crackLength = 0;
    double crackLengthRandomness = 0;
    double crackWidth = 0;
    double crackWiggleness = 0;
    std::int64_t crackWiggleCount = 0;
    std::int64_t crackLengthRotationRandomizeSeed = 0;
    std::int64_t crackWiggleRotationRandomizeSeed = 0;

    double borderInset = 0;
    double circleSizeX = 0;
    double circleSizeY = 0;
};
