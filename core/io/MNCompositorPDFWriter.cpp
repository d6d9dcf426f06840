#include "core/io/MNCompositorPDFWriter.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNCompositor.h"
#include "core/render/MNDrawingContextExternalCGContextRefSupport.h"
#include "core/render/MNDrawingContextProvider.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNCompositorPDFWriter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorPDFWriter>("MNCompositorPDFWriter", platform::Object::classInfo()).registerClass();
    return info;
}

std::shared_ptr<MNCompositorPDFWriter> MNCompositorPDFWriter::create(const std::shared_ptr<MNCompositor>& compositor,
                                                                     double zoom, double additionalContentsScale)
{
    auto writer = std::make_shared<MNCompositorPDFWriter>();
    writer->initWithCompositorAndZoomAndAdditionalContentsScale(compositor, zoom, additionalContentsScale);
    return writer;
}

void MNCompositorPDFWriter::initWithCompositorAndZoomAndAdditionalContentsScale(const std::shared_ptr<MNCompositor>& compositor,
                                                                                double zoom, double additionalContentsScale)
{
    m_compositor = compositor;
    m_zoomFactor = zoom;
    m_additionalContentsScale = additionalContentsScale;
    m_contextProvider = MNDrawingContextProvider::create();
    m_outputOptions.creator = "Mondrel";
}

MNCompositorPDFWriter::~MNCompositorPDFWriter()
{
    if (m_compositor)
        m_compositor->teardown();
    if (m_contextProvider)
        m_contextProvider->teardown();
}

void MNCompositorPDFWriter::teardown()
{
    if (m_compositor)
        m_compositor->teardown();
    m_compositor.reset();
    if (m_contextProvider)
        m_contextProvider->teardown();
    m_contextProvider.reset();
    platform::Object::teardown();
}

std::vector<std::uint8_t> MNCompositorPDFWriter::generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjects(
    const std::optional<platform::Color>& color, bool includeBackgroundObjects)
{
    if (!m_compositor || !m_compositor->objectsContainer() || !m_contextProvider)
        return {};
    const auto& canvas = m_compositor->objectsContainer();
    const platform::Size size = canvas->size();
    const platform::Rect page(0, 0, size.width * m_zoomFactor, size.height * m_zoomFactor);
    auto pdf = platform::GraphicsContext::createPDF(
        platform::Rect(0, 0, std::max(page.size.width, 1.0), std::max(page.size.height, 1.0)), m_outputOptions);
    if (!pdf)
        return {};
    std::optional<MNCompositor::ObjectSet> objects;
    if (!includeBackgroundObjects) {
        objects.emplace();
        for (const auto& object : canvas->allObjectsIncludingSubObjects())
            if (object && !object->isKindOfClass("MNBackgroundObject"))
                objects->insert(object);
    }
    if (page.size.width >= 1 && page.size.height >= 1) {
        auto context = std::dynamic_pointer_cast<MNBaseCoreGraphicsDrawingContext>(
            m_contextProvider->newDrawingContextForCoreGraphicsExternalContextAndWidthAndHeightAndContentsScale(
                pdf.get(), std::int64_t(page.size.width), std::int64_t(page.size.height), 1.0));
        if (context) {
            context->setIsVectorContext(true);
            auto external = std::dynamic_pointer_cast<MNDrawingContextExternalCGContextRefSupport>(context);
            if (external)
                external->beginDrawingToExternalCGContext();
            m_compositor
                ->drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
                    objects, platform::Rect(0, 0, 0, 0), true, color, *context, true, m_zoomFactor);
            if (external)
                external->endDrawingToExternalCGContext();
            context->teardown();
        }
    }
    pdf->endPage();
    pdf->close();
    return pdf->outputData();
}
