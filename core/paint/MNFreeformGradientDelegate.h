#pragma once

#include <memory>

class MNFreeformGradient;

// Observers of a freeform gradient (its fill and its editor), told after every change of its
// elements, their places, weights or colours.
class MNFreeformGradientDelegate {
public:
    virtual ~MNFreeformGradientDelegate() = default;
    virtual void freeformGradientDidChange(const std::shared_ptr<MNFreeformGradient>& gradient) = 0;
};
