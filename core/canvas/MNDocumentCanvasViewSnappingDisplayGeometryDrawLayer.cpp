/*
 * Holds a list of snapping geometries, measures the rectangle each one paints and draws them at
 * the current zoom. A new list reports the old and new rectangles as damage, with a full redisplay
 * when one cannot be reported. Drawing measures the elements the same way and keeps the boxes in a
 * grid, to skip those outside the redrawn area. The measured rectangles must therefore cover all
 * that the drawing code paints, or marks would be culled or left behind.
 */
#include "core/canvas/MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer.h"

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/canvas/MNAcceleratedContextViewSubLayerGrid.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDistanceSnappingDisplayGeometry.h"
#include "core/model/MNLineSnappingDisplayGeometry.h"
#include "core/model/MNPointSnappingDisplayGeometry.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"

#include <cmath>

namespace {

// kDistanceInset is applied before the zoom and grows with it; the other sizes are not multiplied
// by the zoom. The distance and point rooms in drawnRectOfElement are derived from those others.
constexpr double kPointMarkerDiameter = 5;
constexpr double kDistanceInset = 4;
constexpr double kDistanceBarHalfLength = 8;
constexpr double kDistanceStrokeWidth = 4;

// Compares content, so a rebuilt but identical list costs no redraw. The class check must come
// first, as it makes the static_casts valid. Kinds that are neither points nor lines are compared
// by identifier only.
bool geometriesAreEqual(const MNBaseSnappingDisplayGeometry& a, const MNBaseSnappingDisplayGeometry& b)
{
    if (&a == &b)
        return true;
    if (&a.objectClass() != &b.objectClass())
        return false;
    if (const auto* pa = dynamic_cast<const MNPointSnappingDisplayGeometry*>(&a)) {
        const auto& pb = static_cast<const MNPointSnappingDisplayGeometry&>(b);
        return pa->point() == pb.point() && pa->color() == pb.color();
    }
    if (const auto* la = dynamic_cast<const MNLineSnappingDisplayGeometry*>(&a)) {
        const auto& lb = static_cast<const MNLineSnappingDisplayGeometry&>(b);
        return la->startPoint() == lb.startPoint() && la->endPoint() == lb.endPoint() && la->color() == lb.color();
    }
    return a.uniqueIdentifier() == b.uniqueIdentifier();
}

// Nearest whole number, halves away from zero.
double roundToWhole(double v) { return std::round(v); }

} // namespace

const platform::ClassInfo& MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>(
            "MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer", MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::initWithViewAndObjectsContainerLayer(
    const std::shared_ptr<MNAcceleratedContextView>& view, MNDocumentCanvasViewObjectsContainerLayer* owner)
{
    initWithView(view);
    // A raw pointer that does not keep the owner alive. While it is null the zoom counts as 1.
    m_objectsContainerLayer = owner;
}

// Own state goes before the base class tears down. Without a list, a later draw call returns at
// once.
void MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::teardown()
{
    m_objectsContainerLayer = nullptr;
    m_snappingGeometryToDisplay.reset();
    m_elementRects.clear();
    m_elementGrid.reset();
    m_elementRectsAreCurrent = false;
    m_cachedPointGeometryPathDescriptor.reset();
    MNAcceleratedContextViewBaseLayer::teardown();
}

// Order counts, and a missing list differs from an empty one although both draw nothing.
bool MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::geometryListsAreEqual(
    const std::optional<MNSnappingDisplayGeometryList>& a, const std::optional<MNSnappingDisplayGeometryList>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i) {
        const auto& ga = (*a)[i];
        const auto& gb = (*b)[i];
        if (!ga || !gb) {
            if (ga != gb)
                return false;
            continue;
        }
        if (!geometriesAreEqual(*ga, *gb))
            return false;
    }
    return true;
}

void MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::setSnappingGeometryToDisplay(
    const std::optional<MNSnappingDisplayGeometryList>& geometry)
{
    if (geometryListsAreEqual(geometry, m_snappingGeometryToDisplay))
        return;
    // Copied before the member is replaced: this is where the previous list was painted and has to
    // be cleared.
    const auto before = m_drawnRectsOfDisplayedGeometry;
    m_snappingGeometryToDisplay = geometry;
    m_elementRectsAreCurrent = false;
    m_drawnRectsOfDisplayedGeometry = drawnRectsOfGeometry(geometry);
    // Each element on its own: a line across the canvas and a marker far from it are two thin
    // areas, not the band that holds both.
    bool reported = true;
    // The call stands left of && so that every rectangle is tried even after one has failed. An
    // infinite rectangle fails, which turns the change into a full redisplay.
    for (const auto& rect : before)
        reported = reportDamageInLayerRect(rect) && reported;
    for (const auto& rect : m_drawnRectsOfDisplayedGeometry)
        reported = reportDamageInLayerRect(rect) && reported;
    if (!reported)
        requestRedisplay();
}

