#pragma once

// The bitmap contexts in which the system draws off screen, in the system's pixel layout:
// 8 bits per component, premultiplied alpha first in 32-bit little-endian words (bytes blue,
// green, red, alpha), rows of exactly 4 x width bytes, generic RGB unless a space is given.
// Grey contexts without alpha have width bytes per row. Combinations the drawing layer cannot
// honour (RGB without alpha, grey with alpha) give null instead of a context that writes past
// its buffer.
//
// Pixel memory: with release-bytes the image made from the context owns the memory (freed with
// std::free when it goes away, or at once when no image is made); without it the caller keeps
// it. Memory the helper allocated itself always lives exactly as long as its last user.
//
// The "current platform context" is a per-thread stack: string, colour and image drawing of the
// helpers land in its top context. Begin and end pair on the same thread.

#include "core/helpers/PlatformImage.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <optional>

class HVContextHelper {
public:
    using Context = std::unique_ptr<platform::GraphicsContext>;

    // Null (and "CONTEXT FAILED {w, h}" with the call stack in the system log) when a side is
    // below 1 or not a number. `bytes`, when given, must hold 4 x width x height bytes (width x
    // height for grey without alpha) from std::malloc if they are to be released with the
    // context. A missing space means generic RGB.
    static Context beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        platform::Size size, void* bytes, std::optional<platform::ColorSpace> colorSpace, bool flipped,
        bool setPlatformContext, bool withAlpha);
    static Context beginCGContextWithSizeAndBytesWithColorSpaceAndFlipped(platform::Size size, void* bytes,
                                                                          std::optional<platform::ColorSpace> colorSpace,
                                                                          bool flipped);
    static Context beginCGContextWithSizeWithColorSpaceAndFlipped(platform::Size size,
                                                                  std::optional<platform::ColorSpace> colorSpace,
                                                                  bool flipped);
    static Context beginCGContextWithSizeAndFlipped(platform::Size size, bool flipped);
    static Context beginCGContextWithSize(platform::Size size);

    // Ends the context; with createImage the image takes over the pixel memory without a copy.
    // A null context gives the null image.
    static platform::Image releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
        Context context, bool createImage, bool resetPlatformContext, bool releaseContextBytes);
    static platform::Image releaseCGContextAndCreateImage(Context context);
    static PlatformImage releaseContextAndCreatePlattformImage(Context context);
    // A copy of the pixels; the context stays usable.
    static platform::Image createCGImageRefFromContext(platform::GraphicsContext* context);

    static void beginPlattformContextWithCGContextFlipped(platform::GraphicsContext* context, bool flipped);
    static void beginPlattformContextWithCGContext(platform::GraphicsContext* context)
    {
        beginPlattformContextWithCGContextFlipped(context, true);
    }
    // Makes the context that was current before the matching begin current again.
    static void endPlattformContextWithCGContext(platform::GraphicsContext* context);

    // The calling thread's current platform context; null when none was begun.
    static platform::GraphicsContext* currentPlatformContext();
    static bool currentPlatformContextIsFlipped();
};
