// Objects arriving in a canvas all at once (filling an empty canvas, undoing a delete of
// everything) are post-processed at the end of the edit. Those whose class post-processes as the
// base class does nothing there while no object waits for a label, and the canvas leaves them
// out by a note taken while each was marked. Every other object must be told as a plain pass
// over the pending sets tells it, in the same order; the note must be dropped whenever the added
// set may no longer be what it noted; and a label left waiting by an object told earlier in the
// same pass must still be restored.

#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabelIdentifierToRestore.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every object of these tests that post-processes on its own notes its identifier here.
std::vector<std::string>& postProcessedInOrder()
{
    static std::vector<std::string> noted;
    return noted;
}

class NotingShape : public MNBaseObject {
public:
    static std::shared_ptr<NotingShape> make(const std::string& identifier)
    {
        auto shape = std::make_shared<NotingShape>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, identifier);
        return shape;
    }
    std::optional<MNIdentifierReplacementMap>
    postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers() override
    {
        postProcessedInOrder().push_back(uniqueIdentifier());
        if (whenPostProcessed) {
            auto once = std::move(whenPostProcessed);
            whenPostProcessed = nullptr;
            once();
        }
        return MNBaseObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
    }
    std::function<void()> whenPostProcessed;
};

std::shared_ptr<MNBaseObject> plain(const std::string& identifier)
{
    return MNBaseObject::create(nullptr, identifier);
}

std::shared_ptr<MNGroupObject> groupOf(const std::string& identifier, const MNBaseObjectList& members)
{
    auto group = MNGroupObject::create(nullptr);
    group->setUniqueIdentifier(identifier);
    for (const auto& member : members)
        group->addSubObject(member);
    return group;
}

// Plain objects mixed with objects post-processing on their own, at the top and inside groups
// (one of them of plain members only), the last object of the canvas one of the latter.
MNBaseObjectList mixedRoots()
{
    return {plain("p1"),
            NotingShape::make("n1"),
            groupOf("g1", {plain("g1-p1"), NotingShape::make("g1-n1"), plain("g1-p2")}),
            plain("p2"),
            groupOf("g2", {plain("g2-p1"), plain("g2-p2")}),
            plain("p3"),
            NotingShape::make("n2")};
}

// What the objects post-processing on their own were told while deleting everything and undoing
// that (with a run-loop pass after each, as the application delivers), the undo alone.
std::vector<std::string> postProcessingOfUndoingADeleteOfEverything()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->setUndoManager(platform::UndoManager::create(&platform::RunLoop::main()));
    auto canvas = document->primaryObjectsContainer();
    canvas->setObjects(mixedRoots());
    platform::RunLoop::main().runOnePass();
    document->undoManager()->removeAllActions();
    canvas->deleteObjects(canvas->objects());
    platform::RunLoop::main().runOnePass();
    postProcessedInOrder().clear();
    document->undoManager()->undo();
    platform::RunLoop::main().runOnePass();
    std::vector<std::string> told = postProcessedInOrder();
    EXPECT_EQ(canvas->allObjectsIncludingSubObjects().size(), 12u);
    document->teardown();
    return told;
}

} // namespace

// While a label waits somewhere, every object is post-processed, as a plain pass does: the order
// in which the others are told must be the same without one.
TEST(ArrivalsPostProcessing, ObjectsWithTheirOwnPostProcessingAreToldAsAPlainPassTellsThem)
{
    ASSERT_FALSE(MNLabelIdentifierToRestore::anyHeld());
    const std::vector<std::string> leavingOut = postProcessingOfUndoingADeleteOfEverything();
    std::vector<std::string> plainPass;
    {
        MNLabelIdentifierToRestore waiting;
        waiting = std::string("a label of no canvas");
        ASSERT_TRUE(MNLabelIdentifierToRestore::anyHeld());
        plainPass = postProcessingOfUndoingADeleteOfEverything();
    }
    EXPECT_EQ(leavingOut, plainPass);
    // Each at least once, the group's member also through its group.
    for (const std::string identifier : {"n1", "g1-n1", "n2"})
        EXPECT_NE(std::find(leavingOut.begin(), leavingOut.end(), identifier), leavingOut.end()) << identifier;
}

// Reports between the arrivals and the end of the edit change the added set: taking an object
// out moves the set's last member into its place, and an object added after fills the set to
// its noted size again. The note no longer holds, and every object is told.
TEST(ArrivalsPostProcessing, ANoteOfArrivalsIsDroppedByAnyLaterReport)
{
    ASSERT_FALSE(MNLabelIdentifierToRestore::anyHeld());
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto first = plain("first");
    auto last = NotingShape::make("last");
    postProcessedInOrder().clear();
    canvas->beginAlteringObjectStructure();
    canvas->setObjects({first, plain("second"), last});
    canvas->notifyDelegatesAboutRemovedObject(first);
    canvas->notifyDelegatesAboutAddedObject(plain("later"));
    canvas->endAlteringObjectStructure();
    EXPECT_EQ(postProcessedInOrder(), std::vector<std::string>{"last"});
    platform::RunLoop::main().runOnePass();
    document->teardown();
}

// An object told early may leave a label waiting on an object told later in the same pass,
// which must then be told too and restore it (here, with no such label, it lets it go).
TEST(ArrivalsPostProcessing, ALabelLeftWaitingDuringThePassIsRestoredByTheObjectsAfter)
{
    ASSERT_FALSE(MNLabelIdentifierToRestore::anyHeld());
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto setter = NotingShape::make("setter");
    auto target = plain("target");
    setter->whenPostProcessed = [target] { target->setLabelUniqueIdentifierToRestoreAfterCopy(std::string("label-1")); };
    canvas->setObjects({plain("before"), setter, plain("between"), target, plain("after")});
    EXPECT_FALSE(target->labelUniqueIdentifierToRestoreAfterCopy().has_value());
    EXPECT_FALSE(MNLabelIdentifierToRestore::anyHeld());
    platform::RunLoop::main().runOnePass();
    document->teardown();
}
