#pragma once

// Adopted by drawing contexts whose drawing ends as an image descriptor: bitmap contexts of both
// families and the accelerated texture context. Ask for it with dynamic_cast.

#include <memory>

class MNImageDescriptor;

class MNDrawingContextMNImageDescriptorProvider
{
public:
    virtual ~MNDrawingContextMNImageDescriptorProvider() = default;

    virtual void beginDrawingToImageDescriptor() = 0;
    // The finished image, owned by the caller; null when nothing could be drawn.
    virtual std::shared_ptr<MNImageDescriptor> endDrawingToImageDescriptor() = 0;
};
