// The image descriptor's pixel operations on the device: the contracts of the one-pass kernels
// (premultiplied results), the Gaussian and Sobel, the HDR glow overlay and its weight table,
// the bottom-shadow band, the compute pass they share (dispatch sizes, pipeline cache per
// provider, the caller's command buffer), and that copies handed out earlier keep their pixels.

#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageKernels.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Function.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace {

using Pixel = std::array<int, 4>; // premultiplied B, G, R, A
using Descriptor = std::shared_ptr<MNImageDescriptor>;

// A w x h picture whose pixel (x, y) (rows top first) is `at(x, y)`.
platform::Image picture(int width, int height, const std::function<Pixel(int, int)>& at)
{
    // The callback's values are cast to bytes without a clamp, so it must return 0 ... 255 in each
    // channel; 256 would turn into 0.
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = at(x, y);
            for (int c = 0; c < 4; ++c)
                bytes[(std::size_t(y) * width + x) * 4 + c] = std::uint8_t(p[c]);
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}

platform::Image solid(int width, int height, Pixel p)
{
    return picture(width, height, [p](int, int) { return p; });
}

// Every premultiplied pixel kind: alphas 0 ... 255 across, colours at most the alpha.
platform::Image mixed(int width = 64, int height = 16)
{
    return picture(width, height, [](int x, int y) {
        // The alpha reaches 255 at column 63, so the width may not go beyond 64. A narrower
        // picture covers only the lower alphas: at 16 columns the last one has alpha 60.
        const int a = (x * 255) / 63;
        // Each colour is a factor of at most 255 times the alpha over 255, so it never exceeds the
        // alpha. In the third one % binds before the minus, which keeps the factor within 0 ...
        // 255.
        return Pixel{(a * ((y * 37) % 256)) / 255, (a * ((x * 11 + y) % 256)) / 255, (a * (255 - y * 9 % 256)) / 255, a};
    });
}

// A descriptor holding the picture as a device texture.
Descriptor onDevice(const platform::Image& image)
{
    // The null command buffer and provider leave the conversion to the descriptor's own means.
    // Tests that need a texture from the start, or a copy that shares it, begin here; others pass
    // the plain image to see the operation convert it.
    auto d = MNImageDescriptor::initWithCGImageRef(image);
    d->convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        nullptr, nullptr);
    return d;
}

std::vector<Pixel> pixelsOf(const Descriptor& d)
{
    // Reads through the descriptor's image form rather than the texture, converted so that the
    // bytes are B, G, R, A. Rows are stepped by bytesPerRow, because an image row may be longer
    // than its pixels.
    const platform::Image image = d->createCGImageRef().convertedToBGRA();
    std::vector<Pixel> all;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
            all.push_back({p[0], p[1], p[2], p[3]});
        }
    return all;
}

Pixel pixelAt(const Descriptor& d, int x, int y)
{
    // The whole image is made again for each call, so loops over many pixels are better served by
    // pixelsOf. The local image has to stay alive while p points into it.
    const platform::Image image = d->createCGImageRef().convertedToBGRA();
    const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The tolerance applies to each channel on its own, the alpha included. The default of 1 covers a
// half rounded the other way.
bool near(const Pixel& a, const Pixel& b, int tolerance = 1)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

std::string text(const Pixel& p)
{
    return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " " + std::to_string(p[3]);
}

// No tolerance here: a colour even one level above its alpha fails, since kernels that round
// colour and alpha separately could produce just that.
bool premultiplied(const std::vector<Pixel>& pixels)
{
    for (const auto& p : pixels)
        if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3])
            return false;
    return true;
}

using Operation = std::function<void(MNImageDescriptor&, const MNImageDescriptor::CommandBufferPointer&,
                                     const std::shared_ptr<MNDrawingContextProvider>&)>;

void clampTo(MNImageDescriptor& d, float r, float g, float b, float factor,
             const MNImageDescriptor::CommandBufferPointer& buffer = nullptr,
             const std::shared_ptr<MNDrawingContextProvider>& provider = nullptr)
{
    // The same colour serves as lower and upper bound, so whatever the pixel's colour was, it
    // becomes (r, g, b). The alpha bounds 0 and 1 let the alpha through, so only the factor
    // changes it.
    d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
        r, g, b, 0, r, g, b, 1, factor, buffer, provider);
}

} // namespace

// --- Contracts -----------------------------------------------------------------------------------

