/*
 * Keeps a filter's palette handle together with a copy of its colour that renders can read without
 * touching the handle. Changes reach the holder first, and refresh() then copies the components
 * from it. Decoding puts that copy off by setting a stale flag, which the next refresh() or the
 * first components() call settles.
 */
#include "core/filters/shadows/MNShadowFilterColor.h"

#include "core/model/MNFilterCollection.h"
#include "core/paint/MNColorHandle.h"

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
    // Cleared after the copy is in place. The release pairs with the acquire in components(), so a
    // thread that sees false also sees the new components.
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

void MNShadowFilterColor::decodeForFilter(platform::KeyedUnarchiver& coder, std::string_view key, MNBaseFilter& filter)
{
    m_holder.decode(coder, key, delegateOf(filter));
    // Drops the copy of any earlier colour. The flag is set only when a handle was decoded;
    // without one, components() stays empty and has nothing to fetch.
    m_components.edit([](std::optional<Components>& c) { c.reset(); });
    m_stale.store(m_holder.handle() != nullptr, std::memory_order_release);
}

void MNShadowFilterColor::teardown()
{
    m_holder.teardown();
    m_components.edit([](std::optional<Components>& c) { c.reset(); });
    // Cleared too, so a later components() call does not go back to the holder after teardown.
    m_stale.store(false, std::memory_order_release);
}

std::shared_ptr<MNColorHandleDelegate> MNShadowFilterColor::delegateOf(MNBaseFilter& filter)
{
    // Null when no shared pointer owns the filter, or when its class is not a colour handle
    // delegate.
    auto self = filter.weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

void MNShadowFilterColor::markUsersOfFilterDirty(const MNBaseFilter& filter)
{
    if (auto collection = filter.filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

void MNShadowFilterColor::colorDidChangeForFilter(const MNBaseFilter& filter)
{
    // The copy comes before the marking, so the renders this causes find the new colour.
    refresh();
    markUsersOfFilterDirty(filter);
}

std::shared_ptr<MNColorHandle> MNShadowFilterColor::newHandleForFilter(MNBaseFilter& filter, const Components& rgba)
{
    return MNFilterColorHandleHolder::newHandleWithColor(filter.filterObjectsContainer(), delegateOf(filter), rgba);
}

std::vector<std::shared_ptr<MNColorHandle>> MNShadowFilterColor::usedHandles() const
{
    if (!handle())
        return {};
    return {handle()};
}
