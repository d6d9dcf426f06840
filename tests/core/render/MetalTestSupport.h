#pragma once

// An accelerated texture context of a given pixel size, begun, and the pixels of what it drew.

#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNTextureMetalDrawingContext.h"

#include "RenderTestSupport.h"

#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

namespace metaltest {

struct TextureTarget
{
    std::shared_ptr<MNDrawingContextProvider> provider = MNDrawingContextProvider::create();
    std::shared_ptr<MNTextureMetalDrawingContext> context;
    platform::Image result;

    // `samples` 1 gives exact pixel edges; the context's own default is 4.
    TextureTarget(std::int64_t width, std::int64_t height, double scale = 1.0, std::int64_t samples = 1,
                  bool begin = true)
    {
        context = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(
            provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
                width, height, scale));
        context->setSampleCount(samples);
        if (begin)
            context->beginDrawingToImageDescriptor();
    }
    ~TextureTarget()
    {
        if (context)
            context->teardown();
    }

    // Ends the drawing and keeps its pixels in `result`.
    const platform::Image& finish()
    {
        auto descriptor = context->endDrawingToImageDescriptor();
        if (descriptor) {
            result = descriptor->createCGImageRef();
            descriptor->teardown();
        }
        return result;
    }
    // Premultiplied B, G, R, A at (x, y), y counted from the bottom row.
    std::array<int, 4> at(int x, int y) const { return rendertest::bgraAt(result, x, y); }
};

} // namespace metaltest
