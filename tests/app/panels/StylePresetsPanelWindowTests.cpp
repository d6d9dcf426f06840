// The style presets panel in a document window: the main road (a star made glass in one click),
// what it previews on, how its grid is shaped, which category it shows as the selection changes,
// its headings, coalesced rebuilds, the person's presets and their menu, and applying.

#include "tests/app/panels/StylePresetsTestSupport.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/panels/PlaceholderView.h"
#include "app/panels/StylePresetsContentViewPresetCategoryView.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"

#include <QMenu>
#include <QPointer>
#include <QScrollArea>

#include <cstdlib>
#include <filesystem>

namespace presetstest {
namespace {

// Gives the windowed tests their shared helpers: a panel whose grid has finished loading, the
// headings read back out of a grid, and a picture of a widget on disk. A typical test makes a
// document, inserts or selects objects, shows the panel and then compares its categories, preview
// object and cells with the selection. Work the panel puts off runs only while events are pumped,
// so the place of a pump between an action and its check matters.
class StylePresetsPanel : public PresetsWindowTest {
protected:
    // Returns null when the panel could not be shown, so callers assert the result before using
    // it. Otherwise it pumps events until the grid reports itself settled, which lets a caller
    // take cells straight away.
    StylePresetsContentView* panelWithSettledGrid(MyDocument& document)
    {
        auto* panel = showPresetsPanel(document);
        if (panel)
            pumpUntil([panel] { return gridIsSettled(*panel->presetsBrowserView()); });
        return panel;
    }
    // Picks the group items out of the grid's item list and keeps their order. A heading without a
    // title is returned as an empty string instead of being dropped, so the number of strings
    // equals the number of headings.
    static std::vector<std::string> headings(ImageBrowserView& grid)
    {
        std::vector<std::string> titles;
        for (const auto& item : grid.items())
            if (auto heading = std::dynamic_pointer_cast<ImageBrowserGroupItem>(item))
                titles.push_back(heading->groupTitle().value_or(""));
        return titles;
    }
    // Writes into the kept pictures folder when one is given and otherwise into the test's own
    // folder. A picture that can't be saved is reported with its path, but the test goes on.
    void savePicture(QWidget& widget, const char* name)
    {
        const char* directory = mondrel::test::keptPicturesFolder();
        const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
        EXPECT_TRUE(widget.grab().toImage().save(QString::fromStdString(path))) << path;
    }
};

TEST_F(StylePresetsPanel, TheMainRoadMakesAStarGlassInOneClickAndOneUndoStep)
{
    MyDocument& document = newDocument();
    // The tests rely on insert leaving the new object selected: here the star is never selected
    // explicitly, yet the panel offers presets for it.
    const auto star = insert(document, "addStar:");
    ASSERT_TRUE(star);
    const auto before = filterClassNames(*star);
    StylePresetsContentView* panel = showPresetsPanel(document);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->presetCategoryView()->isVisible());
    EXPECT_EQ(panel->currentFilterPresetCategory()->name, "All");
    chooseCategory(*panel, MNStylePreset::localizedNameForCategoryKey("Glass"));
    ASSERT_TRUE(panel->currentFilterPresetCategory());
    EXPECT_EQ(panel->currentFilterPresetCategory()->categoryKey, "Glass");
    // Settling alone is not enough to wait for: the wait also demands cells, so a grid that is
    // still empty after the change of category can't end it early.
    pumpUntil([panel] { return !cells(*panel->presetsBrowserView()).empty() && gridIsSettled(*panel->presetsBrowserView()); });
    ImageBrowserView& grid = *panel->presetsBrowserView();
    const auto shown = cells(grid);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(headings(grid).empty()) << "one category needs no headings";
    // Every cell got its picture, under an identifier of file, serial and magic number.
    for (const auto& cell : shown) {
        EXPECT_FALSE(cell->imageRef().isNull()) << *cell->identifier();
        // With a file identifier of "a.p", serial number 7 and magic number 2 the expected text is
        // "a.p 7 2". The star's numbers are read after the grid settled, so a star that changed
        // after its cells were made would no longer match.
        EXPECT_EQ(*cell->identifier(), *presetOf(cell)->fileIdentifier() + " " + std::to_string(star->serialNumber()) + " " +
                                           std::to_string(star->contentIsDirtyMagicNumber()));
    }
    savePicture(*panel, "style-presets-panel-star.png");

