// The shared-style pop-up of the styles panel: what it offers and shows for a selection,
// attaching, detaching (with its question) and making shared styles, item images, undo, and a
// document edited through the panel that saves and reopens with its sharing intact.

#include "app/panels/StylesContentViewBaseSubViewTitleButton.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "app/panels/StylesContentViewSharedFilterCollectionPopUpButton.h"
#include "app/inspector/ApplicationAlert.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColorHandle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "tests/app/panels/StylesPanelTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

namespace stylestest {
namespace {

using Kind = StylesContentViewSharedFilterCollectionPopUpButton::Item::Kind;
using Kinds = std::vector<Kind>;

// The tests drive the pop-up as a user would, by opening its list and clicking an item, and read
// the result back from the pop-up's items, the rows and the objects' styles. Where a test compares
// after a choice it first runs endPass(), because the panel rebuilds itself in a later pass of the
// run loop.
class SharedStylePopUp : public StylesPanelTest {
protected:
    StylesContentViewSharedFilterCollectionPopUpButton* popUp() const { return panel()->sharedFilterCollectionPopupButton(); }
    // The kinds in menu order, without separators, so an expected list names just the items that
    // can be chosen and does not depend on how they are grouped.
    Kinds kinds() const
    {
        Kinds list;
        for (const auto& item : popUp()->items())
            if (item.kind != Kind::Separator)
                list.push_back(item.kind);
        return list;
    }
    // The tests ask for this anew after a change rather than keeping the pointer, since a rebuild
    // of the pop-up may replace the item it points to.
    const StylesContentViewSharedFilterCollectionPopUpButton::Item* chosen() const
    {
        return popUp()->itemAt(popUp()->currentIndex());
    }
    // With a style given, the item is found by the identity of that style and the kind is not
    // looked at; without one, the kind alone decides. A failed assertion leaves only this helper,
    // so the test itself goes on to its own checks.
    void choose(Kind kind, const std::shared_ptr<MNFilterCollection>& style = nullptr)
    {
        const int index = style ? popUp()->indexOfFilterCollection(style.get()) : popUp()->indexOfItemKind(kind);
        ASSERT_GE(index, 0);
        chooseFromPopUp(popUp(), index);
    }
    std::shared_ptr<MNFilterCollectionsContainer> sharedStyles() const { return canvas->sharedFilterCollectionsContainer(); }
    // A new shared style holding the filters.
    std::shared_ptr<MNFilterCollection> makeShared(const std::string& name,
                                                   const std::vector<std::shared_ptr<MNBaseFilter>>& filters)
    {
        auto style = sharedStyles()->addNewSharedFilterCollectionInObjectsContainer();
        style->setName(name);
        style->setFilters(filters);
        // Ends the step that made the style, so a later undo in the test takes back the panel's
        // edit and not the style it works with.
        endPass();
        return style;
    }
};

// Two private styles are neither one shared style nor a mix with a shared one, so there is no
// Multiple item, and with no single style to copy there is no CopyAsShared item either.
TEST_F(SharedStylePopUp, ObjectsWithDifferentPrivateStylesChooseNoSharedStyleAndCannotMakeOne)
{
    auto first = addRectangle({PanelTestFilter::make("A")});
    auto second = addRectangle({PanelTestFilter::make("B")});
    showPanel();
    select({first, second});
    EXPECT_TRUE(panel()->sharedFilterCollectionBarIsVisible());
    EXPECT_EQ(kinds(), Kinds{Kind::NoSharedFilterCollection});
    EXPECT_EQ(chosen()->kind, Kind::NoSharedFilterCollection);
    // The placeholder area begins where the bar with the pop-up ends, so its text is centred in
    // the space that is left and not behind the bar.
    EXPECT_EQ(panel()->rectForPlaceholderString().top(), StylesContentView::kSharedFilterCollectionBarCountedHeight);
}

TEST_F(SharedStylePopUp, OneObjectWithAPrivateStyleWithFiltersOffersToMakeItShared)
{
    auto styled = addRectangle({PanelTestFilter::make("A")});
    auto plain = addRectangle();
    showPanel();
    select({plain});
    EXPECT_EQ(kinds(), Kinds{Kind::NoSharedFilterCollection}) << "an empty style is not offered";
    select({styled});
    ASSERT_EQ(kinds(), (Kinds{Kind::NoSharedFilterCollection, Kind::CopyAsShared}));
    // Kept as a pointer so the check after the undo can tell whether this very style came back,
    // and not merely one with equal filters.
    const auto privateStyle = styled->filterCollection();

    choose(Kind::CopyAsShared);
    endPass();
    // Making the style and attaching the object to it must be one undo step: the single undo below
    // has to empty the container and give the object its private style back.
    ASSERT_EQ(sharedStyles()->sharedFilterCollections().size(), 1u);
    const auto shared = sharedStyles()->sharedFilterCollections().front();
    EXPECT_EQ(styled->filterCollection(), shared);
    EXPECT_EQ(chosen()->kind, Kind::SharedFilterCollection);
    EXPECT_EQ(chosen()->filterCollection, shared);
    EXPECT_EQ(kinds(), (Kinds{Kind::NoSharedFilterCollection, Kind::SharedFilterCollection}));
    EXPECT_EQ(rowTitles(), std::vector<std::string>{"A"});

    document->undoManager()->undo();
    endPass();
    EXPECT_EQ(styled->filterCollection(), privateStyle);
    EXPECT_TRUE(sharedStyles()->sharedFilterCollections().empty());
    EXPECT_EQ(chosen()->kind, Kind::NoSharedFilterCollection);
}

// The selected objects hold the same style object, so the pop-up can name it directly; the
// Multiple item is for selections that do not agree.
TEST_F(SharedStylePopUp, TwoObjectsOnOneSharedStyleChooseItWithoutAMultipleItem)
{
    auto a = makeShared("Gold", {PanelTestFilter::make("A")});
    auto other = makeShared("Silver", {PanelTestFilter::make("S")});
    auto first = addRectangle(), second = addRectangle();
    first->setFilterCollection(a);
    second->setFilterCollection(a);
    endPass();
    showPanel();
    select({first, second});
    // Both shared styles are listed, although the selection uses only one of them: the list comes
    // from the document's container, not from the selection.
    EXPECT_EQ(kinds(), (Kinds{Kind::NoSharedFilterCollection, Kind::SharedFilterCollection, Kind::SharedFilterCollection}));
    EXPECT_EQ(popUp()->itemText(popUp()->currentIndex()), "Gold");
    EXPECT_EQ(chosen()->filterCollection, a);
    // The panel watches the chosen style for changes, and it has to move to the other style
    // together with the choice, or the pop-up would go on following the old one.
    EXPECT_EQ(panel()->observedFilterCollectionAsDelegateForSharedFilterCollectionPopupButton(), a);

    // Choosing the other shared style moves both objects to it, as one step.
    choose(Kind::SharedFilterCollection, other);
    endPass();
    EXPECT_EQ(first->filterCollection(), other);
    EXPECT_EQ(second->filterCollection(), other);
    EXPECT_EQ(rowTitles(), std::vector<std::string>{"S"});
    EXPECT_EQ(panel()->observedFilterCollectionAsDelegateForSharedFilterCollectionPopupButton(), other);
    // One undo has to bring both objects back. Had the choice made a step for each object, one of
    // the two checks below would still find the other style.
    document->undoManager()->undo();
    endPass();
    EXPECT_EQ(first->filterCollection(), a);
    EXPECT_EQ(second->filterCollection(), a);
    EXPECT_EQ(chosen()->filterCollection, a);

    // Choosing the style they already use changes nothing.
    const int rebuilds = panel()->rebuildCount();
    // The rebuild count is read after the last pass has run, so any rebuild counted from here on
    // could come only from this choice.
    choose(Kind::SharedFilterCollection, a);
    endPass();
    EXPECT_EQ(first->filterCollection(), a);
    EXPECT_EQ(panel()->rebuildCount(), rebuilds);
    EXPECT_TRUE(alertAnswers.empty());
}

// One answer to the question and what must follow from it. At most one of firstKeepsLook and
// firstEmpty is true; when both are false the answer was to cancel, and both objects must still
// have the styles they started with.
struct DetachCase {
    int answer;
    bool firstKeepsLook;   // the object on the shared style
    bool firstEmpty;
    // Whether the selection is still mixed afterwards. Once the first object is detached no shared
    // style is left in the selection, so only cancelling keeps the Multiple item chosen.
    bool popUpShowsMultiple;
};

// TEST_P needs a source of parameters beside the fixture. Adding it in a class of its own leaves
// the plain fixture usable for the TEST_F tests.
class DetachingFromAMixedSelection : public SharedStylePopUp, public ::testing::WithParamInterface<DetachCase> {};

TEST_P(DetachingFromAMixedSelection, AsksAndDoesWhatTheAnswerSays)
{
    const DetachCase c = GetParam();
    auto a = makeShared("Gold", {PanelTestFilter::make("A"), PanelTestFilter::make("B")});
    auto onShared = addRectangle();
    onShared->setFilterCollection(a);
    auto onPrivate = addRectangle({PanelTestFilter::make("P")});
    endPass();
    // The style and its list of filters are both kept, so the test can tell a style that was left
    // alone from one that stayed in place but had its filters replaced.
    const auto privateStyle = onPrivate->filterCollection();
    const auto privateFilters = privateStyle->filters();
    showPanel();
    select({onShared, onPrivate});
    // One object on a shared style and one on a private style is what brings in the Multiple item,
    // and it is the chosen one because neither of the other items is true of both objects.
    ASSERT_EQ(kinds(), (Kinds{Kind::NoSharedFilterCollection, Kind::Multiple, Kind::SharedFilterCollection}));
    EXPECT_EQ(chosen()->kind, Kind::Multiple);

    // The answer is queued before the choice, because the alert is answered while the click is
    // still being handled. Clearing the list of shown alerts lets the count of one below stand for
    // this choice alone.
    alertAnswers = {c.answer};
    ApplicationAlert::resetShownAlerts();
    choose(Kind::NoSharedFilterCollection);
    endPass();
    ASSERT_EQ(ApplicationAlert::shownAlerts().size(), 1u);
    const AlertRequest& alert = ApplicationAlert::shownAlerts().front();
    EXPECT_EQ(alert.messageText, coreText("_StylesContentView_CopyStylesFromSharedFilterCollectionTitle"));
    EXPECT_EQ(alert.informativeText, coreText("_StylesContentView_CopyStylesFromSharedFilterCollectionMessage"));
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{coreText("_StylesContentView_CopyStylesFromSharedFilterCollectionAction"),
                                                       coreText("_StylesContentView_DoNotCopyStylesFromSharedFilterCollectionAction"),
                                                       coreText("_Common_Cancel")}));
    EXPECT_EQ(alert.window, panel()->window());
    EXPECT_FALSE(bundleImage(alert.iconName.c_str()).isNull()) << "our own symbol image";

