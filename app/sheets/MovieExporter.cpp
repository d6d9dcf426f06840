/*
 * Renders a copy of a canvas at successive timeline times and hands the pictures to a writer.
 * exportToPath first normalises rate and times, derives the frame range and checks the size
 * limits, and starts the writer after that. The loop then renders each frame on the calling side
 * while the previous one is written through an ordered background task. Errors and progress go to
 * a weakly held delegate. Cancellation is a flag that the loop reads between frames and once more
 * at the end.
 */
#include "app/sheets/MovieExporter.h"

#include "app/sheets/BaseMovieExporterWriter.h"
#include "core/compositor/MNCompositor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/BackgroundTaskInOrder.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

// cairo draws nothing larger on a side.
constexpr double kLargestDrawableSide = 32767;

std::string localized(const char* key)
{
    return platform::Bundle::named("app")->localizedStringForKey(key);
}

platform::Error exporterError(std::int64_t code, const char* titleKey, const char* recoveryKey)
{
    // A null recoveryKey gives an empty recovery text.
    return platform::Error{MovieExporter::kErrorDomain, code, localized(titleKey), recoveryKey ? localized(recoveryKey) : ""};
}

std::shared_ptr<MNDocument> documentOfCanvas(const MNObjectsContainer& canvas)
{
    // The canvas is asked for its document through its delegates; the first one that is an
    // MNDocument wins, and null means the canvas has none.
    for (const auto& delegate : canvas.delegates())
        if (auto document = std::dynamic_pointer_cast<MNDocument>(delegate))
            return document;
    return nullptr;
}

// A copy of the canvas that keeps its timeline: a plain canvas copy has none, so the whole
// document goes through its archive, which writes the timeline with the objects it moves.
std::pair<std::shared_ptr<MNDocument>, std::shared_ptr<MNObjectsContainer>>
copyOfCanvasWithTimeline(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    const auto document = documentOfCanvas(*canvas);
    if (document) {
        // The copy's canvas is found by position, so the index is taken from the original's list
        // before the archive is read back.
        const auto& canvases = document->objectsContainers();
        const auto place = std::find(canvases.begin(), canvases.end(), canvas);
        if (place != canvases.end())
            if (auto bytes = MNDocument::archiveDocumentReportingError(document))
                if (auto read = MNDocument::readDocumentWithData(*bytes)) {
                    auto copy = std::dynamic_pointer_cast<MNDocument>(*read);
                    const auto index = std::size_t(place - canvases.begin());
                    if (copy && index < copy->objectsContainers().size())
                        return {copy, copy->objectsContainers()[index]};
                    // A document that was read but lacks the wanted canvas is torn down here
                    // before the code falls back to the plain copy.
                    if (copy)
                        copy->teardown();
                }
    }
    // The null document tells the destructor that the canvas copy stands alone and must be torn
    // down itself.
    return {nullptr, platform::copyAs<MNObjectsContainer>(canvas)};
}

double zoomForUse(float zoom)
{
    // Zero, negative, NaN and infinite zooms become 1, and larger ones stop at 10. The size check
    // and the renderer both go through this function, so they work with the same value.
    return zoom > 0 && std::isfinite(zoom) ? std::min(double(zoom), 10.0) : 1.0;
}

double antiAliasingForUse(std::int64_t factor)
{
    // Limits the factor to 1 through 4. A 3 passes although the menu offers 1, 2 and 4, and
    // boxReduced can handle it.
    return double(std::clamp<std::int64_t>(factor, 1, 4));
}

