// A group leaves out telling its members to post-process after a structure edit when none of
// them would do anything: no object waits for a label, and every member's class post-processes
// as the base class does. The group counts such members once per change of its member list, so
// every way the list changes must make it count again, and a member waiting for a label must be
// told all the same. Telling members they are deleted is left out the same way, while no object
// has instances referring to it.

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class Shape> std::shared_ptr<Shape> madeWithIdentifier(const std::string& identifier)
{
    auto shape = std::make_shared<Shape>();
    shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, identifier);
    return shape;
}

class CountingShape : public MNBaseObject {
public:
    static std::shared_ptr<CountingShape> make(const std::string& identifier) { return madeWithIdentifier<CountingShape>(identifier); }
    std::optional<MNIdentifierReplacementMap>
    postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers() override
    {
        ++postProcessed;
        return MNBaseObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
    }
    int postProcessed = 0;
};

class DeletionCountingShape : public MNBaseObject {
public:
    static std::shared_ptr<DeletionCountingShape> make(const std::string& identifier)
    {
        return madeWithIdentifier<DeletionCountingShape>(identifier);
    }
    void willBeDeletedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        ++toldOfDeletion;
        MNBaseObject::willBeDeletedFromObjectsContainer(container);
    }
    int toldOfDeletion = 0;
};

// The plain answer: asked of every member's class, with nothing remembered.
bool anyMemberPostProcessesOnItsOwn(const MNGroupObject& group)
{
    for (const auto& member : group.subObjects())
        if (dynamic_cast<const CountingShape*>(member.get()) || dynamic_cast<const MNGroupObject*>(member.get()))
            return true;
    return false;
}

std::shared_ptr<MNGroupObject> groupOfPlainMembers(int count)
{
    auto group = MNGroupObject::create(nullptr);
    for (int n = 0; n < count; ++n)
        group->addSubObject(MNBaseObject::create(nullptr, "plain-" + std::to_string(n)));
    return group;
}

void postProcess(MNGroupObject& group)
{
    (void)group.postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
}

struct Change {
    const char* what;
    std::function<void(MNGroupObject& group, const std::shared_ptr<MNBaseObject>& member)> step;
};

// Every way a member joins a group, each of which must make the group look at its members again.
std::vector<Change> waysOfJoining()
{
    return {
        {"addSubObject", [](MNGroupObject& g, const auto& m) { g.addSubObject(m); }},
        {"addSubObjectAtIndex", [](MNGroupObject& g, const auto& m) { g.addSubObjectAtIndex(m, 1); }},
        {"addSubObjectFromMoveAtIndex", [](MNGroupObject& g, const auto& m) { g.addSubObjectFromMoveAtIndex(m, 0); }},
        {"setSubObjects",
         [](MNGroupObject& g, const auto& m) {
             auto members = g.subObjects();
             members.push_back(m);
             g.setSubObjects(members);
         }},
    };
}

} // namespace

TEST(GroupPostProcessing, EveryChangeOfTheMembersIsCountedAndAMemberWithItsOwnPostProcessingIsTold)
{
    const std::vector<Change> joining = waysOfJoining();
    const std::vector<Change> leaving = {
        {"removeSubObject", [](MNGroupObject& g, const auto& m) { g.removeSubObject(m); }},
        {"removeSubObjectForMove", [](MNGroupObject& g, const auto& m) { g.removeSubObjectForMove(m); }},
        {"setSubObjects",
         [](MNGroupObject& g, const auto& m) {
             auto members = g.subObjects();
             std::erase(members, m);
             g.setSubObjects(members);
         }},
    };
    for (const auto& join : joining)
        for (const auto& leave : leaving) {
            SCOPED_TRACE(std::string(join.what) + " then " + leave.what);
            auto group = groupOfPlainMembers(3);
            postProcess(*group);
            EXPECT_FALSE(group->anyMemberHasOwnPostProcessing());
            EXPECT_EQ(group->anyMemberHasOwnPostProcessing(), anyMemberPostProcessesOnItsOwn(*group));

            auto counting = CountingShape::make("counting");
            join.step(*group, counting);
            EXPECT_EQ(group->anyMemberHasOwnPostProcessing(), anyMemberPostProcessesOnItsOwn(*group));
            postProcess(*group);
            EXPECT_EQ(counting->postProcessed, 1);

            leave.step(*group, counting);
            EXPECT_EQ(group->anyMemberHasOwnPostProcessing(), anyMemberPostProcessesOnItsOwn(*group));
            postProcess(*group);
            EXPECT_EQ(counting->postProcessed, 1);

            // A nested group has post-processing of its own too.
            join.step(*group, groupOfPlainMembers(1));
            EXPECT_TRUE(group->anyMemberHasOwnPostProcessing());
        }
}

