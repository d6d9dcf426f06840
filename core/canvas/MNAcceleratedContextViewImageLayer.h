#pragma once

// A layer that shows one image stretched over its bounds.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

class MNImageDescriptor;

class MNAcceleratedContextViewImageLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void teardown() override;
    // Draws the image into {0, 0, frame size}: normal blend, alpha 1, `interpolates`.
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                              const platform::Rect& visibleRectInBounds) override;

    const std::shared_ptr<MNImageDescriptor>& imageDescriptor() const { return m_imageDescriptor; }
    // Stores only; the caller asks for the redisplay.
    void setImageDescriptor(std::shared_ptr<MNImageDescriptor> descriptor) { m_imageDescriptor = std::move(descriptor); }
    bool interpolates() const { return m_interpolates; }
    void setInterpolates(bool interpolates) { m_interpolates = interpolates; }

private:
    std::shared_ptr<MNImageDescriptor> m_imageDescriptor;
    bool m_interpolates = false;
};