    const auto& style = onShared->filterCollection();
    // The copied style must be private and hold new filter objects with equal values. If it held
    // the shared style's own filters, a later edit of this object would change the other users of
    // that style too.
    if (c.firstKeepsLook) {
        ASSERT_NE(style, a);
        EXPECT_FALSE(style->isSharedFilterCollection());
        ASSERT_EQ(style->filters().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            auto copy = std::dynamic_pointer_cast<PanelTestFilter>(style->filters()[i]);
            auto original = std::static_pointer_cast<PanelTestFilter>(a->filters()[i]);
            ASSERT_TRUE(copy);
            EXPECT_NE(copy, original);
            EXPECT_EQ(copy->name, original->name);
            EXPECT_EQ(copy->radius(), original->radius());
        }
        // For this answer the second object need only end on a private style; whether it is still
        // the same style object is left open here.
        EXPECT_NE(onPrivate->filterCollection(), a);
        EXPECT_FALSE(onPrivate->filterCollection()->isSharedFilterCollection());
    } else if (c.firstEmpty) {
        // Detached without copying: the object gets a new, empty private style, while the shared
        // style's filters stay out of it.
        ASSERT_NE(style, a);
        EXPECT_FALSE(style->isSharedFilterCollection());
        EXPECT_TRUE(style->filters().empty());
        EXPECT_EQ(onPrivate->filterCollection(), privateStyle) << "a private style is left alone";
        EXPECT_EQ(privateStyle->filters(), privateFilters);
    } else {
        EXPECT_EQ(style, a);
        EXPECT_EQ(onPrivate->filterCollection(), privateStyle);
    }
    EXPECT_EQ(chosen()->kind == Kind::Multiple, c.popUpShowsMultiple);
    // After cancelling there is no step to take back, and an undo would reach into the setup above
    // instead. In the other two cases one undo must restore both objects and the mixed state.
    if (style != a) {
        document->undoManager()->undo();
        endPass();
        EXPECT_EQ(onShared->filterCollection(), a);
        EXPECT_EQ(onPrivate->filterCollection(), privateStyle);
        EXPECT_EQ(chosen()->kind, Kind::Multiple);
    }
}

