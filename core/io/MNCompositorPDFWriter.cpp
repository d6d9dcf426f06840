/*
 * Draws a compositor's canvas into a new PDF context and returns the bytes. Initialisation stores
 * the compositor and zoom and makes a context provider; the generating method sizes the page and
 * leaves the drawing to the function shared with the EPS and PDF generation view. The compositor
 * is shared with the caller but torn down by the writer, so the caller must not go on using it
 * once the writer is gone.
 */
#include "core/io/MNCompositorPDFWriter.h"

#include "core/io/MNCompositorEPSPDFGenerationView.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"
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
    // Setting other options later replaces the whole structure, this creator included.
    m_outputOptions.creator = "Mondrel";
}

// Covers a writer dropped without a teardown call. After teardown both pointers are null, so
// nothing is torn down twice from here.
MNCompositorPDFWriter::~MNCompositorPDFWriter()
{
    if (m_compositor)
        m_compositor->teardown();
    if (m_contextProvider)
        m_contextProvider->teardown();
}

// Resetting the members makes a second call harmless for them, and makes a later generation return
// empty data.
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
    // The zoom enlarges the page itself: a canvas of 800 by 600 at zoom 2 gives a page of 1600 by
    // 1200.
    const platform::Rect page(0, 0, size.width * m_zoomFactor, size.height * m_zoomFactor);
    // The PDF page is at least 1 by 1, even for an empty canvas. A width of 10 at zoom 0.05 comes
    // to 0.5 and is raised to 1, while the drawing below still gets 0.5.
    auto pdf = platform::GraphicsContext::createPDF(
        platform::Rect(0, 0, std::max(page.size.width, 1.0), std::max(page.size.height, 1.0)), m_outputOptions);
    if (!pdf)
        return {};
    MNCompositorEPSPDFGenerationView::drawCompositorPageInGraphicsContext(*m_compositor, *m_contextProvider, *pdf, page.size,
                                                                         color, includeBackgroundObjects, m_zoomFactor, false);
    // The page is ended and the document closed before the bytes are taken, since a PDF gets its
    // closing structures last.
    pdf->endPage();
    pdf->close();
    return pdf->outputData();
}
