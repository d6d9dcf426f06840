/*
 * Checks the object runtime: creating classes by name, reading and writing properties by key and
 * key path, performing actions, copying and teardown. The classes come from ObjectTestClasses.h
 * and register themselves when their classInfo() is first called. Bad input is expected to give
 * false or null, often with a report as well, so the tests pair return values with a
 * DiagnosticCapture. Where the capture is declared or cleared decides which reports a later count
 * includes.
 */
#include "ObjectTestClasses.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace objecttest;
using platform::ClassRegistry;
using platform::Value;

namespace {

// Calling classInfo() runs the static inside it, which registers the class. Without these calls a
// lookup by name would depend on which tests had run before.
void registerTestClasses()
{
    Node::classInfo();
    SubNode::classInfo();
    ForgetfulNode::classInfo();
}

// Matches by substring, so a test pins the telling part of a report and not its full wording.
bool mentions(const std::vector<std::string>& messages, const std::string& text)
{
    for (const auto& m : messages)
        if (m.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(ClassRegistry, ClassLookedUpByNameCreatesObjectOfThatKind)
{
    registerTestClasses();
    auto object = ClassRegistry::shared().createObject("TestSubNode");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SubNode>(object), nullptr);
    EXPECT_EQ(object->className(), "TestSubNode");
    EXPECT_TRUE(object->isKindOfClass("TestNode"));
    EXPECT_TRUE(object->isKindOfClass("Object"));
    // isMemberOfClass() wants the exact class, whereas isKindOfClass() above also accepts the
    // superclasses.
    EXPECT_FALSE(object->isMemberOfClass("TestNode"));
    EXPECT_TRUE(ClassRegistry::shared().isSubclass("TestSubNode", "TestNode"));
    EXPECT_FALSE(ClassRegistry::shared().isSubclass("TestNode", "TestSubNode"));
    EXPECT_TRUE(ClassRegistry::shared().classNamed("TestNode")->supportsSecureCoding());
    // Secure coding is not inherited: Node's builder asks for it, SubNode's does not, and the
    // subclass answers false.
    EXPECT_FALSE(ClassRegistry::shared().classNamed("TestSubNode")->supportsSecureCoding());
}

TEST(ClassRegistry, UnknownOrDuplicateClassesAreReported)
{
    registerTestClasses();
    DiagnosticCapture capture;
    EXPECT_EQ(ClassRegistry::shared().createObject("NoSuchClass"), nullptr);
    EXPECT_FALSE(ClassRegistry::shared().isSubclass("NoSuchClass", "Object"));
    // Registering a taken name answers with the ClassInfo already there, compared by address
    // below, so references held elsewhere stay good.
    const platform::ClassInfo& again = platform::ClassBuilder<Node>("TestNode", platform::Object::classInfo()).registerClass();
    EXPECT_EQ(&again, &Node::classInfo());
    EXPECT_TRUE(mentions(capture.messages, "NoSuchClass"));
    EXPECT_TRUE(mentions(capture.messages, "registered twice"));
}

TEST(ClassRegistry, ConcurrentFirstUseRegistersOnce)
{
    // Serial numbers and registration are the thread-safe parts of the runtime.
    std::vector<std::thread> threads;
    // Sized before the threads start, so that each thread touches only its own element; growing
    // these vectors from the threads would be a data race.
    std::vector<std::vector<std::int64_t>> serials(4);
    std::vector<const platform::ClassInfo*> infos(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // The four threads compete for one name, and those that lose must still get the
            // winner's ClassInfo.
            infos[t] = &platform::ClassBuilder<SubNode>("TestConcurrent", Node::classInfo()).registerClass();
            // More objects than one thread's block of numbers holds, so that every thread
            // takes several blocks while the others take theirs.
            for (int i = 0; i < 10000; ++i)
                serials[t].push_back(std::make_shared<platform::Object>()->serialNumber());
        });
    for (auto& t : threads)
        t.join();
    std::set<std::int64_t> all;
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(infos[t], infos[0]);
        // Serials rise within a thread, but is_sorted() also accepts equal neighbours; repeats are
        // caught by the set below.
        EXPECT_TRUE(std::is_sorted(serials[t].begin(), serials[t].end()));
        all.insert(serials[t].begin(), serials[t].end());
    }
    // 4 threads times 10000 objects: a number handed out twice, in one thread or across two, would
    // leave the set smaller.
    EXPECT_EQ(all.size(), 40000u);
}