// One case for each button, in the order the alert lists them: the first copies the filters, the
// second detaches with an empty style, the third cancels and leaves Multiple chosen.
INSTANTIATE_TEST_SUITE_P(Answers, DetachingFromAMixedSelection,
                         ::testing::Values(DetachCase{ApplicationAlert::kFirstButtonReturn, true, false, false},
                                           DetachCase{ApplicationAlert::kSecondButtonReturn, false, true, false},
                                           DetachCase{ApplicationAlert::kThirdButtonReturn, false, false, true}));

// An empty shared style has no filters that could be copied, so both ways of detaching give the
// same result and there is nothing to ask. No answer is queued: an alert shown by mistake would
// get its last button, which cancels, and the checks below would fail as well.
TEST_F(SharedStylePopUp, ASelectionWhoseOnlySharedStyleIsEmptyIsDetachedWithoutAQuestion)
{
    auto empty = makeShared("Empty", {});
    auto first = addRectangle(), second = addRectangle({PanelTestFilter::make("P")});
    first->setFilterCollection(empty);
    endPass();
    showPanel();
    select({first, second});
    ApplicationAlert::resetShownAlerts();
    choose(Kind::NoSharedFilterCollection);
    endPass();
    EXPECT_TRUE(ApplicationAlert::shownAlerts().empty());
    EXPECT_NE(first->filterCollection(), empty);
    EXPECT_FALSE(first->filterCollection()->isSharedFilterCollection());
    EXPECT_TRUE(first->filterCollection()->filters().empty());
    // The private style in the same selection keeps its one filter, although the choice applied to
    // both objects.
    EXPECT_EQ(second->filterCollection()->filters().size(), 1u);
}

