/*
 * Supplies the default timeline behaviour that animatable objects inherit. Two methods do real
 * work by calling the virtual ones: the composed name walks superObjectForAnimation and collects
 * each displayNameInTimeline, and the lookup by key searches propertyEditDictionaries. The
 * remaining methods are fallbacks that return placeholder texts, empty lists or null, so a
 * subclass gets useful results from the first two only after overriding what they call.
 */
#include "core/modelbase/MNTimelineAnimateableObject.h"

#include "core/helpers/HelperLog.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

namespace {
// A chain of animation super objects longer than this is taken to be a loop.
constexpr int kMaximumChainLength = 1024;
} // namespace

const platform::ClassInfo& MNTimelineAnimateableObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNTimelineAnimateableObject>("MNTimelineAnimateableObject",
                                                            MNChangeManagerAwareObject::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTimelineAnimateableObject)

std::optional<std::string> MNTimelineAnimateableObject::composedDisplayNameInTimeLineToObject(
    const std::shared_ptr<const MNTimelineAnimateableObject>& stopObject) const
{
    // Walked outward without recursion, so a loop of super objects cannot exhaust the stack.
    std::vector<std::string> names;
    const MNTimelineAnimateableObject* current = this;
    std::shared_ptr<MNTimelineAnimateableObject> keepAlive;
    // Ends at the stop object, at the end of the chain or at the step limit. A null `stopObject`
    // never matches a live object, so the walk then goes to the outermost one. At the limit the
    // names gathered so far are still used.
    for (int step = 0; current && current != stopObject.get() && step < kMaximumChainLength; ++step) {
        names.push_back(current->displayNameInTimeline());
        // `current` is a raw pointer, so keepAlive must own the super object while it is visited.
        // The call on the right finishes before the assignment releases the object it was made on.
        keepAlive = current->superObjectForAnimation();
        current = keepAlive.get();
    }
    if (names.empty())
        return std::nullopt;
    std::string composed;
    // The names were gathered from the inside out, so they are joined backwards: "Shape" and then
    // "Group" become "Group - Shape".
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!composed.empty())
            composed += " - ";
        composed += *it;
    }
    return composed;
}

std::optional<platform::ValueDictionary>
MNTimelineAnimateableObject::propertyEditDictionaryForPropertyKey(std::string_view key) const
{
    for (const platform::Value& entry : propertyEditDictionaries()) {
        const platform::ValueDictionary* dictionary = entry.asDictionary();
        if (!dictionary)
            continue;
        // Entries without this key, or with a target that is not a string, are passed over rather
        // than ending the search.
        auto target = dictionary->find("ValueTargetKey");
        if (target != dictionary->end() && target->second.asString() && *target->second.asString() == key)
            return *dictionary;
    }
    return std::nullopt;
}

std::string MNTimelineAnimateableObject::displayNameInTimeline() const
{
    return "NO displayNameInTimeline returned";
}

std::string MNTimelineAnimateableObject::displayNameInTimelineForPropertyKey(std::string_view) const
{
    return "NO displayNameInTimelineForPropertyKey returned";
}

std::shared_ptr<MNTimelineAnimateableObject> MNTimelineAnimateableObject::objectToGroupByInTimeline()
{
    HelperLog::systemLog("objectToGroupByInTimeline returns NULL for " + description());
    return nullptr;
}

platform::ValueArray MNTimelineAnimateableObject::propertyEditDictionaries() const
{
    return {};
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNTimelineAnimateableObject::animateableSubObjects() const
{
    return {};
}

std::shared_ptr<MNTimelineAnimateableObject> MNTimelineAnimateableObject::superObjectForAnimation() const
{
    return nullptr;
}
