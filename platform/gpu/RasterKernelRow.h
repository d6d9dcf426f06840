// Inside of the raster kernel files: one row of a triangle from the file's own fill,
// sourceOverKnown and blendEdgeRunOf<samples>, so each vector width gets its own copy. Included
// in the middle of each file's anonymous namespace, after those three.

// The covered middle of a row: replaced, left alone (nothing to add) or blended.
inline void blendCovered(uint32_t* w, size_t count, uint32_t s, uint32_t inv, uint32_t under, uint32_t overUnder)
{
    if (inv == 0)
        fill(w, count, s);
    else if (s != 0)
        sourceOverKnown(w, count, s, inv, under, overUnder);
}

// dst' = src + dst * inv / 255 on one word, rounded exactly as the vector blends round.
inline uint32_t sourceOverWord(uint32_t s, uint32_t d, uint32_t inv)
{
    uint32_t rb = (d & 0x00FF00FFu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return s + (rb | ag);
}

// A short run of one-sample pixels (the usual edge of a row, and every pixel of a sliver): a
// vector's set-up costs more than the pixels themselves.
inline void blendShortEdgeRun(uint32_t* words, const int64_t (*k)[4], const int64_t* step, int32_t x0, int32_t count,
                              uint32_t s, uint32_t inv)
{
    for (int32_t i = 0; i < count; ++i) {
        const int64_t x = x0 + i;
        if (((k[0][0] + step[0] * x) | (k[1][0] + step[1] * x) | (k[2][0] + step[2] * x)) >= 0)
            words[i] = inv == 0 ? s : sourceOverWord(s, words[i], inv); // replacing reads nothing
    }
}

constexpr int32_t kShortEdgeRun = 4;

template <uint32_t samples>
void blendEdgeRunAny(uint32_t* words, const int64_t (*k)[4], const int64_t* step, int32_t x0, int32_t count, uint32_t s,
                     uint32_t inv, uint32_t under, uint32_t overUnder)
{
    if (samples == 1 && count <= kShortEdgeRun)
        blendShortEdgeRun(words, k, step, x0, count, s, inv);
    else
        blendEdgeRunOf<samples>(words, k, step, x0, count, s, inv, under, overUnder);
}

template <uint32_t samples>
void blendRowOf(uint32_t* row, const int64_t (*k)[4], const int64_t* step, int32_t l, int32_t il, int32_t ir, int32_t r,
                uint32_t s, uint32_t inv, uint32_t under, uint32_t overUnder)
{
    if (il > l)
        blendEdgeRunAny<samples>(row + size_t(l) * samples, k, step, l, il - l, s, inv, under, overUnder);
    if (ir > il)
        blendCovered(row + size_t(il) * samples, size_t(ir - il) * samples, s, inv, under, overUnder);
    if (r > ir)
        blendEdgeRunAny<samples>(row + size_t(ir) * samples, k, step, ir, r - ir, s, inv, under, overUnder);
}

void blendRowOver(uint32_t* row, const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t l, int32_t il,
                  int32_t ir, int32_t r, uint32_t s, uint32_t inv, uint32_t under, uint32_t overUnder)
{
    switch (samples) {
    case 4: return blendRowOf<4>(row, k, step, l, il, ir, r, s, inv, under, overUnder);
    case 2: return blendRowOf<2>(row, k, step, l, il, ir, r, s, inv, under, overUnder);
    default: return blendRowOf<1>(row, k, step, l, il, ir, r, s, inv, under, overUnder);
    }
}

// Source over onto 0 leaves the colour itself.
void blendRow(uint32_t* row, const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t l, int32_t il, int32_t ir,
              int32_t r, uint32_t s, uint32_t inv)
{
    blendRowOver(row, k, step, samples, l, il, ir, r, s, inv, 0, s);
}
