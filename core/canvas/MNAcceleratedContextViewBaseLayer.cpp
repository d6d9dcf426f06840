/*
 * Keeps a tree of layers and draws it from parent to children, composing transforms on the way
 * down and passing over what misses the rectangle being redrawn. A change of place is measured in
 * root-layer points before and after it takes effect, and both rectangles go to the view as
 * damage. Two caches serve the walk: the children in z order, and a grid of their boxes that
 * refers to positions in that order, so the grid must go whenever the order does. Parent and child
 * hold each other strongly until removal or teardown cuts the links.
 */
#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/canvas/MNAcceleratedContextViewSubLayerGrid.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNBaseMetalDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNAcceleratedContextViewBaseLayer::classInfo()
{
    // The static reference makes the registration run once, on the first call; later calls return
    // the same object.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNAcceleratedContextViewBaseLayer>("MNAcceleratedContextViewBaseLayer",
                                                                  platform::Object::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNAcceleratedContextViewBaseLayer)

MNAcceleratedContextViewBaseLayer::~MNAcceleratedContextViewBaseLayer() = default;

// The layer holds its view strongly while the view holds the root layer, so the two keep each
// other alive until teardown lets go of the view. Without a view, damage reports and relayout
// requests do nothing.
void MNAcceleratedContextViewBaseLayer::initWithView(std::shared_ptr<MNAcceleratedContextView> view)
{
    m_view = std::move(view);
    m_additionalTransform = platform::AffineTransform();
    m_sublayersTransform = platform::AffineTransform();
}

void MNAcceleratedContextViewBaseLayer::teardown()
{
    // With the view gone first, nothing this layer does during the rest of the teardown can ask
    // for a frame or a relayout.
    m_view.reset();
    if (m_subLayers) {
        // Children go first so that none of them reaches back into a half-torn parent.
        LayerList children = std::move(*m_subLayers);
        // Moving the list out leaves the optional engaged around a moved-from vector, so it is
        // reset explicitly to read as having no sublayers.
        m_subLayers.reset();
        for (const auto& child : children)
            child->teardown();
    }
    m_subLayersSortedByZOrder.reset();
    m_subLayerGrid.reset();
    m_superLayer.reset();
    platform::Object::teardown();
}

// Moving or resizing damages both the old and the new place. The root has a shortcut, because its
// rectangle spans the whole scrollable area and reporting it would redraw the view at each change
// of content size.
void MNAcceleratedContextViewBaseLayer::setFrame(const platform::Rect& frame)
{
    if (frame == m_frame)
        return;
    // The root draws nothing of its own: a new size in place (the scrollable size) changes no
    // pixel while the root still meets the view, which decides whether its tree is drawn.
    const MNAcceleratedContextViewBaseLayer* root = m_view ? m_view->rootLayer().get() : nullptr;
    // The shortcut needs a root without a clip and with an unchanged origin: a clip would cut the
    // sublayers at the new size, and a new origin would shift them, so either changes pixels.
    if (root == this && !m_superLayer && !m_clipsContent && frame.origin == m_frame.origin) {
        // Places the rectangle in the view: additional transform, then origin, then the scroll
        // offset negated and rounded up, so an offset of 10.5 shifts by -10.
        const auto meetsView = [this](const platform::Rect& rect) {
            const platform::Rect inView = platform::rectApplyTransform(
                platform::Rect({0, 0}, rect.size),
                platform::transformConcat(platform::transformConcat(m_additionalTransform,
                                                                    platform::transformMakeTranslation(rect.origin.x, rect.origin.y)),
                                          platform::transformMakeTranslation(std::ceil(-static_cast<float>(m_view->scrollOffset().x)),
                                                                             std::ceil(-static_cast<float>(m_view->scrollOffset().y)))));
            const platform::Rect visible = platform::rectIntersection(inView, platform::Rect({0, 0}, m_view->bounds().size));
            return !platform::rectIsNull(visible) && !platform::rectIsEmpty(visible);
        };
        const bool before = meetsView(m_frame);
        m_frame = frame;
        dropParentsSubLayerGrid();
        // A root growing from 0 by 0 to 800 by 600 at offset 0 starts to meet the view, so its
        // tree goes from undrawn to drawn and a full frame is asked for. Growing on to 800 by 900
        // changes nothing visible and asks for none.
        if (before != meetsView(m_frame))
            m_view->needsRedisplay();
        return;
    }
    // Must run before the assignment: the drawn rectangle is computed from the current frame, and
    // the old place could not be found afterwards.
    reportDamage(drawnRectInRootLayer());
    m_frame = frame;
    dropParentsSubLayerGrid();
    requestRedisplay();
}

