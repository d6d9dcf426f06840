#include "GpuTestSupport.h"

#include "platform/gpu/RasterKernels.h"
#include "tests/support/TestOutput.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace gputest;

namespace {

// Every kernel set this processor runs, widest last; the portable set is always first.
std::vector<const RasterKernelSet*> kernelSets()
{
    std::vector<const RasterKernelSet*> sets{&rasterKernelsPortable()};
#if defined(MONDREL_RASTER_X86_KERNELS)
    if (__builtin_cpu_supports("avx2"))
        sets.push_back(&rasterKernelsAvx2());
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512dq"))
        sets.push_back(&rasterKernelsAvx512());
#endif
    return sets;
}

// Restores the widest kernels when a test ends, whatever happened in it.
struct LaneLimit {
    explicit LaneLimit(int lanes) { limitRasterKernelLanes(lanes); }
    ~LaneLimit() { limitRasterKernelLanes(0); }
};

struct Scene {
    const char* name;
    uint32_t samples;
    int32_t blendMode;
    const char* fragment;
    bool translucent;
};

// Triangles of every shape the bands meet: slivers with long partial runs, large ones with
// long covered runs, ones reaching past the target and the guard band, tiny ones inside a
// pixel, all with fractional corners and overlapping so the blend order shows.
std::vector<std::array<float, 2>> scenePoints(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-20.f, 150.f), small(-3.f, 3.f);
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 60; ++i) {
        const std::array<float, 2> a{coordinate(random), coordinate(random)};
        switch (i % 4) {
        case 0: // a sliver: nearly horizontal
            points.insert(points.end(), {a, {a[0] + 120.f, a[1] + small(random)}, {a[0] + 60.f, a[1] + 2.5f}});
            break;
        case 1: // tiny
            points.insert(points.end(), {a, {a[0] + 0.7f, a[1] + 0.2f}, {a[0] + 0.3f, a[1] + 0.9f}});
            break;
        default:
            points.insert(points.end(), {a, {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}});
        }
    }
    points.insert(points.end(), {{-9.0e5f, -10.f}, {9.0e5f, 40.5f}, {60.25f, 2.0e6f}});
    return points;
}

struct Picture {
    std::vector<uint8_t> target, resolved;
};

// For looking at: the resolved picture as a PNG (premultiplied BGRA is cairo's ARGB32).
void writePNG(const Texture& texture, const char* path)
{
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, int(texture.width()));
    std::vector<uint8_t> bytes(size_t(stride) * texture.height());
    for (uint32_t y = 0; y < texture.height(); ++y)
        std::memcpy(bytes.data() + size_t(y) * size_t(stride), texture.row(y), size_t(texture.width()) * 4);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_ARGB32, int(texture.width()),
                                                                   int(texture.height()), stride);
    cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
}

Picture draw(const Scene& scene, int lanes, const char* pngPath = nullptr)
{
    LaneLimit limit(lanes);
    Canvas c = makeCanvas(131, 97, scene.samples);
    const std::array<float, 4> color = scene.translucent ? std::array<float, 4>{0.3f, 0.1f, 0.45f, 0.6f}
                                                         : std::array<float, 4>{0.9f, 0.5f, 0.1f, 1.f};
    DrawOptions first = clearFirst();
    first.blendMode = scene.blendMode;
    first.fragment = scene.fragment;
    drawTriangles(c, scenePoints(1), color, first);
    DrawOptions second;
    second.blendMode = scene.blendMode;
    second.fragment = scene.fragment;
    second.useScissor = true;
    second.scissor = {7, 5, 100, 70};
    drawTriangles(c, scenePoints(2), {0.1f, 0.4f, 0.2f, 0.5f}, second);
    if (pngPath)
        writePNG(*c.resolved, pngPath);
    Picture p;
    p.target.assign(c.target->bytes(), c.target->bytes() + c.target->allocatedSize());
    p.resolved.assign(c.resolved->bytes(), c.resolved->bytes() + c.resolved->allocatedSize());
    return p;
}

} // namespace

