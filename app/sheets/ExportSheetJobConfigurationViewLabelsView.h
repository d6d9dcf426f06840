#pragma once

// The labels whose objects an export job draws: the label checklist of the exported canvas (its
// labels with their swatches and object counts, then the row of objects without label), usable
// only while the job exports exactly one canvas. All checked means every object is drawn.

#include <QWidget>

#include <memory>

class ExportSheetJobDelegateRelay;
class LabelsSelectionListView;
class MNBaseExportControllerJob;
class MNDocument;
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
    LabelsSelectionListView* labelsSelectionListView() const { return m_labelsSelectionListView; }
    // Shows or hides the list (what the button does).
    void manageSelectedLabels();

private:
    void selectedLabelsDidChange();

    std::shared_ptr<MNBaseExportControllerJob> m_job;
    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<ExportSheetJobDelegateRelay> m_relay;
    QPushButton* m_manageSelectedLabelsButton = nullptr;
    LabelsSelectionListView* m_labelsSelectionListView = nullptr;
    bool m_updating = false;
};
