// Inside of the raster kernel files: a row of a band at one sample per pixel, every triangle of
// it one colour, from the file's own fillSpan, sourceOverKnown, spanEnds and advanceWalk. Included in
// the middle of each file's anonymous namespace, after those.
//
// A band drawn a row at a time keeps the row in the first-level cache while dozens of
// triangles' spans are blended into it; each span is one fill or blend, made here rather than
// through a kernel pointer, since a row's span is often a few vectors long.

void blendSpanRow(uint32_t* row, SpanWalk* walks, size_t count, int32_t y, const void* ahead,
                  size_t aheadBytes)
{
    // A line of the next row per walk, so that the lines come in while this row is drawn.
    const char* next = static_cast<const char*>(ahead);
    const char* nextEnd = next + aheadBytes;
    for (size_t i = 0; i < count; ++i) {
        if (next < nextEnd) {
            __builtin_prefetch(next, 1, 3);
            next += 64;
        }
        SpanWalk& w = walks[i];
        if (y < w.y0 || y >= w.y1)
            continue;
        int64_t l, r;
        spanEnds(w, l, r);
        l = l > w.x0 ? l : w.x0;
        r = r < w.x1 ? r : w.x1;
        if (l < r) {
            if (w.inv == 0)
                fillSpan(row + l, size_t(r - l), w.word);
            else
                sourceOverKnown(row + l, size_t(r - l), w.word, w.inv, w.under, w.overUnder);
        }
        advanceWalk(w);
    }
    for (; next < nextEnd; next += 64)
        __builtin_prefetch(next, 1, 3);
}
