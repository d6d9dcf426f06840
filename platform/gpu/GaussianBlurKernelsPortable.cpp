// The blur kernels for any processor: 4-float vectors (SSE2 on x86-64, the compiler's own
// lowering elsewhere).

#include "platform/gpu/GaussianBlurKernels.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>
#include <new>

#define MONDREL_BLUR_LANES 4
#include "platform/gpu/GaussianBlurKernelBody.h"

namespace platform::gpu {

const GaussianBlurKernelSet& gaussianBlurKernelsPortable()
{
    return kernelSet();
}

} // namespace platform::gpu
