/*
 * Lays canvases out on printed pages and draws them through compositors that are prepared once per
 * run. updateProperties turns the print info into page and cell geometry, and the page count, page
 * rectangles and drawing all read that shared state, so it has to run first; knowsPageRange and
 * beginDocument both call it. beginDocument then fills the list of prepared compositors, and
 * drawRect works out the page index from its rectangle, takes that page's slice of the list and
 * places each entry in its cell. Without beginDocument the list is empty and pages come out
 * without canvases.
 */
#include "core/io/MNMacPrintView.h"

#include "core/compositor/MNCompositor.h"
#include "core/io/MNCompositorEPSPDFGenerationView.h"
#include "core/io/MNPrintOperation.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNDrawingContextExternalCGContextRefSupport.h"
#include "core/render/MNDrawingContextProvider.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>

namespace {

// The compositors of a print work for the export path: finer flattening is not asked for, the
// optimisation mode is the export one.
constexpr std::int32_t kPrintOptimizationMode = 2;

} // namespace

// The constructor is private, so std::make_shared could not reach it; hence the plain new. Until
// an operation is set, the page rectangle is empty and drawRect returns at once.
std::shared_ptr<MNMacPrintView> MNMacPrintView::initWithDocument(std::shared_ptr<MNDocument> document)
{
    std::shared_ptr<MNMacPrintView> view(new MNMacPrintView());
    view->m_document = std::move(document);
    view->m_contextProvider = MNDrawingContextProvider::create();
    return view;
}

MNMacPrintView::~MNMacPrintView()
{
    // Compositors go before the context provider. endDocument does nothing, so after the last page
    // they live on until the next beginDocument or this destructor.
    tearDownPreparedCompositors();
    if (m_contextProvider)
        m_contextProvider->teardown();
}

void MNMacPrintView::tearDownPreparedCompositors()
{
    for (const auto& compositor : m_preparedCompositors)
        if (compositor)
            compositor->teardown();
    // Both lists share the same compositors, so they are cleared together; a leftover entry in the
    // second would keep a torn-down compositor alive.
    m_preparedCompositors.clear();
    m_compositorsNeedingRebuild.clear();
}

void MNMacPrintView::setPrintOperation(std::shared_ptr<MNPrintOperation> operation)
{
    m_printOperation = std::move(operation);
    updateProperties();
}

const MNPrintInfo* MNMacPrintView::printInfo() const
{
    // The pointer is borrowed from the operation, so it must not be kept across a call to
    // setPrintOperation.
    return m_printOperation ? &m_printOperation->printInfo() : nullptr;
}

// Order matters here: the options are read before the grid is divided, and the frame comes last
// because pageCount depends on the options. Without a print info the rectangles become empty while
// the options keep their former values.
void MNMacPrintView::updateProperties()
{
    const MNPrintInfo* info = printInfo();
    m_pageRect = info ? platform::Rect(0, 0, info->paperSize.width, info->paperSize.height) : platform::Rect();
    m_imageablePageBounds = info ? info->imageablePageBounds : platform::Rect();
    if (info)
        m_options = MNPrintOptions::fromSettings(info->printSettings, m_options);

    m_availableRectOnPage = m_imageablePageBounds;
    // The imageable area, not the whole paper, is divided: 540 x 720 with 2 columns and 3 rows
    // gives cells of 270 x 240.
    m_availableOuterSizeForEachCanvas = platform::Size(m_availableRectOnPage.size.width / double(m_options.columnsPerPage),
                                                       m_availableRectOnPage.size.height / double(m_options.rowsPerPage));
    platform::Size inner = m_availableOuterSizeForEachCanvas;
    // The room is taken once per dimension, which leaves 10 on each side of a centred canvas; the
    // marks reach 8 out, so they stay inside the cell.
    if (m_options.printCutMarks) {
        inner.width -= kCutMarksRoom;
        inner.height -= kCutMarksRoom;
    }
    // A cell too small for its cut marks leaves no room rather than a negative one.
    inner.width = std::max(0.0, inner.width * (1.0 - 0.5 * m_options.marginsFactor));
    // The margins factor takes half its value off each dimension, after the cut marks: a cell 300
    // high with marks and a factor of 0.1 gives (300 - 20) x 0.95 = 266.
    inner.height = std::max(0.0, inner.height * (1.0 - 0.5 * m_options.marginsFactor));
    m_availableInnerSizeForEachCanvas = inner;

    // Each page takes two paper widths, its own and the gap after it, so 3 pages on paper 600 wide
    // make a frame 3600 wide.
    m_frame = platform::Rect(0, 0, double(pageCount()) * 2.0 * m_pageRect.size.width, m_pageRect.size.height);
}

