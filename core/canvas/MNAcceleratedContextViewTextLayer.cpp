#include "core/canvas/MNAcceleratedContextViewTextLayer.h"

#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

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

void MNAcceleratedContextViewTextLayer::drawContentInCGContextWithContentsScale(platform::GraphicsContext& context,
                                                                               double)
{
    if (m_string.empty() || !m_font || !m_color)
        return;
    HVContextHelper::beginPlattformContextWithCGContextFlipped(&context, false);
    const platform::Size size = frame().size;
    double h = HVTextDrawingHelper::sizeOfStringWithPlattformFontConstrainedToSize(m_string, *m_font, size).height;
    // A frame lower than the font's line (ruler labels are as high as their font size) still
    // shows the line, centred on the frame; only its empty leading is cut.
    h = std::max(h, HVTextDrawingHelper::sizeOfStringWithPlattformFont(m_string, *m_font).height);
    const platform::Rect rect(0, std::floor((size.height - h) * 0.5), size.width, std::ceil(h));
    HVTextDrawingHelper::drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
        m_string, rect, *m_font, m_color, m_textAlignment, 5);
    HVContextHelper::endPlattformContextWithCGContext(&context);
}

platform::Size MNAcceleratedContextViewTextLayer::requiredSizeForFullString() const
{
    if (m_string.empty() || !m_font)
        return {};
    const platform::Size size = HVTextDrawingHelper::sizeOfStringWithPlattformFont(m_string, *m_font);
    return {std::ceil(static_cast<float>(size.width)), std::ceil(static_cast<float>(size.height))};
}
