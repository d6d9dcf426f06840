// Shared styles of a canvas: removal back to private styles with undo, re-linking pasted
// copies by magic number, and a document with private and shared styles saved and reopened.

#include "tests/core/filters/FilterTestSupport.h"

#include "core/model/MNFilterCollectionsContainerDelegate.h"
#include "core/model/MNDocument.h"
#include "platform/foundation/FileSystem.h"
#include "tests/core/model/StyledTestShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include "support/SourceTree.h"

using namespace filtertest;

namespace {

// The removal runs both ways on a fresh canvas. With copyToUsers true each of the three users ends
// with one filter in its private style, with false with none. Either way undo has to bring back
// the very same style object and its three users, and redo has to take it away again.
TEST(SharedFilterCollections, RemovingAStyleUsedByThreeGivesThreePrivateCopiesAndUndoRelinks)
{
    for (bool copyToUsers : {true, false}) {
        SCOPED_TRACE(copyToUsers ? "copies" : "empty private styles");
        Canvas canvas;
        auto shared = canvas.container->sharedFilterCollectionsContainer();
        std::vector<std::shared_ptr<MNRectObject>> users{canvas.addRect(), canvas.addRect(), canvas.addRect()};
        std::shared_ptr<MNFilterCollection> style;
        // Making the style, filling it and handing it round form one undo group, and the removal
        // below forms a second. The single undo later on therefore takes back just the removal and
        // leaves the style in use.
        canvas.step([&] {
            // The first user is not given the style by hand: the call that makes the style also
            // puts it on the object it was made from. The count of three users below relies on
            // this, since just users[1] and users[2] are assigned explicitly.
            style = shared->makeNewSharedFilterCollectionFromObjectsFilterCollection(users[0]);
            style->addFilterWithoutAssigningNewDefaultValues(ChosenFilter::make(0, 0, 0, true, "fill"));
            users[1]->setFilterCollection(style);
            users[2]->setFilterCollection(style);
        });
        ASSERT_EQ(style->usedInObjects().size(), 3u);

        canvas.step([&] { shared->removeSharedFilterCollectionAndCopySharedFilterCollectionToUsedObjects(style, copyToUsers); });
        EXPECT_TRUE(shared->sharedFilterCollections().empty());
        std::set<MNFilterCollection*> distinct;
        for (const auto& user : users) {
            const auto& own = user->filterCollection();
            ASSERT_TRUE(own);
            EXPECT_NE(own, style);
            EXPECT_FALSE(own->isSharedFilterCollection());
            EXPECT_EQ(own->filters().size(), copyToUsers ? 1u : 0u);
            EXPECT_EQ(own->objectsContainer(), canvas.container);
            // Raw pointers stand for identity here. If all three users were given one common
            // private style, the checks above would still pass, but the set would hold one entry
            // instead of three.
            distinct.insert(own.get());
        }
        EXPECT_EQ(distinct.size(), 3u);

        ASSERT_TRUE(canvas.undo->undo());
        // The lists hold shared pointers, so this compares addresses: an equal but newly made
        // style would fail. Undo has to return the object itself, because the users and any later
        // undo steps refer to it.
        EXPECT_EQ(shared->sharedFilterCollections(), MNFilterCollectionsContainer::CollectionList{style});
        for (const auto& user : users)
            EXPECT_EQ(user->filterCollection(), style);
        // The link runs both ways, from object to style and from style to its users, and undo must
        // restore both sides. The loop above proves the first side, this count the second.
        EXPECT_EQ(style->usedInObjects().size(), 3u);
        ASSERT_TRUE(canvas.undo->redo());
        EXPECT_TRUE(shared->sharedFilterCollections().empty());
    }
}

// Two copies of one object meet the canvas at different moments. The first is added while the
// style is as it was when copied and joins it; the second is added after the style gained a filter
// and has to bring its own shared style, so that it keeps the look it was copied with.
TEST(SharedFilterCollections, APastedCopyRejoinsAnUnchangedSharedStyleAndBringsItsOwnAfterAChange)
{
    Canvas canvas;
    auto shared = canvas.container->sharedFilterCollectionsContainer();
    auto original = canvas.addRect();
    auto style = shared->makeNewSharedFilterCollectionFromObjectsFilterCollection(original);
    style->addFilterWithoutAssigningNewDefaultValues(ChosenFilter::make(0, 0));

    auto pasted = platform::copyAs<MNRectObject>(std::static_pointer_cast<platform::Object>(original));
    canvas.container->addObject(pasted);
    EXPECT_EQ(pasted->filterCollection(), style);
    EXPECT_EQ(shared->sharedFilterCollections().size(), 1u);

    // The copy must be taken before the next line changes the style. It then stands for one filter
    // while the style in the canvas holds two, and joining that style would change how the copy
    // looks. Taken after the change, it would only repeat the first case.
    auto later = platform::copyAs<MNRectObject>(std::static_pointer_cast<platform::Object>(original));
    style->addFilterWithoutAssigningNewDefaultValues(ChosenFilter::make(2, 0));
    canvas.container->addObject(later);
    EXPECT_NE(later->filterCollection(), style);
    EXPECT_TRUE(later->filterCollection()->isSharedFilterCollection());
    // The list grows from one to two because the copy's style stays shared and is entered beside
    // the original, not turned into a private one.
    EXPECT_EQ(shared->sharedFilterCollections().size(), 2u);

    // A copied object with a private style must not end up in the shared list: the list still
    // holds two styles after it is added.
    auto privateCopy = canvas.addRect();
    auto own = privateCopy->filterCollection();
    auto pastedPrivate = platform::copyAs<MNRectObject>(std::static_pointer_cast<platform::Object>(privateCopy));
    canvas.container->addObject(pastedPrivate);
    EXPECT_FALSE(pastedPrivate->filterCollection()->isSharedFilterCollection()) << "a private style is left alone";
    EXPECT_EQ(shared->sharedFilterCollections().size(), 2u);
}

// Both objects draw with one style, so the copied canvas must hold one copied style used by both
// copied objects. One style per object, or links left pointing into the original canvas, would
// fail the pointer comparisons.
TEST(SharedFilterCollections, ACopiedCanvasSharesItsOwnCopiesOfTheStyles)
{
    Canvas canvas;
    auto shared = canvas.container->sharedFilterCollectionsContainer();
    auto a = canvas.addRect();
    auto b = canvas.addRect();
    auto style = shared->makeNewSharedFilterCollectionFromObjectsFilterCollection(a);
    style->addFilterWithoutAssigningNewDefaultValues(ChosenFilter::make(0, 0, 0, true, "fill"));
    b->setFilterCollection(style);

    auto copy = platform::copyAs<MNObjectsContainer>(std::static_pointer_cast<platform::Object>(canvas.container));
    ASSERT_TRUE(copy);
    const auto& copiedStyles = copy->sharedFilterCollectionsContainer()->sharedFilterCollections();
    ASSERT_EQ(copiedStyles.size(), 1u);
    EXPECT_NE(copiedStyles[0], style);
    EXPECT_EQ(copiedStyles[0]->objectsContainer(), copy);
    ASSERT_EQ(copy->objects().size(), 2u);
    EXPECT_EQ(copy->objects()[0]->filterCollection(), copiedStyles[0]);
    EXPECT_EQ(copy->objects()[1]->filterCollection(), copiedStyles[0]);
    // Two users on the copy and, below, still two on the original show that the copied objects
    // were entered with the new style alone. Had they been added to the original's list as well,
    // it would count four.
    EXPECT_EQ(copiedStyles[0]->usedInObjects().size(), 2u);
    EXPECT_EQ(copiedStyles[0]->filters().size(), 1u);
    EXPECT_EQ(style->usedInObjects().size(), 2u) << "the original keeps its users";
    // The copy is a container of its own that the destructor of Canvas knows nothing about, so it
    // is torn down by hand.
    copy->teardown();
}

TEST(SharedFilterCollections, ListEditsUndoTellDelegatesAndIgnoreRepeats)
{
    struct Recorder : MNFilterCollectionsContainerDelegate {
        int calls = 0;
        void filterCollectionsContainerDidChangeSharedFilterCollections(MNFilterCollectionsContainer&) override { ++calls; }
    };
    Canvas canvas;
    auto shared = canvas.container->sharedFilterCollectionsContainer();
    auto recorder = std::make_shared<Recorder>();
    shared->addDelegate(recorder);
    std::shared_ptr<MNFilterCollection> a;
    canvas.step([&] { a = shared->addNewSharedFilterCollectionInObjectsContainer(); });
    // Taken after the first addition, as the measure for the repeat. The helper opens and closes a
    // group even when the edit does nothing, so equal counts also depend on an empty group leaving
    // no step behind.
    const auto steps = canvas.undo->undoCount();
    canvas.step([&] { shared->addSharedFilterCollection(a); });
    EXPECT_EQ(canvas.undo->undoCount(), steps) << "adding twice changes nothing";
    std::shared_ptr<MNFilterCollection> b;
    canvas.step([&] { b = shared->duplicateSharedFilterCollection(a); });
    // The duplicate keeps the number of its source although it is a separate list entry, so the
    // number alone does not tell two styles of a canvas apart.
    EXPECT_EQ(b->currentMagicNumber(), a->currentMagicNumber());
    EXPECT_EQ(b->objectsContainer(), canvas.container);
    // One call for the first addition and one for the duplicate; the repeated addition told
    // nobody. The count is read before the undos, so it says nothing about calls made while
    // undoing.
    EXPECT_EQ(recorder->calls, 2);
    canvas.undo->undo();
    EXPECT_EQ(shared->sharedFilterCollections(), MNFilterCollectionsContainer::CollectionList{a});
    canvas.undo->undo();
    EXPECT_TRUE(shared->sharedFilterCollections().empty());
    // Undo took off b and then a, so redo brings back a and then b. The list is compared in order,
    // which means a redone style has to return to its old place.
    canvas.undo->redo();
    canvas.undo->redo();
    EXPECT_EQ(shared->sharedFilterCollections(), (MNFilterCollectionsContainer::CollectionList{a, b}));
}

TEST(SharedFilterCollections, ADocumentWithPrivateAndSharedStylesSavesAndReopensEqual)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto shared = canvas->sharedFilterCollectionsContainer();
    // The objects are added in the order of the calls, and the checks on the reopened canvas go by
    // index: 0 is the lone one, 1 and 2 are the pair that shares a style.
    auto make = [&] {
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        rect->setScale(platform::Size{50, 50});
        canvas->addObject(rect);
        return rect;
    };
    auto lone = make();
    lone->filterCollection()->setFilters({ChosenFilter::make(0, 4, 2, true, "private")});
    auto first = make();
    auto second = make();
    auto style = shared->makeNewSharedFilterCollectionFromObjectsFilterCollection(first);
    style->setName(std::string("Shared"));
    // The first filter is disabled on purpose: it shows that the enabled flag and the order of the
    // filters both survive the file, which two enabled filters could not show.
    style->setFilters({ChosenFilter::make(2, 6, 0, false, "shadow"), ChosenFilter::make(0, 4, 2, true, "fill")});
    second->setFilterCollection(style);
    // A style without users has to be saved too. It is reached in the file through the canvas's
    // list alone, and is expected back as the second entry.
    auto unused = shared->addNewSharedFilterCollectionInObjectsContainer();

    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    auto readCanvas = reopened->primaryObjectsContainer();
    const auto& objects = readCanvas->objects();
    ASSERT_EQ(objects.size(), 3u);
    const auto& readShared = readCanvas->sharedFilterCollectionsContainer()->sharedFilterCollections();
    ASSERT_EQ(readShared.size(), 2u);
    EXPECT_EQ(objects[1]->filterCollection(), objects[2]->filterCollection()) << "sharing preserved";
    EXPECT_EQ(objects[1]->filterCollection(), readShared[0]);
    EXPECT_TRUE(readShared[0]->isSharedFilterCollection());
    EXPECT_EQ(readShared[0]->name(), std::optional<std::string>("Shared"));
    EXPECT_EQ(readShared[0]->currentMagicNumber(), style->currentMagicNumber());
    EXPECT_EQ(readShared[0]->usedInObjects().size(), 2u);
    EXPECT_EQ(readShared[0]->objectsContainer(), readCanvas);
    ASSERT_EQ(readShared[0]->filters().size(), 2u);
    EXPECT_FALSE(readShared[0]->filters()[0]->enabled());
    EXPECT_EQ(readShared[1]->currentMagicNumber(), unused->currentMagicNumber());
    EXPECT_FALSE(objects[0]->filterCollection()->isSharedFilterCollection());
    EXPECT_EQ(objects[0]->filterCollection()->filters().size(), 1u);
    EXPECT_EQ(objects[0]->filterCollection()->objectsContainer(), readCanvas);

