// Outlines filled by their area coverage (RenderCommandEncoder::drawOutlineCoverage): exact areas,
// parts that meet without seams or doubled coverage, the fill rules, scissors, varyings, every
// target kind, and the vector kernels against the portable ones.

#include "GpuTestSupport.h"

#include "platform/gpu/RasterKernels.h"
#include "tests/support/TestOutput.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace gputest;

namespace {

Polygon rect(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Polygon reversed(Polygon p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

// A star of `points` tips (concave, not crossing itself).
Polygon star(float cx, float cy, float outer, float inner, int points, float turn)
{
    Polygon p;
    for (int i = 0; i < 2 * points; ++i) {
        const float r = i % 2 ? inner : outer;
        const float a = turn + float(i) * 3.14159265f / float(points);
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// The exact area of a simple polygon inside the pixel (x, y): the polygon cut to the pixel's
// square side by side, then its area.
double areaInPixel(const Polygon& polygon, int x, int y)
{
    std::vector<std::array<double, 2>> p;
    for (const auto& v : polygon)
        p.push_back({v[0], v[1]});
    const double bounds[4] = {double(x), double(y), double(x + 1), double(y + 1)};
    for (int side = 0; side < 4 && !p.empty(); ++side) {
        const int axis = side % 2;
        const bool low = side < 2;
        const double limit = bounds[side];
        const auto inside = [&](const std::array<double, 2>& v) { return low ? v[axis] >= limit : v[axis] <= limit; };
        std::vector<std::array<double, 2>> next;
        for (size_t i = 0; i < p.size(); ++i) {
            const auto& a = p[i];
            const auto& b = p[(i + 1) % p.size()];
            if (inside(a))
                next.push_back(a);
            if (inside(a) != inside(b)) {
                const double t = (limit - a[axis]) / (b[axis] - a[axis]);
                next.push_back({a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t});
            }
        }
        p.swap(next);
    }
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        area += a[0] * b[1] - b[0] * a[1];
    }
    return std::fabs(area) / 2;
}

uint8_t alphaAt(const Texture& t, uint32_t x, uint32_t y)
{
    return pixelAt(t, x, y)[3];
}

} // namespace

// Every pixel of a concave star and of a rectangle on fractional corners takes the share of its
// area inside them (rounded to the byte), in both directions of travel.
TEST(OutlineCoverage, EveryPixelTakesTheExactShareOfItsAreaInside)
{
    const std::vector<Polygon> shapes{rect(10.25f, 10.6f, 41.7f, 20.1f), star(32, 32, 27, 11, 7, 0.3f),
                                      reversed(star(30.4f, 33.1f, 25, 6, 5, 1.1f)),
                                      {{3.3f, 60.2f}, {60.1f, 3.7f}, {61.f, 4.9f}, {4.1f, 61.3f}}};
    for (const Polygon& shape : shapes) {
        Canvas c = makeCanvas(64, 64, 1);
        drawOutline(c, {shape}, {1, 1, 1, 1}, FillRule::NonZero, true, clearFirst());
        int worst = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int expected = int(std::lround(areaInPixel(shape, x, y) * 255));
                worst = std::max(worst, std::abs(int(alphaAt(*c.resolved, uint32_t(x), uint32_t(y))) - expected));
            }
        EXPECT_LE(worst, 1) << "shape from " << shape[0][0] << ", " << shape[0][1];
    }
}

// Parts of one outline that meet along an edge run in opposite directions: translucent, a seam
// would show as a lighter pixel and doubled coverage as a darker one; every pixel inside must
// hold exactly the plain colour's alpha.
TEST(OutlineCoverage, PartsThatMeetLeaveNeitherSeamNorDoubledCoverage)
{
    // Two rectangles sharing a vertical edge inside pixels, a fan of slivers and a jittered mesh
    // of triangles sharing diagonal edges.
    std::vector<Polygon> rectangles{rect(8.3f, 8.5f, 30.45f, 50.2f), rect(30.45f, 8.5f, 55.8f, 50.2f)};
    std::vector<Polygon> fan;
    for (int i = 0; i < 64; ++i) {
        const float a0 = float(i) * 6.2831853f / 64, a1 = float(i + 1) * 6.2831853f / 64;
        fan.push_back({{32.2f, 31.7f}, {32.2f + 28 * std::cos(a0), 31.7f + 28 * std::sin(a0)},
                       {32.2f + 28 * std::cos(a1), 31.7f + 28 * std::sin(a1)}});
    }
    std::vector<Polygon> mesh;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
    std::array<float, 2> grid[9][9];
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i)
            grid[j][i] = {4.f + 7.f * float(i) + (i % 8 ? jitter(random) : 0.f), 4.f + 7.f * float(j) + (j % 8 ? jitter(random) : 0.f)};
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            mesh.push_back({grid[j][i], grid[j][i + 1], grid[j + 1][i + 1]});
            mesh.push_back({grid[j][i], grid[j + 1][i + 1], grid[j + 1][i]});
        }
    struct Case {
        const char* name;
        std::vector<Polygon> parts;
        Polygon whole; // the same area as one polygon, for the border pixels
        int x0, y0, x1, y1; // pixels wholly inside
    };
    const std::vector<Case> cases{
        {"rectangles", rectangles, rect(8.3f, 8.5f, 55.8f, 50.2f), 9, 9, 55, 50},
        {"fan", fan, {}, 22, 22, 42, 42},
        {"mesh", mesh, {}, 5, 5, 59, 59},
    };
    for (const Case& k : cases) {
        Canvas c = makeCanvas(64, 64, 1);
        drawOutline(c, k.parts, {0.5f, 0, 0, 0.5f}, FillRule::NonZero, true, clearFirst());
        for (int y = k.y0; y < k.y1; ++y)
            for (int x = k.x0; x < k.x1; ++x)
                ASSERT_EQ(alphaAt(*c.resolved, uint32_t(x), uint32_t(y)), 128) << k.name << " at " << x << ", " << y;
        if (k.whole.empty())
            continue;
        Canvas whole = makeCanvas(64, 64, 1);
        drawOutline(whole, {k.whole}, {0.5f, 0, 0, 0.5f}, FillRule::NonZero, true, clearFirst());
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(pixelAt(*c.resolved, uint32_t(x), uint32_t(y)), pixelAt(*whole.resolved, uint32_t(x), uint32_t(y)))
                    << k.name << " at " << x << ", " << y;
    }
}

