#pragma once

// One node of the accelerated view's own layer tree. A layer has a frame in its parent's
// sublayer space (y up), a z order among its siblings, two transforms (one applied to its own
// points before the frame origin, one applied to its children's points before they enter its
// space), optional clipping, and children drawn in ascending z order.
//
// A layer retains its view, its parent and its children; teardown breaks those cycles and must
// run before the last owner lets go.
//
// Drawing culls against the view: a layer whose rectangle misses the view is skipped with its
// subtree unless it says its children may lie outside it (expectSubLayersToOverlapBounds) or it
// draws beyond its frame (drawsContentBeyondBoundsOfLayer). Hit testing ignores `hidden`.
//
// A change to a layer's frame, transforms, z order, visibility, content or place in the tree
// reports the rectangles its subtree covered and covers to the view as damage, so a frame
// redraws only those; a subtree that draws beyond its frames asks for a full frame. During a
// partial frame culling and clipping keep to the view's redraw rectangle.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

class MNAcceleratedContextView;
class MNAcceleratedContextViewSubLayerGrid;
class MNBaseDrawingContext;
class MNBaseMetalDrawingContext;

class MNAcceleratedContextViewBaseLayer : public platform::Object
{
public:
    using LayerPointer = std::shared_ptr<MNAcceleratedContextViewBaseLayer>;
    using LayerList = std::vector<LayerPointer>;

    MNAcceleratedContextViewBaseLayer() = default;
    ~MNAcceleratedContextViewBaseLayer() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // --- Overridable, in this order.
    virtual void initWithView(std::shared_ptr<MNAcceleratedContextView> view);
    void teardown() override;
    // A different frame is stored and a redisplay (not a relayout) requested.
    virtual void setFrame(const platform::Rect& frame);
    virtual void setSuperLayer(const LayerPointer& superLayer);
    // The context's transform maps {0, 0, frame size} to view points; the rectangle is the
    // visible part of it. The base draws nothing.
    virtual void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                      const platform::Rect& visibleRectInBounds);
    virtual bool hitTestForLocalPointInBounds(platform::Point point) const;
    virtual void viewDidChangeBackingProperties();

    // --- Tree operations (not overridden).
    // Draws this layer and its subtree. Without a context only the culling runs: the layers
    // that survive it are asked to draw into no context (transforms start at the identity).
    void drawLayerAndSubLayersInContext(MNBaseDrawingContext* context);
    // The layers under a point in this layer's local space, bottom to top (callers take the last
    // as the topmost). Without only-leaves every layer of each hit path is listed, parents first.
    LayerList subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(platform::Point point,
                                                                               bool onlyReturnLeafs,
                                                                               bool returnSelfIfNoLayerHit);
    void addSubLayer(const LayerPointer& layer);
    void removeFromSuperLayer();

    // --- Properties
    const platform::Rect& frame() const { return m_frame; }
    double zOrder() const { return m_zOrder; }
    // A different value drops the parent's sorted children and asks for a redisplay.
    void setZOrder(double zOrder);
    bool hidden() const { return m_hidden; }
    // Reports the subtree's rectangle as damage when the value changes.
    void setHidden(bool hidden);
    // The setters below only store; the caller asks for the redisplay.
    bool clipsContent() const { return m_clipsContent; }
    void setClipsContent(bool clips) { m_clipsContent = clips; }
    bool expectSubLayersToOverlapBounds() const { return m_expectSubLayersToOverlapBounds; }
    void setExpectSubLayersToOverlapBounds(bool expect);
    bool drawsContentBeyondBoundsOfLayer() const { return m_drawsContentBeyondBoundsOfLayer; }
    void setDrawsContentBeyondBoundsOfLayer(bool draws);
    const platform::AffineTransform& additionalTransform() const { return m_additionalTransform; }
    // Reports the old and new rectangles as damage when the transform changes.
    void setAdditionalTransform(const platform::AffineTransform& transform);
    const platform::AffineTransform& sublayersTransformForExternalCallers() const { return m_sublayersTransform; }
    // A different transform is stored and a redisplay requested.
    void setSublayersTransformForExternalCallers(const platform::AffineTransform& transform);

    const std::shared_ptr<MNAcceleratedContextView>& view() const { return m_view; }
    const LayerPointer& superLayer() const { return m_superLayer; }
    // The children in ascending z order (the cached list, rebuilt after a change).
    const LayerList& subLayersSortedByZOrder();
    std::size_t subLayerCount() const { return m_subLayers ? m_subLayers->size() : 0; }
    // What this layer and its shown children may draw, in root-layer points: none when it is not
    // shown (hidden, or not in the view's tree), an infinite rectangle when part of it draws
    // beyond its frame.
    std::optional<platform::Rect> drawnRectInRootLayer() const;
    // The rectangle the view shows now, in this layer's own space (it may lie partly or wholly
    // outside the layer): none when the layer is not in the view's tree.
    std::optional<platform::Rect> viewRectInOwnSpace() const;

protected:
    const platform::AffineTransform& sublayersTransform() const { return m_sublayersTransform; }
    // Damage for this layer's subtree as it is now (a content change).
    void requestRedisplay();
    void reportDamage(const std::optional<platform::Rect>& rectInRootLayer) const;
    void requestRelayout();

private:
    // `metal` is `context` as a Metal context (null when it is not one), found once for the walk:
    // asking again at each of a frame's thousands of layers cost a cast through the class tree.
    void drawLayerAndSubLayersWithTransform(MNBaseDrawingContext* context, MNBaseMetalDrawingContext* metal,
                                            const platform::AffineTransform& parent, const platform::Rect& viewBounds);
    void dropSortedCache();
    // Where the children lie, for culling a pass (made on first use after a child moved, was
    // added, removed or restacked, or changed what culling may assume of it).
    const MNAcceleratedContextViewSubLayerGrid& subLayerGrid();
    void dropParentsSubLayerGrid() const;
    platform::AffineTransform transformToSuperLayerSublayerSpace() const;
    // The box holding this layer's rectangle in its parent's sublayer space.
    platform::Rect boxInSuperLayerSublayerSpace() const;
    // Own space to root-layer space; none when the layer hangs in no view's tree.
    std::optional<platform::AffineTransform> transformToRootLayer() const;
    platform::Rect subtreeRectInOwnSpace(bool& unbounded) const;

    std::shared_ptr<MNAcceleratedContextView> m_view;
    platform::Rect m_frame;
    double m_zOrder = 0;
    bool m_hidden = false;
    platform::AffineTransform m_additionalTransform;
    platform::AffineTransform m_sublayersTransform;
    bool m_clipsContent = false;
    bool m_expectSubLayersToOverlapBounds = false;
    bool m_drawsContentBeyondBoundsOfLayer = false;
    // Children in the order they were added, which also orders equal z orders.
    std::optional<LayerList> m_subLayers;
    std::optional<LayerList> m_subLayersSortedByZOrder;
    std::shared_ptr<MNAcceleratedContextViewSubLayerGrid> m_subLayerGrid;
    LayerPointer m_superLayer;
};
