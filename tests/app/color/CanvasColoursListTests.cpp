// The list of a canvas's colours: its columns and rows for a width and a maximum height (one
// column however narrow), the sort orders and what they store, the object filter, a burst of
// palette changes rebuilding once, hover highlighting on the canvas, and a swatch's picker that
// changes the colour everywhere with undo and closes on a second click.

#include "tests/app/color/ColorDesignTestSupport.h"
#include "tests/app/color/ColorPickerTestSupport.h"
#include "tests/app/color/ColorTestSupport.h"

#include "app/color/ObjectsContainerColorsAdjustView.h"
#include "app/color/ObjectsContainerColorsAdjustViewDelegate.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/paint/MNColorsContainer.h"

#include <QApplication>
#include <QTest>

#include <chrono>

namespace {

using List = ObjectsContainerColorsAdjustView;
using colordesigntest::Design;
using colordesigntest::placeShape;

// Stands in as the list's delegate and counts its rebuild notices, which makes a delayed rebuild
// observable without looking at the swatches. The list keeps calling it for as long as it is set,
// so a counter on a test's stack has to be taken off before the test returns.
class RebuildCounter : public ObjectsContainerColorsAdjustViewDelegate {
public:
    void objectsContainerColorsAdjustViewDidRebuild(ObjectsContainerColorsAdjustView&) override { ++rebuilds; }
    int rebuilds = 0;
};

// Each test gets a fresh design and canvas view, and asks makeList for the list at the size it
// needs. The list is a parentless widget that the fixture deletes itself, so at most one may be
// alive through the list pointer at a time.
class CanvasColoursList : public colortest::ColorWidgetTest {
protected:
    void SetUp() override
    {
        ColorWidgetTest::SetUp();
        // The sort order lives in the user defaults and would carry over from one test to the
        // next; without this, the check for the order used when none is stored would depend on
        // which test ran before.
        MNPreferenceController::userDefaults().removeObjectForKey(List::kSortingDefaultsKey);
        view = MNDocumentCanvasView::create({800, 600});
        view->setDocument(design.document);
    }
    void TearDown() override
    {
        // Floating widgets go first, while the swatches they were opened from still exist; the
        // list follows, and the canvas view it was given is torn down last.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        // Null when a test made no list, which delete accepts.
        delete list;
        colortest::pump();
        view->teardown();
        ColorWidgetTest::TearDown();
    }
    // Overwrites the list pointer without deleting what it held, so a test wanting a second list
    // deletes the first one itself. The pump lets the show and layout events run, so visibility
    // and geometry can be checked right after the call.
    List* makeList(int width, int height)
    {
        list = new List;
        list->initWithFrameAndObjectsContainerAndDocumentCanvasView(QRect(0, 0, width, height), design.canvas, view);
        list->setTitle("Colors in This Canvas");
        list->show();
        colortest::pump();
        return list;
    }
    // Thirteen colours of their own, one shape each, after the logo's three.
    void tenMoreColours()
    {
        // Red climbs from 0.05 to 0.86 while blue falls from 0.95 to 0.14, so the ten hashes
        // differ from each other and from the logo's red, blue and grey. Ten and three give the 13
        // colours the layout test counts on.
        for (int i = 0; i < 10; ++i)
            placeShape<MNRectObject>(design.canvas, platform::Rect(10 * i, 230, 8, 8),
                                     platform::Color::rgb(0.05 + 0.09 * i, 0.5, 0.95 - 0.09 * i));
    }