// Two squares, one inside the other, travelled the same way or opposite ways.
TEST(OutlineCoverage, TheFillRulesDecideWhatOverlappingContoursCover)
{
    struct Case {
        bool sameDirection;
        FillRule rule;
        uint8_t inner, ring;
    };
    for (const Case& k : std::vector<Case>{{true, FillRule::NonZero, 255, 255},
                                           {true, FillRule::EvenOdd, 0, 255},
                                           {false, FillRule::NonZero, 0, 255},
                                           {false, FillRule::EvenOdd, 0, 255}}) {
        Canvas c = makeCanvas(40, 40, 1);
        const Polygon inner = rect(12, 12, 28, 28);
        drawOutline(c, {rect(4, 4, 36, 36), k.sameDirection ? inner : reversed(inner)}, {1, 1, 1, 1}, k.rule, true,
                    clearFirst());
        EXPECT_EQ(alphaAt(*c.resolved, 20, 20), k.inner);
        EXPECT_EQ(alphaAt(*c.resolved, 8, 20), k.ring);
        EXPECT_EQ(alphaAt(*c.resolved, 1, 1), 0);
    }
    // Three windings: non-zero covers, even-odd covers (odd).
    Canvas c = makeCanvas(20, 20, 1);
    drawOutline(c, {rect(2, 2, 18, 18), rect(2, 2, 18, 18), rect(2, 2, 18, 18)}, {1, 1, 1, 1}, FillRule::EvenOdd, true,
                clearFirst());
    EXPECT_EQ(alphaAt(*c.resolved, 10, 10), 255);
}