// The picture drawn `factor` times larger, each factor x factor block of premultiplied pixels
// averaged into one: a resampling filter that reaches past the picture's edge would let the
// transparency outside bleed into the border pixels of an opaque frame.
platform::Image boxReduced(const platform::Image& large, int factor)
{
    const platform::Image source = large.convertedToBGRA();
    // Integer division drops right and bottom pixels that do not fill a whole block: 101 pixels at
    // factor 2 give 50. The factor must not be 0, which the clamped caller ensures.
    const int width = source.width() / factor;
    const int height = source.height() / factor;
    if (factor <= 1 || width < 1 || height < 1)
        return source;
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    const int area = factor * factor;
    // One output row of running totals, four channels per pixel, cleared for each new row. The
    // source is read row by row instead of block by block.
    std::vector<int> sums(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int dy = 0; dy < factor; ++dy) {
            // Source rows are stepped by bytesPerRow, which may exceed width times 4; the output
            // rows are packed without padding.
            const std::uint8_t* row = source.data() + std::size_t(y * factor + dy) * source.bytesPerRow();
            for (int x = 0; x < width; ++x)
                for (int dx = 0; dx < factor; ++dx)
                    for (int c = 0; c < 4; ++c)
                        sums[std::size_t(x) * 4 + std::size_t(c)] += row[std::size_t(x * factor + dx) * 4 + std::size_t(c)];
        }
        std::uint8_t* out = bytes.data() + std::size_t(y) * std::size_t(width) * 4;
        for (std::size_t i = 0; i < sums.size(); ++i)
            out[i] = std::uint8_t((sums[i] + area / 2) / area);
    }
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}
} // namespace

const platform::ClassInfo& MovieExporter::classInfo()
{
    using E = MovieExporter;
    // The static reference makes registration happen once, on the first call. The property names
    // must match the target keys in propertyEditDictionaries.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<E>("MovieExporter", platform::Object::classInfo())
            .property("framesPerSecond", &E::framesPerSecond, &E::setFramesPerSecond)
            .property("startTime", &E::startTime, &E::setStartTime)
            .property("endTime", &E::endTime, &E::setEndTime)
            .property("antiAliasingFactor", &E::antiAliasingFactor, &E::setAntiAliasingFactor)
            .property("zoomFactorInteger", &E::zoomFactorInteger, &E::setZoomFactorInteger)
            .property("transparentBackground", &E::transparentBackground, &E::setTransparentBackground)
            .registerClass();
    return info;
}

std::optional<platform::Error> MovieExporter::canExportMovieForObjectsContainer(const MNObjectsContainer& canvas)
{
    // An empty result means the export may go ahead. A timeline whose latest change is at time 0
    // counts as having no frames.
    const auto& timeline = canvas.timelineManager();
    if (timeline && timeline->latestPropertyChangeTime() > 0)
        return std::nullopt;
    return exporterError(kNoFramesToExportError, "_MovieExporter_NoFramesToExportFailureTitle",
                         "_MovieExporter_NoFramesToExportFailureRecovery");
}

std::shared_ptr<MovieExporter> MovieExporter::initWithObjectsContainer(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    std::shared_ptr<MovieExporter> exporter(new MovieExporter);
    if (canvas) {
        if (const auto& timeline = canvas->timelineManager()) {
            // The default range spans the first to the last property change, read from the
            // original canvas.
            exporter->m_startTime = timeline->earliestPropertyChangeTime();
            exporter->m_endTime = timeline->latestPropertyChangeTime();
        }
        // Rendering moves the timeline's current time, so it works on a copy and leaves the
        // caller's canvas where it was.
        auto [document, copy] = copyOfCanvasWithTimeline(canvas);
        exporter->m_documentCopy = std::move(document);
        exporter->m_objectsContainer = std::move(copy);
    }
    return exporter;
}

MovieExporter::~MovieExporter()
{
    // The copied document takes its canvases with it, so the canvas is torn down directly just
    // when there is no document copy.
    if (m_documentCopy)
        m_documentCopy->teardown();
    else if (m_objectsContainer)
        m_objectsContainer->teardown();
}

