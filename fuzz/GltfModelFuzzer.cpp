// The showroom pack's glTF files from arbitrary bytes, as text and as the binary container: the
// reader must neither crash nor hang, refuse what lies outside its buffers, and never give a
// mesh whose indices run past its vertices.
//
//   build-fuzz/fuzz/fuzz_gltf_model -max_total_time=600 corpus/

#include "platform/scene3d/Gltf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(const platform::scene3d::SceneNode& node)
{
    if (const auto& g = node.geometry())
        for (const auto& element : g->elements)
            for (std::uint32_t index : element.indices)
                if (index >= g->positions.size())
                    std::abort();
    for (const auto& child : node.childNodes())
        check(*child);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (bool binary : {false, true}) {
        auto read = platform::scene3d::Gltf::readData(bytes, binary, {});
        if (read)
            check(*read.value());
    }
    return 0;
}