// The transform moves all elements at once, so a non-empty list is redisplayed whole. The
// rectangles are still measured anew, because the next list change reports them as the old area.
void MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::setAdditionalTransformForSnappingGeometry(
    const platform::AffineTransform& transform)
{
    if (transform == m_additionalTransform)
        return;
    m_additionalTransform = transform;
    m_elementRectsAreCurrent = false;
    m_drawnRectsOfDisplayedGeometry = drawnRectsOfGeometry(m_snappingGeometryToDisplay);
    if (m_snappingGeometryToDisplay && !m_snappingGeometryToDisplay->empty())
        requestRedisplay();
}

std::optional<platform::Rect> MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::drawnRectOfGeometry(
    const std::optional<MNSnappingDisplayGeometryList>& geometry) const
{
    std::optional<platform::Rect> result;
    for (const auto& rect : drawnRectsOfGeometry(geometry))
        result = result ? platform::rectUnion(*result, rect) : rect;
    return result;
}

std::vector<platform::Rect> MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::drawnRectsOfGeometry(
    const std::optional<MNSnappingDisplayGeometryList>& geometry) const
{
    std::vector<platform::Rect> rects;
    if (!geometry || geometry->empty())
        return rects;
    const double z = m_objectsContainerLayer ? m_objectsContainerLayer->zoomFactorAdjustedForPixelRounding() : 1.0;
    for (const auto& g : *geometry) {
        const auto rect = drawnRectOfElement(g.get(), z);
        // One unmeasured element makes the extent of the list unknown, so its infinite rectangle
        // replaces all the others.
        if (rect && std::isinf(rect->size.width))
            return {*rect};
        if (rect)
            rects.push_back(*rect);
    }
    return rects;
}

std::optional<platform::Rect> MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::drawnRectOfElement(
    const MNBaseSnappingDisplayGeometry* g, double z) const
{
    if (!g)
        return std::nullopt;
    // Beyond the points, by kind: the distance bars and their stroke, the point markers, a
    // line's hairline; and the rounding to whole points.
    constexpr double kDistanceRoom = kDistanceBarHalfLength + kDistanceStrokeWidth + 2;
    // In zoomed points the room is 8 + 4 + 2 = 14 for a distance, 5 / 2 + 2 = 4.5 for a point and
    // 2 for a line.
    constexpr double kPointRoom = kPointMarkerDiameter / 2 + 2;
    constexpr double kLineRoom = 2;
    // Points are multiplied by z before this transform applies, so its translation is scaled
    // likewise. Drawing builds the same matrix, and the two must stay in step.
    platform::AffineTransform additional = m_additionalTransform;
    additional.tx *= z;
    additional.ty *= z;
    std::optional<platform::Rect> points;
    double room = kDistanceRoom;
    auto add = [&](platform::Point p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        const platform::Rect at(p.x * z, p.y * z, 0, 0);
        points = points ? platform::rectUnion(*points, at) : at;
    };
    if (const auto* point = dynamic_cast<const MNPointSnappingDisplayGeometry*>(g)) {
        add(point->point());
        room = kPointRoom;
    } else if (const auto* distance = dynamic_cast<const MNDistanceSnappingDisplayGeometry*>(g)) {
        add(distance->startPoint());
        add(distance->endPoint());
    } else if (const auto* line = dynamic_cast<const MNLineSnappingDisplayGeometry*>(g)) {
        add(line->startPoint());
        add(line->endPoint());
        room = kLineRoom;
    } else {
        // A kind this layer does not measure: everything.
        return platform::Rect(-INFINITY, -INFINITY, INFINITY, INFINITY);
    }
    if (!points)
        return std::nullopt;
    // The negative inset grows the box before the transform, so the room is transformed with the
    // marks. With an identity transform, a point at (10, 20) and zoom 2 gives (20, 40), then a 9
    // by 9 box from (15.5, 35.5).
    return platform::rectApplyTransform(platform::rectInset(*points, -room, -room), additional);
}

