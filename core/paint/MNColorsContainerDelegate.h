#pragma once

#include <memory>
#include <vector>

class MNColor;
class MNColorsContainer;

// Observers of a palette. The changed colours come in the order they first changed, each
// once (by identity).
class MNColorsContainerDelegate {
public:
    virtual ~MNColorsContainerDelegate() = default;
    virtual void colorsContainerDidChangeColors(const std::shared_ptr<MNColorsContainer>& container,
                                                const std::vector<std::shared_ptr<MNColor>>& colors)
    {
    }
};
