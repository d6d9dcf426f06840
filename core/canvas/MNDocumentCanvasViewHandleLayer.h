#pragma once

// Draws one handle in view pixels: the layer is sized in canvas units divided by the zoom (its
// handle lays it out), so the drawing scales the zoom back out and the marker keeps its size on
// screen. Outline kinds are stroked rings, squares and arrows in the appearance's handle
// colours, bars are filled, colour swatches sit on a stem over a checkerboard. The shapes are
// kept per kind and pixel size, and the rings, squares and arrows are shared between layers
// through the view's drawing-context provider.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/modelbase/MNDocumentCanvasViewHandlePresentation.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNDocumentCanvasViewHandle;
class MNImageDescriptor;
class MNPathDescriptor;

class MNDocumentCanvasViewHandleLayer : public MNAcceleratedContextViewBaseLayer,
                                        public MNDocumentCanvasViewHandlePresentation
{
public:
    // The shapes are built this many times larger than their pixel size and drawn scaled back:
    // strokes are outlined with the path's own flatness, which is far too coarse for rings a few
    // pixels across.
    static constexpr double kShapeDetailFactor = 4;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithView(std::shared_ptr<MNAcceleratedContextView> view) override;
    void teardown() override;

    // Not owned: the handle owns the layer and clears this when it lets the layer go.
    MNDocumentCanvasViewHandle* handle() const { return m_handle; }
    void setHandle(MNDocumentCanvasViewHandle* handle) { m_handle = handle; }
    // A handle at a position that is not a number keeps its layer but neither draws nor hits.
    bool positionIsValid() const { return m_positionIsValid; }
    void setPositionIsValid(bool valid);
    void handleDidChange() override { requestRedisplay(); }
    bool isInView() const override { return view() != nullptr; }
    void layOutForHandle(const platform::AffineTransform& transform, bool positionIsValid, const platform::Rect& frame,
                         bool drawsBeyondFrame) override;
    void forgetHandle() override { m_handle = nullptr; }
    void detachFromHandle() override;

    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                              const platform::Rect& visibleRectInBounds) override;
    bool hitTestForLocalPointInBounds(platform::Point point) const override;

    // What the layer draws in, in view pixels (halves rounded away from zero).
    platform::Size pixelSize() const;
    // The swatch circle's rectangle of the colour kinds, in pixels, for a layer this many
    // pixels high.
    static platform::Rect swatchRectForPixelHeight(double height);
    // Shapes kept for the current kind and pixel size (the shared ones included).
    const std::vector<std::shared_ptr<MNPathDescriptor>>& cachedPathDescriptors() const
    {
        return m_cachedPathDescriptors;
    }
    // The checkerboard behind colour swatches, made once per process; none when the image is
    // missing (the swatch then shows its colour alone).
    static std::shared_ptr<MNImageDescriptor> checkerboardImageDescriptor();

private:
    double zoomFactor() const;
    const std::vector<std::shared_ptr<MNPathDescriptor>>& pathsForKind(std::int32_t type,
                                                                       platform::Size pixels);

    MNDocumentCanvasViewHandle* m_handle = nullptr;
    bool m_positionIsValid = true;
    std::vector<std::shared_ptr<MNPathDescriptor>> m_cachedPathDescriptors;
    std::int32_t m_cachedHandleType = -1;
    platform::Size m_cachedBoundsSize;
};
