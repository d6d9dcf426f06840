/*
 * Takes a movie export from the file dialog through a worker thread to a single completion call.
 * The chosen path starts the worker, which runs the exporter and then posts workerDidEnd to the
 * main run loop, where the thread is joined and the outcome settled. Progress reports and errors
 * cross between threads in members guarded by m_reportLock and m_failureLock, and the progress
 * sheet is updated from main run loop posts. Every ending goes through finish, which acts only
 * once. The panel holds a reference to itself from showing the dialog until then.
 */
#include "app/shell/MovieExporterSavePanel.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "app/mainwindow/HVProgressSheet.h"
#include "app/sheets/BaseMovieExporterWriter.h"
#include "app/sheets/MovieExporter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"

#include <QPixmap>
#include <QWidget>
#include <QString>

namespace {

std::string localized(const char* key)
{
    return platform::Bundle::named("app")->localizedStringForKey(key);
}

// Fills the "%@" places of a text in order.
std::string filled(std::string format, std::initializer_list<std::string> values)
{
    std::size_t from = 0;
    for (const auto& value : values) {
        const auto at = format.find("%@", from);
        if (at == std::string::npos)
            break;
        format.replace(at, 2, value);
        // Searching resumes behind the inserted value, so a "%@" inside a value is not filled in
        // turn. "%@ of %@" with 3 and 10 becomes "3 of %@", then "3 of 10". Surplus values are
        // dropped and surplus places stay.
        from = at + value.size();
    }
    return format;
}

} // namespace

std::shared_ptr<MovieExporterSavePanel> MovieExporterSavePanel::create()
{
    // The object has to be owned by a shared_ptr from the start, since shared_from_this and
    // weak_from_this are used throughout.
    return std::shared_ptr<MovieExporterSavePanel>(new MovieExporterSavePanel);
}

MovieExporterSavePanel::~MovieExporterSavePanel()
{
    // Only reached without a running worker (the worker holds the object), or from that
    // worker's last post: never joins itself.
    if (m_worker.joinable())
        m_worker.detach();
}

std::string MovieExporterSavePanel::progressTextForFrame(std::int64_t frame, std::int64_t total,
                                                         const std::optional<std::string>& eta)
{
    // The time estimate is optional, and each case has its own localized text, so no place is left
    // unfilled.
    if (eta)
        return filled(localized("_MovieExportSavePanel_ProgressMessageETA"), {std::to_string(frame), std::to_string(total), *eta});
    return filled(localized("_MovieExportSavePanel_ProgressMessage"), {std::to_string(frame), std::to_string(total)});
}

void MovieExporterSavePanel::showSavePanelInWindowWithMovieExporterAndFileName(QWidget* window,
                                                                              std::shared_ptr<MovieExporter> exporter,
                                                                              const std::string& fileName)
{
    m_window = window;
    m_exporter = std::move(exporter);
    // Keeps the panel alive while the dialog is open even if the caller drops its reference,
    // because the dialog's callback holds only a weak one. finish lets it go.
    m_keepAlive = shared_from_this();
    const auto& writer = m_exporter ? m_exporter->movieExporterWriter() : nullptr;
    DocumentFileDialogs::ExportPanelRequest request;
    request.allowedExtension = writer ? writer->requiredFileExtension() : std::nullopt;
    // "Clip" with extension "mp4" is proposed as "Clip.mp4"; an empty name stays empty instead of
    // becoming ".mp4".
    request.proposedName = fileName.empty() || !request.allowedExtension ? fileName : fileName + "." + *request.allowedExtension;
    request.formatName = localized("_MovieExporterSavePanel_FormatName");
    request.message = localized("_MovieExporterSavePanel_Title");
    std::weak_ptr<MovieExporterSavePanel> weak = weak_from_this();
    DocumentFileDialogs::runExportPanel(window, request, [weak](std::optional<std::string> path) {
        if (auto self = weak.lock())
            self->exportDidEnd(path);
    });
}

void MovieExporterSavePanel::exportDidEnd(const std::optional<std::string>& path)
{
    // No path means no file was chosen. Nothing has been started yet, so finish only has to report
    // the cancellation.
    if (!path || !m_exporter) {
        finish(Outcome::Cancelled);
        return;
    }
    m_progressWindow = std::make_unique<HVProgressSheet>();
    m_progressWindow->setPumpsEventsOnChange(false);
    m_progressWindow->setMessage(QString::fromStdString(localized("_MovieExporterSavePanel_RenderingMovieMessage")));
    m_progressWindow->setInformative(QString::fromStdString(localized("_MovieExporterSavePanel_RenderingMovieInformative")));
    if (const auto icon = platform::Bundle::named("app")->pathForResource("AppIcon_Background", "png"); !icon.empty())
        m_progressWindow->setIcon(QPixmap(QString::fromStdString(icon)));
    // Weak because the panel owns the sheet that keeps this action; a strong reference would make
    // a cycle.
    std::weak_ptr<MovieExporterSavePanel> weak = weak_from_this();
    m_progressWindow->setCancelAction([weak] {
        if (auto self = weak.lock())
            self->cancel();
    });
    m_progressWindow->openAsSheetForWindow(m_window.data());
    // Set before the worker starts, so reports from the first frame on reach the panel.
    m_exporter->setDelegate(std::static_pointer_cast<MovieExporterDelegate>(shared_from_this()));
    auto self = shared_from_this();
    // A copy for the worker, since `path` refers to the caller's argument, which need not outlive
    // this call.
    const std::string target = *path;
    // The strong reference keeps the panel and exporter alive for the whole export, and the posted
    // call holds another until workerDidEnd has run. The end is handled on the main run loop
    // because a thread cannot join itself.
    m_worker = std::thread([self, target] {
        self->m_exporter->exportToPath(target);
        platform::RunLoop::main().post([self] { self->workerDidEnd(); });
    });
}

