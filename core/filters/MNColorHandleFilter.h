#pragma once

// A filter with a palette colour besides its numbers: the colour handle and the copy of its
// components renders read (MNFilterColorSlot), the undoable handle setter, the palette moves and
// the colour's part of archiving ("color"), copying and teardown. `Filter` is the concrete class
// (the undo target), `Base` the filter class it extends.
//
// Threads: the handle lives on the main thread; a render reads `colorComponents()` once at its
// start, a copy taken under the slot's lock. A filter whose colour could not be read has none.

#include "core/model/MNFilterCollection.h"
#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorHandleDelegate.h"

#include "platform/foundation/UndoManager.h"

#include <array>
#include <optional>

template <class Filter, class Base>
class MNColorHandleFilter : public Base, public MNColorHandleDelegate {
public:
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_color.handle(); }
    // Undoable by swapping the handle back; not reported to the change manager.
    void setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
    {
        if (handle == m_color.handle())
            return;
        if (auto undo = this->undoManager())
            undo->registerUndo(static_cast<Filter&>(*this), [old = m_color.handle()](Filter& f) { f.setColorHandle(old); });
        m_color.replaceHandle(handle, selfAsHandleDelegate());
        filterColorDidChange();
        markUsersDirty();
    }
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&) override
    {
        m_color.refresh();
        filterColorDidChange();
        markUsersDirty();
    }

    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        Base::didMoveToObjectsContainer(container);
        m_color.moveToColorsContainer(container ? container->colorsContainer() : nullptr);
    }
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override
    {
        if (!m_color.handle())
            return {};
        return {m_color.handle()};
    }
    void postProcessAfterLoadingFromFile() override
    {
        Base::postProcessAfterLoadingFromFile();
        m_color.refresh();
        filterColorDidChange();
    }
    void teardown() override
    {
        m_color.teardown();
        Base::teardown();
    }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        Base::encodeWithCoder(coder);
        if (m_color.handle())
            m_color.encode(coder, "color");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        Base::initWithCoder(coder);
        m_color.decode(coder, "color", selfAsHandleDelegate());
        filterColorDidChange();
    }
    // The copy gets a copy of the handle.
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Filter>(Base::copy());
        if (made)
            made->setColorHandle(m_color.handle() ? platform::copyAs<MNColorHandle>(m_color.handle()) : nullptr);
        return made;
    }

protected:
    // Heard after the handle or its colour changed, before the users are marked dirty.
    virtual void filterColorDidChange() {}

    // Straight red, green, blue and alpha, a value that is not a number read as 0; none without
    // a colour.
    std::optional<std::array<float, 4>> colorComponents() const
    {
        const auto values = m_color.components();
        if (!values)
            return std::nullopt;
        std::array<float, 4> rgba;
        for (std::size_t i = 0; i < 4; ++i)
            rgba[i] = MNFilterParameterSupport::finiteOrZero(float((*values)[i]));
        return rgba;
    }
    // A new colour of the canvas's palette set to `rgba`, unless the filter has a colour.
    void installColorUnlessPresent(const MNFilterColorSlot::Components& rgba)
    {
        if (m_color.handle())
            return;
        const auto container = this->filterObjectsContainer();
        setColorHandle(MNFilterColorSlot::newHandleWithColor(container ? container->colorsContainer() : nullptr,
                                                             selfAsHandleDelegate(), rgba));
    }

private:
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate()
    {
        auto self = this->weak_from_this().lock();
        return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self))
                    : nullptr;
    }
    void markUsersDirty()
    {
        if (auto collection = this->filterCollection())
            collection->filterWantsObjectsMarkedAsDirty();
    }

    MNFilterColorSlot m_color;
};
