#pragma once

// Shared helpers for the document-model tests: a canvas object with a plain rectangle that
// records the hooks the canvas calls, and a delegate that records what it is told.

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace modeltest {

// A rectangle that moves when transformed and records the container hooks it receives.
class TestShape : public MNBaseObject {
public:
    static std::shared_ptr<TestShape> make(const std::shared_ptr<MNObjectsContainer>& container = nullptr,
                                           platform::Rect rect = platform::Rect(0, 0, 10, 10),
                                           std::optional<std::string> identifier = std::nullopt)
    {
        // The rectangle is set before init runs, so code that asks for the bounds during init
        // already gets the right ones. The shape is made for the container but not added to it;
        // the test calls addObject itself.
        auto shape = std::make_shared<TestShape>();
        shape->rect = rect;
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(identifier));
        return shape;
    }

    platform::Rect rect;
    bool wantsCalls = false;
    std::vector<std::string> hooks;
    int objectsChangedCalls = 0;
    // Runs inside the objects-changed call, so a test can use it to edit the shape or the canvas
    // while a delivery is under way.
    std::function<void(TestShape&, const ObjectList&)> onObjectsChanged;
    std::optional<MNIdentifierReplacementMap> replacementAnswer;

    void setWantsCalls(bool yes)
    {
        // The flag changes first and the announcement follows, because whoever reacts to it asks
        // wantsObjectsChangedCalls() for the new answer. Writing wantsCalls directly skips the
        // announcement and can leave the canvas with an outdated list of objects to notify.
        wantsCalls = yes;
        wantsObjectsChangedCallsValueHasBeenChanged();
    }

    bool wantsObjectsChangedCalls() const override { return wantsCalls; }
    void objectsChangedInObjectsContainer(const ObjectList& changed,
                                          const std::shared_ptr<MNObjectsContainer>&) override
    {
        // Counted before the callback runs, so the callback sees a number that includes the
        // current call.
        ++objectsChangedCalls;
        if (onObjectsChanged)
            onObjectsChanged(*this, changed);
    }
    void transformUsingAffineTransform(const platform::AffineTransform& t) override
    {
        // The transform goes into rect at once and is not stored, which is why the mask rect
        // methods can return rect as it is. They also ignore the additional transform passed to
        // them, so a test gets the same bounds whatever the enclosing groups do.
        rect = platform::rectApplyTransform(rect, t);
        markGeometryAsDirty();
    }
    platform::Rect untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const override
    {
        return rect;
    }
    platform::Rect transformedMaskRectForControlPointsWithAdditionalSuperTransform(const OptionalTransform&) const override
    {
        return rect;
    }
    // Even an empty rectangle counts as valid, so a test can use any size. The error string is
    // left untouched.
    bool objectIsValid(std::string*) const override { return true; }
    void willBeAddedToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& c) override
    {
        // The name is logged before the base class runs, so hooks that the base call sets off come
        // later in the log.
        hooks.push_back("willBeAdded");
        MNBaseObject::willBeAddedToObjectsContainer(c);
    }
    void willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& c) override
    {
        hooks.push_back("willBeRemoved");
        MNBaseObject::willBeRemovedFromObjectsContainer(c);
    }
    void willBeDeletedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>&) override
    {
        // Only recorded: unlike the hooks around it, this one does not call the base class.
        hooks.push_back("willBeDeleted");
    }
    void didReorderInObjectContainer(const std::shared_ptr<MNObjectsContainer>& c) override
    {
        hooks.push_back("didReorder");
        MNBaseObject::didReorderInObjectContainer(c);
    }
    std::optional<MNIdentifierReplacementMap>
    postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers() override
    {
        // Returns what the test has put in the field, nullopt by default. The base class is not
        // called, so its post-processing, such as giving a copied object its label back, does not
        // happen for this shape.
        return replacementAnswer;
    }
};

