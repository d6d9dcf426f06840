/*
 * Turns changes of an export job into a drawn preview. A change reported by the job leads to
 * reload, which sends a copy of the job through the controller; the completion lands in
 * renderingDidComplete, which lets the subclass read the result, resizes the widget and repaints.
 * Subclasses supply the loading, the content size and the drawing, while scrolling, background and
 * error alerts are handled here. The size comes from the loaded data, so loading has to come
 * before updateFrame. After teardown, reload returns at once.
 */
#include "app/sheets/ExportSheetPreviewViewBaseTypeView.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetJobDelegateRelay.h"
#include "app/sheets/ExportSheetPreviewView.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNExportController.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

ExportSheetPreviewViewBaseTypeView::ExportSheetPreviewViewBaseTypeView(const QRect& frame,
                                                                       const std::shared_ptr<MNBaseExportControllerJob>& job,
                                                                       ExportSheetPreviewView* previewView)
    : QWidget(nullptr), m_exportSheetPreviewView(previewView), m_job(job), m_alive(std::make_shared<int>(0))
{
    // No rendering is started here: the first one comes from a call to reload or from a change of
    // the job.
    setGeometry(frame);
    QPointer<ExportSheetPreviewViewBaseTypeView> guard(this);
    m_relay = std::make_shared<ExportSheetJobDelegateRelay>([guard](MNBaseExportControllerJob&, ExportSheetJobDelegateRelay::Change change) {
        using Change = ExportSheetJobDelegateRelay::Change;
        // Other kinds of change are dropped, as they should not cost a new rendering.
        if (guard && (change == Change::Compositor || change == Change::CompressionOnly))
            guard->reload();
    });
    m_relay->attachToJob(m_job);
    // Without a preview view or a sheet there is no controller, and reload then does nothing for
    // the whole life of this view.
    if (ExportSheet* sheet = previewView ? previewView->exportSheet() : nullptr)
        m_exportControllerForPreview = MNExportController::create(sheet->document(), sheet->exportMode());
}

ExportSheetPreviewViewBaseTypeView::~ExportSheetPreviewViewBaseTypeView()
{
    // Virtual calls in a destructor stop at the class being destroyed, so this runs the base
    // teardown and not a subclass override. It may run a second time after an explicit teardown,
    // which is harmless because each member is checked or simply reset.
    teardown();
}

void ExportSheetPreviewViewBaseTypeView::teardown()
{
    // This is the sole strong reference, so dropping it expires the weak pointers held by a
    // running rendering. QPointer alone would not do: it turns null when the widget is destroyed,
    // not when it is torn down.
    m_alive.reset();
    m_exportSheetPreviewView = nullptr;
    if (m_relay)
        m_relay->forget();
    // A run still going on finishes on its own; its reports are ignored (the controller's own
    // relays keep it until then).
    if (m_exportControllerForPreview) {
        m_exportControllerForPreview->teardown();
        m_exportControllerForPreview.reset();
    }
    m_job.reset();
}

bool ExportSheetPreviewViewBaseTypeView::isRendering() const
{
    return m_isRendering;
}

void ExportSheetPreviewViewBaseTypeView::reload()
{
    if (!m_job || !m_exportControllerForPreview || !m_exportSheetPreviewView)
        return;
    // Any number of requests during a run set the same flag. Three changes while one rendering is
    // going on therefore give one further rendering, which copies the job as it is by then.
    if (m_isRendering) {
        m_reloadHasBeenCalledWhileExecuting = true;
        return;
    }
    // The run gets its own copy, so the view's job can go on changing meanwhile. A failed copy
    // returns before m_isRendering is set; otherwise later requests would wait for a completion
    // that cannot come.
    auto copy = std::dynamic_pointer_cast<MNBaseExportControllerJob>(m_job->copy());
    if (!copy)
        return;
    // Set before the controller is called, so that a completion arriving before that call returns
    // still finds the flag set and clears it for good.
    m_isRendering = true;
    ++m_numberOfRenderings;
    const std::weak_ptr<int> alive = m_alive;
    QPointer<ExportSheetPreviewViewBaseTypeView> guard(this);
    // The completion holds the controller: it lives until its run has reported.
    const auto controller = m_exportControllerForPreview;
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        {copy}, false,
        [alive, guard](std::int64_t, std::int64_t, const std::optional<std::string>& text, double fraction) {
            if (alive.expired() || !guard || !guard->m_exportSheetPreviewView)
                return;
            if (ExportSheet* sheet = guard->m_exportSheetPreviewView->exportSheet()) {
                sheet->setProgressForPreview(fraction);
                sheet->setProgressLabelForPreview(text);
            }
        },
        [alive, guard, copy, controller](const std::optional<platform::Error>& error) {
            // With the view gone or torn down, no one else would release the copy made for this
            // run, so it is torn down here and nothing is shown.
            if (alive.expired() || !guard) {
                copy->teardown();
                return;
            }
            // An error without a localized description falls back to its general description, so
            // that the alert has some text.
            guard->renderingDidComplete(copy, error.has_value(), error ? (error->localizedDescription.empty() ? error->description()
                                                                                                           : error->localizedDescription)
                                                                       : std::string(),
                                        error ? error->recoverySuggestion : std::string());
        });
}

