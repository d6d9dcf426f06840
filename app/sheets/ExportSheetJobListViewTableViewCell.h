#pragma once

// One row of the export job list: the format's name and icon, the file location (bold warnings
// when there is none or another job writes the same file) with a button that chooses it, and a
// one-line summary of the settings. The row follows its job's changes while it shows it.

#include <QWidget>

#include <memory>

class ExportSheetJobDelegateRelay;
class ExportSheetJobListView;
class MNBaseExportControllerJob;
class QLabel;
class QToolButton;

class ExportSheetJobListViewTableViewCell : public QWidget {
public:
    explicit ExportSheetJobListViewTableViewCell(ExportSheetJobListView* listView, QWidget* parent = nullptr);
    ~ExportSheetJobListViewTableViewCell() override;

    void configureWithJob(const std::shared_ptr<MNBaseExportControllerJob>& job);
    void reconfigureWithLastJob();
    void forgetJob();
    // Asks for the job's file location with the sheet's save panel.
    void selectPath();

    const std::shared_ptr<MNBaseExportControllerJob>& lastJob() const { return m_lastJob; }
    QLabel* typeLabel() const { return m_typeLabel; }
    QLabel* pathLabel() const { return m_pathLabel; }
    QLabel* infoLabel() const { return m_infoLabel; }
    QToolButton* pathButton() const { return m_pathButton; }

private:
    ExportSheetJobListView* m_exportSheetJobListView; // not owned
    std::shared_ptr<MNBaseExportControllerJob> m_lastJob;
    std::shared_ptr<ExportSheetJobDelegateRelay> m_relay;
    QLabel* m_iconImageView = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_pathLabel = nullptr;
    QLabel* m_infoLabel = nullptr;
    QToolButton* m_pathButton = nullptr;
};
