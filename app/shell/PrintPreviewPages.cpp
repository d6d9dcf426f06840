/*
 * Prints a document into a PDF held in memory and turns single pages of it into pictures.
 * printedPages does the printing, and pageImage can then draw any page at any scale without
 * printing again.
 */
#include "app/shell/PrintPreviewPages.h"

#include "app/panels/PanelImages.h"
#include "core/io/MNMacPrintView.h"
#include "core/io/MNPrintOperation.h"
#include "platform/imageio/PdfDocument.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

std::shared_ptr<platform::PdfDocument> PrintPreviewPages::printedPages(const std::shared_ptr<MNDocument>& document,
                                                                       const MNPrintInfo& info, float maximumDPI)
{
    // The resolution is changed in a copy, so the preview's limit doesn't get into the caller's
    // settings.
    MNPrintInfo copy = info;
    const MNPrintOptions options = MNPrintOptions::fromSettings(copy.printSettings, MNPrintOptions());
    // The limit can only lower the resolution: 300 dpi with a maximum of 150 prints at 150, while
    // 72 dpi stays 72.
    copy.printSettings[kMNRasterDPIKey] = platform::Value(std::min(options.dpi, maximumDPI));
    auto operation = MNPrintOperation::create(std::move(copy));
    auto view = MNMacPrintView::initWithDocument(document);
    view->setPrintOperation(operation);
    auto data = operation->pdfDataByPrintingView(*view);
    if (!data)
        return nullptr;
    auto pages = platform::PdfDocument::createWithData(*data);
    // A failed print and data that can't be read as a PDF both end as null, without the error.
    return pages ? *pages : nullptr;
}

QImage PrintPreviewPages::pageImage(const platform::PdfDocument& pages, int index, double pixelsPerPoint)
{
    const platform::Size size = pages.pageSize(index);
    // Rounded to the nearest pixel: 595 points at 1.5 pixels per point are 892.5 and give 893.
    const int width = int(std::lround(size.width * pixelsPerPoint));
    const int height = int(std::lround(size.height * pixelsPerPoint));
    // Tested before any picture is allocated. A page so small that a side rounds to 0 is refused
    // like one that is too large.
    if (width < 1 || height < 1 || width > platform::PdfDocument::kMaximumRenderSide ||
        height > platform::PdfDocument::kMaximumRenderSide)
        return {};
    const QImage page = PanelImages::qImage(pages.renderPage(index, width, height, width, height));
    QImage paper(width, height, QImage::Format_ARGB32_Premultiplied);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    return paper;
}