// A hidden layer has no drawn rectangle, so one of the two reports is always empty: hiding reports
// through the first, showing through the second. The parent's grid stays valid because it holds
// hidden children too, and they are left out while drawing.
void MNAcceleratedContextViewBaseLayer::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    reportDamage(drawnRectInRootLayer());
    m_hidden = hidden;
    reportDamage(drawnRectInRootLayer());
}

void MNAcceleratedContextViewBaseLayer::setAdditionalTransform(const platform::AffineTransform& transform)
{
    if (transform == m_additionalTransform)
        return;
    // Reported on both sides of the change, since the transform can move, turn or scale the layer
    // together with its sublayers.
    reportDamage(drawnRectInRootLayer());
    m_additionalTransform = transform;
    dropParentsSubLayerGrid();
    reportDamage(drawnRectInRootLayer());
}

// The parent's grid stores this flag with the child's box, so the grid is dropped. No damage is
// reported here.
void MNAcceleratedContextViewBaseLayer::setExpectSubLayersToOverlapBounds(bool expect)
{
    if (expect == m_expectSubLayersToOverlapBounds)
        return;
    m_expectSubLayersToOverlapBounds = expect;
    dropParentsSubLayerGrid();
}

void MNAcceleratedContextViewBaseLayer::setDrawsContentBeyondBoundsOfLayer(bool draws)
{
    if (draws == m_drawsContentBeyondBoundsOfLayer)
        return;
    m_drawsContentBeyondBoundsOfLayer = draws;
    dropParentsSubLayerGrid();
}

// Sets just the child's half of the link. addSubLayer and removeFromSuperLayer keep it in step
// with the parent's list, which addSubLayer relies on to detect a layer already added.
void MNAcceleratedContextViewBaseLayer::setSuperLayer(const LayerPointer& superLayer)
{
    m_superLayer = superLayer;
}

// Drawing hook, empty here. When it is called, a context that is present already maps this layer's
// own space, and the rectangle is the part to redraw in that space; it has no size for a layer
// outside the view that draws beyond its bounds.
void MNAcceleratedContextViewBaseLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext*,
                                                                             const platform::Rect&)
{
}

// The point is in the layer's own space, origin at its corner. The far edges are excluded: in a
// layer 100 wide, 99.9 hits and 100 does not, so two layers side by side do not both claim the
// shared edge.
bool MNAcceleratedContextViewBaseLayer::hitTestForLocalPointInBounds(platform::Point point) const
{
    return point.x >= 0 && point.y >= 0 && point.x < m_frame.size.width && point.y < m_frame.size.height;
}

void MNAcceleratedContextViewBaseLayer::viewDidChangeBackingProperties()
{
    if (!m_subLayers)
        return;
    // Iterates over a copy, so a child that adds or removes layers in response cannot invalidate
    // the loop.
    const LayerList children = *m_subLayers;
    for (const auto& child : children)
        child->viewDidChangeBackingProperties();
}

void MNAcceleratedContextViewBaseLayer::setZOrder(double zOrder)
{
    if (zOrder == m_zOrder)
        return;
    m_zOrder = zOrder;
    // The parent's order is stale now, and so is its grid, whose entries are positions in that
    // order. One damage report is enough, because restacking does not move the layer.
    if (m_superLayer)
        m_superLayer->dropSortedCache();
    requestRedisplay();
}

// Moves the sublayers but not this layer. Its own grid can stay, because the boxes in it are in
// the sublayers' space, before this transform is applied.
void MNAcceleratedContextViewBaseLayer::setSublayersTransformForExternalCallers(const platform::AffineTransform& transform)
{
    if (transform == m_sublayersTransform)
        return;
    reportDamage(drawnRectInRootLayer());
    m_sublayersTransform = transform;
    requestRedisplay();
}

void MNAcceleratedContextViewBaseLayer::requestRedisplay()
{
    reportDamage(drawnRectInRootLayer());
}

