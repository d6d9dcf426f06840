#pragma once

// The compute kernels that the image descriptor's pixel operations run on the device, registered
// in the device's function library under the names the operations look up, with the argument
// slots, pipeline-cache keys and record layouts both sides share.
//
// Every kernel reads and writes premultiplied BGRA8 textures: a colour it writes is the straight
// colour times the alpha it writes, so a half-covered edge never comes out brighter than the
// colour at that coverage, and a colour byte never exceeds its alpha byte. Bytes are rounded to
// nearest (a value v in 0 ... 255 becomes floor(v + 0.5)). A kernel whose textures are missing,
// of another format or of unequal sizes writes nothing. Each kernel's contract is written at its
// body (MNImageKernels.cpp, MNImageKernels_HDRGlow.cpp, MNImageKernels_BottomShadow.cpp).
//
// Scalars bound as bytes are 32-bit floats unless a slot says otherwise; a scalar that is not
// bound reads as the neutral value the kernel names, and one that is not a number as 0.

#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <vector>

namespace platform::gpu {
class Library;
}

class MNImageKernels
{
public:
    // Adds every kernel to the process's library, once (later calls do nothing).
    static void registerInDefaultLibrary();
    static void registerInLibrary(platform::gpu::Library& library);

    // --- Names and the provider-cache keys of their pipelines
    static constexpr const char* kClampAndMultiply = "clamp_and_multiply";
    static constexpr const char* kSourceOutCompositeColor = "sourceout_composite_color";
    static constexpr const char* kSourceAtopCompositeColor = "sourceatop_composite_color";
    static constexpr const char* kMultiplyAlpha = "multiply_alpha";
    static constexpr const char* kHDRGlowImageToBlur = "hdr_glow_blur_calculate_image_to_blur";
    static constexpr const char* kHDRGlowBlurX = "hdr_glow_blur_calculate_final_blur_image_x";
    static constexpr const char* kHDRGlowBlurYAndCombine = "hdr_glow_blur_calculate_final_blur_image_y";
    static constexpr const char* kBottomShadowColumns = "bottom_shadow_calculate_1d_values_buffer";
    static constexpr const char* kBottomShadowBand = "bottom_shadow_calculate_bottom_shadow_texture_from_1d_buffer";

    static constexpr std::uint64_t kPackKeyClampAndMultiply = 260;
    static constexpr std::uint64_t kPackKeySourceOutCompositeColor = 516;
    static constexpr std::uint64_t kPackKeySourceAtopCompositeColor = 772;
    static constexpr std::uint64_t kPackKeyMultiplyAlpha = 1028;
    static constexpr std::uint64_t kPackKeyHDRGlowImageToBlur = 1284;
    static constexpr std::uint64_t kPackKeyHDRGlowBlurX = 1540;
    static constexpr std::uint64_t kPackKeyHDRGlowBlurYAndCombine = 1796;
    static constexpr std::uint64_t kPackKeyBottomShadowColumns = 2052;
    static constexpr std::uint64_t kPackKeyBottomShadowBand = 2308;

    // --- Texture slots
    static constexpr int kTextureSource = 0;
    static constexpr int kTextureOutput = 1;
    static constexpr int kTextureHDRRead = 2;
    static constexpr int kTextureHDRWrite = 3;

