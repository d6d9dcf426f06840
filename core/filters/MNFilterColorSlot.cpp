/*
 * Holds a filter's colour twice: as a handle for editing and as an immutable array of four doubles
 * for readers on other threads. Edits change the handle without the lock and then call refresh(),
 * which publishes a new array under it. Decoding only marks the array stale, and the next
 * components() call builds it. The lock guards the array pointer and the stale flag, not the
 * handle, so edits must stay on one thread.
 */
#include "core/filters/MNFilterColorSlot.h"

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

std::shared_ptr<MNColorHandle> MNFilterColorSlot::newHandleWithColor(const std::shared_ptr<MNColorsContainer>& colors,
                                                                     const std::shared_ptr<MNColorHandleDelegate>& delegate,
                                                                     const Components& c)
{
    auto handle = MNColorHandle::create(colors, delegate);
    handle->setNewOrEqualColorWithRAndGAndBAndA(c[0], c[1], c[2], c[3]);
    return handle;
}

void MNFilterColorSlot::installNewColor(const std::shared_ptr<MNColorsContainer>& colors,
                                        const std::shared_ptr<MNColorHandleDelegate>& delegate, const Components& c)
{
    // Plain assignment: unlike replaceHandle, this does not take an earlier handle out of its
    // colour's list or clear its delegate.
    m_handle = newHandleWithColor(colors, delegate, c);
    refresh();
}

std::shared_ptr<MNColorHandle> MNFilterColorSlot::replaceHandle(const std::shared_ptr<MNColorHandle>& handle,
                                                                const std::shared_ptr<MNColorHandleDelegate>& delegate)
{
    auto previous = std::move(m_handle);
    m_handle = handle;
    if (previous) {
        if (auto color = previous->color())
            color->removeColorHandle(previous);
        previous->setDelegate(nullptr);
    }
    if (handle) {
        if (auto color = handle->color())
            color->addColorHandle(handle);
        handle->setDelegate(delegate);
    }
    // Refreshed only once the new handle is in place, so readers get the old array until then. A
    // null handle publishes null.
    refresh();
    return previous;
}

void MNFilterColorSlot::setColor(const platform::Color& color)
{
    if (!m_handle)
        return;
    // Converted first because the components are passed on by position as red, green, blue and
    // alpha.
    const platform::Color rgb = color.toGenericRGB();
    // The handle goes along as the origin of the change. With no colour to edit, a temporary
    // handle without palette or delegate is made just to supply one.
    if (auto own = m_handle->color())
        own->setRAndGAndBAndAFromColorHandle(rgb.components[0], rgb.components[1], rgb.components[2], rgb.components[3],
                                             m_handle);
    else
        m_handle->setColor(MNColorHandle::createWithColor(nullptr, nullptr, rgb)->color());
    refresh();
}

void MNFilterColorSlot::refresh()
{
    // The array is built before locking, so readers wait only for the pointer swap. A render that
    // already took the old array keeps it alive through its own shared pointer.
    std::shared_ptr<const Components> made;
    if (m_handle && m_handle->color()) {
        const auto& color = m_handle->color();
        made = std::make_shared<const Components>(Components{color->r(), color->g(), color->b(), color->a()});
    }
    std::lock_guard lock(m_lock);
    m_components = std::move(made);
    m_stale = false;
}

std::shared_ptr<const MNFilterColorSlot::Components> MNFilterColorSlot::components() const
{
    {
        // This lock must end before refresh(), which takes the same non-recursive mutex and would
        // otherwise deadlock. The pointer is then read again under a new lock.
        std::lock_guard lock(m_lock);
        if (!m_stale)
            return m_components;
    }
    // Only right after decoding, before anything else touched the colour.
    const_cast<MNFilterColorSlot*>(this)->refresh();
    std::lock_guard lock(m_lock);
    return m_components;
}

void MNFilterColorSlot::moveToColorsContainer(const std::shared_ptr<MNColorsContainer>& colors)
{
    if (!m_handle)
        return;
    m_handle->setColorsContainer(colors);
    // Refreshed in case joining the new palette leaves the handle with another colour.
    refresh();
}

void MNFilterColorSlot::encode(platform::KeyedArchiver& coder, std::string_view key) const
{
    // Called even without a handle, in which case a null object is passed for the key.
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_handle)), key);
}

bool MNFilterColorSlot::decode(platform::KeyedUnarchiver& coder, std::string_view key,
                               const std::shared_ptr<MNColorHandleDelegate>& delegate)
{
    // The palette comes with the style's canvas afterwards: the style may still be being read.
    m_handle = MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(coder, key, nullptr,
                                                                                                           delegate);
    if (m_handle && !m_handle->color()) {
        m_handle->setDelegate(nullptr);
        m_handle.reset();
    }
    if (!m_handle)
        return false;
    m_handle->setDelegate(delegate);
    std::lock_guard lock(m_lock);
    // Set only when a colour was read; a failed decode returns earlier and leaves the flag and the
    // array as they were.
    m_stale = true;
    return true;
}

void MNFilterColorSlot::copyFrom(const MNFilterColorSlot& other, const std::shared_ptr<MNColorHandleDelegate>& delegate)
{
    // The handle is copied, not shared, so each filter has its own delegate link. An empty source
    // empties this slot too.
    m_handle = other.m_handle ? platform::copyAs<MNColorHandle>(other.m_handle) : nullptr;
    if (m_handle)
        m_handle->setDelegate(delegate);
    refresh();
}

void MNFilterColorSlot::teardown()
{
    if (auto handle = std::move(m_handle)) {
        m_handle.reset();
        handle->teardown();
    }
    std::lock_guard lock(m_lock);
    // Later readers get null, and clearing the stale flag keeps components() from refreshing
    // again.
    m_components.reset();
    m_stale = false;
}
