#include "core/canvas/MNDocumentCanvasViewSmartGridLayer.h"

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNCircleSnappingGeometry.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The box a mark may paint, in the grid's units, grown by a full stroke width or more on every
// side; nothing when the mark is of a kind not known here (it is always drawn).
std::optional<platform::Rect> paintedBoxOf(const MNBaseSnappingGeometry& mark, double zoom, double contentsScale)
{
    using Kind = MNBaseSnappingGeometry::Kind;
    platform::Point low, high;
    double grow = 0;
    switch (mark.kind()) {
    case Kind::Line: {
        const auto& line = static_cast<const MNLineSnappingGeometry&>(mark);
        const auto a = line.startPoint(), b = line.endPoint();
        low = {std::min(a.x, b.x), std::min(a.y, b.y)};
        high = {std::max(a.x, b.x), std::max(a.y, b.y)};
        grow = 1 / contentsScale; // its stroke width
        break;
    }
    case Kind::Point: {
        low = high = static_cast<const MNPointSnappingGeometry&>(mark).point();
        grow = 2 / zoom; // its disc's radius
        break;
    }
    case Kind::Circle: {
        const auto& circle = static_cast<const MNCircleSnappingGeometry&>(mark);
        const double r = circle.radius();
        low = {circle.center().x - r, circle.center().y - r};
        high = {circle.center().x + r, circle.center().y + r};
        grow = 1 / zoom; // its stroke width
        break;
    }
    default:
        return std::nullopt;
    }
    const platform::Rect box(low.x - grow, low.y - grow, high.x - low.x + 2 * grow, high.y - low.y + 2 * grow);
    if (!std::isfinite(box.origin.x) || !std::isfinite(box.origin.y) || !std::isfinite(box.size.width) ||
        !std::isfinite(box.size.height))
        return std::nullopt;
    return box;
}

} // namespace

const platform::ClassInfo& MNDocumentCanvasViewSmartGridLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewSmartGridLayer>("MNDocumentCanvasViewSmartGridLayer",
                                                                  MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewSmartGridLayer::initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                                                             MNDocumentCanvasViewObjectsContainerLayer* owner)
{
    initWithView(view);
    m_objectsContainerLayer = owner;
}

void MNDocumentCanvasViewSmartGridLayer::teardown()
{
    m_objectsContainerLayer = nullptr;
    m_marks = Marks{};
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNDocumentCanvasViewSmartGridLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect&)
{
    if (!context || !m_objectsContainerLayer || !m_objectsContainerLayer->objectsContainer() || !m_objectsContainerLayer->canvasView())
        return;
    const auto grid = m_objectsContainerLayer->objectsContainer()->grid();
    if (!grid)
        return;
    const double zoom = m_objectsContainerLayer->canvasView()->zoomFactor();
    const double scale = context->contentsScale();
    // The key's sizes and scales are compared for equality: any change at all makes the marks anew.
    const platform::Size canvasSize = grid->snappingGeometrySize();
    if (m_marks.generation != grid->generation() || m_marks.canvasSize.width != canvasSize.width ||
        m_marks.canvasSize.height != canvasSize.height || m_marks.zoom != zoom ||
        m_marks.contentsScale != scale) {
        m_marks.generation = grid->generation();
        m_marks.canvasSize = canvasSize;
        m_marks.zoom = zoom;
        m_marks.contentsScale = scale;
        m_marks.list = grid->snappingGeometry();
        m_marks.boxes.clear();
        m_marks.boxes.reserve(m_marks.list.size());
        for (const auto& mark : m_marks.list)
            m_marks.boxes.push_back(mark ? paintedBoxOf(*mark, zoom, scale) : std::nullopt);
    }
    const auto saved = context->transform();
    context->setTransform(platform::transformConcat(platform::transformMakeScale(zoom, zoom), saved));
    // A partial frame draws the view a rectangle at a time, and every line of the grid spans the
    // canvas: only the marks that may paint inside the rectangle are drawn (each would be cut
    // away by the rectangle's clip anyway). The rectangle is grown by a few points, more than
    // any rounding of the clip or anti-aliasing reaches; marks of unknown extent are drawn.
    std::optional<platform::Rect> reach;
    const auto& canvasView = view();
    const platform::AffineTransform toView = context->transform();
    const double determinant = toView.a * toView.d - toView.b * toView.c;
    if (canvasView && zoom > 0 && std::isfinite(zoom) && scale > 0 && determinant != 0 && std::isfinite(determinant)) {
        const platform::Rect redrawn = canvasView->redrawRectInView();
        if (!platform::rectIsNull(redrawn) && !platform::rectIsEmpty(redrawn)) {
            const double margin = 4 * std::max(1.0, 1 / scale);
            reach = platform::rectApplyTransform(platform::rectInset(redrawn, -margin, -margin),
                                                 platform::transformInvert(toView));
        }
    }
    for (std::size_t i = 0; i < m_marks.list.size(); ++i) {
        const auto& mark = m_marks.list[i];
        if (!mark)
            continue;
        if (reach) {
            const auto& box = m_marks.boxes[i];
            if (box && !platform::rectIntersectsRect(*box, *reach))
                continue;
        }
        mark->drawInDrawingContextWithZoomFactor(*context, static_cast<float>(zoom));
    }
    context->setTransform(saved);
}
