#pragma once

// The colour of a shadow or glow filter: the handle into the canvas's palette (main thread) and
// a copy of its straight components that renders read, swapped whole whenever the handle or its
// colour changes. A filter whose colour could not be read has no components and draws nothing.

#include "core/filters/MNFilterColorHandleHolder.h"
#include "core/filters/MNFilterParameterSnapshot.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>

class MNShadowFilterColor
{
public:
    using Components = MNFilterColorHandleHolder::Components;

    const std::shared_ptr<MNColorHandle>& handle() const { return m_holder.handle(); }
    void replaceHandle(const std::shared_ptr<MNColorHandle>& handle, const std::shared_ptr<MNColorHandleDelegate>& delegate);
    // Copies the colour's components again (after the colour changed).
    void refresh() const;
    // The components as the last refresh copied them.
    std::optional<Components> components() const;
    void moveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    void decode(platform::KeyedUnarchiver& coder, std::string_view key, const std::shared_ptr<MNColorHandleDelegate>& delegate);
    void encode(platform::KeyedArchiver& coder, std::string_view key) const { m_holder.encode(coder, key); }
    std::shared_ptr<MNColorHandle> copiedHandle() const { return m_holder.copiedHandle(); }
    void teardown();

private:
    MNFilterColorHandleHolder m_holder;
    mutable MNFilterParameterSnapshot<std::optional<Components>> m_components;
    // Set by the decoder: a colour read through the palette may still be incomplete, so its
    // copy is made after loading or on first use.
    mutable std::atomic<bool> m_stale{false};
};