TEST(ImageKernels, EachKernelKeepsItsContractOnPremultipliedPixels)
{
    struct Case {
        const char* name;
        Pixel in;
        std::function<void(MNImageDescriptor&)> apply;
        Pixel expected;
    };
    // Pixels are written B, G, R, A while the calls take red, green, blue, so blue scalars show in
    // the first number. In the first case 255 * 0.5 = 127.5 rounds up to 128 for the alpha, and
    // blue follows it.
    const std::vector<Case> cases = {
        {"clamp to blue: the colour at the pixel's alpha times the factor", {0, 0, 255, 255},
         [](MNImageDescriptor& d) { clampTo(d, 0, 0, 1, 0.5f); }, {128, 0, 0, 128}},
        {"clamp keeps a half-covered edge as dark as the colour at that coverage", {0, 0, 64, 128},
         [](MNImageDescriptor& d) { clampTo(d, 1, 1, 1, 1); }, {128, 128, 128, 128}},
        {"clamp of a clear pixel stays clear", {0, 0, 0, 0}, [](MNImageDescriptor& d) { clampTo(d, 1, 0, 0, 1); },
         {0, 0, 0, 0}},
        {"channels held within their bounds",
         {0, 0, 255, 255},
         [](MNImageDescriptor& d) {
             // The lower bounds come first, then the upper ones. Green is raised to 0.2, byte 51,
             // and red is lowered to 0.5, byte 128, while the opaque alpha stays.
             d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0, 0.2f, 0, 0, 0.5f, 1, 1, 1, 1, nullptr, nullptr);
         },
         {0, 51, 128, 255}},
        {"the same on a half-covered pixel",
         {0, 0, 128, 128},
         [](MNImageDescriptor& d) {
             // The bounds hold for the straight colour, so the results scale with the coverage of
             // 128: green 0.2 * 128 = 25.6, so 26, and red 0.5 * 128 = 64.
             d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0, 0.2f, 0, 0, 0.5f, 1, 1, 1, 1, nullptr, nullptr);
         },
         {0, 26, 64, 128}},
        {"a factor that is not a number clears", {0, 0, 255, 255}, [](MNImageDescriptor& d) { clampTo(d, 0, 0, 1, NAN); },
         {0, 0, 0, 0}},
        {"a factor above 1 saturates at opaque", {0, 0, 100, 100}, [](MNImageDescriptor& d) { clampTo(d, 0, 1, 0, 4); },
         {0, 255, 0, 255}},
        {"source atop: half blue over red, alpha kept",
         {0, 0, 255, 255},
         [](MNImageDescriptor& d) {
             // Red keeps 255 * 0.5 and blue gains 255 * 0.5, both 127.5 and so 128. The alpha
             // stays 255 although the colour itself is translucent.
             d.useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(0, 0, 1, 0.5, nullptr,
                                                                                                           nullptr);
         },
         {128, 0, 128, 255}},
        {"source atop on a half-covered pixel",
         {0, 0, 128, 128},
         [](MNImageDescriptor& d) {
             // With an opaque colour nothing of the old red remains, but blue stops at the pixel's
             // coverage of 128 instead of 255.
             d.useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(0, 0, 1, 1, nullptr,
                                                                                                           nullptr);
         },
         {128, 0, 0, 128}},
        {"source out: the colour where the picture is clear, alpha times the factor",
         {0, 0, 0, 0},
         [](MNImageDescriptor& d) {
             d.useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 1, 0, 0, 1, 0.5, nullptr, nullptr);
         },
         {0, 0, 128, 128}},
        {"source out: nothing where the picture is opaque",
         {10, 20, 30, 255},
         [](MNImageDescriptor& d) {
             d.useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 1, 0, 0, 1, 1, nullptr, nullptr);
         },
         {0, 0, 0, 0}},
        {"source out: the inverse coverage on a half-covered pixel",
         {0, 0, 128, 128},
         [](MNImageDescriptor& d) {
             // The uncovered part of alpha 128 is 255 - 128 = 127, and the full green takes
             // exactly that value.
             d.useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0, 1, 0, 1, 1, nullptr, nullptr);
         },
         {0, 127, 0, 127}},
        {"multiply alpha by 0.5 halves all four channels",
         {40, 100, 200, 250},
         [](MNImageDescriptor& d) { d.useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(0.5f, nullptr, nullptr); },
         {20, 50, 100, 125}},
        {"multiply alpha by 2 strengthens up to opaque",
         {40, 100, 200, 200},
         [](MNImageDescriptor& d) { d.useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(2, nullptr, nullptr); },
         {80, 200, 255, 255}},
        {"multiply alpha by a negative factor clears",
         {40, 100, 200, 250},
         [](MNImageDescriptor& d) { d.useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(-1, nullptr, nullptr); },
         {0, 0, 0, 0}},
        {"HDR glow with strength 0 gives a clear overlay",
         {40, 100, 200, 255},
         [](MNImageDescriptor& d) {
             d.useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
                 3, 3, 0.5f, 1, 0, nullptr, nullptr);
         },
         {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The image is not converted to a texture first, so each operation also has to bring a
        // plain image to the device by itself.
        auto image = MNImageDescriptor::initWithCGImageRef(solid(5, 4, c.in));
        // Taken before the operation, to show that the kernels leave the number alone and the
        // caller decides when it changes.
        const auto number = image->contentMagicNumber();
        c.apply(*image);
        const auto all = pixelsOf(image);
        // An assertion that stops the test, because the next check indexes element 7: row 1,
        // column 2 of the 5 x 4 picture.
        ASSERT_EQ(all.size(), 20u) << c.name;
        // The middle pixel (the HDR case blurs, so its border differs).
        EXPECT_TRUE(near(all[7], c.expected)) << c.name << ": " << text(all[7]);
        EXPECT_EQ(image->contentMagicNumber(), number) << c.name << ": the caller renews the number";
        EXPECT_EQ(image->size(), platform::Size(5, 4)) << c.name;
    }
}

TEST(ImageKernels, SourceAtopWithAClearColourLeavesEveryByteAsItWas)
{
    const platform::Image in = mixed();
    auto image = onDevice(in);
    // The expected bytes come from a second descriptor that went through the same conversion, so
    // the operation is the only thing that can make a difference. The comparison is exact, with no
    // level of tolerance.
    const auto before = pixelsOf(onDevice(in));
    image->useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(1, 0.5f, 0.2f, 0,
                                                                                                      nullptr, nullptr);
    EXPECT_EQ(pixelsOf(image), before);
}