    const auto glass = presetOf(shown.front());
    clickCell(grid, shown.front());
    EXPECT_EQ(filterClassNames(*star), filterClassNames(*glass));
    // Without this check, a preset whose filters match the star's own would make a click that does
    // nothing look like a success, and the undo check below would prove nothing.
    EXPECT_NE(filterClassNames(*star), before);
    const auto undo = document.document()->undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    pump();
    // A single undo has to bring back the full list from before the click. If removing the old
    // filters and adding the new ones were registered as separate steps, the star would be left
    // somewhere in between.
    EXPECT_EQ(filterClassNames(*star), before) << "one step undoes the whole preset";
    undo->redo();
    pump();
    EXPECT_EQ(filterClassNames(*star), filterClassNames(*glass));
}

TEST_F(StylePresetsPanel, WithoutSelectionTheBarHidesAndThePanelAsksForAnObject)
{
    MyDocument& document = newDocument();
    const auto star = insert(document, "addStar:");
    StylePresetsContentView* panel = panelWithSettledGrid(document);
    ASSERT_TRUE(panel);
    // The cell is kept in a local so that it can still be passed to the panel after the selection
    // is cleared and the grid is hidden.
    const auto someCell = cells(*panel->presetsBrowserView()).front();
    // The cell's view, which a click that was on its way when the selection went comes from.
    const QPointer<ImageBrowserItemView> someView =
        dynamic_cast<ImageBrowserItemView*>(panel->presetsBrowserView()->itemViewForItem(someCell.get()));
    ASSERT_TRUE(someView);
    select(document, {});
    EXPECT_FALSE(panel->presetCategoryView()->isVisible());
    EXPECT_FALSE(panel->presetsBrowserScrollView()->isVisible());
    // Having no selection empties the category list itself and does not just hide the bar, so code
    // that takes the first category has to allow for an empty list.
    EXPECT_TRUE(panel->filterPresetCategories().empty());
    ASSERT_TRUE(panel->placeholderView());
    EXPECT_EQ(panel->placeholderView()->message(),
              platform::Bundle::named("core")->localizedStringForKey("_StylePresetsContentView_SelectObjectPlaceholder"));

    // A click that arrives with nothing selected only asks for a selection.
    ApplicationAlert::resetShownAlerts();
    const auto filters = filterClassNames(*star);
    // A QPointer turns null when its widget is destroyed. Asking again after the selection was
    // cleared makes sure the view outlived that change before it is dereferenced in the next call.
    ASSERT_TRUE(someView);
    panel->imageBrowserViewDidClickOnItemWithView(*panel->presetsBrowserView(), someCell, *someView);
    // The recorded alerts were reset just before the click, so a count of one means that this
    // click raised exactly one. It has to be an ASSERT, because front() on an empty list is
    // undefined.
    ASSERT_EQ(ApplicationAlert::shownAlerts().size(), 1u);
    EXPECT_EQ(ApplicationAlert::shownAlerts().front().messageText,
              platform::Bundle::named("app")->localizedStringForKey("_PresetView_SelectALayerMessage"));
    // The star is still in the document though no longer selected, so this shows that the late
    // click did not fall back on the object selected earlier.
    EXPECT_EQ(filterClassNames(*star), filters);
}

TEST_F(StylePresetsPanel, ATextPreviewsOnLettersInItsFontWithSquareCells)
{
    MyDocument& document = newDocument();
    const auto text = std::dynamic_pointer_cast<MNTextObject>(insert(document, "addText:"));
    ASSERT_TRUE(text);
    StylePresetsContentView* panel = panelWithSettledGrid(document);
    ASSERT_TRUE(panel);
    const auto letters = std::dynamic_pointer_cast<MNTextObject>(panel->objectToPreview());
    ASSERT_TRUE(letters);
    // The preview must be an object of its own: its text is replaced by "Aa" and its size changed,
    // and neither may reach the text in the document.
    EXPECT_NE(letters, text);
    EXPECT_EQ(letters->textContainer()->textUTF8(), "Aa");
    // Both fonts are dereferenced on the next line, so a missing one has to stop the test here.
    ASSERT_TRUE(letters->textContainer()->font() && text->textContainer()->font());
    EXPECT_EQ(letters->textContainer()->font()->facePostScriptName(), text->textContainer()->font()->facePostScriptName());
    EXPECT_TRUE(panel->previewIsText());
    const platform::Size cell = panel->presetsBrowserView()->cellSize();
    EXPECT_EQ(cell.width, cell.height);
    const auto rect = letters->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // Only the larger side is fixed, so the letters keep their proportions: a rectangle of 100 by
    // 62 passes, and so does one of 62 by 100. Half a point either way is allowed.
    EXPECT_NEAR(std::max(rect.size.width, rect.size.height), 100, 0.5) << "brought to a 100-point larger side";
    savePicture(*panel, "style-presets-panel-text.png");
}

TEST_F(StylePresetsPanel, BackgroundsAndLargeGroupsPreviewOnRectanglesAndAnEmptyGroupGetsNoGrid)
{
    MyDocument& document = newDocument();
    const auto canvas = document.document()->primaryObjectsContainer();
    StylePresetsContentView* panel = showPresetsPanel(document);
    ASSERT_TRUE(panel);

    const auto background = insert(document, "addBackground:");
    ASSERT_TRUE(std::dynamic_pointer_cast<MNBackgroundObject>(background));
    auto plain = std::dynamic_pointer_cast<MNRectObject>(panel->objectToPreview());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->edgeMode(), MNRectObject::EdgeModeNone);
    for (const auto& category : panel->filterPresetCategories()) {
        // A category's key is optional. One without a key is passed over here, since there is
        // nothing to compare and dereferencing it would be undefined.
        if (category->categoryKey) {
            EXPECT_TRUE(*category->categoryKey == "Backgrounds" || *category->categoryKey == "My Presets") << *category->categoryKey;
        }
    }

