#include "platform/gpu/BlendModeTable.h"

namespace platform::gpu {

namespace {

void set(RenderPipelineColorAttachment& a, BlendOperation rgbOp, BlendOperation alphaOp, BlendFactor srcRGB,
         BlendFactor srcA, BlendFactor dstRGB, BlendFactor dstA)
{
    a.blendingEnabled = true;
    a.rgbBlendOperation = rgbOp;
    a.alphaBlendOperation = alphaOp;
    a.sourceRGBBlendFactor = srcRGB;
    a.sourceAlphaBlendFactor = srcA;
    a.destinationRGBBlendFactor = dstRGB;
    a.destinationAlphaBlendFactor = dstA;
}

} // namespace

bool applyBlendModeToColorAttachment(int32_t blendMode, RenderPipelineColorAttachment& a)
{
    using F = BlendFactor;
    using O = BlendOperation;
    const RenderPipelineColorAttachment defaults;
    a.blendingEnabled = false;
    a.rgbBlendOperation = defaults.rgbBlendOperation;
    a.alphaBlendOperation = defaults.alphaBlendOperation;
    a.sourceRGBBlendFactor = defaults.sourceRGBBlendFactor;
    a.sourceAlphaBlendFactor = defaults.sourceAlphaBlendFactor;
    a.destinationRGBBlendFactor = defaults.destinationRGBBlendFactor;
    a.destinationAlphaBlendFactor = defaults.destinationAlphaBlendFactor;
    switch (blendMode) {
    case 0:
        set(a, O::Add, O::Add, F::One, F::One, F::OneMinusSourceAlpha, F::OneMinusSourceAlpha);
        return true;
    case 2:
        set(a, O::Add, O::Add, F::One, F::One, F::OneMinusSourceColor, F::OneMinusSourceAlpha);
        return true;
    case 17:
        return true;
    case 18:
        if (a.pixelFormat == PixelFormat::R8Unorm || a.pixelFormat == PixelFormat::RG8Unorm) {
            // Masks multiply their coverage; the alpha half keeps the defaults.
            set(a, O::Add, defaults.alphaBlendOperation, F::DestinationColor, defaults.sourceAlphaBlendFactor, F::Zero,
                defaults.destinationAlphaBlendFactor);
        } else {
            set(a, O::Subtract, O::Subtract, F::DestinationAlpha, F::DestinationAlpha, F::OneMinusSourceAlpha,
                F::OneMinusSourceAlpha);
        }
        return true;
    case 19:
        set(a, O::Add, O::Add, F::OneMinusDestinationAlpha, F::OneMinusDestinationAlpha, F::Zero, F::Zero);
        return true;
    case 20:
        set(a, O::Add, O::Add, F::DestinationAlpha, F::DestinationAlpha, F::OneMinusSourceAlpha, F::OneMinusSourceAlpha);
        return true;
    case 24:
        set(a, O::Add, O::Add, F::OneMinusDestinationAlpha, F::OneMinusDestinationAlpha, F::SourceAlpha, F::SourceAlpha);
        return true;
    case 27:
        set(a, O::Add, O::Add, F::One, F::One, F::One, F::One);
        return true;
    default:
        return false;
    }
}

bool blendModeNeedsCustomBlending(int32_t blendMode)
{
    // Screen is the only one of the modes 1...15 that fixed-function blending expresses exactly
    // on premultiplied colours; darken, lighten, the dodges, difference and exclusion depend on
    // both alphas in ways no blend factor can.
    return blendMode >= 1 && blendMode <= 15 && blendMode != 2;
}

} // namespace platform::gpu