// The clamp and source-atop kernels look their bytes up in rows worked out per source alpha and
// kept between calls: every alpha with every colour value it can carry, through scalars that
// change and change back, must still give each contract's bytes (to within rounding).
TEST(ImageKernels, KernelsWithRowsPerAlphaFollowTheirContractAsTheirScalarsChange)
{
    // Alpha y in each row; across a row the colour values 0 ... alpha, differing per channel.
    const platform::Image in = picture(256, 256, [](int x, int y) {
        // Rounds x * y / 255, so v runs from 0 to the row's alpha y as x goes from 0 to 255. Green
        // gets y - v and red a permuted x, so the channels carry different values and a mixed-up
        // channel would show.
        const int v = (x * y + 127) / 255;
        return Pixel{v, y - v, (((x * 7) % 256) * y + 127) / 255, y};
    });
    // Bounds are listed red, green, blue, alpha, in the order the operation takes them. The
    // expectation has to turn this round for the B, G, R bytes.
    struct Clamp {
        std::array<float, 4> low, high;
        float factor;
    };
    const auto expectedClamp = [](const Pixel& s, const Clamp& k) {
        const double a = s[3] / 255.0;
        // Bounds first, then the factor, then 0 ... 1. With 0.2 ... 0.9 and a factor of 1.5, a
        // clear pixel still ends at alpha 0.3 and an opaque one at 1.
        const double resulting = std::clamp(std::clamp(a, double(k.low[3]), double(k.high[3])) * k.factor, 0.0, 1.0);
        Pixel out;
        for (int c = 0; c < 3; ++c) {
            const int channel = 2 - c; // B, G, R bytes; red, green, blue scalars
            // A clear pixel has no straight colour, so 0 is used instead of dividing by 0; the
            // lower colour bound then lifts it as for any other pixel.
            const double straight = s[3] ? double(s[c]) / s[3] : 0.0;
            const double colour =
                std::clamp(std::clamp(straight, double(k.low[channel]), double(k.high[channel])), 0.0, 1.0);
            out[c] = int(std::floor(colour * resulting * 255 + 0.5));
        }
        out[3] = int(std::floor(resulting * 255 + 0.5));
        return out;
    };
    // The third entry repeats the first. Rows kept from the second set would give wrong bytes on
    // the way back, as would rows of the first set that had been partly overwritten.
    const std::vector<Clamp> clamps = {
        {{0.1f, 0.2f, 0, 0}, {0.8f, 0.9f, 0.7f, 1}, 1},
        {{0.5f, 0, 0.3f, 0.2f}, {0.6f, 1, 0.4f, 0.9f}, 1.5f},
        {{0.1f, 0.2f, 0, 0}, {0.8f, 0.9f, 0.7f, 1}, 1},
    };
    for (std::size_t i = 0; i < clamps.size(); ++i) {
        const Clamp& k = clamps[i];
        auto image = onDevice(in);
        image->useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
            k.low[0], k.low[1], k.low[2], k.low[3], k.high[0], k.high[1], k.high[2], k.high[3], k.factor, nullptr,
            nullptr);
        // The source is read back from a fresh descriptor instead of being taken from the
        // callback, so both lists have passed through the same conversions.
        const auto source = pixelsOf(onDevice(in));
        const auto result = pixelsOf(image);
        ASSERT_EQ(result.size(), source.size());
        int wrong = 0;
        // The count goes up at each mismatch, because it is raised whenever near is false, but
        // only the first three are printed. A broken kernel would otherwise report up to 65,536
        // lines.
        for (std::size_t p = 0; p < source.size(); ++p)
            if (!near(result[p], expectedClamp(source[p], k)) && wrong++ < 3)
                ADD_FAILURE() << "clamp " << i << " at pixel " << p << ": " << text(result[p]) << " for "
                              << text(source[p]) << ", expected " << text(expectedClamp(source[p], k));
        EXPECT_EQ(wrong, 0) << "clamp " << i;
    }
    // The same pattern as for the clamps: one set, another, then the first again, so that rows
    // kept between the calls are put to the test.
    const std::vector<std::array<float, 4>> atops = {{0.3f, 0.6f, 0.9f, 0.6f}, {1, 0, 0.5f, 0.25f}, {0.3f, 0.6f, 0.9f, 0.6f}};
    for (std::size_t i = 0; i < atops.size(); ++i) {
        const auto& k = atops[i];
        auto image = onDevice(in);
        image->useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(
            k[0], k[1], k[2], k[3], nullptr, nullptr);
        const auto source = pixelsOf(onDevice(in));
        const auto result = pixelsOf(image);
        int wrong = 0;
        for (std::size_t p = 0; p < source.size(); ++p) {
            const Pixel& s = source[p];
            Pixel expected;
            // The colour is weighted by its own alpha and the pixel's, the old byte by what is
            // left. For blue 0.9 at alpha 0.6 over an opaque pixel without blue this is 0.9 * 0.6
            // * 255 = 137.7, so 138.
            for (int c = 0; c < 3; ++c)
                expected[c] = int(std::floor(k[2 - c] * k[3] * s[3] + s[c] * (1.0 - k[3]) + 0.5));
            expected[3] = s[3];
            if (!near(result[p], expected) && wrong++ < 3)
                ADD_FAILURE() << "source atop " << i << " at pixel " << p << ": " << text(result[p]) << " for "
                              << text(s) << ", expected " << text(expected);
        }
        EXPECT_EQ(wrong, 0) << "source atop " << i;
    }
}

TEST(ImageKernels, EveryKernelWritesPremultipliedPixels)
{
    // The scalars are chosen to press against the limits: factors above 1 for clamp, source out
    // and multiply, white for source atop, a large bias and strength for the glow. A channel
    // rounded or capped apart from its alpha would come out above it.
    const std::vector<std::pair<const char*, std::function<void(MNImageDescriptor&)>>> operations = {
        {"clamp", [](MNImageDescriptor& d) {
             d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0.1f, 0.3f, 0, 0.2f, 0.9f, 0.6f, 1, 0.8f, 1.7f, nullptr, nullptr);
         }},
        {"source out", [](MNImageDescriptor& d) {
             d.useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0.9f, 0.4f, 0.1f, 0.8f, 3, nullptr, nullptr);
         }},
        {"source atop", [](MNImageDescriptor& d) {
             d.useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(1, 1, 1, 0.6f,
                                                                                                           nullptr, nullptr);
         }},
        {"multiply", [](MNImageDescriptor& d) {
             d.useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(3.3f, nullptr, nullptr);
         }},
        {"HDR glow", [](MNImageDescriptor& d) {
             d.useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
                 4, 2, 0.3f, 2.5f, 6, nullptr, nullptr);
         }},
        {"Gaussian", [](MNImageDescriptor& d) { d.useMetalToBlurWithRadiusWithCommandBuffer(3, nullptr); }},
    };
    for (const auto& [name, apply] : operations) {
        // The mixed picture has an alpha for each of its 64 columns, from 0 to 255, so low alphas,
        // where rounding weighs most, are covered too.
        auto image = onDevice(mixed());
        apply(*image);
        const auto all = pixelsOf(image);
        ASSERT_EQ(all.size(), 64u * 16) << name;
        EXPECT_TRUE(premultiplied(all)) << name;
    }
}

// The blur is judged by the alpha across an edge and the Sobel by its flat inside and its answer
// at a step, so neither check depends on a table of expected pictures.
TEST(ImageKernels, GaussianAndSobelUseTheDeviceKernels)
{
    // Nothing at radius 0 or below, or not a number: not even a conversion.
    for (double radius : {0.0, -3.0, double(NAN)}) {
        auto image = MNImageDescriptor::initWithCGImageRef(mixed());
        image->useMetalToBlurWithRadiusWithCommandBuffer(radius, nullptr);
        // No texture and an image still in place show that the call returned before converting
        // anything.
        EXPECT_FALSE(image->metalTexture()) << radius;
        EXPECT_FALSE(image->imageRef().isNull()) << radius;
    }
    // Sigma = radius pixels: across a straight opaque edge the alpha follows the normal
    // distribution with that deviation (pixel 70 lies 1.05 sigma out, pixels 59 and 60 straddle
    // the edge).
    auto edge = onDevice(picture(120, 120, [](int x, int) { return x < 60 ? Pixel{0, 0, 0, 255} : Pixel{0, 0, 0, 0}; }));
    // The edge runs between columns 59 and 60, 60 pixels from either side, which is six times the
    // radius, so at the middle row the picture's borders hardly matter.
    edge->useMetalToBlurWithRadiusWithCommandBuffer(10, nullptr);
    // The centre of pixel 70 is 10.5 pixels from the edge, 1.05 deviations. The normal
    // distribution has 0.1469 beyond that point, an alpha of about 37.
    EXPECT_NEAR(pixelAt(edge, 70, 60)[3], 0.1469 * 255, 3);
    // The two pixels lie half a pixel on either side of the edge, so their mean is one half by
    // symmetry, whatever the kernel's exact weights.
    EXPECT_NEAR((pixelAt(edge, 59, 60)[3] + pixelAt(edge, 60, 60)[3]) / 2.0, 0.5 * 255, 3);

    // Sobel of a flat picture is 0 inside it (its border meets the transparent outside).
    auto flat = onDevice(solid(12, 10, {90, 120, 200, 255}));
    flat->useMetalFilterToCreateEdgeSobelRepresentationWithCommandBufferAndDrawingContextProvider(nullptr, nullptr);
    // The outermost row and column are left out, because there the operator also sees the clear
    // outside and finds an edge.
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 11; ++x)
            ASSERT_EQ(pixelAt(flat, x, y), (Pixel{0, 0, 0, 255})) << x << " " << y;
    // An edge shows in every colour channel.
    auto step = onDevice(picture(12, 10, [](int x, int) { return x < 6 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255}; }));
    step->useMetalFilterToCreateEdgeSobelRepresentationWithCommandBufferAndDrawingContextProvider(nullptr, nullptr);
    // Column 6 is the first black one beside the white. The step is as large as it can be, so the
    // result saturates at 255, and equally in the three channels.
    const Pixel at = pixelAt(step, 6, 5);
    EXPECT_EQ(at[0], 255);
    EXPECT_EQ(at[0], at[1]);
    EXPECT_EQ(at[1], at[2]);
}

