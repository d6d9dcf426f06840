#pragma once

// What the style presets panel and presets lab tests share: a document window whose right column
// shows the presets panel (brought to the front by a click on its tab), objects added as the
// Insert menu adds them, the grid's cells found and clicked, and waits for the grid's previews.
// Header only, for the panels' and the sheets' test programs alike.

#include "tests/app/shell/AppShellTestSupport.h"

#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindow.h"
#include "app/panels/ContainerView.h"
#include "app/panels/ContainerViewContentViewSelectionView.h"
#include "app/panels/StylePresetsContentView.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/filters/MNStylePreset.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "app/mainwindow/MainWindowCanvasArea.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace presetstest {

inline bool pumpUntil(const std::function<bool()>& condition, double seconds = 10)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        apptest::AppShellTest::pump(0.02);
    }
    return condition();
}

inline std::vector<std::string> filterClassNames(const MNBaseObject& object)
{
    std::vector<std::string> names;
    for (const auto& filter : object.filterCollection()->filters())
        names.push_back(filter->objectClass().name());
    return names;
}

inline std::vector<std::string> filterClassNames(const MNStylePreset& preset)
{
    std::vector<std::string> names;
    for (const auto& filter : preset.filtersInApplicationOrder())
        names.push_back(filter->objectClass().name());
    return names;
}

// The person's folder emptied, so that each test starts from the built-in presets alone.
inline void removeUserPresets()
{
    std::error_code ignored;
    std::filesystem::remove_all(MNStylePreset::urlForUserSavedFilterPresets(), ignored);
    MNStylePreset::removeAllCachedFilterPresetsForFolder(MNStylePreset::kUserFolderName);
}

class PresetsWindowTest : public apptest::AppShellTest {
protected:
    void SetUp() override
    {
        apptest::AppShellTest::SetUp();
        removeUserPresets();
        SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences();
    }
    void TearDown() override
    {
        const auto open = MyDocumentController::sharedDocumentController().documents();
        for (const auto& document : open)
            document->close();
        pump();
        removeUserPresets();
        apptest::AppShellTest::TearDown();
    }

    MyDocument& newDocument(int width = 1200, int height = 800)
    {
        auto document = MyDocumentController::sharedDocumentController().newDocument();
        document->mainWindow()->resize(width, height);
        document->mainWindow()->show();
        pump(0.2);
        return *document;
    }
    static MainWindow& windowOf(MyDocument& document) { return *document.mainWindow(); }
    static std::shared_ptr<MNDocumentCanvasView> canvasViewOf(MyDocument& document)
    {
        return document.mainWindow()->documentCanvasView()->canvasView();
    }
    // Sends an Insert or Object menu command; the new object comes selected.
    static std::shared_ptr<MNBaseObject> insert(MyDocument& document, const char* selector)
    {
        EXPECT_TRUE(ApplicationResponderChain::sendAction(selector, windowOf(document).firstResponder())) << selector;
        pump(0.1);
        const auto selected = canvasViewOf(document)->selectedObjects();
        return selected.empty() ? nullptr : selected.back();
    }
    static void select(MyDocument& document, const MNBaseObjectList& objects)
    {
        canvasViewOf(document)->setSelectedObjects(objects);
        pump(0.05);
    }

    // The presets panel of the window, brought to the front of its container by a click on its tab.
    static StylePresetsContentView* showPresetsPanel(MyDocument& document)
    {
        MainWindow& window = windowOf(document);
        for (ContainerView* container : {window.rightTopContainerView(), window.rightBottomContainerView(),
                                         window.leftTopContainerView(), window.leftBottomContainerView()}) {
            if (!container)
                continue;
            const auto& panels = container->allContentViews();
            for (std::size_t i = 0; i < panels.size(); ++i) {
                auto* panel = dynamic_cast<StylePresetsContentView*>(panels[i]);
                if (!panel)
                    continue;
                if (container->currentFrontContentView() != panel) {
                    auto* tabs = container->selectionView();
                    EXPECT_TRUE(tabs) << "a container of several panels shows tabs";
                    if (!tabs)
                        return nullptr;
                    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(int(i)).center());
                    pump(0.1);
                }
                EXPECT_EQ(container->currentFrontContentView(), panel);
                return panel;
            }
        }
        ADD_FAILURE() << "no style presets panel in the window";
        return nullptr;
    }

    // Chooses the pop-up's entry of that title as a person does: opens the list, clicks the entry.
    static void chooseCategory(StylePresetsContentView& panel, const std::string& title)
    {
        QComboBox* popUp = panel.findChild<QComboBox*>("categoriesPopupButton");
        ASSERT_TRUE(popUp);
        const int index = popUp->findText(QString::fromStdString(title));
        ASSERT_GE(index, 0) << "no category " << title;
        popUp->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = popUp->view();
        const QRect item = list->visualRect(list->model()->index(index, popUp->modelColumn()));
        ASSERT_TRUE(item.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        pump(0.1);
    }

    // No batch running, and every cell in sight has its picture (cells far from sight wait for
    // scrolling).
    static bool gridIsSettled(ImageBrowserView& grid)
    {
        if (grid.isCurrentlyCheckingForMissingImages())
            return false;
        const QRect visible = grid.visibleRectToTestForRowsWithOutset(false);
        for (auto* view : grid.itemViews())
            if (auto* cell = dynamic_cast<ImageBrowserItemView*>(view))
                if (view->frame().intersects(visible) && cell->thumbnailItem()->imageRef().isNull())
                    return false;
        return true;
    }

    // The thumbnails of the grid in order (headings left out).
    static std::vector<std::shared_ptr<ImageBrowserItem>> cells(ImageBrowserView& grid)
    {
        std::vector<std::shared_ptr<ImageBrowserItem>> found;
        for (const auto& item : grid.items())
            if (auto cell = std::dynamic_pointer_cast<ImageBrowserItem>(item))
                found.push_back(cell);
        return found;
    }
    static std::shared_ptr<MNStylePreset> presetOf(const std::shared_ptr<ImageBrowserItem>& cell)
    {
        return cell ? cell->representedObject().objectAs<MNStylePreset>() : nullptr;
    }
    // The view of the cell, scrolled into sight.
    static ImageBrowserItemView* viewOfCell(ImageBrowserView& grid, const std::shared_ptr<ImageBrowserItem>& cell)
    {
        grid.scrollItemToVisible(cell.get());
        pump(0.05);
        return dynamic_cast<ImageBrowserItemView*>(grid.itemViewForItem(cell.get()));
    }
    static void clickCell(ImageBrowserView& grid, const std::shared_ptr<ImageBrowserItem>& cell,
                          Qt::MouseButton button = Qt::LeftButton)
    {
        ImageBrowserItemView* view = viewOfCell(grid, cell);
        ASSERT_TRUE(view);
        QTest::mousePress(view, button, Qt::NoModifier, view->rect().center());
        QTest::mouseRelease(view, button, Qt::NoModifier, view->rect().center());
        pump(0.05);
    }
    // The first cell of the grid whose preset is named by the file identifier, or null.
    static std::shared_ptr<ImageBrowserItem> cellOfPreset(ImageBrowserView& grid, const MNStylePreset& preset)
    {
        for (const auto& cell : cells(grid))
            if (presetOf(cell) && presetOf(cell)->fileIdentifier() == preset.fileIdentifier())
                return cell;
        return nullptr;
    }
};

} // namespace presetstest
