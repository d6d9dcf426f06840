#pragma once

// What colour-modifying filters offer to colours, gradients, patterns and drawing contexts:
// a change of four straight (not premultiplied) components in place, and a number that
// changes whenever the filter's settings change, for caches keyed by the settings.
// Implementations must be callable from several threads at once (bitmaps are modified row by
// row in parallel) and change no state; the filters hand out immutable states of themselves
// (MNColorModifierState), so a colour is never read while an edit replaces it.

#include <cstdint>
#include <memory>
#include <vector>

class MNColorModifier {
public:
    virtual ~MNColorModifier() = default;

    virtual bool isColorModifier() const { return true; }
    // Components arrive in 0 ... 1 and may leave it; callers clamp where they store.
    virtual void colorModifyRedGreenBlueAlpha(double* red, double* green, double* blue, double* alpha) const = 0;
    virtual std::int64_t changeMagicNumberForCaches() const = 0;
};

using MNColorModifierList = std::vector<std::shared_ptr<MNColorModifier>>;