// --- The HDR glow overlay --------------------------------------------------------------------------

TEST(ImageKernels, HDRGlowWeightTable)
{
    EXPECT_EQ(MNImageKernels::hdrGlowWeightsForRadius(600).size(), 1024u) << "capped, not 1200";
    // There are 2 * ceil(r) weights, one side with the middle included: 2.5 rounds up to 3 and
    // gives 6, the same count as radius 3.
    EXPECT_EQ(MNImageKernels::hdrGlowWeightsForRadius(2.5f).size(), 6u);

    const auto three = MNImageKernels::hdrGlowWeightsForRadius(3);
    ASSERT_EQ(three.size(), 6u);
    // The expected weights are built up independently: exp(-i * i / (2 * r * r)) with r = 3, hence
    // the 18.
    double sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += std::exp(-double(i * i) / 18.0);
    // The table holds the middle and one side, and the other side mirrors it. Doubling the sum
    // counts the middle weight, which is 1, twice, so one is taken off again.
    const double divisor = 2 * sum - 1;
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(three[std::size_t(i)], std::exp(-double(i * i) / 18.0) / divisor, 1e-7) << i;
    for (float radius : {0.4f, 3.f, 10.f, 77.7f, 600.f}) {
        const auto w = MNImageKernels::hdrGlowWeightsForRadius(radius);
        // The middle weight counts once and the others twice, which must add up to 1, or blurring
        // would brighten or darken a flat area. Radius 600 shows that this holds for the capped
        // table as well.
        double symmetric = w[0];
        for (std::size_t i = 1; i < w.size(); ++i)
            symmetric += 2.0 * w[i];
        EXPECT_NEAR(symmetric, 1.0, 1e-5) << radius;
    }
    // No table, and no division by zero, for a radius that is not above 0.
    EXPECT_TRUE(MNImageKernels::hdrGlowWeightsForRadius(0).empty());
    EXPECT_TRUE(MNImageKernels::hdrGlowWeightsForRadius(-2).empty());
    EXPECT_TRUE(MNImageKernels::hdrGlowWeightsForRadius(NAN).empty());
}

TEST(ImageKernels, HDRGlowOverlayLaidOverThePictureBrightensAndSpreadsIt)
{
    // A dark red square in the middle of a clear 64 x 64 picture.
    const platform::Image square =
        picture(64, 64, [](int x, int y) { return x >= 24 && x < 40 && y >= 24 && y < 40 ? Pixel{0, 0, 150, 255} : Pixel{}; });
    // The square covers columns and rows 24 ... 39, so there are 24 clear pixels on each side for
    // the glow to spread into and fade out.
    auto overlay = onDevice(square);
    overlay->useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
        4, 4, 0.2f, 1, 2, nullptr, nullptr);
    const auto glow = pixelsOf(overlay);
    const auto under = pixelsOf(onDevice(square));
    ASSERT_EQ(glow.size(), under.size());
    for (std::size_t i = 0; i < glow.size(); ++i) {
        // Laid over the picture with source-over, never darker than the picture.
        for (int c = 0; c < 4; ++c) {
            // Source-over on bytes: the glow plus the picture weighted by 255 minus the glow's
            // alpha, where 127 makes the division round to nearest. The check allows one level for
            // rounding, in the alpha as well as in the colours.
            const int over = glow[i][c] + (under[i][c] * (255 - glow[i][3]) + 127) / 255;
            ASSERT_GE(over, under[i][c] - 1) << i << " channel " << c;
        }
    }
    // A halo beside the square, in the square's colour; nothing beyond the blur's reach.
    const Pixel halo = glow[std::size_t(32 * 64 + 42)];
    // The halo pixel lies in row 32, column 42, three columns to the right of the square's last
    // one, so any alpha there comes from the blur.
    EXPECT_GT(halo[3], 20);
    // The square has neither blue nor green, and at bias 1 no channel passes 1, so nothing spills
    // over and the halo stays red.
    EXPECT_GT(halo[2], 5 * std::max(halo[0], halo[1]) + 1) << text(halo);
    // Radius 4 gives 8 weights and a reach of 7 pixels. Column 2 is 22 columns from the square, so
    // it must be exactly clear, and so must row 2 in the next check.
    EXPECT_EQ(glow[std::size_t(32 * 64 + 2)], (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(glow[std::size_t(2 * 64 + 32)], (Pixel{0, 0, 0, 0}));

    // A strong bias burns the glow's colour towards white.
    auto white = onDevice(square);
    // The square's straight red is 150 / 255 = 0.59, and a bias of 5 lifts it to 2.94. The 1.94
    // above 1 goes to blue and green as well, so the halo turns white where it was red.
    white->useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
        4, 4, 0.2f, 5, 2, nullptr, nullptr);
    const Pixel whiter = pixelsOf(white)[std::size_t(32 * 64 + 42)];
    EXPECT_GT(whiter[1], halo[1] + 20) << text(whiter) << " against " << text(halo);

    // A radius that is not above 0 leaves that direction unblurred, and an empty picture is left
    // alone; neither divides by zero.
    auto sharp = onDevice(square);
    sharp->useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
        0, -1, 0, 1, 2, nullptr, nullptr);
    const auto unblurred = pixelsOf(sharp);
    // Without a blur in either direction the pixel three columns outside the square gets no glow.
    EXPECT_EQ(unblurred[std::size_t(32 * 64 + 42)], (Pixel{0, 0, 0, 0}));
    // Inside the square the alpha is full, so the glow's alpha is 1 - exp(-2) = 0.865, byte 220.
    EXPECT_GT(unblurred[std::size_t(32 * 64 + 30)][3], 200);
    // A descriptor without any picture has nothing to convert or to size the work textures by. The
    // call must return and leave it just as empty.
    auto nothing = std::make_shared<MNImageDescriptor>();
    nothing->useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
        4, 4, 0.5f, 1, 1, nullptr, nullptr);
    EXPECT_FALSE(nothing->hasAnyForm());
}