void MNAcceleratedContextViewBaseLayer::reportDamage(const std::optional<platform::Rect>& rectInRootLayer) const
{
    if (!m_view || !rectInRootLayer)
        return;
    m_view->needsRedisplayInRootLayerRect(*rectInRootLayer);
}

// Maps own space to the parent's sublayer space, additional transform first, then the frame
// origin. With a scale of 2 and an origin of (10, 20), the point (5, 5) becomes (10, 10) and then
// (20, 30).
platform::AffineTransform MNAcceleratedContextViewBaseLayer::transformToSuperLayerSublayerSpace() const
{
    return platform::transformConcat(m_additionalTransform,
                                     platform::transformMakeTranslation(m_frame.origin.x, m_frame.origin.y));
}

// Joins the layer's bounds with the rectangles of its visible descendants, in its own space. A 100
// by 100 layer with a 50 by 50 child at (80, 80) gives 130 by 130 when no transforms apply. Once
// unbounded is set, the returned rectangle means nothing; callers must start it as false and check
// it first.
platform::Rect MNAcceleratedContextViewBaseLayer::subtreeRectInOwnSpace(bool& unbounded) const
{
    if (m_drawsContentBeyondBoundsOfLayer)
        unbounded = true;
    platform::Rect rect({0, 0}, m_frame.size);
    if (!m_subLayers || unbounded)
        return rect;
    for (const auto& child : *m_subLayers) {
        if (child->hidden())
            continue;
        const platform::Rect inChild = child->subtreeRectInOwnSpace(unbounded);
        if (unbounded)
            return rect;
        // The negated comparisons also skip sizes that are not numbers, which would otherwise
        // spoil the union.
        if (!(inChild.size.width > 0) || !(inChild.size.height > 0))
            continue;
        rect = platform::rectUnion(
            rect, platform::rectApplyTransform(inChild, platform::transformConcat(child->transformToSuperLayerSublayerSpace(),
                                                                                  m_sublayersTransform)));
    }
    return rect;
}

// Climbs the parents, appending for each its sublayers transform and then its own placement; the
// root's placement is included. A layer at (10, 10) in a parent at (100, 0) under a root at the
// origin maps its corner to (110, 10).
std::optional<platform::AffineTransform> MNAcceleratedContextViewBaseLayer::transformToRootLayer() const
{
    if (!m_view)
        return std::nullopt;
    platform::AffineTransform toRoot = transformToSuperLayerSublayerSpace();
    const MNAcceleratedContextViewBaseLayer* top = this;
    for (const MNAcceleratedContextViewBaseLayer* parent = m_superLayer.get(); parent; parent = parent->m_superLayer.get()) {
        toRoot = platform::transformConcat(
            toRoot, platform::transformConcat(parent->m_sublayersTransform, parent->transformToSuperLayerSublayerSpace()));
        top = parent;
    }
    // A subtree not attached to the view's root has no place on screen, so there is no transform
    // to give.
    if (top != m_view->rootLayer().get())
        return std::nullopt;
    return toRoot;
}

// The area this layer and its descendants may paint, or nothing when it or an ancestor is hidden
// or it is not under the view's root. Damage reports rest on this, so it must be asked while the
// layer's links and geometry still describe the state meant.
std::optional<platform::Rect> MNAcceleratedContextViewBaseLayer::drawnRectInRootLayer() const
{
    if (!m_view || m_hidden)
        return std::nullopt;
    for (const MNAcceleratedContextViewBaseLayer* parent = m_superLayer.get(); parent; parent = parent->m_superLayer.get())
        if (parent->m_hidden)
            return std::nullopt;
    const auto toRoot = transformToRootLayer();
    if (!toRoot)
        return std::nullopt;
    bool unbounded = false;
    const platform::Rect local = subtreeRectInOwnSpace(unbounded);
    // An infinite rectangle is not finite, which the view takes as a request for a full frame.
    if (unbounded)
        return platform::Rect(-INFINITY, -INFINITY, INFINITY, INFINITY);
    return platform::rectApplyTransform(local, *toRoot);
}