std::vector<std::shared_ptr<MNObjectsContainer>> MNMacPrintView::objectsContainersToPrint() const
{
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    if (!m_document)
        return canvases;
    // Identifiers keep their order, and one listed twice prints twice, with a compositor for each
    // entry.
    if (m_options.objectContainerIdentifiersToPrint)
        for (const std::string& identifier : *m_options.objectContainerIdentifiersToPrint)
            if (auto canvas = m_document->objectsContainerWithUniqueIdentifier(identifier))
                canvases.push_back(std::move(canvas));
    // The fallback also applies when identifiers were given but none was found. The result can
    // still be empty if the document has no primary canvas.
    if (canvases.empty())
        if (auto primary = m_document->primaryObjectsContainer())
            canvases.push_back(std::move(primary));
    return canvases;
}

std::int64_t MNMacPrintView::chosenCanvasCount() const
{
    return std::int64_t(objectsContainersToPrint().size());
}

// Rounds up to whole pages: 3 canvases with 2 copies make 6 prints, and a 2 x 2 grid holds 4, so 6
// / 4 = 1.5 becomes 2 pages. A document that has canvases reports at least one page, even if the
// number of prints is zero.
std::int64_t MNMacPrintView::pageCount() const
{
    if (!m_document || m_document->objectsContainers().empty())
        return 0;
    const float prints = float(m_options.copiesPerObjectContainer * chosenCanvasCount());
    const float perPage = float(m_options.columnsPerPage * m_options.rowsPerPage);
    const auto pages = std::int64_t(std::ceil(prints / perPage));
    return pages > 0 ? pages : 1;
}

bool MNMacPrintView::knowsPageRange(std::int64_t& firstPage, std::int64_t& length)
{
    // Settings may have changed since the operation was set, so they are read again before
    // counting. The length is 0 when there is no document or it has no canvases.
    updateProperties();
    firstPage = 1;
    length = pageCount();
    return true;
}

platform::Rect MNMacPrintView::rectForPage(std::int64_t number) const
{
    const double paperWidth = m_pageRect.size.width;
    return platform::Rect(m_pageRect.origin.x + 2.0 * paperWidth * double(number - 1), m_pageRect.origin.y, paperWidth,
                          m_pageRect.size.height);
}

// prepareCompositors reads the options and appends to the list, so the properties are refreshed
// and the old compositors dropped first; otherwise canvases of an earlier run would print again.
void MNMacPrintView::beginDocument()
{
    updateProperties();
    tearDownPreparedCompositors();
    prepareCompositors();
    // A copy of the list: drawRect strikes a compositor off it at its first drawing, while the
    // prepared list stays whole for the later pages.
    m_compositorsNeedingRebuild = m_preparedCompositors;
}

void MNMacPrintView::prepareCompositors()
{
    const double scaling = printInfo() ? printInfo()->scalingFactor : 1.0;
    // 72 dpi corresponds to a scale of 1, so 144 dpi at a scaling factor of 0.5 gives about 2 x
    // 0.5 = 1.
    const double contentsScale = double(m_options.dpi * (1.0f / 72.0f)) * scaling;
    for (const auto& canvas : objectsContainersToPrint()) {
        auto compositor = MNCompositor::create(canvas, nullptr, kPrintOptimizationMode);
        // The print draws what the document holds when it begins; edits during a print wait.
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
        compositor->setContentsScale(contentsScale);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        m_preparedCompositors.push_back(std::move(compositor));
    }
}

std::vector<std::shared_ptr<MNCompositor>> MNMacPrintView::allCompositorsToPrint() const
{
    std::vector<std::shared_ptr<MNCompositor>> all;
    // Besides returning early, this keeps a negative count from turning into a huge unsigned size
    // in the reserve below.
    if (m_options.copiesPerObjectContainer <= 0)
        return all;
    all.reserve(m_preparedCompositors.size() * std::size_t(m_options.copiesPerObjectContainer));
    // Copies are the same shared compositor repeated, not new ones, so extra copies cost no
    // further rendering at preparation.
    for (const auto& compositor : m_preparedCompositors)
        for (std::int64_t copy = 0; copy < m_options.copiesPerObjectContainer; ++copy)
            all.push_back(compositor);
    return all;
}

// Cuts one page out of the full list. With 6 entries and 4 cells, index 1 starts at 4 and ends at
// min(6, 8) = 6, so the last page holds two; index 2 starts at 8 and is empty.
std::vector<std::shared_ptr<MNCompositor>> MNMacPrintView::compositorsToPrintForPageAtIndex(std::int64_t index) const
{
    const auto all = allCompositorsToPrint();
    const std::int64_t perPage = m_options.columnsPerPage * m_options.rowsPerPage;
    if (index < 0 || perPage <= 0 || index * perPage >= std::int64_t(all.size()))
        return {};
    const auto begin = all.begin() + index * perPage;
    const auto end = all.begin() + std::min<std::int64_t>(std::int64_t(all.size()), (index + 1) * perPage);
    return std::vector<std::shared_ptr<MNCompositor>>(begin, end);
}