// --- The bottom shadow -----------------------------------------------------------------------------

TEST(ImageKernels, BottomShadowBandIsDarkestUnderTheBaseAndFadesOutward)
{
    // A 100 x 40 picture: a black bar standing on the bottom edge over columns 20 ... 79.
    const platform::Image bar = picture(100, 40, [](int x, int y) { return x >= 20 && x < 80 && y >= 10 ? Pixel{0, 0, 0, 255} : Pixel{}; });
    auto source = onDevice(bar);
    // Read before the operation, because the source must keep its pixels: unlike the in-place
    // kernels, this one hands back a new descriptor.
    const auto before = pixelsOf(source);
    auto band =
        source
            ->useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
                5, 4, 0.8f, 0.3f, 0, 0, 0.5f, 0, 130, 24, nullptr, nullptr);
    ASSERT_TRUE(band);
    // The band has the size asked for, not the source's, so that the shadow has room to spread
    // beyond the sides of the picture.
    EXPECT_EQ(band->size(), platform::Size(130, 24));
    EXPECT_EQ(pixelsOf(source), before) << "the source is unchanged";
    const auto all = pixelsOf(band);
    // The 130 is the band's width and has to change together with the size passed in the call
    // above.
    const auto at = [&](int x, int y) { return all[std::size_t(y) * 130 + std::size_t(x)]; };
    // The base is 15 columns into the band (130 - 100) / 2; the bar's middle is column 65.
    const Pixel middle = at(65, 12);
    // Column 65 is 30 columns from either end of the bar, six times the horizontal radius, so the
    // blur along x takes nothing away here and the opacity of 0.8 remains: alpha 204.
    EXPECT_NEAR(middle[3], 0.8 * 255, 3) << text(middle);
    // The colour asked for is blue 0.5, and in a premultiplied pixel it appears as half the alpha,
    // here about 102.
    EXPECT_NEAR(middle[0], middle[3] / 2, 2) << "the colour at its coverage: " << text(middle);
    EXPECT_EQ(middle[1], 0);
    // Symmetric about the ground line, fading up and down and to the sides.
    EXPECT_EQ(at(65, 8), at(65, 15));
    // Row 4 is some eight rows above the ground line at row 12, two vertical radii away, where
    // less than half of the shadow is left.
    EXPECT_LT(at(65, 4)[3], middle[3] / 2);
    // The bar starts at band column 20 + 15 = 35, so this is column 20, fifteen columns outside it
    // or three horizontal radii.
    EXPECT_LT(at(35 - 15, 12)[3], middle[3]);
    EXPECT_EQ(at(2, 12)[3], 0) << "three radii beyond the bar";
    // The bar's last column is 79 + 15 = 94, which puts column 127 as far outside on the right as
    // column 2 is on the left, 33 columns each.
    EXPECT_EQ(at(127, 12)[3], 0);
    EXPECT_TRUE(premultiplied(all));

    // See-through 1 takes the object's own colour at its base.
    auto red = onDevice(picture(100, 40, [](int x, int y) { return x >= 20 && x < 80 && y >= 10 ? Pixel{0, 0, 255, 255} : Pixel{}; }));
    // The same bar in red, while the call asks for a blue shadow, so that the result's colour
    // tells which of the two was taken.
    auto tinted =
        red->useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
            5, 4, 1, 0.3f, 0, 0, 1, 1, 130, 24, nullptr, nullptr);
    ASSERT_TRUE(tinted);
    const Pixel glass = pixelAt(tinted, 65, 12);
    EXPECT_GT(glass[2], 200) << text(glass);
    // With see-through at 1 no trace of the requested blue may remain.
    EXPECT_EQ(glass[0], 0) << text(glass);
}

// A band is returned for every radius, even 0, infinity or one that is not a number, but a null
// pointer for a size that can't be made or a source without a picture.
TEST(ImageKernels, BottomShadowGuardsItsRadiiAndSizes)
{
    auto source = onDevice(solid(40, 20, {0, 0, 0, 255}));
    // Radii of 0: a hard band under the columns; huge or infinite radii finish and spread the
    // shadow to nothing; a result without pixels or beyond the maximum is refused.
    auto hard = source->useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
        0, 0, 1, 0.5f, 0, 0, 0, 0, 60, 6, nullptr, nullptr);
    ASSERT_TRUE(hard);
    // The 40 columns of the source are centred in the 60 of the band, so they cover columns 10 ...
    // 49. Column 30 lies under the object and, with no blur, is fully dark up to the first row.
    EXPECT_EQ(pixelAt(hard, 30, 0)[3], 255);
    // Column 5 is outside 10 ... 49, and without a radius nothing spreads there.
    EXPECT_EQ(pixelAt(hard, 5, 3)[3], 0);
    for (float radius : {1e30f, INFINITY, float(NAN)}) {
        auto wide = source->useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
            radius, radius, 1, 0.5f, 0, 0, 0, 0, 60, 6, nullptr, nullptr);
        ASSERT_TRUE(wide) << radius;
        // Only the premultiplied rule is checked here; a value that is not a number, carried into
        // the bytes, could break it.
        EXPECT_TRUE(premultiplied(pixelsOf(wide))) << radius;
    }
    for (auto size : std::vector<std::pair<int, int>>{{0, 6}, {60, 0}, {-5, 6}, {20000, 6}})
        EXPECT_FALSE(source->useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
            2, 2, 1, 0.5f, 0, 0, 0, 0, size.first, size.second, nullptr, nullptr))
            << size.first << " x " << size.second;
    EXPECT_FALSE(std::make_shared<MNImageDescriptor>()
                     ->useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
                         2, 2, 1, 0.5f, 0, 0, 0, 0, 60, 6, nullptr, nullptr));
}

// --- The compute pass ------------------------------------------------------------------------------

