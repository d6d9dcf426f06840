// The blur kernels for processors with AVX2: 8-float vectors. Only this file is
// compiled for them; GaussianBlur calls it after asking the processor.

#include "platform/gpu/GaussianBlurKernels.h"

#if defined(MONDREL_BLUR_X86_KERNELS)

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <memory>
#include <new>

#pragma GCC push_options
#pragma GCC target("avx2")
#define MONDREL_BLUR_LANES 8
#include "platform/gpu/GaussianBlurKernelBody.h"

namespace platform::gpu {

const GaussianBlurKernelSet& gaussianBlurKernelsAvx2()
{
    return kernelSet();
}

} // namespace platform::gpu

#pragma GCC pop_options

#endif
