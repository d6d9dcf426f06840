// The presets lab over a document window: how it opens (Object menu, the panel's lab button, the
// canvas menu), choosing presets, a colour changed in its strip reaching the objects, the
// person's presets and Delete, applying to several objects as one step, and its layout.

#include "tests/app/panels/StylePresetsTestSupport.h"
#include "tests/app/shell/SheetTestSupport.h"
#include "tests/app/color/ColorPickerTestSupport.h"

#include "app/color/ColorPickerWidget.h"
#include "app/color/ObjectsContainerColorsAdjustView.h"
#include "app/panels/ButtonBarItemView.h"
#include "app/panels/PlaceholderView.h"
#include "app/panels/StylePresetsContentViewPresetCategoryView.h"
#include "app/shell/ApplicationMenu.h"
#include "app/sheets/PresetsLabSheet.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>

#include <cstdlib>

namespace presetstest {
namespace {

// Drives the presets lab the way a person does: each test makes a document window, inserts
// objects, opens the sheet through a menu action or button, and reads the result back from the
// widgets and from the objects' filters. The fixture's helpers pump the event loop between an
// input and its check, since opening, closing and layout finish in later events. The sheet is
// found over its window as a raw pointer, so a test that closes it with Apply and still queries it
// first takes a shared pointer. Edits stay on the preview's object until Apply carries them to the
// document's objects.
constexpr const char* kGold = "294B2E93-BFA7-4D9B-8E2D-ACC8269724EC-13510-00000CA5421533FB";

class PresetsLab : public PresetsWindowTest {
protected:
    // Open floating widgets are reached through a static list, not through one window. They are
    // closed before the base class takes down its own state, so that a picker left behind by one
    // test cannot be found by the next one's search.
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        PresetsWindowTest::TearDown();
    }

