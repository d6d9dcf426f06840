#pragma once

// The identifier of the label a copied object gets back once a canvas holds it. Post-processing
// after every structure edit asks each object concerned whether it waits for one; almost none
// ever does, and the answer lay in a line of the object that nothing else of that pass reads.
// Every identifier held is counted, however it came (set, copied, decoded) and however it went
// (restored, reset, the object gone): while the count is zero, no object waits, and the pass
// need not read the line at all.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class MNLabelIdentifierToRestore {
public:
    MNLabelIdentifierToRestore() = default;
    MNLabelIdentifierToRestore(const MNLabelIdentifierToRestore& other) : m_identifier(other.m_identifier) { countIn(); }
    MNLabelIdentifierToRestore(MNLabelIdentifierToRestore&& other) noexcept : m_identifier(std::move(other.m_identifier))
    {
        // A moved-from optional stays engaged (with an empty text): it is let go of here, so
        // that the count moves with the identifier.
        other.reset();
        countIn();
    }
    ~MNLabelIdentifierToRestore() { countOut(); }

    MNLabelIdentifierToRestore& operator=(const MNLabelIdentifierToRestore& other)
    {
        if (this != &other)
            *this = other.m_identifier;
        return *this;
    }
    MNLabelIdentifierToRestore& operator=(MNLabelIdentifierToRestore&& other) noexcept
    {
        if (this != &other) {
            *this = std::move(other.m_identifier);
            other.reset();
        }
        return *this;
    }
    MNLabelIdentifierToRestore& operator=(std::optional<std::string> identifier)
    {
        countOut();
        m_identifier = std::move(identifier);
        countIn();
        return *this;
    }

    void reset() { *this = std::nullopt; }
    explicit operator bool() const { return m_identifier.has_value(); }
    const std::string& operator*() const { return *m_identifier; }
    const std::optional<std::string>& value() const { return m_identifier; }

    // Whether any object at all holds an identifier to restore.
    static bool anyHeld() { return s_held.load(std::memory_order_relaxed) != 0; }
    // How many objects hold one.
    static std::int64_t heldCount() { return s_held.load(std::memory_order_relaxed); }

private:
    void countIn()
    {
        if (m_identifier)
            s_held.fetch_add(1, std::memory_order_relaxed);
    }
    void countOut()
    {
        if (m_identifier)
            s_held.fetch_sub(1, std::memory_order_relaxed);
    }

    std::optional<std::string> m_identifier;
    static std::atomic<std::int64_t> s_held;
};
