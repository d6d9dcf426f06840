#include "DocumentTestSupport.h"

#include "core/io/MNExportControllerJobContainer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNDocumentDelegate.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using doctest::Rect;

class Recorder : public MNDocumentDelegate {
public:
    std::vector<std::string> calls;
    std::optional<bool> embeddedAnswer;
    void documentDidAddObjectsContainer(MNDocument&, const std::shared_ptr<MNObjectsContainer>& c) override
    {
        calls.push_back("add:" + c->uniqueIdentifier());
    }
    void documentDidRemoveObjectsContainer(MNDocument&, const std::shared_ptr<MNObjectsContainer>& c) override
    {
        calls.push_back("remove:" + c->uniqueIdentifier());
    }
    void documentDidReorderObjectsContainers(MNDocument&) override { calls.push_back("reorder"); }
    void objectsContainerBackgroundColorDidChangeInDocument(MNObjectsContainer&, MNDocument&) override
    {
        calls.push_back("background");
    }
    std::optional<bool> objectsContainerShouldSendNotificationConcerningDeletedEmbeddedDocumentsInDocument(MNObjectsContainer&,
                                                                                                        MNDocument&) override
    {
        calls.push_back("embedded?");
        return embeddedAnswer;
    }
};

std::shared_ptr<MNObjectsContainer> canvas(double w, double h, bool clips = true)
{
    auto c = MNObjectsContainer::create();
    c->setSizeWithoutMovingObjects(platform::Size(w, h));
    c->setClipsToBounds(clips);
    return c;
}

TEST(Document, NewDocumentHasVersion40AndAnEmptyJobContainer)
{
    auto document = MNDocument::create();
    EXPECT_EQ(document->documentVersion(), 40);
    EXPECT_EQ(currentDocumentVersion, 40);
    EXPECT_TRUE(document->objectsContainers().empty());
    EXPECT_NE(document->exportControllerJobContainer(), nullptr);
    EXPECT_EQ(document->measurementUnit(), 0);
    auto configured = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    ASSERT_EQ(configured->objectsContainers().size(), 1u);
    EXPECT_EQ(configured->primaryObjectsContainer()->originOnCanvas(), platform::Point(0, 0));
}

TEST(Document, ListChangesReachDelegatesAndUndoAsAWhole)
{
    auto document = MNDocument::create();
    auto undo = std::make_shared<platform::UndoManager>();
    undo->setGroupsByEvent(false);
    document->setUndoManager(undo);
    auto recorder = std::make_shared<Recorder>();
    document->addDelegate(recorder);
    document->addDelegate(recorder); // listed once

    auto a = canvas(100, 100);
    auto b = canvas(100, 100);
    undo->beginUndoGrouping();
    document->addObjectsContainerAndFindFreeSpaceForObjectContainer(a, false);
    undo->endUndoGrouping();
    EXPECT_EQ(a->undoManager(), undo);
    ASSERT_EQ(a->delegates().size(), 1u);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"add:" + a->uniqueIdentifier()});

    undo->beginUndoGrouping();
    document->addObjectsContainerAndFindFreeSpaceForObjectContainer(b, false);
    undo->endUndoGrouping();
    recorder->calls.clear();
    undo->beginUndoGrouping();
    document->reorderObjectsContainerToIndex(b, 0);
    undo->endUndoGrouping();
    EXPECT_EQ(document->objectsContainers(), (MNDocument::ObjectsContainerList{b, a}));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"reorder"});

    recorder->calls.clear();
    undo->beginUndoGrouping();
    document->removeObjectsContainer(a);
    undo->endUndoGrouping();
    EXPECT_EQ(a->undoManager(), nullptr);
    EXPECT_TRUE(a->delegates().empty());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"remove:" + a->uniqueIdentifier()});

    recorder->calls.clear();
    undo->undo();
    EXPECT_EQ(document->objectsContainers(), (MNDocument::ObjectsContainerList{b, a}));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"add:" + a->uniqueIdentifier()});
    EXPECT_EQ(a->undoManager(), undo);
    undo->undo();
    EXPECT_EQ(document->objectsContainers(), (MNDocument::ObjectsContainerList{a, b}));

    // The same list again sends nothing.
    recorder->calls.clear();
    document->setObjectsContainers(document->objectsContainers());
    EXPECT_TRUE(recorder->calls.empty());
    undo->removeAllActions();
}