    MNBaseObjectList many;
    for (int i = 0; i < 101; ++i) {
        auto rect = std::make_shared<MNRectObject>();
        // Each rectangle is initialised with the canvas before it is scaled, placed and added. The
        // positions run from 0 to 300 in steps of 3, so the 101 members overlap but no two
        // coincide.
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        rect->setScale(platform::Size(10, 10));
        rect->setPosition(platform::Point(i * 3, 50));
        canvas->addObject(rect);
        many.push_back(rect);
    }
    auto group = MNGroupObject::create(canvas);
    group->setSubObjects(many);
    canvas->addObject(group);
    // The group was added straight to the container and not through insert, so it has to be
    // selected explicitly before the panel previews it.
    select(document, {group});
    auto rounded = std::dynamic_pointer_cast<MNRectObject>(panel->objectToPreview());
    ASSERT_TRUE(rounded) << "a group too large to draw often previews on a rectangle";
    EXPECT_EQ(rounded->edgeMode(), MNRectObject::EdgeModeRound);

    auto empty = MNGroupObject::create(canvas);
    canvas->addObject(empty);
    select(document, {empty});
    // Old items leave the grid as soon as the selection changes, so a check made at once would
    // pass for any selection. Pumping first gives a delayed rebuild the chance to run and shows
    // that it adds no cells for the empty group.
    pump(0.05);
    EXPECT_TRUE(cells(*panel->presetsBrowserView()).empty());
}

