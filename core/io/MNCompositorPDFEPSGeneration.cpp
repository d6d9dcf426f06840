/*
 * Makes PDF or EPS data from a compositor, and joins several PDFs into one. The four generating
 * methods differ only in the arguments they pass to the local generate function, which makes a
 * view, lets it draw and tears it down. Since that takes the caller's compositor down too, each
 * call needs a compositor of its own. Joining uses no compositor: it redraws the first page of
 * each readable input into a new PDF context.
 */
#include "core/io/MNCompositorPDFEPSGeneration.h"

#include "core/io/MNCompositorEPSPDFGenerationView.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/PdfDocument.h"

namespace {

// One page through a generation view made for the call, which takes the compositor down.
MNCompositorPDFEPSGeneration::Data generate(bool pdf, const std::shared_ptr<MNCompositor>& compositor,
                                            const std::optional<platform::Color>& color, bool includeBackgroundObjects,
                                            double zoom, double additionalContentsScale,
                                            const platform::VectorOutputOptions* options)
{
    // The view lives for this call only, so nothing carries over between two generations except
    // what the caller passes in.
    auto view = MNCompositorEPSPDFGenerationView::create(compositor, zoom, additionalContentsScale);
    // Options have to be set before the data is generated. With a null pointer the view keeps the
    // options it was created with.
    if (options)
        view->setVectorOutputOptions(*options);
    // The result is held in a local value, so it outlives the teardown of the view that made it.
    auto data = pdf ? view->generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjects(color, includeBackgroundObjects)
                    : view->generateEPSDataAndUseBackgroundColorAndIncludeBackgroundObjects(color, includeBackgroundObjects);
    view->teardown();
    return data;
}

} // namespace

MNCompositorPDFEPSGeneration::Data
MNCompositorPDFEPSGeneration::generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjectsAndZoomAndAdditionalContentsScale(
    const std::shared_ptr<MNCompositor>& compositor, const std::optional<platform::Color>& color,
    bool includeBackgroundObjects, double zoom, double additionalContentsScale, const platform::VectorOutputOptions* options)
{
    return generate(true, compositor, color, includeBackgroundObjects, zoom, additionalContentsScale, options);
}

MNCompositorPDFEPSGeneration::Data MNCompositorPDFEPSGeneration::generatePDFData(const std::shared_ptr<MNCompositor>& compositor)
{
    return generate(true, compositor, std::nullopt, true, 1, 1, nullptr);
}

MNCompositorPDFEPSGeneration::Data
MNCompositorPDFEPSGeneration::generateEPSDataAndUseBackgroundColorAndIncludeBackgroundObjectsAndZoomAndAdditionalContentsScale(
    const std::shared_ptr<MNCompositor>& compositor, const std::optional<platform::Color>& color,
    bool includeBackgroundObjects, double zoom, double additionalContentsScale, const platform::VectorOutputOptions* options)
{
    return generate(false, compositor, color, includeBackgroundObjects, zoom, additionalContentsScale, options);
}

MNCompositorPDFEPSGeneration::Data MNCompositorPDFEPSGeneration::generateEPSData(const std::shared_ptr<MNCompositor>& compositor)
{
    return generate(false, compositor, std::nullopt, true, 1, 1, nullptr);
}

std::optional<MNCompositorPDFEPSGeneration::Data>
MNCompositorPDFEPSGeneration::combinePDFDatasOfMultiplePDFsIntoSinglePDF(const std::vector<Data>& datas,
                                                                         const platform::VectorOutputOptions* options)
{
    if (datas.empty())
        return std::nullopt;
    // A single input is returned without being opened: unreadable bytes come back as they are,
    // further pages stay, and the options have no effect.
    if (datas.size() == 1)
        return datas.front();
    // Created only at the first readable input, because its page size is needed to open the
    // context. Until then null means that no page has been drawn.
    std::unique_ptr<platform::GraphicsContext> result;
    for (const Data& data : datas) {
        auto document = platform::PdfDocument::createWithData(data);
        // An unreadable input costs only its own page: with three inputs and a bad second one, the
        // result has the first and third pages.
        if (!document)
            continue;
        const platform::Size size = (*document)->firstPageSize();
        const platform::Rect page(0, 0, size.width, size.height);
        if (!result) {
            // This rectangle serves the first page, so beginPage is called only for later ones.
            // Each of those passes its own rectangle, so pages of different sizes keep their
            // sizes.
            result = platform::GraphicsContext::createPDF(page, options ? *options : platform::VectorOutputOptions{});
            // Unlike a bad input, a context that cannot be made ends the whole join.
            if (!result)
                return std::nullopt;
        } else {
            result->beginPage(&page);
        }
        (*document)->drawFirstPageIntoPage(*result);
    }
    if (!result)
        return std::nullopt;
    // Ends the last page; the document must then be closed before its bytes are read.
    result->endPage();
    result->close();
    return result->outputData();
}