namespace {

// What a kernel saw of its dispatch.
struct Seen {
    // A kernel body may be entered by several threads at once, one per group, so the record is
    // written under this lock. The tests read it without the lock only once the work has
    // completed.
    std::mutex mutex;
    platform::gpu::GridSize groups{0, 0, 0};
    platform::gpu::GridSize threadsPerGroup{0, 0, 0};
    std::size_t buffer0Length = 0;
    // Counts entries into the kernel body, which is one per group and not one per dispatch.
    int calls = 0;
};

// A pipeline that records its dispatch and then runs the real kernel of the name.
std::shared_ptr<platform::gpu::ComputePipelineState> recordingPipeline(const char* name, const std::shared_ptr<Seen>& seen)
{
    // The kernels have to be in the default library before the lookup by name, or there would be
    // no real kernel to run after recording.
    MNImageKernels::registerInDefaultLibrary();
    auto real = platform::gpu::Library::defaultLibrary().newFunctionWithName(name);
    auto function = platform::gpu::Function::makeKernel(
        std::string(name) + " (recorded)",
        [real, seen](const platform::gpu::ThreadgroupContext& group, const platform::gpu::ShaderBindings& bindings) {
            {
                std::lock_guard lock(seen->mutex);
                seen->groups = group.threadgroupsPerGrid;
                seen->threadsPerGroup = group.threadsPerThreadgroup;
                seen->buffer0Length = bindings.lengthAt(0);
                ++seen->calls;
            }
            // Running the real kernel as well lets a test check the pixels together with the
            // dispatch; a name that was not found leaves only the record.
            if (real)
                real->kernelBody()(group, bindings);
        });
    return MNDrawingContextProvider::metalDevice()->newComputePipelineState(function);
}

bool sameGrid(const platform::gpu::GridSize& a, platform::gpu::GridSize b)
{
    return a.width == b.width && a.height == b.height && a.depth == b.depth;
}

} // namespace

TEST(ImageKernelPass, OnePassKernelsCoverTheImageWithGroupsOfWholeRows)
{
    // The 16 x 16 groups of a caller's own kernel (commitComputeEncoder... without a geometry).
    EXPECT_TRUE(sameGrid(MNImageKernels::threadgroupsCoveringSize(100, 40), {7, 3, 1}));
    // 16 columns fill one group exactly and must not add a second, whereas the 17th row needs one
    // of its own.
    EXPECT_TRUE(sameGrid(MNImageKernels::threadgroupsCoveringSize(16, 17), {1, 2, 1}));

    // The one-pass kernels' groups: whole rows up to 1,024 pixels, longer rows in equal runs.
    struct Case {
        std::uint32_t width, height;
        platform::gpu::GridSize threadsPerGroup, groups;
        int calls;
    };
    // A group takes as many whole rows as fit into 1,024 pixels: 10 rows of 100, so 40 rows need 4
    // groups. A row of 2,500 is cut into 3 runs of 834, the last one shorter at 832, which makes 9
    // groups over 3 rows.
    const Case cases[] = {
        {100, 40, {100, 10, 1}, {1, 4, 1}, 4},
        {1, 3000, {1, 1024, 1}, {1, 3, 1}, 3},
        {1024, 5, {1024, 1, 1}, {1, 5, 1}, 5},
        {2500, 3, {834, 1, 1}, {3, 3, 1}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_TRUE(sameGrid(MNImageKernels::onePassThreadsPerThreadgroup(c.width), c.threadsPerGroup));
        EXPECT_TRUE(sameGrid(MNImageKernels::onePassThreadgroups(c.width, c.height), c.groups));

        // Through the real operation: the provider's cache hands the pass a pipeline that records.
        auto provider = MNDrawingContextProvider::create();
        // A new provider and a new record for each size, so the count starts at 0 and no pipeline
        // is left over from the case before.
        auto seen = std::make_shared<Seen>();
        // The recorder goes into the cache under the operation's own key before the operation
        // runs, so the lookup finds it and no ordinary pipeline is built in its place.
        provider->setCachedObjectForKey(recordingPipeline(MNImageKernels::kMultiplyAlpha, seen),
                                        MNImageKernels::kPackKeyMultiplyAlpha);
        auto image = onDevice(solid(int(c.width), int(c.height), {10, 20, 30, 40}));
        image->useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(0.5f, nullptr, provider);
        // No command buffer was passed, so the work is complete when the operation returns and the
        // count is final. More calls than groups would mean that pixels were multiplied twice or
        // work was wasted.
        EXPECT_EQ(seen->calls, c.calls);
        EXPECT_TRUE(sameGrid(seen->groups, c.groups));
        EXPECT_TRUE(sameGrid(seen->threadsPerGroup, c.threadsPerGroup));
        // The last pixel belongs to the last group, which is partial in the 3,000-row and the
        // 2,500-column case. 10, 20, 30 and 40 are all even, so halving them is exact and no
        // tolerance is needed.
        EXPECT_EQ(pixelAt(image, int(c.width) - 1, int(c.height) - 1), (Pixel{5, 10, 15, 20}))
            << "the last partial group is covered";
        EXPECT_EQ(pixelAt(image, 0, 0), (Pixel{5, 10, 15, 20}));
    }
}

// The operation runs two passes, the columns first and then the band, so each gets its own
// recorder under its own key.
TEST(ImageKernelPass, BottomShadowColumnPassUsesOneRecordPerColumnInGroupsOf32)
{
    EXPECT_EQ(MNImageKernels::kBottomShadowColumnRecordBytes, 16u);
    // 100 columns in groups of 32 leave 4 for a fourth group.
    EXPECT_TRUE(sameGrid(MNImageKernels::bottomShadowColumnThreadgroupsForWidth(100), {4, 1, 1}));

    auto provider = MNDrawingContextProvider::create();
    auto columns = std::make_shared<Seen>();
    auto band = std::make_shared<Seen>();
    provider->setCachedObjectForKey(recordingPipeline(MNImageKernels::kBottomShadowColumns, columns),
                                    MNImageKernels::kPackKeyBottomShadowColumns);
    provider->setCachedObjectForKey(recordingPipeline(MNImageKernels::kBottomShadowBand, band),
                                    MNImageKernels::kPackKeyBottomShadowBand);
    // The records follow the source's width of 100, not the band's 118, which the two sizes are
    // chosen to tell apart.
    auto source = onDevice(solid(100, 30, {0, 0, 0, 255}));
    auto shadow =
        source
            ->useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
                3, 2, 1, 0.3f, 0, 0, 0, 0, 118, 12, nullptr, provider);
    ASSERT_TRUE(shadow);
    // 100 columns at 16 bytes each.
    EXPECT_EQ(columns->buffer0Length, 1600u);
    EXPECT_TRUE(sameGrid(columns->threadsPerGroup, {32, 1, 1}));
    EXPECT_TRUE(sameGrid(columns->groups, {4, 1, 1}));
    // The band pass finds the same 1,600 bytes at index 0 as the column pass, so one record per
    // source column reaches it.
    EXPECT_EQ(band->buffer0Length, 1600u);
    EXPECT_TRUE(sameGrid(band->threadsPerGroup, {16, 16, 1}));
    // The band has 118 x 12 pixels: 16-pixel groups need 8 across, the last with 6 columns, and
    // one down.
    EXPECT_TRUE(sameGrid(band->groups, {8, 1, 1}));
}