// Without anti-aliasing a pixel is in when at least half of it is covered.
TEST(OutlineCoverage, WithoutAntiAliasingPixelsAreAllInOrAllOut)
{
    Canvas c = makeCanvas(32, 32, 1);
    drawOutline(c, {star(16, 16, 14, 5, 5, 0.2f)}, {1, 1, 1, 1}, FillRule::NonZero, false, clearFirst());
    const Polygon shape = star(16, 16, 14, 5, 5, 0.2f);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            const uint8_t a = alphaAt(*c.resolved, x, y);
            ASSERT_TRUE(a == 0 || a == 255);
            const double area = areaInPixel(shape, int(x), int(y));
            if (std::fabs(area - 0.5) > 1e-3) {
                EXPECT_EQ(a, area > 0.5 ? 255 : 0) << x << ", " << y;
            }
        }
}

// Outside the scissor nothing changes; inside, pixels are what the whole outline draws, also when
// the outline reaches far beyond the target on every side.
TEST(OutlineCoverage, AScissorCutsTheOutlineWithoutChangingWhatItCovers)
{
    const std::vector<Polygon> shapes{{star(20.3f, 19.6f, 26, 9, 6, 0.4f)},
                                      {{{-1e6f, -3e5f}, {2e6f, 12.5f}, {30.f, 4e6f}}}};
    for (const Polygon& shape : shapes) {
        Canvas whole = makeCanvas(40, 40, 1);
        drawOutline(whole, {shape}, {0, 0.4f, 0, 0.8f}, FillRule::NonZero, true, clearFirst());
        Canvas cut = makeCanvas(40, 40, 1);
        DrawOptions options = clearFirst();
        options.clearColor = {0, 0, 1, 1};
        options.useScissor = true;
        options.scissor = {7, 11, 19, 17};
        drawOutline(cut, {shape}, {0, 0.4f, 0, 0.8f}, FillRule::NonZero, true, options);
        const std::array<uint8_t, 4> blue{255, 0, 0, 255};
        for (uint32_t y = 0; y < 40; ++y)
            for (uint32_t x = 0; x < 40; ++x) {
                const bool inside = x >= 7 && x < 26 && y >= 11 && y < 28;
                if (!inside) {
                    ASSERT_EQ(pixelAt(*cut.resolved, x, y), blue) << x << ", " << y;
                    continue;
                }
                const auto a = pixelAt(*whole.resolved, x, y);
                const auto b = pixelAt(*cut.resolved, x, y);
                // The cut pass blends over blue, the whole one over nothing: compare coverage by green.
                ASSERT_EQ(a[1], b[1]) << x << ", " << y;
            }
    }
}

// The varyings follow the plane through the outline's vertices: a colour that grows with x.
TEST(OutlineCoverage, VaryingsFollowTheirPlaneAcrossTheOutline)
{
    Canvas c = makeCanvas(64, 16, 1);
    DrawOptions options = clearFirst();
    options.fragment = "test_fragment_varying_x";
    drawOutline(c, {rect(0, 0, 64, 16)}, {0, 0, 0, 0}, FillRule::NonZero, true, options);
    for (uint32_t x = 0; x < 64; ++x)
        EXPECT_NEAR(pixelAt(*c.resolved, x, 8)[2], std::lround((float(x) + 0.5f) / 100.f * 255.f), 1) << x;
    // A half-covered column takes half of its colour.
    Canvas half = makeCanvas(64, 16, 1);
    drawOutline(half, {rect(0, 0, 40.5f, 16)}, {0, 0, 0, 0}, FillRule::NonZero, true, options);
    EXPECT_EQ(pixelAt(*half.resolved, 40, 8)[3], 128);
    EXPECT_NEAR(pixelAt(*half.resolved, 40, 8)[2], std::lround(40.5f / 100.f * 255.f * 0.5f), 1);
}

