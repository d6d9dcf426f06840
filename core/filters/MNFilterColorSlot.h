#pragma once

// A filter's palette colour: the colour handle the filter edits on the main thread, and the
// copy of its components that renders and draw-modifier calls read on other threads, swapped
// whole under a lock whenever the handle or its colour changes. Colour fills, colour borders and
// the coloured blurs keep their colour in one.

#include "platform/graphics/Color.h"

#include <array>
#include <memory>
#include <mutex>
#include <string_view>

class MNColorHandle;
class MNColorHandleDelegate;
class MNColorsContainer;
namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace platform

class MNFilterColorSlot {
public:
    using Components = std::array<double, 4>;

    const std::shared_ptr<MNColorHandle>& handle() const { return m_handle; }

    // A new handle (telling `delegate`) on a new colour of the palette, a free colour without
    // one, set to the components on behalf of the handle.
    static std::shared_ptr<MNColorHandle> newHandleWithColor(const std::shared_ptr<MNColorsContainer>& colors,
                                                             const std::shared_ptr<MNColorHandleDelegate>& delegate,
                                                             const Components& components);
    // Such a new handle put in place.
    void installNewColor(const std::shared_ptr<MNColorsContainer>& colors, const std::shared_ptr<MNColorHandleDelegate>& delegate,
                         const Components& components);
    // Puts `handle` in place and returns the previous one. The previous handle leaves its
    // colour's list of handles but keeps pointing at the colour, so that an undo brings it back
    // whole; the new one joins its colour's list and tells `delegate`.
    std::shared_ptr<MNColorHandle> replaceHandle(const std::shared_ptr<MNColorHandle>& handle,
                                                 const std::shared_ptr<MNColorHandleDelegate>& delegate);
    // Sets the handle's colour (through the handle, so that the palette decides whether an equal
    // colour is shared; a handle without colour gets a free one).
    void setColor(const platform::Color& color);
    // Takes a new copy of the components (after the colour changed).
    void refresh();
    // The components renders read; none without a colour.
    std::shared_ptr<const Components> components() const;
    // Points the handle at the palette of the canvas the filter moved to.
    void moveToColorsContainer(const std::shared_ptr<MNColorsContainer>& colors);

    // Writes the handle under `key`.
    void encode(platform::KeyedArchiver& coder, std::string_view key) const;
    // Reads the handle (or an older file's platform colour) under `key`; false, keeping no
    // handle, when no colour reads. The components are taken on first use or at refresh, as
    // the colour read may still be incomplete.
    bool decode(platform::KeyedUnarchiver& coder, std::string_view key, const std::shared_ptr<MNColorHandleDelegate>& delegate);
    // A copy of the other slot's handle, telling `delegate`.
    void copyFrom(const MNFilterColorSlot& other, const std::shared_ptr<MNColorHandleDelegate>& delegate);
    void teardown();

private:
    std::shared_ptr<MNColorHandle> m_handle;
    mutable std::mutex m_lock;
    std::shared_ptr<const Components> m_components;
    bool m_stale = false;
};
