#include "core/canvas/MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer.h"

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDistanceSnappingDisplayGeometry.h"
#include "core/model/MNLineSnappingDisplayGeometry.h"
#include "core/model/MNPointSnappingDisplayGeometry.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"

#include <cmath>

namespace {

constexpr double kPointMarkerDiameter = 5;
constexpr double kDistanceInset = 4;
constexpr double kDistanceBarHalfLength = 8;
constexpr double kDistanceStrokeWidth = 4;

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
    m_objectsContainerLayer = owner;
}

void MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::teardown()
{
    m_objectsContainerLayer = nullptr;
    m_snappingGeometryToDisplay.reset();
    m_cachedPointGeometryPathDescriptor.reset();
    MNAcceleratedContextViewBaseLayer::teardown();
}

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
    const auto before = m_drawnRectOfDisplayedGeometry;
    m_snappingGeometryToDisplay = geometry;
    m_drawnRectOfDisplayedGeometry = drawnRectOfGeometry(geometry);
    bool reported = true;
    for (const auto& rect : {before, m_drawnRectOfDisplayedGeometry}) {
        if (rect && !reportDamageInLayerRect(*rect))
            reported = false;
    }
    if (!reported)
        requestRedisplay();
}

void MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::setAdditionalTransformForSnappingGeometry(
    const platform::AffineTransform& transform)
{
    if (transform == m_additionalTransform)
        return;
    m_additionalTransform = transform;
    m_drawnRectOfDisplayedGeometry = drawnRectOfGeometry(m_snappingGeometryToDisplay);
    if (m_snappingGeometryToDisplay && !m_snappingGeometryToDisplay->empty())
        requestRedisplay();
}

std::optional<platform::Rect> MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::drawnRectOfGeometry(
    const std::optional<MNSnappingDisplayGeometryList>& geometry) const
{
    if (!geometry || geometry->empty())
        return std::nullopt;
    // Beyond the points: the distance bars and their stroke, the point markers, rounding.
    constexpr double kRoom = kDistanceBarHalfLength + kDistanceStrokeWidth + 2;
    const double z = m_objectsContainerLayer ? m_objectsContainerLayer->zoomFactorAdjustedForPixelRounding() : 1.0;
    std::optional<platform::Rect> points;
    auto add = [&](platform::Point p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        const platform::Rect at(p.x * z, p.y * z, 0, 0);
        points = points ? platform::rectUnion(*points, at) : at;
    };
    for (const auto& g : *geometry) {
        if (const auto* point = dynamic_cast<const MNPointSnappingDisplayGeometry*>(g.get())) {
            add(point->point());
        } else if (const auto* distance = dynamic_cast<const MNDistanceSnappingDisplayGeometry*>(g.get())) {
            add(distance->startPoint());
            add(distance->endPoint());
        } else if (const auto* line = dynamic_cast<const MNLineSnappingDisplayGeometry*>(g.get())) {
            add(line->startPoint());
            add(line->endPoint());
        } else if (g) {
            // A kind this layer does not measure: everything.
            return platform::Rect(-INFINITY, -INFINITY, INFINITY, INFINITY);
        }
    }
    if (!points)
        return std::nullopt;
    platform::AffineTransform additional = m_additionalTransform;
    additional.tx *= z;
    additional.ty *= z;
    return platform::rectApplyTransform(platform::rectInset(*points, -kRoom, -kRoom), additional);
}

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

const std::shared_ptr<MNPathDescriptor>& MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer::pointMarkerPath()
{
    if (!m_cachedPointGeometryPathDescriptor) {
        const double r = kPointMarkerDiameter / 2;
        m_cachedPointGeometryPathDescriptor =
            MNPathDescriptor::create(platform::Path::fromEllipseInRect(platform::Rect(-r, -r, kPointMarkerDiameter, kPointMarkerDiameter)));
    }
    return m_cachedPointGeometryPathDescriptor;
}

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

    for (const auto& geometry : *m_snappingGeometryToDisplay) {
        if (!geometry)
            continue;
        if (const auto* point = dynamic_cast<const MNPointSnappingDisplayGeometry*>(geometry.get())) {
            const platform::Point p = point->point();
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue;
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
            const platform::Point p1{(start.x + kDistanceInset * ux) * z, (start.y + kDistanceInset * uy) * z};
            const platform::Point p2{(end.x - kDistanceInset * ux) * z, (end.y - kDistanceInset * uy) * z};
            auto snap = [](platform::Point p) { return platform::Point{roundToWhole(p.x) - 0.5, roundToWhole(p.y) - 0.5}; };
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
            const double w = 1.0 / scale;
            const double length = std::hypot(e.x - s.x, e.y - s.y);
            const double ux = length > 0 ? (e.x - s.x) / length : 0;
            const double uy = length > 0 ? (e.y - s.y) / length : 0;
            const platform::Point shift{std::fabs(uy) * w / 2, -std::fabs(ux) * w / 2};
            context->strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                {s.x + shift.x, s.y + shift.y}, {e.x + shift.x, e.y + shift.y}, w, line->color(), 1.0, 0);
        }
    }
    context->setTransform(saved);
}
