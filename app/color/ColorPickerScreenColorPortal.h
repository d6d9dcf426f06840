#pragma once

// Where a Wayland client gets a screen colour from: it can neither read other windows nor place
// windows at global positions, so the desktop portal's colour picker is asked over D-Bus
// (org.freedesktop.portal.Screenshot.PickColor). The answer is the portal's response code (0 a
// colour was chosen, 1 the user cancelled, 2 anything else, also "no portal") and its results;
// a chosen colour is under "color" as three numbers (sRGB, 0 ... 1). The answer is outside input:
// the caller checks it.

#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

class ColorPickerScreenColorPortal {
public:
    static constexpr std::uint32_t kResponseSuccess = 0;
    static constexpr std::uint32_t kResponseCancelled = 1;
    static constexpr std::uint32_t kResponseOther = 2;

    using Answer = std::function<void(std::uint32_t response, const QVariantMap& results)>;

    virtual ~ColorPickerScreenColorPortal() = default;
    // Asks for one colour; `answer` is called once, later, on the main thread.
    virtual void pickColor(Answer answer) = 0;

    // The desktop's portal on the session bus.
    static std::shared_ptr<ColorPickerScreenColorPortal> desktopPortal();
};
