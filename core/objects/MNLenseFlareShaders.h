#pragma once

// The function bodies of the lens flare, registered under the names the flare looks up: a
// vertex function for its square and a fragment function, in the forms with and without a
// clip mask, that paints every layer's glow and streaks from the flare's parameters and its
// streak buffer. The look is ours: god rays are tapered wedges, split god rays a pair of
// thinner wedges, ellipses soft elongated blobs along each streak, split ellipses their rims.

#include <cstdint>

class MNLenseFlareShaders
{
public:
    static constexpr const char* kVertexFunctionName = "vertex_for_draw_lenseflare_buffer";
    static constexpr const char* kFragmentFunctionBaseName = "fragment_for_draw_lenseflare_buffer";
    static constexpr std::uint32_t kPipelineKind = 60;
    // Fragment stage indices.
    static constexpr int kFragmentStreaks = 4;
    static constexpr int kFragmentParameters = 15;
    static constexpr int kFragmentSize = 16;

    // Once per process; later calls do nothing.
    static void registerInDefaultLibrary();
};