// The geometry comes from a static function of plain values, so these cases need neither a window
// nor a document and use TEST without the fixture.
TEST(StylePresetsPanelGeometry, CellsFollowTheObjectsShapeAndTheCategory)
{
    // The fields from width to positive are the function's arguments, in a different order from
    // its call only where columns and cell follow as results. An empty cell means that no cell
    // size may be returned at all, which is not the same as a size of zero.
    struct Case {
        const char* what;
        double width;
        double aspect;
        std::optional<std::string> key;
        bool flare, text, positive;
        std::int64_t columns;
        std::optional<platform::Size> cell;
    } cases[] = {
        {"a 3:1 object in 300 points", 300, 3, "Glow", false, false, true, 2, platform::Size(140, 46)},
        {"a photo category", 300, 3, "Images", false, false, true, 3, platform::Size(93, 93)},
        {"a lens flare", 300, 1, "Lens Flares", true, false, true, 3, platform::Size(93, 93)},
        {"backgrounds", 300, 2, "Backgrounds", false, false, true, 3, platform::Size(93, 93)},
        {"letters", 300, 4, "Glow", false, true, true, 5, platform::Size(54, 54)},
        {"a tall object", 300, 0.25, "Glow", false, false, true, 7, platform::Size(37, 128)},
        {"no rectangle", 300, 1, "Glow", false, false, false, 5, platform::Size(54, 54)},
        {"a very narrow panel", 5, 1, "Glow", false, false, true, 1, std::nullopt},
        {"no width at all", 0, 1, "Glow", false, false, true, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        // For the 3:1 object two cells of 140 take 280 of the 300 points, and 140 / 3 = 46.67 is
        // expected as 46. The tall object shows a limit: 37 / 0.25 would be 148, but the height
        // expected is 128. Photo, flare, background and text cells are square whatever the aspect,
        // so backgrounds of aspect 2 still get 93 by 93.
        const auto geometry =
            StylePresetsContentView::gridGeometryForVisibleWidth(c.width, c.aspect, c.key, c.flare, c.text, c.positive);
        EXPECT_EQ(geometry.columns, c.columns) << c.what;
        // This stops the test on a mismatch, because the sizes below are dereferenced as soon as
        // the case expects one.
        ASSERT_EQ(geometry.cellSize.has_value(), c.cell.has_value()) << c.what;
        if (c.cell) {
            EXPECT_EQ(geometry.cellSize->width, c.cell->width) << c.what;
            EXPECT_EQ(geometry.cellSize->height, c.cell->height) << c.what;
        }
    }
}

TEST_F(StylePresetsPanel, TheShownCategorySurvivesObjectsThatOfferItAndASpellWithoutSelection)
{
    MyDocument& document = newDocument();
    const auto star = insert(document, "addStar:");
    const auto rect = insert(document, "addRect:");
    const auto flare = insert(document, "addLenseFlare:");
    StylePresetsContentView* panel = showPresetsPanel(document);
    ASSERT_TRUE(panel);
    select(document, {star});
    const std::string glow = MNStylePreset::localizedNameForCategoryKey("Glow");
    chooseCategory(*panel, glow);
    EXPECT_EQ(panel->currentFilterPresetCategory()->name, glow);
    select(document, {rect});
    EXPECT_EQ(panel->currentFilterPresetCategory()->name, glow) << "a rectangle offers glows too";
    select(document, {flare});
    // The panel falls back to the first category on offer when the shown one is missing for the
    // new object. The comparison is with the entry in the panel's present list, not just with its
    // name.
    EXPECT_EQ(panel->currentFilterPresetCategory(), panel->filterPresetCategories().front()) << "a flare has no glows";
    const std::string flareShown = panel->currentFilterPresetCategory()->name;
    select(document, {});
    select(document, {star});
    // The fallback replaced the earlier choice: glows were picked by hand and the star offers
    // them, yet after the flare the panel returns to what the flare showed. Only the category
    // shown last is remembered, not one for each object.
    EXPECT_EQ(panel->currentFilterPresetCategory()->name, flareShown) << "what was shown before the spell";
    // The flare's first category was shown last; choosing glows again and passing through no
    // selection brings them back.
    chooseCategory(*panel, glow);
    select(document, {});
    // During the spell there is no current category at all, so the name has to be remembered apart
    // from it for the next check to hold.
    EXPECT_FALSE(panel->currentFilterPresetCategory());
    select(document, {rect});
    EXPECT_EQ(panel->currentFilterPresetCategory()->name, glow);
}

TEST_F(StylePresetsPanel, TheAllCategoryHasAHeadingAtEachChangeOfCategory)
{
    MyDocument& document = newDocument();
    insert(document, "addStar:");
    StylePresetsContentView* panel = panelWithSettledGrid(document);
    ASSERT_TRUE(panel);
    ImageBrowserView& grid = *panel->presetsBrowserView();
    std::vector<std::string> expected;
    // Starting without a value makes the first preset that has a category open a heading, just
    // like a later change does.
    std::optional<std::string> previous;
    for (const auto& cell : cells(grid)) {
        const auto& preset = *presetOf(cell);
        // Neighbours are compared, not distinct names collected: presets of categories A, A, B, A
        // would call for the headings A, B, A. The raw category name decides, while the localized
        // one is what the heading shows.
        if (preset.categoryName() != previous)
            expected.push_back(preset.localizedCategoryName().value_or(""));
        previous = preset.categoryName();
    }
    // A lower bound keeps the comparison below from passing on two empty or nearly empty lists.
    EXPECT_GE(expected.size(), 8u);
    EXPECT_EQ(headings(grid), expected);
    // And every heading comes right before the first preset of its category.
    const auto& items = grid.items();
    // The bound is written as i + 1 < size because size() is unsigned: size() - 1 would wrap to a
    // huge number for an empty list.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (std::dynamic_pointer_cast<ImageBrowserGroupItem>(items[i])) {
            EXPECT_TRUE(std::dynamic_pointer_cast<ImageBrowserItem>(items[i + 1])) << "heading " << i;
        }
    }
}

