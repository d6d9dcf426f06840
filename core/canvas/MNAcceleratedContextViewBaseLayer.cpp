#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNBaseMetalDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

const platform::ClassInfo& MNAcceleratedContextViewBaseLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNAcceleratedContextViewBaseLayer>("MNAcceleratedContextViewBaseLayer",
                                                                  platform::Object::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNAcceleratedContextViewBaseLayer)

MNAcceleratedContextViewBaseLayer::~MNAcceleratedContextViewBaseLayer() = default;

void MNAcceleratedContextViewBaseLayer::initWithView(std::shared_ptr<MNAcceleratedContextView> view)
{
    m_view = std::move(view);
    m_additionalTransform = platform::AffineTransform();
    m_sublayersTransform = platform::AffineTransform();
}

void MNAcceleratedContextViewBaseLayer::teardown()
{
    m_view.reset();
    if (m_subLayers) {
        // Children go first so that none of them reaches back into a half-torn parent.
        LayerList children = std::move(*m_subLayers);
        m_subLayers.reset();
        for (const auto& child : children)
            child->teardown();
    }
    m_subLayersSortedByZOrder.reset();
    m_superLayer.reset();
    platform::Object::teardown();
}

void MNAcceleratedContextViewBaseLayer::setFrame(const platform::Rect& frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    requestRedisplay();
}

void MNAcceleratedContextViewBaseLayer::setSuperLayer(const LayerPointer& superLayer)
{
    m_superLayer = superLayer;
}

void MNAcceleratedContextViewBaseLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext*,
                                                                             const platform::Rect&)
{
}

bool MNAcceleratedContextViewBaseLayer::hitTestForLocalPointInBounds(platform::Point point) const
{
    return point.x >= 0 && point.y >= 0 && point.x < m_frame.size.width && point.y < m_frame.size.height;
}

void MNAcceleratedContextViewBaseLayer::viewDidChangeBackingProperties()
{
    if (!m_subLayers)
        return;
    const LayerList children = *m_subLayers;
    for (const auto& child : children)
        child->viewDidChangeBackingProperties();
}

void MNAcceleratedContextViewBaseLayer::setZOrder(double zOrder)
{
    if (zOrder == m_zOrder)
        return;
    m_zOrder = zOrder;
    if (m_superLayer)
        m_superLayer->dropSortedCache();
    requestRedisplay();
}

void MNAcceleratedContextViewBaseLayer::setSublayersTransformForExternalCallers(const platform::AffineTransform& transform)
{
    if (transform == m_sublayersTransform)
        return;
    m_sublayersTransform = transform;
    requestRedisplay();
}

void MNAcceleratedContextViewBaseLayer::requestRedisplay()
{
    if (m_view)
        m_view->needsRedisplay();
}

void MNAcceleratedContextViewBaseLayer::requestRelayout()
{
    if (m_view)
        m_view->needsRelayout();
}

const MNAcceleratedContextViewBaseLayer::LayerList& MNAcceleratedContextViewBaseLayer::subLayersSortedByZOrder()
{
    if (!m_subLayersSortedByZOrder) {
        LayerList sorted = m_subLayers ? *m_subLayers : LayerList();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const LayerPointer& a, const LayerPointer& b) { return a->zOrder() < b->zOrder(); });
        m_subLayersSortedByZOrder = std::move(sorted);
    }
    return *m_subLayersSortedByZOrder;
}

void MNAcceleratedContextViewBaseLayer::addSubLayer(const LayerPointer& layer)
{
    if (!layer || layer.get() == this)
        return;
    if (!m_subLayers)
        m_subLayers.emplace();
    if (std::find(m_subLayers->begin(), m_subLayers->end(), layer) != m_subLayers->end())
        return;
    // A layer has one parent: moving it leaves its old parent first.
    if (layer->superLayer())
        layer->removeFromSuperLayer();
    m_subLayers->push_back(layer);
    layer->setSuperLayer(std::static_pointer_cast<MNAcceleratedContextViewBaseLayer>(shared_from_this()));
    dropSortedCache();
    requestRelayout();
    requestRedisplay();
}

