#pragma once

// A document window with the export sheet over it, driven by real clicks and keys: the fixture
// of the export sheet's tests. Animations are off so screens change at once; the save panel
// and the alerts are answered by the shell fixture's chooser and answerer.

#include "tests/app/shell/DocumentCommandsTestSupport.h"

#include "app/shell/ApplicationMenu.h"
#include "app/sheets/ExportSheet.h"
#include "app/sheets/ExportSheetJobConfigurationView.h"
#include "app/sheets/ExportSheetJobConfigurationViewBaseView.h"
#include "app/sheets/ExportSheetJobListView.h"
#include "app/sheets/ExportSheetJobListViewTableViewCell.h"
#include "app/sheets/ExportSheetPreviewView.h"
#include "app/sheets/ExportSheetPreviewViewBaseTypeView.h"
#include "app/sheets/ExportSheetSelectExportModeCollectionViewItem.h"
#include "app/color/ColorPickerControlView.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HVImageHelper.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNExportController.h"
#include "core/io/MNExportControllerJobContainer.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <chrono>
#include <functional>

class ExportSheetTest : public DocumentCommands {
protected:
    void SetUp() override
    {
        DocumentCommands::SetUp();
        MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
        ExportSheet::setFolderOpenerForTesting([this](const std::string& folderURL) {
            m_openedFolders.push_back(folderURL);
            return true;
        });
    }
    void TearDown() override
    {
        ExportSheet::setFolderOpenerForTesting(nullptr);
        // A copy: closing a document takes it out of the controller's list.
        const auto documents = MyDocumentController::sharedDocumentController().documents();
        // A preview render left running finishes on a worker after its sheet is gone; one still
        // running when the test process exits crashed it during static destruction.
        for (const auto& document : documents)
            if (auto sheet = document->exportSheet())
                pumpUntil([&] {
                    auto* preview = sheet->previewView();
                    auto* view = preview ? preview->currentTypeView() : nullptr;
                    return !view || !view->isRendering();
                });
        for (const auto& document : documents)
            if (auto sheet = document->exportSheet())
                sheet->close();
        pump();
        for (const auto& document : documents)
            document->close();
        pump();
        MNPreferenceController::userDefaults().removeObjectForKey(MondrelCorePreference_AnimateGUI);
        DocumentCommands::TearDown();
    }

    // Opens the menu where it is and clicks the entry of the selector.
    static void clickMenuEntry(QMenu* menu, const std::string& selector)
    {
        ASSERT_TRUE(menu);
        menu->popup(QPoint(10, 10));
        pump();
        QAction* target = nullptr;
        for (QAction* action : menu->actions())
            if (action->objectName().toStdString() == selector)
                target = action;
        ASSERT_TRUE(target) << selector;
        ASSERT_TRUE(target->isVisible() && target->isEnabled()) << selector;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
        pump();
    }
    static QMenu* fileExportMenu(MyDocument& document)
    {
        return ApplicationMenu::findMenu(*document.mainWindow()->menuBar(), "Export");
    }
    // Opens the pop-up and picks its entry with the keys, as a person can.
    static void chooseInPopup(QComboBox* popup, int index)
    {
        ASSERT_TRUE(popup);
        ASSERT_TRUE(index >= 0 && index < popup->count());
        popup->showPopup();
        pump();
        QAbstractItemView* view = popup->view();
        ASSERT_TRUE(view && view->isVisible());
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        pump();
    }
    static void typeInto(QLineEdit* field, const QString& text)
    {
        ASSERT_TRUE(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        pump();
    }
    template <class T>
    static T* findIn(QWidget* root, const char* name)
    {
        return root ? root->findChild<T*>(name) : nullptr;
    }

    std::shared_ptr<ExportSheet> openSheet(MyDocument& document, const std::string& selector)
    {
        clickMenuEntry(fileExportMenu(document), selector);
        auto sheet = document.exportSheet();
        EXPECT_TRUE(sheet && sheet->isOpen()) << selector;
        return sheet;
    }
    // A red and a blue square on a 400 x 300 canvas.
    static void addColouredShapes(MyDocument& document)
    {
        canvas(document).setSize(platform::Size(400, 300));
        const std::pair<platform::Rect, platform::Color> shapes[] = {
            {platform::Rect(40, 40, 160, 160), platform::Color::rgb(0.9, 0.1, 0.1, 1)},
            {platform::Rect(200, 100, 160, 160), platform::Color::rgb(0.1, 0.3, 0.9, 1)}};
        for (const auto& [frame, colour] : shapes) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document.activeObjectsContainer(), std::nullopt);
            rect->setMaskTransform(platform::transformConcat(platform::transformMakeScale(frame.size.width, frame.size.height),
                                                             platform::transformMakeTranslation(frame.origin.x, frame.origin.y)));
            canvas(document).addObject(rect);
            auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
            fill->setColor(colour);
        }
    }
    static std::shared_ptr<MNPNGExportControllerJob> pngJob(const std::optional<std::string>& path = std::nullopt)
    {
        auto job = MNPNGExportControllerJob::create();
        job->setUrlToFinallySaveTo(path);
        return job;
    }

    static void storeJobs(MyDocument& document, ExportSheetJobListView::JobList jobs, std::int32_t mode)
    {
        document.document()->exportControllerJobContainer()->setJobsForMode(std::move(jobs), mode);
    }

    // The folders "Show in File Manager" opened, as file URLs.
    std::vector<std::string> m_openedFolders;
};