    // Saved again, the reopened document writes the same bytes.
    auto again = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(again);
    // Equal bytes ask more than equal content: the order of objects, their identifiers and the
    // magic numbers must all come back unchanged, and nothing that differs from one saving to the
    // next may be written.
    EXPECT_EQ(*again, *bytes);
    reopened->teardown();
    document->teardown();
}

TEST(SharedFilterCollections, ADocumentWrittenBeforeStylesArchivedTheirUsersStillOpens)
{
    // The result is dropped; the call is made for its effect. With the pattern ChosenFilter uses,
    // the first call registers the class under its name, so it has to come before the file is
    // read.
    doctest::StyledShape::classInfo();
    const auto path = std::filesystem::path(MONDREL_FIXTURES_DIR) / "documents" / "older" /
                      "styles-written-before-shared-lists.mondrel";
    auto read = MNDocument::unarchiveDocumentFromPath(path.string());
    auto document = std::dynamic_pointer_cast<MNDocument>(read);
    ASSERT_TRUE(document);
    // Counts objects, not styles: an object adds one when its style has more than one user. Two
    // shapes on one common style give 2; had reading split it into two styles, the sum would be 0.
    std::size_t styled = 0;
    for (const auto& object : document->primaryObjectsContainer()->allObjectsIncludingSubObjects()) {
        ASSERT_TRUE(object->filterCollection());
        const auto users = object->filterCollection()->usedInObjects();
        EXPECT_NE(std::find(users.begin(), users.end(), object), users.end());
        styled += users.size() > 1;
    }
    EXPECT_EQ(styled, 2u) << "the style two shapes drew with is still one";
    // A style can be used by two objects without being a shared style of the canvas, so the list
    // stays empty although the count above is 2.
    EXPECT_TRUE(document->primaryObjectsContainer()->sharedFilterCollectionsContainer()->sharedFilterCollections().empty());
    document->teardown();
}

} // namespace

