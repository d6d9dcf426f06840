#pragma once

// Minimal form until the shared styles work lands.
// A canvas's shared styles: bound to its canvas, handed the document's undo manager, copied
// and archived with the canvas.

#include "platform/foundation/Object.h"

#include <memory>

namespace platform {
class UndoManager;
}
class MNObjectsContainer;

class MNFilterCollectionsContainer : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNFilterCollectionsContainer> create(const std::shared_ptr<MNObjectsContainer>& container);
    void initWithObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // The copy is not bound to any canvas until setObjectsContainer.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    std::shared_ptr<MNObjectsContainer> objectsContainer() const { return m_objectsContainer.lock(); }
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) { m_objectsContainer = container; }
    const std::shared_ptr<platform::UndoManager>& undoManager() const { return m_undoManager; }
    void setUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager) { m_undoManager = undoManager; }

private:
    std::weak_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<platform::UndoManager> m_undoManager;
};
