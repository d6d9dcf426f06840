// A camera point of view's saved state as a document may carry it: every key of the state with
// a value of any kind made from the bytes (numbers with NaN, infinities and huge values,
// integers, switches, strings). Restoring must never crash and must leave every value inside
// its editor's range, finite, and the orbit inside the point of view's limits.
//
//   build-fuzz/fuzz/fuzz_showroom_camera_state -max_total_time=600 corpus/

#include "core/showroom/MNShowroomCameraPointOfView.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kKeys[] = {"dofEnabled", "focusDistance", "fStop", "apertureBladeCount", "bloomEnabled",
                             "bloomThreshold", "bloomIterationCount", "bloomIterationSpread", "bloomIntensity",
                             "bloomBlurRadius", "vignetteEnabled", "vignettePower", "vignetteIntensity",
                             "screenSpaceReflectionsEnabled", "screenSpaceAmbientOcclusionEnabled",
                             "screenSpaceAmbientOcclusionIntensity", "screenSpaceAmbientOcclusionRadius",
                             "screenSpaceAmbientOcclusionBias", "screenSpaceAmbientOcclusionDepthThreshold",
                             "screenSpaceAmbientOcclusionNormalThreshold"};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::ValueDictionary state;
    std::size_t at = 0;
    for (const char* key : kKeys) {
        if (at >= size)
            break;
        const std::uint8_t kind = data[at++];
        std::uint64_t bits = 0;
        const std::size_t n = std::min<std::size_t>(8, size - at);
        std::memcpy(&bits, data + at, n);
        at += n;
        switch (kind % 5) {
        case 0:
            break; // absent
        case 1: {
            double d;
            std::memcpy(&d, &bits, sizeof d);
            state[key] = d;
            break;
        }
        case 2:
            state[key] = std::int64_t(bits);
            break;
        case 3:
            state[key] = (bits & 1) != 0;
            break;
        case 4:
            state[key] = std::string(reinterpret_cast<const char*>(data + at - n), n);
            break;
        }
    }
    using P = MNShowroomCameraPointOfView;
    auto p = P::initWithIdentifierAndShowroomScene("Fuzzed", nullptr);
    p->setMaxCameraDistanceToCenter(5);
    p->setMinCameraRotationAroundCenter({-30, -10});
    p->setMaxCameraRotationAroundCenter({30, 10});
    p->restoreFromSaveState(state);
    require(p->fStop() >= P::kMinimumFStop && p->fStop() <= P::kMaximumFStop);
    require(p->apertureBladeCount() >= P::kMinimumApertureBladeCount &&
            p->apertureBladeCount() <= P::kMaximumApertureBladeCount);
    for (double v : {p->focusDistance(), p->bloomThreshold(), p->bloomIntensity(), p->bloomBlurRadius(),
                     p->vignettePower(), p->vignetteIntensity(), p->screenSpaceAmbientOcclusionIntensity(),
                     p->screenSpaceAmbientOcclusionRadius(), p->screenSpaceAmbientOcclusionBias()})
        require(std::isfinite(v) && v >= 0);
    require(p->cameraDistanceToCenter() <= 5);
    require(std::fabs(p->cameraRotationAroundCenter().x) <= 30 && std::fabs(p->cameraRotationAroundCenter().y) <= 10);
    p->teardown();
    return 0;
}
