/*
 * Holds the settings of the bitmap exports and runs one export from document to written file. The
 * ForUse getters bring the settings into range for the size, drawing and display code. An export
 * picks the canvas, sets up a compositor, checks the size limits, renders the objects, composites
 * one image, has the subclass encode it and passes the bytes to writeResultData. Once the
 * compositor exists, each way out runs one closing step that drops the progress block, reports the
 * result and tears the compositor down.
 */
#include "core/io/MNBitmapExportControllerJob.h"

#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

// These values are also the fallbacks given to clampForUse, and they repeat the member
// initialisers in the header, so change both together.
constexpr double kNewZoom = 1.0;
constexpr double kNewDPI = 72.0;
constexpr double kNewAntiAliasing = 1.0;
constexpr double kNewCompression = 0.8;



} // namespace

void MNBitmapExportControllerJob::init()
{
    m_zoomFactor = kNewZoom;
    m_dpi = kNewDPI;
    m_antiAliasingFactor = kNewAntiAliasing;
    m_compression = kNewCompression;
    MNBaseExportControllerJob::init();
}

// The name passed here is also the key registered in addBitmapProperties and targeted by the
// editors, so all three must stay the same.
void MNBitmapExportControllerJob::setZoomFactor(double zoom) { changeNumberSetting(m_zoomFactor, zoom, "zoomFactor"); }
void MNBitmapExportControllerJob::setDpi(double dpi) { changeNumberSetting(m_dpi, dpi, "dpi"); }
void MNBitmapExportControllerJob::setAntiAliasingFactor(double factor)
{
    changeNumberSetting(m_antiAliasingFactor, factor, "antiAliasingFactor");
}
void MNBitmapExportControllerJob::setCompression(double compression)
{
    changeNumberSetting(m_compression, compression, "compression");
}

double MNBitmapExportControllerJob::zoomFactorForUse() const
{
    return clampForUse(m_zoomFactor, kMinimumZoom, kMaximumZoom, kNewZoom);
}

double MNBitmapExportControllerJob::dpiForUse() const
{
    return clampForUse(m_dpi, kMinimumDPI, kMaximumDPI, kNewDPI);
}

double MNBitmapExportControllerJob::antiAliasingFactorForUse() const
{
    return clampForUse(m_antiAliasingFactor, kMinimumAntiAliasing, kMaximumAntiAliasing, kNewAntiAliasing);
}

double MNBitmapExportControllerJob::compressionForUse() const
{
    return clampForUse(m_compression, 0, 1, kNewCompression);
}

// Zoom 2 with 144 dpi gives 2 x 144 / 72 = 4 pixels per canvas point; a format without a
// resolution gets 2 from the same zoom, whatever the dpi field holds.
double MNBitmapExportControllerJob::outputScale() const
{
    return usesDPI() ? zoomFactorForUse() * dpiForUse() * (1.0 / 72.0) : zoomFactorForUse();
}

void MNBitmapExportControllerJob::prepareCompositorForExecution(MNCompositor& compositor)
{
    MNBaseExportControllerJob::prepareCompositorForExecution(compositor);
    const double antiAliasing = antiAliasingFactorForUse();
    // This is the same product as the s * a used for compositing: output scale 2 and factor 3 give
    // 6 in both. Factor 0 keeps the scale at 2 and turns both switches below off.
    compositor.setContentsScale(outputScale() * std::max(antiAliasing, 1.0));
    compositor.setAntiAliasingEnabledForCoreGraphicsBasedContexts(antiAliasing > 0);
    compositor.setRenderAntiAliasingBitmapUnderlays(antiAliasing > 0);
}

