#pragma once

// The labels whose objects an export job draws: a check list of the exported canvas's labels
// (and "no label"), usable only while the job exports exactly one canvas. All checked means
// every object is drawn.

#include <QWidget>

#include <memory>

class ExportSheetJobDelegateRelay;
class MNBaseExportControllerJob;
class MNDocument;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class ExportSheetJobConfigurationViewLabelsView : public QWidget {
public:
    ExportSheetJobConfigurationViewLabelsView(const std::shared_ptr<MNBaseExportControllerJob>& job,
                                              const std::shared_ptr<MNDocument>& document, QWidget* parent = nullptr);
    ~ExportSheetJobConfigurationViewLabelsView() override;
    void teardown();

    // Enables the list for exactly one exported canvas and fills it.
    void updateState();
    QPushButton* manageSelectedLabelsButton() const { return m_manageSelectedLabelsButton; }
    QListWidget* labelsSelectionListView() const { return m_labelsSelectionListView; }
    // Shows or hides the list (what the button does).
    void manageSelectedLabels();

private:
    void labelItemChanged(QListWidgetItem* item);

    std::shared_ptr<MNBaseExportControllerJob> m_job;
    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<ExportSheetJobDelegateRelay> m_relay;
    QPushButton* m_manageSelectedLabelsButton = nullptr;
    QListWidget* m_labelsSelectionListView = nullptr;
    bool m_updating = false;
};
