/*
 * Lays a string out with the platform's text layout and gathers its glyph outlines into one path.
 * The static entry point builds the style and layout, gives a local manager a fresh path, and has
 * it append the visible glyphs line by line, mirrored to y down. The result is then mirrored back
 * to y up, near the origin. A path must be set before drawing, because without one the glyph loop
 * is never reached.
 */
#include "core/paths_text/BezierNSLayoutManager.h"

#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextStyle.h"

#include <cmath>

using platform::Point;

namespace {

// Halves away from zero, in single precision.
float roundToWhole(double value)
{
    return std::round(static_cast<float>(value));
}

// A path of bare move elements has elements but draws nothing, so it counts as having no outline.
bool hasDrawnSegments(const platform::Path& path)
{
    for (const platform::PathElement& element : path.elements())
        if (element.type != platform::PathElementType::Move)
            return true;
    return false;
}

} // namespace

void BezierNSLayoutManager::setTheBezierPath(std::shared_ptr<platform::MutablePath> path)
{
    if (path == m_theBezierPath)
        return;
    m_theBezierPath = std::move(path);
}

void BezierNSLayoutManager::showPackedGlyphsGlyphRangeAtPoint(const platform::TextLayout& layout, std::size_t firstGlyph,
                                                            std::size_t count, Point point)
{
    if (!m_theBezierPath)
        return;
    // Frame coordinates are y up with the first line at the top of the container; the surface
    // is flipped, so both the places and the glyph shapes are mirrored about the container.
    const platform::AffineTransform flip(1, 0, 0, -1, point.x, point.y + layout.frame().size.height);
    const auto& glyphs = layout.glyphs();
    for (std::size_t g = firstGlyph; g < firstGlyph + count && g < glyphs.size(); ++g) {
        if (!glyphs[g].isVisible)
            continue;
        // With a frame height of 100000 and point (0, 0), an outline point at y = 99990 lands at y
        // = 10.
        const platform::Path outline = layout.glyphOutline(g);
        if (!outline.isEmpty())
            m_theBezierPath->addPath(outline, &flip);
    }
}

void BezierNSLayoutManager::drawGlyphsForLayoutAtPoint(const platform::TextLayout& layout, Point point)
{
    for (const platform::LaidOutLine& line : layout.lines())
        showPackedGlyphsGlyphRangeAtPoint(layout, line.firstGlyph, line.glyphCount, point);
}

float BezierNSLayoutManager::effectiveKerning(float kerning)
{
    // A kerning attribute of zero would let the font's own pair kerning apply; a tiny tracking
    // keeps the spacing uniform.
    return std::fabs(kerning) < kSmallKerningLimit ? kSmallKerning : kerning;
}

std::optional<platform::Path>
BezierNSLayoutManager::bezierPathFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidth(
    const std::u16string& string, const platform::Font* font, std::int32_t alignment, float lineHeightMultiple,
    float kerning, float maximumWidth)
{
    // The negated comparison refuses a NaN width as well as zero and negative ones.
    if (!font || string.empty() || !(maximumWidth > 0) || !std::isfinite(maximumWidth))
        return std::nullopt;
    platform::TextStyle style(*font);
    style.tracking = effectiveKerning(kerning);
    // The number is cast straight to the enum, so the enum's values must keep this numbering;
    // anything outside 0 to 3 becomes left.
    style.alignment = (alignment >= 0 && alignment <= 3) ? static_cast<platform::TextAlignment>(alignment)
                                                         : platform::TextAlignment::Left;
    style.lineHeightMultiple = std::isfinite(lineHeightMultiple) ? lineHeightMultiple : 1.0;
    const platform::TextLayout layout(string, style, platform::Rect(0, 0, maximumWidth, kTextContainerHeight));

    BezierNSLayoutManager manager;
    manager.setTheBezierPath(std::make_shared<platform::MutablePath>());
    manager.drawGlyphsForLayoutAtPoint(layout, Point(0, 0));
    const platform::Path flipped = manager.theBezierPath()->path();
    if (flipped.isEmpty() || !hasDrawnSegments(flipped))
        return std::nullopt;

    // A box spanning y = 20 to 90.4 with its left edge at x = 3.3 gets the offsets -3 and 90, so
    // the result starts at x = 0.3 and spans y = -0.4 to 70.
    const platform::Rect bounds = flipped.pathBoundingBox();
    const platform::AffineTransform unflip(1, 0, 0, -1, roundToWhole(-bounds.origin.x),
                                           roundToWhole(bounds.origin.y + bounds.size.height));
    return flipped.copyByTransforming(unflip);
}