MovieExporter::FrameRange MovieExporter::frameRangeForTimesAndRate(double start, double end, float rate)
{
    FrameRange range;
    // Both ends are cut toward zero and both count: 0.5 to 1 second at 25 frames per second gives
    // first 12, last 25 and 14 frames. A reversed range has a total of 0.
    range.first = std::int64_t(start * double(rate));
    range.last = std::int64_t(end * double(rate));
    range.total = range.last < range.first ? 0 : range.last - range.first + 1;
    return range;
}

std::optional<std::string> MovieExporter::etaTimeString(std::int64_t frame, std::int64_t total, double elapsedSeconds)
{
    // Extrapolates from the average time per frame. At frame 11 of 100 after 12 seconds, 88 frames
    // remain and 12 * 88 / 12 = 88 seconds prints as 01:28. Early frames give no estimate, since a
    // few of them say little about the pace. The negated comparison also rejects a NaN time.
    const std::int64_t remaining = total - frame - 1;
    if (frame < 11 || remaining < 1 || !(elapsedSeconds >= 0))
        return std::nullopt;
    const auto seconds = std::int64_t(elapsedSeconds * double(remaining) / double(frame + 1));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", int(seconds / 60), int(seconds % 60));
    return std::string(text);
}

void MovieExporter::report(const platform::Error& error)
{
    // The delegate is held weakly; if it is gone, the error is dropped.
    if (auto delegate = m_delegate.lock())
        delegate->movieExporterDidFailWithError(*this, error);
}

std::optional<platform::Error> MovieExporter::checkSizeLimits(std::int64_t total) const
{
    // The frame count is checked first because it needs no canvas.
    if (total > kMaximumFrameCount)
        return exporterError(kTooManyFramesError, "_MovieExporter_TooManyFramesFailureTitle",
                             "_MovieExporter_TooManyFramesFailureRecovery");
    if (!m_objectsContainer)
        return std::nullopt;
    const platform::Size size = m_objectsContainer->size();
    const double zoom = zoomForUse(m_zoomFactor);
    const double width = std::floor(size.width * zoom);
    const double height = std::floor(size.height * zoom);
    const double drawn = antiAliasingForUse(m_antiAliasingFactor);
    // The pixel limit applies to the finished frame, the side limit to the enlarged drawing before
    // reduction. A side of 9000 is drawn at 36000 with factor 4 and refused, while factor 2 draws
    // it at 18000 and passes the side test.
    if (width * height > kMaximumFramePixels || width * drawn > kLargestDrawableSide || height * drawn > kLargestDrawableSide)
        return exporterError(kFramesTooLargeError, "_MovieExporter_FramesTooLargeFailureTitle",
                             "_MovieExporter_FramesTooLargeFailureRecovery");
    return std::nullopt;
}

platform::Image MovieExporter::renderFrameAtTime(float time)
{
    if (!m_objectsContainer)
        return {};
    // The time has to be set before the compositor builds its representations, as these show the
    // objects in their state at that moment.
    if (const auto& timeline = m_objectsContainer->timelineManager())
        timeline->setCurrentTime(time);
    const double zoom = zoomForUse(m_zoomFactor);
    const double antiAliasing = antiAliasingForUse(m_antiAliasingFactor);
    auto compositor = MNCompositor::create(m_objectsContainer, nullptr, 0);
    // Automatic rebuilding is switched off because this compositor lives for a single frame and is
    // rebuilt explicitly below.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
    compositor->setContentsScale(zoom * antiAliasing);
    compositor->setAntiAliasingEnabledForCoreGraphicsBasedContexts(true);
    compositor->setRenderAntiAliasingBitmapUnderlays(true);
    std::optional<platform::Color> background;
    if (!m_transparentBackground) {
        background = m_objectsContainer->backgroundColor();
        // A background with zero alpha is treated like none.
        if (background && !(background->toGenericRGB().components[3] > 0))
            background.reset();
    }
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto descriptor =
        compositor
            ->compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
                std::nullopt, platform::Rect(0, 0, 0, 0), false, background, zoom * antiAliasing);
    // The image is taken out before the descriptor and the compositor are torn down.
    platform::Image image = descriptor ? descriptor->createCGImageRef() : platform::Image();
    if (descriptor)
        descriptor->teardown();
    compositor->teardown();
    // The drawing was enlarged by zoom times antiAliasing; reducing by antiAliasing leaves the
    // picture at the zoomed size. A null image goes back as it is.
    return image.isNull() ? image : boxReduced(image, int(antiAliasing));
}