    // Object > Effect Presets…, as the menu bar sends it.
    PresetsLabSheet* openFromObjectMenu(MyDocument& document)
    {
        QAction* item = ApplicationMenu::findItem(*windowOf(document).menuBar(), "filterPresets:");
        EXPECT_TRUE(item);
        // ASSERT_TRUE cannot be used in a function that returns a value. The failure is recorded
        // above, and the null returned makes the caller's own ASSERT_TRUE stop the test.
        if (!item)
            return nullptr;
        EXPECT_EQ(item->text().toStdString(), "Effect Presets\u2026");
        QMenu* object = ApplicationMenu::findMenu(*windowOf(document).menuBar(), "Object");
        // The menu validates its items as it opens.
        emit object->aboutToShow();
        EXPECT_TRUE(item->isEnabled());
        emit object->aboutToHide();
        // Qt ignores trigger() on an action that has been disabled, so the validation brought on
        // by aboutToShow has to come first.
        item->trigger();
        pump(0.2);
        auto* sheet = sheettest::openSheetOver<PresetsLabSheet>(windowOf(document));
        // The grid goes on settling after the sheet is shown. Callers click cells straight away,
        // so the wait belongs here rather than in each test.
        if (sheet)
            pumpUntil([sheet] { return gridIsSettled(*sheet->presetsBrowserView()); });
        return sheet;
    }
    // Finds the first cell whose preset has this file identifier, with or without the preset
    // extension. The bare name in kGold matches "name" as well as "name" plus the extension, and a
    // file name taken from a saved path, extension included, matches through the second
    // comparison. Gives null when no cell fits.
    static std::shared_ptr<ImageBrowserItem> cellWithFile(PresetsLabSheet& sheet, const std::string& file)
    {
        for (const auto& cell : cells(*sheet.presetsBrowserView()))
            if (presetOf(cell)->fileIdentifier() == file + "." + MNStylePreset::kFileExtension || presetOf(cell)->fileIdentifier() == file)
                return cell;
        return nullptr;
    }
    // The preview's only object.
    static std::shared_ptr<MNBaseObject> previewObject(PresetsLabSheet& sheet)
    {
        const auto& container = sheet.objectsContainerForPreviewCanvasView();
        // Null covers both a missing container and an empty one, so a test asserts on the result
        // before it relies on a preset being shown.
        return container && !container->objects().empty() ? container->objects().front() : nullptr;
    }
    // Gives the first plain colour fill in filter order, or null if the object has none. The
    // shared pointer keeps the filter alive after the preview has moved on to another object,
    // which lets a test compare an old fill with a new one.
    static std::shared_ptr<MNFillWithColorFilter> colourFillOf(const MNBaseObject& object)
    {
        for (const auto& filter : object.filterCollection()->filters())
            if (auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
                return fill;
        return nullptr;
    }
    // A click on the strip's first swatch opens the picker; the colour is typed into its red,
    // green and blue numbers, as a person types it.
    static void changeFirstColourInStrip(PresetsLabSheet& sheet, const QColor& colour)
    {
        ObjectsContainerColorsAdjustView* strip = sheet.objectsContainerForPreviewColorAdjustView();
        // A failed ASSERT leaves only this helper and the calling test runs on, so callers check
        // the resulting colour themselves.
        ASSERT_TRUE(strip);
        ASSERT_FALSE(strip->shownColors().empty());
        QWidget* swatch = strip->colorViews().front();
        QTest::mouseClick(swatch, Qt::LeftButton, Qt::NoModifier, swatch->rect().center());
        pump(0.1);
        // The picker is looked up in the static list of open widgets because the click returns
        // nothing. The shared pointer holds it through typing and close().
        std::shared_ptr<ColorPickerWidget> picker;
        for (const auto& widget : BaseFloatingWidget::currentlyOpenWidgets())
            if (auto open = std::dynamic_pointer_cast<ColorPickerWidget>(widget))
                picker = open;
        ASSERT_TRUE(picker) << "a click on a swatch opens the picker";
        colorpickertest::typeColourIntoPicker(picker.get(), colour);
        pump(0.05);
        picker->close();
        pump(0.1);
    }
    // Components run from 0 to 1 in the order red, green, blue. A typed green of 200 is therefore
    // expected at index 1 as 200 / 255, about 0.784.
    static std::array<double, 3> rgbOf(const MNFillWithColorFilter& fill)
    {
        const auto& color = fill.colorHandle()->color();
        return {color->r(), color->g(), color->b()};
    }
    void savePicture(const QImage& image, const char* name)
    {
        const char* directory = mondrel::test::keptPicturesFolder();
        // Without a folder for kept pictures, the picture goes into the fixture's own folder.
        const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }
};

TEST_F(PresetsLab, TheObjectMenuOpensItOnAPlaceholderWithApplyOffAndNoDelete)
{
    MyDocument& document = newDocument();
    QAction* item = ApplicationMenu::findItem(*windowOf(document).menuBar(), "filterPresets:");
    ASSERT_TRUE(item);
    QMenu* object = ApplicationMenu::findMenu(*windowOf(document).menuBar(), "Object");
    emit object->aboutToShow();
    EXPECT_FALSE(item->isEnabled()) << "nothing selected";
    emit object->aboutToHide();

    // Inserted only after the disabled check above. No select call follows, yet openFromObjectMenu
    // expects the item to be enabled, so the insert is relied on to leave the star selected.
    insert(document, "addStar:");
    PresetsLabSheet* sheet = openFromObjectMenu(document);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->currentlySelectedPreset());
    ASSERT_TRUE(sheet->presetPreviewCanvasViewPlaceholder());
    EXPECT_EQ(sheet->presetPreviewCanvasViewPlaceholder()->message(),
              platform::Bundle::named("app")->localizedStringForKey("_PresetsLabSheet_NoPresetSelectedPlaceholder"));
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    EXPECT_FALSE(sheet->deleteUserPresetButton()->isVisible());
    EXPECT_FALSE(sheet->presetPreviewCanvasView()->isUserEditable());
    EXPECT_FALSE(sheet->presetPreviewCanvasView()->isUserZoomable());
    // The person's empty category gives no heading; every other heading has presets after it.
    const auto& items = sheet->presetsBrowserView()->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (auto heading = std::dynamic_pointer_cast<ImageBrowserGroupItem>(items[i])) {
            EXPECT_NE(heading->groupTitle(), MNStylePreset::localizedNameForCategoryKey(MNStylePreset::kUserFolderName));
            // Guards the items[i + 1] below, and also fails the test if a heading is the last item
            // with nothing under it.
            ASSERT_LT(i + 1, items.size());
            EXPECT_TRUE(std::dynamic_pointer_cast<ImageBrowserItem>(items[i + 1]));
        }
    }
    sheet->closeSheet();
}