TEST(Object, PropertiesAndActionsAreInherited)
{
    auto sub = std::make_shared<SubNode>();
    EXPECT_TRUE(sub->respondsToKey("extra"));
    EXPECT_TRUE(sub->respondsToKey("name"));
    // A key added by the subclass must not show up on its base class.
    EXPECT_FALSE(Node::create("n")->respondsToKey("extra"));
    EXPECT_TRUE(sub->respondsToAction("simplifyPath"));
    EXPECT_TRUE(sub->respondsToAction("reset"));
    // The colon is part of an action's name, as in "newRandomSeed:", which takes a sender;
    // "simplifyPath" is registered without one.
    EXPECT_FALSE(sub->respondsToAction("simplifyPath:"));

    EXPECT_TRUE(sub->setValueForKey(Value("inherited"), "name"));
    EXPECT_EQ(sub->name(), "inherited");
    // Moves extra away from its initial 0, as otherwise the check after "reset" would pass even if
    // the action did nothing.
    EXPECT_TRUE(sub->setValueForKey(Value(2.5), "extra"));
    EXPECT_TRUE(sub->performAction("reset"));
    EXPECT_EQ(sub->extra(), 0.0);
    EXPECT_TRUE(sub->performAction("simplifyPath"));
    EXPECT_EQ(sub->simplifyCount, 1);
}

TEST(Object, PerformActionPassesTheSender)
{
    auto node = Node::create("n");
    auto sender = Node::create("button");
    EXPECT_TRUE(node->performAction("newRandomSeed:", Value(sender)));
    ASSERT_EQ(node->seedSenders.size(), 1u);
    EXPECT_EQ(node->seedSenders[0].asObject(), sender);

    DiagnosticCapture capture;
    EXPECT_FALSE(node->performAction("noSuchAction"));
    EXPECT_TRUE(mentions(capture.messages, "noSuchAction"));
}

TEST(Object, KeyPathSetsAndReadsThroughTwoObjects)
{
    auto a = Node::create("a");
    auto b = Node::create("b");
    auto c = Node::create("c");
    a->setChild(b);
    b->setChild(c);
    EXPECT_TRUE(a->setValueForKeyPath(Value(0.25f), "child.child.opacity"));
    // An exact comparison works because 0.25 has an exact float representation.
    EXPECT_EQ(c->opacity(), 0.25f);
    Value read = a->valueForKeyPath("child.child.opacity");
    EXPECT_EQ(read.kind(), Value::Kind::Float);
    EXPECT_EQ(*read.asFloat(), 0.25f);
    EXPECT_EQ(a->valueForKeyPath("child.child.name").stringValue(), "c");
    // A null on the way answers null and sets nothing, without a report.
    DiagnosticCapture capture;
    // The path runs a, b, c and then c's child, which is null, so "name" has no object to be asked
    // of.
    EXPECT_TRUE(a->valueForKeyPath("child.child.child.name").isNull());
    EXPECT_FALSE(a->setValueForKeyPath(Value("x"), "child.child.child.name"));
    EXPECT_TRUE(capture.messages.empty());
}

TEST(Object, KeyPathsReachIntoDictionaryEntries)
{
    auto a = Node::create("a");
    // The settings start out empty, so this write has to create the "Values_1___x" dictionary on
    // its way to radius.
    EXPECT_TRUE(a->setValueForKeyPath(Value(3.0), "settings.Values_1___x.radius"));
    EXPECT_EQ(a->valueForKeyPath("settings.Values_1___x.radius"), Value(3.0));
    EXPECT_TRUE(a->setValueForKeyPath(Value(4.0), "settings.Values_1___x.width"));
    // Two entries show that writing width went into the existing dictionary and did not replace
    // it, which would have lost radius.
    EXPECT_EQ(a->settings().at("Values_1___x").asDictionary()->size(), 2u);
    EXPECT_TRUE(a->valueForKeyPath("settings.missing.radius").isNull());
}

