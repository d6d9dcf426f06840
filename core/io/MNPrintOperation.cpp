/*
 * Runs a print view page by page into a PDF held in memory. The paper size, the view's page range
 * and the PDF context are checked in that order before the view is told that a document begins, so
 * an early error never leaves beginDocument without its endDocument.
 */
#include "core/io/MNPrintOperation.h"

#include "platform/foundation/LocalizedFormat.h"
#include "core/io/MNMacPrintView.h"

#include <cmath>

std::shared_ptr<MNPrintOperation> MNPrintOperation::create(MNPrintInfo info)
{
    auto operation = std::make_shared<MNPrintOperation>();
    operation->m_printInfo = std::move(info);
    return operation;
}

platform::Result<std::vector<std::uint8_t>> MNPrintOperation::pdfDataByPrintingView(MNMacPrintView& view,
                                                                                     const platform::VectorOutputOptions& options)
{
    const platform::Size paper = m_printInfo.paperSize;
    // The comparison is negated so that a NaN side is refused too; infinity passes it and needs
    // the isfinite tests.
    if (!(paper.width >= 1 && paper.height >= 1) || !std::isfinite(paper.width) || !std::isfinite(paper.height))
        return platform::Error{kMNPrintErrorDomain, kNoPaperError, platform::localizedString("core", "_MNPrintOperation_NoPaperSize"),
                               platform::localizedString("core", "_MNPrintOperation_NoPaperSizeInformative")};
    std::int64_t first = 1;
    std::int64_t length = 0;
    view.knowsPageRange(first, length);
    if (length < 1)
        return platform::Error{kMNPrintErrorDomain, kNothingToPrintError, platform::localizedString("core", "_MNPrintOperation_NothingToPrint"), ""};

    const platform::Rect paperBox(0, 0, paper.width, paper.height);
    auto pdf = platform::GraphicsContext::createPDF(paperBox, options);
    if (!pdf)
        return platform::Error{kMNPrintErrorDomain, kPDFNotMadeError, platform::localizedString("core", "_MNPrintOperation_PagesNotPrepared"), ""};
    view.beginDocument();
    for (std::int64_t number = first; number < first + length; ++number) {
        // The first page is drawn on the page the new context starts with; only later ones are
        // begun here.
        if (number > first)
            pdf->beginPage(&paperBox);
        // The page shows the view from its page rectangle on, as the printing machinery does.
        const platform::Rect rect = view.rectForPage(number);
        // Saving and restoring keeps the shifts from adding up: a rectangle starting at y 800 is
        // moved down by 800, and the next page starts unshifted again.
        pdf->saveGState();
        pdf->translateCTM(-rect.origin.x, -rect.origin.y);
        view.drawRect(rect, *pdf);
        pdf->restoreGState();
    }
    pdf->endPage();
    pdf->close();
    view.endDocument();
    if (pdf->outputData().empty())
        return platform::Error{kMNPrintErrorDomain, kPDFNotMadeError, platform::localizedString("core", "_MNPrintOperation_PagesNotPrepared"), ""};
    return pdf->outputData();
}