TEST_F(PresetsLab, AColourChangedInTheStripReachesTheObjectsAndAnotherChoiceStartsAfresh)
{
    MyDocument& document = newDocument();
    const auto star = insert(document, "addStar:");
    PresetsLabSheet* sheet = openFromObjectMenu(document);
    ASSERT_TRUE(sheet);
    // A preset with a plain colour fill.
    std::shared_ptr<ImageBrowserItem> chosen;
    for (const auto& cell : cells(*sheet->presetsBrowserView()))
        if (presetOf(cell)->categoryName() == "Shadows") {
            chosen = cell;
            break;
        }
    ASSERT_TRUE(chosen);
    clickCell(*sheet->presetsBrowserView(), chosen);
    EXPECT_EQ(sheet->currentlySelectedPreset(), presetOf(chosen));
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    EXPECT_FALSE(sheet->deleteUserPresetButton()->isVisible()) << "a built-in preset cannot be deleted";
    EXPECT_FALSE(sheet->presetPreviewCanvasViewPlaceholder());
    ASSERT_TRUE(previewObject(*sheet));
    EXPECT_NE(previewObject(*sheet), star);
    pump(0.3);
    savePicture(sheettest::windowWithFloatingWindows(windowOf(document), {sheet->sheet()}), "presets-lab-before.png");

    changeFirstColourInStrip(*sheet, QColor(20, 200, 60));
    const auto fill = colourFillOf(*previewObject(*sheet));
    ASSERT_TRUE(fill);
    EXPECT_NEAR(rgbOf(*fill)[1], 200 / 255.0, 0.01) << "the preview's copy took the colour";
    // The star must have no colour fill at all here, not merely one of another colour. The fill
    // found on it after Apply can then only have come from the sheet.
    EXPECT_FALSE(colourFillOf(*star)) << "the document is untouched until Apply";
    pump(0.3);
    savePicture(sheettest::windowWithFloatingWindows(windowOf(document), {sheet->sheet()}), "presets-lab-strip.png");

    // Another preset and back: the change is gone.
    const auto other = cells(*sheet->presetsBrowserView()).front();
    clickCell(*sheet->presetsBrowserView(), other);
    clickCell(*sheet->presetsBrowserView(), chosen);
    ASSERT_TRUE(colourFillOf(*previewObject(*sheet)));
    // fill still points to the filter recoloured earlier, with green near 0.784, while the other
    // side is read from the newly built preview. The comparison relies on the preset's own green
    // being a different value.
    EXPECT_NE(rgbOf(*colourFillOf(*previewObject(*sheet)))[1], rgbOf(*fill)[1]);

    // Choosing the preset again dropped the first change, so the colour is typed once more for
    // Apply to have something to carry over.
    changeFirstColourInStrip(*sheet, QColor(20, 200, 60));
    // Closing lets go of the sheet at the end of the event pass; the test keeps it to ask it.
    const auto keep = sheet->shared_from_this();
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton, Qt::NoModifier, sheet->applyButton()->rect().center());
    pump(0.1);
    EXPECT_FALSE(sheet->isOpen());
    const auto applied = colourFillOf(*star);
    ASSERT_TRUE(applied);
    EXPECT_NEAR(rgbOf(*applied)[1], 200 / 255.0, 0.01);
    // Recolouring changes a value inside a filter, not the list of filters, so the star's filter
    // classes still match the untouched preset.
    EXPECT_EQ(filterClassNames(*star), filterClassNames(*presetOf(chosen)));
}

