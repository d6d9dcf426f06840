#pragma once

// Read-only typed payloads over a QMimeData: the data of a drop, or what the desktop clipboard
// holds. Each model type is read under its MIME type; a picture carried only as an image
// (another program's copy, a dragged image) is also offered as PNG bytes under the type that is
// registered for "image/png".
//
// Main thread only; the QMimeData must outlive this object.

#include "platform/foundation/Clipboard.h"

class QMimeData;

namespace platform {

class QtMimeDataPasteboard : public Clipboard
{
public:
    explicit QtMimeDataPasteboard(const QMimeData* mimeData) : m_mimeData(mimeData) {}

    std::optional<ValueData> dataForType(std::string_view type) const override;
    // Read-only: writing is refused.
    bool setDataForType(const ValueData&, std::string_view) override { return false; }
    void clearContents() override {}
    std::vector<std::string> types() const override;

private:
    const QMimeData* m_mimeData;
};

} // namespace platform
