#pragma once

// Plain value types of the CPU device: formats, flags and the small records that passes,
// encoders and copies take. The numbers of the enumerations are the ones the drawing code
// stores in cache keys and compares against, so they are fixed.

#include <cstddef>
#include <cstdint>

namespace platform::gpu {

enum class PixelFormat : uint64_t {
    Invalid = 0,
    R8Unorm = 10,    // one 8-bit channel: clip masks
    RG8Unorm = 30,   // two 8-bit channels
    BGRA8Unorm = 80, // premultiplied B, G, R, A bytes in memory
};

// Bytes of one sample of a format; 0 for an unknown format.
constexpr size_t bytesPerPixel(PixelFormat f)
{
    switch (f) {
    case PixelFormat::R8Unorm: return 1;
    case PixelFormat::RG8Unorm: return 2;
    case PixelFormat::BGRA8Unorm: return 4;
    default: return 0;
    }
}

enum class TextureType : uint32_t { Type2D = 2, Type2DMultisample = 4 };

enum class StorageMode : uint32_t { Shared = 0, Managed = 1, Private = 2 };

// Usage bits, kept as data: every texture of this device can be read, written and drawn into.
enum TextureUsage : uint32_t {
    TextureUsageUnknown = 0,
    TextureUsageShaderRead = 1,
    TextureUsageShaderWrite = 2,
    TextureUsageRenderTarget = 4,
};

enum class LoadAction : uint32_t { DontCare = 0, Load = 1, Clear = 2 };

// Samples of a multisample attachment survive every store action here, so a resumed pass
// always sees what was drawn before (MultisampleResolve behaves like StoreAndMultisampleResolve).
enum class StoreAction : uint32_t { DontCare = 0, Store = 1, MultisampleResolve = 2, StoreAndMultisampleResolve = 3 };

enum class PrimitiveType : uint32_t { Point = 0, Line = 1, LineStrip = 2, Triangle = 3, TriangleStrip = 4 };

// Which points an outline drawn by its coverage fills: those it winds around at all, or those it
// winds around an odd number of times.
enum class FillRule : uint32_t { NonZero = 0, EvenOdd = 1 };

enum class BlendOperation : uint32_t { Add = 0, Subtract = 1, ReverseSubtract = 2, Min = 3, Max = 4 };

enum class BlendFactor : uint32_t {
    Zero = 0,
    One = 1,
    SourceColor = 2,
    OneMinusSourceColor = 3,
    SourceAlpha = 4,
    OneMinusSourceAlpha = 5,
    DestinationColor = 6,
    OneMinusDestinationColor = 7,
    DestinationAlpha = 8,
    OneMinusDestinationAlpha = 9,
    SourceAlphaSaturated = 10,
};

enum ColorWriteMask : uint32_t {
    ColorWriteMaskNone = 0,
    ColorWriteMaskAlpha = 1,
    ColorWriteMaskBlue = 2,
    ColorWriteMaskGreen = 4,
    ColorWriteMaskRed = 8,
    ColorWriteMaskAll = 15,
};

struct ClearColor {
    double red = 0, green = 0, blue = 0, alpha = 0;
};

struct Origin {
    uint32_t x = 0, y = 0, z = 0;
};

struct Extent {
    uint32_t width = 0, height = 0, depth = 1;
};

struct Region {
    Origin origin;
    Extent size;
    static constexpr Region make2D(uint32_t x, uint32_t y, uint32_t w, uint32_t h) { return {{x, y, 0}, {w, h, 1}}; }
};

// In framebuffer pixels of the attachment: origin top-left, y down.
struct ScissorRect {
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

// An affine map of the plane in double precision: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct PositionMap {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

struct Viewport {
    double originX = 0, originY = 0, width = 0, height = 0, znear = 0, zfar = 1;
};

// What a render encoder's next draw takes besides its pipeline and bindings.
struct EncoderDrawState {
    ScissorRect scissor;
    Viewport viewport;
};

// Threads or threadgroups along three axes.
struct GridSize {
    uint32_t width = 1, height = 1, depth = 1;
    constexpr uint64_t count() const { return uint64_t(width) * height * depth; }
};

// Largest side of a texture, as on the GPUs the drawing code was sized for.
constexpr uint32_t kMaximumTextureDimension = 16384;
// Binding slots per stage and kind (bytes and buffers share one table, as on the GPU).
constexpr int kMaxBufferBindings = 31;
constexpr int kMaxTextureBindings = 31;

} // namespace platform::gpu