// Per-pixel colours, blend modes outside the integer paths, one-channel and multisample targets
// all take the same coverage.
TEST(OutlineCoverage, EveryTargetAndPathTakesTheSameCoverage)
{
    const Polygon shape = star(16.2f, 15.8f, 14, 6, 5, 0.7f);
    Canvas reference = makeCanvas(32, 32, 1);
    drawOutline(reference, {shape}, {1, 1, 1, 1}, FillRule::NonZero, true, clearFirst());
    struct Case {
        const char* name;
        uint32_t samples;
        PixelFormat format;
        const char* fragment;
        int32_t blendMode;
    };
    for (const Case& k : std::vector<Case>{{"per pixel", 1, PixelFormat::BGRA8Unorm, "test_fragment_color_per_pixel", 0},
                                           {"copy", 1, PixelFormat::BGRA8Unorm, "test_fragment_color", 17},
                                           {"multiply", 1, PixelFormat::BGRA8Unorm, "test_fragment_color", 1},
                                           {"4 samples", 4, PixelFormat::BGRA8Unorm, "test_fragment_color", 0},
                                           {"mask", 1, PixelFormat::R8Unorm, "test_fragment_color", 0}}) {
        Canvas c = makeCanvas(32, 32, k.samples, k.format);
        DrawOptions options = clearFirst();
        options.fragment = k.fragment;
        options.blendMode = k.blendMode;
        drawOutline(c, {shape}, {1, 1, 1, 1}, FillRule::NonZero, true, options);
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 32; ++x) {
                const uint8_t expected = alphaAt(*reference.resolved, x, y);
                if (k.format == PixelFormat::R8Unorm) {
                    uint8_t v = 0;
                    c.resolved->getBytes(&v, 1, Region::make2D(x, y, 1, 1));
                    ASSERT_NEAR(v, expected, 1) << k.name << " at " << x << ", " << y;
                } else if (k.blendMode == 1) {
                    // Multiply over transparent black keeps the source where it covers.
                    ASSERT_NEAR(alphaAt(*c.resolved, x, y), expected, 1) << k.name << " at " << x << ", " << y;
                } else {
                    ASSERT_EQ(alphaAt(*c.resolved, x, y), expected) << k.name << " at " << x << ", " << y;
                }
            }
    }
}

// An outline with a point that is not a number draws nothing (a dropped edge would leave it open
// and smear its winding to the end of every row).
TEST(OutlineCoverage, AnOutlineWithAPointThatIsNotFiniteDrawsNothing)
{
    Canvas c = makeCanvas(16, 16, 1);
    drawOutline(c, {rect(2, 2, 10, 10), {{3, 3}, {std::nanf(""), 4}, {5, 9}}}, {1, 1, 1, 1}, FillRule::NonZero, true,
                clearFirst());
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            ASSERT_EQ(alphaAt(*c.resolved, x, y), 0);
}

