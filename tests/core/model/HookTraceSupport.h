#pragma once

// Objects and a delegate that note, in order, every structure hook and delivery they see, for
// tests that pin what a structure edit tells objects and delegates. Post-processing follows the
// order of the pending sets, which is that of their addresses: it is counted per object rather
// than listed.

#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerDelegate.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hooktrace {

struct Trace {
    std::vector<std::string> events;
    std::map<std::string, int> postProcessed;
    // What the object of this identifier sees is left out (an object both traces to compare
    // do not share).
    std::string ignored;
};

// The trace being recorded, or null.
inline Trace*& current()
{
    static Trace* trace = nullptr;
    return trace;
}

// Notes "<who> <event>" unless `who` is the ignored identifier.
inline void note(const std::string& who, const std::string& event)
{
    Trace* trace = current();
    if (trace && (trace->ignored.empty() || who != trace->ignored))
        trace->events.push_back(who + " " + event);
}

// The objects' identifiers, sorted and joined by commas, without `ignored` (none if empty).
inline std::string identifiersWithout(const auto& objects, const std::string& ignored)
{
    std::vector<std::string> identifiers;
    for (const auto& object : objects)
        if (ignored.empty() || object->uniqueIdentifier() != ignored)
            identifiers.push_back(object->uniqueIdentifier());
    std::sort(identifiers.begin(), identifiers.end());
    std::string out;
    for (const auto& identifier : identifiers)
        out += (out.empty() ? "" : ",") + identifier;
    return out;
}

// The same without the identifier the current trace ignores.
inline std::string identifiersOf(const auto& objects)
{
    const Trace* trace = current();
    return identifiersWithout(objects, trace ? trace->ignored : std::string());
}

// The hooks of both kinds of object, noted before the object's own behaviour runs.
template <class Base>
class Traced : public Base {
public:
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        note(this->uniqueIdentifier(), container ? "setObjectsContainer canvas" : "setObjectsContainer none");
        Base::setObjectsContainer(container);
    }
    void willBeAddedToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        note(this->uniqueIdentifier(), "willBeAdded");
        Base::willBeAddedToObjectsContainer(container);
    }
    void willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        note(this->uniqueIdentifier(), "willBeRemoved");
        Base::willBeRemovedFromObjectsContainer(container);
    }
    void willBeDeletedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        note(this->uniqueIdentifier(), "willBeDeleted");
        Base::willBeDeletedFromObjectsContainer(container);
    }
    void markContentAsDirty() override
    {
        note(this->uniqueIdentifier(), "markContentAsDirty");
        Base::markContentAsDirty();
    }
    std::optional<MNIdentifierReplacementMap>
    postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers() override
    {
        if (Trace* trace = current())
            ++trace->postProcessed[this->uniqueIdentifier()];
        return Base::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
    }
};

inline std::shared_ptr<MNBaseObject> tracedShape(const std::string& identifier)
{
    auto made = std::make_shared<Traced<MNBaseObject>>();
    made->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, identifier);
    return made;
}

inline std::shared_ptr<MNGroupObject> tracedGroup(const std::string& identifier, const MNBaseObjectList& members)
{
    auto made = std::make_shared<Traced<MNGroupObject>>();
    made->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, identifier);
    for (const auto& member : members)
        made->addSubObject(member);
    return made;
}

class TracingDelegate : public MNObjectsContainerDelegate {
public:
    void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects, MNObjectsContainer&) override
    {
        note("delegate", "changed " + identifiersOf(objects));
    }
    void objectsContainerDidAddObjects(MNObjectsContainer&, const MNBaseObjectSet& objects) override
    {
        note("delegate", "added " + identifiersOf(objects));
    }
    void objectsContainerDidRemoveObjects(MNObjectsContainer&, const MNBaseObjectSet& objects) override
    {
        note("delegate", "removed " + identifiersOf(objects));
    }
    void objectsContainerDidReplaceAllObjectsWithObjects(MNObjectsContainer&, const MNBaseObjectList& objects) override
    {
        const Trace* trace = current();
        std::string roots;
        for (const auto& object : objects)
            if (!trace || trace->ignored.empty() || object->uniqueIdentifier() != trace->ignored)
                roots += (roots.empty() ? "" : ",") + object->uniqueIdentifier();
        note("delegate", "replaced all " + roots);
    }
};

} // namespace hooktrace
