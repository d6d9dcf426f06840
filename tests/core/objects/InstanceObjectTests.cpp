// The instance object: linking to its root with the inverse list, undo, the three reasons an
// instance is invalid, cycles refused when linking and survived when read, the carried copy
// that replaces an instance pasted where its root is missing, and the archive.

#include "ObjectsTestSupport.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/objects/MNRectObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::AffineTransform;

// Shared setup for the tests below. Helpers put what they make on the inherited canvas unless told
// otherwise, and changes are recorded by the inherited undo manager, so tests that count undo
// steps clear it first.
class Instances : public objectstest::Canvas {
protected:
    // The transform carries the size in its a and d entries and the position in tx and ty, so this
    // is an unturned 100 x 50 rectangle at (x, y).
    std::shared_ptr<MNRectObject> rect(double x = 10, double y = 20)
    {
        auto object = make<MNRectObject>();
        object->setMaskTransform(AffineTransform(100, 0, 0, 50, x, y));
        return object;
    }
    // The instance sits at (300, 200), well away from the default root position of (10, 20), so a
    // test can tell whose placement a result took. A refused link fails the test but still returns
    // the unlinked instance. Pass false for addToCanvas when the instance is to go into a group
    // instead.
    std::shared_ptr<MNInstanceObject> instanceOf(const std::shared_ptr<MNBaseObject>& root, bool addToCanvas = true)
    {
        auto instance = make<MNInstanceObject>(addToCanvas);
        instance->setMaskTransform(AffineTransform(100, 0, 0, 50, 300, 200));
        EXPECT_TRUE(instance->setRootObjectOfInstance(root));
        return instance;
    }
    static std::string reasonOf(const MNBaseObject& object)
    {
        std::string reason;
        // The validity call runs before either branch is evaluated, so the reason is already
        // filled in when it is returned.
        return object.objectIsValid(&reason) ? "valid" : reason;
    }
};

} // namespace

TEST_F(Instances, LinkingKeepsTheInverseListAndIdentifierAndUndoes)
{
    auto root = rect();
    auto instance = make<MNInstanceObject>();
    EXPECT_EQ(reasonOf(*instance), "No Root Object!!!!");
    // Drops whatever the setup recorded, so the single undo further down can only take back the
    // link.
    undo->removeAllActions();

    // One group around the link makes the root, its identifier and the inverse list go back
    // together in a single undo.
    undo->beginUndoGrouping();
    ASSERT_TRUE(instance->setRootObjectOfInstance(root));
    undo->endUndoGrouping();
    EXPECT_EQ(instance->uniqueIdentifierOfRootObjectOfInstance(), root->uniqueIdentifier());
    ASSERT_EQ(root->referencingInstanceObjects().size(), 1u);
    EXPECT_EQ(root->referencingInstanceObjects()[0], instance);
    EXPECT_EQ(reasonOf(*instance), "valid");
    EXPECT_TRUE(instance->supportsPathDescriptor());

    undo->undo();
    EXPECT_FALSE(instance->rootObjectOfInstance());
    EXPECT_FALSE(instance->uniqueIdentifierOfRootObjectOfInstance());
    EXPECT_TRUE(root->referencingInstanceObjects().empty());
    undo->redo();
    EXPECT_EQ(instance->rootObjectOfInstance(), root);

    // Taking the instance out of its canvas lets go of the root.
    canvas->removeObject(instance);
    EXPECT_FALSE(instance->rootObjectOfInstance());
    EXPECT_TRUE(root->referencingInstanceObjects().empty());
    EXPECT_EQ(reasonOf(*instance), "No Root Object!!!!");
}

TEST_F(Instances, AnInstanceOfAnInstanceIsValidAndCyclesAreRefused)
{
    auto root = rect();
    auto first = instanceOf(root);
    // A chain of second to first to root is allowed, because it ends at an object that is no
    // instance.
    auto second = instanceOf(first);
    EXPECT_EQ(reasonOf(*second), "valid");
    // first -> second would close a ring.
    EXPECT_FALSE(first->setRootObjectOfInstance(second));
    // A refused link returns false and leaves the earlier root in place.
    EXPECT_EQ(first->rootObjectOfInstance(), root);
    // Linking to itself is the shortest possible ring.
    EXPECT_FALSE(first->setRootObjectOfInstance(first));

    // A group holding the instance cannot become its root, and an instance cannot move into
    // the group that is its root.
    auto group = MNGroupObject::create(canvas, {});
    canvas->addObject(group);
    // Kept off the canvas because it is about to become a member of the group.
    auto inner = instanceOf(root, false);
    group->addSubObject(inner);
    EXPECT_FALSE(inner->setRootObjectOfInstance(group));
    auto outside = instanceOf(group);
    // The answer depends on the instance's own root: outside points at this group and is turned
    // away, while first points at the plain rectangle and may enter the same group.
    EXPECT_FALSE(outside->canBeIncludedAsSubObjectInGroup(group));
    EXPECT_TRUE(first->canBeIncludedAsSubObjectInGroup(group));
}

