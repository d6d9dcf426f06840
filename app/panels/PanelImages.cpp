#include "app/panels/PanelImages.h"

namespace PanelImages {

QImage qImage(const platform::Image& image)
{
    if (image.isNull())
        return {};
    const platform::Image bgra = image.convertedToBGRA();
    if (bgra.isNull())
        return {};
    return QImage(bgra.data(), bgra.width(), bgra.height(), static_cast<qsizetype>(bgra.bytesPerRow()),
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

QImage qImage(const PlatformImage& image)
{
    QImage converted = qImage(image.primaryImage());
    if (!converted.isNull() && image.size().width > 0)
        converted.setDevicePixelRatio(double(converted.width()) / image.size().width);
    return converted;
}

} // namespace PanelImages
