/*
 * Declares a result view that holds one parsed PDF document and replaces the base view's single
 * background with one for each page.
 */
#pragma once

// The preview of a PDF job: the pages stacked top to bottom, 32 points apart, each over its own
// background.

#include "app/sheets/ExportSheetPreviewViewBaseTypeView.h"

#include <memory>

namespace platform {
class PdfDocument;
}

class ExportSheetPreviewViewPDFImageTypeView : public ExportSheetPreviewViewBaseTypeView {
public:
    // Measured before zoom, so at zoom 0.5 the gap on screen is 16.
    static constexpr double kPageSpacing = 32;

    using ExportSheetPreviewViewBaseTypeView::ExportSheetPreviewViewBaseTypeView;

    static bool canDisplayJob(const MNBaseExportControllerJob& job);
    const std::shared_ptr<platform::PdfDocument>& pdfDocument() const { return m_pdfDocument; }
    void setPdfDocument(std::shared_ptr<platform::PdfDocument> document);
    QSizeF contentSizeForTesting() const { return sizeOfContentToDisplay(); }
    void teardown() override;

protected:
    void reloadDataFromJob(MNBaseExportControllerJob& job) override;
    void forceRemoveDataBecauseOfPreviousError() override;
    QSizeF sizeOfContentToDisplay() const override;
    void drawContentInContext(QPainter& painter) override;
    // The base would fill the whole content rectangle, which includes the gaps between pages and
    // the space beside narrower ones.
    bool shouldAutomaticallyDrawBackgroundInContentRect() const override { return false; }

private:
    // Null before the first result, after an error and after teardown; sizing and drawing both
    // check for it.
    std::shared_ptr<platform::PdfDocument> m_pdfDocument;
};