void MNBitmapExportControllerJob::executeWithDocumentWithProgressBlockWithCompletionBlock(
    const std::shared_ptr<MNDocument>& document, ProgressBlock progress, CompletionBlock completion)
{
    auto complete = [&completion](const std::optional<platform::Error>& error) {
        if (completion)
            completion(error);
    };
    std::shared_ptr<MNObjectsContainer> canvas =
        document ? objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*document, true) : nullptr;
    // A missing document also arrives here as a null canvas. complete is called directly because
    // there is no compositor to tear down yet.
    if (!canvas) {
        complete(encodeError(localized("_MNExportController_NothingToExport")));
        return;
    }
    keepProgressBlock(std::move(progress));
    auto compositor = createCompositorForObjectsContainer(canvas);
    prepareCompositorForExecution(*compositor);
    // Each exit from here on must call finish once. The completion runs while the compositor still
    // exists. The captures are references to locals, so finish must not outlive this call.
    auto finish = [&](const std::optional<platform::Error>& error) {
        forgetProgressBlock();
        complete(error);
        compositor->teardown();
    };

    const double s = outputScale();
    const platform::Size size = canvas->size();
    if (size.width * s > kMaximumExportSide || size.height * s > kMaximumExportSide) {
        finish(exportSizeTooLargeError());
        return;
    }
    // Factor 0 counts as 1, since it switches smoothing off without shrinking the bitmap. A canvas
    // 9000 points wide at s = 1 is drawn 27000 wide with a = 3; with a = 4 it would need 36000,
    // above 32767, and is refused although the file would be 9000 wide.
    const double a = std::max(antiAliasingFactorForUse(), 1.0);
    // The picture is drawn a times larger than it is written; cairo cannot make it above its
    // largest bitmap, which is refused before any work is done.
    if (std::floor(float(std::floor(size.width) * s * a)) > kLargestDrawableSide ||
        std::floor(float(std::floor(size.height) * s * a)) > kLargestDrawableSide) {
        finish(platform::Error{"Export", 1502, localized("_MNExportController_ExportSizeTooLargeToDraw"), {}});
        return;
    }

    sendProgress(0.1, localized("_MNExportController_Progress_RenderingObjects"));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    sendProgress(0.9, localized("_MNExportController_Progress_CreatingImage"));

    const auto objects = objectsToDrawInObjectsContainer(*canvas);
    const auto background = platformBackgroundColorToUseWhenExportingObjectsContainer(*canvas);
    // The false skips a rebuild, because the synchronous call above has just rendered the
    // representations. Drawing at s * a and scaling back by a leaves s pixels per canvas point.
    auto descriptor =
        compositor
            ->compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleAndImageBackScale(
                objects, platform::Rect(0, 0, 0, 0), false, background, s * a, a);
    // A missing descriptor and a failed image both end as a null image and share one error. The
    // descriptor is torn down before that test, so neither outcome skips it.
    platform::Image image = descriptor ? descriptor->createCGImageRef() : platform::Image();
    if (descriptor)
        descriptor->teardown();
    if (image.isNull()) {
        finish(encodeError(localized("_MNExportController_NoImage")));
        return;
    }
    auto data = encodeImage(image);
    if (!data) {
        finish(encodeError(data.error().localizedDescription));
        return;
    }
    finish(writeResultData(*data));
}

void MNBitmapExportControllerJob::compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(
    MNCompositor&, std::int64_t completed, std::int64_t total)
{
    // Rendering fills the span between the 0.1 and 0.9 sent during execution: 5 of 10
    // representations report 0.1 + 0.8 x 0.5 = 0.5. A total of zero sends nothing, which also
    // avoids dividing by it.
    if (total > 0)
        sendProgress(0.1 + 0.8 * double(completed) / double(total), localized("_MNExportController_Progress_RenderingObjects"));
}

platform::ValueDictionary MNBitmapExportControllerJob::infoDictionaryForUserDisplayForDocument(const MNDocument& document) const
{
    platform::ValueDictionary info = MNBaseExportControllerJob::infoDictionaryForUserDisplayForDocument(document);
    const double zoom = zoomFactorForUse();
    addSizeAndZoomInfo(info, document, zoom);
    info[localized("_MNBaseExportControllerJob_AntiAliasingInfo")] =
        fmt::format("{}x", std::int64_t(antiAliasingFactorForUse()));
    if (usesCompression())
        info[localized("_MNBaseExportControllerJob_QualityInfo")] =
            fmt::format("{}%", std::int64_t(compressionForUse() * 100));
    return info;
}