// The visible part of the view in this layer's space. For a layer at (100, 50) and a scroll offset
// of (120, 60), the result starts at (20, 10). Under a rotation it is the box around the turned
// view.
std::optional<platform::Rect> MNAcceleratedContextViewBaseLayer::viewRectInOwnSpace() const
{
    const auto toRoot = transformToRootLayer();
    if (!toRoot)
        return std::nullopt;
    // The view can be used without a check here, because transformToRootLayer gives nothing when
    // there is none.
    const auto& bounds = m_view->bounds();
    const platform::Rect shownInRoot(m_view->convertViewPointToRootLayer(bounds.origin), bounds.size);
    return platform::rectApplyTransform(shownInRoot, platform::transformInvert(*toRoot));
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
        // The stable sort keeps children of equal z in the order they were added, so the later one
        // is drawn on top. The returned reference holds until the cache is dropped.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const LayerPointer& a, const LayerPointer& b) { return a->zOrder() < b->zOrder(); });
        m_subLayersSortedByZOrder = std::move(sorted);
    }
    return *m_subLayersSortedByZOrder;
}

// A transformed layer gives the box around its image: 10 by 20 turned a quarter counterclockwise
// at origin (100, 50) covers x from 80 to 100 and y from 50 to 60.
platform::Rect MNAcceleratedContextViewBaseLayer::boxInSuperLayerSublayerSpace() const
{
    if (platform::transformIsIdentity(m_additionalTransform))
        return m_frame;
    return platform::rectApplyTransform(platform::Rect({0, 0}, m_frame.size), transformToSuperLayerSublayerSpace());
}

void MNAcceleratedContextViewBaseLayer::dropSortedCache()
{
    m_subLayersSortedByZOrder.reset();
    m_subLayerGrid.reset();
}

// A child that moves keeps its place in the z order, so the parent's sorted list survives and just
// its boxes are thrown away.
void MNAcceleratedContextViewBaseLayer::dropParentsSubLayerGrid() const
{
    if (m_superLayer)
        m_superLayer->m_subLayerGrid.reset();
}

const MNAcceleratedContextViewSubLayerGrid& MNAcceleratedContextViewBaseLayer::subLayerGrid()
{
    const LayerList& sorted = subLayersSortedByZOrder();
    if (!m_subLayerGrid || m_subLayerGrid->childCount() != sorted.size()) {
        std::vector<platform::Rect> frames;
        std::vector<bool> alwaysGiven;
        frames.reserve(sorted.size());
        alwaysGiven.reserve(sorted.size());
        // Boxes and flags are added in sorted order, so an index from the grid is also an index
        // into the sorted list. Hidden children are included to keep the two aligned.
        for (const auto& child : sorted) {
            frames.push_back(child->boxInSuperLayerSublayerSpace());
            // What the culling test passes whatever the frame.
            alwaysGiven.push_back(child->m_drawsContentBeyondBoundsOfLayer || child->m_expectSubLayersToOverlapBounds);
        }
        m_subLayerGrid = std::make_shared<MNAcceleratedContextViewSubLayerGrid>(frames, alwaysGiven);
    }
    return *m_subLayerGrid;
}

// Ignores null, the layer itself and a layer already here, and otherwise places the new child last
// among its equals in z order.
void MNAcceleratedContextViewBaseLayer::addSubLayer(const LayerPointer& layer)
{
    if (!layer || layer.get() == this)
        return;
    if (!m_subLayers)
        m_subLayers.emplace();
    // A layer is in its parent's list exactly while it names that parent: asking it spares a
    // search of the list, which made opening a canvas of many objects quadratic.
    if (layer->superLayer().get() == this)
        return;
    // A layer has one parent: moving it leaves its old parent first.
    if (layer->superLayer())
        layer->removeFromSuperLayer();
    m_subLayers->push_back(layer);
    layer->setSuperLayer(std::static_pointer_cast<MNAcceleratedContextViewBaseLayer>(shared_from_this()));
    dropSortedCache();
    requestRelayout();
    // Comes after the parent link is set, since the path to the root runs through it. The report
    // goes through the child's own view, so a child without one reports nothing.
    layer->reportDamage(layer->drawnRectInRootLayer());
}

void MNAcceleratedContextViewBaseLayer::removeFromSuperLayer()
{
    const LayerPointer parent = m_superLayer; // kept alive for the duration
    if (!parent)
        return;
    // The parent's list may hold the last other reference to this layer, so this one keeps it
    // alive until the method ends.
    const LayerPointer self = std::static_pointer_cast<MNAcceleratedContextViewBaseLayer>(shared_from_this());
    // Must come before the link is cut: a detached layer has no path to the root, and the area it
    // leaves would not be redrawn.
    reportDamage(drawnRectInRootLayer());
    setSuperLayer(nullptr);
    if (parent->m_subLayers) {
        auto& children = *parent->m_subLayers;
        children.erase(std::remove(children.begin(), children.end(), self), children.end());
    }
    parent->dropSortedCache();
    parent->requestRelayout();
}

