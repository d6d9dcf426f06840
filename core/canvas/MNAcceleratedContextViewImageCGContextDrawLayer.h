#pragma once

// An image layer that paints its own image: its content is drawn with the 2-D drawing layer
// into a bitmap of its frame size times the view's contents scale, kept until regenerated.

#include "core/canvas/MNAcceleratedContextViewImageLayer.h"

namespace platform {
class GraphicsContext;
}

class MNAcceleratedContextViewImageCGContextDrawLayer : public MNAcceleratedContextViewImageLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void teardown() override;
    // A new bitmap with the content, asking for a redisplay; with an empty frame or no scale the
    // image is dropped.
    void regenerateImageDescriptorAndDrawContent();
    void viewDidChangeBackingProperties() override;
    // The context is scaled so that one unit is one point. The base draws nothing.
    virtual void drawContentInCGContextWithContentsScale(platform::GraphicsContext& context, double contentsScale);
};