// Undoing an edit of the members puts the old list back through the same setter.
TEST(GroupPostProcessing, UndoingAMemberEditCountsTheMembersAgain)
{
    auto canvas = MNObjectsContainer::create();
    auto undo = platform::UndoManager::create();
    undo->setGroupsByEvent(false);
    canvas->setUndoManager(undo);
    auto group = groupOfPlainMembers(2);
    canvas->addObject(group);
    undo->removeAllActions();

    auto counting = CountingShape::make("counting");
    undo->beginUndoGrouping();
    group->addSubObject(counting);
    undo->endUndoGrouping();
    // The edit itself post-processes the canvas's objects; the group tells the new member too.
    const int afterAdding = counting->postProcessed;
    postProcess(*group);
    EXPECT_EQ(counting->postProcessed, afterAdding + 1);
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(group->anyMemberHasOwnPostProcessing(), anyMemberPostProcessesOnItsOwn(*group));
    EXPECT_FALSE(group->anyMemberHasOwnPostProcessing());
    ASSERT_TRUE(undo->redo());
    EXPECT_TRUE(group->anyMemberHasOwnPostProcessing());
    const int before = counting->postProcessed;
    postProcess(*group);
    EXPECT_EQ(counting->postProcessed, before + 1);
    canvas->teardown();
    undo->removeAllActions();
}

// Members of the base class are left alone only while no object waits for a label: one waiting
// gets its label back when its group post-processes, as before.
TEST(GroupPostProcessing, APlainMemberWaitingForALabelIsToldAndGetsIt)
{
    auto canvas = MNObjectsContainer::create();
    auto label = MNLabel::create("Front", platform::Color::rgb(0, 1, 0, 1));
    canvas->addLabel(label);
    auto group = groupOfPlainMembers(3);
    canvas->addObject(group);
    ASSERT_FALSE(group->anyMemberHasOwnPostProcessing());

    const auto& waiting = group->subObjects()[1];
    waiting->setLabelUniqueIdentifierToRestoreAfterCopy(label->uniqueIdentifier());
    postProcess(*group);
    EXPECT_EQ(waiting->assignedLabel(), label);
    EXPECT_FALSE(waiting->labelUniqueIdentifierToRestoreAfterCopy());
}

// Every member whose class is told of its deletion on its own is told, however it joined the
// group and wherever it sits, and the answer follows every change of the members.
TEST(GroupPostProcessing, AMemberWithItsOwnDeletionNoticeIsToldWhenItsGroupIsDeleted)
{
    auto hasOwnDeletionNotice = [](const MNGroupObject& group) {
        for (const auto& member : group.subObjects())
            if (dynamic_cast<const DeletionCountingShape*>(member.get()) || dynamic_cast<const MNGroupObject*>(member.get()))
                return true;
        return false;
    };
    std::vector<Change> joining = waysOfJoining();
    joining.push_back(
        {"inside a nested group",
         [](MNGroupObject& g, const auto& m) {
             auto inner = groupOfPlainMembers(2);
             inner->addSubObject(m);
             g.addSubObject(inner);
         }});
    for (const auto& join : joining) {
        SCOPED_TRACE(join.what);
        auto canvas = MNObjectsContainer::create();
        auto plainGroup = groupOfPlainMembers(3);
        auto group = groupOfPlainMembers(3);
        canvas->addObject(plainGroup);
        canvas->addObject(group);
        EXPECT_FALSE(group->anyMemberHasOwnDeletionNotice());
        EXPECT_FALSE(group->anyMemberHasOwnPostProcessing());

        auto counting = DeletionCountingShape::make("counting");
        join.step(*group, counting);
        EXPECT_EQ(group->anyMemberHasOwnDeletionNotice(), hasOwnDeletionNotice(*group));
        EXPECT_TRUE(group->anyMemberHasOwnDeletionNotice());
        // It post-processes as the base class: only a nested group makes the other answer yes.
        EXPECT_EQ(group->anyMemberHasOwnPostProcessing(), anyMemberPostProcessesOnItsOwn(*group));

        canvas->deleteObjects(canvas->objects());
        EXPECT_EQ(counting->toldOfDeletion, 1);
        EXPECT_FALSE(counting->objectsContainer());
        EXPECT_FALSE(plainGroup->anyMemberHasOwnDeletionNotice());
        canvas->teardown();
    }
}
