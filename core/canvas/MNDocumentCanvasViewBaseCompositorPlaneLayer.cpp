/*
 * Builds the layer that suits a compositor plane's kind and draws that plane by the cheapest route
 * open to it. A draw first tries to replay recorded draws, then the kept raster, and last has the
 * plane draw itself; the virtual keepsRaster and replaysDraws decide which routes a subclass
 * takes. Geometry travels separately: updateGeometry copies the plane's rectangle and z-order to
 * the layer. The recording is dropped when the plane is swapped, and both caches are dropped when
 * the backing properties change or the layer is torn down.
 */
#include "core/canvas/MNDocumentCanvasViewBaseCompositorPlaneLayer.h"

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewBaseCompositorPlaneLayer::classInfo()
{
    static const platform::ClassInfo& info = platform::ClassBuilder<MNDocumentCanvasViewBaseCompositorPlaneLayer>(
                                                 "MNDocumentCanvasViewBaseCompositorPlaneLayer",
                                                 MNAcceleratedContextViewBaseLayer::classInfo())
                                                 .registerClass();
    return info;
}

const platform::ClassInfo& MNDocumentCanvasViewCompositorPathPlaneLayer::classInfo()
{
    static const platform::ClassInfo& info = platform::ClassBuilder<MNDocumentCanvasViewCompositorPathPlaneLayer>(
                                                 "MNDocumentCanvasViewCompositorPathPlaneLayer",
                                                 MNDocumentCanvasViewBaseCompositorPlaneLayer::classInfo())
                                                 .registerClass();
    return info;
}

const platform::ClassInfo& MNDocumentCanvasViewCompositorBitmapPlaneLayer::classInfo()
{
    static const platform::ClassInfo& info = platform::ClassBuilder<MNDocumentCanvasViewCompositorBitmapPlaneLayer>(
                                                 "MNDocumentCanvasViewCompositorBitmapPlaneLayer",
                                                 MNDocumentCanvasViewBaseCompositorPlaneLayer::classInfo())
                                                 .registerClass();
    return info;
}

const platform::ClassInfo& MNDocumentCanvasViewCompositorCombinePlaneLayer::classInfo()
{
    // The parent passed here is the path plane layer, matching the C++ base class, so the
    // registered hierarchy and the real one agree. Evaluating that argument runs the parent's
    // classInfo first, and the static makes the registration happen once.
    static const platform::ClassInfo& info = platform::ClassBuilder<MNDocumentCanvasViewCompositorCombinePlaneLayer>(
                                                 "MNDocumentCanvasViewCompositorCombinePlaneLayer",
                                                 MNDocumentCanvasViewCompositorPathPlaneLayer::classInfo())
                                                 .registerClass();
    return info;
}

std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer>
MNDocumentCanvasViewBaseCompositorPlaneLayer::createForPlane(const std::shared_ptr<MNAcceleratedContextView>& view,
                                                             MNDocumentCanvasViewObjectsContainerLayer* owner,
                                                             const PlanePointer& plane)
{
    if (!plane)
        return nullptr;
    std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer> layer;
    // The combine plane is a path plane too: ask for it first.
    if (plane->isKindOfClass("MNCompositorObjectRepresentationCombinePlane"))
        layer = std::make_shared<MNDocumentCanvasViewCompositorCombinePlaneLayer>();
    else if (plane->isKindOfClass("MNCompositorObjectRepresentationPathPlane"))
        layer = std::make_shared<MNDocumentCanvasViewCompositorPathPlaneLayer>();
    else if (plane->isKindOfClass("MNCompositorObjectRepresentationBitmapPlane"))
        layer = std::make_shared<MNDocumentCanvasViewCompositorBitmapPlaneLayer>();
    // A kind that matched none of the tests leaves the pointer empty, so callers must expect null
    // here as well as for a null plane.
    if (layer)
        layer->initWithViewAndObjectsContainerLayerAndPlane(view, owner, plane);
    return layer;
}

