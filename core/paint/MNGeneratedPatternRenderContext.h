#pragma once

// What one render of a generated pattern owns: its random sequence, which starts afresh with
// every render so the n-th number of a render is always the same, and the budget of rectangle
// fills that keeps absurd sizes from drawing for ever. Two renders of one pattern on two
// threads each have their own.

#include "core/helpers/RepeatableRandom.h"

#include <cstdint>

class MNGeneratedPatternRenderContext {
public:
    // The most rectangles one render fills (a 4-pixel checkerboard over 4,000 x 4,000 pixels
    // needs a million).
    static constexpr std::int64_t kMaximumRectFills = std::int64_t(1) << 20;

    // Restarts the sequence; the budget is kept.
    void restartRandomSequence() { m_random.setState(0); }
    // The next number of the sequence, 0 ... 1.
    float randomNumber() { return float(double(m_random.next()) * 4.656612875245797e-10); }
    std::uint32_t randomState() const { return m_random.state(); }

    // Takes one fill from the budget; false once it is spent.
    bool takeRectFill()
    {
        if (m_remainingRectFills <= 0)
            return false;
        --m_remainingRectFills;
        return true;
    }
    // Whether the budget holds that many more fills (a design that needs more draws nothing
    // rather than a part of itself); takes nothing.
    bool allowsRectFills(double count) const { return count >= 0 && count <= double(m_remainingRectFills); }
    std::int64_t remainingRectFills() const { return m_remainingRectFills; }

private:
    RepeatableRandom m_random{0};
    std::int64_t m_remainingRectFills = kMaximumRectFills;
};
