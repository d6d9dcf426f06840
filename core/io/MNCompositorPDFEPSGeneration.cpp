#include "core/io/MNCompositorPDFEPSGeneration.h"

#include "core/io/MNCompositorEPSPDFGenerationView.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/PdfDocument.h"

MNCompositorPDFEPSGeneration::Data
MNCompositorPDFEPSGeneration::generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjectsAndZoomAndAdditionalContentsScale(
    const std::shared_ptr<MNCompositor>& compositor, const std::optional<platform::Color>& color,
    bool includeBackgroundObjects, double zoom, double additionalContentsScale, const platform::VectorOutputOptions* options)
{
    auto view = MNCompositorEPSPDFGenerationView::create(compositor, zoom, additionalContentsScale);
    if (options)
        view->setVectorOutputOptions(*options);
    Data data = view->generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjects(color, includeBackgroundObjects);
    view->teardown();
    return data;
}

MNCompositorPDFEPSGeneration::Data MNCompositorPDFEPSGeneration::generatePDFData(const std::shared_ptr<MNCompositor>& compositor)
{
    return generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjectsAndZoomAndAdditionalContentsScale(
        compositor, std::nullopt, true, 1, 1);
}

MNCompositorPDFEPSGeneration::Data
MNCompositorPDFEPSGeneration::generateEPSDataAndUseBackgroundColorAndIncludeBackgroundObjectsAndZoomAndAdditionalContentsScale(
    const std::shared_ptr<MNCompositor>& compositor, const std::optional<platform::Color>& color,
    bool includeBackgroundObjects, double zoom, double additionalContentsScale, const platform::VectorOutputOptions* options)
{
    auto view = MNCompositorEPSPDFGenerationView::create(compositor, zoom, additionalContentsScale);
    if (options)
        view->setVectorOutputOptions(*options);
    Data data = view->generateEPSDataAndUseBackgroundColorAndIncludeBackgroundObjects(color, includeBackgroundObjects);
    view->teardown();
    return data;
}

MNCompositorPDFEPSGeneration::Data MNCompositorPDFEPSGeneration::generateEPSData(const std::shared_ptr<MNCompositor>& compositor)
{
    return generateEPSDataAndUseBackgroundColorAndIncludeBackgroundObjectsAndZoomAndAdditionalContentsScale(
        compositor, std::nullopt, true, 1, 1);
}

std::optional<MNCompositorPDFEPSGeneration::Data>
MNCompositorPDFEPSGeneration::combinePDFDatasOfMultiplePDFsIntoSinglePDF(const std::vector<Data>& datas,
                                                                         const platform::VectorOutputOptions* options)
{
    if (datas.empty())
        return std::nullopt;
    if (datas.size() == 1)
        return datas.front();
    std::unique_ptr<platform::GraphicsContext> result;
    for (const Data& data : datas) {
        auto document = platform::PdfDocument::createWithData(data);
        if (!document)
            continue;
        const platform::Size size = (*document)->firstPageSize();
        const platform::Rect page(0, 0, size.width, size.height);
        if (!result) {
            result = platform::GraphicsContext::createPDF(page, options ? *options : platform::VectorOutputOptions{});
            if (!result)
                return std::nullopt;
        } else {
            result->beginPage(&page);
        }
        (*document)->drawFirstPageIntoPage(*result);
    }
    if (!result)
        return std::nullopt;
    result->endPage();
    result->close();
    return result->outputData();
}