void ExportSheetPreviewViewBaseTypeView::renderingDidComplete(const std::shared_ptr<MNBaseExportControllerJob>& copy, bool failed,
                                                              const std::string& errorText, const std::string& errorDetails)
{
    // Cleared first, for failure and success alike, because the reload queued below would
    // otherwise only set the waiting flag again.
    m_isRendering = false;
    ExportSheetPreviewView* preview = m_exportSheetPreviewView;
    if (failed) {
        if (preview)
            preview->setByteFileSizeToDisplay(0);
        forceRemoveDataBecauseOfPreviousError();
        platform::Error error;
        error.domain = MNExportController::kErrorDomain;
        error.localizedDescription = errorText;
        error.recoverySuggestion = errorDetails;
        ApplicationAlert::runErrorAlert(error, window());
    } else {
        if (preview)
            preview->setByteFileSizeToDisplay(copy->byteSizeOfTemporaryResult());
        // The order matters: updateFrame asks for the size of the data just loaded, and the
        // scrolling below needs the content rectangle of the resized widget.
        reloadDataFromJob(*copy);
        updateFrame();
        if (m_isFirstReload) {
            // The first result is shown from its centre; later ones keep the scroll position.
            if (auto* scroll = preview ? preview->scrollView() : nullptr) {
                // Margins of half the viewport around the centre point leave it in the middle of
                // the visible area.
                const QPointF centre = contentRect().center();
                scroll->ensureVisible(int(centre.x()), int(centre.y()), scroll->viewport()->width() / 2,
                                      scroll->viewport()->height() / 2);
            }
        }
        m_isFirstReload = false;
    }
    // The result's size and data have been taken from the copy by now, so nothing here needs it
    // any more.
    copy->teardown();
    if (m_reloadHasBeenCalledWhileExecuting) {
        m_reloadHasBeenCalledWhileExecuting = false;
        QPointer<ExportSheetPreviewViewBaseTypeView> guard(this);
        // The zero timer starts the next run from the event loop, after this completion has
        // returned. Its context is the application, not this view, so the guard has to catch a
        // view deleted in between.
        QTimer::singleShot(0, qApp, [guard] {
            if (guard)
                guard->reload();
        });
    }
    if (preview && preview->exportSheet()) {
        preview->exportSheet()->setProgressForPreview(-1);
        preview->exportSheet()->setProgressLabelForPreview(std::nullopt);
    }
}

double ExportSheetPreviewViewBaseTypeView::currentZoomLevel() const
{
    return m_exportSheetPreviewView ? m_exportSheetPreviewView->currentZoomLevel() : 1.0;
}

int ExportSheetPreviewViewBaseTypeView::previewBackgroundMode() const
{
    return m_exportSheetPreviewView ? m_exportSheetPreviewView->currentBackgroundMode() : 0;
}

QRectF ExportSheetPreviewViewBaseTypeView::contentRect() const
{
    // Rounding puts the corner on whole coordinates. Content 301 wide in a widget 400 wide gives
    // 49.5, which becomes 50.
    const QSizeF size = sizeOfContentToDisplay();
    const double x = std::round((width() - size.width()) / 2.0);
    const double y = std::round((height() - size.height()) / 2.0);
    return QRectF(x, y, size.width(), size.height());
}

void ExportSheetPreviewViewBaseTypeView::updateFrame()
{
    const QSizeF size = sizeOfContentToDisplay();
    QSize visible = size.toSize();
    if (m_exportSheetPreviewView && m_exportSheetPreviewView->scrollView())
        visible = m_exportSheetPreviewView->scrollView()->viewport()->size();
    // The widget is at least as large as the viewport, so small content sits centred. Content of
    // 1000 by 300 in a viewport of 800 by 600 gives a widget of 1032 by 600, and contentRect then
    // starts at 16, 150.
    resize(std::max(int(std::ceil(size.width())) + kContentMargin, visible.width()),
           std::max(int(std::ceil(size.height())) + kContentMargin, visible.height()));
    update();
}

void ExportSheetPreviewViewBaseTypeView::zoomLevelDidChange()
{
    updateFrame();
}

void ExportSheetPreviewViewBaseTypeView::backgroundModeDidChange()
{
    update();
}

void ExportSheetPreviewViewBaseTypeView::frameDidChange()
{
    updateFrame();
}

void ExportSheetPreviewViewBaseTypeView::drawBackgroundInRect(QPainter& painter, const QRectF& rect) const
{
    // Views without data return a default QSizeF, which is -1 by -1, so this test also keeps a
    // background from being painted behind nothing.
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return;
    switch (previewBackgroundMode()) {
    case ExportSheetPreviewView::BackgroundPattern: {
        // The checkerboard the canvas shows behind translucent parts.
        constexpr int kSquare = 8;
        painter.save();
        painter.setClipRect(rect);
        painter.fillRect(rect, QColor(255, 255, 255));
        // Even rows start at column 0 and odd rows at column 1. In a rect 20 wide, the square at
        // column 2 spans 16 to 24 and the clip cuts it off at 20.
        for (int row = 0; row * kSquare < rect.height(); ++row)
            for (int column = row % 2; column * kSquare < rect.width(); column += 2)
                painter.fillRect(QRectF(rect.x() + column * kSquare, rect.y() + row * kSquare, kSquare, kSquare),
                                 QColor(204, 204, 204));
        painter.restore();
        break;
    }
    case ExportSheetPreviewView::BackgroundWhite:
        painter.fillRect(rect, Qt::white);
        break;
    case ExportSheetPreviewView::BackgroundGrey:
        painter.fillRect(rect, QColor(128, 128, 128));
        break;
    case ExportSheetPreviewView::BackgroundBlack:
        painter.fillRect(rect, Qt::black);
        break;
    default:
        break;
    }
}

void ExportSheetPreviewViewBaseTypeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background goes first, since it would cover the content otherwise. A subclass that
    // answers false paints its own.
    if (shouldAutomaticallyDrawBackgroundInContentRect())
        drawBackgroundInRect(painter, contentRect());
    drawContentInContext(painter);
}