void MovieExporter::exportToPath(const std::string& path)
{
    m_exportStartDate = std::chrono::steady_clock::now();
    // Clears a cancellation left from an earlier run, which would otherwise stop this one at its
    // first frame.
    m_isCanceled = false;
    // Written as a negation so that NaN enters the branch too: NaN becomes the minimum rate,
    // anything above the maximum becomes the maximum.
    if (!(m_framesPerSecond <= kMaximumFramesPerSecond))
        m_framesPerSecond = std::isnan(m_framesPerSecond) ? kMinimumFramesPerSecond : kMaximumFramesPerSecond;
    if (m_framesPerSecond < kMinimumFramesPerSecond)
        m_framesPerSecond = kMinimumFramesPerSecond;
    if (!std::isfinite(m_startTime))
        m_startTime = 0;
    if (!std::isfinite(m_endTime))
        m_endTime = m_startTime;
    // Both times are finite by now, so this catches an end before the start: 5 to 2 becomes 5 to
    // 6.
    if (!(m_startTime <= m_endTime))
        m_endTime = m_startTime + 1;
    // Clamping after the order check keeps start at or below end. A range of -3 to -1 collapses to
    // 0 to 0, which still yields one frame.
    m_startTime = std::max(m_startTime, 0.0);
    m_endTime = std::max(m_endTime, 0.0);

    const FrameRange range = frameRangeForTimesAndRate(m_startTime, m_endTime, m_framesPerSecond);
    // Checked before the writer starts, so a refused export does not touch the target path.
    if (auto error = checkSizeLimits(range.total)) {
        report(*error);
        return;
    }
    if (!m_writer)
        return;
    // No file is deleted up front: the writer replaces one only with a complete new one.
    m_writer->setFramesPerSecond(m_framesPerSecond);
    if (auto error = m_writer->startWithURL(path)) {
        report(*error);
        return;
    }
    if (auto error = m_writer->beginAddingFrames()) {
        report(*error);
        return;
    }
    // A frame is written while the next one renders: at most two frames exist at a time, and
    // the writer sees one frame after the other. With one thread the write runs at the wait.
    platform::BackgroundTaskInOrder writing;
    // Set inside the background task and read here after wait(), which keeps the two threads from
    // using it at once. The task holds a reference to this local, so the paths out of the loop
    // wait before the function returns.
    std::optional<platform::Error> writeError;
    for (std::int64_t k = 1; k <= range.total; ++k) {
        if (m_isCanceled) {
            // The writer may still be adding the previous frame; cancel() must not overlap with
            // that.
            writing.wait();
            m_writer->cancel();
            return;
        }
        // Computed from the frame number and not by adding up intervals, so rounding errors do not
        // accumulate. Times stay on the timeline: a start of 0.5 at 25 frames per second gives
        // first 12 and a first time of 0.48, not 0.
        const float time = float(range.first + k - 1) / m_framesPerSecond;
        platform::Image frame = renderFrameAtTime(time);
        // Rendering ran alongside the previous write; waiting here keeps the frames in order and
        // makes that write's error visible before another is queued.
        writing.wait();
        if (writeError)
            break;
        // The image moves into the task, and the time is copied because the loop variable is gone
        // once the next frame begins.
        writing.run([this, &writeError, frame = std::move(frame), time] {
            writeError = m_writer->addFrameWithImageAtTime(frame, time);
        });
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_exportStartDate).count();
        // Progress counts rendered frames, so at this point the write of frame k may still be
        // under way.
        const auto eta = etaTimeString(k, range.total, elapsed);
        if (auto delegate = m_delegate.lock())
            delegate->movieExporterDidRenderFrameOfTotalFramesAndETATimeString(*this, k, range.total, eta);
    }
    // The last frame's write has no later pass of the loop to wait for it or to pick up its error.
    writing.wait();
    if (writeError)
        report(*writeError);
    // The loop tests the flag at the start of a pass, so a cancellation during the last frame, for
    // example from the delegate's progress call, is noticed here.
    if (m_isCanceled)
        m_writer->cancel();
    else
        m_writer->endAddingFrames();
}

