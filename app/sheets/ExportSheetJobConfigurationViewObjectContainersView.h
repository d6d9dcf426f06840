#pragma once

// Which canvases an export job exports: a check list of the document's canvases. Formats that
// write one canvas per file keep exactly one checked; PDF may check several.

#include <QWidget>

#include <memory>

class MNBaseExportControllerJob;
class MNDocument;
class QListWidget;
class QListWidgetItem;

class ExportSheetJobConfigurationViewObjectContainersView : public QWidget {
public:
    ExportSheetJobConfigurationViewObjectContainersView(const std::shared_ptr<MNBaseExportControllerJob>& job,
                                                        const std::shared_ptr<MNDocument>& document, QWidget* parent = nullptr);
    void teardown();

    QListWidget* canvasListView() const { return m_canvasListView; }
    // The checked canvases become the job's canvases to export.
    void selectObjectsContainerWidgetDidCommit();

private:
    void itemChanged(QListWidgetItem* item);

    std::shared_ptr<MNBaseExportControllerJob> m_job;
    std::shared_ptr<MNDocument> m_document;
    QListWidget* m_canvasListView = nullptr;
    bool m_updating = false;
};
