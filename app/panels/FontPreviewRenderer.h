#pragma once

// Draws the "Aa" thumbnails of the font browser in the edited text's style. Thumbnails are
// rendered on the image browser's workers, several at once, while the main thread goes on
// editing the text: so the renderer keeps the style only as archived bytes, taken once, and
// every request reads its own style and builds its own text object from them. No request
// touches an object another thread can reach.

#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"

#include <memory>
#include <optional>

class MNStylePreset;

class FontPreviewRenderer
{
public:
    static constexpr double kPreviewFontSize = 100;
    static constexpr double kMaximumPreviewSide = 128;
    static constexpr const char16_t* kPreviewText = u"Aa";

    // Without a preset (or one that cannot be archived) the thumbnails are unstyled.
    explicit FontPreviewRenderer(const std::shared_ptr<MNStylePreset>& preset);

    bool hasStyle() const { return m_presetArchive.has_value(); }
    // Any thread. The null image when the font cannot be drawn.
    platform::Image renderPreview(const platform::Font& font, double backingScaleFactor) const;

private:
    std::optional<platform::ValueData> m_presetArchive;
};
