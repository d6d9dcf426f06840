/*
 * Shows a vector of jobs as rows of a list widget and keeps one of them selected. Changes to the
 * vector go through reloadTableView, which builds a fresh cell per job in vector order, so a row
 * number is also an index into m_currentJobs. The selection runs in two directions:
 * updateSelection pushes the selected job into the widget, and tableViewSelectionDidChange brings
 * a user's click back to setCurrentSelectedJob, which tells the observer. The flag
 * m_updatingSelection keeps the first direction from triggering the second.
 */
#include "app/sheets/ExportSheetJobListView.h"

#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetJobListViewTableViewCell.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNExportController.h"
#include "platform/foundation/ClassInfo.h"
#include "platform/foundation/ClassRegistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ExportSheetJobListView::ExportSheetJobListView(ExportSheet* exportSheet, QWidget* parent)
    : QWidget(parent), m_exportSheet(exportSheet)
{
    setObjectName("jobListView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_jobListTableView = new QListWidget(this);
    m_jobListTableView->setObjectName("jobListTableView");
    m_jobListTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_jobListTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // clearSelection and setCurrentRow emit this signal too. Without the flag, code that merely
    // redraws the selection would be taken for a click and could replace the selected job.
    QObject::connect(m_jobListTableView, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_updatingSelection)
            tableViewSelectionDidChange();
    });
    layout->addWidget(m_jobListTableView, 1);
    auto* buttons = new QHBoxLayout;
    m_addJobPopupButton = new QComboBox(this);
    m_addJobPopupButton->setObjectName("addJobPopupButton");
    // The first entry is the pull-down's title and adds nothing.
    m_addJobPopupButton->addItem(QString::fromStdString(ExportSheet::localized("_ExportSheet_AddJob")));
    // A job of each class is created just to ask for its display name, then torn down. The entry
    // carries the class name as its data, which addPopupButton later uses to find the class again.
    for (const platform::ClassInfo* jobClass : MNExportController::allAvailableExportJobClassesToAddToBatchJob()) {
        const auto job = jobClass ? MNExportController::newJobOfClass(*jobClass) : nullptr;
        if (!job)
            continue;
        m_addJobPopupButton->addItem(QString::fromStdString(job->jobDisplayName().value_or(jobClass->name())),
                                     QString::fromStdString(jobClass->name()));
        job->teardown();
    }
    // activated fires for a user's choice but not for setCurrentIndex, so going back to the title
    // does not call this handler again.
    QObject::connect(m_addJobPopupButton, &QComboBox::activated, this, [this](int index) {
        addPopupButton(index);
        m_addJobPopupButton->setCurrentIndex(0);
    });
    buttons->addWidget(m_addJobPopupButton, 1);
    m_removeJobButton = new QPushButton(QString::fromStdString(ExportSheet::localized("_ExportSheet_RemoveJob")), this);
    m_removeJobButton->setObjectName("removeJobButton");
    m_removeJobButton->setEnabled(false);
    QObject::connect(m_removeJobButton, &QPushButton::clicked, this, [this] { removeButton(); });
    buttons->addWidget(m_removeJobButton);
    layout->addLayout(buttons);
}

ExportSheetJobListView::~ExportSheetJobListView()
{
    teardown();
}

// The reload runs while the old selection is still set, so a job missing from the new list leaves
// no row selected until the first job takes over. With A and B listed and B selected, setting the
// same list again moves the selection to A. If the first job is already selected, the observer is
// not told.
void ExportSheetJobListView::setCurrentJobs(const JobList& jobs)
{
    m_currentJobs = jobs;
    reloadTableView();
    const JobPointer first = m_currentJobs.empty() ? nullptr : m_currentJobs.front();
    if (first != m_currentSelectedJob)
        setCurrentSelectedJob(first);
    else
        updateSelection();
}

// Jobs are compared by pointer, and selecting the same one again notifies nobody. The observer
// runs last, when the row and the remove button already match the new selection.
void ExportSheetJobListView::setCurrentSelectedJob(const JobPointer& job)
{
    if (job == m_currentSelectedJob)
        return;
    m_currentSelectedJob = job;
    updateSelection();
    if (m_selectionObserver)
        m_selectionObserver();
}