TEST(Document, ReorderCountsSlotsBeforeTheMove)
{
    struct Case {
        std::uint64_t index;
        std::vector<int> order;
        bool notified;
    };
    for (const Case& c : {Case{3, {1, 2, 0}, true}, Case{2, {1, 0, 2}, true}, Case{0, {0, 1, 2}, false},
                          Case{99, {1, 2, 0}, true}}) {
        auto document = MNDocument::create();
        std::vector<std::shared_ptr<MNObjectsContainer>> canvases{canvas(10, 10), canvas(10, 10), canvas(10, 10)};
        document->setObjectsContainers(canvases);
        auto recorder = std::make_shared<Recorder>();
        document->addDelegate(recorder);
        document->reorderObjectsContainerToIndex(canvases[0], c.index);
        MNDocument::ObjectsContainerList expected;
        for (int i : c.order)
            expected.push_back(canvases[static_cast<std::size_t>(i)]);
        EXPECT_EQ(document->objectsContainers(), expected) << "index " << c.index;
        EXPECT_EQ(!recorder->calls.empty(), c.notified) << "index " << c.index;
    }
}

TEST(Document, NewCanvasesStand64PointsRightOfEverything)
{
    auto document = MNDocument::create();
    auto first = canvas(500, 300);
    document->addObjectsContainerAndFindFreeSpaceForObjectContainer(first, true);
    EXPECT_EQ(first->originOnCanvas(), platform::Point(0, 0)); // the first stays where it is

    auto second = canvas(200, 120);
    document->addObjectsContainerAndFindFreeSpaceForObjectContainer(second, true);
    EXPECT_EQ(second->originOnCanvas(), platform::Point(564, 300 - 120));

    // A canvas that does not clip, with an object sticking out to the right.
    auto open = MNDocument::create();
    auto loose = canvas(500, 300, false);
    open->addObjectsContainerAndFindFreeSpaceForObjectContainer(loose, true);
    loose->addObject(Rect::make(loose, platform::Rect(450, 100, 150, 50)));
    auto next = canvas(100, 100);
    open->addObjectsContainerAndFindFreeSpaceForObjectContainer(next, true);
    EXPECT_DOUBLE_EQ(next->originOnCanvas().x, 600 + 64);
    open->teardown();
    document->teardown();
}

TEST(Document, StackedCanvasesAreSeparatedVertically)
{
    auto document = MNDocument::create();
    auto a = canvas(300, 200);
    auto b = canvas(300, 200);
    document->setObjectsContainers({a, b});
    document->makeSureThatNoObjectsContainerAreOverlappingKeepingObjectsContainerAtTheSamePlaceWithSpacing(nullptr, 32);
    EXPECT_EQ(a->originOnCanvas(), platform::Point(0, 0));
    EXPECT_EQ(b->originOnCanvas(), platform::Point(0, 200 + 65));

    // Keeping b in place pushes a instead.
    auto c = canvas(300, 200);
    auto d = canvas(300, 200);
    document->setObjectsContainers({c, d});
    document->makeSureThatNoObjectsContainerAreOverlappingKeepingObjectsContainerAtTheSamePlaceWithSpacing(d, 32);
    EXPECT_EQ(d->originOnCanvas(), platform::Point(0, 0));
    EXPECT_EQ(c->originOnCanvas(), platform::Point(0, 265));
}

TEST(Document, SeparationEndsForSizesThatAreNotNumbers)
{
    auto document = MNDocument::create();
    auto a = canvas(100, 100);
    auto b = canvas(100, 100);
    b->setSizeWithoutMovingObjects(platform::Size(std::numeric_limits<double>::quiet_NaN(), 100));
    auto c = canvas(100, 100);
    document->setObjectsContainers({a, b, c});
    document->makeSureThatNoObjectsContainerAreOverlappingKeepingObjectsContainerAtTheSamePlaceWithSpacing(nullptr, 32);
    SUCCEED(); // returns: the number of pushes is capped
}

TEST(Document, CopiesGetNewCanvasIdentifiersUnlessAskedToKeepThem)
{
    auto document = MNDocument::create();
    auto undo = std::make_shared<platform::UndoManager>();
    document->setUndoManager(undo);
    document->setObjectsContainers({canvas(10, 10), canvas(20, 20)});
    document->setMeasurementUnit(3);
    document->setShowroomSaveState(platform::ValueDictionary{{"angle", platform::Value(12.5)}});
    auto copy = platform::copyAs<MNDocument>(document);
    ASSERT_EQ(copy->objectsContainers().size(), 2u);
    EXPECT_NE(copy->objectsContainers()[0]->uniqueIdentifier(), document->objectsContainers()[0]->uniqueIdentifier());
    EXPECT_EQ(copy->measurementUnit(), 3);
    EXPECT_EQ(copy->showroomSaveState(), document->showroomSaveState());
    EXPECT_EQ(copy->undoManager(), nullptr);
    auto kept = document->copyWithZoneKeepingObjectsContainerUniqueIdentifiers();
    EXPECT_EQ(kept->objectsContainers()[1]->uniqueIdentifier(), document->objectsContainers()[1]->uniqueIdentifier());
    EXPECT_EQ(document->objectsContainerWithUniqueIdentifier(""), nullptr);
    auto found = document->objectsContainersWithUniqueIdentifiers(
        {document->objectsContainers()[1]->uniqueIdentifier(), "missing", document->objectsContainers()[0]->uniqueIdentifier()});
    EXPECT_EQ(found, (MNDocument::ObjectsContainerList{document->objectsContainers()[1], document->objectsContainers()[0]}));
    document->teardown();
}

