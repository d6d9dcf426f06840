#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

QtClipboard::QtClipboard() : QtClipboard(QGuiApplication::clipboard()) {}

QtClipboard::QtClipboard(QClipboard* clipboard) : m_clipboard(clipboard) {}

std::optional<ValueData> QtClipboard::dataForType(std::string_view type) const
{
    const QMimeData* mime = m_clipboard ? m_clipboard->mimeData() : nullptr;
    const QString format = QString::fromStdString(mimeTypeForType(type));
    if (!mime || !mime->hasFormat(format))
        return std::nullopt;
    const QByteArray bytes = mime->data(format);
    return ValueData(bytes.begin(), bytes.end());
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

void QtClipboard::clearContents()
{
    if (m_clipboard)
        m_clipboard->clear();
}

std::vector<std::string> QtClipboard::types() const
{
    std::vector<std::string> result;
    const QMimeData* mime = m_clipboard ? m_clipboard->mimeData() : nullptr;
    if (!mime)
        return result;
    for (const QString& format : mime->formats())
        if (auto type = typeForMimeType(format.toStdString()))
            result.push_back(*type);
    return result;
}

void QtClipboard::installAsGeneralClipboard()
{
    Clipboard::setGeneral(std::make_shared<QtClipboard>());
}

} // namespace platform
