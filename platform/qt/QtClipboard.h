#pragma once

// The desktop clipboard behind platform::Clipboard: each model type travels under its MIME
// type (Clipboard::mimeTypeForType), so other running instances and other programs that know
// the type can read it. Foreign formats on the clipboard are not listed as model types.
//
// Main thread only; needs a QGuiApplication.

#include "platform/foundation/Clipboard.h"

class QClipboard;

namespace platform {

class QtClipboard : public Clipboard {
public:
    // The clipboard of the running QGuiApplication.
    QtClipboard();
    explicit QtClipboard(QClipboard* clipboard);

    std::optional<ValueData> dataForType(std::string_view type) const override;
    bool setDataForType(const ValueData& data, std::string_view type) override;
    void clearContents() override;
    std::vector<std::string> types() const override;

    // Puts a picture on the clipboard: the PNG bytes under "image/png" and the decoded image for
    // programs that take any picture. Bytes that do not decode leave the clipboard unchanged
    // (false).
    bool setPNGImageData(const ValueData& png);

    // Installs a QtClipboard as Clipboard::general().
    static void installAsGeneralClipboard();

private:
    QClipboard* m_clipboard;
};

} // namespace platform
