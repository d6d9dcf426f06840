/*
 * Exports canvases as vector pages in two stages and keeps the two scale settings that steer them.
 * makePagesForObjectsContainers builds, sizes and renders a compositor for each canvas on the
 * calling thread; finishPagesOnMainQueue then draws those compositors into one output context and
 * reports the outcome. The stored zoom and image scale may lie outside their ranges, so sizing,
 * rendering and drawing go through zoomFactorForUse and imageScaleFactorForUse. Editing,
 * archiving, copying and comparing work on the stored values instead.
 */
#include "core/io/MNVectorExportControllerJob.h"

#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/io/MNCompositorEPSPDFGenerationView.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/Dispatch.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <fmt/format.h>

#include <cmath>

namespace {

constexpr double kNewZoom = 1.0;
constexpr double kNewImageScale = 1.0;

} // namespace

void MNVectorExportControllerJob::init()
{
    m_zoomFactor = kNewZoom;
    m_imageScaleFactor = kNewImageScale;
    m_vectorOutputOptions = platform::VectorOutputOptions{};
    // Assigning fresh options first means a repeated init also drops a title or creation date set
    // earlier; the creator then goes on top.
    m_vectorOutputOptions.creator = "Mondrel";
    MNBaseExportControllerJob::init();
}

void MNVectorExportControllerJob::setZoomFactor(double zoom)
{
    changeNumberSetting(m_zoomFactor, zoom, "zoomFactor");
}

void MNVectorExportControllerJob::setImageScaleFactor(double scale)
{
    changeNumberSetting(m_imageScaleFactor, scale, "imageScaleFactor");
}

double MNVectorExportControllerJob::dpi() const
{
    // Rounding hides the error of the division in setDpi: 100 dpi is stored as 1.3888..., and
    // reads back as 100.
    return std::round(m_imageScaleFactor * 72.0);
}

void MNVectorExportControllerJob::setDpi(double dpi)
{
    setImageScaleFactor(dpi / 72.0);
}

double MNVectorExportControllerJob::zoomFactorForUse() const
{
    // Clamping happens on reading because initWithCoder writes the field directly, so it can hold
    // 0 or another value outside the range.
    return clampForUse(m_zoomFactor, kMinimumZoom, kMaximumZoom, kNewZoom);
}

double MNVectorExportControllerJob::imageScaleFactorForUse() const
{
    return clampForUse(m_imageScaleFactor, kMinimumDPI / 72.0, kMaximumDPI / 72.0, kNewImageScale);
}

bool MNVectorExportControllerJob::exceedsExportSizeLimit(const MNObjectsContainer& canvas) const
{
    const double scale = imageScaleFactorForUse() * zoomFactorForUse();
    const platform::Size size = canvas.size();
    // Either side alone can fail the test, and the limit itself still passes: at a combined scale
    // of 4 a canvas 16000 wide gives exactly 64000 and is accepted, one 20000 wide gives 80000 and
    // is not.
    return size.width * scale > kMaximumExportSide || size.height * scale > kMaximumExportSide;
}

void MNVectorExportControllerJob::prepareCompositorForExecution(MNCompositor& compositor)
{
    MNBaseExportControllerJob::prepareCompositorForExecution(compositor);
    compositor.setContentsScale(imageScaleFactorForUse() * zoomFactorForUse());
}

std::optional<platform::Error> MNVectorExportControllerJob::makePagesForObjectsContainers(const CanvasList& canvases,
                                                                                        std::vector<Page>& pages)
{
    for (const auto& canvas : canvases) {
        auto compositor = createCompositorForObjectsContainer(canvas);
        prepareCompositorForExecution(*compositor);
        // The page goes into the list before its size is tested, so the teardown below also
        // reaches the compositor just made. Start with an empty list: a failure clears whatever it
        // holds.
        pages.push_back(Page{canvas, compositor});
        if (exceedsExportSizeLimit(*canvas)) {
            for (const auto& page : pages)
                page.compositor->teardown();
            pages.clear();
            return exportSizeTooLargeError();
        }
    }
    sendProgress(0.1, localized("_MNExportController_Progress_CreatingImage"));
    // Rendering waits for this second loop so that no canvas is rendered before all of them have
    // passed the size test.
    for (const auto& page : pages)
        page.compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    return std::nullopt;
}

