#pragma once

// Platform colours and images as Qt ones, for the widgets that draw with the appearance
// helper's colours and the browser's thumbnails.

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <QColor>
#include <QImage>

namespace MNQtColor {

// The colour in its own components; `alphaFactor` multiplies its alpha.
QColor qColor(const platform::Color& color, double alphaFactor = 1.0);
// A copy of the pixels (premultiplied ARGB32); null for a null image.
QImage qImage(const platform::Image& image);

} // namespace MNQtColor
