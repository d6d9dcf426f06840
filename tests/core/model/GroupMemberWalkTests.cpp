// A group tells its members of container changes by walking its member list. The walk tells
// exactly the members it began with, in their order, and keeps each alive while it is told,
// whatever a member's hook does to the group meanwhile: removes itself or others, adds, empties
// the list, walks the group again or lets go of the group.

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// A member that logs its hook and its end, and runs what the test gives it inside the hook.
class LoggingMember : public MNBaseObject {
public:
    LoggingMember(std::string name, std::shared_ptr<Events> events) : name(std::move(name)), events(std::move(events)) {}
    ~LoggingMember() override { events->push_back("gone " + name); }
    void willBeAddedToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        events->push_back("told " + name);
        if (onTold) {
            auto run = std::move(onTold);
            run();
        }
        // Still alive here: the walk keeps it, whatever the hook did.
        events->push_back("done " + name);
        MNBaseObject::willBeAddedToObjectsContainer(container);
    }
    std::string name;
    std::shared_ptr<Events> events;
    std::function<void()> onTold;
};

struct Fixture {
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<MNGroupObject> group = MNGroupObject::create(nullptr);
    std::vector<LoggingMember*> members;

    explicit Fixture(int count)
    {
        MNBaseObjectList list;
        for (int i = 0; i < count; ++i) {
            auto member = std::make_shared<LoggingMember>(std::string(1, char('A' + i)), events);
            member->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
            members.push_back(member.get());
            list.push_back(member);
        }
        // Only the group holds the members from here on.
        group->setSubObjects(list);
        events->clear();
    }
    std::shared_ptr<MNBaseObject> shared(int i) const { return group->subObjects()[i]; }
};

TEST(GroupMemberWalk, TellsTheMembersItBeganWithWhateverTheHooksDoToTheGroup)
{
    struct Case {
        const char* what;
        // Sets up the hooks of a fixture of four members (A to D).
        std::function<void(Fixture&)> arrange;
        Events expected;
    };
    const Case cases[] = {
        {"nothing", [](Fixture&) {},
         {"told A", "done A", "told B", "done B", "told C", "done C", "told D", "done D"}},
        {"a member removes itself, the group its last owner",
         [](Fixture& f) {
             f.members[1]->onTold = [&f, b = std::weak_ptr<MNBaseObject>(f.shared(1))] { f.group->removeSubObject(b.lock()); };
         },
         {"told A", "done A", "told B", "done B", "told C", "done C", "told D", "done D", "gone B"}},
        {"a member removes the ones after it",
         [](Fixture& f) {
             f.members[0]->onTold = [&f] {
                 f.group->removeSubObject(f.shared(2));
                 f.group->removeSubObject(f.shared(2));
             };
         },
         {"told A", "done A", "told B", "done B", "told C", "done C", "told D", "done D", "gone C", "gone D"}},
        {"a member empties the group",
         [](Fixture& f) { f.members[1]->onTold = [&f] { f.group->setSubObjects({}); }; },
         {"told A", "done A", "told B", "done B", "told C", "done C", "told D", "done D", "gone A", "gone B", "gone C",
          "gone D"}},
        {"a member adds one that was not there when the walk began",
         [](Fixture& f) {
             f.members[0]->onTold = [&f] {
                 auto late = std::make_shared<LoggingMember>("E", f.events);
                 late->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
                 f.group->addSubObjectAtIndex(late, 1);
             };
         },
         {"told A", "done A", "told B", "done B", "told C", "done C", "told D", "done D"}},
        {"a member reorders the group",
         [](Fixture& f) { f.members[0]->onTold = [&f] { f.group->bringSubObjectToFront(f.shared(0)); }; },
         {"told A", "done A", "told B", "done B", "told C", "done C", "told D", "done D"}},
        {"a member walks the group again, and a member of that inner walk removes the last member",
         [](Fixture& f) {
             f.members[0]->onTold = [&f] {
                 f.members[1]->onTold = [&f] { f.group->removeSubObject(f.shared(3)); };
                 f.group->willBeAddedToObjectsContainer(nullptr);
             };
         },
         {"told A", "told A", "done A", "told B", "done B", "told C", "done C", "told D", "done D", "done A", "told B",
          "done B", "told C", "done C", "told D", "done D", "gone D"}},
    };
    for (const auto& c : cases) {
        Fixture f(4);
        c.arrange(f);
        f.group->willBeAddedToObjectsContainer(nullptr);
        EXPECT_EQ(*f.events, c.expected) << c.what;
        f.group->teardown();
    }
}

// A hook may let go of the group's last owner: the walk still tells the members it began with
// and touches the group no more.
TEST(GroupMemberWalk, GoesOnWhenAHookLetsGoOfTheGroup)
{
    auto f = std::make_unique<Fixture>(3);
    auto events = f->events;
    auto* group = f->group.get();
    f->members[0]->onTold = [&f] { f->group.reset(); };
    group->willBeAddedToObjectsContainer(nullptr);
    const Events expected{"told A", "done A", "told B", "done B", "told C", "done C", "gone A", "gone B", "gone C"};
    EXPECT_EQ(*events, expected);
}

} // namespace