namespace {

// Writes a seed of the document reader's fuzz target when MONDREL_WRITE_STYLE_SEED names a
// folder (tests/fixtures/documents/seeds): real classes only, so the application opens it too.
TEST(SharedFilterCollections, WriteTheSharedStylesSeedWhenAsked)
{
    const char* folder = std::getenv("MONDREL_WRITE_STYLE_SEED");
    // Without the variable the test reports itself as skipped and touches no folder, so an
    // ordinary run leaves the fixtures alone.
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_STYLE_SEED to write the seed";
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto shared = canvas->sharedFilterCollectionsContainer();
    std::vector<std::shared_ptr<MNRectObject>> rects;
    for (int i = 0; i < 3; ++i) {
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        rect->setScale(platform::Size{40.0 + i * 10, 30});
        canvas->addObject(rect);
        rects.push_back(rect);
    }
    // Together the three objects and the two styles cover each situation in one document: rects[0]
    // and rects[1] share a style, rects[2] keeps its private one, and the style named below has no
    // user.
    auto style = shared->makeNewSharedFilterCollectionFromObjectsFilterCollection(rects[0]);
    style->setName(std::string("Shared"));
    rects[1]->setFilterCollection(style);
    shared->addNewSharedFilterCollectionInObjectsContainer()->setName(std::string("Unused"));
    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::FileSystem::writeFile((std::filesystem::path(folder) / "shared-styles.mondrel").string(), *bytes));
    document->teardown();
}

} // namespace
