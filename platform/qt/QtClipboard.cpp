/*
 * Stores and reads typed data on a QClipboard by converting between ValueData and QMimeData. Reads
 * wrap the current mime data in a short-lived QtMimeDataPasteboard, so nothing is cached and its
 * type and image rules apply here too. Writes build a new QMimeData that replaces the whole
 * content.
 */
#include "platform/qt/QtClipboard.h"

#include "platform/qt/QtMimeDataPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace platform {

QtClipboard::QtClipboard() : QtClipboard(QGuiApplication::clipboard()) {}

QtClipboard::QtClipboard(QClipboard* clipboard) : m_clipboard(clipboard) {}

std::optional<ValueData> QtClipboard::dataForType(std::string_view type) const
{
    // Fetched anew for each read, as the pointer may not outlast a clipboard change. A missing
    // clipboard reads as empty.
    return QtMimeDataPasteboard(m_clipboard ? m_clipboard->mimeData() : nullptr).dataForType(type);
}

bool QtClipboard::setDataForType(const ValueData& data, std::string_view type)
{
    if (!m_clipboard)
        return false;
    auto* mime = new QMimeData;
    mime->setData(QString::fromStdString(mimeTypeForType(type)),
                  QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
    m_clipboard->setMimeData(mime); // the clipboard owns it from here
    return true;
}

bool QtClipboard::setPNGImageData(const ValueData& png)
{
    if (!m_clipboard || png.empty())
        return false;
    const QByteArray bytes(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
    const QImage image = QImage::fromData(bytes, "PNG");
    if (image.isNull())
        return false;
    auto* mime = new QMimeData;
    // Both forms go into one QMimeData, because a second setMimeData would replace the first.
    mime->setData("image/png", bytes);
    mime->setImageData(image);
    m_clipboard->setMimeData(mime);
    return true;
}

void QtClipboard::clearContents()
{
    if (m_clipboard)
        m_clipboard->clear();
}

std::vector<std::string> QtClipboard::types() const
{
    return QtMimeDataPasteboard(m_clipboard ? m_clipboard->mimeData() : nullptr).types();
}

void QtClipboard::installAsGeneralClipboard()
{
    Clipboard::setGeneral(std::make_shared<QtClipboard>());
}

} // namespace platform