TEST_F(SharedStylePopUp, ItemImagesAreDrawnWhenThePopUpOpensAndFollowTheChosenStyle)
{
    auto gold = makeShared("Gold", {PanelTestFilter::make("A")});
    auto silver = makeShared("Silver", {PanelTestFilter::make("S")});
    auto rect = addRectangle();
    rect->setFilterCollection(gold);
    endPass();
    showPanel();
    select({rect});
    const int goldIndex = popUp()->indexOfFilterCollection(gold.get());
    const int silverIndex = popUp()->indexOfFilterCollection(silver.get());
    EXPECT_TRUE(popUp()->itemAt(goldIndex)->hasImage) << "the chosen item at once";
    // Images are drawn only when they can be seen: the chosen item shows in the closed pop-up,
    // while the others wait until the list opens.
    EXPECT_FALSE(popUp()->itemAt(silverIndex)->hasImage);
    EXPECT_TRUE(popUp()->itemIcon(silverIndex).isNull());

    popUp()->showPopup();
    QApplication::processEvents();
    EXPECT_EQ(popUp()->popUpCount(), 1);
    EXPECT_TRUE(popUp()->itemAt(silverIndex)->hasImage);
    const QIcon icon = popUp()->itemIcon(silverIndex);
    ASSERT_FALSE(icon.isNull());
    // The pixmap is asked for at the screen's own scale and compared in device-independent units.
    // At a scale of 2 it holds 32 by 32 pixels and still measures 16 by 16, so the check holds on
    // any screen.
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), popUp()->devicePixelRatioF());
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(16, 16));
    popUp()->hidePopup();

    // A change of the chosen style redraws its image a little later, once for a burst.
    EXPECT_FALSE(panel()->updateSharedFilterCollectionPopupButtonImageTimer());
    // Two changes without a pass between them form the burst: the first has to start the timer and
    // the second has to be covered by it.
    std::static_pointer_cast<PanelTestFilter>(gold->filters().front())->setRadius(20);
    std::static_pointer_cast<PanelTestFilter>(gold->filters().front())->setRadius(21);
    // The test keeps its own reference, because the panel lets go of the timer once it has fired
    // and the wait below still has to ask whether it is valid.
    auto timer = panel()->updateSharedFilterCollectionPopupButtonImageTimer();
    ASSERT_TRUE(timer);
    EXPECT_NEAR(timer->timeInterval(), 0.05, 1e-9);
    // Under load the loop may wake well after the timer is due: wait for it, not a fixed time.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return !timer->isValid(); }, 10.0));
    EXPECT_FALSE(panel()->updateSharedFilterCollectionPopupButtonImageTimer());
}