// The kernels of every vector width sweep cells and blend by coverage byte for byte as the
// portable ones, on random cells and colours, both rules, with and without anti-aliasing.
TEST(OutlineCoverage, EveryKernelSetSweepsAndBlendsLikeThePortableOne)
{
    std::vector<const RasterKernelSet*> sets{&rasterKernelsPortable()};
#if defined(MONDREL_RASTER_X86_KERNELS)
    if (__builtin_cpu_supports("avx2"))
        sets.push_back(&rasterKernelsAvx2());
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512dq"))
        sets.push_back(&rasterKernelsAvx512());
#endif
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> cell(-3 * kCoverageOne, 3 * kCoverageOne);
    std::uniform_int_distribution<uint32_t> byte(0, 255), word;
    for (int round = 0; round < 50; ++round) {
        const size_t count = 1 + size_t(byte(random)) % 83;
        std::vector<int32_t> cells(count);
        for (auto& v : cells)
            v = round % 3 == 0 ? (byte(random) < 200 ? 0 : cell(random)) : cell(random);
        std::vector<uint32_t> pixels(count), colors(count);
        std::vector<uint8_t> coverage(count);
        for (size_t i = 0; i < count; ++i) {
            pixels[i] = word(random);
            const uint32_t a = byte(random);
            colors[i] = (a << 24) | ((byte(random) * a / 255) << 16) | ((byte(random) * a / 255) << 8) | (byte(random) * a / 255);
            coverage[i] = uint8_t(i % 5 == 0 ? 255 : i % 7 == 0 ? 0 : byte(random));
        }
        const int32_t carry = cell(random);
        const uint32_t mode = uint32_t(round) % 4;
        std::vector<int32_t> referenceCells = cells;
        std::vector<uint8_t> referenceCoverage(count);
        const int32_t referenceCarry =
            rasterKernelsPortable().coverageRow(referenceCells.data(), referenceCoverage.data(), count, carry, mode);
        for (const RasterKernelSet* set : sets) {
            std::vector<int32_t> c = cells;
            std::vector<uint8_t> out(count);
            EXPECT_EQ(set->coverageRow(c.data(), out.data(), count, carry, mode), referenceCarry) << set->lanes;
            EXPECT_EQ(out, referenceCoverage) << set->lanes;
            EXPECT_EQ(c, std::vector<int32_t>(count, 0)) << set->lanes;
            for (bool replace : {false, true}) {
                std::vector<uint32_t> a = pixels, b = pixels;
                rasterKernelsPortable().blendCoverage(a.data(), coverage.data(), count, colors[0], replace);
                set->blendCoverage(b.data(), coverage.data(), count, colors[0], replace);
                EXPECT_EQ(a, b) << set->lanes;
                a = pixels;
                b = pixels;
                rasterKernelsPortable().blendCoverageWords(a.data(), colors.data(), coverage.data(), count, replace);
                set->blendCoverageWords(b.data(), colors.data(), coverage.data(), count, replace);
                EXPECT_EQ(a, b) << set->lanes;
            }
        }
    }
}

namespace {

// One draw of a pass: an outline by its coverage or triangles, with its own fragment function,
// colour and blend mode.
struct Piece {
    bool outline;
    std::vector<Polygon> shape; // an outline's polygons, or triangles (three points each) in one
    std::array<float, 4> color;
    const char* fragment;
    int32_t blendMode;
};

void recordPiece(Canvas& c, RenderCommandEncoder& encoder, const Piece& piece)
{
    encoder.setRenderPipelineState(
        makePipeline(*c.device, c.target->sampleCount(), c.target->pixelFormat(), piece.blendMode, piece.fragment));
    const auto points = piece.outline ? outlineEdges(piece.shape) : piece.shape.front();
    encoder.setVertexBuffer(c.device->newBufferWithBytes(points.data(), points.size() * sizeof(points[0])), 0, 0);
    const float size[2] = {float(c.target->width()), float(c.target->height())};
    encoder.setVertexBytes(size, sizeof size, 1);
    encoder.setFragmentBytes(piece.color.data(), sizeof(float) * 4, 1);
    if (piece.outline)
        encoder.drawOutlineCoverage(FillRule::NonZero, true, 0, uint32_t(points.size()));
    else
        encoder.drawPrimitives(PrimitiveType::Triangle, 0, uint32_t(points.size()));
}

// The pieces in passes of `perPass` draws each (the first pass clears), committed in order.
void drawPieces(Canvas& c, const std::vector<Piece>& pieces, size_t perPass)
{
    for (size_t first = 0; first < pieces.size(); first += perPass) {
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = c.target;
        pass.colorAttachment.loadAction = first == 0 ? LoadAction::Clear : LoadAction::Load;
        pass.colorAttachment.clearColor = {0, 0, 0, 0};
        auto buffer = c.queue->commandBuffer();
        auto encoder = buffer->renderCommandEncoder(pass);
        for (size_t i = first; i < std::min(pieces.size(), first + perPass); ++i)
            recordPiece(c, *encoder, pieces[i]);
        encoder->endEncoding();
        buffer->commit();
        buffer->waitUntilCompleted();
    }
}

std::vector<uint8_t> bytesOf(const Texture& t)
{
    std::vector<uint8_t> bytes(size_t(t.width()) * t.height() * 4);
    t.getBytes(bytes.data(), t.width() * 4, Region::make2D(0, 0, t.width(), t.height()));
    return bytes;
}

void writePNG(std::vector<uint8_t> bytes, uint32_t width, uint32_t height, const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_ARGB32, int(width),
                                                                   int(height), int(width * 4));
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

} // namespace