TEST_F(StylePresetsPanel, TenSelectionChangesInOnePassRebuildTheGridOnce)
{
    MyDocument& document = newDocument();
    const auto star = insert(document, "addStar:");
    const auto rect = insert(document, "addRect:");
    StylePresetsContentView* panel = panelWithSettledGrid(document);
    ASSERT_TRUE(panel);
    // Opening the panel may already have caused rebuilds, so the count is compared with this
    // starting value and not with zero.
    const int before = panel->delayedRebuildCount();
    const auto view = canvasViewOf(document);
    // The selection is set on the canvas view directly and no events are pumped in the loop, so
    // the requests pile up within one pass. The last index, 9, is odd and leaves the star
    // selected.
    for (int i = 0; i < 10; ++i)
        view->setSelectedObjects({i % 2 ? star : rect});
    // This has to come before the pump, since the rebuild that follows fills the grid again.
    // Clearing at once means that no cell made for an earlier selection can be clicked while the
    // rebuild is pending.
    EXPECT_TRUE(panel->presetsBrowserView()->items().empty()) << "old items leave at once";
    pump(0.1);
    EXPECT_EQ(panel->delayedRebuildCount(), before + 1);
    EXPECT_FALSE(panel->presetsBrowserView()->items().empty());
}

TEST_F(StylePresetsPanel, OnlyThePersonsPresetsHaveAMenuAndDeletingOneRemovesItsCell)
{
    MyDocument& document = newDocument();
    const auto star = insert(document, "addStar:");
    StylePresetsContentView* panel = panelWithSettledGrid(document);
    ASSERT_TRUE(panel);
    ImageBrowserView& grid = *panel->presetsBrowserView();
    clickCell(grid, cells(grid).front(), Qt::RightButton);
    EXPECT_FALSE(QApplication::activePopupWidget()) << "a built-in preset has no menu";

    // Saving tells the panel, which lists the new preset at once.
    ASSERT_TRUE(MNStylePreset::saveFilterPresetToUserPresets(*presetOf(cells(grid).front())));
    pump(0.1);
    chooseCategory(*panel, MNStylePreset::localizedNameForCategoryKey(MNStylePreset::kUserFolderName));
    // Waiting for exactly one cell relies on the person's preset folder being empty when the test
    // starts; a preset left there by another test would keep the count from being one.
    pumpUntil([&grid] { return cells(grid).size() == 1 && gridIsSettled(grid); });
    ASSERT_EQ(cells(grid).size(), 1u);
    // Held in a local because the cell is gone after the deletion, while the preset's file
    // identifier is still needed to look for its file.
    const auto mine = presetOf(cells(grid).front());
    ASSERT_TRUE(mine->isUserPreset());
    clickCell(grid, cells(grid).front(), Qt::RightButton);
    // The menu has to be found open after clickCell has returned, so the panel must show it
    // without blocking; a menu run in its own event loop would hold the test inside the click.
    // With no popup open the cast gives null and the assertion stops the test.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text().toStdString(),
              platform::Bundle::named("app")->localizedStringForKey("_StylePresetsContentView_DeleteUserStylePreset"));
    // Triggering the action from code does not close the popup as a mouse click would, so the menu
    // is closed by hand afterwards. The pump then lets the panel take the deleted preset out of
    // its grid.
    menu->actions().front()->trigger();
    menu->close();
    pump(0.1);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(MNStylePreset::urlForUserSavedFilterPresets()) /
                                         *mine->fileIdentifier()));
    EXPECT_TRUE(cells(grid).empty());
    EXPECT_EQ(panel->currentFilterPresetCategory()->categoryKey, MNStylePreset::kUserFolderName)
        << "the emptied category stays shown";
    (void)star;
}

