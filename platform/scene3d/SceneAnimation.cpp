/*
 * Computes animated values purely from the time passed in, so the same time gives the same result
 * and nothing advances between calls. Separately, a stack of durations tracks the open
 * transactions, with the innermost on top.
 */
#include "platform/scene3d/SceneAnimation.h"

#include <algorithm>
#include <cmath>

namespace platform::scene3d {

double applyTiming(AnimationTiming timing, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    switch (timing) {
    case AnimationTiming::Linear:
        return t;
    case AnimationTiming::EaseOut:
        return 1 - (1 - t) * (1 - t);
    case AnimationTiming::EaseInEaseOut:
        return t * t * (3 - 2 * t);
    }
    return t;
}

double KeyframeAnimation::valueAt(double time) const
{
    if (values.empty())
        return 1.0;
    // With no usable timeline the animation rests at its final value; this also keeps the division
    // below from a zero duration.
    if (duration <= 0 || values.size() == 1 || keyTimes.size() != values.size())
        return values.back();
    const double t = applyTiming(timing, (time - beginTime) / duration);
    if (t <= keyTimes.front())
        return values.front();
    for (std::size_t i = 1; i < keyTimes.size(); ++i) {
        if (t <= keyTimes[i]) {
            const double span = keyTimes[i] - keyTimes[i - 1];
            const double f = span > 0 ? (t - keyTimes[i - 1]) / span : 1.0;
            // Here t lies between two neighbouring keys, which relies on ascending key times.
            // Times 0, 0.5, 1 with values 0, 1.2, 1 at t = 0.75 give f = 0.5 and 1.1.
            return values[i - 1] + (values[i] - values[i - 1]) * f;
        }
    }
    return values.back();
}

Vec3 ImplicitAnimation::valueAt(double time) const
{
    if (duration <= 0)
        return to;
    const double f = applyTiming(AnimationTiming::EaseInEaseOut, (time - beginTime) / duration);
    return from + (to - from) * f;
}

namespace {
std::vector<double> transactionStack;
}

void SceneTransaction::begin()
{
    // A nested transaction starts at zero and does not inherit the outer duration.
    transactionStack.push_back(0.0);
}

void SceneTransaction::setAnimationDuration(double seconds)
{
    if (!transactionStack.empty())
        transactionStack.back() = std::max(0.0, seconds);
}

void SceneTransaction::commit()
{
    if (!transactionStack.empty())
        transactionStack.pop_back();
}

double SceneTransaction::currentAnimationDuration()
{
    return transactionStack.empty() ? 0.0 : transactionStack.back();
}

} // namespace platform::scene3d