// A selected job that is not in the list stays selected here but shows no row and disables the
// remove button. The flag is a plain bool that ends up false, so a caller must not count on it
// still being raised afterwards.
void ExportSheetJobListView::updateSelection()
{
    m_updatingSelection = true;
    const auto found = std::find(m_currentJobs.begin(), m_currentJobs.end(), m_currentSelectedJob);
    if (m_currentSelectedJob && found != m_currentJobs.end()) {
        const int row = static_cast<int>(found - m_currentJobs.begin());
        m_jobListTableView->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        m_removeJobButton->setEnabled(true);
    } else {
        m_jobListTableView->clearSelection();
        m_jobListTableView->setCurrentRow(-1);
        m_removeJobButton->setEnabled(false);
    }
    m_updatingSelection = false;
}

void ExportSheetJobListView::tableViewSelectionDidChange()
{
    const auto selected = m_jobListTableView->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_jobListTableView->row(selected.front());
    setCurrentSelectedJob(row >= 0 && row < static_cast<int>(m_currentJobs.size()) ? m_currentJobs[std::size_t(row)] : nullptr);
}

// The list is reloaded before the job is selected, since updateSelection can only find a row that
// exists. A class name that is no longer resolved, or a class that yields no job, leaves the list
// as it was.
void ExportSheetJobListView::addPopupButton(int index)
{
    if (index <= 0 || index >= m_addJobPopupButton->count())
        return;
    const QString className = m_addJobPopupButton->itemData(index).toString();
    const platform::ClassInfo* jobClass = platform::ClassRegistry::shared().classNamed(className.toStdString());
    const auto job = jobClass ? MNExportController::newJobOfClass(*jobClass) : nullptr;
    if (!job)
        return;
    m_currentJobs.push_back(job);
    reloadTableView();
    setCurrentSelectedJob(job);
    updateSelection();
}

// The row comes from the widget's selection, not from m_currentSelectedJob. Removing row 1 of A,
// B, C leaves A, C with A selected; removing the last remaining job selects null.
void ExportSheetJobListView::removeButton()
{
    const auto selected = m_jobListTableView->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_jobListTableView->row(selected.front());
    if (row < 0 || row >= static_cast<int>(m_currentJobs.size()))
        return;
    m_currentJobs.erase(m_currentJobs.begin() + row);
    reloadTableView();
    setCurrentSelectedJob(m_currentJobs.empty() ? nullptr : m_currentJobs.front());
    updateSelection();
}

void ExportSheetJobListView::reloadTableView()
{
    m_updatingSelection = true;
    // The cells let go of their jobs before clear() disposes of the widgets, so a job's report
    // cannot reach a discarded row. The raw pointers go at the same time because they would soon
    // dangle.
    for (auto* cell : m_returnedTableViewCells)
        cell->forgetJob();
    m_returnedTableViewCells.clear();
    m_jobListTableView->clear();
    for (const auto& job : m_currentJobs) {
        auto* item = new QListWidgetItem(m_jobListTableView);
        auto* cell = new ExportSheetJobListViewTableViewCell(this);
        cell->setObjectName("ExportSheetJobListViewTableViewCell");
        m_returnedTableViewCells.push_back(cell);
        cell->configureWithJob(job);
        // The row is as tall as its cell asks, but at least 64: a hint of 50 gives 64, a hint of
        // 80 stays 80.
        item->setSizeHint(QSize(0, std::max(64, cell->sizeHint().height())));
        m_jobListTableView->setItemWidget(item, cell);
    }
    m_updatingSelection = false;
    updateSelection();
}

ExportSheetJobListViewTableViewCell* ExportSheetJobListView::cellForRow(int row) const
{
    if (row < 0 || row >= m_jobListTableView->count())
        return nullptr;
    return dynamic_cast<ExportSheetJobListViewTableViewCell*>(m_jobListTableView->itemWidget(m_jobListTableView->item(row)));
}

// Also runs from the destructor, possibly a second time, when it finds everything empty. The cells
// are child widgets and still exist at that point. The selection is reset directly, so the
// observer hears nothing of it.
void ExportSheetJobListView::teardown()
{
    for (auto* cell : m_returnedTableViewCells)
        cell->forgetJob();
    m_returnedTableViewCells.clear();
    m_selectionObserver = nullptr;
    m_currentSelectedJob.reset();
    m_currentJobs.clear();
}