TEST(ImageKernelPass, EachKernelBuildsItsPipelineOncePerProvider)
{
    // Each entry lists the cache keys of all the passes its operation runs, three for the glow and
    // two for the bottom shadow, so no pass can go without a cached pipeline unnoticed.
    const std::vector<std::pair<std::vector<std::uint64_t>, Operation>> operations = {
        {{MNImageKernels::kPackKeyClampAndMultiply},
         [](MNImageDescriptor& d, const auto& b, const auto& p) { clampTo(d, 1, 0, 0, 1, b, p); }},
        {{MNImageKernels::kPackKeySourceOutCompositeColor},
         [](MNImageDescriptor& d, const auto& b, const auto& p) {
             d.useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 1, 0, 0, 1, 1, b, p);
         }},
        {{MNImageKernels::kPackKeySourceAtopCompositeColor},
         [](MNImageDescriptor& d, const auto& b, const auto& p) {
             d.useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(1, 0, 0, 1, b, p);
         }},
        {{MNImageKernels::kPackKeyMultiplyAlpha},
         [](MNImageDescriptor& d, const auto& b, const auto& p) {
             d.useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(0.5f, b, p);
         }},
        {{MNImageKernels::kPackKeyHDRGlowImageToBlur, MNImageKernels::kPackKeyHDRGlowBlurX,
          MNImageKernels::kPackKeyHDRGlowBlurYAndCombine},
         [](MNImageDescriptor& d, const auto& b, const auto& p) {
             d.useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
                 2, 2, 0.5f, 1, 1, b, p);
         }},
        {{MNImageKernels::kPackKeyBottomShadowColumns, MNImageKernels::kPackKeyBottomShadowBand},
         [](MNImageDescriptor& d, const auto& b, const auto& p) {
             d.useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
                 2, 2, 1, 0.3f, 0, 0, 0, 0, 20, 8, b, p);
         }},
    };
    auto first = MNDrawingContextProvider::create();
    auto second = MNDrawingContextProvider::create();
    for (const auto& [keys, operation] : operations) {
        auto image = onDevice(mixed(16, 8));
        operation(*image, nullptr, first);
        // Holding the pointers keeps the first pipelines alive. Otherwise one built again might
        // land at the same address, and the comparison below would take it for the old one.
        std::vector<std::shared_ptr<void>> built;
        for (auto key : keys) {
            built.push_back(first->getCachedObjectForKey(key));
            EXPECT_TRUE(built.back()) << key;
        }
        // The second run with the same provider has to find what the first one stored. The run
        // with the other provider has to build its own, since the caches are separate.
        operation(*image, nullptr, first);
        operation(*image, nullptr, second);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(first->getCachedObjectForKey(keys[i]), built[i]) << keys[i] << ": built once for the provider";
            EXPECT_TRUE(second->getCachedObjectForKey(keys[i])) << keys[i];
            // A shared object here would mean that pipelines are kept somewhere outside the
            // provider.
            EXPECT_NE(second->getCachedObjectForKey(keys[i]), built[i]) << keys[i] << ": each provider has its own";
        }
    }
}

TEST(ImageKernelPass, ACallersCommandBufferIsOnlyEncodedAndWithoutOneTheWorkIsDoneOnReturn)
{
    auto queue = MNDrawingContextProvider::sharedMetalCommandQueue();
    auto buffer = queue->commandBuffer();
    auto image = onDevice(solid(8, 8, {40, 80, 120, 160}));
    image->useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(0.5f, buffer, nullptr);
    // The operation may only add its commands to a buffer it was given. If it committed the
    // buffer, the second operation below could no longer be encoded into it.
    EXPECT_EQ(buffer->status(), platform::gpu::CommandBufferStatus::NotEnqueued) << "the caller commits";
    // The texture's bytes are not ready until this buffer has run, so the descriptor has to
    // remember it for whoever reads them.
    EXPECT_EQ(image->metalCommandBufferToWaitForBeforeAccessingMetalTextureBytes(), buffer) << "readers wait for it";
    // The working state of the pass is gone once encoding ends, even though the buffer has not run
    // yet, so the next operation starts afresh.
    EXPECT_FALSE(image->currentTemporaryCommandBuffer());
    EXPECT_FALSE(image->outTextureDuringCompute());
    // A second operation on the same buffer runs after the first.
    image->useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(0, 0, 1, 0.5f, buffer,
                                                                                                      nullptr);
    buffer->commit();
    buffer->waitUntilCompleted();
    // Only this order gives these bytes: halving leaves 20, 40, 60, 80, and blue at 0.5 over it
    // gives 0.5 * 80 + 0.5 * 20 = 50, with 20, 30 and the alpha kept. The other way round, the
    // results would be rounded twice.
    EXPECT_TRUE(near(pixelAt(image, 3, 3), {50, 20, 30, 80}));

    auto done = onDevice(solid(8, 8, {40, 80, 120, 160}));
    done->useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(0.5f, nullptr, nullptr);
    ASSERT_TRUE(done->metalCommandBufferToWaitForBeforeAccessingMetalTextureBytes());
    // Without a caller's buffer the operation has committed and waited by itself, so the buffer it
    // leaves behind is already completed.
    EXPECT_EQ(done->metalCommandBufferToWaitForBeforeAccessingMetalTextureBytes()->status(),
              platform::gpu::CommandBufferStatus::Completed);
    std::vector<std::uint8_t> bytes(8 * 8 * 4);
    // Reads the texture directly, past the descriptor's own waiting, to show that the bytes are
    // there on return. 32 is the length of a row, 8 pixels of 4 bytes.
    ASSERT_TRUE(done->metalTexture()->getBytes(bytes.data(), 32, platform::gpu::Region::make2D(0, 0, 8, 8)));
    EXPECT_EQ((Pixel{bytes[0], bytes[1], bytes[2], bytes[3]}), (Pixel{20, 40, 60, 80}));

    // A buffer that was committed already takes no more work: the operation uses its own.
    auto spent = queue->commandBuffer();
    // Committed while still empty, which is enough to close it to further commands.
    spent->commit();
    auto late = onDevice(solid(4, 4, {40, 80, 120, 160}));
    late->useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(0.5f, spent, nullptr);
    // The right pixels show that the work was neither dropped nor left waiting in the spent
    // buffer.
    EXPECT_EQ(pixelAt(late, 1, 1), (Pixel{20, 40, 60, 80}));
}

