#pragma once

// The batch list of the export sheet: one row per job (format, file location or a warning, a
// summary of its settings), a pull-down that adds a job of any format, a button that removes the
// selected job. In a fixed mode the list is hidden but still holds the single job and carries the
// selection. The jobs are the document's: the sheet hands them in and stores them back.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ExportSheet;
class ExportSheetJobListViewTableViewCell;
class MNBaseExportControllerJob;
class QComboBox;
class QListWidget;
class QPushButton;

class ExportSheetJobListView : public QWidget {
public:
    using JobPointer = std::shared_ptr<MNBaseExportControllerJob>;
    using JobList = std::vector<JobPointer>;

    ExportSheetJobListView(ExportSheet* exportSheet, QWidget* parent = nullptr);
    ~ExportSheetJobListView() override;

    ExportSheet* exportSheet() const { return m_exportSheet; }

    // Keeps a copy of the list, reloads and selects the first job unless it is the selection.
    void setCurrentJobs(const JobList& jobs);
    const JobList& currentJobs() const { return m_currentJobs; }
    void setCurrentSelectedJob(const JobPointer& job);
    const JobPointer& currentSelectedJob() const { return m_currentSelectedJob; }
    // Told after every change of the selection (the sheet's observation).
    void setSelectionObserver(std::function<void()> observer) { m_selectionObserver = std::move(observer); }

    // The pull-down's entry at the index: the title (index 0) adds nothing, the others add a
    // new job of their class, select it and reload.
    void addPopupButton(int index);
    // Removes the selected row's job and selects the first remaining one.
    void removeButton();

    void reloadTableView();
    void updateSelection();
    void tableViewSelectionDidChange();
    void teardown();

    QListWidget* jobListTableView() const { return m_jobListTableView; }
    QComboBox* addJobPopupButton() const { return m_addJobPopupButton; }
    QPushButton* removeJobButton() const { return m_removeJobButton; }
    // The row widget of a job's row, or null.
    ExportSheetJobListViewTableViewCell* cellForRow(int row) const;

private:
    ExportSheet* m_exportSheet; // not owned
    JobList m_currentJobs;
    JobPointer m_currentSelectedJob;
    std::vector<ExportSheetJobListViewTableViewCell*> m_returnedTableViewCells;
    std::function<void()> m_selectionObserver;
    QListWidget* m_jobListTableView = nullptr;
    QComboBox* m_addJobPopupButton = nullptr;
    QPushButton* m_removeJobButton = nullptr;
    bool m_updatingSelection = false;
};