platform::ValueArray MNBitmapExportControllerJob::propertyEditorDictionariesForDocument(const MNDocument& document) const
{
    platform::ValueArray editors;
    editors.emplace_back(numberEditor("zoomFactor", "_Scale", kMinimumZoom, kMaximumZoom));
    if (usesDPI())
        editors.emplace_back(numberEditor("dpi", "_DPI", kMinimumDPI, kMaximumDPI));
    // Titles and tags are parallel lists, the tag being the factor its title stands for, so a new
    // entry needs both and a tag within the range of antiAliasingFactorForUse.
    editors.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
        {Keys::kValueTargetKey, "antiAliasingFactor"},
        {Keys::kTextDescription, localized("_MNExportControllerJob_AntiAliasingFactor")},
        {Keys::kPopUpMenuTitles, platform::ValueArray{localized("_NoAntiAliasing"), "1x", "2x", "3x", "4x"}},
        {Keys::kPopUpMenuTags,
         platform::ValueArray{std::int32_t(0), std::int32_t(1), std::int32_t(2), std::int32_t(3), std::int32_t(4)}}});
    if (usesCompression())
        editors.emplace_back(platform::ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kSliderValueEditor},
                                                       {Keys::kValueTargetKey, "compression"},
                                                       {Keys::kTextDescription, localized("_Compression")},
                                                       {Keys::kMinValue, 0.0f},
                                                       {Keys::kMaxValue, 1.0f},
                                                       {Keys::kHasAdditionalSpacingToPrevious, true}});
    for (auto& editor : MNBaseExportControllerJob::propertyEditorDictionariesForDocument(document))
        editors.push_back(std::move(editor));
    return editors;
}

std::shared_ptr<platform::Object> MNBitmapExportControllerJob::copy() const
{
    // The cast is unchecked, so copyBaseSettings has to return a bitmap job. All four settings are
    // copied, even those the format does not use, because isEqual compares them all.
    auto job = std::static_pointer_cast<MNBitmapExportControllerJob>(copyBaseSettings());
    job->setZoomFactor(m_zoomFactor);
    job->setDpi(m_dpi);
    job->setAntiAliasingFactor(m_antiAliasingFactor);
    job->setCompression(m_compression);
    return job;
}

void MNBitmapExportControllerJob::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseExportControllerJob::encodeWithCoder(coder);
    coder.encodeDouble(m_zoomFactor, "zoomFactor");
    // initWithCoder tests usesDPI and usesCompression before reading these keys, so the conditions
    // on both sides have to change together.
    if (usesDPI())
        coder.encodeDouble(m_dpi, "dpi");
    coder.encodeDouble(m_antiAliasingFactor, "antiAliasingFactor");
    if (usesCompression())
        coder.encodeDouble(m_compression, "compression");
}

void MNBitmapExportControllerJob::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseExportControllerJob::initWithCoder(coder);
    // Zoom and compression are read whether present or not (absent reads 0, brought into range
    // at use); resolution and anti-aliasing keep the new-job values when absent.
    m_zoomFactor = coder.decodeDouble("zoomFactor");
    if (usesDPI() && coder.containsValueForKey("dpi"))
        m_dpi = coder.decodeDouble("dpi");
    if (coder.containsValueForKey("antiAliasingFactor"))
        m_antiAliasingFactor = coder.decodeDouble("antiAliasingFactor");
    if (usesCompression())
        m_compression = coder.decodeDouble("compression");
}

bool MNBitmapExportControllerJob::isEqual(const platform::Object& other) const
{
    // Any other kind of object gives null and compares unequal. The stored values are compared, so
    // factors 5 and 4 differ although both export as 4.
    const auto* job = dynamic_cast<const MNBitmapExportControllerJob*>(&other);
    return job && baseSettingsEqual(*job) && m_zoomFactor == job->m_zoomFactor && m_dpi == job->m_dpi &&
           m_antiAliasingFactor == job->m_antiAliasingFactor && m_compression == job->m_compression;
}
