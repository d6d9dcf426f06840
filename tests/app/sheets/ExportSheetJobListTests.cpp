// The batch list: adding from the pull-down, removing, the selection, and each row's location
// warnings.

#include "ExportSheetTestSupport.h"

#include <QLabel>

// Works on the batch sheet's job list with real clicks and pull-down choices, and compares the
// list, its rows and the stored jobs. The helper puts a list of jobs into the document's container
// under the batch mode and then opens the sheet, which shows those jobs. From there the list owns
// the selection, the configuration view follows it, and the rows show each job's location or a
// warning.
class ExportSheetJobListTest : public ExportSheetTest {
protected:
    std::shared_ptr<ExportSheet> openBatch(MyDocument& document, ExportSheetJobListView::JobList jobs)
    {
        // The jobs must be stored before the sheet opens, because it takes its list from the
        // container.
        document.document()->exportControllerJobContainer()->setJobsForMode(jobs, MNExportController::kModeBatch);
        return openSheet(document, "batchExport:");
    }
};

TEST_F(ExportSheetJobListTest, RemovingWithoutSelectionChangesNothingAndRemovingSelectsTheFirstLeft)
{
    auto document = newDocument();
    auto a = pngJob(), b = pngJob(), c = pngJob();
    auto sheet = openBatch(*document, {a, b, c});
    ASSERT_TRUE(sheet);
    auto* list = sheet->jobListView();
    EXPECT_EQ(list->currentSelectedJob(), a) << "the first job is selected";

    list->jobListTableView()->clearSelection();
    pump();
    EXPECT_EQ(list->currentSelectedJob(), nullptr);
    EXPECT_FALSE(list->removeJobButton()->isEnabled());
    // The disabled button would ignore a click, so its action is called directly. It must leave
    // the list alone when nothing is selected.
    list->removeButton();
    EXPECT_EQ(list->currentJobs().size(), 3u);

    // A real click on the third row selects it; removing it selects the first.
    QListWidget* table = list->jobListTableView();
    const QRect third = table->visualItemRect(table->item(2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, third.center());
    pump();
    EXPECT_EQ(list->currentSelectedJob(), c);
    // The settings area has to follow the selection, or later edits would go into a job other than
    // the one marked in the list.
    EXPECT_EQ(sheet->jobConfigurationView()->job(), c);
    click(list->removeJobButton());
    EXPECT_EQ(list->currentJobs(), (ExportSheetJobListView::JobList{a, b}));
    // Removing c selects a, the first row, and not b, the neighbour of the removed row.
    EXPECT_EQ(list->currentSelectedJob(), a);
    EXPECT_TRUE(list->removeJobButton()->isEnabled());
}

TEST_F(ExportSheetJobListTest, ThePullDownAddsOneJobPerFormatAndItsTitleAddsNothing)
{
    auto document = newDocument();
    auto sheet = openBatch(*document, {});
    ASSERT_TRUE(sheet);
    auto* list = sheet->jobListView();
    QComboBox* popup = list->addJobPopupButton();
    const auto classes = MNExportController::allAvailableExportJobClassesToAddToBatchJob();
    // Entry 0 is the title, so the entry at index n belongs to classes[n - 1].
    ASSERT_EQ(popup->count(), int(classes.size()) + 1);
    list->addPopupButton(0);
    EXPECT_TRUE(list->currentJobs().empty());
    for (int index = 1; index < popup->count(); ++index) {
        chooseInPopup(popup, index);
        // The list began empty, so after entry n it holds n jobs. The ASSERT also protects back()
        // below from an empty list.
        ASSERT_EQ(list->currentJobs().size(), std::size_t(index));
        EXPECT_TRUE(list->currentJobs().back()->isKindOfClass(classes[std::size_t(index - 1)]->name()));
        EXPECT_EQ(list->currentSelectedJob(), list->currentJobs().back());
    }
}

TEST_F(ExportSheetJobListTest, RowsWarnInBoldAboutAMissingOrSharedLocation)
{
    auto document = newDocument();
    const std::string shared = pathInFolder("same.png");
    auto a = pngJob(shared), b = pngJob(pathInFolder("other.png"));
    auto sheet = openBatch(*document, {a, b});
    ASSERT_TRUE(sheet);
    auto* list = sheet->jobListView();
    EXPECT_EQ(list->cellForRow(1)->pathLabel()->text().toStdString(), pathInFolder("other.png"));
    EXPECT_FALSE(list->cellForRow(1)->pathLabel()->font().bold());

    // Changing b refreshes only the row of b. The row of a shares the location from now on but
    // keeps its plain path until a reload.
    b->setUrlToFinallySaveTo(shared);
    pump();
    EXPECT_EQ(list->cellForRow(1)->pathLabel()->text(), "Another job writes the same file");
    EXPECT_TRUE(list->cellForRow(1)->pathLabel()->font().bold());
    EXPECT_EQ(list->cellForRow(0)->pathLabel()->text().toStdString(), shared) << "the other row follows at its next change";

    // Adding a job reloads the list, so the first row now catches up with its warning too.
    chooseInPopup(list->addJobPopupButton(), 1);
    ExportSheetJobListViewTableViewCell* added = list->cellForRow(2);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->pathLabel()->text(), "No location chosen");
    EXPECT_TRUE(added->pathLabel()->font().bold());
    EXPECT_EQ(list->cellForRow(0)->pathLabel()->text(), "Another job writes the same file") << "a reload shows it";

    // The row's button chooses the location.
    chooseFiles({{pathInFolder("new")}});
    // The answer for the file dialog was queued before this click. The chosen name has no
    // extension, yet the stored location ends in .png.
    click(added->pathButton());
    pump();
    EXPECT_EQ(list->currentJobs()[2]->urlToFinallySaveTo(), pathInFolder("new.png"));
    EXPECT_EQ(list->cellForRow(2)->pathLabel()->text().toStdString(), pathInFolder("new.png"));
}

TEST_F(ExportSheetJobListTest, ReopeningTheSheetShowsThePreviousJobsSettingsAndLocations)
{
    auto document = newDocument();
    auto sheet = openBatch(*document, {});
    ASSERT_TRUE(sheet);
    chooseInPopup(sheet->jobListView()->addJobPopupButton(), 1);
    chooseInPopup(sheet->jobListView()->addJobPopupButton(), 2);
    auto first = sheet->jobListView()->currentJobs()[0];
    first->setUrlToFinallySaveTo(pathInFolder("first.png"));
    first->setBackgroundColorMode(0);
    // Cancel drops the export but not the jobs: the document keeps them for the next time the
    // sheet opens.
    click(sheet->exportCancelButton());

    sheet = openSheet(*document, "batchExport:");
    ASSERT_TRUE(sheet);
    const auto& jobs = sheet->jobListView()->currentJobs();
    ASSERT_EQ(jobs.size(), 2u);
    // The comparison is between pointers, so the reopened sheet must hold the very same job object
    // and not an equal copy.
    EXPECT_EQ(jobs[0], first);
    EXPECT_EQ(jobs[0]->urlToFinallySaveTo(), pathInFolder("first.png"));
    EXPECT_EQ(jobs[0]->backgroundColorMode(), 0);
    EXPECT_EQ(sheet->jobListView()->cellForRow(0)->pathLabel()->text().toStdString(), pathInFolder("first.png"));
}
