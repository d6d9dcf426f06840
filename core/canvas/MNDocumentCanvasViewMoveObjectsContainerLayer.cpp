/*
 * Draws a four-headed arrow that fills the layer, in the default selection colour. The outline is
 * computed from the layer's size and scaling, kept as a path descriptor, and rebuilt during
 * drawing only when one of those has changed. Teardown releases the descriptor before the base
 * class is torn down.
 */
#include "core/canvas/MNDocumentCanvasViewMoveObjectsContainerLayer.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/Path.h"

const platform::ClassInfo& MNDocumentCanvasViewMoveObjectsContainerLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewMoveObjectsContainerLayer>("MNDocumentCanvasViewMoveObjectsContainerLayer",
                                                                             MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewMoveObjectsContainerLayer::initWithViewAndObjectsContainerLayer(
    const std::shared_ptr<MNAcceleratedContextView>& view, MNDocumentCanvasViewObjectsContainerLayer* owner)
{
    initWithView(view);
    // Held as a plain pointer that teardown only sets to null, so it does not keep the owner
    // alive.
    m_objectsContainerLayer = owner;
    m_scaling = 1.0;
}

void MNDocumentCanvasViewMoveObjectsContainerLayer::teardown()
{
    m_objectsContainerLayer = nullptr;
    if (m_cachedPathDescriptor) {
        m_cachedPathDescriptor->teardown();
        m_cachedPathDescriptor.reset();
    }
    MNAcceleratedContextViewBaseLayer::teardown();
}

// Walks the outline once around, 24 corners, with the tips at the middles of the four sides. `a`
// is half the shaft's thickness, `o` how far a head juts out beyond the shaft on either side, `l`
// a head's length. For 20 by 20 bounds at the origin and s = 1, the left tip is (0, 10), its
// head's base runs from y 6 to 14 at x 3.5, and the shaft from y 8.5 to 11.5. The shafts have
// length only while each side is longer than 10 * s.
std::vector<platform::Point> MNDocumentCanvasViewMoveObjectsContainerLayer::glyphPointsForBoundsWithScaling(const platform::Rect& b,
                                                                                                          double s)
{
    const double a = 1.5 * s, o = 2.5 * s, l = 3.5 * s;
    const double cx = b.origin.x + b.size.width / 2, cy = b.origin.y + b.size.height / 2;
    const double xL = b.origin.x, xR = b.origin.x + b.size.width, yB = b.origin.y, yT = b.origin.y + b.size.height;
    return {{cx - a, cy - a},     {xL + l, cy - a},     {xL + l, cy - 4 * s}, {xL, cy},
            {xL + l, cy + a + o}, {xL + l, cy + a},     {cx - a, cy + a},     {cx - a, yT - l},
            {cx - a - o, yT - l}, {cx, yT},             {cx + a + o, yT - l}, {cx + a, yT - l},
            {cx + a, cy + a},     {xR - l, cy + a},     {xR - l, cy + a + o}, {xR, cy},
            {xR - l, cy - a - o}, {xR - l, cy - a},     {cx + a, cy - a},     {cx + a, yB + l},
            {cx + a + o, yB + l}, {cx, yB},             {cx - a - o, yB + l}, {cx - a, yB + l}};
}

void MNDocumentCanvasViewMoveObjectsContainerLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                                        const platform::Rect&)
{
    if (!context)
        return;
    // The origin is always zero, so moving the layer without resizing it keeps the cached path.
    const platform::Rect bounds({0, 0}, frame().size);
    // The scaling is part of the key too: a grip of the same size at another zoom would
    // otherwise keep an arrow of the old thickness.
    if (!m_cachedPathDescriptor || !(bounds == m_cachedPathDescriptorBounds) || m_cachedPathDescriptorScaling != m_scaling) {
        if (m_cachedPathDescriptor)
            m_cachedPathDescriptor->teardown();
        const auto points = glyphPointsForBoundsWithScaling(bounds, m_scaling);
        platform::MutablePath path;
        path.addLines(points.data(), points.size());
        path.close();
        m_cachedPathDescriptor = MNPathDescriptor::create(path.path());
        m_cachedPathDescriptorBounds = bounds;
        m_cachedPathDescriptorScaling = m_scaling;
    }
    // The colour is fetched on each draw and is not part of the cache key, so a changed colour
    // needs a redraw but no new path.
    context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        m_cachedPathDescriptor, MNAppearanceHelper::sharedAppearanceHelper()->defaultSelectionColor(), 1, 0);
}