TEST_F(PresetsLab, ApplyGivesEveryObjectTheFirstObjectsPreviewAsOneStep)
{
    MyDocument& document = newDocument();
    const auto star = insert(document, "addStar:");
    const auto rect = insert(document, "addRect:");
    const auto ellipse = insert(document, "addEllipse:");
    const MNBaseObjectList all{star, rect, ellipse};
    select(document, all);
    PresetsLabSheet* sheet = openFromObjectMenu(document);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectsToApplyTo(), all);
    const auto gold = cellWithFile(*sheet, kGold);
    ASSERT_TRUE(gold);
    clickCell(*sheet->presetsBrowserView(), gold);
    // Taken while the sheet is open, because the preview's object is reached through the sheet
    // that the Return key is about to close.
    const auto expected = filterClassNames(*previewObject(*sheet));
    // Closing lets go of the sheet at the end of the event pass; the test keeps it to ask it.
    const auto keep = sheet->shared_from_this();
    // Return presses Apply.
    QTest::keyClick(sheet->sheet(), Qt::Key_Return);
    pump(0.1);
    EXPECT_FALSE(sheet->isOpen());
    for (const auto& object : all)
        EXPECT_EQ(filterClassNames(*object), expected) << object->className();
    const auto undo = document.document()->undoManager();
    // One undo() has to change all three objects. Had Apply registered a step for each object, two
    // of them would still have the expected filters in the loop below.
    undo->undo();
    pump();
    for (const auto& object : all)
        EXPECT_TRUE(filterClassNames(*object).empty() || filterClassNames(*object) != expected) << object->className();
}

TEST_F(PresetsLab, DeletingTheChosenPresetOfThePersonsOwnReturnsThePlaceholder)
{
    MyDocument& document = newDocument();
    const auto star = insert(document, "addStar:");
    // The person's preset is made by saving a copy of a built-in one. This happens before the
    // sheet opens, so the grid already holds it when it is searched.
    auto mine = MNStylePreset::presetWithFileNameAndCategoryName(kGold, "Complex");
    ASSERT_TRUE(mine);
    const auto path = MNStylePreset::saveFilterPresetToUserPresets(*mine);
    ASSERT_TRUE(path);
    PresetsLabSheet* sheet = openFromObjectMenu(document);
    ASSERT_TRUE(sheet);
    const auto cell = cellWithFile(*sheet, std::filesystem::path(*path).filename().string());
    ASSERT_TRUE(cell);
    EXPECT_TRUE(presetOf(cell)->isUserPreset());
    clickCell(*sheet->presetsBrowserView(), cell);
    EXPECT_TRUE(sheet->deleteUserPresetButton()->isVisible());
    // At least one cell was found above, so before - 1 cannot wrap round below zero.
    const std::size_t before = cells(*sheet->presetsBrowserView()).size();
    QTest::mouseClick(sheet->deleteUserPresetButton(), Qt::LeftButton, Qt::NoModifier,
                      sheet->deleteUserPresetButton()->rect().center());
    pump(0.1);
    EXPECT_FALSE(std::filesystem::exists(*path));
    EXPECT_EQ(cells(*sheet->presetsBrowserView()).size(), before - 1);
    EXPECT_FALSE(cellWithFile(*sheet, std::filesystem::path(*path).filename().string()));
    EXPECT_FALSE(sheet->currentlySelectedPreset());
    EXPECT_TRUE(sheet->presetPreviewCanvasViewPlaceholder());
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    EXPECT_FALSE(sheet->deleteUserPresetButton()->isVisible());
    (void)star;
    sheet->closeSheet();
}

