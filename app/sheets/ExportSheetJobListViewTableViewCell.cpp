/*
 * Fills a row's labels and icon from a job and fills them again whenever the job reports a change.
 * configureWithJob does all the filling; the relay leads each relevant report back to it through
 * reconfigureWithLastJob. The list view supplies the other jobs for the duplicate check and,
 * through its sheet, the document for the summary. forgetJob ends the connection and has to be
 * called before the list discards the row.
 */
#include "app/sheets/ExportSheetJobListViewTableViewCell.h"

#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetJobDelegateRelay.h"
#include "app/sheets/ExportSheetJobListView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/model/MNDocument.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

ExportSheetJobListViewTableViewCell::ExportSheetJobListViewTableViewCell(ExportSheetJobListView* listView, QWidget* parent)
    : QWidget(parent), m_exportSheetJobListView(listView)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    m_iconImageView = new QLabel(this);
    m_iconImageView->setFixedSize(32, 32);
    m_iconImageView->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_iconImageView);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_typeLabel = new QLabel(this);
    QFont bold = m_typeLabel->font();
    bold.setBold(true);
    m_typeLabel->setFont(bold);
    texts->addWidget(m_typeLabel);
    auto* pathRow = new QHBoxLayout;
    m_pathLabel = new QLabel(this);
    m_pathLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    // An explicit minimum lets the label shrink below the width of its text; otherwise a long path
    // would force the whole row to be that wide.
    m_pathLabel->setMinimumWidth(1);
    pathRow->addWidget(m_pathLabel, 1);
    m_pathButton = new QToolButton(this);
    m_pathButton->setObjectName("selectPath");
    m_pathButton->setText(QStringLiteral("…"));
    m_pathButton->setToolTip(QString::fromStdString(ExportSheet::localized("_ExportSheetJobListViewTableViewCell_SelectPath")));
    QObject::connect(m_pathButton, &QToolButton::clicked, this, [this] { selectPath(); });
    pathRow->addWidget(m_pathButton);
    texts->addLayout(pathRow);
    m_infoLabel = new QLabel(this);
    m_infoLabel->setMinimumWidth(1);
    texts->addWidget(m_infoLabel);
    layout->addLayout(texts, 1);
    // The relay calls a copy of its handler, which can outlive the row, so the handler holds a
    // guarded pointer that turns null with the widget. The end of an execution is left out because
    // it is no change of the settings shown here.
    QPointer<ExportSheetJobListViewTableViewCell> guard(this);
    m_relay = std::make_shared<ExportSheetJobDelegateRelay>([guard](MNBaseExportControllerJob&, ExportSheetJobDelegateRelay::Change change) {
        if (guard && change != ExportSheetJobDelegateRelay::Change::FinishedExecution)
            guard->reconfigureWithLastJob();
    });
}

// forgetJob leaves the relay usable for another job; forget also drops its handler, which is
// final.
ExportSheetJobListViewTableViewCell::~ExportSheetJobListViewTableViewCell()
{
    forgetJob();
    m_relay->forget();
}

// The relay is attached anew only for a different job. A refresh started by the job's own report
// therefore does not alter the job's delegates while it is calling them. A null job detaches the
// relay but leaves the texts as they were.
void ExportSheetJobListViewTableViewCell::configureWithJob(const std::shared_ptr<MNBaseExportControllerJob>& job)
{
    if (job != m_lastJob) {
        m_relay->detach();
        m_lastJob = job;
        m_relay->attachToJob(job);
    }
    if (!job)
        return;
    m_typeLabel->setText(QString::fromStdString(job->jobDisplayName().value_or("")));
    QFont small = font();
    // 85 percent of the widget's font size, but at least 7 points: 10 gives 8.5, while 8 would
    // give 6.8 and becomes 7. A font set in pixels reports -1 and also ends at 7.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() * 0.85));
    QFont smallBold = small;
    smallBold.setBold(true);
    const auto& url = job->urlToFinallySaveTo();
    // The duplicate warning takes the place of the path, which then remains readable in the tool
    // tip. Each branch sets text, font and tool tip, so nothing is left over from the state shown
    // before.
    if (url && job->urlToFinallySaveToIsDuplicateInAllJobs(m_exportSheetJobListView->currentJobs())) {
        m_pathLabel->setText(QString::fromStdString(ExportSheet::localized("_ExportSheetJobListViewTableViewCell_URLIsDuplicateLabel")));
        m_pathLabel->setFont(smallBold);
        m_pathLabel->setToolTip(QString::fromStdString(*url));
    } else if (url) {
        m_pathLabel->setText(QString::fromStdString(*url));
        m_pathLabel->setFont(small);
        m_pathLabel->setToolTip(QString::fromStdString(*url));
    } else {
        m_pathLabel->setText(QString::fromStdString(ExportSheet::localized("_ExportSheetJobListViewTableViewCell_NoPathSelectedLabel")));
        m_pathLabel->setFont(smallBold);
        m_pathLabel->setToolTip({});
    }
    const PlatformImage icon = job->jobPlatformIcon();
    if (!icon.isNull()) {
        // Scaled to fit the 32 by 32 label with its proportions kept: a 64 by 32 image becomes 32
        // by 16.
        QPixmap pixmap = QPixmap::fromImage(MNQtColor::qImage(icon.primaryImage()))
                             .scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_iconImageView->setPixmap(pixmap);
    } else {
        m_iconImageView->clear();
    }
    m_infoLabel->setFont(small);
    ExportSheet* sheet = m_exportSheetJobListView->exportSheet();
    // The summary depends on the document, so it stays empty while there is no sheet or the sheet
    // has no document.
    m_infoLabel->setText(sheet && sheet->document()
                             ? QString::fromStdString(job->infoStringForUserDisplayForDocument(*sheet->document()))
                             : QString());
}

void ExportSheetJobListViewTableViewCell::reconfigureWithLastJob()
{
    configureWithJob(m_lastJob);
}

void ExportSheetJobListViewTableViewCell::forgetJob()
{
    m_relay->detach();
    m_lastJob.reset();
}

// The completion handler holds the job and not the row, because a reload of the list may replace
// the row before the panel is answered. When no path comes back, the job keeps its location.
void ExportSheetJobListViewTableViewCell::selectPath()
{
    ExportSheet* sheet = m_exportSheetJobListView->exportSheet();
    if (!sheet || !m_lastJob)
        return;
    const auto job = m_lastJob;
    sheet->bringUpSaveSheetForJobWithInformativeStringWithCompletionHandler(
        job, std::nullopt, [job](const std::optional<std::string>& path) {
            // The job's report reconfigures the row that shows it.
            if (path)
                job->setUrlToFinallySaveTo(path);
        });
}
