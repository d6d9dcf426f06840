#include "platform/gpu/TextureDescriptor.h"

namespace platform::gpu {

TextureDescriptor TextureDescriptor::texture2D(PixelFormat format, uint32_t width, uint32_t height)
{
    TextureDescriptor d;
    d.pixelFormat = format;
    d.width = width;
    d.height = height;
    return d;
}

TextureDescriptor TextureDescriptor::texture2DMultisample(PixelFormat format, uint32_t width, uint32_t height,
                                                          uint32_t samples)
{
    TextureDescriptor d = texture2D(format, width, height);
    d.textureType = TextureType::Type2DMultisample;
    d.sampleCount = samples;
    d.usage = TextureUsageRenderTarget;
    d.storageMode = StorageMode::Private;
    return d;
}

uint64_t TextureDescriptor::byteLength() const
{
    return uint64_t(width) * height * sampleCount * bytesPerPixel(pixelFormat);
}

bool TextureDescriptor::validate(std::string* why) const
{
    auto fail = [why](const char* text) {
        if (why)
            *why = text;
        return false;
    };
    if (bytesPerPixel(pixelFormat) == 0)
        return fail("unsupported pixel format");
    if (width == 0 || height == 0)
        return fail("empty texture");
    if (width > kMaximumTextureDimension || height > kMaximumTextureDimension)
        return fail("texture side above the maximum");
    if (sampleCount != 1 && sampleCount != 2 && sampleCount != 4)
        return fail("unsupported sample count");
    if (mipmapLevelCount != 1)
        return fail("mipmaps are not supported");
    if (textureType == TextureType::Type2D && sampleCount != 1)
        return fail("a 2-D texture has one sample");
    if (textureType == TextureType::Type2DMultisample && sampleCount == 1)
        return fail("a multisample texture needs more than one sample");
    if (textureType != TextureType::Type2D && textureType != TextureType::Type2DMultisample)
        return fail("unsupported texture type");
    return true;
}

} // namespace platform::gpu
