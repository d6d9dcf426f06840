#pragma once

// Pieces the image kernels share: the pixels a threadgroup covers, texture checks, scalar reads
// and byte rounding.

#include "platform/gpu/Function.h"
#include "platform/gpu/ShaderBindings.h"
#include "platform/gpu/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Row loops built once per instruction set (target_clones), the processor's own picked when the
// library loads.
// The thread sanitizer instruments the resolver that picks a clone, and the loader runs resolvers
// before the sanitizer has started: the library crashed while it was loaded. Its builds take the
// default clone alone.
#if defined(__SANITIZE_THREAD__)
#define MN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MN_THREAD_SANITIZER 1
#endif
#endif
#if defined(MN_THREAD_SANITIZER)
#define MN_WIDE_CLONES(...) used
#else
#define MN_WIDE_CLONES(...) target_clones(__VA_ARGS__)
#endif

namespace MNImageKernelSupport {

// The pixels [x0, x1) x [y0, y1) of the group that lie inside a width x height image (empty
// when none does).
struct GroupPixels
{
    std::uint32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

inline GroupPixels groupPixels(const platform::gpu::ThreadgroupContext& group, std::uint32_t width,
                               std::uint32_t height)
{
    GroupPixels p;
    const std::uint64_t x0 = std::uint64_t(group.threadgroupPositionInGrid.x) * group.threadsPerThreadgroup.width;
    const std::uint64_t y0 = std::uint64_t(group.threadgroupPositionInGrid.y) * group.threadsPerThreadgroup.height;
    const std::uint64_t x1 = std::min<std::uint64_t>({x0 + group.threadsPerThreadgroup.width,
                                                      group.threadsPerGrid.width, width});
    const std::uint64_t y1 = std::min<std::uint64_t>({y0 + group.threadsPerThreadgroup.height,
                                                      group.threadsPerGrid.height, height});
    if (x0 >= x1 || y0 >= y1)
        return p;
    p.x0 = std::uint32_t(x0);
    p.x1 = std::uint32_t(x1);
    p.y0 = std::uint32_t(y0);
    p.y1 = std::uint32_t(y1);
    return p;
}

// A single-sample BGRA8 texture, or null.
inline platform::gpu::Texture* bgraTexture(const platform::gpu::ShaderBindings& bindings, int index)
{
    platform::gpu::Texture* texture = bindings.texture(index);
    if (!texture || texture->pixelFormat() != platform::gpu::PixelFormat::BGRA8Unorm || texture->sampleCount() != 1)
        return nullptr;
    return texture;
}

inline bool sameSize(const platform::gpu::Texture& a, const platform::gpu::Texture& b)
{
    return a.width() == b.width() && a.height() == b.height();
}

// The float at the slot; `fallback` when it is not bound, 0 when it is not a number.
inline float scalar(const platform::gpu::ShaderBindings& bindings, int index, float fallback)
{
    const float* value = bindings.bytes<float>(index);
    if (!value)
        return fallback;
    return *value == *value ? *value : 0.f;
}

inline float clamp01(float v)
{
    return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
}

// A value in 0 ... 255 (clamped) rounded to the nearest byte.
inline std::uint8_t byteFrom255(float v)
{
    return static_cast<std::uint8_t>(v > 0.f ? (v < 255.f ? v + 0.5f : 255.f) : 0.f);
}

} // namespace MNImageKernelSupport
