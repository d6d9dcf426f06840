/*
 * Turns a compositor's canvas into one vector page. The generating methods and the page-drawing
 * method record the page settings in the view and then meet in drawRect, which hands them to the
 * static drawing method; the generating methods also create and close the document around it. The
 * colour and background choice stay in the fields until the next call, while the PDF and EPS flags
 * are cleared at the end. After teardown nothing is drawn.
 */
#include "core/io/MNCompositorEPSPDFGenerationView.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNDrawingContextExternalCGContextRefSupport.h"
#include "core/render/MNDrawingContextProvider.h"

#include "platform/foundation/ClassBuilder.h"

#include <cmath>

const platform::ClassInfo& MNCompositorEPSPDFGenerationView::classInfo()
{
    // The static is initialised once, on the first call, so the class is registered a single time
    // however often this runs.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorEPSPDFGenerationView>("MNCompositorEPSPDFGenerationView", platform::Object::classInfo())
            .registerClass();
    return info;
}

std::shared_ptr<MNCompositorEPSPDFGenerationView>
MNCompositorEPSPDFGenerationView::create(const std::shared_ptr<MNCompositor>& compositor, double zoom,
                                         double additionalContentsScale)
{
    // Construction alone gives no compositor or context provider, so without the init call the
    // view would draw nothing.
    auto view = std::make_shared<MNCompositorEPSPDFGenerationView>();
    view->initWithCompositorAndZoomAndAdditionalContentsScale(compositor, zoom, additionalContentsScale);
    return view;
}

void MNCompositorEPSPDFGenerationView::initWithCompositorAndZoomAndAdditionalContentsScale(
    const std::shared_ptr<MNCompositor>& compositor, double zoom, double additionalContentsScale)
{
    m_compositor = compositor;
    m_zoomFactor = zoom;
    m_additionalContentsScale = additionalContentsScale;
    m_contextProvider = MNDrawingContextProvider::create();
    // setVectorOutputOptions replaces the whole set, so options given later must carry their own
    // creator.
    m_outputOptions.creator = "Mondrel";
}

MNCompositorEPSPDFGenerationView::~MNCompositorEPSPDFGenerationView()
{
    // The compositor and the provider end with the view, as its owner expects.
    if (m_compositor)
        m_compositor->teardown();
    if (m_contextProvider)
        m_contextProvider->teardown();
}

void MNCompositorEPSPDFGenerationView::teardown()
{
    if (m_compositor)
        m_compositor->teardown();
    // Clearing the pointers keeps the destructor from tearing the same objects down again.
    m_compositor.reset();
    if (m_contextProvider)
        m_contextProvider->teardown();
    m_contextProvider.reset();
    platform::Object::teardown();
}

platform::Rect MNCompositorEPSPDFGenerationView::bounds() const
{
    if (!m_compositor || !m_compositor->objectsContainer())
        return platform::Rect(0, 0, 0, 0);
    const platform::Size size = m_compositor->objectsContainer()->size();
    return platform::Rect(0, 0, size.width * m_zoomFactor, size.height * m_zoomFactor);
}

std::vector<std::uint8_t> MNCompositorEPSPDFGenerationView::generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjects(
    const std::optional<platform::Color>& color, bool includeBackgroundObjects)
{
    return generateDataOfKind(platform::ContextKind::PDF, color, includeBackgroundObjects);
}

std::vector<std::uint8_t> MNCompositorEPSPDFGenerationView::generateEPSDataAndUseBackgroundColorAndIncludeBackgroundObjects(
    const std::optional<platform::Color>& color, bool includeBackgroundObjects)
{
    return generateDataOfKind(platform::ContextKind::EPS, color, includeBackgroundObjects);
}

std::vector<std::uint8_t> MNCompositorEPSPDFGenerationView::generateDataOfKind(platform::ContextKind kind,
                                                                               const std::optional<platform::Color>& color,
                                                                               bool includeBackgroundObjects)
{
    m_isGeneratingPDF = kind == platform::ContextKind::PDF;
    m_isGeneratingEPS = kind == platform::ContextKind::EPS;
    m_platformBackgroundColor = color;
    m_renderBackgroundObjects = includeBackgroundObjects;
    std::vector<std::uint8_t> data;
    // An empty page still makes a document: a page of at least one point.
    const platform::Rect page = bounds();
    // Only the document box gets the minimum: a 50 x 0.5 page becomes a 50 x 1 box, but drawRect
    // still passes on the height of 0.5, which is below a point, so the page stays blank.
    const platform::Rect box(0, 0, std::max(page.size.width, 1.0), std::max(page.size.height, 1.0));
    auto context = m_isGeneratingPDF ? platform::GraphicsContext::createPDF(box, m_outputOptions)
                                     : platform::GraphicsContext::createEPS(box, m_outputOptions);
    // A PDF file ends with its trailer, so the document is closed before its bytes are taken.
    // Without a context the data stays empty.
    if (context) {
        drawRect(*context);
        context->endPage();
        context->close();
        data = context->outputData();
    }
    m_isGeneratingPDF = m_isGeneratingEPS = false;
    return data;
}

