#pragma once

// Renders the frames of a time range of one canvas and hands them to a writer (an animated
// GIF). The exporter works on its own copy of the canvas, made when it is created, that keeps
// the canvas's timeline: each frame moves the copy's timeline to the frame's time and renders
// the copy through a compositor of its own at the chosen zoom and anti-aliasing, over the
// canvas colour or transparent. The canvas being edited is never touched, so the export may run
// on a worker while the person goes on working.
//
// Before the first frame the frame rate is clamped to 1...200 and the range repaired (an end
// not after the start becomes start + 1 s, negative times 0); exports of more than 10,000
// frames or of frames above 100 megapixels are refused with an error and write nothing.
// cancelExport (any thread) takes effect before the next frame and leaves no file.
//
// Errors: domain "MovieExporter"; 1 the canvas has no animation, 2 too many frames, 3 frames
// too large.

#include "app/sheets/MovieExporterDelegate.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class BaseMovieExporterWriter;
class MNDocument;
class MNObjectsContainer;

class MovieExporter : public platform::Object {
public:
    static constexpr const char* kErrorDomain = "MovieExporter";
    static constexpr std::int64_t kNoFramesToExportError = 1;
    static constexpr std::int64_t kTooManyFramesError = 2;
    static constexpr std::int64_t kFramesTooLargeError = 3;
    static constexpr std::int64_t kMaximumFrameCount = 10000;
    static constexpr double kMaximumFramePixels = 100e6;
    static constexpr float kMinimumFramesPerSecond = 1;
    static constexpr float kMaximumFramesPerSecond = 200;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // None when the canvas's timeline moves something after time 0; otherwise error 1.
    static std::optional<platform::Error> canExportMovieForObjectsContainer(const MNObjectsContainer& canvas);
    // The range is the canvas timeline's first to last keyframe.
    static std::shared_ptr<MovieExporter> initWithObjectsContainer(const std::shared_ptr<MNObjectsContainer>& canvas);
    ~MovieExporter() override;

    // The exporter's own copy of the canvas (with its timeline).
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    const std::shared_ptr<BaseMovieExporterWriter>& movieExporterWriter() const { return m_writer; }
    void setMovieExporterWriter(std::shared_ptr<BaseMovieExporterWriter> writer) { m_writer = std::move(writer); }
    double startTime() const { return m_startTime; }
    void setStartTime(double time) { m_startTime = time; }
    double endTime() const { return m_endTime; }
    void setEndTime(double time) { m_endTime = time; }
    float framesPerSecond() const { return m_framesPerSecond; }
    void setFramesPerSecond(float rate) { m_framesPerSecond = rate; }
    std::int64_t antiAliasingFactor() const { return m_antiAliasingFactor; }
    void setAntiAliasingFactor(std::int64_t factor) { m_antiAliasingFactor = factor; }
    float zoomFactor() const { return m_zoomFactor; }
    void setZoomFactor(float zoom) { m_zoomFactor = zoom; }
    std::int64_t zoomFactorInteger() const { return std::int64_t(m_zoomFactor * 100); }
    void setZoomFactorInteger(std::int64_t percent) { m_zoomFactor = float(percent) * 0.01f; }
    bool transparentBackground() const { return m_transparentBackground; }
    void setTransparentBackground(bool transparent) { m_transparentBackground = transparent; }
    void setDelegate(std::weak_ptr<MovieExporterDelegate> delegate) { m_delegate = std::move(delegate); }
    bool isCanceled() const { return m_isCanceled.load(); }

    // Runs the whole export on the calling thread; reports go to the delegate.
    void exportToPath(const std::string& path);
    void cancelExport() { m_isCanceled = true; }

    // The frame numbers of a range at a rate: first = floor(start x rate), last = floor(end x
    // rate), total = last - first + 1 (0 when last < first).
    struct FrameRange {
        std::int64_t first = 0;
        std::int64_t last = -1;
        std::int64_t total = 0;
    };
    static FrameRange frameRangeForTimesAndRate(double start, double end, float rate);
    // "mm:ss" of the time left after frame k of total, from the seconds since the export
    // started; none before frame 11 and for the last two frames.
    static std::optional<std::string> etaTimeString(std::int64_t frame, std::int64_t total, double elapsedSeconds);
    // The frame for a time, as the export renders it (zoom, anti-aliasing, background).
    platform::Image renderFrameAtTime(float time);

    // Editors of the options (none of them is shown by the save panel), the writer's after.
    platform::ValueArray propertyEditDictionaries();

private:
    MovieExporter() = default;
    void report(const platform::Error& error);
    std::optional<platform::Error> checkSizeLimits(std::int64_t total) const;

    std::shared_ptr<MNDocument> m_documentCopy;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<BaseMovieExporterWriter> m_writer;
    double m_startTime = 0;
    double m_endTime = 0;
    float m_framesPerSecond = 30;
    std::int64_t m_antiAliasingFactor = 1;
    float m_zoomFactor = 1;
    bool m_transparentBackground = false;
    std::weak_ptr<MovieExporterDelegate> m_delegate;
    std::atomic<bool> m_isCanceled {false};
    std::chrono::steady_clock::time_point m_exportStartDate;
};