TEST(Object, SettingConvertsNumbersAndRefusesOtherKinds)
{
    auto node = Node::create("n");
    DiagnosticCapture capture;
    EXPECT_TRUE(node->setValueForKey(Value(0.5), "opacity")); // double into a float property
    // The value reads back as Float, the property's own kind, and not as the double that was
    // passed in.
    EXPECT_EQ(node->valueForKey("opacity").kind(), Value::Kind::Float);
    EXPECT_TRUE(node->setValueForKey(Value(true), "count"));
    EXPECT_EQ(node->count(), 1);
    EXPECT_TRUE(node->setValueForKey(Value(std::int64_t(0)), "visible"));
    EXPECT_FALSE(node->visible);
    EXPECT_TRUE(capture.messages.empty());

    // Each row must return false, leave the property alone and report once. Conversion stays among
    // numbers and booleans: a point or a null does not become a number, nor a number a string.
    struct Refused {
        Value value;
        const char* key;
    } refused[] = {
        {Value(platform::Point(1, 2)), "opacity"},
        {Value(), "count"},
        {Value(3), "name"},
        {Value(std::make_shared<platform::Object>()), "child"}, // not a Node
        {Value("x"), "title"},                                   // read-only
    };
    for (const auto& r : refused) {
        // Cleared for each row, so the count of 1 belongs to that row alone.
        capture.messages.clear();
        EXPECT_FALSE(node->setValueForKey(r.value, r.key)) << r.key;
        EXPECT_EQ(capture.messages.size(), 1u) << r.key;
    }
    // Still the 0.5 set at the top, so the refused point neither changed nor reset it.
    EXPECT_EQ(node->opacity(), 0.5f);
    EXPECT_EQ(node->name(), "n");
    EXPECT_TRUE(node->setValueForKey(Value(), "child")); // null clears an object property
}

TEST(Object, UnknownKeyIsReportedNotACrash)
{
    auto node = Node::create("n");
    DiagnosticCapture capture;
    EXPECT_TRUE(node->valueForKey("noSuchKey").isNull());
    EXPECT_FALSE(node->setValueForKey(Value(1), "noSuchKey"));
    EXPECT_TRUE(node->valueForKeyPath("child.name").isNull());
    EXPECT_TRUE(node->valueForKeyPath("noSuchKey.name").isNull());
    EXPECT_TRUE(node->valueForKeyPath("name.length").isNull()); // past a string
    EXPECT_FALSE(node->setValueForKeyPath(Value(1), "noSuchKey.name"));
    // Six calls give five reports: "child.name" stops at a null child, which is silent, while the
    // unknown keys and the step past a string report once each.
    EXPECT_EQ(capture.messages.size(), 5u);
    EXPECT_TRUE(mentions(capture.messages, "TestNode has no key \"noSuchKey\""));

    // A subclass that forgot to report its class gets a hint in the report.
    capture.messages.clear();
    // The lookup goes through objectClass(), which this class inherits from Node, so the report
    // has to point the reader at the missing override.
    std::make_shared<ForgetfulNode>()->valueForKey("other");
    EXPECT_TRUE(mentions(capture.messages, "objectClass()"));
}

TEST(Object, CopyIsANewObjectWithANewSerial)
{
    auto node = Node::create("original");
    node->setChild(Node::create("child"));
    auto copy = platform::copyAs<Node>(node);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "original");
    // Both objects are made on this thread, where serials rise. Since threads draw numbers in
    // blocks, the same comparison across threads would prove nothing.
    EXPECT_GT(copy->serialNumber(), node->serialNumber());
    EXPECT_FALSE(copy->hasObservers());

    std::shared_ptr<platform::Object> base = node;
    // copy() is virtual, so Node's version runs even through an Object pointer. The result is then
    // cast to the type asked for, and a plain Node is no SubNode, hence the null below.
    EXPECT_NE(platform::copyAs<Node>(base), nullptr);
    EXPECT_EQ(platform::copyAs<SubNode>(base), nullptr);
    EXPECT_EQ(platform::copyAs<Node>(std::shared_ptr<Node>()), nullptr);

    DiagnosticCapture capture;
    // A plain Object offers no copy of its own: the answer is null and one report.
    EXPECT_EQ(std::make_shared<platform::Object>()->copy(), nullptr);
    EXPECT_EQ(capture.messages.size(), 1u);
}

TEST(Object, TeardownIsIdempotent)
{
    auto node = Node::create("n");
    node->teardown();
    node->teardown();
    EXPECT_TRUE(node->isTornDown());
}
