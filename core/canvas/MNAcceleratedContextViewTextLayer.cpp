#include "core/canvas/MNAcceleratedContextViewTextLayer.h"

#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// The pixels of texts drawn lately, by everything that decides them. Ruler labels are laid out
// again at every zoom and resize, and every window shows the same few numbers: drawing a label
// shapes and fills its glyph outlines, while one found here is a copy of a few hundred bytes.
struct RenderedText
{
    std::u16string string;
    platform::Font font;
    platform::Color color;
    std::int32_t alignment = 0;
    platform::Size size;
    double scale = 0;
    int width = 0, height = 0;
    std::size_t bytesPerRow = 0;
    std::vector<std::uint8_t> pixels;

    bool isFor(const std::u16string& s, const platform::Font& f, const platform::Color& c, std::int32_t a,
               platform::Size z, double k, const platform::GraphicsContext& context) const
    {
        return alignment == a && scale == k && size == z && width == context.width() &&
               height == context.height() && bytesPerRow == context.bytesPerRow() && color == c &&
               font == f && string == s;
    }
};

// Labels are a few hundred bytes to a few kilobytes; a large text box is not worth keeping.
constexpr std::size_t kRenderedTextsKept = 256;
constexpr std::size_t kRenderedTextBytesKept = 4 << 20;
constexpr std::size_t kLargestRenderedTextKept = 64 << 10;
// The bytes of every kept text, counted under the lock.
std::size_t s_renderedTextBytes = 0;

std::mutex& renderedTextsLock()
{
    static std::mutex lock;
    return lock;
}

// Most recently drawn first.
std::deque<RenderedText>& renderedTexts()
{
    static std::deque<RenderedText> texts;
    return texts;
}

} // namespace

const platform::ClassInfo& MNAcceleratedContextViewTextLayer::classInfo()
{
    static const platform::ClassInfo& info = platform::ClassBuilder<MNAcceleratedContextViewTextLayer>(
                                                 "MNAcceleratedContextViewTextLayer",
                                                 MNAcceleratedContextViewImageCGContextDrawLayer::classInfo())
                                                 .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNAcceleratedContextViewTextLayer)

void MNAcceleratedContextViewTextLayer::beginChangingProperties()
{
    m_isInChangingPropertiesBlock = true;
}

void MNAcceleratedContextViewTextLayer::endChangingProperties()
{
    const bool dirty = m_propertiesDirtyInChangingPropertiesBlock;
    m_isInChangingPropertiesBlock = false;
    m_propertiesDirtyInChangingPropertiesBlock = false;
    if (dirty)
        regenerateImageDescriptorAndDrawContent();
}

void MNAcceleratedContextViewTextLayer::contentDidChange()
{
    if (m_isInChangingPropertiesBlock)
        m_propertiesDirtyInChangingPropertiesBlock = true;
    else
        regenerateImageDescriptorAndDrawContent();
}

void MNAcceleratedContextViewTextLayer::setFrame(const platform::Rect& frame)
{
    const bool sizeChanged = frame.size != this->frame().size;
    MNAcceleratedContextViewImageCGContextDrawLayer::setFrame(frame);
    if (sizeChanged)
        contentDidChange();
}

void MNAcceleratedContextViewTextLayer::setString(const std::u16string& string)
{
    if (string == m_string)
        return;
    m_string = string;
    contentDidChange();
}

void MNAcceleratedContextViewTextLayer::setFont(const std::optional<platform::Font>& font)
{
    if (font == m_font)
        return;
    m_font = font;
    contentDidChange();
}

void MNAcceleratedContextViewTextLayer::setColor(const std::optional<platform::Color>& color)
{
    if (color == m_color)
        return;
    m_color = color;
    contentDidChange();
}

void MNAcceleratedContextViewTextLayer::setTextAlignment(std::int32_t alignment)
{
    if (alignment == m_textAlignment)
        return;
    m_textAlignment = alignment;
    contentDidChange();
}

void MNAcceleratedContextViewTextLayer::drawContentInCGContextWithContentsScale(
    platform::GraphicsContext& context, double contentsScale)
{
    if (m_string.empty() || !m_font || !m_color)
        return;
    const platform::Size size = frame().size;
    // The context is the layer's fresh (cleared) bitmap: a text drawn before into one of the same
    // size and scale gives the very same bytes.
    std::uint8_t* bytes = context.data();
    const std::size_t length =
        context.bytesPerRow() * static_cast<std::size_t>(std::max(0, context.height()));
    if (bytes && length > 0) {
        std::lock_guard guard(renderedTextsLock());
        auto& texts = renderedTexts();
        for (auto it = texts.begin(); it != texts.end(); ++it)
            if (it->isFor(m_string, *m_font, *m_color, m_textAlignment, size, contentsScale, context)) {
                std::memcpy(bytes, it->pixels.data(), length);
                if (it != texts.begin()) {
                    RenderedText found = std::move(*it);
                    texts.erase(it);
                    texts.push_front(std::move(found));
                }
                return;
            }
    }
    HVContextHelper::beginPlattformContextWithCGContextFlipped(&context, false);
    double h = HVTextDrawingHelper::sizeOfStringWithPlattformFontConstrainedToSize(m_string, *m_font, size).height;
    // A frame lower than the font's line (ruler labels are as high as their font size) still
    // shows the line, centred on the frame; only its empty leading is cut.
    h = std::max(h, HVTextDrawingHelper::sizeOfStringWithPlattformFont(m_string, *m_font).height);
    const platform::Rect rect(0, std::floor((size.height - h) * 0.5), size.width, std::ceil(h));
    HVTextDrawingHelper::drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
        m_string, rect, *m_font, m_color, m_textAlignment, 5);
    HVContextHelper::endPlattformContextWithCGContext(&context);
    if (!bytes || length == 0 || length > kLargestRenderedTextKept)
        return;
    bytes = context.data();
    RenderedText text{m_string,
                      *m_font,
                      *m_color,
                      m_textAlignment,
                      size,
                      contentsScale,
                      context.width(),
                      context.height(),
                      context.bytesPerRow(),
                      std::vector<std::uint8_t>(bytes, bytes + length)};
    std::lock_guard guard(renderedTextsLock());
    auto& texts = renderedTexts();
    s_renderedTextBytes += length;
    texts.push_front(std::move(text));
    while (texts.size() > kRenderedTextsKept || s_renderedTextBytes > kRenderedTextBytesKept) {
        s_renderedTextBytes -= texts.back().pixels.size();
        texts.pop_back();
    }
}

platform::Size MNAcceleratedContextViewTextLayer::requiredSizeForFullString() const
{
    if (m_string.empty() || !m_font)
        return {};
    const platform::Size size = HVTextDrawingHelper::sizeOfStringWithPlattformFont(m_string, *m_font);
    return {std::ceil(static_cast<float>(size.width)), std::ceil(static_cast<float>(size.height))};
}
