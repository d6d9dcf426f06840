#pragma once

#include <memory>

class MNGradient;

// Observers of a gradient, told after every change of its steps, positions or colours.
class MNGradientDelegate {
public:
    virtual ~MNGradientDelegate() = default;
    virtual void gradientDidChange(const std::shared_ptr<MNGradient>& gradient) = 0;
};
