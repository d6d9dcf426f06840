// Inside of the raster kernel files: one row of a triangle from the file's own fill,
// sourceOver and blendEdgeRunOf<samples>, so each vector width gets its own copy. Included in
// the middle of each file's anonymous namespace, after those three.

// The covered middle of a row: replaced, left alone (nothing to add) or blended.
inline void blendCovered(uint32_t* w, size_t count, uint32_t s, uint32_t inv)
{
    if (inv == 0)
        fill(w, count, s);
    else if (s != 0)
        sourceOver(w, count, s, inv);
}

template <uint32_t samples>
void blendRowOf(uint32_t* row, const int64_t (*k)[4], const int64_t* step, int32_t l, int32_t il, int32_t ir, int32_t r,
                uint32_t s, uint32_t inv)
{
    if (il > l)
        blendEdgeRunOf<samples>(row + size_t(l) * samples, k, step, l, il - l, s, inv);
    if (ir > il)
        blendCovered(row + size_t(il) * samples, size_t(ir - il) * samples, s, inv);
    if (r > ir)
        blendEdgeRunOf<samples>(row + size_t(ir) * samples, k, step, ir, r - ir, s, inv);
}

void blendRow(uint32_t* row, const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t l, int32_t il, int32_t ir,
              int32_t r, uint32_t s, uint32_t inv)
{
    switch (samples) {
    case 4: return blendRowOf<4>(row, k, step, l, il, ir, r, s, inv);
    case 2: return blendRowOf<2>(row, k, step, l, il, ir, r, s, inv);
    default: return blendRowOf<1>(row, k, step, l, il, ir, r, s, inv);
    }
}