void MovieExporterSavePanel::cancel()
{
    // Only asks the exporter to stop. The panel finishes later, when the worker returns and
    // workerDidEnd sees isCanceled.
    if (m_exporter)
        m_exporter->cancelExport();
}

void MovieExporterSavePanel::cancelAndWait()
{
    // The request must come before the join, which would otherwise wait for the whole movie. Must
    // not be called on the worker itself.
    cancel();
    if (m_worker.joinable())
        m_worker.join();
    // The worker's last post still comes; it finds the export over.
    finish(Outcome::Cancelled);
}

void MovieExporterSavePanel::workerDidEnd()
{
    // The worker has little left to do after posting this call, so the join is short. After
    // cancelAndWait the thread is already joined and this is skipped.
    if (m_worker.joinable())
        m_worker.join();
    std::optional<platform::Error> failure;
    {
        // Copied out so that the lock is not held while the alert runs.
        std::lock_guard lock(m_failureLock);
        failure = m_failure;
    }
    if (failure) {
        // Closes the sheet before the alert appears. finish drops the panel's own reference, but
        // the posted lambda still holds one, so m_window can be read afterwards. A recorded
        // failure takes precedence over a cancellation.
        finish(Outcome::Failed);
        ApplicationAlert::runErrorAlert(*failure, m_window.data());
        return;
    }
    finish(m_exporter && m_exporter->isCanceled() ? Outcome::Cancelled : Outcome::Written);
}

void MovieExporterSavePanel::finish(Outcome outcome)
{
    if (m_finished)
        return;
    // Set before anything else so that a second call, even one arriving while the sheet closes,
    // returns at once and the completion runs no more than once.
    m_finished = true;
    if (m_progressWindow)
        m_progressWindow->close();
    m_progressWindow.reset();
    if (m_exporter)
        m_exporter->setDelegate({});
    // Moved to a local, so the call at the end touches no member, and whatever the callback
    // captured is let go when this method returns.
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    // The last reference may be this one: everything above is done before it goes.
    auto keepAlive = std::move(m_keepAlive);
    if (completion)
        completion(outcome);
}

void MovieExporterSavePanel::movieExporterDidRenderFrameOfTotalFramesAndETATimeString(MovieExporter&, std::int64_t frame,
                                                                                     std::int64_t total,
                                                                                     const std::optional<std::string>& eta)
{
    const std::string text = progressTextForFrame(frame, total, eta);
    // Frame 30 of 120 gives 0.25; a total of zero gives 0 rather than a division by zero.
    const double progress = total > 0 ? double(float(frame) / float(total)) : 0.0;
    {
        // At most one post is pending. If frames 5, 6 and 7 are reported before the main loop gets
        // to it, they overwrite each other and only 7 is shown, so a fast export cannot flood the
        // loop.
        std::lock_guard lock(m_reportLock);
        m_reportedProgress = progress;
        m_reportedText = text;
        if (m_reportPosted)
            return;
        m_reportPosted = true;
    }
    std::weak_ptr<MovieExporterSavePanel> weak = weak_from_this();
    platform::RunLoop::main().post([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        double progress;
        std::string text;
        {
            // Clearing the flag and reading the values under one lock loses no report: one that
            // comes later finds the flag down and posts again.
            std::lock_guard lock(self->m_reportLock);
            self->m_reportPosted = false;
            progress = self->m_reportedProgress;
            text = self->m_reportedText;
        }
        // finish may have removed the sheet while this post was waiting.
        if (!self->m_progressWindow)
            return;
        self->m_shownProgress = progress;
        self->m_shownProgressText = text;
        self->m_progressWindow->setProgress(progress);
        self->m_progressWindow->setInformative(QString::fromStdString(text));
    });
}

void MovieExporterSavePanel::movieExporterDidFailWithError(MovieExporter&, const platform::Error& error)
{
    std::lock_guard lock(m_failureLock);
    // Keeps the first error; later ones do not replace it.
    if (!m_failure)
        m_failure = error;
}
