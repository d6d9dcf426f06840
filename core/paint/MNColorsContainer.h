#pragma once

// Minimal form until the palette work lands.
// A canvas's palette. Here it only keeps the undo manager it is given and the clean-up
// suspension counter that structure edits hold, and counts the clean-ups it runs.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>

namespace platform {
class UndoManager;
}

class MNColorsContainer : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNColorsContainer> create();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    const std::shared_ptr<platform::UndoManager>& undoManager() const { return m_undoManager; }
    void setUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager) { m_undoManager = undoManager; }

    void suspendCleaningUpColors() { ++m_suspendCleaningUpColorsCounter; }
    // Lowers the counter (never below 0); at 0 and when asked, cleans up.
    void resumeCleaningUpColorsAndCleanUpIfSuspendCountIsZero(bool cleanUpIfZero);
    std::int64_t suspendCleaningUpColorsCounter() const { return m_suspendCleaningUpColorsCounter; }
    void cleanUp() { ++m_cleanUpCount; }
    std::int64_t cleanUpCount() const { return m_cleanUpCount; }

private:
    std::shared_ptr<platform::UndoManager> m_undoManager;
    std::int64_t m_suspendCleaningUpColorsCounter = 0;
    std::int64_t m_cleanUpCount = 0;
};