void MNDocumentCanvasViewBaseCompositorPlaneLayer::initWithViewAndObjectsContainerLayerAndPlane(
    const std::shared_ptr<MNAcceleratedContextView>& view, MNDocumentCanvasViewObjectsContainerLayer* owner,
    const PlanePointer& plane)
{
    initWithView(view);
    m_plane = plane;
    // A plain pointer that does not keep the container layer alive; teardown clears it, and
    // prepareHitOutline copes with null.
    m_objectsContainerLayer = owner;
}

void MNDocumentCanvasViewBaseCompositorPlaneLayer::teardown()
{
    m_objectsContainerLayer = nullptr;
    m_plane.reset();
    m_raster.drop();
    m_replay.drop();
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNDocumentCanvasViewBaseCompositorPlaneLayer::setPlane(const PlanePointer& plane)
{
    // Compares pointers, not content: a plane that changed in place passes unnoticed here and
    // needs updateContents to request the redraw.
    if (plane == m_plane)
        return;
    m_plane = plane;
    // The recorded draws belong to the previous plane. Frame and z-order are not touched here;
    // updateGeometry takes them from the new plane.
    m_replay.drop();
    requestRedisplay();
}

void MNDocumentCanvasViewBaseCompositorPlaneLayer::updateGeometry()
{
    // Without a plane the layer falls back to a default rectangle and z-order 0, so it does not
    // keep the place of a plane it no longer has.
    setFrame(m_plane ? m_plane->rect() : platform::Rect());
    setZOrder(m_plane ? m_plane->zOrder() : 0);
}

void MNDocumentCanvasViewBaseCompositorPlaneLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                                       const platform::Rect&)
{
    if (!context || !m_plane)
        return;
    // A replay means the same plane with the same content as when its draws were recorded,
    // and its outline was prepared then.
    MNDocumentCanvasViewPlaneReplay::Recording recording;
    // When replaysDraws is false the short circuit skips the call, and recording keeps its default
    // state until finish receives it below. When the replay succeeds the frame is complete, so
    // outline, raster and finish are all skipped.
    if (replaysDraws() && m_replay.replayOrBegin(*m_plane, *context, recording))
        return;
    prepareHitOutline();
    // The plane draws itself both when the layer keeps no raster and when the raster reports that
    // it could not draw. Both routes get the same opacity, so switching between them does not
    // change how transparent the plane looks.
    if (!keepsRaster() || !m_raster.drawPlaneInContextWithAlpha(*m_plane, *context, m_plane->opacity()))
        m_plane->drawInDrawingContextIsVectorContextWithAlpha(*context, false, m_plane->opacity());
    m_replay.finish(*context, recording);
}

// Dereferences m_plane without a check, so it may be called only once the plane is known to exist,
// as the draw method ensures.
void MNDocumentCanvasViewBaseCompositorPlaneLayer::prepareHitOutline()
{
    // Only planes that stand for an object in hit-tests; the outline is kept while the plane's
    // path stays, so this costs once per content, with the frame that shows the content.
    const auto& objects = m_plane->shouldBeUsedInOutlineForObjectIdentifiers();
    if (!objects || objects->empty() || !m_objectsContainerLayer)
        return;
    const auto* pathPlane = MNDocumentCanvasViewPlaneHitOutline::pathPlaneWithOwnOutline(*m_plane);
    const auto& compositor = m_objectsContainerLayer->compositor();
    // The result is ignored on purpose: the call is made for what it leaves in m_hitOutline, which
    // the hit-test reads later. The compositor supplies the flatness, so without one no outline is
    // prepared.
    if (pathPlane && compositor)
        m_hitOutline.outlineOfPlane(*pathPlane, compositor->coarseFlatnessToUseWhenFlatteningPaths());
}

void MNDocumentCanvasViewBaseCompositorPlaneLayer::viewDidChangeBackingProperties()
{
    // Both caches were made for the old backing, so they go before the base class handles the
    // change. The hit outline stays, being in the plane's own space.
    m_raster.drop();
    m_replay.drop();
    MNAcceleratedContextViewBaseLayer::viewDidChangeBackingProperties();
}
