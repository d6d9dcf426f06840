/*
 * Describes the test classes to the runtime and diverts its reports into a list. Each classInfo()
 * registers its class from a function-local static, which C++ initializes once even when threads
 * race for it. A class passes its superclass's classInfo() to the builder, so the parent is
 * registered before the child.
 */
#include "ObjectTestClasses.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/RuntimeDiagnostics.h"

namespace objecttest {

using platform::ClassBuilder;

// "title" has a getter only, which makes it read-only, and it is declared dependent on "name"
// because its text is built from it. "visible" is bound to the data member itself.
const platform::ClassInfo& Node::classInfo()
{
    static const platform::ClassInfo& info = ClassBuilder<Node>("TestNode", Object::classInfo())
                                                 .supportsSecureCoding()
                                                 .property("name", &Node::name, &Node::setName)
                                                 .property("opacity", &Node::opacity, &Node::setOpacity)
                                                 .property("count", &Node::count, &Node::setCount)
                                                 .property("child", &Node::child, &Node::setChild)
                                                 .property("settings", &Node::settings, &Node::setSettings)
                                                 .property("visible", &Node::visible)
                                                 .property("title", &Node::title)
                                                 .action("simplifyPath", &Node::simplifyPath)
                                                 .action("newRandomSeed:", &Node::newRandomSeed)
                                                 .dependentKey("title", {"name"})
                                                 .registerClass();
    return info;
}

const platform::ClassInfo& SubNode::classInfo()
{
    // Lists only what SubNode adds; Node's keys and actions are reached through the superclass
    // given here.
    static const platform::ClassInfo& info = ClassBuilder<SubNode>("TestSubNode", Node::classInfo())
                                                 .property("extra", &SubNode::extra, &SubNode::setExtra)
                                                 .action("reset", &SubNode::reset)
                                                 .registerClass();
    return info;
}

const platform::ClassInfo& ForgetfulNode::classInfo()
{
    static const platform::ClassInfo& info =
        ClassBuilder<ForgetfulNode>("TestForgetfulNode", Node::classInfo()).registerClass();
    return info;
}

// One slot serves every capture, so only one DiagnosticCapture may be alive at a time: a second
// would overwrite the handler saved here.
static platform::RuntimeDiagnosticHandler previousHandler;

DiagnosticCapture::DiagnosticCapture()
{
    // The handler keeps this, so the capture must stay at its address until the destructor has
    // run.
    previousHandler = platform::setRuntimeDiagnosticHandler([this](const std::string& m) { messages.push_back(m); });
}

// The destructor body runs before messages is destroyed, so the old handler is back while the list
// still exists.
DiagnosticCapture::~DiagnosticCapture() { platform::setRuntimeDiagnosticHandler(std::move(previousHandler)); }

} // namespace objecttest
