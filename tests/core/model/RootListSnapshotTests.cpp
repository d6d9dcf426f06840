// Undo steps of the top-level list keep it in runs shared between steps: undoing loose additions
// one step at a time gives back each earlier list. (Snapshots after every kind of edit, and what
// sharing keeps alive, are checked in RootListTrackingTests.cpp.)

#include "PlainObjectsSupport.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNRootListSnapshot.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Loose objects added one undo step each across several runs, then undone one step at a time:
// each undo leaves the list exactly as it was before that addition.
TEST(RootListSnapshot, UndoingLooseAdditionsOneByOneRestoresEachEarlierList)
{
    auto canvas = MNObjectsContainer::create();
    auto undo = platform::UndoManager::create();
    undo->setGroupsByEvent(false);
    canvas->setUndoManager(undo);
    const MNBaseObjectList objects = plainObjects(150);
    for (const auto& object : objects) {
        undo->beginUndoGrouping();
        canvas->addObject(object);
        undo->endUndoGrouping();
    }
    ASSERT_EQ(canvas->objects(), objects);
    for (std::size_t left = objects.size(); left > 0; --left) {
        undo->undo();
        ASSERT_EQ(canvas->objects(), MNBaseObjectList(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(left - 1)))
            << "after undoing the addition of object " << left;
    }
    // As a closing document does: the redo steps hold the objects, which hold the undo manager.
    undo->removeAllActions();
    canvas->setUndoManager(nullptr);
}

} // namespace
