#pragma once

// The mask the pattern benchmarks paint through: a seven-pointed star filling most of a square
// picture of the side (alpha only matters), made once per side.

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

#include <cmath>

namespace bench {

inline platform::Image makeStarMask(int side)
{
    auto context = platform::GraphicsContext::createBitmap(platform::Size(side, side));
    platform::MutablePath star;
    const double centre = side / 2.0;
    for (int i = 0; i < 14; ++i) {
        const double angle = M_PI / 2 + i * M_PI / 7;
        const double radius = (i % 2 ? 0.225 : 0.49) * side;
        const platform::Point p(centre + radius * std::cos(angle), centre + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(p);
        else
            star.lineTo(p);
    }
    star.close();
    context->setFillColor(platform::Color::rgb(0, 0, 0, 1));
    context->fillPath(star.path());
    return context->takeImage().convertedToBGRA();
}

} // namespace bench
