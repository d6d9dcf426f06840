#pragma once

// A filter with two palette colours (a primary and a secondary, a mesh and a contour colour):
// the two colour slots, the undoable and announced handle setter, the palette moves, the refresh
// after loading and after a colour changed, the handles it reports, copying and teardown.
// `Filter` is the concrete class (the undo target), `Base` the filter class it extends. Archiving
// stays with the filter: each one writes its colours among its numbers in an order of its own.
//
// Threads: the handles live on the main thread; a pass reads each slot's components once at its
// start, a copy taken under the slot's lock.

#include "core/filters/MNFilterColorSlot.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorHandleDelegate.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/UndoManager.h"

#include <memory>
#include <utility>
#include <vector>

template <class Filter, class Base>
class MNTwoColorHandleFilter : public Base, public MNColorHandleDelegate {
public:
    using Components = MNFilterColorSlot::Components;
    using ColorHandleSetter = void (Filter::*)(const std::shared_ptr<MNColorHandle>&);

    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override
    {
        if (handle == m_firstColor.handle())
            m_firstColor.refresh();
        if (handle == m_secondColor.handle())
            m_secondColor.refresh();
        markUsersDirty();
    }

    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        Base::didMoveToObjectsContainer(container);
        const auto colors = container ? container->colorsContainer() : nullptr;
        m_firstColor.moveToColorsContainer(colors);
        m_secondColor.moveToColorsContainer(colors);
    }
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override
    {
        std::vector<std::shared_ptr<MNColorHandle>> handles;
        if (m_firstColor.handle())
            handles.push_back(m_firstColor.handle());
        if (m_secondColor.handle())
            handles.push_back(m_secondColor.handle());
        return handles;
    }
    // A decoded colour may have been incomplete until its palette was read.
    void postProcessAfterLoadingFromFile() override
    {
        Base::postProcessAfterLoadingFromFile();
        m_firstColor.refresh();
        m_secondColor.refresh();
    }
    void teardown() override
    {
        m_firstColor.teardown();
        m_secondColor.teardown();
        Base::teardown();
    }

protected:
    MNFilterColorSlot& firstColor() { return m_firstColor; }
    const MNFilterColorSlot& firstColor() const { return m_firstColor; }
    MNFilterColorSlot& secondColor() { return m_secondColor; }
    const MNFilterColorSlot& secondColor() const { return m_secondColor; }

    // Puts `handle` in `slot`: undone through `setter`, announced under `key`, the users marked
    // dirty; nothing for the handle already there.
    void replaceColorHandle(MNFilterColorSlot& slot, const std::shared_ptr<MNColorHandle>& handle, const char* key,
                            ColorHandleSetter setter)
    {
        if (handle == slot.handle())
            return;
        if (auto undo = this->undoManager())
            undo->registerUndo(static_cast<Filter&>(*this),
                               [old = slot.handle(), setter](Filter& f) { (f.*setter)(old); });
        {
            platform::ChangeAnnouncement announce(this, key);
            slot.replaceHandle(handle, selfAsHandleDelegate());
        }
        markUsersDirty();
    }
    // New colours of the canvas's palette for the slots without a handle; which ones got one.
    std::pair<bool, bool> installMissingColors(const Components& first, const Components& second)
    {
        const auto container = this->filterObjectsContainer();
        const auto colors = container ? container->colorsContainer() : nullptr;
        const bool installFirst = !m_firstColor.handle();
        if (installFirst)
            m_firstColor.installNewColor(colors, selfAsHandleDelegate(), first);
        const bool installSecond = !m_secondColor.handle();
        if (installSecond)
            m_secondColor.installNewColor(colors, selfAsHandleDelegate(), second);
        return {installFirst, installSecond};
    }
    // Called on a new copy: copies of the original's handles, telling the copy.
    void copyColorsFrom(const MNTwoColorHandleFilter& original)
    {
        m_firstColor.copyFrom(original.m_firstColor, selfAsHandleDelegate());
        m_secondColor.copyFrom(original.m_secondColor, selfAsHandleDelegate());
    }
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate()
    {
        auto self = this->weak_from_this().lock();
        return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self))
                    : nullptr;
    }
    void markUsersDirty() const
    {
        if (auto collection = this->filterCollection())
            collection->filterWantsObjectsMarkedAsDirty();
    }

private:
    MNFilterColorSlot m_firstColor;
    MNFilterColorSlot m_secondColor;
};
