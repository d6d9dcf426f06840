#pragma once

// One entry of an accelerated context's clip stack. The command on top of the stack caches the
// clip mask of every command that applies (those above the last clear command), so a series of
// draws under the same clips renders the mask once.

#include "platform/graphics/Geometry.h"

#include <memory>

class MNBaseMetalDrawingContext;
class MNImageDescriptor;

class MNBaseMetalDrawingContextBaseClipCommand
{
public:
    MNBaseMetalDrawingContextBaseClipCommand(MNBaseMetalDrawingContext* context,
                                             const platform::AffineTransform& transform);
    virtual ~MNBaseMetalDrawingContextBaseClipCommand();
    MNBaseMetalDrawingContextBaseClipCommand(const MNBaseMetalDrawingContextBaseClipCommand&) = delete;
    MNBaseMetalDrawingContextBaseClipCommand& operator=(const MNBaseMetalDrawingContextBaseClipCommand&) = delete;

    // Releases the cached mask and forgets the context; harmless twice.
    virtual void teardown();
    // In points: the zero rect for commands that do not limit drawing.
    virtual platform::Rect transformedApproximateOuterRect() const { return platform::Rect(); }

    MNBaseMetalDrawingContext* drawingContext() const { return m_drawingContext; }
    const platform::AffineTransform& transformAtTimeOfClipCommandCapture() const { return m_transform; }

    const std::shared_ptr<MNImageDescriptor>& cachedClipImageDescriptorOfStack() const { return m_cachedMask; }
    // In context pixels.
    const platform::Rect& cachedClipImageDescriptorOfStackRect() const { return m_cachedMaskRect; }
    bool hasValidCachedClipImageDescriptorOfStack() const { return m_hasValidCachedMask; }
    void setCachedClipImageDescriptorOfStack(std::shared_ptr<MNImageDescriptor> mask, const platform::Rect& rect);
    void setHasValidCachedClipImageDescriptorOfStack(bool valid) { m_hasValidCachedMask = valid; }

private:
    MNBaseMetalDrawingContext* m_drawingContext;
    platform::AffineTransform m_transform;
    std::shared_ptr<MNImageDescriptor> m_cachedMask;
    platform::Rect m_cachedMaskRect;
    bool m_hasValidCachedMask = false;
};