TEST_F(Instances, ACycleThatExistsAnywayDrawsNothingAndEveryWalkEnds)
{
    // Linked first, grouped afterwards: the state a crafted file gives.
    auto group = MNGroupObject::create(canvas, {});
    canvas->addObject(group);
    // The order matters. While the instance is still outside the group the link closes no ring and
    // is accepted; linking after the grouping would be refused, and addSubObject does not stop the
    // ring from forming.
    auto instance = instanceOf(group, false);
    group->addSubObject(instance);
    EXPECT_EQ(reasonOf(*instance), "Recursive Instance!!!!");
    EXPECT_FALSE(instance->supportsPathDescriptor());
    EXPECT_FALSE(instance->hasAnyContentToPreview());
    auto copy = std::dynamic_pointer_cast<MNInstanceObject>(instance->copy());
    ASSERT_TRUE(copy);
    // A copied root would contain the instance again, which would need a copied root of its own,
    // so a ring carries none.
    EXPECT_FALSE(copy->copiedRootObjectDuringCopy());

    // Written and read back the ring is still there, and still only an invalid instance.
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto other = document->primaryObjectsContainer();
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(canvas)));
    ASSERT_TRUE(bytes);
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNObjectsContainer"});
    ASSERT_TRUE(read) << read.error().description();
    auto reread = read->objectAs<MNObjectsContainer>();
    ASSERT_TRUE(reread);
    auto readGroup = std::dynamic_pointer_cast<MNGroupObject>(reread->objects().at(0));
    ASSERT_TRUE(readGroup);
    auto readInstance = std::dynamic_pointer_cast<MNInstanceObject>(readGroup->subObjects().at(0));
    ASSERT_TRUE(readInstance);
    // The link leads to the very group that was decoded around the instance, so the ring is closed
    // again after reading.
    EXPECT_EQ(readInstance->rootObjectOfInstance(), readGroup);
    EXPECT_EQ(reasonOf(*readInstance), "Recursive Instance!!!!");
    reread->teardown();
    document->teardown();
}

TEST_F(Instances, LoadingGivesTheVeryRootOfTheCanvas)
{
    auto root = rect();
    auto instance = instanceOf(root);
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(canvas)));
    ASSERT_TRUE(bytes);
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNObjectsContainer"});
    ASSERT_TRUE(read) << read.error().description();
    auto reread = read->objectAs<MNObjectsContainer>();
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->objects().size(), 2u);
    auto readInstance = std::dynamic_pointer_cast<MNInstanceObject>(reread->objects()[1]);
    ASSERT_TRUE(readInstance);
    // Compares pointers: the instance must share the decoded canvas member, not hold a second
    // object with equal values.
    EXPECT_EQ(readInstance->rootObjectOfInstance(), reread->objects()[0]);
    EXPECT_EQ(readInstance->uniqueIdentifierOfRootObjectOfInstance(), root->uniqueIdentifier());
    EXPECT_EQ(reasonOf(*readInstance), "valid");
    reread->teardown();
}

TEST_F(Instances, PastedAloneElsewhereItBecomesACopyOfItsRootAtItsPlace)
{
    auto root = rect(10, 20);
    auto instance = instanceOf(root);
    // Set before copying and only on the instance, so that the replacement can be seen to take
    // this mode from the instance and not from the root.
    instance->setEnclosingGroupObjectCombineMode(2);
    auto copied = std::dynamic_pointer_cast<MNInstanceObject>(instance->copy());
    ASSERT_TRUE(copied);
    // A fresh copy has no live link. It carries a copy of the root instead, and adding it to a
    // container decides which of the two it ends up with.
    EXPECT_FALSE(copied->rootObjectOfInstance());
    ASSERT_TRUE(copied->copiedRootObjectDuringCopy());

    // Same canvas: adding it relinks it to the root, and nothing is exchanged.
    auto again = std::dynamic_pointer_cast<MNInstanceObject>(instance->copy());
    canvas->addObject(again);
    EXPECT_EQ(again->rootObjectOfInstance(), root);
    EXPECT_EQ(canvas->objects().back(), again);
    // Once relinked, the carried copy is let go of.
    EXPECT_FALSE(again->copiedRootObjectDuringCopy());

    // Another canvas without the root: a copy of the root takes the instance's place.
    auto elsewhere = MNObjectsContainer::create();
    elsewhere->setUndoManager(undo);
    elsewhere->addObject(copied);
    ASSERT_EQ(elsewhere->objects().size(), 1u);
    auto replacement = std::dynamic_pointer_cast<MNRectObject>(elsewhere->objects()[0]);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->uniqueIdentifier(), root->uniqueIdentifier()); // the carried copy's
    EXPECT_EQ(replacement->enclosingGroupObjectCombineMode(), 2);
    const AffineTransform t = replacement->maskTransform();
    // The position is the instance's (300, 200), not the root's (10, 20).
    EXPECT_NEAR(t.tx, 300, 1e-9);
    EXPECT_NEAR(t.ty, 200, 1e-9);
    EXPECT_NEAR(t.a, 100, 1e-9);
    EXPECT_TRUE(replacement->enabled());
    elsewhere->teardown();
}