// The vector kernels decide coverage and blend on the same integers as the portable ones, so
// every scene must come out byte for byte the same whichever set draws it.
TEST(RasterKernels, EverySetDrawsTheDeviceScenesByteForByteAlike)
{
    registerTestFunctions();
    const Scene scenes[] = {
        {"4 samples, source over", 4, 0, "test_fragment_color", true},
        {"4 samples, opaque", 4, 0, "test_fragment_color", false},
        {"2 samples, source over", 2, 0, "test_fragment_color", true},
        {"1 sample, source over", 1, 0, "test_fragment_color", true},
        {"1 sample, opaque", 1, 0, "test_fragment_color", false},
        {"4 samples, per-pixel colour", 4, 0, "test_fragment_color_per_pixel", true},
        {"4 samples, destination-alpha blend", 4, 20, "test_fragment_color", true},
        {"4 samples, replace", 4, 17, "test_fragment_color", true},
        {"1 sample, one-minus-source-colour blend", 1, 2, "test_fragment_color", true},
    };
    const auto sets = kernelSets();
    if (sets.size() == 1)
        GTEST_LOG_(INFO) << "only the portable kernels run on this processor";
    for (const Scene& scene : scenes) {
        const bool first = &scene == &scenes[0];
        const Picture reference = draw(scene, 1, first ? mondrel::test::picturePath("mondrel-raster-kernels-portable.png").c_str() : nullptr);
        for (size_t i = 1; i < sets.size(); ++i) {
            const Picture p = draw(scene, sets[i]->lanes, first ? mondrel::test::picturePath("mondrel-raster-kernels-widest.png").c_str() : nullptr);
            EXPECT_EQ(p.target, reference.target) << scene.name << ", " << sets[i]->lanes << " lanes";
            EXPECT_EQ(p.resolved, reference.resolved) << scene.name << ", " << sets[i]->lanes << " lanes";
        }
    }
}