// True means that no full redisplay is needed, which includes cases where nothing is reported: a
// hidden ancestor, or a chain of parents that does not end at the view's root layer. False sends
// the setter to requestRedisplay.
bool MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::reportDamageInLayerRect(const platform::Rect& rect) const
{
    if (!view() || hidden() || !std::isfinite(rect.origin.x) || !std::isfinite(rect.size.width))
        return false;
    platform::AffineTransform toRoot = platform::transformConcat(
        additionalTransform(), platform::transformMakeTranslation(frame().origin.x, frame().origin.y));
    const MNAcceleratedContextViewBaseLayer* top = this;
    for (auto parent = superLayer(); parent; parent = parent->superLayer()) {
        if (parent->hidden())
            return true; // nothing of it is shown
        // The first argument of transformConcat applies first: each step up adds the parent's
        // transform for sublayers, then its own transform, then its frame offset.
        toRoot = platform::transformConcat(
            toRoot, platform::transformConcat(parent->sublayersTransformForExternalCallers(),
                                              platform::transformConcat(parent->additionalTransform(),
                                                                        platform::transformMakeTranslation(
                                                                            parent->frame().origin.x, parent->frame().origin.y))));
        top = parent.get();
    }
    if (top != view()->rootLayer().get())
        return true;
    reportDamage(platform::rectApplyTransform(rect, toRoot));
    return true;
}

// Built on first use and kept until teardown. The circle is centred on the origin, from -2.5 to
// 2.5, so a translation alone places it.
const std::shared_ptr<MNPathDescriptor>& MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::pointMarkerPath()
{
    if (!m_cachedPointGeometryPathDescriptor) {
        const double r = kPointMarkerDiameter / 2;
        m_cachedPointGeometryPathDescriptor =
            MNPathDescriptor::create(platform::Path::fromEllipseInRect(platform::Rect(-r, -r, kPointMarkerDiameter, kPointMarkerDiameter)));
    }
    return m_cachedPointGeometryPathDescriptor;
}

