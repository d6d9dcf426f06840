#pragma once

// A clip to the coverage of an image drawn into a rect (caller coordinates), under the
// transform of its time.

#include "core/render/MNBaseMetalDrawingContextBaseClipCommand.h"

class MNBaseMetalDrawingContextImageClipCommand : public MNBaseMetalDrawingContextBaseClipCommand
{
public:
    MNBaseMetalDrawingContextImageClipCommand(MNBaseMetalDrawingContext* context,
                                              const platform::AffineTransform& transform,
                                              std::shared_ptr<MNImageDescriptor> image, const platform::Rect& rect);
    ~MNBaseMetalDrawingContextImageClipCommand() override;

    void teardown() override;
    platform::Rect transformedApproximateOuterRect() const override;
    const std::shared_ptr<MNImageDescriptor>& clipImageDescriptor() const { return m_image; }
    const platform::Rect& rect() const { return m_rect; }

private:
    std::shared_ptr<MNImageDescriptor> m_image;
    platform::Rect m_rect;
};
