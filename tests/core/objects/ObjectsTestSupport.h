/*
 * Prepares a fresh canvas for each test and lets the test see what happens to it. The fixture
 * connects an undo manager and a recording delegate to the canvas, objects are then created
 * against that canvas, and their value changes end up in the recorder's list, where a test can
 * count them. The view is not connected to the fixture; a test creates one where it needs it. The
 * free functions at the end check archives and inspector texts and report problems as failures of
 * the running test.
 */
#pragma once

// Shared helpers for the object-kind tests: a canvas with an undo manager and a recording
// change-manager delegate, a canvas view with a settable zoom, and archive round trips.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/modelbase/MNObjectsChangeManagerDelegateProtocol.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace objectstest {

// Records value changes only. The callbacks for adding to and removing from collections are empty,
// so such events leave no entry.
class Reports : public MNObjectsChangeManagerDelegateProtocol {
public:
    // Entries stay in the order of arrival, and nothing here clears them, so a test interested in
    // one step has to clear the list or compare counts before and after. A change of a key "size"
    // would appear as "will size" with the value passed before the change, then "did size" with
    // the one passed after it.
    std::vector<std::pair<std::string, platform::Value>> seen;
    void objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                      MNObjectsChangeManager&, std::string_view key,
                                                                      const platform::Value& v) override
    {
        // The key is only a view, so it is copied into a string that the list can keep after the
        // call.
        seen.emplace_back("will " + std::string(key), v);
    }
    void objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                        MNObjectsChangeManager&, const platform::Value&,
                                                                        std::string_view) override
    {
    }
    void objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
        std::string_view) override
    {
    }
    void objectWithObjectsChangeManagerDidChangeValueForKeyToValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                   MNObjectsChangeManager&, std::string_view key,
                                                                   const platform::Value& v) override
    {
        seen.emplace_back("did " + std::string(key), v);
    }
    void objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                       MNObjectsChangeManager&, const platform::Value&,
                                                                       std::string_view) override
    {
    }
    void objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
        std::string_view) override
    {
    }
    // The match is exact and includes the prefix: "did size" does not count "will size", and a
    // bare "size" finds nothing.
    std::size_t count(const std::string& entry) const
    {
        std::size_t n = 0;
        for (const auto& [name, value] : seen)
            n += name == entry;
        return n;
    }
};

// Answers with fixed values: no layer, no focus mode, no selection and a default mouse position.
// Only the two public fields vary, and a test may change them between calls because they are read
// afresh each time.
class View : public MNDocumentCanvasView {
public:
    double zoom = 1;
    bool singleObjectToolMode = false;
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
    objectsContainerLayerForObjectsContainer(const std::shared_ptr<MNObjectsContainer>&) const override
    {
        return nullptr;
    }
    bool isInFocusMode() const override { return false; }
    MNBaseObjectList rootLevelObjectsForFocusMode() const override { return {}; }
    MNBaseObjectList selectedObjects() const override { return {}; }
    platform::Point currentMousePositionOutsideOfEventStream() const override { return {}; }
    double zoomFactor() const override { return zoom; }
    bool isInSingleObjectToolMode() const override { return singleObjectToolMode; }
};

// A canvas of 500 x 500 with an undo manager that does not group by event.
class Canvas : public ::testing::Test {
protected:
    // The recorder is attached last, so the calls before it are not recorded. A derived fixture
    // that overrides this has to call it before using the canvas or make.
    void SetUp() override
    {
        canvas = MNObjectsContainer::create();
        undo = platform::UndoManager::create();
        undo->setGroupsByEvent(false);
        canvas->setUndoManager(undo);
        canvas->changeManager()->addDelegate(reports);
    }
    // The undo stack is emptied after the canvas is torn down, so that actions registered during
    // the teardown would be dropped as well.
    void TearDown() override
    {
        canvas->teardown();
        undo->removeAllActions();
    }
    // Creates the object in two steps, default construction and then initialisation with the
    // canvas, so T needs a default constructor. No particular identifier is requested. With false
    // the object is initialised with the canvas but not added to it.
    template <class T>
    std::shared_ptr<T> make(bool addToCanvas = true)
    {
        auto object = std::make_shared<T>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        if (addToCanvas)
            canvas->addObject(object);
        return object;
    }

    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<platform::UndoManager> undo;
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

// Archives and reads back one object of class T (secure coding).
template <class T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& object)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(object)));
    EXPECT_TRUE(bytes.ok());
    // An EXPECT does not stop the function, and ASSERT cannot be used where a value is returned,
    // so this check keeps the missing bytes from being dereferenced below.
    if (!bytes)
        return nullptr;
    // The object's own class name is the only one passed as allowed.
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {object->className()});
    EXPECT_TRUE(read.ok());
    // The result is null when reading failed, so callers should test it before use.
    return read ? read->template objectAs<T>() : nullptr;
}

// Every "TextDescription" and "Title" text and every pop-up title, at any depth of groups,
// was found in the "Localizable" table (a missing text reads as its key, "_Something").
inline bool isLocalizedText(const std::string& text)
{
    // Emptiness is tested first because front() must not be called on an empty string. "Radius"
    // passes, while "_Radius" and "" fail.
    return !text.empty() && text.front() != '_';
}

// Walks the descriptions and calls itself for nested groups, passing the owner along unchanged so
// that a failure at any level names the same object kind.
inline void expectEveryTextIsLocalized(const platform::ValueArray& descriptions, const std::string& owner, int depth = 0)
{
    // Bounds the recursion: depths 0 to 32 are checked, and anything deeper is skipped without a
    // failure.
    if (depth > 32)
        return;
    for (const platform::Value& entry : descriptions) {
        const platform::ValueDictionary* description = entry.asDictionary();
        if (!description)
            continue;
        // The label row hands its key to the inspector, which looks it up itself.
        if (auto kind = description->find("PropertyEditorClassName");
            kind != description->end() && kind->second.asString() && *kind->second.asString() == "AssignedLabelValueEditor")
            continue;
        // Both keys are optional, so a missing or non-string entry is passed over. Pop-up titles
        // are stricter: an element that is not a string fails.
        for (const char* key : {"TextDescription", "Title"}) {
            auto it = description->find(key);
            if (it != description->end() && it->second.asString()) {
                EXPECT_TRUE(isLocalizedText(*it->second.asString())) << owner << ": " << key << " " << *it->second.asString();
            }
        }
        if (auto titles = description->find("PopUpMenuTitles"); titles != description->end() && titles->second.asArray()) {
            for (const platform::Value& title : *titles->second.asArray())
                EXPECT_TRUE(title.asString() && isLocalizedText(*title.asString())) << owner << ": a pop-up title";
        }
        auto nested = description->find("GroupValueDescriptionProperties");
        if (nested != description->end() && nested->second.asArray())
            expectEveryTextIsLocalized(*nested->second.asArray(), owner, depth + 1);
    }
}

} // namespace objectstest
