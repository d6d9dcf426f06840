#pragma once

// Every change to a scene graph takes a number from one counter, so a renderer can tell what
// changed since it last looked (an object's revision is the number of its last change) and
// whether anything did at all (the counter moved).

#include <cstdint>

namespace platform::scene3d {

std::uint64_t sceneGraphGeneration();
std::uint64_t nextSceneGraphGeneration();

// The clock animations run on, in seconds. Tests set their own; the default is steady time.
double sceneClockNow();
void setSceneClockForTesting(double (*clock)());

} // namespace platform::scene3d
