/*
 * Answers typed reads from a QMimeData by mapping type names to MIME types, with PNG encoding of a
 * bare image as the fallback. Listing and reading share one test for that fallback, so they agree
 * on when it applies. A null QMimeData behaves as an empty one.
 */
#include "platform/qt/QtMimeDataPasteboard.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>

#include <algorithm>

namespace platform {

namespace {

constexpr const char* kPNGMimeType = "image/png";

// False when PNG bytes are present, so those are passed on unchanged instead of being encoded
// again.
bool offersImageAsPNG(const QMimeData& mime)
{
    return !mime.hasFormat(kPNGMimeType) && mime.hasImage();
}

} // namespace

std::optional<ValueData> QtMimeDataPasteboard::dataForType(std::string_view type) const
{
    if (!m_mimeData)
        return std::nullopt;
    const std::string mimeType = mimeTypeForType(type);
    const QString format = QString::fromStdString(mimeType);
    if (m_mimeData->hasFormat(format)) {
        const QByteArray bytes = m_mimeData->data(format);
        return ValueData(bytes.begin(), bytes.end());
    }
    if (mimeType == kPNGMimeType && offersImageAsPNG(*m_mimeData)) {
        const QImage image = qvariant_cast<QImage>(m_mimeData->imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG"))
            return std::nullopt;
        return ValueData(bytes.begin(), bytes.end());
    }
    return std::nullopt;
}

std::vector<std::string> QtMimeDataPasteboard::types() const
{
    std::vector<std::string> result;
    if (!m_mimeData)
        return result;
    // Formats without a registered type are skipped, and two formats that map to the same type are
    // listed once.
    for (const QString& format : m_mimeData->formats())
        if (auto type = typeForMimeType(format.toStdString()))
            if (std::find(result.begin(), result.end(), *type) == result.end())
                result.push_back(*type);
    if (offersImageAsPNG(*m_mimeData))
        if (auto type = typeForMimeType(kPNGMimeType))
            if (std::find(result.begin(), result.end(), *type) == result.end())
                result.push_back(*type);
    return result;
}

} // namespace platform
