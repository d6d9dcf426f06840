// A clearing pass takes its own ways to the clear colour (columns no triangle reached are stored
// straight away, runs of one colour are held in the texture's table). Whatever is drawn, and in
// whatever order, the bytes must be those of the same drawing loaded over a texture filled with
// the clear colour.

#include "GpuTestSupport.h"
#include "tests/support/TestOutput.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace gputest;

namespace {

// Large triangles in no particular order, a strip of thin ones along one row drawn from right
// to left, tiny ones, and one past the target.
std::vector<std::array<float, 2>> triangles(unsigned seed)
{
    // The seed fixes the whole sequence, so both drawings in a comparison get the same points.
    // Coordinates run from -10 to 170, past every edge of the 157 by 83 canvas.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-10.f, 170.f), jitter(-0.4f, 0.4f);
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 12; ++i)
        points.insert(points.end(), {{coordinate(random), coordinate(random)},
                                     {coordinate(random), coordinate(random)},
                                     {coordinate(random), coordinate(random)}});
    // x steps from 150 down to 6, which makes 17 neighbouring triangles, each drawn to the left of
    // the one before.
    for (float x = 150; x > 0; x -= 9)
        points.insert(points.end(), {{x + jitter(random), 30.3f}, {x - 9, 31.6f}, {x - 4 + jitter(random), 44.2f}});
    for (int i = 0; i < 6; ++i) {
        // These are less than a pixel wide and high, so they may cover a few samples of a pixel or
        // none.
        const std::array<float, 2> a{coordinate(random), coordinate(random)};
        points.insert(points.end(), {a, {a[0] + 0.8f, a[1] + 0.3f}, {a[0] + 0.2f, a[1] + 0.7f}});
    }
    points.insert(points.end(), {{-500.f, 60.5f}, {900.f, 70.25f}, {80.f, 400.f}});
    return points;
}

struct Case {
    const char* name;
    int32_t blendMode;
    const char* fragment;
    std::array<float, 4> color;
};

// Both textures are kept because different samples can average to the same resolved pixel.
struct Result {
    std::vector<uint8_t> target, resolved;
};

// The flag chooses how the starting colour gets there, by a clearing pass or by filling and
// loading. Everything after that is the same, so any difference in the bytes comes from the clear.
Result draw(uint32_t samples, const Case& c, bool cleared, bool scissor, const char* png = nullptr)
{
    Canvas canvas = makeCanvas(157, 83, samples);
    // These don't fall on 8-bit steps: 0.25 is 63.75 and 0.5 is 127.5. Clearing and filling must
    // therefore round in the same way.
    const ClearColor clearColor{0.25, 0.5, 0.125, 0.75};
    DrawOptions options;
    options.blendMode = c.blendMode;
    options.fragment = c.fragment;
    // Pixels outside the scissor are compared as well, so the clear has to reach the whole target,
    // as fill() does, while the triangles stay inside.
    options.useScissor = scissor;
    options.scissor = {9, 3, 120, 61};
    if (cleared) {
        options.load = LoadAction::Clear;
        options.clearColor = clearColor;
    } else {
        canvas.target->fill(clearColor);
        options.load = LoadAction::Load;
    }
    drawTriangles(canvas, triangles(3), c.color, options);
    if (png) {
        const Texture& picture = *canvas.resolved;
        // Cairo sets its own row length for a format and width, so rows are copied one at a time
        // instead of as one block.
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, int(picture.width()));
        std::vector<uint8_t> bytes(size_t(stride) * picture.height());
        for (uint32_t y = 0; y < picture.height(); ++y)
            std::memcpy(bytes.data() + size_t(y) * size_t(stride), picture.row(y), size_t(picture.width()) * 4);
        // The surface uses the vector's memory without copying it, so bytes must outlive the
        // surface.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_ARGB32, int(picture.width()),
                                                                       int(picture.height()), stride);
        cairo_surface_write_to_png(surface, png);
        cairo_surface_destroy(surface);
    }
    Result r;
    // The whole allocation is taken, not just the resolved picture, so a difference in a single
    // sample shows.
    r.target.assign(canvas.target->bytes(), canvas.target->bytes() + canvas.target->allocatedSize());
    r.resolved.assign(canvas.resolved->bytes(), canvas.resolved->bytes() + canvas.resolved->allocatedSize());
    return r;
}

} // namespace

TEST(ClearingPass, GivesTheBytesOfTheSameDrawingOverAFilledTexture)
{
    registerTestFunctions();
    // The transparent black case must leave the clear colour as it was, since 0 + d * (1 - 0) is
    // d. Mode 17 ignores what lies below, while mode 20 also reads the destination's alpha.
    const Case cases[] = {
        {"opaque", 0, "test_fragment_color", {0.9f, 0.5f, 0.1f, 1.f}},
        {"translucent", 0, "test_fragment_color", {0.3f, 0.1f, 0.45f, 0.6f}},
        {"nothing to add", 0, "test_fragment_color", {0.f, 0.f, 0.f, 0.f}},
        {"per-pixel colour", 0, "test_fragment_color_per_pixel", {0.3f, 0.1f, 0.45f, 0.6f}},
        {"replace", 17, "test_fragment_color", {0.3f, 0.1f, 0.45f, 0.6f}},
        {"destination-alpha blend", 20, "test_fragment_color", {0.3f, 0.1f, 0.45f, 0.6f}},
    };
    for (const uint32_t samples : {1u, 2u, 4u})
        for (const Case& c : cases)
            for (const bool scissor : {false, true}) {
                SCOPED_TRACE(testing::Message() << samples << " samples, " << c.name << (scissor ? ", scissored" : ""));
                // Only one of the 36 combinations writes a picture. Comparing addresses works
                // because c refers to the array element itself.
                const bool look = samples == 4 && &c == &cases[1] && !scissor;
                // The temporary string behind c_str() lives until the end of this statement, so
                // the pointer stays valid throughout draw().
                const Result cleared = draw(samples, c, true, scissor, look ? mondrel::test::picturePath("mondrel-clearing-pass.png").c_str() : nullptr);
                const Result filled = draw(samples, c, false, scissor);
                EXPECT_EQ(cleared.target, filled.target);
                EXPECT_EQ(cleared.resolved, filled.resolved);
            }
}
