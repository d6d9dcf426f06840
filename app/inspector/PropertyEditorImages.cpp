/*
 * Turns a description value into a QImage and does the size arithmetic for showing it. A string is
 * looked up by name in the bundles and cached, data is decoded anew on each call, and other kinds
 * give the null image.
 */
#include "app/inspector/PropertyEditorImages.h"

#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

QImage decoded(const std::vector<std::uint8_t>& bytes, double pixelRatio)
{
    QImage image;
    // The cap of 1 << 30 keeps the length within int, which a larger size_t could overflow in the
    // cast.
    if (bytes.empty() || !image.loadFromData(bytes.data(), int(std::min<std::size_t>(bytes.size(), 1u << 30))))
        return QImage();
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

QImage namedImageFromBundles(const std::string& name)
{
    for (const char* bundleName : {"core", "app"}) {
        const auto bundle = platform::Bundle::named(bundleName);
        if (!bundle)
            continue;
        const std::string path = bundle->pathForImageResource(name, true);
        const bool isHigh = path.find("@2x") != std::string::npos;
        if (auto bytes = bundle->imageDataNamed(name, true)) {
            QImage image = decoded(*bytes, isHigh ? 2.0 : 1.0);
            // Bytes that do not decode count as not found, so the search goes on to the next
            // bundle.
            if (!image.isNull())
                return image;
        }
    }
    return QImage();
}

} // namespace

QImage PropertyEditorImages::imageForValue(const platform::Value& value)
{
    if (const std::string* name = value.asString()) {
        if (name->empty() || name->find('/') != std::string::npos || name->find("..") != std::string::npos)
            return QImage();
        // Bundles do not change while the application runs: each image is read once.
        static std::map<std::string, QImage, std::less<>> namedImages;
        if (auto found = namedImages.find(*name); found != namedImages.end())
            return found->second;
        // Failures are cached too: an unknown name stores the null image and is not searched for
        // again.
        return namedImages[*name] = namedImageFromBundles(*name);
    }
    if (const platform::ValueData* bytes = value.asData())
        return decoded(*bytes, 1.0);
    return QImage();
}

QSizeF PropertyEditorImages::pointSizeOfImage(const QImage& image)
{
    if (image.isNull())
        return QSizeF(0, 0);
    return QSizeF(image.width() / image.devicePixelRatio(), image.height() / image.devicePixelRatio());
}

QSizeF PropertyEditorImages::sizeFittingInto(QSizeF size, QSizeF box)
{
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    // Guards the divisions below: 0 x 50 in a 20 x 20 box gives 0 x 0.
    if (size.width() <= 0 || size.height() <= 0)
        return QSizeF(0, 0);
    // The tighter side decides: 64 x 32 in a 16 x 16 box gives min(0.25, 0.5) = 0.25, hence 16 x
    // 8.
    const double scale = std::min(box.width() / size.width(), box.height() / size.height());
    return QSizeF(size.width() * scale, size.height() * scale);
}
