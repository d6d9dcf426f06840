/*
 * Draws a grid of vertical and horizontal bars over an optional background, clipped to a mask. The
 * setters hand changes to helpers of the base class, while the drawing method reads a fixed
 * snapshot that refreshRenderValues makes of the fields, so a changed field shows after the next
 * refresh. The same four properties are registered, offered for editing, copied into the snapshot
 * and listed for storage; a new one needs a line in each place.
 */
#include "core/paint/MNGridGeneratedPattern.h"

#include "core/paint/MNColorHandle.h"
#include "core/paint/MNPatternLineOffsets.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

const platform::ClassInfo& MNGridGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGridGeneratedPattern>("MNGridGeneratedPattern", MNBaseGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .property("gridSize", &MNGridGeneratedPattern::gridSize, &MNGridGeneratedPattern::setGridSize)
            .property("gridSpacing", &MNGridGeneratedPattern::gridSpacing, &MNGridGeneratedPattern::setGridSpacing)
            .property("gridColorHandle", &MNGridGeneratedPattern::gridColorHandle, &MNGridGeneratedPattern::setGridColorHandle)
            .property("backgroundColorHandle", &MNGridGeneratedPattern::backgroundColorHandle,
                      &MNGridGeneratedPattern::setBackgroundColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGridGeneratedPattern)

void MNGridGeneratedPattern::initDefaults()
{
    swapColorHandle(m_gridColorHandle, newColorHandle(platform::Color::rgb(0.5, 0.5, 0.5, 1)));
    // 0.9f is widened to double, about 0.89999998, which keeps the single-precision value and not
    // the double nearest to 0.9.
    swapColorHandle(m_backgroundColorHandle, newColorHandle(platform::Color::rgb(double(0.9f), double(0.9f), 1, 1)));
    MNBaseGeneratedPattern::initDefaults();
}

void MNGridGeneratedPattern::setGridSize(float size)
{
    // The key is spelled as in classInfo(), so renaming the property means changing both.
    changeNumber(m_gridSize, size, "gridSize", &MNGridGeneratedPattern::setGridSize);
}

void MNGridGeneratedPattern::setGridSpacing(float spacing)
{
    changeNumber(m_gridSpacing, spacing, "gridSpacing", &MNGridGeneratedPattern::setGridSpacing);
}

void MNGridGeneratedPattern::setGridColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    changeColorHandle(m_gridColorHandle, handle, &MNGridGeneratedPattern::setGridColorHandle);
}

void MNGridGeneratedPattern::setBackgroundColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    changeColorHandle(m_backgroundColorHandle, handle, &MNGridGeneratedPattern::setBackgroundColorHandle);
}

platform::ValueArray MNGridGeneratedPattern::propertyEditDictionaries() const
{
    auto rows = MNBaseGeneratedPattern::propertyEditDictionaries();
    rows.push_back(sliderDescription("gridSize", "_Width", 0.1f, 50.0f));
    rows.push_back(sliderDescription("gridSpacing", "_Spacing", 0.1f, 100.0f));
    rows.push_back(colorDescription("gridColorHandle", "_GridColor"));
    rows.push_back(colorDescription("backgroundColorHandle", "_BackgroundColor"));
    return rows;
}

void MNGridGeneratedPattern::refreshRenderValues()
{
    // Values is filled by position. Size and spacing are both numbers, so swapping them would
    // still compile and draw a wrong grid.
    m_values.set(std::make_shared<const Values>(
        Values{m_gridSize, m_gridSpacing, colorOf(m_gridColorHandle), colorOf(m_backgroundColorHandle)}));
}

void MNGridGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
    platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& m,
    const platform::Rect& p, MNGeneratedPatternRenderContext& render) const
{
    MNBaseGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(context, mask, zoomFactor,
                                                                                                  m, p, render);
    // The local pointer keeps one snapshot for the whole drawing, even if a refresh replaces
    // m_values meanwhile.
    const auto values = m_values.get();
    if (!values)
        return;
    context.saveGState();
    clipToMaskOverRect(context, mask, p);
    // The background covers the whole padded rect, while the bars below are laid out from the mask
    // rect.
    if (values->background)
        fillRectsWithColor(context, {platform::Rect(0, 0, p.size.width, p.size.height)}, values->background);
    const float width = values->size * zoomFactor;
    // One period is a bar plus a gap: size 2, spacing 10 and zoom 2 give bars 4 wide, one every
    // 24.
    const float step = (values->spacing + values->size) * zoomFactor;
    // The size and step tests come before the divisions that rely on them. A mask rect of 240 x
    // 120 with a step of 24 asks for 10 + 5 + 2 = 17 fills; if that is refused, the bars are left
    // out and the background stays.
    if (m.size.width > 0 && m.size.height > 0 && isUsableStep(step) && std::isfinite(width) &&
        render.allowsRectFills(std::ceil(m.size.width / step) + std::ceil(m.size.height / step) + 2)) {
        std::vector<platform::Rect> lines;
        for (const float x : patternLineOffsets(m.origin.x, m.origin.x + m.size.width, step, render))
            lines.emplace_back(x, m.origin.y, width, m.size.height);
        fillRectsWithColor(context, lines, values->grid);
        lines.clear();
        for (const float y : patternLineOffsets(m.origin.y, m.origin.y + m.size.height, step, render))
            lines.emplace_back(m.origin.x, y, m.size.width, width);
        fillRectsWithColor(context, lines, values->grid);
    }
    context.restoreGState();
}

// --- Archive and copy ------------------------------------------------------------------------------

std::vector<MNBaseGeneratedPattern::StoredValue> MNGridGeneratedPattern::storedValues() const
{
    // Each row pairs a property name with its archive key. The two differ for the grid colour,
    // stored as gridColor; changing a key would leave that value in existing archives unread.
    return {{"gridSpacing", "gridSpacing"},
            {"gridSize", "gridSize"},
            {"gridColorHandle", "gridColor", StoredValue::Type::ColorHandle},
            {"backgroundColorHandle", "backgroundColorHandle", StoredValue::Type::ColorHandle}};
}