void MNCompositorEPSPDFGenerationView::drawPageInGraphicsContextUseBackgroundColorAndIncludeBackgroundObjects(
    platform::GraphicsContext& context, const std::optional<platform::Color>& color, bool includeBackgroundObjects)
{
    // The kind is read from the caller's context. Ending the page and closing the document are
    // left to the caller, who may add further pages.
    m_isGeneratingPDF = context.kind() == platform::ContextKind::PDF;
    m_isGeneratingEPS = context.kind() == platform::ContextKind::EPS;
    m_platformBackgroundColor = color;
    m_renderBackgroundObjects = includeBackgroundObjects;
    drawRect(context);
    m_isGeneratingPDF = m_isGeneratingEPS = false;
}

void MNCompositorEPSPDFGenerationView::drawRect(platform::GraphicsContext& graphicsContext)
{
    if (!m_compositor || !m_contextProvider)
        return;
    drawCompositorPageInGraphicsContext(*m_compositor, *m_contextProvider, graphicsContext, bounds().size,
                                        m_platformBackgroundColor, m_renderBackgroundObjects, m_zoomFactor, m_isGeneratingPDF);
}

std::unordered_set<std::shared_ptr<MNBaseObject>>
MNCompositorEPSPDFGenerationView::objectsExcludingBackgroundObjects(const MNObjectsContainer& canvas)
{
    std::unordered_set<std::shared_ptr<MNBaseObject>> objects;
    // Null entries are skipped, and the set holds shared pointers, so the objects live at least as
    // long as it does.
    for (const auto& object : canvas.allObjectsIncludingSubObjects())
        if (object && !object->isKindOfClass("MNBackgroundObject"))
            objects.insert(object);
    return objects;
}

void MNCompositorEPSPDFGenerationView::drawCompositorPageInGraphicsContext(
    MNCompositor& compositor, MNDrawingContextProvider& provider, platform::GraphicsContext& graphicsContext,
    platform::Size page, const std::optional<platform::Color>& backgroundColor, bool includeBackgroundObjects, double zoom,
    bool plusLighterAsScreen)
{
    const auto& canvas = compositor.objectsContainer();
    if (!canvas || page.width < 1 || page.height < 1)
        return;
    // No set means no restriction, which differs from an empty set: a canvas holding only
    // background objects gives an engaged but empty one.
    std::optional<MNCompositor::ObjectSet> objects;
    if (!includeBackgroundObjects)
        objects = objectsExcludingBackgroundObjects(*canvas);
    // Width and height lose their fraction, so 300.7 becomes 300; the test above keeps both at 1
    // or more. The contents scale stays 1 because the zoom goes to the draw call below, and giving
    // it here too would apply it twice.
    auto context = std::dynamic_pointer_cast<MNBaseCoreGraphicsDrawingContext>(
        provider.newDrawingContextForCoreGraphicsExternalContextAndWidthAndHeightAndContentsScale(
            &graphicsContext, std::int64_t(page.width), std::int64_t(page.height), 1.0));
    if (!context)
        return;
    context->setIsVectorContext(true);
    if (plusLighterAsScreen)
        context->setBlendModeToReplacementBlendModeMap(
            MNBaseCoreGraphicsDrawingContext::BlendModeMap{{kPlusLighterBlendMode, kScreenBlendMode}});
    // The cast gives null for a context without external support, and begin and end are then both
    // skipped; otherwise they must enclose the drawing.
    auto external = std::dynamic_pointer_cast<MNDrawingContextExternalCGContextRefSupport>(context);
    if (external)
        external->beginDrawingToExternalCGContext();
    // The first true asks for a rebuild, so callers need not render the representations
    // beforehand.
    compositor
        .drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
            objects, platform::Rect(0, 0, 0, 0), true, backgroundColor, *context, true, zoom);
    if (external)
        external->endDrawingToExternalCGContext();
    // This ends the drawing context made here, not the caller's graphics context, on which
    // generateDataOfKind still has to end the page.
    context->teardown();
}
