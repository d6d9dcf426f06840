/*
 * Keeps one colour handle linked at both ends: to its colour's list of handles and to the filter
 * as delegate. A filter makes a handle with newHandleWithColor, puts it in with replaceHandle, and
 * reads plain floats back through components(). Decoding leaves the handle without a palette, so
 * moveToObjectsContainer has to follow once the canvas is known.
 */
#include "core/filters/MNFilterColorHandleHolder.h"

#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

void MNFilterColorHandleHolder::replaceHandle(const std::shared_ptr<MNColorHandle>& handle,
                                              const std::shared_ptr<MNColorHandleDelegate>& delegate)
{
    // The old handle is moved out first, so m_handle already holds the new one while the links are
    // changed. Pass a separate pointer, not the reference from handle(), because this move would
    // empty it too. A null handle just clears the holder.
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
}

std::shared_ptr<MNColorHandle> MNFilterColorHandleHolder::newHandleWithColor(
    const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNColorHandleDelegate>& delegate,
    const Components& rgba)
{
    const auto colors = container ? container->colorsContainer() : nullptr;
    auto handle = MNColorHandle::create(colors, delegate);
    handle->setNewOrEqualColorWithRAndGAndBAndA(double(rgba[0]), double(rgba[1]), double(rgba[2]), double(rgba[3]));
    return handle;
}

void MNFilterColorHandleHolder::moveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    if (m_handle)
        m_handle->setColorsContainer(container ? container->colorsContainer() : nullptr);
}

std::optional<MNFilterColorHandleHolder::Components> MNFilterColorHandleHolder::components() const
{
    if (!m_handle || !m_handle->color())
        return std::nullopt;
    const auto& color = m_handle->color();
    // Only NaN fails v == v and becomes 0, so {0.5, NaN, 1, 1} reads as {0.5, 0, 1, 1}. Infinity
    // passes through.
    const auto finite = [](double v) { return v == v ? float(v) : 0.f; };
    return Components{finite(color->r()), finite(color->g()), finite(color->b()), finite(color->a())};
}

void MNFilterColorHandleHolder::decode(platform::KeyedUnarchiver& coder, std::string_view key,
                                       const std::shared_ptr<MNColorHandleDelegate>& delegate)
{
    // The palette comes with the style's canvas afterwards: the style may still be being read.
    m_handle = MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(
        coder, key, nullptr, delegate);
    // A handle without colour is dropped, so a decoded holder has either a handle with a colour or
    // none. The delegate is cleared first in case something else still holds the handle.
    if (m_handle && !m_handle->color()) {
        m_handle->setDelegate(nullptr);
        m_handle.reset();
    }
    if (m_handle)
        m_handle->setDelegate(delegate);
}

void MNFilterColorHandleHolder::encode(platform::KeyedArchiver& coder, std::string_view key) const
{
    // Without a handle the key is left out of the archive altogether.
    if (m_handle)
        coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_handle)), key);
}

std::shared_ptr<MNColorHandle> MNFilterColorHandleHolder::copiedHandle() const
{
    // The copy gets no delegate here; the filter that takes it has to attach itself.
    return m_handle ? platform::copyAs<MNColorHandle>(m_handle) : nullptr;
}

void MNFilterColorHandleHolder::teardown()
{
    // The member is emptied before the handle is torn down, so a call back into the holder
    // meanwhile finds no handle.
    if (auto handle = std::move(m_handle)) {
        m_handle.reset();
        handle->teardown();
    }
}
