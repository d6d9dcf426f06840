/*
 * Holds the two settings of layered exports and turns a compositor's content into one picture per
 * plane. The compositor is first given its contents scale, then orderedVisiblePlanesOfCompositor
 * yields the planes from bottom to top, and each can be drawn alone over the whole canvas or over
 * a pixel area of it. The stored settings may be out of range; drawing goes through the ...ForUse
 * getters, while copying, archiving and comparing use the raw values.
 */
#include "core/io/MNLayeredExportControllerJob.h"

#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

constexpr double kNewZoom = 1.0;
constexpr double kNewContentScale = 1.0;

} // namespace

void MNLayeredExportControllerJob::init()
{
    // Set before the base init, so that the factors already hold their defaults while it runs.
    m_zoomFactor = kNewZoom;
    m_additionalContentScaleFactor = kNewContentScale;
    MNBaseExportControllerJob::init();
}

void MNLayeredExportControllerJob::setZoomFactor(double zoom) { changeNumberSetting(m_zoomFactor, zoom, "zoomFactor"); }

void MNLayeredExportControllerJob::setAdditionalContentScaleFactor(double factor)
{
    changeNumberSetting(m_additionalContentScaleFactor, factor, "additionalContentScaleFactor");
}

double MNLayeredExportControllerJob::zoomFactorForUse() const
{
    return clampForUse(m_zoomFactor, kMinimumZoom, kMaximumZoom, kNewZoom);
}

double MNLayeredExportControllerJob::additionalContentScaleFactorForUse() const
{
    return clampForUse(m_additionalContentScaleFactor, kMinimumContentScale, kMaximumContentScale, kNewContentScale);
}

void MNLayeredExportControllerJob::prepareCompositorForExecution(MNCompositor& compositor)
{
    MNBaseExportControllerJob::prepareCompositorForExecution(compositor);
    // Set after the base preparation, so this scale is the one that stands. An additional scale of
    // 3 at zoom 2 gives 6.
    compositor.setContentsScale(additionalContentScaleFactorForUse() * zoomFactorForUse());
}

void MNLayeredExportControllerJob::compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(
    MNCompositor&, std::int64_t completed, std::int64_t total)
{
    // Rendering objects covers the progress from 0.1 to 0.6: 5 of 10 objects report 0.1 + 0.5 x
    // 0.5 = 0.35. A total of 0 reports nothing, which also avoids a division by zero.
    if (total > 0)
        sendProgress(0.1 + 0.5 * double(completed) / double(total), localized("_MNExportController_Progress_RenderingObjects"));
}

MNLayeredExportControllerJob::PlaneList MNLayeredExportControllerJob::orderedVisiblePlanesOfCompositor(const MNCompositor& compositor) const
{
    PlaneList planes;
    for (const auto& representation : compositor.objectRepresentationsSortedByToZRange()) {
        if (!showBackgroundObjects() && std::dynamic_pointer_cast<MNBackgroundObject>(representation->object()))
            continue;
        const auto own = representation->allOrderedPlanesAndReturnOnlyVisible(true);
        planes.insert(planes.end(), own.begin(), own.end());
    }
    // Planes were gathered object by object, yet planes of different objects can interleave: one
    // object at z 1 and 5 and another at 3 must come out as 1, 3, 5. The stable sort keeps planes
    // of equal z in the order of their representations.
    std::stable_sort(planes.begin(), planes.end(), [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
    return planes;
}

platform::Image MNLayeredExportControllerJob::imageOfPlaneAloneInCompositor(const PlanePointer& plane, MNCompositor& compositor,
                                                                            const MNObjectsContainer& canvas) const
{
    const platform::Size size = canvas.size();
    auto descriptor =
        compositor
            .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                {plane}, platform::Rect(0, 0, size.width, size.height), std::nullopt, zoomFactorForUse(),
                MNCompositor::kContextTypeAutomatic);
    // Without a descriptor the result is an empty image, which callers have to expect.
    if (!descriptor)
        return {};
    platform::Image image = descriptor->createCGImageRef();
    // The image is taken out before the descriptor is torn down; the order matters, as the
    // descriptor is the source of the image.
    descriptor->teardown();
    return image;
}

platform::Image MNLayeredExportControllerJob::imageOfPlaneAloneInPixelArea(const PlanePointer& plane, MNCompositor& compositor,
                                                                           std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                                                           std::int64_t y1) const
{
    // The divisor is the zoom brought into range, because the stored one can be 0 after reading an
    // archive without the key.
    const double zoom = zoomFactorForUse();
    // Whole pixels at the zoom: the plane moves by whole pixels, so every pixel is drawn as it is
    // over the whole canvas.
    const platform::Rect rect(double(x0) / zoom, double(y0) / zoom, double(x1 - x0) / zoom, double(y1 - y0) / zoom);
    // At zoom 2, pixels 100 to 300 across become a rectangle starting at point 50 and 100 points
    // wide, which is drawn as 200 pixels again.
    auto descriptor =
        compositor
            .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                {plane}, rect, std::nullopt, zoom, MNCompositor::kContextTypeAutomatic);
    if (!descriptor)
        return {};
    platform::Image image = descriptor->createCGImageRef();
    descriptor->teardown();
    return image;
}