// The rectangle argument is ignored; culling goes by the view's redraw rectangle. Each branch must
// leave the context at base for the next element, and the caller's transform is put back at the
// end.
void MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                                              const platform::Rect&)
{
    if (!context || !m_snappingGeometryToDisplay || m_snappingGeometryToDisplay->empty())
        return;
    const double z = m_objectsContainerLayer ? m_objectsContainerLayer->zoomFactorAdjustedForPixelRounding() : 1.0;

    const platform::AffineTransform saved = context->transform();
    platform::AffineTransform additional = m_additionalTransform;
    additional.tx *= z;
    additional.ty *= z;
    const platform::AffineTransform base = platform::transformConcat(additional, saved);
    context->setTransform(base);
    // A partial frame draws a pass per redrawn rectangle, and this layer (drawing beyond its
    // frame) is in every pass: only the elements that reach the pass's rectangle are drawn, by
    // the same rectangles their damage is reported with. A drag of many shapes shows hundreds
    // of elements over a hundred passes.
    std::optional<platform::Rect> reach;
    // A transform that cannot be inverted leaves reach empty, and nothing is culled. The inverse
    // is of saved, not base, because the measured rectangles already include the additional
    // transform.
    const double determinant = saved.a * saved.d - saved.b * saved.c;
    if (view() && determinant != 0 && std::isfinite(determinant))
        reach = platform::rectApplyTransform(view()->redrawRectInView(), platform::transformInvert(saved));
    // The zoom is compared here because a zoom change passes through neither setter.
    if (reach && (!m_elementRectsAreCurrent || m_elementRectsZoom != z || !m_elementGrid)) {
        m_elementRects.clear();
        std::vector<platform::Rect> boxes;
        // Elements that draw nothing get an entry too, so that grid indices match list indices.
        for (const auto& geometry : *m_snappingGeometryToDisplay) {
            m_elementRects.push_back(drawnRectOfElement(geometry.get(), z));
            // Unmeasured kinds (infinite) and elements drawing nothing are always given; the
            // test below sorts them out.
            boxes.push_back(m_elementRects.back() ? *m_elementRects.back() : platform::Rect::null());
        }
        m_elementGrid = std::make_shared<MNAcceleratedContextViewSubLayerGrid>(boxes, std::vector<bool>());
        m_elementRectsZoom = z;
        m_elementRectsAreCurrent = true;
    }
    std::vector<std::uint32_t> candidates;
    if (reach)
        m_elementGrid->candidatesMeeting(*reach, candidates);
    else
        for (std::size_t i = 0; i < m_snappingGeometryToDisplay->size(); ++i)
            candidates.push_back(std::uint32_t(i));

    for (std::uint32_t i : candidates) {
        const auto& geometry = (*m_snappingGeometryToDisplay)[i];
        if (!geometry)
            continue;
        if (reach) {
            // The grid only narrows the choice; this test decides. A rectangle of infinite width
            // passes without the intersection test.
            const auto& drawn = m_elementRects[i];
            if (!drawn || (std::isfinite(drawn->size.width) && !platform::rectIntersectsRect(*drawn, *reach)))
                continue;
        }
        if (const auto* point = dynamic_cast<const MNPointSnappingDisplayGeometry*>(geometry.get())) {
            const platform::Point p = point->point();
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue;
            // Only the centre is rounded, after zooming, so the circle keeps its shape: x = 10.3
            // at zoom 1.5 gives 15.45 and is drawn at 15.
            context->setTransform(platform::transformTranslate(base, roundToWhole(p.x * z), roundToWhole(p.y * z)));
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(pointMarkerPath(), point->color(), 1.0, 0);
            context->setTransform(base);
        } else if (const auto* distance = dynamic_cast<const MNDistanceSnappingDisplayGeometry*>(geometry.get())) {
            const platform::Point start = distance->startPoint();
            const platform::Point end = distance->endPoint();
            const double dx = end.x - start.x;
            const double dy = end.y - start.y;
            const double length = std::hypot(dx, dy);
            // A zero or broken distance has no direction to draw along.
            if (!(length > 0) || !std::isfinite(length))
                continue;
            const double ux = dx / length;
            const double uy = dy / length;
            // Both ends are pulled inward along the direction. From (0, 0) to (100, 0) at zoom 2,
            // p1 is (8, 0) and p2 is (192, 0).
            const platform::Point p1{(start.x + kDistanceInset * ux) * z, (start.y + kDistanceInset * uy) * z};
            const platform::Point p2{(end.x - kDistanceInset * ux) * z, (end.y - kDistanceInset * uy) * z};
            auto snap = [](platform::Point p) { return platform::Point{roundToWhole(p.x) - 0.5, roundToWhole(p.y) - 0.5}; };
            // The direction's components are swapped for the end bars. For a horizontal distance
            // bar is (0, 8), so the one at p1 = (8, 0) runs from (7.5, -8.5) to (7.5, 7.5) once
            // snapped.
            const platform::Point bar{kDistanceBarHalfLength * uy, kDistanceBarHalfLength * ux};
            platform::MutablePath path;
            path.moveTo(snap(p1));
            path.lineTo(snap(p2));
            path.moveTo(snap({p1.x - bar.x, p1.y - bar.y}));
            path.lineTo(snap({p1.x + bar.x, p1.y + bar.y}));
            path.moveTo(snap({p2.x - bar.x, p2.y - bar.y}));
            path.lineTo(snap({p2.x + bar.x, p2.y + bar.y}));
            context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                MNPathDescriptor::create(path.path()), kDistanceStrokeWidth, distance->color(), 1.0, 0);
        } else if (const auto* line = dynamic_cast<const MNLineSnappingDisplayGeometry*>(geometry.get())) {
            const platform::Point s{roundToWhole(line->startPoint().x * z), roundToWhole(line->startPoint().y * z)};
            const platform::Point e{roundToWhole(line->endPoint().x * z), roundToWhole(line->endPoint().y * z)};
            if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(e.x) || !std::isfinite(e.y))
                continue;
            const double scale = context->contentsScale() > 0 ? context->contentsScale() : 1.0;
            // One device pixel in the context's units, for example 0.5 at a contents scale of 2.
            const double w = 1.0 / scale;
            const double length = std::hypot(e.x - s.x, e.y - s.y);
            const double ux = length > 0 ? (e.x - s.x) / length : 0;
            const double uy = length > 0 ? (e.y - s.y) / length : 0;
            // Moves the line sideways by half its width so that an edge, not the centre, lies on
            // the rounded coordinate. At scale 2 a horizontal line at y = 10 covers 9.5 to 10, and
            // a vertical one at x = 10 covers 10 to 10.5. The absolute values give the same result
            // whichever end comes first.
            const platform::Point shift{std::fabs(uy) * w / 2, -std::fabs(ux) * w / 2};
            context->strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                {s.x + shift.x, s.y + shift.y}, {e.x + shift.x, e.y + shift.y}, w, line->color(), 1.0, 0);
        }
    }
    context->setTransform(saved);
}