platform::Rect MNMacPrintView::drawnRectForCanvasSizeAtPosition(platform::Size canvasSize, std::int64_t position) const
{
    // Cells count from the top left but y points up, so the row is flipped. With 2 columns and 3
    // rows, position 4 is column 0, row 2 from the top, which gives 3 - 1 - 2 = 0, the bottom row.
    // columnsPerPage must not be zero here.
    const std::int64_t column = position % m_options.columnsPerPage;
    const std::int64_t rowFromTop = position / m_options.columnsPerPage;
    const platform::Size outer = m_availableOuterSizeForEachCanvas;
    const platform::Rect cell(m_availableRectOnPage.origin.x + double(column) * outer.width,
                              m_availableRectOnPage.origin.y + double(m_options.rowsPerPage - 1 - rowFromTop) * outer.height,
                              outer.width, outer.height);
    const double scaling = printInfo() ? printInfo()->scalingFactor : 1.0;
    const double wantedWidth = canvasSize.width * scaling;
    const double wantedHeight = canvasSize.height * scaling;
    // One factor for both sides keeps the proportions, and starting at 1 prevents enlarging. A 400
    // x 300 canvas in a 200 x 200 inner size gets min(0.5, 0.67) = 0.5 and is drawn at 200 x 150.
    double fit = 1;
    if (wantedWidth > m_availableInnerSizeForEachCanvas.width)
        fit = m_availableInnerSizeForEachCanvas.width / wantedWidth;
    if (wantedHeight > m_availableInnerSizeForEachCanvas.height)
        fit = std::min(fit, m_availableInnerSizeForEachCanvas.height / wantedHeight);
    const double centreX = cell.origin.x + cell.size.width / 2;
    const double centreY = cell.origin.y + cell.size.height / 2;
    return platform::Rect(centreX - wantedWidth * fit / 2, centreY - wantedHeight * fit / 2, wantedWidth * fit,
                          wantedHeight * fit);
}

void MNMacPrintView::drawRect(const platform::Rect& rect, platform::GraphicsContext& graphicsContext)
{
    const double paperWidth = m_pageRect.size.width;
    // Written as a negated comparison so that a NaN width is refused too; the width is a divisor
    // just below.
    if (!(paperWidth > 0) || !m_contextProvider)
        return;
    // Inverse of rectForPage: on paper 600 wide, page 3 starts at 2400, and 2400 / 1200 = 2 is its
    // 0-based index. Rounding absorbs small errors in the origin.
    const auto pageIndex = std::int64_t(std::round(rect.origin.x / (2.0 * paperWidth)));
    graphicsContext.saveGState();
    // Moves the origin to this page, since cell rectangles are in page coordinates and know
    // nothing of the side-by-side pages.
    graphicsContext.translateCTM(rect.origin.x, 0);
    auto context = m_contextProvider->newDrawingContextForCoreGraphicsExternalContextAndWidthAndHeightAndContentsScale(
        &graphicsContext, std::int64_t(m_frame.size.width), std::int64_t(m_frame.size.height), 1.0);
    auto external = std::dynamic_pointer_cast<MNDrawingContextExternalCGContextRefSupport>(context);
    if (external)
        external->beginDrawingToExternalCGContext();
    const auto compositors = compositorsToPrintForPageAtIndex(pageIndex);
    for (std::size_t position = 0; position < compositors.size(); ++position) {
        MNCompositor& compositor = *compositors[position];
        // Each prepared compositor is rebuilt once more when it is first drawn, then struck off,
        // so further copies and later pages reuse the result.
        if (auto it = std::find(m_compositorsNeedingRebuild.begin(), m_compositorsNeedingRebuild.end(), compositors[position]);
            it != m_compositorsNeedingRebuild.end()) {
            compositor.rebuildAndRenderObjectRepresentationsSynchronously();
            m_compositorsNeedingRebuild.erase(it);
        }
        // Skipping leaves the cell empty; position still advances, so the other canvases keep
        // their places.
        if (!compositor.objectsContainer())
            continue;
        const platform::Rect drawn = drawnRectForCanvasSizeAtPosition(compositor.objectsContainer()->size(), std::int64_t(position));
        if (context)
            renderCompositorInRectInDrawingContext(compositor, drawn, *context);
    }
    // Unwinds in reverse: external drawing ends before the context is torn down, and the graphics
    // state saved at the start is restored last.
    if (external)
        external->endDrawingToExternalCGContext();
    if (context)
        context->teardown();
    graphicsContext.restoreGState();
}

