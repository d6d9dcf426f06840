#pragma once

// The common base of the path and image descriptors: a content magic number that changes with
// every change of the content, so that caches compare one number instead of the content.

#include "platform/foundation/Object.h"

#include <atomic>
#include <cstdint>

class MNBaseDescriptor : public platform::Object {
public:
    // Draws the first magic number.
    MNBaseDescriptor();
    MNBaseDescriptor(const MNBaseDescriptor&) = delete;
    MNBaseDescriptor& operator=(const MNBaseDescriptor&) = delete;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Safe to read from any thread.
    std::int64_t contentMagicNumber() const { return m_contentMagicNumber.load(std::memory_order_acquire); }
    bool isTeardowned() const { return m_isTeardowned.load(std::memory_order_acquire); }

    void teardown() override;

protected:
    // A new number from the process-wide random source, never the current one.
    void renewContentMagicNumber();
    // Copies keep their source's number.
    void setContentMagicNumber(std::int64_t number) { m_contentMagicNumber.store(number, std::memory_order_release); }

private:
    std::atomic<std::int64_t> m_contentMagicNumber{0};
    std::atomic<bool> m_isTeardowned{false};
};
