#pragma once

// Which canvases an export job exports: their names, and a button that opens the canvas
// chooser over all canvases of the document with the job's canvases selected. Formats that
// write one canvas per file choose exactly one; PDF may choose several. The chooser's commit
// writes the chosen canvases into the job.

#include <QWidget>

#include <memory>

class BaseFloatingWidget;
class MNBaseExportControllerJob;
class MNDocument;
class QLabel;
class QPushButton;
class SelectObjectsContainerWidget;

class ExportSheetJobConfigurationViewObjectContainersView : public QWidget {
public:
    ExportSheetJobConfigurationViewObjectContainersView(const std::shared_ptr<MNBaseExportControllerJob>& job,
                                                        const std::shared_ptr<MNDocument>& document, QWidget* parent = nullptr);
    ~ExportSheetJobConfigurationViewObjectContainersView() override;
    void teardown();

    // Opens the chooser attached to the button (nothing while one is open or after teardown).
    void manageCanvasToExport();
    // The chooser's selection becomes the job's canvases to export.
    void selectObjectsContainerWidgetDidCommit(SelectObjectsContainerWidget& widget);
    // Shows the names of the canvases the job exports.
    void updateCanvasNames();

    QPushButton* manageCanvasToExportButton() const { return m_manageCanvasToExportButton; }
    QLabel* canvasNamesLabel() const { return m_canvasNamesLabel; }
    const std::shared_ptr<SelectObjectsContainerWidget>& selectObjectsContainerWidget() const { return m_chooser; }

private:
    std::shared_ptr<MNBaseExportControllerJob> m_job;
    std::shared_ptr<MNDocument> m_document;
    QLabel* m_canvasNamesLabel = nullptr;
    QPushButton* m_manageCanvasToExportButton = nullptr;
    std::shared_ptr<SelectObjectsContainerWidget> m_chooser;
};