TEST_F(Instances, DeletingTheRootReleasesItsInstancesAndUndoBringsThemBack)
{
    auto root = rect();
    auto first = instanceOf(root);
    auto second = instanceOf(root);
    undo->removeAllActions();
    undo->beginUndoGrouping();
    canvas->deleteObject(root);
    undo->endUndoGrouping();
    for (const auto& instance : {first, second}) {
        EXPECT_FALSE(instance->rootObjectOfInstance());
        EXPECT_FALSE(instance->uniqueIdentifierOfRootObjectOfInstance());
        EXPECT_EQ(reasonOf(*instance), "No Root Object!!!!");
    }
    undo->undo();
    for (const auto& instance : {first, second}) {
        EXPECT_EQ(instance->rootObjectOfInstance(), root);
        EXPECT_EQ(reasonOf(*instance), "valid");
    }
    // Exactly two entries: undo neither loses an instance nor lists one twice.
    EXPECT_EQ(root->referencingInstanceObjects().size(), 2u);
}

// A root inside a group, however deep, is told of its deletion through the groups around it,
// although its class is told as the base class is: its instances are let go of all the same.
TEST_F(Instances, DeletingTheGroupsAroundARootReleasesItsInstances)
{
    for (int depth : {1, 2}) {
        SCOPED_TRACE(depth);
        auto root = rect();
        std::shared_ptr<MNBaseObject> outermost = root;
        // Each pass wraps the result of the one before. With depth 2 the root lies in a first
        // group, which lies in a second, and outermost ends as the second.
        for (int level = 0; level < depth; ++level) {
            auto group = MNGroupObject::create(canvas, {});
            canvas->addObject(group);
            canvas->moveObjectToGroup(outermost, group);
            outermost = group;
        }
        // Linked after the grouping and left directly on the canvas, so deleting the outermost
        // group does not delete the instance along with it.
        auto instance = instanceOf(root);
        // Makes sure the root really is nested; otherwise this would only repeat the plain
        // deletion test.
        ASSERT_EQ(root->enclosingGroupObject() != nullptr, true);
        undo->removeAllActions();
        undo->beginUndoGrouping();
        canvas->deleteObject(outermost);
        undo->endUndoGrouping();
        EXPECT_FALSE(instance->rootObjectOfInstance());
        EXPECT_EQ(reasonOf(*instance), "No Root Object!!!!");
        undo->undo();
        EXPECT_EQ(instance->rootObjectOfInstance(), root);
        EXPECT_EQ(reasonOf(*instance), "valid");
    }
}

TEST_F(Instances, ANewInstanceHasItsTurnedRootsOwnSizeUnturnedAndCentred)
{
    auto root = make<MNRectObject>();
    // 100 x 50, turned by 30 degrees about the origin.
    const double a = 30 * 0.017453292519943295;
    // The root's entries are about 86.6, 50, -25 and 43.3. Its true size is the length of each
    // axis: the root of 86.6² + 50² is 100, and of 25² + 43.3² is 50.
    root->setMaskTransform(AffineTransform(100 * std::cos(a), 100 * std::sin(a), -50 * std::sin(a), 50 * std::cos(a), 40, 40));
    auto instance = instanceOf(root);
    // Centring 100 x 50 in 300 x 200 gives (300 - 100) / 2 = 100 and (200 - 50) / 2 = 75,
    // replacing the placement the helper had set.
    instance->setStandardSizeOfObjectForContainerWithPreferredBounds(canvas, platform::Rect(0, 0, 300, 200));
    const AffineTransform t = instance->maskTransform();
    EXPECT_NEAR(t.a, 100, 1e-6);
    EXPECT_NEAR(t.d, 50, 1e-6);
    EXPECT_NEAR(t.b, 0, 1e-9);
    EXPECT_NEAR(t.c, 0, 1e-9);
    EXPECT_NEAR(t.tx, 100, 1e-6);
    EXPECT_NEAR(t.ty, 75, 1e-6);
}

TEST_F(Instances, InspectorAndName)
{
    auto instance = instanceOf(rect());
    const auto list = instance->customPropertyEditDictionaries();
    objectstest::expectEveryTextIsLocalized(list, "instance");
    // The instance's own section must come last in the inspector list.
    const auto* last = list.back().asDictionary();
    ASSERT_TRUE(last);
    EXPECT_EQ(*last->at("Identifier").asString(), "Instance");
    EXPECT_EQ(instance->displayName(), "Instance");
}