TEST_F(SharedStylePopUp, NewAndRenamedSharedStylesAppearAtOnce)
{
    auto rect = addRectangle({PanelTestFilter::make("A")});
    showPanel();
    select({rect});
    // There is deliberately no endPass() after this: the item must be found right after the call,
    // with the unnamed title until the style gets a name.
    auto made = sharedStyles()->addNewSharedFilterCollectionInObjectsContainer();
    ASSERT_GE(popUp()->indexOfFilterCollection(made.get()), 0);
    EXPECT_EQ(popUp()->itemText(popUp()->indexOfFilterCollection(made.get())).toStdString(),
              coreText("_MNFilterCollection_Unnamed"));
    // Attaching the style first makes its item the current one, so the check of the new name reads
    // the text the closed pop-up shows.
    rect->setFilterCollection(made);
    made->setName("Copper");
    EXPECT_EQ(popUp()->itemText(popUp()->currentIndex()), "Copper") << "before the deferred rebuild";
}

TEST_F(SharedStylePopUp, ADocumentEditedThroughThePanelSavesAndReopensWithItsSharing)
{
    // A real fill stands beside the test filters so that reading the document back has to restore
    // filters of different classes in one list.
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    fill->setEnabled(true);
    auto shadow = PanelTestFilter::make("Shadow");
    auto glow = PanelTestFilter::make("Glow", 3);
    auto first = addRectangle({fill, shadow, glow});
    auto second = addRectangle();
    auto third = addRectangle({PanelTestFilter::make("Private")});
    showPanel();

    // Make the first object's style shared, attach the second, switch the glow off, drag the
    // glow below the shadow, and remove the private filter of the third object.
    select({first});
    choose(Kind::CopyAsShared);
    endPass();
    // Remembered for the whole test: the second object is attached to this style, and after the
    // redo at the end both objects must be on this same object again.
    const auto shared = first->filterCollection();
    ASSERT_TRUE(shared->isSharedFilterCollection());
    ASSERT_EQ(shared->filters().size(), 3u);
    // The shared style holds copies of the private style's filters.
    const auto sharedGlow = shared->filters()[2];
    select({second});
    choose(Kind::SharedFilterCollection, shared);
    endPass();
    ASSERT_EQ(second->filterCollection(), shared);
    select({first, second});
    ASSERT_EQ(rows().size(), 3u);
    // The rows list the filters from last to first: the filters fill, shadow, glow give the rows
    // Glow, Shadow and then the fill, so the front row belongs to filter 2.
    auto* glowRow = rows().front();
    ASSERT_EQ(glowRow->title(), "Glow");
    // Pressed and released near the left end of the title button, since the place of the press
    // matters here; click() would hit the centre.
    press(glowRow->enableTitleButton(), QPoint(8, 10));
    release(glowRow->enableTitleButton(), QPoint(8, 10));
    endPass();
    // The rows are fetched again after the pass, yet glowRow is used further on, so the row has to
    // outlive the switching of its filter.
    auto* shadowRow = rows()[1];
    const QRect shadowFrame = shadowRow->modelFrame();
    press(glowRow, QPoint(150, 12));
    // The target is 4 pixels past the middle of the shadow row, which is what makes the rows
    // change places. Taking away glowRow->y() turns the panel position into one inside the dragged
    // row: with the shadow at 60, 28 high, and the glow at 32, that is 60 + 14 + 4 - 32 = 46.
    dragTo(glowRow, QPoint(150, shadowFrame.top() + shadowFrame.height() / 2 + 4 - glowRow->y()));
    release(glowRow, QPoint(150, 12));
    endPass();
    select({third});
    click(rows().front()->deleteTitleButton());
    endPass();

    const auto sharedFilters = shared->filters();
    ASSERT_EQ(sharedFilters.size(), 3u);
    // The glow now lies below the shadow in the panel, hence before it in the list: fill, glow,
    // shadow. It must be the same filter object, moved and not made again.
    EXPECT_EQ(sharedFilters[1], sharedGlow);
    EXPECT_FALSE(sharedGlow->enabled());
    EXPECT_TRUE(third->filterCollection()->filters().empty());

    const auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    const auto reopenedCanvas = reopened->primaryObjectsContainer();
    const auto objects = reopenedCanvas->objects();
    // The objects come back in the order they were added, so 0 and 1 are the two that share a
    // style and 2 is the one whose filter was removed.
    ASSERT_EQ(objects.size(), 3u);
    const auto& style = objects[0]->filterCollection();
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->isSharedFilterCollection());
    EXPECT_EQ(objects[1]->filterCollection(), style) << "the sharing survives";
    // A count of one shows that the style was written once and is referred to by both objects,
    // instead of being read back as a copy for each.
    ASSERT_EQ(reopenedCanvas->sharedFilterCollectionsContainer()->sharedFilterCollections().size(), 1u);
    EXPECT_EQ(reopenedCanvas->sharedFilterCollectionsContainer()->sharedFilterCollections().front(), style);
    ASSERT_EQ(style->filters().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MNFillWithColorFilter>(style->filters()[0]));
    auto reopenedGlow = std::dynamic_pointer_cast<PanelTestFilter>(style->filters()[1]);
    ASSERT_TRUE(reopenedGlow);
    EXPECT_EQ(reopenedGlow->name, "Glow");
    EXPECT_FALSE(reopenedGlow->enabled());
    EXPECT_EQ(std::dynamic_pointer_cast<PanelTestFilter>(style->filters()[2])->name, "Shadow");
    EXPECT_FALSE(objects[2]->filterCollection()->isSharedFilterCollection());
    EXPECT_TRUE(objects[2]->filterCollection()->filters().empty());
    // The fixture tears down only its own document, so the reopened one has to be torn down here.
    reopened->teardown();

    // Each of the five edits undoes, back to the start, and redoes.
    auto& undo = *document->undoManager();
    // This works out only if each gesture made exactly one step and the changes of selection
    // between them made none. One step more, and the first object would still be on the shared
    // style after five undos.
    for (int i = 0; i < 5; ++i)
        undo.undo();
    endPass();
    EXPECT_FALSE(first->filterCollection()->isSharedFilterCollection());
    // The list is compared by pointer: the object's original filters return. The glow among them
    // is still enabled because the panel switched off its copy in the shared style.
    EXPECT_EQ(first->filterCollection()->filters(), (MNFilterCollection::FilterList{fill, shadow, glow}));
    EXPECT_TRUE(glow->enabled());
    EXPECT_EQ(third->filterCollection()->filters().size(), 1u);
    for (int i = 0; i < 5; ++i)
        undo.redo();
    endPass();
    // Redoing must bring back the same style and filter objects, not new ones, so that steps
    // recorded against them still apply.
    EXPECT_EQ(first->filterCollection(), shared);
    EXPECT_EQ(second->filterCollection(), shared);
    EXPECT_EQ(shared->filters()[1], sharedGlow);
    EXPECT_FALSE(sharedGlow->enabled());
    EXPECT_TRUE(third->filterCollection()->filters().empty());
}

} // namespace
} // namespace stylestest