platform::ValueDictionary MNLayeredExportControllerJob::infoDictionaryForUserDisplayForDocument(const MNDocument& document) const
{
    platform::ValueDictionary info = MNBaseExportControllerJob::infoDictionaryForUserDisplayForDocument(document);
    addSizeAndZoomInfo(info, document, zoomFactorForUse());
    // Shown as a whole number: a factor of 2.5 reads "2x" here, while rendering uses 2.5.
    info[localized("_MNBaseExportControllerJob_AntiAliasingInfo")] =
        fmt::format("{}x", std::int64_t(additionalContentScaleFactorForUse()));
    return info;
}

platform::ValueArray MNLayeredExportControllerJob::propertyEditorDictionariesForDocument(const MNDocument& document) const
{
    platform::ValueArray editors;
    editors.emplace_back(numberEditor("zoomFactor", "_Scale", kMinimumZoom, kMaximumZoom));
    // The tags are the values that go into additionalContentScaleFactor, so they must stay in step
    // with the titles and within the range of 1 to 4.
    editors.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
        {Keys::kValueTargetKey, "additionalContentScaleFactor"},
        {Keys::kTextDescription, localized("_MNExportControllerJob_AntiAliasingFactor")},
        {Keys::kPopUpMenuTitles, platform::ValueArray{"1x", "2x", "3x", "4x"}},
        {Keys::kPopUpMenuTags, platform::ValueArray{std::int32_t(1), std::int32_t(2), std::int32_t(3), std::int32_t(4)}}});
    // The base editors are appended, so scale and anti-aliasing come first in the list.
    for (auto& editor : MNBaseExportControllerJob::propertyEditorDictionariesForDocument(document))
        editors.push_back(std::move(editor));
    return editors;
}

std::shared_ptr<platform::Object> MNLayeredExportControllerJob::copy() const
{
    // The cast is unchecked: copyBaseSettings has to return a job of a layered class. The raw
    // factors are then carried over, so the copy keeps even a value that is out of range.
    auto job = std::static_pointer_cast<MNLayeredExportControllerJob>(copyBaseSettings());
    job->setZoomFactor(m_zoomFactor);
    job->setAdditionalContentScaleFactor(m_additionalContentScaleFactor);
    return job;
}

void MNLayeredExportControllerJob::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseExportControllerJob::encodeWithCoder(coder);
    coder.encodeDouble(m_zoomFactor, "zoomFactor");
    coder.encodeDouble(m_additionalContentScaleFactor, "additionalContentScaleFactor");
}

void MNLayeredExportControllerJob::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseExportControllerJob::initWithCoder(coder);
    // Taken as read, without a range check; the ...ForUse getters do that at each use.
    m_zoomFactor = coder.decodeDouble("zoomFactor");
    m_additionalContentScaleFactor = coder.decodeDouble("additionalContentScaleFactor");
}

bool MNLayeredExportControllerJob::isEqual(const platform::Object& other) const
{
    const auto* job = dynamic_cast<const MNLayeredExportControllerJob*>(&other);
    // Compares stored values, not effective ones: additional scales of 0 and 1 both render as 1
    // but make two jobs unequal.
    return job && baseSettingsEqual(*job) && m_zoomFactor == job->m_zoomFactor &&
           m_additionalContentScaleFactor == job->m_additionalContentScaleFactor;
}
