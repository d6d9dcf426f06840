#pragma once

// The undo and redo copies of a mask, kept compressed (runs of equal bytes and literal stretches,
// which suit masks: long runs of 0 and 255 with anti-aliased edges between) and capped together
// at a byte budget: when a new copy would pass it, the oldest copies go first, undo copies before
// redo copies. Restoring a copy gives back exactly the bytes that were stored.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class MNMaskHistory {
public:
    static constexpr std::size_t kDefaultBudgetInBytes = std::size_t(256) << 20;

    // Compressed form and back; `count` is the number of bytes the form holds.
    static std::vector<std::uint8_t> compress(const std::uint8_t* bytes, std::size_t count);
    // False (and the output untouched past what was written) when the form is not `count` bytes.
    static bool decompress(const std::vector<std::uint8_t>& packed, std::uint8_t* out, std::size_t count);

    void pushUndo(const std::uint8_t* bytes, std::size_t count);
    void pushRedo(const std::uint8_t* bytes, std::size_t count);
    // Restores the most recent copy into `out` and removes it; false for an empty stack.
    bool popUndoInto(std::uint8_t* out, std::size_t count);
    bool popRedoInto(std::uint8_t* out, std::size_t count);
    void discardLastUndo();
    void clearRedo();
    void clear();

    std::size_t undoCount() const { return m_undo.size(); }
    std::size_t redoCount() const { return m_redo.size(); }
    std::size_t bytesHeld() const { return m_bytesHeld; }
    std::size_t budgetInBytes() const { return m_budget; }
    void setBudgetInBytes(std::size_t budget);

private:
    void enforceBudget();
    static bool pop(std::deque<std::vector<std::uint8_t>>& stack, std::size_t& held, std::uint8_t* out, std::size_t count);

    std::deque<std::vector<std::uint8_t>> m_undo;
    std::deque<std::vector<std::uint8_t>> m_redo;
    std::size_t m_bytesHeld = 0;
    std::size_t m_budget = kDefaultBudgetInBytes;
};
