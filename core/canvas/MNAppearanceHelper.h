#pragma once

// Minimal form until the canvas view work lands.
// The shared appearance: the colours of interface drawing that follow the light or dark look.

#include "platform/graphics/Color.h"

#include <atomic>
#include <cstdint>
#include <memory>

class MNAppearanceHelper {
public:
    static std::shared_ptr<MNAppearanceHelper> sharedAppearanceHelper();

    // The outline of empty and bordered colour indicators.
    platform::Color placeholderBorderColor() const;
    // Guide lines drawn over the artwork.
    platform::Color lineArtworkColor() const;
    // The plain opaque background of windows and previews.
    platform::Color opaqueBackgroundColor() const;
    // Text of labels drawn into pictures (previews, thumbnails).
    platform::Color opaqueLabelColor() const;

    // The general tint of the interface; posts kGeneralTintDidChangeNotificationName on change.
    static constexpr const char* kGeneralTintDidChangeNotificationName = "MNAppearanceHelper_GeneralTintDidChangeNotificationName";
    std::int32_t generalTint() const { return m_generalTint.load(); }
    void setGeneralTint(std::int32_t tint);

    bool isDarkAppearance() const { return m_dark.load(); }
    void setDarkAppearance(bool dark) { m_dark.store(dark); }

private:
    std::atomic<bool> m_dark{false};
    std::atomic<std::int32_t> m_generalTint{0};
};