void MNMacPrintView::renderCompositorInRectInDrawingContext(MNCompositor& compositor, const platform::Rect& rect,
                                                            MNBaseDrawingContext& context)
{
    auto* cairoContext = dynamic_cast<MNBaseCoreGraphicsDrawingContext*>(&context);
    const auto& canvas = compositor.objectsContainer();
    // A context of another kind, or one without a graphics context, draws nothing at all,
    // decorations included.
    if (!cairoContext || !cairoContext->coreGraphicsContext() || !canvas)
        return;
    platform::GraphicsContext& page = *cairoContext->coreGraphicsContext();
    const platform::Size size = canvas->size();
    if (size.width > 0 && size.height > 0 && rect.size.width > 0 && rect.size.height > 0) {
        page.saveGState();
        page.translateCTM(rect.origin.x, rect.origin.y);
        // Maps canvas units onto the cell rectangle: a canvas 400 wide in a rectangle 200 wide
        // scales by 0.5. The clip that follows is therefore given in canvas units and cuts off
        // whatever reaches over the canvas edge.
        page.scaleCTM(rect.size.width / size.width, rect.size.height / size.height);
        page.clipToRect(platform::Rect(0, 0, size.width, size.height));
        // Left unset, the optional restricts nothing; a set is built just for leaving out
        // background objects.
        std::optional<MNCompositor::ObjectSet> objects;
        if (!m_options.printBackgroundObjects)
            objects = MNCompositorEPSPDFGenerationView::objectsExcludingBackgroundObjects(*canvas);
        cairoContext->setIsVectorContext(true);
        compositor
            .drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
                objects, platform::Rect(0, 0, 0, 0), false, canvas->backgroundColor(), context, true, 1.0);
        page.restoreGState();
    }
    // Decorations come after the restore, so they are neither clipped to the canvas nor scaled
    // with it; their lengths and widths stay in page units.
    if (m_options.printCutMarks)
        drawCutMarksAroundRect(rect, page, kCutMarkLength, kCutMarkSpacing);
    if (m_options.printCanvasBorder)
        drawCanvasBorderAroundRect(rect, page);
}

// Changes the line width without saving the state, so callers should bracket it as
// drawCutMarksAroundRect does. The stroke colour is whatever the context holds.
void MNMacPrintView::drawCutMarkFromPointToPoint(platform::Point from, platform::Point to, platform::GraphicsContext& context)
{
    platform::MutablePath line;
    line.moveTo(from);
    line.lineTo(to);
    context.setLineWidth(0.25);
    context.strokePath(line.path());
}

void MNMacPrintView::drawCutMarksAroundRect(const platform::Rect& rect, platform::GraphicsContext& context, double length,
                                            double spacing)
{
    // Spacing and length are both measured from the rectangle's edge, so a mark is length minus
    // spacing long: with 2 and 8 and a left edge at 100, it runs from 98 to 92.
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const double S = spacing, L = length;
    using P = platform::Point;
    context.saveGState();
    // Corners: a horizontal and a vertical mark each, on the lines of the rectangle's sides.
    for (const double cornerY : {y, y + h}) {
        // Points the vertical marks away from the rectangle: down from the lower edge, up from the
        // upper one.
        const double away = cornerY == y ? -1.0 : 1.0;
        drawCutMarkFromPointToPoint(P(x - S, cornerY), P(x - L, cornerY), context);
        drawCutMarkFromPointToPoint(P(x, cornerY + away * S), P(x, cornerY + away * L), context);
        drawCutMarkFromPointToPoint(P(x + w + S, cornerY), P(x + w + L, cornerY), context);
        drawCutMarkFromPointToPoint(P(x + w, cornerY + away * S), P(x + w, cornerY + away * L), context);
    }
    // Middles of the sides, for folding and centring.
    drawCutMarkFromPointToPoint(P(x - S, y + h / 2), P(x - L, y + h / 2), context);
    drawCutMarkFromPointToPoint(P(x + w + S, y + h / 2), P(x + w + L, y + h / 2), context);
    drawCutMarkFromPointToPoint(P(x + w / 2, y - S), P(x + w / 2, y - L), context);
    drawCutMarkFromPointToPoint(P(x + w / 2, y + h + S), P(x + w / 2, y + h + L), context);
    context.restoreGState();
}

void MNMacPrintView::drawCanvasBorderAroundRect(const platform::Rect& rect, platform::GraphicsContext& context)
{
    context.saveGState();
    context.setStrokeColor(platform::Color::black().withAlpha(0.25));
    context.setLineWidth(0.05);
    platform::MutablePath border;
    border.addRect(rect);
    // The second outline lies 1 unit outside the first on each side, so its size grows by 2.
    border.addRect(platform::Rect(rect.origin.x - 1, rect.origin.y - 1, rect.size.width + 2, rect.size.height + 2));
    context.strokePath(border.path());
    context.restoreGState();
}
