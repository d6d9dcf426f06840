#pragma once

// A one-line text layer: the string centred vertically in the frame, truncated in the middle
// when it does not fit. Changes inside a begin/end block render once, at the end.

#include "core/canvas/MNAcceleratedContextViewImageCGContextDrawLayer.h"

#include "platform/graphics/Color.h"
#include "platform/text/Font.h"

#include <cstdint>
#include <optional>
#include <string>

class MNAcceleratedContextViewTextLayer : public MNAcceleratedContextViewImageCGContextDrawLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void beginChangingProperties();
    void endChangingProperties();
    // A new size renders the text again (or marks it inside a block).
    void setFrame(const platform::Rect& frame) override;
    void drawContentInCGContextWithContentsScale(platform::GraphicsContext& context, double contentsScale) override;
    // The string's size in the font, each side rounded up; zero without a string or a font.
    platform::Size requiredSizeForFullString() const;

    const std::u16string& string() const { return m_string; }
    void setString(const std::u16string& string);
    const std::optional<platform::Font>& font() const { return m_font; }
    void setFont(const std::optional<platform::Font>& font);
    const std::optional<platform::Color>& color() const { return m_color; }
    void setColor(const std::optional<platform::Color>& color);
    // 0 left, 1 right, 2 centre.
    std::int32_t textAlignment() const { return m_textAlignment; }
    void setTextAlignment(std::int32_t alignment);

    bool isInChangingPropertiesBlock() const { return m_isInChangingPropertiesBlock; }

private:
    void contentDidChange();

    std::u16string m_string;
    std::optional<platform::Font> m_font;
    std::optional<platform::Color> m_color;
    std::int32_t m_textAlignment = 0;
    bool m_isInChangingPropertiesBlock = false;
    bool m_propertiesDirtyInChangingPropertiesBlock = false;
};
