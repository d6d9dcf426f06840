#pragma once

// One immutable state of a colour-modifying filter: its numbers (and colour) at one moment and
// the change magic number drawn for them. Planes and bitmap recolouring hold a state, never the
// filter, so that drawing threads and the parallel rows of a recolouring read values that no
// edit on the main thread can change under them; an edit makes a new state.
//
// `Operation` is a small value with `void operator()(double& r, double& g, double& b) const`.

#include "core/render/MNColorModifier.h"

#include <cstdint>
#include <utility>

template <class Operation>
class MNColorModifierState final : public MNColorModifier {
public:
    MNColorModifierState(Operation operation, std::int64_t changeMagicNumber)
        : m_operation(std::move(operation)), m_changeMagicNumber(changeMagicNumber)
    {
    }

    void colorModifyRedGreenBlueAlpha(double* red, double* green, double* blue, double*) const override
    {
        m_operation(*red, *green, *blue);
    }
    std::int64_t changeMagicNumberForCaches() const override { return m_changeMagicNumber; }
    const Operation& operation() const { return m_operation; }

private:
    const Operation m_operation;
    const std::int64_t m_changeMagicNumber;
};