// The kernels one by one on random data, every length up to a few vectors so that each tail
// is taken.
TEST(RasterKernels, EveryKernelMatchesThePortableOneOnRandomData)
{
    const auto sets = kernelSets();
    const RasterKernelSet& portable = *sets.front();
    std::mt19937 random(11);
    for (size_t n = 0; n < 70; ++n) {
        std::vector<uint32_t> words(n * 4 + 4 + kRasterReadPastRun / 4);
        for (auto& w : words)
            w = random();
        const uint32_t alpha = random() % 256;
        const uint32_t source = alpha << 24 | (random() % (alpha + 1)) << 16 | (random() % (alpha + 1)) << 8 |
                                (random() % (alpha + 1));
        int64_t k[3][4], step[3];
        for (int e = 0; e < 3; ++e) {
            step[e] = int64_t(random() % 20001) - 10000;
            for (auto& v : k[e])
                v = int64_t(random() % 2000001) - 1000000;
        }
        const int32_t x0 = int32_t(random() % 300);
        for (size_t i = 1; i < sets.size(); ++i) {
            const RasterKernelSet& wide = *sets[i];
            auto a = words, b = words;
            portable.sourceOver(a.data(), n, source, 255 - alpha);
            wide.sourceOver(b.data(), n, source, 255 - alpha);
            EXPECT_EQ(a, b) << "source over, " << n << " words, " << wide.lanes << " lanes";
            for (uint32_t samples : {2u, 4u}) {
                std::vector<uint32_t> ra(n + 1, 7), rb(n + 1, 7);
                portable.resolve(words.data(), ra.data(), n, samples);
                wide.resolve(words.data(), rb.data(), n, samples);
                EXPECT_EQ(ra, rb) << "resolve, " << samples << " samples, " << n << " pixels";
            }
            for (uint32_t samples : {1u, 2u, 4u}) {
                std::vector<uint8_t> ma(n + 1, 0xEE), mb(n + 1, 0xEE);
                portable.edgeMasks(k, step, samples, x0, int32_t(n), ma.data());
                wide.edgeMasks(k, step, samples, x0, int32_t(n), mb.data());
                EXPECT_EQ(ma, mb) << "masks, " << samples << " samples, " << n << " pixels";
            }
            for (uint32_t samples : {1u, 2u, 4u})
                for (uint32_t inv : {0u, 255 - alpha}) {
                    auto ea = words, eb = words;
                    portable.blendEdgeRun(ea.data() + 1, k, step, samples, x0, int32_t(n), source, inv);
                    wide.blendEdgeRun(eb.data() + 1, k, step, samples, x0, int32_t(n), source, inv);
                    EXPECT_EQ(ea, eb) << "edge run, " << samples << " samples, " << n << " pixels, inv " << inv;
                }
            // A row: pixels 0 .. n split into a left edge run, a covered middle and a right one.
            const int32_t l = int32_t(n / 5), il = int32_t(n / 3), ir = int32_t(n / 3 + n / 4), r = int32_t(n);
            for (uint32_t samples : {1u, 2u, 4u})
                for (uint32_t inv : {0u, 255 - alpha}) {
                    auto ra = words, rb = words;
                    portable.blendRow(ra.data(), k, step, samples, l, il, ir, r, source, inv);
                    wide.blendRow(rb.data(), k, step, samples, l, il, ir, r, source, inv);
                    EXPECT_EQ(ra, rb) << "row, " << samples << " samples, " << n << " pixels, inv " << inv;
                    // The same row as three separate runs: short edge runs take a path of their own.
                    auto rc = words;
                    portable.blendEdgeRun(rc.data() + size_t(l) * samples, k, step, samples, l, il - l, source, inv);
                    if (inv == 0)
                        portable.fill(rc.data() + size_t(il) * samples, size_t(ir - il) * samples, source);
                    else if (source != 0)
                        portable.sourceOver(rc.data() + size_t(il) * samples, size_t(ir - il) * samples, source, inv);
                    portable.blendEdgeRun(rc.data() + size_t(ir) * samples, k, step, samples, ir, r - ir, source, inv);
                    EXPECT_EQ(rc, rb) << "row as runs, " << samples << " samples, " << n << " pixels, inv " << inv;
                }
            // Colours: premultiplied ones, then ones with stray channels (above alpha, out of
            // range, NaN) at one place, so both answers of the validity check are taken.
            for (const bool stray : {false, true}) {
                std::vector<float> colors(n * 4 + 4);
                std::uniform_real_distribution<float> unit(0.f, 1.f);
                for (size_t c = 0; c < n; ++c) {
                    const float a = unit(random);
                    for (int j = 0; j < 3; ++j)
                        colors[c * 4 + j] = unit(random) * a;
                    colors[c * 4 + 3] = a;
                }
                if (stray && n > 0) {
                    const size_t c = random() % n;
                    const float odd[] = {1.5f, -0.25f, std::nanf(""), 0.9f};
                    colors[c * 4 + random() % 3] = odd[random() % 4];
                    colors[c * 4 + 3] = std::min(colors[c * 4 + 3], 0.5f);
                }
                std::vector<uint32_t> pa(n + 1, 5), pb(n + 1, 5);
                const bool va = portable.packColors(colors.data(), pa.data(), n);
                const bool vb = wide.packColors(colors.data(), pb.data(), n);
                EXPECT_EQ(pa, pb) << "packed colours, " << n << " colours";
                EXPECT_EQ(va, vb) << "packed colours' validity, " << n << " colours";
            }
            // One colour per pixel over every sample: valid premultiplied words (random
            // alphas, some 0 and 255), blended or replacing.
            for (uint32_t samples : {1u, 2u, 4u})
                for (const bool replace : {false, true}) {
                    std::vector<uint32_t> perPixel(n + 1);
                    for (auto& w : perPixel) {
                        const uint32_t a = random() % 5 == 0 ? (random() % 2) * 255 : random() % 256;
                        w = a << 24 | (random() % (a + 1)) << 16 | (random() % (a + 1)) << 8 | (random() % (a + 1));
                    }
                    std::vector<uint8_t> masks(n + 1);
                    for (auto& m : masks)
                        m = uint8_t(random() % (1u << samples));
                    for (const uint8_t* pixelMasks : {static_cast<const uint8_t*>(nullptr), static_cast<const uint8_t*>(masks.data())}) {
                        auto ba = words, bb = words;
                        portable.blendPixelWords(ba.data() + 1, perPixel.data(), pixelMasks, n, samples, replace);
                        wide.blendPixelWords(bb.data() + 1, perPixel.data(), pixelMasks, n, samples, replace);
                        EXPECT_EQ(ba, bb) << "pixel words, " << samples << " samples, " << n << " pixels, replace "
                                          << replace << (pixelMasks ? ", masked" : "");
                    }
                }
            std::vector<uint32_t> fa(n + 3, 1), fb(n + 3, 1);
            portable.fill(fa.data() + 1, n, source);
            wide.fill(fb.data() + 1, n, source);
            EXPECT_EQ(fa, fb);
            wide.storeFill(fb.data() + 1, n, source);
            wide.finishStores();
            EXPECT_EQ(fa, fb);
            std::vector<uint8_t> sa(n * 4 + 9, 3), sb(n * 4 + 9, 3);
            portable.store(sa.data() + 1, words.data(), n * 4 + 3);
            wide.store(sb.data() + 1, words.data(), n * 4 + 3);
            wide.finishStores();
            EXPECT_EQ(sa, sb);
            // Runs of equal samples: rows of n pixels where some runs hold one value, one of
            // them broken by a single different sample.
            for (uint32_t samples : {2u, 4u}) {
                std::vector<uint32_t> row(size_t(n) * samples + 1);
                for (size_t x = 0; x < n; ++x)
                    for (uint32_t k = 0; k < samples; ++k)
                        row[x * samples + k] = (x / kSampleRunPixels) % 3 == 1 ? uint32_t(random()) : 0xFF336699u;
                if (n > 0 && random() % 2)
                    row[(random() % n) * samples + random() % samples] ^= 1u << (random() % 32);
                const size_t runCount = (n + kSampleRunPixels - 1) / kSampleRunPixels;
                std::vector<uint64_t> ra(runCount + 1, 9), rb(runCount + 1, 9);
                portable.sampleRuns(row.data(), uint32_t(n), samples, ra.data());
                wide.sampleRuns(row.data(), uint32_t(n), samples, rb.data());
                EXPECT_EQ(ra, rb) << "sample runs, " << samples << " samples, " << n << " pixels";
            }
        }
    }
}

