#pragma once

// The base of the preview's result views. Each one runs a copy of its job through an export
// controller of its own and shows the result file. One rendering runs at a time: requests that
// arrive during a rendering collapse into exactly one more afterwards. The controller lives,
// through shared ownership, until its run has reported; reports that come after the view
// stopped showing the job, or after the sheet closed, are ignored.

#include <QWidget>

#include <cstdint>
#include <memory>

class ExportSheetJobDelegateRelay;
class ExportSheetPreviewView;
class MNBaseExportControllerJob;
class MNExportController;
class QPainter;

class ExportSheetPreviewViewBaseTypeView : public QWidget {
public:
    static constexpr int kContentMargin = 32;

    ExportSheetPreviewViewBaseTypeView(const QRect& frame, const std::shared_ptr<MNBaseExportControllerJob>& job,
                                       ExportSheetPreviewView* previewView);
    ~ExportSheetPreviewViewBaseTypeView() override;
    virtual void teardown();

    void reload();
    QRectF contentRect() const;
    void updateFrame();
    double currentZoomLevel() const;
    int previewBackgroundMode() const;
    virtual void zoomLevelDidChange();
    virtual void backgroundModeDidChange();
    virtual void frameDidChange();

    const std::shared_ptr<MNBaseExportControllerJob>& job() const { return m_job; }
    const std::shared_ptr<MNExportController>& exportControllerForPreview() const { return m_exportControllerForPreview; }
    // Renderings started since the view was made (for tests and the benchmark).
    std::int64_t numberOfRenderings() const { return m_numberOfRenderings; }
    bool isRendering() const;
    bool reloadHasBeenCalledWhileExecuting() const { return m_reloadHasBeenCalledWhileExecuting; }

protected:
    virtual void reloadDataFromJob(MNBaseExportControllerJob& job) = 0;
    virtual void forceRemoveDataBecauseOfPreviousError() = 0;
    virtual QSizeF sizeOfContentToDisplay() const = 0;
    virtual void drawContentInContext(QPainter& painter) = 0;
    virtual bool shouldAutomaticallyDrawBackgroundInContentRect() const { return true; }
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) const;
    void paintEvent(QPaintEvent* event) override;
    ExportSheetPreviewView* exportSheetPreviewView() const { return m_exportSheetPreviewView; }

private:
    void renderingDidComplete(const std::shared_ptr<MNBaseExportControllerJob>& copy, bool failed,
                              const std::string& errorText, const std::string& errorDetails);

    ExportSheetPreviewView* m_exportSheetPreviewView; // not owned; cleared at teardown
    std::shared_ptr<MNExportController> m_exportControllerForPreview;
    std::shared_ptr<MNBaseExportControllerJob> m_job;
    std::shared_ptr<ExportSheetJobDelegateRelay> m_relay;
    // Reports of a rendering check it is still there; teardown drops it.
    std::shared_ptr<int> m_alive;
    bool m_reloadHasBeenCalledWhileExecuting = false;
    bool m_isRendering = false;
    bool m_isFirstReload = true;
    std::int64_t m_numberOfRenderings = 0;
};
