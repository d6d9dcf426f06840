/*
 * Loads a finished PDF into memory and draws its pages in one column, each centred on the widest.
 * The size calculation and the drawing loop walk the pages with the same spacing and zoom, so a
 * change to one has to be made in the other too.
 */
#include "app/sheets/ExportSheetPreviewViewPDFImageTypeView.h"

#include "core/canvas/qt/MNQtColor.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "platform/imageio/PdfDocument.h"

#include <QFile>
#include <QPainter>

#include <cmath>

bool ExportSheetPreviewViewPDFImageTypeView::canDisplayJob(const MNBaseExportControllerJob& job)
{
    return job.isKindOfClass("MNPDFExportControllerJob");
}

void ExportSheetPreviewViewPDFImageTypeView::setPdfDocument(std::shared_ptr<platform::PdfDocument> document)
{
    m_pdfDocument = std::move(document);
    // Called from outside a rendering, so no updateFrame follows by itself as it does after
    // reloadDataFromJob.
    updateFrame();
}

void ExportSheetPreviewViewPDFImageTypeView::reloadDataFromJob(MNBaseExportControllerJob& job)
{
    // A file that cannot be opened or parsed leaves no document, and nothing is drawn.
    m_pdfDocument.reset();
    QFile file(QString::fromStdString(job.temporaryURLToSaveExecuteWithDocumentResultTo()));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        auto document = platform::PdfDocument::createWithData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        if (document)
            m_pdfDocument = document.value();
    }
    update();
}

void ExportSheetPreviewViewPDFImageTypeView::forceRemoveDataBecauseOfPreviousError()
{
    m_pdfDocument.reset();
    update();
}

QSizeF ExportSheetPreviewViewPDFImageTypeView::sizeOfContentToDisplay() const
{
    if (!m_pdfDocument)
        return {};
    double width = 0;
    double height = 0;
    for (int page = 0; page < m_pdfDocument->pageCount(); ++page) {
        const platform::Size size = m_pdfDocument->pageSize(page);
        width = std::max(width, size.width);
        // The gap is added from the second page on. Pages of 600 by 800 and 500 by 400 give 600 by
        // 1232, or 300 by 616 at zoom 0.5.
        height += size.height + (page > 0 ? kPageSpacing : 0);
    }
    const double zoom = currentZoomLevel();
    return QSizeF(width * zoom, height * zoom);
}

void ExportSheetPreviewViewPDFImageTypeView::drawContentInContext(QPainter& painter)
{
    if (!m_pdfDocument)
        return;
    const double zoom = currentZoomLevel();
    const QRectF content = contentRect();
    const double scale = devicePixelRatioF();
    double y = content.top();
    for (int page = 0; page < m_pdfDocument->pageCount(); ++page) {
        const platform::Size size = m_pdfDocument->pageSize(page);
        // With those two pages at zoom 0.5, the second is 250 wide and starts 25 from the
        // content's left edge.
        const QRectF pageRect(content.x() + (content.width() - zoom * size.width) * 0.5, std::trunc(y), zoom * size.width,
                              zoom * size.height);
        drawBackgroundInRect(painter, pageRect);
        // An empty clip rectangle is taken as no clipping, so the page is rendered. Otherwise
        // pages outside the clip skip the costly rendering.
        if (painter.clipBoundingRect().isEmpty() || painter.clipBoundingRect().intersects(pageRect)) {
            // Rendering in device pixels keeps pages sharp: a page 300 wide on a display with
            // ratio 2 is rendered 600 wide. The lower bound of 1 avoids an empty image for tiny
            // pages.
            const int pixelWidth = std::max(1, int(std::ceil(pageRect.width() * scale)));
            const int pixelHeight = std::max(1, int(std::ceil(pageRect.height() * scale)));
            const platform::Image image = m_pdfDocument->renderPage(page, pixelWidth, pixelHeight, pixelWidth, pixelHeight);
            if (!image.isNull())
                painter.drawImage(pageRect, MNQtColor::qImage(image));
        }
        y = std::trunc(y) + zoom * size.height + kPageSpacing * zoom;
    }
}

void ExportSheetPreviewViewPDFImageTypeView::teardown()
{
    m_pdfDocument.reset();
    ExportSheetPreviewViewBaseTypeView::teardown();
}
