#pragma once

// A blur filter with a palette colour besides its numbers: the colour handle and the copy of its
// components renders read (MNFilterColorSlot), the undoable handle setter, the palette moves and
// the colour's part of archiving, copying and teardown.
//
// Threads: the handle lives on the main thread; a render reads `colorComponents()` once at its
// start, a copy taken under the slot's lock. A filter whose colour could not be read draws
// nothing.

#include "core/filters/MNFilterCollection.h"
#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/blurs/MNBaseBlurFilter.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorHandleDelegate.h"

#include "platform/foundation/UndoManager.h"

#include <array>
#include <optional>

template <class Filter, class Values>
class MNBaseColoredBlurFilter : public MNBaseBlurFilter<Filter, Values>, public MNColorHandleDelegate {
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
        markUsersDirty();
    }
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&) override
    {
        m_color.refresh();
        markUsersDirty();
    }

    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        MNBaseFilter::didMoveToObjectsContainer(container);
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
        MNBaseFilter::postProcessAfterLoadingFromFile();
        m_color.refresh();
    }
    void teardown() override
    {
        m_color.teardown();
        MNBaseFilter::teardown();
    }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseFilter::encodeWithCoder(coder);
        encodeColor(coder);
        this->encodeParameters(coder);
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseFilter::initWithCoder(coder);
        decodeColor(coder);
        this->decodeParameters(coder);
    }
    // The copy gets a copy of the handle.
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Filter>(MNBaseBlurFilter<Filter, Values>::copy());
        if (made)
            made->setColorHandle(m_color.handle() ? platform::copyAs<MNColorHandle>(m_color.handle()) : nullptr);
        return made;
    }

protected:
    // Straight red, green, blue and alpha, a value that is not a number read as 0; none without
    // a colour.
    std::optional<std::array<float, 4>> colorComponents() const
    {
        const auto values = m_color.components();
        if (!values)
            return std::nullopt;
        std::array<float, 4> rgba;
        for (std::size_t i = 0; i < 4; ++i)
            rgba[i] = MNBlurFilterSupport::finiteOrZero(float((*values)[i]));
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
    // Under "color"; nothing without a handle.
    void encodeColor(platform::KeyedArchiver& coder) const
    {
        if (m_color.handle())
            m_color.encode(coder, "color");
    }
    void decodeColor(platform::KeyedUnarchiver& coder) { m_color.decode(coder, "color", selfAsHandleDelegate()); }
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
