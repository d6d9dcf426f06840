#pragma once

// Images of the model (pixels, and the interface's images with their point size) as Qt images
// for the panels that draw them.

#include "core/helpers/PlatformImage.h"
#include "platform/graphics/Image.h"

#include <QImage>

namespace PanelImages {

// A copy of the pixels (premultiplied ARGB32); null for a null image.
QImage qImage(const platform::Image& image);
// The first representation, with the pixel ratio of its pixels to the image's points.
QImage qImage(const PlatformImage& image);

} // namespace PanelImages
