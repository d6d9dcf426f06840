#pragma once

// A paint of coloured elements laid over a rectangle, spread across it by the accelerated
// drawing context. Only what drawing needs is here: the ordered elements.

#include "core/render/MNFreeformGradientBaseElement.h"

#include <memory>
#include <vector>

class MNFreeformGradient
{
public:
    using Geometries = std::vector<std::shared_ptr<MNFreeformGradientBaseElement>>;

    const Geometries& gradientGeometries() const { return m_geometries; }
    void setGradientGeometries(Geometries geometries) { m_geometries = std::move(geometries); }

private:
    Geometries m_geometries;
};