void MNVectorExportControllerJob::finishPagesOnMainQueue(std::vector<Page> pages, platform::ContextKind kind,
                                                         const std::shared_ptr<MNDocument>& document,
                                                         CompletionBlock completion)
{
    // The block holds the job through this pointer, so the job must be owned by a shared_ptr when
    // this is called.
    auto self = std::static_pointer_cast<MNVectorExportControllerJob>(shared_from_this());
    platform::Dispatch::mainQueue().async([self, pages = std::move(pages), kind, document, completion = std::move(completion)] {
        std::unique_ptr<platform::GraphicsContext> output;
        // Settings are read when the block runs, not when it is queued. They must not change in
        // between, or the drawing no longer matches the contents scale the compositors were
        // prepared with.
        const double zoom = self->zoomFactorForUse();
        for (const auto& page : pages) {
            const auto background = self->platformBackgroundColorToUseWhenExportingObjectsContainer(*page.canvas);
            auto view = MNCompositorEPSPDFGenerationView::create(page.compositor, zoom, self->imageScaleFactorForUse());
            const platform::Rect bounds = view->bounds();
            // A page smaller than a point stays empty but is still a page.
            const platform::Rect box(0, 0, std::max(bounds.size.width, 1.0), std::max(bounds.size.height, 1.0));
            // The first page opens the context with its own box, and later ones begin a page with
            // theirs, so page sizes may differ. A canvas that comes out 0.4 by 300 gets a box of 1
            // by 300.
            if (!output) {
                output = kind == platform::ContextKind::PDF ? platform::GraphicsContext::createPDF(box, self->m_vectorOutputOptions)
                                                            : platform::GraphicsContext::createEPS(box, self->m_vectorOutputOptions);
            } else {
                output->beginPage(&box);
            }
            if (output)
                view->drawPageInGraphicsContextUseBackgroundColorAndIncludeBackgroundObjects(*output, background,
                                                                                            self->showBackgroundObjects());
            view->teardown();
        }
        std::optional<platform::Error> error;
        if (output) {
            output->endPage();
            output->close();
        }
        // An empty page list also ends here, since no context was ever made. The data is looked at
        // only after the last page is ended and the context closed.
        if (!output || output->outputData().empty())
            error = encodeError(localized("_MNExportController_NoImage"));
        else
            error = self->writeResultData(output->outputData());
        self->forgetProgressBlock();
        if (completion)
            completion(error);
    });
}

void MNVectorExportControllerJob::turnOnAntiAliasingBitmapUnderlays(MNCompositor& compositor)
{
    // A compositor that already has the underlays is left alone, which spares a second full
    // render.
    if (compositor.renderAntiAliasingBitmapUnderlays())
        return;
    compositor.setRenderAntiAliasingBitmapUnderlays(true);
    // Representations made without underlays are flushed before the rebuild. A compositor that
    // does not rebuild by itself only gets the flag.
    if (compositor.automaticallyRebuildForChangedRenderingProperties()) {
        compositor.flushAllObjectRepresenations();
        compositor.rebuildAndRenderObjectRepresentationsSynchronously();
    }
}

void MNVectorExportControllerJob::compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(
    MNCompositor&, std::int64_t completed, std::int64_t total)
{
    // Picks up at the 0.1 sent before rendering and stops at 0.9: 5 of 20 objects give 0.3. A
    // total of 0 sends nothing, which avoids dividing by it.
    if (total > 0)
        sendProgress(0.1 + 0.8 * double(completed) / double(total), localized("_MNExportController_Progress_RenderingObjects"));
}

platform::ValueDictionary MNVectorExportControllerJob::infoDictionaryForUserDisplayForDocument(const MNDocument& document) const
{
    platform::ValueDictionary info = MNBaseExportControllerJob::infoDictionaryForUserDisplayForDocument(document);
    const double zoom = zoomFactorForUse();
    addSizeAndZoomInfo(info, document, zoom);
    // The cast cuts the fraction off, so an image scale of 1.3888... shows as 138%.
    info[localized("_MNBaseExportControllerJob_ImageScalingInfo")] =
        fmt::format("{}%", std::int64_t(imageScaleFactorForUse() * 100));
    return info;
}

platform::ValueArray MNVectorExportControllerJob::propertyEditorDictionariesForDocument(const MNDocument& document) const
{
    platform::ValueArray editors;
    editors.emplace_back(numberEditor("zoomFactor", "_Scale", kMinimumZoom, kMaximumZoom));
    // The editor works on "dpi", not on the image scale, so an edit arrives through setDpi and is
    // stored divided by 72.
    editors.emplace_back(numberEditor("dpi", "_DPI", kMinimumDPI, kMaximumDPI));
    for (auto& editor : MNBaseExportControllerJob::propertyEditorDictionariesForDocument(document))
        editors.push_back(std::move(editor));
    return editors;
}

std::shared_ptr<platform::Object> MNVectorExportControllerJob::copy() const
{
    // The cast is unchecked: copyBaseSettings has to return a job of this class or one derived
    // from it. The raw settings are copied, so an out-of-range value survives and the copy
    // compares equal.
    auto job = std::static_pointer_cast<MNVectorExportControllerJob>(copyBaseSettings());
    job->setZoomFactor(m_zoomFactor);
    job->setImageScaleFactor(m_imageScaleFactor);
    job->setVectorOutputOptions(m_vectorOutputOptions);
    return job;
}

void MNVectorExportControllerJob::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseExportControllerJob::encodeWithCoder(coder);
    coder.encodeDouble(m_zoomFactor, "zoomFactor");
    coder.encodeDouble(m_imageScaleFactor, "imageScaleFactor");
}

void MNVectorExportControllerJob::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseExportControllerJob::initWithCoder(coder);
    // The zoom is read whether present or not (absent reads 0, brought into range at use); the
    // image scale keeps the new-job value when absent.
    m_zoomFactor = coder.decodeDouble("zoomFactor");
    if (coder.containsValueForKey("imageScaleFactor"))
        m_imageScaleFactor = coder.decodeDouble("imageScaleFactor");
}

bool MNVectorExportControllerJob::isEqual(const platform::Object& other) const
{
    // An object of another kind makes the cast null and compares unequal. The output options take
    // no part, so jobs that differ only in title are equal.
    const auto* job = dynamic_cast<const MNVectorExportControllerJob*>(&other);
    return job && baseSettingsEqual(*job) && m_zoomFactor == job->m_zoomFactor &&
           m_imageScaleFactor == job->m_imageScaleFactor;
}
