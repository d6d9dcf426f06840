#pragma once

// The live preview of the export sheet: the selected job really runs (a copy of it, through a
// controller of the preview's own) and its result file is shown as the user will get it, at a
// chosen zoom over a chosen background, with its size in bytes. Zoom and background only
// redraw; every change of a setting that alters the result renders again.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ExportSheet;
class ExportSheetPreviewViewBaseTypeView;
class MNBaseExportControllerJob;
class MNExportController;
class QComboBox;
class QLabel;
class QScrollArea;

class ExportSheetPreviewView : public QWidget {
public:
    // The background pop-up's tags.
    enum BackgroundMode { BackgroundPattern = 0, BackgroundWhite = 1, BackgroundGrey = 2, BackgroundBlack = 3 };

    ExportSheetPreviewView(ExportSheet* exportSheet, QWidget* parent = nullptr);
    ~ExportSheetPreviewView() override;

    void setJobToPreview(const std::shared_ptr<MNBaseExportControllerJob>& job);
    const std::shared_ptr<MNBaseExportControllerJob>& jobToPreview() const { return m_jobToPreview; }
    // The type view class names in the order they are asked.
    static std::vector<std::string> availableTypeViewClasses();
    void updateTypeView();
    // Below 1 hides the label.
    void setByteFileSizeToDisplay(std::int64_t bytes);
    // The chosen zoom tag x 0.01.
    double currentZoomLevel() const;
    int currentBackgroundMode() const;
    void zoomPopupDidChange();
    void backgroundPopupDidChange();
    void frameDidChange();
    ExportSheet* exportSheet() const { return m_exportSheet; }
    void teardown();

    // The zoom tags (percent).
    static const std::vector<int>& zoomTags();
    // The tag nearest to the zoom factor x 100, rounded half away from zero.
    static int zoomTagNearestToFactor(double zoomFactor);

    QComboBox* zoomPopupButton() const { return m_zoomPopupButton; }
    QComboBox* backgroundModePopupButton() const { return m_backgroundModePopupButton; }
    QLabel* fileSizeLabel() const { return m_fileSizeLabel; }
    QScrollArea* scrollView() const { return m_scrollView; }
    ExportSheetPreviewViewBaseTypeView* currentTypeView() const { return m_currentTypeView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ExportSheet* m_exportSheet; // not owned; cleared at teardown
    std::shared_ptr<MNBaseExportControllerJob> m_jobToPreview;
    ExportSheetPreviewViewBaseTypeView* m_currentTypeView = nullptr;
    // The controllers of every type view shown so far: a rendering of a view replaced meanwhile
    // may still run, and the sheet waits for all of them when it closes.
    std::vector<std::shared_ptr<MNExportController>> m_previewControllers;
    QScrollArea* m_scrollView = nullptr;
    QComboBox* m_zoomPopupButton = nullptr;
    QComboBox* m_backgroundModePopupButton = nullptr;
    QLabel* m_fileSizeLabel = nullptr;
};