TEST_F(PresetsLab, ResizingKeepsTheGridAtHalfTheWidthAndRefitsThePreview)
{
    MyDocument& document = newDocument(1300, 900);
    insert(document, "addStar:");
    PresetsLabSheet* sheet = openFromObjectMenu(document);
    ASSERT_TRUE(sheet);
    // A preset has to be chosen first: the colour strip checked in the loop belongs to a shown
    // preview.
    clickCell(*sheet->presetsBrowserView(), cells(*sheet->presetsBrowserView()).front());
    for (const QSize size : {QSize(900, 600), QSize(1200, 760)}) {
        sheet->contentView()->resize(size);
        pump(0.05);
        // Read back from the view rather than taken from size, so the expected figures follow the
        // width it really has.
        const int w = sheet->contentView()->width();
        // At a width of 900, half is 450: the grid takes x 0 to 448, the separator stands at 449
        // and the preview starts at 450.
        const int half = w / 2;
        EXPECT_EQ(sheet->presetsBrowserViewScrollView()->geometry(), QRect(0, 0, half - 1, sheet->contentView()->height()));
        EXPECT_EQ(sheet->presetPreviewCanvasViewContainerView()->geometry(),
                  QRect(w - half, 0, w - half, sheet->contentView()->height() - PresetsLabSheet::kButtonBandHeight));
        EXPECT_EQ(sheet->presetsBrowserSeparatorView()->geometry().x(), half - 1);
        EXPECT_EQ(sheet->deleteUserPresetButton()->x(), half + 16);
        // The strip along the top, the canvas under it over the rest.
        const auto* strip = sheet->objectsContainerForPreviewColorAdjustView();
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->geometry().top(), 0);
        EXPECT_EQ(sheet->presetPreviewCanvasViewWidget()->geometry().top(), strip->height());
        // QRect::bottom() is top + height - 1, so one is added to get the edge that should meet
        // the container's height.
        EXPECT_EQ(sheet->presetPreviewCanvasViewWidget()->geometry().bottom() + 1,
                  sheet->presetPreviewCanvasViewContainerView()->height());
    }
    sheet->closeSheet();
}

TEST_F(PresetsLab, ThePanelsLabButtonAndTheCanvasMenuOpenIt)
{
    MyDocument& document = newDocument();
    const auto star = insert(document, "addStar:");
    StylePresetsContentView* panel = showPresetsPanel(document);
    ASSERT_TRUE(panel);
    auto* bar = panel->presetCategoryView();
    ButtonBarItemView* labButton = nullptr;
    for (const auto& item : bar->items())
        if (item->identifier() == "presetsLabButton")
            labButton = bar->findViewForItem(item);
    ASSERT_TRUE(labButton);
    QTest::mouseClick(labButton, Qt::LeftButton, Qt::NoModifier, labButton->rect().center());
    pump(0.2);
    auto* sheet = sheettest::openSheetOver<PresetsLabSheet>(windowOf(document));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectsToApplyTo(), MNBaseObjectList{star});
    sheet->closeSheet();
    // The first sheet must be gone before the second way in is tried, or the later lookup could
    // find the old one.
    pump(0.1);

    // The canvas menu offers "Effect Presets…" now that the lab exists.
    QMenu* offered = nullptr;
    // The presenter receives the menu in place of a popup, so the action can be triggered without
    // anyone choosing it. The right action is recognised by object name, not by its visible text.
    MNDocumentCanvasViewWidget::setMenuPresenterForTesting([&offered](QMenu& menu, const QPoint&) {
        for (QAction* action : menu.actions())
            if (action->objectName() == "applyEffectPreset") {
                offered = &menu;
                action->trigger();
            }
    });
    auto* area = windowOf(document).documentCanvasView();
    QWidget* canvasWidget = area->canvasWidget();
    ASSERT_TRUE(canvasWidget);
    const platform::Rect frame = star->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(document.activeObjectsContainer());
    ASSERT_TRUE(layer);
    const platform::Point centre =
        layer->convertObjectSpacePointToView(platform::Point(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2));
    // The canvas view counts y upwards from the bottom and Qt counts it downwards from the top. In
    // a widget 600 high, a view y of 200 becomes 400.
    const QPoint at(int(centre.x), canvasWidget->height() - int(centre.y));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvasWidget->mapToGlobal(at));
    QApplication::sendEvent(canvasWidget, &event);
    pump(0.2);
    // The presenter is shared by all canvas widgets and captures offered by reference, so it is
    // cleared before that local goes out of scope.
    MNDocumentCanvasViewWidget::setMenuPresenterForTesting({});
    // Only tested for null: the menu it points to may already have been destroyed, so it must not
    // be dereferenced here.
    EXPECT_TRUE(offered);
    sheet = sheettest::sheetShownOver<PresetsLabSheet>(windowOf(document), true);
    ASSERT_TRUE(sheet);
    sheet->closeSheet();
}

} // namespace
} // namespace presetstest
