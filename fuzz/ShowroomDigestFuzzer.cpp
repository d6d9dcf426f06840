// The ".sha256" file beside the showroom pack, as the download server sends it: the reader must
// neither crash nor accept anything but 64 hexadecimal digits (given back in lower case).
//
//   build-fuzz/fuzz/fuzz_showroom_digest -max_total_time=600 corpus/

#include "core/showroom/MNShowroomDownloadResourcesController.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto digest = MNShowroomDownloadResourcesController::digestFromDigestFileText(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (digest) {
        if (digest->size() != 64)
            std::abort();
        for (char c : *digest)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                std::abort();
    }
    return 0;
}
