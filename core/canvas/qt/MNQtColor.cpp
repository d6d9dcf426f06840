/*
 * Converts platform colours and images to Qt values that own their data.
 */
#include "core/canvas/qt/MNQtColor.h"

#include <algorithm>

namespace MNQtColor {

QColor qColor(const platform::Color& color, double alphaFactor)
{
    // QColor rejects an alpha outside 0 to 1, so 0.8 times a factor of 1.5 is held at 1.
    const float alpha = float(std::clamp(color.alpha() * alphaFactor, 0.0, 1.0));
    auto channel = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    if (color.space == platform::ColorSpace::Gray) {
        const float g = channel(color.components[0]);
        return QColor::fromRgbF(g, g, g, alpha);
    }
    return QColor::fromRgbF(channel(color.red()), channel(color.green()), channel(color.blue()), alpha);
}

QImage qImage(const platform::Image& image)
{
    if (image.isNull())
        return {};
    const platform::Image bgra = image.convertedToBGRA();
    if (bgra.isNull() || !bgra.data())
        return {};
    // This QImage constructor only borrows the buffer, and bgra dies on return, hence the deep
    // copy.
    return QImage(bgra.data(), bgra.width(), bgra.height(), static_cast<qsizetype>(bgra.bytesPerRow()),
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

} // namespace MNQtColor