    // --- Scalar slots (bytes)
    // clamp_and_multiply: minimum R, G, B, A at 10 ... 13, maximum at 14 ... 17, alpha factor 18.
    static constexpr int kSlotMinimumRed = 10;
    static constexpr int kSlotMaximumRed = 14;
    static constexpr int kSlotClampAlphaFactor = 18;
    // The two composites: colour R, G, B, A at 10 ... 13; source-out's alpha factor at 14.
    static constexpr int kSlotColorRed = 10;
    static constexpr int kSlotSourceOutAlphaFactor = 14;
    // multiply_alpha.
    static constexpr int kSlotMultiplyFactor = 10;
    // The HDR glow passes.
    static constexpr int kSlotHDRFocus = 10;
    static constexpr int kSlotHDRBias = 10;
    static constexpr int kSlotHDRStrength = 11;
    static constexpr int kSlotHDRYRadius = 12;
    static constexpr int kSlotHDRWeights = 20; // n floats
    static constexpr int kSlotHDRWeightCount = 21; // n as a signed 16-bit integer
    // The bottom shadow: buffer 0 holds the column records.
    static constexpr int kBufferBottomShadowColumns = 0;
    static constexpr int kSlotBottomShadowHeightFactor = 10;
    static constexpr int kSlotBottomShadowSourceHeight = 11;
    static constexpr int kSlotBottomShadowXRadius = 10;
    static constexpr int kSlotBottomShadowYRadius = 11;
    static constexpr int kSlotBottomShadowOpacity = 12;
    static constexpr int kSlotBottomShadowResultWidth = 15;
    static constexpr int kSlotBottomShadowResultHeight = 16;
    static constexpr int kSlotBottomShadowRed = 20;
    static constexpr int kSlotBottomShadowGreen = 21;
    static constexpr int kSlotBottomShadowBlue = 22;
    static constexpr int kSlotBottomShadowSeeThrough = 24;

    // --- The HDR glow's weight table for a radius r in pixels: n = min(2 ceil(r), 1024) taps,
    // w(i) = exp(-i^2 / (2 r^2)) divided by 2 (w(0) + ... + w(n - 1)) - w(0), so that the
    // symmetric kernel over the taps -(n - 1) ... n - 1 sums to 1. Empty for r <= 0 or r not a
    // number (no division by zero), so the pass that gets it copies instead of blurring.
    static constexpr int kMaximumHDRGlowWeights = 1024;
    static std::vector<float> hdrGlowWeightsForRadius(float radius);

    // --- The bottom shadow's record for one source column, written by the first kernel and read
    // by the second: the column's contact with the ground and the colour it shows there, both
    // averaged over the column's base (see kBottomShadowColumns at its body).
    struct BottomShadowColumnRecord
    {
        float coverage; // 0 ... 1
        float red;      // premultiplied, 0 ... coverage
        float green;
        float blue;
    };
    static constexpr std::size_t kBottomShadowColumnRecordBytes = 16;

    // --- Dispatch geometry
    // The 16 x 16 groups that cover an image of the size (sides divided by 16, rounded up).
    static platform::gpu::GridSize threadgroupsCoveringSize(double width, double height);
    static constexpr platform::gpu::GridSize kThreadsPerThreadgroup{16, 16, 1};
    // The one-pass kernels' groups (the descriptor's operations dispatch them so): whole rows, as
    // many as make at most 1,024 pixels, or each row cut into the fewest equal runs of at most
    // 1,024. A worker then walks both textures' memory in order; 16 x 16 groups had it keep 32
    // rows going at once, which halved the speed of the memory.
    static constexpr std::uint32_t kMaximumThreadsPerThreadgroup = 1024;
    static platform::gpu::GridSize onePassThreadsPerThreadgroup(std::uint32_t width);
    static platform::gpu::GridSize onePassThreadgroups(std::uint32_t width, std::uint32_t height);
    // The HDR glow's vertical pass reads a group's columns from its reach above to its reach below
    // into floats: the taller the group, the fewer rows it reads twice, and 16 columns (one cache
    // line of bytes a row) keep those floats within the first-level cache for a reach of up to
    // 19 rows. Squares of 32, and 16 x 16 groups, took about half as long again.
    static constexpr platform::gpu::GridSize kHDRGlowVerticalThreadsPerThreadgroup{16, 64, 1};
    static platform::gpu::GridSize hdrGlowVerticalThreadgroups(std::uint32_t width, std::uint32_t height);
    // The column pass of the bottom shadow: groups of 32 columns, floor(width / 32) + 1 of them.
    static constexpr platform::gpu::GridSize kBottomShadowColumnThreadsPerThreadgroup{32, 1, 1};
    static platform::gpu::GridSize bottomShadowColumnThreadgroupsForWidth(std::uint32_t width);

private:
    static void registerOnePassKernels(platform::gpu::Library& library);
    static void registerHDRGlowKernels(platform::gpu::Library& library);
    static void registerBottomShadowKernels(platform::gpu::Library& library);
};

static_assert(sizeof(MNImageKernels::BottomShadowColumnRecord) == MNImageKernels::kBottomShadowColumnRecordBytes);
