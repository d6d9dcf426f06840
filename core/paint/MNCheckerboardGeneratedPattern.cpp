/*
 * Paints square cells of two colours through a mask, starting at the mask rectangle's origin. The
 * setters change the live size and colour handles, refreshRenderValues packs them into an
 * immutable snapshot, and a render takes its size and colours from that snapshot alone, so it
 * works with one consistent set. A render checks its fill budget first, sorts the cells by colour,
 * then fills each colour once.
 */
#include "core/paint/MNCheckerboardGeneratedPattern.h"

#include "core/paint/MNColorHandle.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

const platform::ClassInfo& MNCheckerboardGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCheckerboardGeneratedPattern>("MNCheckerboardGeneratedPattern",
                                                               MNBaseGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .property("size", &MNCheckerboardGeneratedPattern::size, &MNCheckerboardGeneratedPattern::setSize)
            .property("color1Handle", &MNCheckerboardGeneratedPattern::color1Handle,
                      &MNCheckerboardGeneratedPattern::setColor1Handle)
            .property("color2Handle", &MNCheckerboardGeneratedPattern::color2Handle,
                      &MNCheckerboardGeneratedPattern::setColor2Handle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCheckerboardGeneratedPattern)

void MNCheckerboardGeneratedPattern::initDefaults()
{
    swapColorHandle(m_color1Handle, newColorHandle(platform::Color::rgb(0, 0, 1, 1)));
    swapColorHandle(m_color2Handle, newColorHandle(platform::Color::rgb(0.25, 0.5, 1, 1)));
    MNBaseGeneratedPattern::initDefaults();
}

void MNCheckerboardGeneratedPattern::setSize(float size)
{
    changeNumber(m_size, size, "size", &MNCheckerboardGeneratedPattern::setSize);
}

void MNCheckerboardGeneratedPattern::setColor1Handle(const std::shared_ptr<MNColorHandle>& handle)
{
    changeColorHandle(m_color1Handle, handle, &MNCheckerboardGeneratedPattern::setColor1Handle);
}

void MNCheckerboardGeneratedPattern::setColor2Handle(const std::shared_ptr<MNColorHandle>& handle)
{
    changeColorHandle(m_color2Handle, handle, &MNCheckerboardGeneratedPattern::setColor2Handle);
}

platform::ValueArray MNCheckerboardGeneratedPattern::propertyEditDictionaries() const
{
    auto rows = MNBaseGeneratedPattern::propertyEditDictionaries();
    rows.push_back(sliderDescription("size", "_Size", 4.0f, 400.0f));
    rows.push_back(colorDescription("color1Handle", "_Color1"));
    rows.push_back(colorDescription("color2Handle", "_Color2"));
    return rows;
}

void MNCheckerboardGeneratedPattern::refreshRenderValues()
{
    // Publishes a new object instead of editing the old one, so a render already holding the
    // previous snapshot keeps its values to the end.
    m_values.set(std::make_shared<const Values>(Values{m_size, colorOf(m_color1Handle), colorOf(m_color2Handle)}));
}

void MNCheckerboardGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
    platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& m,
    const platform::Rect& p, MNGeneratedPatternRenderContext& render) const
{
    MNBaseGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(context, mask, zoomFactor,
                                                                                                  m, p, render);
    const auto values = m_values.get();
    const float edge = values ? values->size * zoomFactor : 0.0f;
    // The order of the tests matters: values and edge are checked before the divisions by edge.
    // Size 10 at zoom 2 gives an edge of 20, so a 100 x 50 mask asks for (5 + 1) * (3 + 1) = 24
    // cells, while the loops make about 5 * 3 = 15. The extra row and column leave room for
    // rounding as x and y add up in float.
    if (!values || !(m.size.width > 0 && m.size.height > 0) || !isUsableStep(edge) ||
        !render.allowsRectFills((std::ceil(m.size.width / edge) + 1) * (std::ceil(m.size.height / edge) + 1)))
        return;
    context.saveGState();
    clipToMaskOverRect(context, mask, p);
    // Cells of one colour never overlap, so each colour fills as one shape.
    std::vector<platform::Rect> cells[2];
    bool spent = false;
    bool columnParity = false;
    for (float x = float(m.origin.x); !spent && m.origin.x + m.size.width > x; x += edge) {
        // Each column restarts from its own parity, the opposite of the column before. Carrying
        // parity over from the inner loop would turn the board into stripes whenever the number of
        // rows is even.
        bool parity = columnParity;
        for (float y = float(m.origin.y); m.origin.y + m.size.height > y; y += edge) {
            // The budget is also taken cell by cell. When it runs out both loops end, and the
            // cells gathered so far are still painted.
            if (!render.takeRectFill()) {
                spent = true;
                break;
            }
            // Cells at the far edges keep their full size and may run past the mask rectangle; the
            // clip set above bounds what shows.
            cells[parity ? 1 : 0].emplace_back(x, y, edge, edge);
            parity = !parity;
            if (y + edge == y)
                break; // too small a cell to advance
        }
        columnParity = !columnParity;
        // The same guard for columns: if adding the edge no longer changes x, the loop condition
        // would stay true until the budget ran out.
        if (x + edge == x)
            break;
    }
    fillRectsWithColor(context, cells[0], values->color2);
    fillRectsWithColor(context, cells[1], values->color1);
    context.restoreGState();
}

// --- Archive and copy ------------------------------------------------------------------------------

std::vector<MNBaseGeneratedPattern::StoredValue> MNCheckerboardGeneratedPattern::storedValues() const
{
    // The first string of each entry matches a registered property name; for the two handles the
    // second string differs from it, so the pairs must not be swapped.
    return {{"size", "size"},
            {"color1Handle", "color1", StoredValue::Type::ColorHandle},
            {"color2Handle", "color2", StoredValue::Type::ColorHandle}};
}
