#pragma once

// The representation of a plain canvas object (shapes, paths, text, images, background): its
// mask plane "mask", a path plane for objects that give a path, a bitmap plane otherwise, and
// for bitmaps that come with a clip path a "clip" path plane and a "combine" plane that draws
// the mask clipped by it. The object's style works on these planes afterwards.

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"

class MNCompositorObjectRepresentation : public MNCompositorBaseObjectRepresentation
{
public:
    static constexpr const char* kMaskPlaneIdentifier = "mask";
    static constexpr const char* kClipPlaneIdentifier = "clip";
    static constexpr const char* kCombinePlaneIdentifier = "combine";

    MNCompositorObjectRepresentation() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The path (or image) is remade only when the content is out of date; a move only updates
    // the rects, because paths and images are kept relative to their plane's rect.
    void createUpdateAndRenderPlanes() override;

private:
    void updatePathMask(const std::shared_ptr<MNCompositorObjectRepresentationBasePlane>& mask,
                        const platform::Rect& planeRect);
    void updateBitmapMask(const std::shared_ptr<MNCompositorObjectRepresentationBasePlane>& mask,
                          const platform::Rect& planeRect);
};