platform::ValueArray MovieExporter::propertyEditDictionaries()
{
    // shared_from_this needs an exporter already owned by a shared_ptr, which
    // initWithObjectsContainer provides.
    const auto self = platform::Value(shared_from_this());
    const auto titles = [](std::initializer_list<const char*> list) {
        platform::ValueArray array;
        for (const char* title : list)
            array.emplace_back(title);
        return array;
    };
    const auto tags = [](std::initializer_list<std::int32_t> list) {
        platform::ValueArray array;
        for (std::int32_t tag : list)
            array.emplace_back(tag);
        return array;
    };
    // Menu titles and tags pair up by position, so both lists must keep the same length and order:
    // the third zoom entry shows 150% and carries 150. The two time editors opt out of saved
    // preferences, as their values come from the canvas being exported.
    platform::ValueArray editors{
        platform::Value(platform::ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kNumberValueEditor},
                                                  {Keys::kValueTargetKey, "framesPerSecond"},
                                                  {Keys::kTextDescription, localized("_MovieExporter_FramesPerSecond")}}),
        platform::Value(platform::ValueDictionary{{Keys::kPropertyEditorClassName, "TimeValueEditor"},
                                                  {Keys::kValueTargetKey, "startTime"},
                                                  {Keys::kTextDescription, localized("_MovieExporter_StartTime")},
                                                  {"saveToPreferences", false}}),
        platform::Value(platform::ValueDictionary{{Keys::kPropertyEditorClassName, "TimeValueEditor"},
                                                  {Keys::kValueTargetKey, "endTime"},
                                                  {Keys::kTextDescription, localized("_MovieExporter_EndTime")},
                                                  {"saveToPreferences", false}}),
        platform::Value(platform::ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
                                                  {Keys::kValueTargetKey, "antiAliasingFactor"},
                                                  {Keys::kTextDescription, localized("_MovieExporter_AntiAliasingFactor")},
                                                  {Keys::kPopUpMenuTitles, titles({"1x", "2x", "4x"})},
                                                  {Keys::kPopUpMenuTags, tags({1, 2, 4})},
                                                  {Keys::kValueTarget, self}}),
        platform::Value(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
            {Keys::kValueTargetKey, "zoomFactorInteger"},
            {Keys::kTextDescription, localized("_MovieExporter_ZoomFactor")},
            {Keys::kPopUpMenuTitles, titles({"50%", "100%", "150%", "200%", "250%", "300%", "400%"})},
            {Keys::kPopUpMenuTags, tags({50, 100, 150, 200, 250, 300, 400})},
            {Keys::kValueTarget, self}}),
        platform::Value(platform::ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kBoolValueEditor},
                                                  {Keys::kValueTargetKey, "transparentBackground"},
                                                  {Keys::kTextDescription, localized("_MovieExporter_TransparentBackground")},
                                                  {Keys::kValueTarget, self}})};
    // The writer's own settings follow the exporter's in the list, so the writer has to be set
    // before this call for them to appear.
    if (m_writer)
        for (auto& editor : m_writer->propertyEditDictionaries())
            editors.push_back(std::move(editor));
    return editors;
}
