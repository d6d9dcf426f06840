#include "core/filters/shadows/MNShadowFilterColor.h"

void MNShadowFilterColor::replaceHandle(const std::shared_ptr<MNColorHandle>& handle,
                                        const std::shared_ptr<MNColorHandleDelegate>& delegate)
{
    m_holder.replaceHandle(handle, delegate);
    refresh();
}

void MNShadowFilterColor::refresh() const
{
    const auto components = m_holder.components();
    m_components.edit([&](std::optional<Components>& c) { c = components; });
    m_stale.store(false, std::memory_order_release);
}

std::optional<MNShadowFilterColor::Components> MNShadowFilterColor::components() const
{
    // Only right after decoding, before anything else touched the colour.
    if (m_stale.load(std::memory_order_acquire))
        refresh();
    return *m_components.current();
}

void MNShadowFilterColor::moveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    m_holder.moveToObjectsContainer(container);
    refresh();
}

void MNShadowFilterColor::decode(platform::KeyedUnarchiver& coder, std::string_view key,
                                 const std::shared_ptr<MNColorHandleDelegate>& delegate)
{
    m_holder.decode(coder, key, delegate);
    m_components.edit([](std::optional<Components>& c) { c.reset(); });
    m_stale.store(m_holder.handle() != nullptr, std::memory_order_release);
}

void MNShadowFilterColor::teardown()
{
    m_holder.teardown();
    m_components.edit([](std::optional<Components>& c) { c.reset(); });
    m_stale.store(false, std::memory_order_release);
}
