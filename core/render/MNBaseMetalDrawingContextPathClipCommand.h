#pragma once

// A clip to the inside of a path (its fill outline), under the transform of its time.

#include "core/render/MNBaseMetalDrawingContextBaseClipCommand.h"

class MNPathDescriptor;

class MNBaseMetalDrawingContextPathClipCommand : public MNBaseMetalDrawingContextBaseClipCommand
{
public:
    MNBaseMetalDrawingContextPathClipCommand(MNBaseMetalDrawingContext* context,
                                             const platform::AffineTransform& transform,
                                             std::shared_ptr<MNPathDescriptor> path);
    ~MNBaseMetalDrawingContextPathClipCommand() override;

    void teardown() override;
    // The path's bounds under the captured transform.
    platform::Rect transformedApproximateOuterRect() const override;
    const std::shared_ptr<MNPathDescriptor>& clipPathDescriptor() const { return m_path; }

private:
    std::shared_ptr<MNPathDescriptor> m_path;
};