// Outlines and triangles of one colour, of a colour made per pixel (each its own) and of a colour
// that follows a varying, many of them overlapping in one pass, give the very bytes they give
// drawn each in a pass of its own: each draw reads its own bindings however the pass keeps them,
// and in the order submitted. A second, shorter pass of other kinds in other places then reuses
// what the first pass kept. Among them is an outline of more than 4,096 vertices, which is shaded
// on the workers.
TEST(OutlineCoverage, DrawsOfOneColourAndOfTheirOwnColoursShareAPassAsTheyWouldEachAlone)
{
    const char* kFragments[] = {"test_fragment_color", "test_fragment_color_per_pixel", "test_fragment_varying_x"};
    std::vector<Piece> pieces;
    for (int i = 0; i < 48; ++i) {
        const float x = float((i * 37) % 80) + 0.3f, y = float((i * 23) % 80) + 0.6f;
        const float a = 0.35f + 0.6f * float(i % 5) / 4.f;
        const std::array<float, 4> color{a * float(i % 3) / 2.f, a * float((i + 1) % 4) / 3.f, a * 0.5f, a};
        const char* fragment = kFragments[(i / 2) % 3];
        const int32_t blend = i % 7 == 3 ? 1 : 0; // a few outside the integer paths
        if (i % 4 == 1) {
            const Polygon triangles{{x, y}, {x + 17.5f, y + 2}, {x + 4, y + 15.2f},
                                    {x + 17.5f, y + 2}, {x + 19, y + 16}, {x + 4, y + 15.2f}};
            pieces.push_back({false, {triangles}, color, fragment, blend});
        } else {
            pieces.push_back({true, {star(x + 8, y + 8, 9.5f, 4, 3 + i % 6, 0.2f * float(i))}, color, fragment, blend});
        }
    }
    Polygon circle;
    for (int k = 0; k < 2100; ++k) {
        const float t = 2 * 3.14159265f * float(k) / 2100.f;
        circle.push_back({48 + 30 * std::cos(t), 48 + 30 * std::sin(t)});
    }
    pieces.insert(pieces.begin() + 20, Piece{true, {circle}, {0.1f, 0.3f, 0.2f, 0.5f}, kFragments[1], 0});

    std::vector<Piece> second;
    for (size_t i = 0; i < pieces.size(); i += 3) {
        Piece p = pieces[pieces.size() - 1 - i];
        p.fragment = kFragments[(i + 1) % 3];
        for (auto& polygon : p.shape)
            for (auto& point : polygon)
                point = {point[1], point[0]};
        second.push_back(p);
    }

    Canvas together = makeCanvas(96, 96, 1), alone = makeCanvas(96, 96, 1);
    for (const auto* list : {&pieces, &second}) {
        drawPieces(together, *list, list->size());
        drawPieces(alone, *list, 1);
        const auto expected = bytesOf(*alone.resolved), got = bytesOf(*together.resolved);
        if (list == &pieces)
            writePNG(got, 96, 96, mondrel::test::picturePath("mondrel-outline-pass-of-many-draws.png"));
        size_t covered = 0;
        for (size_t k = 3; k < expected.size(); k += 4)
            covered += expected[k] != 0;
        EXPECT_GT(covered, expected.size() / 4 / 8) << "the pieces cover an eighth of the pixels";
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(int(got[k]), int(expected[k])) << "pass of " << list->size() << " draws, byte " << k << " (pixel "
                                                     << k / 4 % 96 << ", " << k / 4 / 96 << ")";
    }
}