void MNAcceleratedContextViewBaseLayer::removeFromSuperLayer()
{
    const LayerPointer parent = m_superLayer; // kept alive for the duration
    if (!parent)
        return;
    const LayerPointer self = std::static_pointer_cast<MNAcceleratedContextViewBaseLayer>(shared_from_this());
    setSuperLayer(nullptr);
    if (parent->m_subLayers) {
        auto& children = *parent->m_subLayers;
        children.erase(std::remove(children.begin(), children.end(), self), children.end());
    }
    parent->dropSortedCache();
    parent->requestRelayout();
    parent->requestRedisplay();
}

void MNAcceleratedContextViewBaseLayer::drawLayerAndSubLayersInContext(MNBaseDrawingContext* context)
{
    const platform::AffineTransform entry = context ? context->transform() : platform::AffineTransform();
    const platform::Rect viewBounds = m_view ? platform::Rect({0, 0}, m_view->bounds().size) : platform::Rect();
    drawLayerAndSubLayersWithTransform(context, entry, viewBounds);
}

void MNAcceleratedContextViewBaseLayer::drawLayerAndSubLayersWithTransform(MNBaseDrawingContext* context,
                                                                           const platform::AffineTransform& parent,
                                                                           const platform::Rect& viewBounds)
{
    const platform::AffineTransform own = platform::transformConcat(
        platform::transformConcat(m_additionalTransform,
                                  platform::transformMakeTranslation(m_frame.origin.x, m_frame.origin.y)),
        parent);
    const platform::Rect local({0, 0}, m_frame.size);
    const platform::Rect inView = platform::rectApplyTransform(local, own);
    platform::Rect visible = platform::rectIntersection(inView, viewBounds);
    bool drawSelf = true;
    if (platform::rectIsNull(visible) || platform::rectIsEmpty(visible)) {
        if (m_drawsContentBeyondBoundsOfLayer) {
            visible = platform::Rect();
        } else if (m_expectSubLayersToOverlapBounds) {
            visible = inView;
            drawSelf = false;
        } else {
            return;
        }
    }
    const platform::Rect visibleInBounds =
        platform::rectApplyTransform(visible, platform::transformInvert(own));

    auto* metal = dynamic_cast<MNBaseMetalDrawingContext*>(context);
    const platform::Rect savedScissor = metal ? metal->scissorRectForDrawCalls() : platform::Rect();
    if (metal && m_clipsContent)
        metal->setScissorRectForDrawCalls(platform::rectApplyTransform(m_frame, parent));
    if (context)
        context->setTransform(own);

    if (drawSelf)
        drawInContextWithVisibleRectInBounds(context, visibleInBounds);

    const platform::AffineTransform forChildren = platform::transformConcat(m_sublayersTransform, own);
    if (context)
        context->setTransform(forChildren);
    if (m_subLayers && !m_subLayers->empty()) {
        // A copy: drawing code may add or remove layers.
        const LayerList children = subLayersSortedByZOrder();
        for (const auto& child : children) {
            if (!child->hidden())
                child->drawLayerAndSubLayersWithTransform(context, forChildren, viewBounds);
        }
    }

    if (context)
        context->setTransform(parent);
    if (metal)
        metal->setScissorRectForDrawCalls(savedScissor);
}

MNAcceleratedContextViewBaseLayer::LayerList
MNAcceleratedContextViewBaseLayer::subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(
    platform::Point point, bool onlyReturnLeafs, bool returnSelfIfNoLayerHit)
{
    LayerList result;
    const LayerPointer self = std::static_pointer_cast<MNAcceleratedContextViewBaseLayer>(shared_from_this());
    if (!onlyReturnLeafs)
        result.push_back(self);
    bool hit = false;
    if (m_subLayers && !m_subLayers->empty()) {
        const platform::Point inSublayerSpace =
            platform::pointApplyTransform(point, platform::transformInvert(m_sublayersTransform));
        const LayerList children = subLayersSortedByZOrder();
        for (const auto& child : children) {
            const platform::Point shifted(inSublayerSpace.x - child->frame().origin.x,
                                          inSublayerSpace.y - child->frame().origin.y);
            const platform::Point local =
                platform::pointApplyTransform(shifted, platform::transformInvert(child->additionalTransform()));
            if (!child->hitTestForLocalPointInBounds(local))
                continue;
            const LayerList below =
                child->subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(local, onlyReturnLeafs, true);
            result.insert(result.end(), below.begin(), below.end());
            hit = true;
        }
    }
    if (onlyReturnLeafs && returnSelfIfNoLayerHit && !hit)
        result.push_back(self);
    return result;
}
