// The blur kernels for processors with AVX-512 (F, BW, VL, DQ): 16-float vectors. Only this file
// is compiled for them; GaussianBlur calls it after asking the processor.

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
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq,avx2")
#define MONDREL_BLUR_LANES 16
#include "platform/gpu/GaussianBlurKernelBody.h"

namespace platform::gpu {

const GaussianBlurKernelSet& gaussianBlurKernelsAvx512()
{
    return kernelSet();
}

} // namespace platform::gpu

#pragma GCC pop_options

#endif