// Entry to the walk. The context's current transform is the starting point, the view's current
// redraw rectangle is the culling area, and the cast to the Metal context is done once here and
// handed down. A null context is allowed: the walk then starts from the identity and sets no
// drawing state.
void MNAcceleratedContextViewBaseLayer::drawLayerAndSubLayersInContext(MNBaseDrawingContext* context)
{
    const platform::AffineTransform entry = context ? context->transform() : platform::AffineTransform();
    const platform::Rect viewBounds = m_view ? m_view->redrawRectInView() : platform::Rect();
    drawLayerAndSubLayersWithTransform(context, dynamic_cast<MNBaseMetalDrawingContext*>(context), entry, viewBounds);
}

void MNAcceleratedContextViewBaseLayer::drawLayerAndSubLayersWithTransform(MNBaseDrawingContext* context,
                                                                           MNBaseMetalDrawingContext* metal,
                                                                           const platform::AffineTransform& parent,
                                                                           const platform::Rect& viewBounds)
{
    // Own space to view space. Both the culling below and the drawing use this one transform, so
    // they agree on where the layer is.
    const platform::AffineTransform own = platform::transformConcat(
        platform::transformConcat(m_additionalTransform,
                                  platform::transformMakeTranslation(m_frame.origin.x, m_frame.origin.y)),
        parent);
    const platform::Rect local({0, 0}, m_frame.size);
    const platform::Rect inView = platform::rectApplyTransform(local, own);
    platform::Rect visible = platform::rectIntersection(inView, viewBounds);
    bool drawSelf = true;
    // Outside the redraw rectangle there are three cases: a layer that draws beyond its bounds is
    // still drawn, one whose sublayers may stick out just passes the walk on to them, and any
    // other is skipped with its whole subtree. That return comes before any context state is
    // changed, so there is nothing to restore.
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

    const platform::Rect savedScissor = metal ? metal->scissorRectForDrawCalls() : platform::Rect();
    if (metal && m_clipsContent) {
        // Within any clip already in force (an enclosing layer's, or a partial frame's).
        platform::Rect clip = platform::rectApplyTransform(m_frame, parent);
        // A saved scissor without a size means no clip is in force. Otherwise the two are
        // intersected: a clip over x from 0 to 100 inside one from 50 to 200 leaves 50 to 100.
        if (savedScissor.size.width > 0 && savedScissor.size.height > 0) {
            clip = platform::rectIntersection(clip, savedScissor);
            // An empty scissor would mean none at all: nothing of this subtree shows.
            if (platform::rectIsNull(clip) || !(clip.size.width > 0) || !(clip.size.height > 0))
                return;
        }
        metal->setScissorRectForDrawCalls(clip);
    }
    if (context)
        context->setTransform(own);

    // Runs before the sublayers are read, so layers it adds or removes already count in this pass.
    if (drawSelf)
        drawInContextWithVisibleRectInBounds(context, visibleInBounds);

    const platform::AffineTransform forChildren = platform::transformConcat(m_sublayersTransform, own);
    if (context)
        context->setTransform(forChildren);
    if (m_subLayers && !m_subLayers->empty()) {
        // A copy (drawing code may add or remove layers) of the children that may show: one
        // without a transform of its own whose content and sublayers stay within its frame is
        // passed over here when its frame lies outside the visible part, mapped into the
        // sublayers' space (a box holding it, grown by a hair: never less than the child's own
        // test lets through). A partial frame of a canvas of thousands of planes so visits the
        // few its rectangle reaches.
        const LayerList& sorted = subLayersSortedByZOrder();
        LayerList children;
        children.reserve(std::min<std::size_t>(sorted.size(), 64));
        // Past a few dozen children the grid names the ones the rectangle may reach, and only
        // those are tested: a pass of a hundred-rectangle frame over thousands of planes.
        constexpr std::size_t kChildrenWorthAGrid = 64;
        // A zero determinant means the transform flattens the plane and has no inverse, so the
        // redraw rectangle cannot be mapped back; the children then go on to their own tests.
        const double determinant = forChildren.a * forChildren.d - forChildren.b * forChildren.c;
        const bool cull = sorted.size() > 8 && determinant != 0 && std::isfinite(determinant) &&
                          !platform::rectIsNull(viewBounds) && !platform::rectIsEmpty(viewBounds);
        platform::Rect reach;
        if (cull) {
            reach = platform::rectApplyTransform(viewBounds, platform::transformInvert(forChildren));
            // The margin grows with the numbers, as rounding error does: for coordinates up to
            // 2000 it is 0.002. The negative inset below widens the rectangle by it on each side.
            const double hair = 1e-6 * std::max({1.0, std::fabs(reach.origin.x), std::fabs(reach.origin.y),
                                                 reach.size.width, reach.size.height});
            reach = platform::rectInset(reach, -hair, -hair);
        }
        // Under a transform that keeps axes (no rotation, no shear) a box maps to the box of its
        // image, so a child with a transform of its own (a handle, a highlight) is passed over
        // by its box in the sublayers' space as well: it would have found itself outside the
        // view at once.
        const bool keepsAxes = forChildren.b == 0 && forChildren.c == 0;
        const auto consider = [&](const LayerPointer& child) {
            if (child->hidden())
                return;
            // Children flagged as reaching past their frame cannot be judged by their box, so they
            // go on to their own test in the recursive call.
            if (cull && !child->m_drawsContentBeyondBoundsOfLayer && !child->m_expectSubLayersToOverlapBounds) {
                if (platform::transformIsIdentity(child->m_additionalTransform)) {
                    if (!platform::rectIntersectsRect(child->m_frame, reach))
                        return;
                } else if (keepsAxes && !platform::rectIntersectsRect(child->boxInSuperLayerSublayerSpace(), reach)) {
                    return;
                }
            }
            children.push_back(child);
        };
        // Only for partial frames (the view marks the frame it draws as partial before its
        // passes): a whole frame reaches nearly every child, and the grid, made again after
        // any child moved, would cost more than it saves.
        const bool partialFrame = m_view && m_view->lastFrameWasPartial();
        if (cull && keepsAxes && partialFrame && sorted.size() > kChildrenWorthAGrid) {
            std::vector<std::uint32_t> candidates;
            // Asking for the grid reuses the cached order, so the reference to the sorted list
            // stays valid while the indices are looked up in it.
            subLayerGrid().candidatesMeeting(reach, candidates);
            for (std::uint32_t i : candidates)
                consider(sorted[i]);
        } else {
            for (const auto& child : sorted)
                consider(child);
        }
        // Reads the copy, because a child's drawing code may drop the sorted cache that the
        // earlier reference points into.
        for (const auto& child : children)
            child->drawLayerAndSubLayersWithTransform(context, metal, forChildren, viewBounds);
    }

    if (context)
        context->setTransform(parent);
    // Without this, the clip of one layer would also cut the siblings drawn after it.
    if (metal)
        metal->setScissorRectForDrawCalls(savedScissor);
}

