#pragma once

// Asks where an animated GIF goes (a save panel on the document window that offers only the
// writer's extension), then runs the export on a worker while a progress sheet on the window
// shows the frame count and the time left and offers Cancel. Reports of the worker reach the
// sheet through the main queue; nothing pumps events. A failure closes the sheet and shows
// the error. Cancelling, or closing the document (cancelAndWait), ends the export before its
// next frame and leaves no file.
//
// The object keeps itself alive from the panel until the export has ended.

#include "app/sheets/MovieExporterDelegate.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class HVProgressSheet;
class MovieExporter;
class QWidget;

class MovieExporterSavePanel : public MovieExporterDelegate, public std::enable_shared_from_this<MovieExporterSavePanel> {
public:
    // How the export ended: written, cancelled (or the panel cancelled), failed.
    enum class Outcome { Written, Cancelled, Failed };

    static std::shared_ptr<MovieExporterSavePanel> create();
    ~MovieExporterSavePanel() override;

    void showSavePanelInWindowWithMovieExporterAndFileName(QWidget* window, std::shared_ptr<MovieExporter> exporter,
                                                           const std::string& fileName);
    // The sheet's Cancel button.
    void cancel();
    // Main thread: cancels a running export and returns once it has ended.
    void cancelAndWait();
    bool isExporting() const { return m_worker.joinable(); }
    HVProgressSheet* progressWindow() const { return m_progressWindow.get(); }
    // What the sheet showed last (kept after it closes).
    double shownProgress() const { return m_shownProgress; }
    const std::string& shownProgressText() const { return m_shownProgressText; }
    const std::shared_ptr<MovieExporter>& exporter() const { return m_exporter; }
    // Runs on the main thread when the panel or the export has ended.
    void setCompletion(std::function<void(Outcome)> completion) { m_completion = std::move(completion); }

    // --- MovieExporterDelegate (worker thread) ---
    void movieExporterDidRenderFrameOfTotalFramesAndETATimeString(MovieExporter& exporter, std::int64_t frame,
                                                                 std::int64_t total,
                                                                 const std::optional<std::string>& eta) override;
    void movieExporterDidFailWithError(MovieExporter& exporter, const platform::Error& error) override;

    // The informative line for a frame: "_MovieExportSavePanel_ProgressMessage(ETA)" filled in.
    static std::string progressTextForFrame(std::int64_t frame, std::int64_t total, const std::optional<std::string>& eta);

private:
    MovieExporterSavePanel() = default;
    void exportDidEnd(const std::optional<std::string>& path);
    void workerDidEnd();
    void finish(Outcome outcome);

    QPointer<QWidget> m_window;
    std::shared_ptr<MovieExporter> m_exporter;
    std::unique_ptr<HVProgressSheet> m_progressWindow;
    std::thread m_worker;
    std::shared_ptr<MovieExporterSavePanel> m_keepAlive;
    std::function<void(Outcome)> m_completion;
    std::mutex m_failureLock;
    std::optional<platform::Error> m_failure;
    bool m_finished = false;
    double m_shownProgress = 0;
    std::string m_shownProgressText;
    // The worker's latest report, waiting for the main queue: a frame can be written faster
    // than the main thread shows one, so one post at a time carries whichever report is latest
    // when it runs, and the queue never fills with reports already out of date.
    std::mutex m_reportLock;
    bool m_reportPosted = false;
    double m_reportedProgress = 0;
    std::string m_reportedText;
};