// The sequence a caller has to follow: prepare, bind the textures and any scalars to the encoder,
// then commit. Between the two calls the descriptor holds the output texture and the temporary
// command buffer.
TEST(ImageKernelPass, PrepareAndCommitRunAKernelOfTheCallersOwn)
{
    auto seen = std::make_shared<Seen>();
    platform::gpu::Library::defaultLibrary().addFunction(platform::gpu::Function::makeKernel(
        "test_invert_alpha", [seen](const platform::gpu::ThreadgroupContext& group, const platform::gpu::ShaderBindings& b) {
            {
                std::lock_guard lock(seen->mutex);
                ++seen->calls;
            }
            // Texture 0 is the input and 1 the output; the numbers have to match those passed to
            // setTexture further down.
            auto* in = b.texture(0);
            auto* out = b.texture(1);
            group.forEachThread([&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
                // Two groups of 16 x 16 cover 32 x 16 positions while the picture has 20 x 3, so
                // the positions outside it have to be skipped or the rows would be read and
                // written beyond their ends.
                if (x >= in->width() || y >= in->height())
                    return;
                const std::uint8_t* s = in->row(y) + x * 4;
                std::uint8_t* o = out->row(y) + x * 4;
                o[0] = o[1] = o[2] = 0;
                o[3] = std::uint8_t(255 - s[3]);
            });
        }));
    auto provider = MNDrawingContextProvider::create();
    auto image = onDevice(solid(20, 3, {0, 0, 0, 55}));
    // Made before the kernel runs, to find out whether the output goes to a texture of its own.
    auto copy = std::static_pointer_cast<MNImageDescriptor>(image->copy());
    auto encoder =
        image
            ->prepareMetalComputeEncoderWithFunctionNameAndPackKeyForFunctionNameCacheAndAllocateOutTextureWithCommandBufferAndDrawingContextProvider(
                "test_invert_alpha", 90001, true, nullptr, provider);
    ASSERT_TRUE(encoder);
    ASSERT_TRUE(image->outTextureDuringCompute());
    // No buffer was passed, so the descriptor made one itself and is also the one to commit it.
    EXPECT_FALSE(image->isTemporaryCommandBufferAnExternalProvidedOne());
    encoder->setTexture(image->metalTexture(), 0);
    encoder->setTexture(image->outTextureDuringCompute(), 1);
    // The last argument makes the output texture the descriptor's picture. Buffer and provider are
    // the same as in the preparing call, null and this test's provider.
    image->commitComputeEncoderWithTextureSizeAndCommandBufferAndDrawingContextProviderAndExchangeOutTextureDuringComputeWithMetalTexture(
        encoder, platform::Size(20, 3), nullptr, provider, true);
    // One call per group: 20 columns need two groups of 16, and 3 rows fit into one.
    EXPECT_EQ(seen->calls, 2);
    EXPECT_FALSE(image->outTextureDuringCompute());
    EXPECT_FALSE(image->currentTemporaryCommandBuffer());
    // The last pixel lies in the second, partial group; its alpha of 55 is inverted to 200.
    EXPECT_EQ(pixelAt(image, 19, 2), (Pixel{0, 0, 0, 200}));
    EXPECT_EQ(pixelAt(copy, 19, 2), (Pixel{0, 0, 0, 55})) << "a copy made before keeps its pixels";
    // The pipeline is stored under the caller's key, so a second preparation with this provider
    // and key can find it. The key must differ from those of the built-in kernels.
    EXPECT_TRUE(provider->getCachedObjectForKey(90001));
    // An unknown kernel prepares nothing.
    EXPECT_FALSE(
        image
            ->prepareMetalComputeEncoderWithFunctionNameAndPackKeyForFunctionNameCacheAndAllocateOutTextureWithCommandBufferAndDrawingContextProvider(
                "no_such_kernel", 90002, true, nullptr, provider));
    // A failed preparation must not leave a temporary buffer behind that a later pass could take
    // for its own.
    EXPECT_FALSE(image->currentTemporaryCommandBuffer());
}

// The blur and the Sobel give the descriptor a changed picture while a copy may still hold the old
// texture, so they may not write into a texture that is shared.
TEST(ImageKernelPass, AnInPlaceKernelNeverChangesACopyHandedOutBefore)
{
    const platform::Image dot = picture(30, 30, [](int x, int y) { return x == 15 && y == 15 ? Pixel{255, 255, 255, 255} : Pixel{}; });
    auto image = onDevice(dot);
    auto handedOut = std::static_pointer_cast<MNImageDescriptor>(image->copy());
    // Without this the test would prove nothing: copies with textures of their own could not be
    // affected in the first place.
    ASSERT_EQ(handedOut->metalTexture(), image->metalTexture()) << "the copy shares the texture";
    image->useMetalToBlurWithRadiusWithCommandBuffer(3, nullptr);
    // A single pixel blurred at radius 3 keeps only a few levels of its 255, so this proves that
    // the blur did run.
    EXPECT_LT(pixelAt(image, 15, 15)[3], 100);
    EXPECT_EQ(pixelAt(handedOut, 15, 15), (Pixel{255, 255, 255, 255}));

    auto edges = onDevice(dot);
    auto kept = std::static_pointer_cast<MNImageDescriptor>(edges->copy());
    edges->useMetalFilterToCreateEdgeSobelRepresentationWithCommandBufferAndDrawingContextProvider(nullptr, nullptr);
    // The Sobel result is opaque everywhere, even far from the dot, while the source is clear
    // there. Corner (0, 0) therefore tells the two pictures apart.
    EXPECT_EQ(pixelAt(kept, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(edges, 0, 0)[3], 255);
}

TEST(ImageKernelPass, FilterImageColoursAreMadeInOneGenericRGBSpace)
{
    const platform::ColorSpace& first = MNImageDescriptor::colorSpaceForCIColorCreation();
    const platform::ColorSpace& second = MNImageDescriptor::colorSpaceForCIColorCreation();
    EXPECT_EQ(first, platform::ColorSpace::GenericRGB);
    // The addresses are compared as well, since two equal colour spaces made anew on each call
    // would pass the value check alone.
    EXPECT_EQ(&first, &second);
}
