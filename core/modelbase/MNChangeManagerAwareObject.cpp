/*
 * Keeps one undo manager per model object and gives the fallback answers that subclasses override.
 * The stored pointer arrives through setLatestUndoManager(), is handed out by undoManager(), and
 * stays until it is replaced or teardown() runs.
 */
#include "core/modelbase/MNChangeManagerAwareObject.h"

#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"

const platform::ClassInfo& MNChangeManagerAwareObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNChangeManagerAwareObject>("MNChangeManagerAwareObject", platform::Object::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNChangeManagerAwareObject)

// The undo manager is released by its shared pointer; nothing virtual runs here.
MNChangeManagerAwareObject::~MNChangeManagerAwareObject() = default;

void MNChangeManagerAwareObject::teardown()
{
    // Released before the base teardown, so undoManager() answers null from here on unless a
    // subclass overrides it.
    m_latestUndoManager.reset();
    platform::Object::teardown();
}

std::shared_ptr<MNObjectsChangeManager> MNChangeManagerAwareObject::changeManager() const
{
    // Every call logs, not just the first, and the null result means callers of a class without an
    // override get no manager.
    HelperLog::systemLog("CHANGE MANAGER AWARE OBJECT " + description() + " DID NOT OVERWRITE CHANGEMANAGER PROPERTY");
    return nullptr;
}

std::shared_ptr<platform::UndoManager> MNChangeManagerAwareObject::undoManager() const
{
    return m_latestUndoManager;
}

void MNChangeManagerAwareObject::objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>&)
{
}

void MNChangeManagerAwareObject::setLatestUndoManager(std::shared_ptr<platform::UndoManager> undoManager)
{
    m_latestUndoManager = std::move(undoManager);
}
