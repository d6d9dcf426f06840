#pragma once

// One colour parameter of a filter: the handle that points into the canvas's palette, linked to
// the filter as its delegate. A replaced handle leaves its colour's list of handles and its
// delegate but keeps pointing at its colour, so that undo brings it back whole (tearing it down
// would leave undo a handle without colour). Main thread only; renders read the components the
// filter copies into its parameter snapshot.

#include <array>
#include <memory>
#include <optional>
#include <string_view>

class MNColorHandle;
class MNColorHandleDelegate;
class MNObjectsContainer;

namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace platform

class MNFilterColorHandleHolder
{
public:
    using Components = std::array<float, 4>;

    const std::shared_ptr<MNColorHandle>& handle() const { return m_handle; }
    // Puts the handle in place of the current one (the caller returns first for the same handle
    // and registers the undo with the previous one).
    void replaceHandle(const std::shared_ptr<MNColorHandle>& handle, const std::shared_ptr<MNColorHandleDelegate>& delegate);
    // A new handle on a new colour of the container's palette (a free colour without one) set to
    // the components on behalf of the handle.
    static std::shared_ptr<MNColorHandle> newHandleWithColor(const std::shared_ptr<MNObjectsContainer>& container,
                                                             const std::shared_ptr<MNColorHandleDelegate>& delegate,
                                                             const Components& rgba);
    // Joins the handle's colour to the container's palette.
    void moveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    // Straight red, green, blue, alpha of the colour; none without a handle or colour.
    std::optional<Components> components() const;

    // The handle under the key; none (and no handle) when the key is missing or its colour does
    // not read.
    void decode(platform::KeyedUnarchiver& coder, std::string_view key,
                const std::shared_ptr<MNColorHandleDelegate>& delegate);
    void encode(platform::KeyedArchiver& coder, std::string_view key) const;
    // A copy of the handle (no palette) for the copy of the filter.
    std::shared_ptr<MNColorHandle> copiedHandle() const;
    // Tears the handle down and forgets it.
    void teardown();

private:
    std::shared_ptr<MNColorHandle> m_handle;
};
