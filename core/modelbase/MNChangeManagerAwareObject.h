#pragma once

// Root of every model class that reports its changes: it remembers the undo manager it was
// last given and names the change manager that receives its reports.

#include "platform/foundation/Object.h"

#include <memory>

namespace platform {
class UndoManager;
}
class MNObjectsChangeManager;

class MNChangeManagerAwareObject : public platform::Object {
public:
    MNChangeManagerAwareObject() = default;
    ~MNChangeManagerAwareObject() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Drops the latest undo manager.
    void teardown() override;

    // The change manager that receives this object's reports. Concrete model classes answer
    // their canvas's manager; the base logs that the class forgot to and answers none.
    virtual std::shared_ptr<MNObjectsChangeManager> changeManager() const;
    // The latest undo manager unless a subclass knows better (its canvas's).
    virtual std::shared_ptr<platform::UndoManager> undoManager() const;
    // Told to an element after a did-remove report, with its former owner; nothing here.
    virtual void objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner);

    const std::shared_ptr<platform::UndoManager>& latestUndoManager() const { return m_latestUndoManager; }
    virtual void setLatestUndoManager(std::shared_ptr<platform::UndoManager> undoManager);

private:
    std::shared_ptr<platform::UndoManager> m_latestUndoManager;
};