// Records every callback with the order in which delegates were told.
class RecordingDelegate : public MNObjectsContainerDelegate {
public:
    // The shared log is a plain pointer that the delegate does not own, so the vector must outlive
    // it. Giving several delegates the same log shows the order in which they were told.
    explicit RecordingDelegate(std::string name = "", std::optional<std::int64_t> priority = std::nullopt,
                               std::vector<std::string>* sharedLog = nullptr)
        : name(std::move(name)), priority(priority), log(sharedLog)
    {
    }

    std::string name;
    std::optional<std::int64_t> priority;
    std::vector<std::string>* log;
    std::optional<bool> embeddedAnswer;
    std::vector<MNBaseObjectList> changedDeliveries;
    std::vector<MNBaseObjectSet> addedDeliveries;
    std::vector<MNBaseObjectSet> removedDeliveries;
    std::vector<std::string> calls;
    std::function<void(const MNBaseObjectList&)> onChanged;

    void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects, MNObjectsContainer&) override
    {
        // The delivery is stored and logged before onChanged runs, so a callback that reads the
        // records finds the current one, and a delivery it sets off is recorded after it.
        changedDeliveries.push_back(objects);
        if (log)
            log->push_back(name);
        if (onChanged)
            onChanged(objects);
    }
    void objectsContainerDidAddObjects(MNObjectsContainer&, const MNBaseObjectSet& objects) override
    {
        // Added, removed and changed objects go into their own lists and not into calls, so an
        // empty calls says nothing about them.
        addedDeliveries.push_back(objects);
    }
    void objectsContainerDidRemoveObjects(MNObjectsContainer&, const MNBaseObjectSet& objects) override
    {
        removedDeliveries.push_back(objects);
    }
    void objectsContainerDidReplaceAllObjectsWithObjects(MNObjectsContainer&, const MNBaseObjectList&) override
    {
        calls.push_back("didReplaceAll");
    }
    void sizeOrOriginDidChangeInObjectsContainer(MNObjectsContainer&) override { calls.push_back("sizeOrOrigin"); }
    void gridDidChangeInObjectsContainer(MNObjectsContainer&) override { calls.push_back("grid"); }
    void rulersDidChangeInObjectsContainer(MNObjectsContainer&) override { calls.push_back("rulers"); }
    void rulerGuidesDidChangeInObjectsContainer(MNObjectsContainer&) override { calls.push_back("rulerGuides"); }
    void clippingDidChangeInObjectsContainer(MNObjectsContainer&) override { calls.push_back("clipping"); }
    void backgroundColorDidChangeInObjectsContainer(MNObjectsContainer&) override { calls.push_back("background"); }
    void selectionColorPropertiesDidChangeOnObjectsContainer(MNObjectsContainer&) override { calls.push_back("selection"); }
    void metainformationDidChangeInObjectsContainer(MNObjectsContainer&) override { calls.push_back("meta"); }
    void objectsContainerWillBeginChangingObjects(MNObjectsContainer&) override { calls.push_back("willBeginChanging"); }
    void objectsContainerDidEndChangingObjectsWithAllChangedObjects(MNObjectsContainer&, const MNBaseObjectSet& all) override
    {
        // The number of objects is part of the entry: three changed objects give didEndChanging:3.
        calls.push_back("didEndChanging:" + std::to_string(all.size()));
    }
    std::optional<std::int64_t> priorityOfObjectsContainerDelegateForObjectsContainer(MNObjectsContainer&) override
    {
        return priority;
    }
    std::optional<bool> objectsContainerShouldSendNotificationConcerningDeletedEmbeddedDocuments(MNObjectsContainer&) override
    {
        return embeddedAnswer;
    }

    bool changedContains(const std::shared_ptr<MNBaseObject>& object) const
    {
        // Looks through the deliveries recorded so far and compares pointers, so an equal copy of
        // the object does not count.
        for (const auto& delivery : changedDeliveries)
            for (const auto& o : delivery)
                if (o == object)
                    return true;
        return false;
    }
};

// Runs passes of the main loop until the canvas has nothing left to deliver.
inline void deliver()
{
    // This is the main loop of the whole process, so work queued there by another canvas runs as
    // well.
    platform::RunLoop::main().runUntilIdle(50);
}

} // namespace modeltest
