#pragma once

// Animations of node properties: key-frame animations added under a key (the model's
// "popAnimation" is one) and the implicit ones a transaction with a duration makes of every
// position or rotation change. Both are evaluated on the scene clock (SceneChange.h).

#include "platform/scene3d/SceneMath.h"

#include <string>
#include <vector>

namespace platform::scene3d {

enum class AnimationTiming { Linear, EaseOut, EaseInEaseOut };

// Uniform values at key times (0 ... 1 of the duration).
struct KeyframeAnimation {
    std::string keyPath; // "scale"
    std::vector<double> keyTimes;
    std::vector<double> values;
    double duration = 0;
    AnimationTiming timing = AnimationTiming::Linear;
    double beginTime = 0; // set when added
    double valueAt(double time) const;
    bool isFinishedAt(double time) const { return time >= beginTime + duration; }
};

// A change from one vector to another over a duration, eased in and out.
struct ImplicitAnimation {
    Vec3 from, to;
    double beginTime = 0;
    double duration = 0;
    Vec3 valueAt(double time) const;
    bool isFinishedAt(double time) const { return time >= beginTime + duration; }
};

double applyTiming(AnimationTiming timing, double fraction);

// Changes made between begin and commit are animated over the duration; nested transactions
// take the innermost duration. Main thread only.
class SceneTransaction {
public:
    static void begin();
    static void setAnimationDuration(double seconds);
    static void commit();
    static double currentAnimationDuration();
};

} // namespace platform::scene3d
