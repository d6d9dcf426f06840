#pragma once

// The sheet under a canvas's objects: the canvas's background colour over a checkerboard
// where it is translucent (the line-artwork background in X-ray mode), and the border that
// marks the active canvas or a drop target in a document of several canvases. In focus mode
// the canvas itself is hidden and only a faint frame around the shown area is drawn.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include <memory>

class MNCheckerboardDrawCache;
class MNDocumentCanvasViewObjectsContainerLayer;

class MNDocumentCanvasViewCanvasLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static constexpr double kCheckerboardSize = 7;
    static constexpr double kSelectionBorderWidth = 2;

    ~MNDocumentCanvasViewCanvasLayer() override;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                              MNDocumentCanvasViewObjectsContainerLayer* owner);
    void teardown() override;
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

    // Whether the border in the selection colour is drawn now (else a faint device pixel).
    bool drawsSelectionBorder() const;
    const std::shared_ptr<MNCheckerboardDrawCache>& checkerboardDrawCache() const { return m_checkerboardDrawCache; }

private:
    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
    std::shared_ptr<MNCheckerboardDrawCache> m_checkerboardDrawCache;
};