TEST(Document, CanvasEventsAreForwardedAndTheEmbeddedQuestionStopsAtTheFirstYes)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    document->addDelegate(first);
    document->addDelegate(second);
    auto c = document->primaryObjectsContainer();
    c->setBackgroundColor(platform::Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(first->calls, std::vector<std::string>{"background"});
    EXPECT_EQ(second->calls, std::vector<std::string>{"background"});

    first->embeddedAnswer = true;
    EXPECT_EQ(document->objectsContainerShouldSendNotificationConcerningDeletedEmbeddedDocuments(*c), true);
    EXPECT_EQ(std::count(second->calls.begin(), second->calls.end(), "embedded?"), 0);
    first->embeddedAnswer = std::nullopt;
    EXPECT_EQ(document->objectsContainerShouldSendNotificationConcerningDeletedEmbeddedDocuments(*c), false);
}

TEST(Document, MeasurementUnitIsUndoableOnTheGivenManagerOnly)
{
    auto document = MNDocument::create();
    auto undo = std::make_shared<platform::UndoManager>();
    undo->setGroupsByEvent(false);
    document->setMeasurementUnit(2);
    EXPECT_FALSE(undo->canUndo());
    undo->beginUndoGrouping();
    document->setMeasurementUnitWithUndoManager(4, undo);
    undo->endUndoGrouping();
    undo->undo();
    EXPECT_EQ(document->measurementUnit(), 2);
    undo->redo();
    EXPECT_EQ(document->measurementUnit(), 4);
    undo->removeAllActions();
}

TEST(Document, QueriesAcrossCanvases)
{
    auto document = MNDocument::create();
    auto a = canvas(100, 100);
    auto b = canvas(100, 100);
    document->setObjectsContainers({a, b});
    EXPECT_FALSE(document->anyObjectInAnyObjectsContainerPresent());
    auto r1 = Rect::make(a, platform::Rect(0, 0, 5, 5));
    auto r2 = Rect::make(b, platform::Rect(0, 0, 5, 5));
    a->addObject(r1);
    b->addObject(r2);
    EXPECT_TRUE(document->anyObjectInAnyObjectsContainerPresent());
    EXPECT_EQ(document->allTopLevelObjectsFromObjectsContainers(), (MNBaseObjectList{r1, r2}));
    auto map = MNDocument::sortObjectsToMapTableByObjectsContainer({r2, r1});
    EXPECT_EQ(map[a], MNBaseObjectList{r1});
    EXPECT_EQ(map[b], MNBaseObjectList{r2});
    document->teardown();
}

TEST(Document, TeardownEmptiesTheUndoStack)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto undo = std::make_shared<platform::UndoManager>();
    undo->setGroupsByEvent(false);
    document->setUndoManager(undo);
    undo->beginUndoGrouping();
    document->primaryObjectsContainer()->addObject(Rect::make(document->primaryObjectsContainer(), platform::Rect(0, 0, 1, 1)));
    undo->endUndoGrouping();
    EXPECT_TRUE(undo->canUndo());
    document->teardown();
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(document->objectsContainers().empty());
}

TEST(Document, PrintSettingsRoundTripAsAnArchivedDictionary)
{
    auto document = MNDocument::create();
    EXPECT_FALSE(document->createPrintInfoFromPrintInfoData());
    document->setPrintInfoDataFromPrintInfo(platform::ValueDictionary{{"PaperName", platform::Value("A4")}});
    auto info = document->createPrintInfoFromPrintInfoData();
    ASSERT_TRUE(info);
    EXPECT_EQ(*info->at("PaperName").asString(), "A4");
    document->setPrintInfoData(platform::ValueData{1, 2, 3});
    EXPECT_FALSE(document->createPrintInfoFromPrintInfoData());
    document->setPrintInfoDataFromPrintInfo(std::nullopt);
    EXPECT_FALSE(document->printInfoData());
}

} // namespace