// Lists the layers under a point given in this layer's space, lower z first and, unless just
// leaves are wanted, each parent before its descendants. The layer does not test its own bounds;
// that is the caller's part.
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
            // Undoes the child's placement in reverse order, frame origin first and then the
            // additional transform: with an origin of (10, 20) and a scale of 2, (20, 30) becomes
            // (10, 10) and then (5, 5).
            const platform::Point shifted(inSublayerSpace.x - child->frame().origin.x,
                                          inSublayerSpace.y - child->frame().origin.y);
            const platform::Point local =
                platform::pointApplyTransform(shifted, platform::transformInvert(child->additionalTransform()));
            // A missed child ends the search in its branch, so sublayers sticking out of it are
            // not found there.
            if (!child->hitTestForLocalPointInBounds(local))
                continue;
            // Passing true makes a child that was hit, but none of whose sublayers were, report
            // itself as the leaf.
            const LayerList below =
                child->subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(local, onlyReturnLeafs, true);
            result.insert(result.end(), below.begin(), below.end());
            hit = true;
        }
    }
    // When leaves are not asked for, the layer is already at the front of the list, so it is added
    // here just in the other case.
    if (onlyReturnLeafs && returnSelfIfNoLayerHit && !hit)
        result.push_back(self);
    return result;
}
