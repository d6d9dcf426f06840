// Feeds bytes to the reader of a document's print settings (the archived dictionary a document
// keeps from its last print), then lays the document's canvases out with them as the print view
// does: options within their ranges, page count, the cells of every page and their rectangles.
// Nothing is drawn; the layout alone decides how much work a print is. Seeds are archived
// settings dictionaries (tests/fixtures/print/seeds).
//
//   build-fuzz/fuzz/fuzz_print_settings -max_total_time=600 corpus/ tests/fixtures/print/seeds

#include "core/io/MNMacPrintView.h"
#include "core/io/MNPrintOperation.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::shared_ptr<MNDocument> document = [] {
        auto made = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        made->primaryObjectsContainer()->setSize(platform::Size(300, 200));
        made->addNewObjectsContainer()->setSize(platform::Size(2000, 50));
        return made;
    }();
    document->setPrintInfoData(platform::ValueData(data, data + size));
    auto settings = document->createPrintInfoFromPrintInfoData();
    if (!settings)
        return 0;
    MNPrintInfo info;
    info.paperSize = platform::Size(595, 842);
    info.imageablePageBounds = platform::Rect(18, 18, 559, 806);
    info.printSettings = *settings;
    auto operation = MNPrintOperation::create(std::move(info));
    auto view = MNMacPrintView::initWithDocument(document);
    view->setPrintOperation(operation);
    std::int64_t first = 0, length = 0;
    view->knowsPageRange(first, length);
    // Cells of every page as the drawing walks them, without compositors.
    const auto canvases = view->objectsContainersToPrint();
    const std::int64_t perPage = view->options().columnsPerPage * view->options().rowsPerPage;
    for (std::int64_t position = 0; position < perPage; ++position)
        (void)view->drawnRectForCanvasSizeAtPosition(canvases.empty() ? platform::Size() : canvases.front()->size(), position);
    (void)view->rectForPage(length);
    (void)view->compositorsToPrintForPageAtIndex(length);
    return 0;
}
