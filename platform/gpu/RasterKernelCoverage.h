// Inside of the raster kernel files: an outline's coverage cells turned into coverage bytes, and a
// colour blended by coverage. Plain loops the compiler turns into vector code of the including
// file's width; a file that sets MONDREL_COVERAGE_PREFIX_AVX2 sums the cells with AVX2 (the running
// sum is a chain no compiler vectorises). Included in the middle of each file's anonymous
// namespace.
//
// Units (RasterCoverage): a cell holds a change of coverage, kCoverageOne for a whole pixel of one
// winding; the running sum along the row is the pixel's signed coverage.

#if defined(MONDREL_COVERAGE_PREFIX_AVX2)
// Running sums of eight cells from `carry`: lane i holds carry + cells[0] + ... + cells[i].
inline __m256i prefixSum8(__m256i x, __m256i carry)
{
    x = _mm256_add_epi32(x, _mm256_slli_si256(x, 4));
    x = _mm256_add_epi32(x, _mm256_slli_si256(x, 8));
    // The low half's total onto every lane of the high half.
    const __m256i low = _mm256_permute2x128_si256(x, x, 0x08);
    x = _mm256_add_epi32(x, _mm256_shuffle_epi32(low, 0xFF));
    return _mm256_add_epi32(x, carry);
}

inline __m256i coverageBytes8(__m256i sum, uint32_t mode)
{
    const __m256i one = _mm256_set1_epi32(kCoverageOne);
    __m256i a;
    if (mode & kCoverageEvenOdd) {
        a = _mm256_and_si256(sum, _mm256_set1_epi32(2 * kCoverageOne - 1));
        a = _mm256_min_epu32(a, _mm256_sub_epi32(_mm256_set1_epi32(2 * kCoverageOne), a));
    } else {
        a = _mm256_min_epu32(_mm256_abs_epi32(sum), one);
    }
    if (mode & kCoverageAliased)
        return _mm256_and_si256(_mm256_cmpgt_epi32(a, _mm256_set1_epi32(kCoverageHalf - 1)), _mm256_set1_epi32(255));
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, _mm256_set1_epi32(255)), _mm256_set1_epi32(kCoverageHalf)),
                             17);
}

int32_t coverageRow(int32_t* cells, uint8_t* coverage, size_t count, int32_t carry, uint32_t mode)
{
    size_t i = 0;
    __m256i running = _mm256_set1_epi32(carry);
    const __m256i last = _mm256_set1_epi32(7);
    for (; i + 8 <= count; i += 8) {
        const __m256i sum = prefixSum8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + i)), running);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + i), _mm256_setzero_si256());
        running = _mm256_permutevar8x32_epi32(sum, last);
        // Eight 32-bit bytes down to eight bytes.
        const __m256i bytes = coverageBytes8(sum, mode);
        const __m256i words = _mm256_packus_epi32(bytes, bytes); // per half: 4 words, repeated
        const __m256i packed = _mm256_packus_epi16(words, words);
        const uint32_t lowHalf = uint32_t(_mm256_extract_epi32(packed, 0));
        const uint32_t highHalf = uint32_t(_mm256_extract_epi32(packed, 4));
        const uint64_t eight = uint64_t(lowHalf) | uint64_t(highHalf) << 32;
        std::memcpy(coverage + i, &eight, 8);
    }
    carry = _mm256_cvtsi256_si32(running);
    for (; i < count; ++i) {
        carry += cells[i];
        cells[i] = 0;
        coverage[i] = uint8_t(coverageByte(carry, mode));
    }
    return carry;
}
#else
int32_t coverageRow(int32_t* cells, uint8_t* coverage, size_t count, int32_t carry, uint32_t mode)
{
    for (size_t i = 0; i < count; ++i) {
        carry = int32_t(uint32_t(carry) + uint32_t(cells[i]));
        cells[i] = 0;
        coverage[i] = uint8_t(coverageByte(carry, mode));
    }
    return carry;
}
#endif

inline uint64_t coverageGroupOf(const uint8_t* coverage)
{
    uint64_t a, b;
    std::memcpy(&a, coverage, 8);
    std::memcpy(&b, coverage + 8, 8);
    // All 255: ~0; all 0: 0; anything else: 1.
    return (a & b) == ~uint64_t(0) ? ~uint64_t(0) : (a | b) == 0 ? 0 : 1;
}

void blendCoverage(uint32_t* w, const uint8_t* coverage, size_t count, uint32_t s, bool replace)
{
    const uint32_t inv = 255u - (s >> 24);
    size_t i = 0;
    // Groups of sixteen pixels: whole ones (the inside of a shape) are filled or blended as the
    // plain colour, empty ones left alone.
    for (; i + 16 <= count; i += 16) {
        const uint64_t group = coverageGroupOf(coverage + i);
        if (group == 0)
            continue;
        uint32_t* p = w + i;
        if (group == ~uint64_t(0)) {
            if (replace || inv == 0) {
                for (int j = 0; j < 16; ++j)
                    p[j] = s;
            } else {
                for (int j = 0; j < 16; ++j)
                    p[j] = s + scaleWord(p[j], inv);
            }
            continue;
        }
        const uint8_t* c = coverage + i;
        for (int j = 0; j < 16; ++j)
            p[j] = coverageBlendWord(p[j], s, c[j], replace);
    }
    for (; i < count; ++i)
        if (coverage[i])
            w[i] = coverageBlendWord(w[i], s, coverage[i], replace);
}

void blendCoverageWords(uint32_t* w, const uint32_t* words, const uint8_t* coverage, size_t count, bool replace)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const uint64_t group = coverageGroupOf(coverage + i);
        if (group == 0)
            continue;
        uint32_t* p = w + i;
        const uint32_t* s = words + i;
        if (group == ~uint64_t(0)) {
            if (replace) {
                for (int j = 0; j < 16; ++j)
                    p[j] = s[j];
            } else {
                for (int j = 0; j < 16; ++j)
                    p[j] = s[j] + scaleWord(p[j], 255u - (s[j] >> 24));
            }
            continue;
        }
        const uint8_t* c = coverage + i;
        for (int j = 0; j < 16; ++j)
            p[j] = coverageBlendWord(p[j], s[j], c[j], replace);
    }
    for (; i < count; ++i)
        if (coverage[i])
            w[i] = coverageBlendWord(w[i], words[i], coverage[i], replace);
}
