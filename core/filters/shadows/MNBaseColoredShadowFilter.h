#pragma once

// A shadow or glow with a palette colour besides its numbers: the colour handle and the copy of
// its components renders read (MNFilterColorSlot), the undoable handle setter, the palette moves
// and the colour's part of archiving, copying and teardown. Such filters stay off the canvas
// background.
//
// Threads: the handle lives on the main thread; a render reads `colorComponents()` once at its
// start, a copy taken under the slot's lock. A filter whose colour could not be read draws
// nothing.

#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/shadows/MNBaseShadowFilter.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorHandleDelegate.h"

#include <array>
#include <optional>

template <class Filter, class Parameters>
class MNBaseColoredShadowFilter : public MNBaseShadowFilter<Filter, Parameters>, public MNColorHandleDelegate {
public:
    using ColorComponents = std::array<float, 4>;

    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_color.handle(); }
    // Undoable by swapping the handle back; not reported to the change manager. The style's
    // objects render again at once (also after an undo or a paste).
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

    // Not on the canvas background.
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override
    {
        if (object.objectClass().isSubclassOf(MNBackgroundObject::classInfo()))
            return false;
        return MNBaseFilter::isValidForObjectReasonString(object, reason);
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

protected:
    // Straight red, green, blue and alpha, a value that is not a number read as 0; none without
    // a colour.
    std::optional<ColorComponents> colorComponents() const
    {
        const auto values = m_color.components();
        if (!values)
            return std::nullopt;
        ColorComponents rgba;
        for (std::size_t i = 0; i < 4; ++i) {
            const double v = (*values)[i];
            rgba[i] = v == v ? float(v) : 0.f;
        }
        return rgba;
    }
    // A new colour of the canvas's palette set to `rgba`, unless the filter has a colour.
    void installColorUnlessPresent(const ColorComponents& rgba)
    {
        if (m_color.handle())
            return;
        const auto container = this->filterObjectsContainer();
        setColorHandle(MNFilterColorSlot::newHandleWithColor(container ? container->colorsContainer() : nullptr,
                                                             selfAsHandleDelegate(),
                                                             {double(rgba[0]), double(rgba[1]), double(rgba[2]), double(rgba[3])}));
    }
    // Under `key`; nothing without a handle.
    void encodeColor(platform::KeyedArchiver& coder, std::string_view key = "color") const
    {
        if (m_color.handle())
            m_color.encode(coder, key);
    }
    // The handle under `key` with this filter as its delegate; none when the key is missing or
    // its colour does not read.
    void decodeColor(platform::KeyedUnarchiver& coder, std::string_view key = "color")
    {
        m_color.decode(coder, key, selfAsHandleDelegate());
    }
    // The copy gets a copy of the handle.
    void copyColorTo(Filter& made) const
    {
        made.setColorHandle(m_color.handle() ? platform::copyAs<MNColorHandle>(m_color.handle()) : nullptr);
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
