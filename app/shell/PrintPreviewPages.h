#pragma once

// The printed pages as pictures, for the print dialog's small preview and the print preview
// window: the document printed once more into a PDF with the same paper and options (raster
// content at no more than the given resolution, which is plenty on screen), read back by
// poppler and each page drawn over white paper.

#include <QImage>

#include <memory>

class MNDocument;
struct MNPrintInfo;

namespace platform {
class PdfDocument;
}

class PrintPreviewPages {
public:
    // Null when nothing prints (no canvas, no paper).
    static std::shared_ptr<platform::PdfDocument> printedPages(const std::shared_ptr<MNDocument>& document,
                                                               const MNPrintInfo& info, float maximumDPI);
    // One page at the scale over white; null outside the document or for a picture too large.
    static QImage pageImage(const platform::PdfDocument& pages, int index, double pixelsPerPoint);
};
