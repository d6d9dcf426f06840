#pragma once

// How a coloured property reaches its colour: the handle points to one colour of the
// canvas's palette and tells its owner (the delegate) whenever the colour it shows changes.
// Editing through a handle never silently recolours other properties sharing the colour: the
// handle moves to an equal palette colour, gets a colour of its own when the colour is
// shared, and only an unshared colour is changed in place (MNColor::
// setRAndGAndBAndAFromColorHandle).

#include "core/modelbase/MNChangeManagerAwareObject.h"
#include "core/paint/MNColorHandleDelegate.h"

#include "platform/graphics/Color.h"

#include <memory>
#include <string>
#include <string_view>

class MNBaseObject;
class MNColor;
class MNColorsContainer;

class MNColorHandle : public MNChangeManagerAwareObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A handle without colour; the owner gives it one next.
    static std::shared_ptr<MNColorHandle> create(const std::shared_ptr<MNColorsContainer>& container,
                                                 const std::shared_ptr<MNColorHandleDelegate>& delegate);
    // The usual start of a coloured property: a handle on a new palette colour (a free colour
    // without palette) set to the given components, shared with an equal palette colour when
    // there is one.
    static std::shared_ptr<MNColorHandle> createWithColor(const std::shared_ptr<MNColorsContainer>& container,
                                                          const std::shared_ptr<MNColorHandleDelegate>& delegate,
                                                          const platform::Color& color);
    void initWithColorsContainerAndDelegate(const std::shared_ptr<MNColorsContainer>& container,
                                            const std::shared_ptr<MNColorHandleDelegate>& delegate);

    void teardown() override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // No palette, no delegate; shows a copy of this handle's colour.
    std::shared_ptr<platform::Object> copy() const override;
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override { return nullptr; }

    const std::shared_ptr<MNColor>& color() const { return m_color; }
    void setColor(const std::shared_ptr<MNColor>& color);
    // Gives the handle a colour of these components: the equal colour of its palette (to 1/1000)
    // when there is one, else a new colour that has them before the handle joins it.
    void setNewOrEqualColorWithRAndGAndBAndA(double r, double g, double b, double a);
    const std::shared_ptr<MNColorsContainer>& colorsContainer() const { return m_colorsContainer; }
    // Joins the handle's colour to the palette: an equal palette colour (to 1/1000) is reused,
    // otherwise a copy of the colour (same identifier) joins it. Undoable, no delegate call.
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container);

    std::shared_ptr<MNColorHandleDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MNColorHandleDelegate>& delegate) { m_delegate = delegate; }

    std::string userColorDescription() const;
    void userColorDescriptionDidChange();

    // "%f;%f;%f;%f" in the C locale; empty without colour.
    std::string colorString() const;
    // Four parts or nothing; each part read as a float (its leading number, else 0).
    void setColorString(std::string_view text);

    // The colour as a platform colour; clear without colour.
    platform::Color platformColor() const;

    // The canvas object owning the property, found through a delegate that is a timeline
    // object; none otherwise.
    std::shared_ptr<MNBaseObject> findReferencingBaseObject() const;

    // Reads a colour property in all its archive forms: a handle under `key` (returned with
    // the delegate set), an older platform colour under `key` or as text under
    // `key`_ColorString (a new handle on an equal or new palette colour), else none.
    static std::shared_ptr<MNColorHandle> colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(
        platform::KeyedUnarchiver& coder, std::string_view key, const std::shared_ptr<MNColorsContainer>& container,
        const std::shared_ptr<MNColorHandleDelegate>& delegate);

private:
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    std::weak_ptr<MNColorHandleDelegate> m_delegate;
    std::shared_ptr<MNColor> m_color;
};
