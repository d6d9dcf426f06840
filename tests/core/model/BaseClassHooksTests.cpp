// Which objects run the base class's own hook decides which objects a pass over a canvas may
// leave out. The answer must be the object's class's, through every way a class can inherit or
// replace a hook, and the same whichever compiler built it: an answer of "runs the base hook" for
// a class with its own hook would skip that class's work.

#include "core/model/MNBaseClassHooks.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class OwnPostProcessing : public MNBaseObject {
public:
    std::optional<MNIdentifierReplacementMap>
    postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers() override
    {
        return MNBaseObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
    }
};

// Inherits its parent's hook without declaring one.
class InheritedPostProcessing : public OwnPostProcessing {};

// Adds members and other virtual functions, but keeps the base class's hooks.
class NoHooksOfItsOwn : public MNBaseObject {
public:
    virtual int somethingElse() const { return extra; }
    int extra = 7;
};

// An unrelated class with virtual functions comes first, so the object's MNBaseObject part does
// not start at the object's address.
class SomethingFirst {
public:
    virtual ~SomethingFirst() = default;
    virtual int first() const { return 1; }
    double payload[3] = {1, 2, 3};
};

class SecondBaseWithOwnDeletion : public SomethingFirst, public MNBaseObject {
public:
    void willBeDeletedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) final
    {
        MNBaseObject::willBeDeletedFromObjectsContainer(container);
    }
};

class SecondBaseWithoutHooks : public SomethingFirst, public MNBaseObject {};

bool runsBasePostProcessing(const MNBaseObject& object)
{
    return MNBaseClassHooks::runsTheBaseClassHook<
        &MNBaseObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers>(
        object);
}

bool runsBaseDeletionNotice(const MNBaseObject& object)
{
    return MNBaseClassHooks::runsTheBaseClassHook<&MNBaseObject::willBeDeletedFromObjectsContainer>(object);
}

} // namespace

TEST(BaseClassHooks, EachClassIsAnsweredByTheHooksItRunsHoweverItInherits)
{
    struct Case {
        const char* shape;
        std::function<std::shared_ptr<MNBaseObject>()> make;
        bool basePostProcessing;
        bool baseDeletionNotice;
    };
    const std::vector<Case> cases = {
        {"the base class", [] { return std::make_shared<MNBaseObject>(); }, true, true},
        {"its own post-processing", [] { return std::make_shared<OwnPostProcessing>(); }, false, true},
        {"post-processing inherited from its parent", [] { return std::make_shared<InheritedPostProcessing>(); }, false,
         true},
        {"other virtual functions only", [] { return std::make_shared<NoHooksOfItsOwn>(); }, true, true},
        {"the second base, its own deletion notice", [] { return std::make_shared<SecondBaseWithOwnDeletion>(); },
         true, false},
        {"the second base, no hooks", [] { return std::make_shared<SecondBaseWithoutHooks>(); }, true, true},
        {"a group", [] { return MNGroupObject::create(nullptr); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const auto object = c.make();
        EXPECT_EQ(runsBasePostProcessing(*object), c.basePostProcessing);
        EXPECT_EQ(runsBaseDeletionNotice(*object), c.baseDeletionNotice);
        // Asked again, after other classes were asked: nothing about one class sticks to another.
        EXPECT_EQ(runsBasePostProcessing(*c.make()), c.basePostProcessing);
    }
}