TEST_F(StylePresetsPanel, AClickDressesEverySelectedObjectAsOneStepThatSavesAndReopens)
{
    MyDocument& document = newDocument();
    const auto star = insert(document, "addStar:");
    const auto rect = insert(document, "addRect:");
    select(document, {star, rect});
    StylePresetsContentView* panel = panelWithSettledGrid(document);
    ASSERT_TRUE(panel);
    ImageBrowserView& grid = *panel->presetsBrowserView();
    const auto gold = MNStylePreset::presetWithFileNameAndCategoryName("294B2E93-BFA7-4D9B-8E2D-ACC8269724EC-13510-00000CA5421533FB",
                                                                      "Complex");
    ASSERT_TRUE(gold);
    chooseCategory(*panel, MNStylePreset::localizedNameForCategoryKey("Complex"));
    // The preset was loaded by its name without the extension. The identifier is set to the full
    // file name before the grid is searched for the matching cell.
    gold->setFileIdentifier(std::string("294B2E93-BFA7-4D9B-8E2D-ACC8269724EC-13510-00000CA5421533FB.mondrelFilterPreset"));
    pumpUntil([&] { return cellOfPreset(grid, *gold) != nullptr; });
    const auto cell = cellOfPreset(grid, *gold);
    ASSERT_TRUE(cell);
    const auto starBefore = filterClassNames(*star), rectBefore = filterClassNames(*rect);
    clickCell(grid, cell);
    EXPECT_EQ(filterClassNames(*star), filterClassNames(*gold));
    EXPECT_EQ(filterClassNames(*rect), filterClassNames(*gold));
    // The two objects have filters of the same classes but not the same filter objects. If they
    // shared them, editing a filter on the star would change the rectangle too.
    EXPECT_NE(star->filterCollection()->filters().front(), rect->filterCollection()->filters().front()) << "copies each";

    // Saved and opened again, both keep the look.
    const std::string path = pathInFolder("golden.mondrel");
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document.document(), path));
    auto bytes = readBytes(path);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(bytes));
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    std::size_t golden = 0;
    for (const auto& object : objects)
        golden += filterClassNames(*object) == filterClassNames(*gold) ? 1 : 0;
    // Counting matches avoids relying on the order of the objects in the reopened document.
    // Exactly two means that both kept the look and that nothing else in the document took it on.
    EXPECT_EQ(golden, 2u);
    // The reopened document was made here and belongs to no window, so the test tears it down
    // itself.
    reopened->teardown();

    const auto undo = document.document()->undoManager();
    undo->undo();
    pump();
    // One undo was made for two objects, so both must be back to their earlier filters; a step for
    // each object would leave one of them still dressed.
    EXPECT_EQ(filterClassNames(*star), starBefore);
    EXPECT_EQ(filterClassNames(*rect), rectBefore);
}

TEST_F(StylePresetsPanel, APanelBehindAnotherCatchesUpWhenItComesToTheFront)
{
    MyDocument& document = newDocument();
    const auto star = insert(document, "addStar:");
    StylePresetsContentView* panel = showPresetsPanel(document);
    ASSERT_TRUE(panel);
    ContainerView* container = panel->containerView();
    ASSERT_TRUE(container);
    // Another panel of the container to the front; the selection changes meanwhile.
    auto* other = container->allContentViews().front() == panel ? container->allContentViews().back()
                                                                 : container->allContentViews().front();
    // A tab is found by the position of its view in the container's list: a view at index 2 is
    // clicked at the centre of tabRect(2). This needs the tabs to stand in the same order as the
    // content views.
    QTest::mouseClick(container->selectionView(), Qt::LeftButton, Qt::NoModifier,
                      container->selectionView()->tabRect(int(std::find(container->allContentViews().begin(),
                                                                        container->allContentViews().end(), other) -
                                                                  container->allContentViews().begin()))
                          .center());
    pump(0.05);
    const auto flare = insert(document, "addLenseFlare:");
    // While it is behind another panel, the presets panel only notes that the selection changed.
    // The flag is what makes it update once it is shown again.
    EXPECT_TRUE(panel->needsToUpdateWhenBecomingVisible());
    showPresetsPanel(document);
    EXPECT_FALSE(panel->needsToUpdateWhenBecomingVisible());
    // The star was selected when the panel went to the back, so a flare as the preview object
    // proves that the panel read the new selection and did not merely clear its flag.
    EXPECT_TRUE(std::dynamic_pointer_cast<MNLenseFlareObject>(panel->objectToPreview()));
    (void)star;
    (void)flare;
}

} // namespace
} // namespace presetstest