// Rows of a band walked by each set from the same walks: random edges (quotients, remainders and
// their steps, either sign), missing ones, rows before and after a walk's own, spans cut by the
// walk's columns, opaque, translucent and replacing colours, over rows that mostly hold the word
// the walks know the blend of. The rows and the walks' state must stay alike row after row.
TEST(RasterKernels, EverySetWalksSpanRowsLikeThePortableOne)
{
    const auto sets = kernelSets();
    std::mt19937_64 random(2026);
    constexpr int32_t kWidth = 150;
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<SpanWalk> walks(1 + random() % 12);
        for (SpanWalk& w : walks) {
            for (int j = 0; j < 4; ++j) {
                if (random() % 5 == 0) { // a missing edge
                    w.u[j] = -(int64_t(1) << 62);
                    w.r[j] = w.du[j] = w.dr[j] = 0;
                    w.d[j] = 1;
                    continue;
                }
                w.d[j] = int64_t(1 + random() % 5000);
                w.r[j] = int64_t(random() % uint64_t(w.d[j]));
                w.dr[j] = int64_t(random() % uint64_t(w.d[j]));
                w.du[j] = int64_t(random() % 7) - 3;
                // Left edges bound the first pixel, right ones (negated) the pixel after the last.
                const int64_t x = int64_t(random() % (kWidth + 40)) - 20;
                w.u[j] = j < 2 ? x : -x;
            }
            w.x0 = int32_t(random() % 30);
            w.x1 = int32_t(kWidth - random() % 30);
            w.y0 = int32_t(random() % 10);
            w.y1 = w.y0 + int32_t(random() % 14);
            const uint32_t alpha = random() % 3 == 0 ? 255 : random() % 256;
            w.word = alpha << 24 | uint32_t(random() % (alpha + 1)) << 16 | uint32_t(random() % (alpha + 1)) << 8 |
                     uint32_t(random() % (alpha + 1));
            w.inv = random() % 4 == 0 ? 0 : 255 - alpha;
        }
        // The row mostly holds one word, as a cleared one does; the walks know it and its blend.
        const uint32_t under = uint32_t(random());
        for (SpanWalk& w : walks) {
            w.under = under;
            w.overUnder = under;
            sets.front()->sourceOver(&w.overUnder, 1, w.word, w.inv);
        }
        std::vector<uint32_t> start(kWidth + kRasterReadPastRun / 4);
        for (auto& p : start)
            p = random() % 16 == 0 ? uint32_t(random()) : under;
        std::vector<SpanWalk> reference = walks;
        std::vector<uint32_t> referenceRow = start;
        std::vector<std::vector<SpanWalk>> wide(sets.size(), walks);
        std::vector<std::vector<uint32_t>> wideRows(sets.size(), start);
        for (int32_t y = 0; y < 26; ++y) {
            sets.front()->blendSpanRow(referenceRow.data(), reference.data(), reference.size(), y, nullptr, 0);
            for (size_t i = 1; i < sets.size(); ++i) {
                sets[i]->blendSpanRow(wideRows[i].data(), wide[i].data(), wide[i].size(), y, start.data(), start.size() * 4);
                ASSERT_EQ(wideRows[i], referenceRow) << "trial " << trial << ", row " << y << ", " << sets[i]->lanes << " lanes";
                for (size_t k = 0; k < walks.size(); ++k)
                    for (int j = 0; j < 4; ++j) {
                        ASSERT_EQ(wide[i][k].u[j], reference[k].u[j]) << "trial " << trial << ", row " << y << ", walk " << k;
                        ASSERT_EQ(wide[i][k].r[j], reference[k].r[j]) << "trial " << trial << ", row " << y << ", walk " << k;
                    }
            }
        }
    }
}

