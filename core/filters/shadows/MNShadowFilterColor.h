#pragma once

// The colour of a shadow or glow filter: the handle into the canvas's palette (main thread) and
// a copy of its straight components that renders read, swapped whole whenever the handle or its
// colour changes. A filter whose colour could not be read has no components and draws nothing.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterColorHandleHolder.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/paint/MNColorHandleDelegate.h"

#include "platform/foundation/UndoManager.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class MNShadowFilterColor
{
public:
    using Components = MNFilterColorHandleHolder::Components;

    const std::shared_ptr<MNColorHandle>& handle() const { return m_holder.handle(); }
    void replaceHandle(const std::shared_ptr<MNColorHandle>& handle, const std::shared_ptr<MNColorHandleDelegate>& delegate);
    // The filter's setter: the same handle is ignored; otherwise undoable by swapping the handle
    // back, and the style's objects render again at once (also after an undo or a paste).
    template <class Filter> void setHandleOfFilter(Filter& filter, const std::shared_ptr<MNColorHandle>& handle)
    {
        if (handle == this->handle())
            return;
        if (auto undo = filter.undoManager())
            undo->registerUndo(filter, [old = this->handle()](Filter& f) { f.setColorHandle(old); });
        replaceHandle(handle, delegateOf(filter));
        markUsersOfFilterDirty(filter);
    }
    // The handle's colour changed: copied again, and the style's objects render again.
    void colorDidChangeForFilter(const MNBaseFilter& filter);
    // A new handle on a new colour of the filter's canvas palette, set to the components.
    static std::shared_ptr<MNColorHandle> newHandleForFilter(MNBaseFilter& filter, const Components& rgba);
    // The handle, or nothing.
    std::vector<std::shared_ptr<MNColorHandle>> usedHandles() const;
    // Copies the colour's components again (after the colour changed).
    void refresh() const;
    // The components as the last refresh copied them.
    std::optional<Components> components() const;
    void moveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    // The handle stored under the key, with the filter as its delegate; none (and no handle) when
    // the key is missing or its colour does not read.
    void decodeForFilter(platform::KeyedUnarchiver& coder, std::string_view key, MNBaseFilter& filter);
    void encode(platform::KeyedArchiver& coder, std::string_view key) const { m_holder.encode(coder, key); }
    std::shared_ptr<MNColorHandle> copiedHandle() const { return m_holder.copiedHandle(); }
    void teardown();

private:
    static std::shared_ptr<MNColorHandleDelegate> delegateOf(MNBaseFilter& filter);
    static void markUsersOfFilterDirty(const MNBaseFilter& filter);

    MNFilterColorHandleHolder m_holder;
    mutable MNFilterParameterSnapshot<std::optional<Components>> m_components;
    // Set by the decoder: a colour read through the palette may still be incomplete, so its
    // copy is made after loading or on first use.
    mutable std::atomic<bool> m_stale{false};
};
