#pragma once

// The records the accelerated drawing context hands to its shader functions, and the binding
// indices both sides agree on. All values are 32-bit floats unless said otherwise; colours are
// premultiplied.

#include <cstdint>

namespace MNMetalShaderRecords {

// A 4 x 4 matrix for row vectors (clip = p . M), stored as four groups of four floats, group j
// holding column j of M, so that clip component j is the dot product of p with group j.
struct Matrix4x4
{
    float columns[4][4];
};
static_assert(sizeof(Matrix4x4) == 64);

// One corner of a textured quad: x, y, z (0), w (1) in caller coordinates, then u, v.
struct QuadVertex
{
    float x, y, z, w, u, v;
};
static_assert(sizeof(QuadVertex) == 24);

// One corner of a stroke band: position (x, y, 0, 1) and unit normal (nx, ny, 0, 1).
struct StrokeVertex
{
    float position[4];
    float normal[4];
};
static_assert(sizeof(StrokeVertex) == 32);

// A fill vertex: x, y, 0, 1.
constexpr std::uint32_t kFillVertexBytes = 16;

// Where a clip mask lies in the current pass target's framebuffer pixels (top-left origin).
struct ClipRect
{
    float left, top, right, bottom;
};
static_assert(sizeof(ClipRect) == 16);

struct Color
{
    float red, green, blue, alpha;
};

// Vertex stage indices.
constexpr int kVertexData = 0;
constexpr int kVertexStrokeWidth = 5;
constexpr int kVertexPixelScaleMatrix = 27;
constexpr int kVertexMatrix = 28;
constexpr int kVertexRotationMatrix = 29;

// Fragment stage indices.
constexpr int kFragmentImageAlpha = 0;
constexpr int kFragmentTexelSize = 0;
constexpr int kFragmentColor = 1;
constexpr int kFragmentStartPoint = 1;
constexpr int kFragmentEndPoint = 2;
// Set (to a nonzero int) when an image is drawn into a one- or two-channel mask target: the
// image's coverage (alpha of colour images) then goes into channel 0.
constexpr int kFragmentCoverageIntoMask = 2;
constexpr int kFragmentStartRadius = 3;
constexpr int kFragmentEndRadius = 4;
constexpr int kFragmentGradientTable = 5;
constexpr int kFragmentClipRect = 11;
constexpr int kFragmentFreeformResult = 15;
constexpr int kFragmentFreeformGridSize = 16;
constexpr int kFragmentAlpha = 20;

// Fragment textures.
constexpr int kTextureImage = 0;
constexpr int kTextureBackdrop = 1;
constexpr int kTextureClip = 10;

// Compute indices of the freeform-gradient kernels.
constexpr int kComputeDistance = 0;
constexpr int kComputeVoronoi = 1;
constexpr int kComputeBlurOutput = 2;
constexpr int kComputeBlurInput = 3;
constexpr int kComputeWidth = 7;
constexpr int kComputeHeight = 8;
constexpr int kComputeData = 10;
constexpr int kComputePassIndex = 10;
constexpr int kComputeDataLength = 11;
constexpr int kComputeOffsets = 12;
constexpr int kComputeGeometryCount = 13;

constexpr const char* kWithClipSuffix = "_with_stencil_texture";
constexpr const char* kWithoutClipSuffix = "_without_stencil_texture";

} // namespace MNMetalShaderRecords