// A row of a triangle where most samples hold one word whose blend the caller knows: every set
// must give the bytes of the plain row, which blends every sample.
TEST(RasterKernels, EverySetBlendsRowsOverAKnownWordAsThePlainRowDoes)
{
    const auto sets = kernelSets();
    std::mt19937 random(77);
    for (int trial = 0; trial < 200; ++trial) {
        const uint32_t samples = 1u << (random() % 3);
        const int32_t n = int32_t(random() % 90);
        const uint32_t under = random(), alpha = random() % 256;
        const uint32_t source = alpha << 24 | (random() % (alpha + 1)) << 16 | (random() % (alpha + 1)) << 8 |
                                (random() % (alpha + 1));
        const uint32_t inv = random() % 5 == 0 ? 0 : 255 - alpha;
        uint32_t overUnder = under;
        sets.front()->sourceOver(&overUnder, 1, source, inv);
        std::vector<uint32_t> words(size_t(n) * samples + kRasterReadPastRun / 4 + 4);
        for (auto& w : words)
            w = random() % 12 == 0 ? uint32_t(random()) : under;
        int64_t k[3][4], step[3];
        for (int e = 0; e < 3; ++e) {
            step[e] = int64_t(random() % 20001) - 10000;
            for (auto& v : k[e])
                v = int64_t(random() % 2000001) - 1000000;
        }
        const int32_t l = n / 5, il = n / 3, ir = n / 3 + n / 4, r = n;
        auto plain = words;
        sets.front()->blendRow(plain.data(), k, step, samples, l, il, ir, r, source, inv);
        for (const RasterKernelSet* set : sets) {
            auto known = words;
            set->blendRowOver(known.data(), k, step, samples, l, il, ir, r, source, inv, under, overUnder);
            ASSERT_EQ(known, plain) << "trial " << trial << ", " << samples << " samples, " << n << " pixels, "
                                    << set->lanes << " lanes";
        }
    }
}