    Design design;
    // Declared after the design, so it is destroyed before the document it shows.
    std::shared_ptr<MNDocumentCanvasView> view;
    List* list = nullptr;
};

TEST_F(CanvasColoursList, ColumnsAndRowsFollowTheWidthAndTheMaximumHeight)
{
    auto empty = MNObjectsContainer::create();
    // A canvas without colours has nothing to adjust, so the list is not offered for it.
    EXPECT_FALSE(List::canShowObjectsContainerColorsAdjustViewInObjectsContainer(empty));
    EXPECT_TRUE(List::canShowObjectsContainerColorsAdjustViewInObjectsContainer(design.canvas));

    EXPECT_EQ(List::columnsForWidth(244), 6);
    // The heights follow 28 + 40 × rows: 13 colours in 6 columns need 3 rows, hence 28 + 120 =
    // 148.
    EXPECT_EQ(List::requiredHeightForColorCountAndWidthWithMaximumHeight(13, 244, 1000), 148);
    // A maximum of 120 leaves 92 points for rows. Only two whole rows fit, so the answer is 28 +
    // 80 = 108 and not the maximum itself.
    EXPECT_EQ(List::requiredHeightForColorCountAndWidthWithMaximumHeight(13, 244, 120), 108);
    // No colours means no rows, which leaves the fixed 28 points.
    EXPECT_EQ(List::requiredHeightForColorCountAndWidthWithMaximumHeight(0, 244, 1000), 28);
    // Narrower than one 40-point column: one column of what there is, one row per colour.
    EXPECT_EQ(List::columnsForWidth(30), 1);
    EXPECT_EQ(List::requiredHeightForColorCountAndWidthWithMaximumHeight(3, 30, 1000), 148);

    tenMoreColours();
    makeList(244, 148);
    // Stops the test here if the count is wrong, because the lines below index up to swatch 12.
    ASSERT_EQ(list->colorViews().size(), 13u);
    EXPECT_EQ(list->requiredHeightForWidthWithMaximumHeight(244, 120), 108);
    // Six columns of 40 points, each swatch inset by 2, rows of 40 under the 24-point header.
    EXPECT_EQ(list->swatchRectAtIndex(0), QRect(4, 26, 36, 36));
    // The last of the first row: 2 points of margin, five columns of 40 and the inset of 2 give x
    // = 204. Index 6 wraps to column 0 of the next row, at y = 24 + 40 + 2 = 66.
    EXPECT_EQ(list->swatchRectAtIndex(5), QRect(204, 26, 36, 36));
    EXPECT_EQ(list->swatchRectAtIndex(6), QRect(4, 66, 36, 36));
    EXPECT_EQ(list->swatchRectAtIndex(12), QRect(4, 106, 36, 36));
    // At 108 points two rows fit, which is swatches 0 to 11. Swatch 12 keeps its view and is only
    // hidden, so indexing it is still valid.
    list->resize(244, 108);
    colortest::pump();
    EXPECT_TRUE(list->colorViews()[11]->isVisible());
    EXPECT_FALSE(list->colorViews()[12]->isVisible()) << "the third row is hidden";
    list->resize(30, 200);
    colortest::pump();
    // Of the 30 points, 4 go to the margins, and the inset of 2 on both sides takes 4 more: 30 - 4
    // - 4 = 22.
    EXPECT_EQ(list->swatchRectAtIndex(0).width(), 22) << "one column of the usable width";
    EXPECT_EQ(list->swatchRectAtIndex(1).left(), list->swatchRectAtIndex(0).left());
}

TEST_F(CanvasColoursList, SortOrdersAreRememberedAndTheFilterLimitsTheColours)
{
    makeList(244, 148);
    auto* popUp = list->sortingPopupButton();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(list->sorting(), List::ByUsage) << "by usage without a stored order";
    // Red leads because three discs use it, more than any other colour of the logo.
    EXPECT_EQ(list->shownColors().front()->colorHash(), "0.90;0.12;0.10;1.00");
    const std::vector<std::int64_t> tags{popUp->itemData(0).toLongLong(), popUp->itemData(1).toLongLong(),
                                         popUp->itemData(2).toLongLong(), popUp->itemData(3).toLongLong()};
    // The tag of an entry, not its position, is what gets stored. The last two are swapped:
    // position 2 carries tag 3 and position 3 carries tag 2, so an index must not be used as a
    // sort order.
    EXPECT_EQ(tags, (std::vector<std::int64_t>{0, 1, 3, 2}));

    // Setting the index in code does not make a combo box emit activated, which Qt reserves for a
    // choice by the user, so the signal is sent by hand.
    auto choose = [&](int index) {
        popUp->setCurrentIndex(index);
        emit popUp->activated(index);
        colortest::pump();
    };
    choose(2);
    EXPECT_EQ(MNPreferenceController::userDefaults().integerForKey(List::kSortingDefaultsKey), 3) << "by saturation";
    // Equal channels give a saturation of 0, the lowest there is.
    EXPECT_EQ(list->shownColors().back()->colorHash(), "0.55;0.55;0.55;1.00") << "the grey last";
    choose(3);
    EXPECT_EQ(MNPreferenceController::userDefaults().integerForKey(List::kSortingDefaultsKey), 2) << "by lightness";
    choose(1);
    // Blue has a hue of about 0.63 and red one of about 0.004, so descending order puts blue
    // first.
    EXPECT_EQ(list->shownColors().front()->colorHash(), "0.10;0.25;0.80;1.00") << "by hue, descending";

    // A stored order outside 0 ... 3 selects nothing and lists nothing.
    delete list;
    // Written before the new list is made, since a list takes up the stored order when it is set
    // up.
    MNPreferenceController::userDefaults().setIntegerForKey(7, List::kSortingDefaultsKey);
    makeList(244, 148);
    EXPECT_EQ(list->sorting(), -1);
    EXPECT_TRUE(list->colorViews().empty());
    // Choosing a valid order in code brings the colours back without making another list.
    list->setSorting(List::ByUsage);
    ASSERT_EQ(list->colorViews().size(), 3u);

    // Only the colours some objects use.
    const auto& objects = design.canvas->objects();
    list->setOnlyShowColorsReferencingObjects(MNBaseObjectList{objects[4]});
    ASSERT_EQ(list->shownColors().size(), 1u);
    EXPECT_EQ(list->shownColors().front()->colorHash(), "0.10;0.25;0.80;1.00");
    const int rebuilds = list->rebuildCount();
    // A new list object with the same content, so the comparison has to be by the objects in it.
    list->setOnlyShowColorsReferencingObjects(MNBaseObjectList{objects[4]});
    EXPECT_EQ(list->rebuildCount(), rebuilds) << "an equal set changes nothing";
    auto loose = std::make_shared<MNRectObject>();
    loose->initWithObjectsContainerAndUniqueIdentifierIfAvailable(design.canvas, std::nullopt);
    list->setOnlyShowColorsReferencingObjects(MNBaseObjectList{loose});
    EXPECT_TRUE(list->shownColors().empty()) << "objects using no listed colour list nothing";
    // No filter at all differs from a filter that matches nothing: nullopt lists every colour
    // again, whereas the loose object above emptied the list.
    list->setOnlyShowColorsReferencingObjects(std::nullopt);
    EXPECT_EQ(list->shownColors().size(), 3u);
}

TEST_F(CanvasColoursList, ABurstOfPaletteChangesRebuildsOnceALittleLater)
{
    makeList(244, 148);
    RebuildCounter counter;
    // Set only after makeList, so the rebuilds done while the list was set up are not counted.
    list->setDelegate(&counter);
    const auto& palette = design.canvas->colorsContainer();
    for (int i = 0; i < 10; ++i)
        palette->addColor(MNColor::create(nullptr));
    EXPECT_EQ(counter.rebuilds, 0) << "not at once";
    // The first pass of the loop rebuilds nothing unless the delay has gone by (a slow machine
    // may take that long between the last change and the pass).
    const auto lastChange = std::chrono::steady_clock::now();
    platform::RunLoop::main().runUntilIdle();
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - lastChange;
    // Either outcome is right depending on the time that passed; what must not happen is a rebuild
    // before the delay is over.
    EXPECT_TRUE(counter.rebuilds == 0 || waited.count() >= List::kRebuildDelay)
        << "rebuilt " << counter.rebuilds << " times after " << waited.count() << " s";
    colortest::pump(0.05);
    EXPECT_EQ(counter.rebuilds, 1) << "ten changes, one rebuild";
    // The counter ends with this function, but the list lives on until TearDown and must not be
    // left pointing at it.
    list->setDelegate(nullptr);
}

TEST_F(CanvasColoursList, HoveringOneSwatchHighlightsItsObjectsAndTwoHighlightNothing)
{
    makeList(244, 148);
    auto* red = list->colorViews()[0];
    auto* blue = list->colorViews()[2];
    ASSERT_EQ(red->color()->colorHash(), "0.90;0.12;0.10;1.00");
    // Sent straight to the swatch, so the test does not depend on where the real pointer is. The
    // same event serves for the blue swatch too, as only its arrival matters there.
    QEnterEvent enter(QPointF(4, 4), red->mapToGlobal(QPointF(4, 4)), red->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(red, &enter);
    const auto& highlighted = view->objectsToHighlightIfNoneIsUnderMouse();
    ASSERT_EQ(highlighted.size(), 3u) << "the three red discs";
    for (const auto& object : highlighted)
        EXPECT_NE(std::find(design.canvas->objects().begin(), design.canvas->objects().end(), object), design.canvas->objects().end());
    // Red has had no leave event yet, so both swatches now count as hovered.
    QApplication::sendEvent(blue, &enter);
    EXPECT_TRUE(view->objectsToHighlightIfNoneIsUnderMouse().empty()) << "two hovered: nothing";
    QEvent leave(QEvent::Leave);
    // With red left, blue is the single hovered swatch again and its highlight returns without a
    // new enter event.
    QApplication::sendEvent(red, &leave);
    EXPECT_EQ(view->objectsToHighlightIfNoneIsUnderMouse().size(), 1u) << "the blue bar";
    QApplication::sendEvent(blue, &leave);
    EXPECT_TRUE(view->objectsToHighlightIfNoneIsUnderMouse().empty());
}

TEST_F(CanvasColoursList, ASwatchsPickerChangesTheColourEverywhereAndASecondClickClosesIt)
{
    makeList(244, 148);
    // Drops the steps recorded while the design was built, so the undo at the end can only reach
    // the picker's change.
    design.document->undoManager()->removeAllActions();
    auto* red = list->colorViews()[0];
    // The same colour object is held throughout, so the checks after picking, undoing and redoing
    // show that it is edited in place.
    const auto colour = red->color();
    ASSERT_EQ(colour->numberOfColorHandles(), 3u);
    const std::size_t paletteSize = design.canvas->colorsContainer()->colors().size();
    QTest::mouseClick(red, Qt::LeftButton, {}, red->rect().center());
    colortest::pump();
    auto picker = red->colorPickerWidget();
    ASSERT_TRUE(picker && picker->isOpen());
    EXPECT_FALSE(picker->colorPickerView()->autogeneratedColorsCollectionView()) << "no palette sections";
    EXPECT_EQ(picker->colorHandle()->latestUndoManager(), design.document->undoManager());
    // Paired with the check for 0 after closing: the suspension has to be given back, or the
    // palette would go on keeping unused colours.
    EXPECT_GE(design.canvas->colorsContainer()->suspendCleaningUpColorsCounter(), 1) << "no colour dropped while open";
    colorpickertest::typeColourIntoPicker(picker.get(), QColor(0x40, 0x20, 0xa0));
    colortest::pump();
    EXPECT_NEAR(colour->b(), 0xa0 / 255.0, 1e-3) << "the palette colour itself";
    EXPECT_NEAR(colour->r(), 0x40 / 255.0, 1e-3);
    // Kept as text because the undo below changes the colour, and the redo has to arrive at this
    // value again.
    const std::string picked = colour->colorHash();
    // Fills 1 to 3 are the red discs. They share the palette colour, so one edit has to show in
    // all three.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(colordesigntest::fillColorsOf(*design.canvas)[std::size_t(i)], colour->colorHash());
    // An unchanged size shows that the pick altered the existing entry and did not add a new one.
    EXPECT_EQ(design.canvas->colorsContainer()->colors().size(), paletteSize);

    // A second click on the same swatch only closes the picker.
    QTest::mouseClick(red, Qt::LeftButton, {}, red->rect().center());
    colortest::pump();
    EXPECT_FALSE(picker->isOpen());
    EXPECT_TRUE(BaseFloatingWidget::currentlyOpenWidgets().empty());
    EXPECT_EQ(design.canvas->colorsContainer()->suspendCleaningUpColorsCounter(), 0);

    design.document->undoManager()->undo();
    EXPECT_EQ(colour->colorHash(), "0.90;0.12;0.10;1.00");
    design.document->undoManager()->redo();
    EXPECT_EQ(colour->colorHash(), picked);
}

} // namespace
