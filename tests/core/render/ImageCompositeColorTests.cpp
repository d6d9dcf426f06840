// Colour composites over a picture: the clamp that recolours, source atop and source out, all
// with premultiplied results (half-covered edges never come out brighter than the colour at
// that coverage), and each renews nothing but the pixels.

#include "core/render/MNImageDescriptor.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// One pixel: premultiplied B, G, R, A.
platform::Image onePixel(std::array<std::uint8_t, 4> bgra)
{
    // The width and height are both 1, so the four bytes are the whole picture and need no row
    // padding.
    return platform::Image::createBGRAFromBytes(bgra.data(), 1, 1);
}

// Reads the pixel back through the descriptor's image form, whatever form the composite left it
// in. The channels are widened to int so that a failure prints numbers; std::uint8_t would be
// streamed as characters.
std::array<int, 4> pixelOf(const std::shared_ptr<MNImageDescriptor>& image)
{
    const platform::Image result = image->createCGImageRef().convertedToBGRA();
    const std::uint8_t* p = result.data();
    return {p[0], p[1], p[2], p[3]};
}

// Allows one step per channel for rounding: half of 255 is 127.5, which may be stored as 127 or
// 128.
bool near(std::array<int, 4> a, std::array<int, 4> b)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > 1)
            return false;
    return true;
}

} // namespace

TEST(ImageCompositeColor, ClampSourceAtopAndSourceOutArePremultiplied)
{
    // The pixels in and expected are B, G, R, A, while the colour arguments inside apply run R, G,
    // B, A.
    struct Case {
        const char* name;
        std::array<std::uint8_t, 4> in;
        std::function<void(MNImageDescriptor&)> apply;
        std::array<int, 4> expected;
    };
    const std::vector<Case> cases = {
        {"recolour at half alpha", {0, 0, 255, 255},
         [](MNImageDescriptor& d) {
             // Equal bounds for a colour channel force its value, here pure blue, while the alpha
             // bounds 0 to 1 let alpha through. The factor then gives 255 x 0.5 = 127.5, so alpha
             // and premultiplied blue both come out as 128.
             d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0, 0, 1, 0, 0, 0, 1, 1, 0.5f, nullptr, nullptr);
         },
         {128, 0, 0, 128}},
        {"recolour keeps a half-covered edge as dark as the colour", {0, 0, 64, 128},
         [](MNImageDescriptor& d) {
             d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 1, 1, 1, 0, 1, 1, 1, 1, 1, nullptr, nullptr);
         },
         {128, 128, 128, 128}},
        {"channels held within their bounds", {0, 0, 255, 255},
         [](MNImageDescriptor& d) {
             // Red 1 is brought down to 0.5 (128), green 0 is raised to 0.2 (51), and blue 0
             // already lies within 0 to 1.
             d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0, 0.2f, 0, 0, 0.5f, 1, 1, 1, 1, nullptr, nullptr);
         },
         {0, 51, 128, 255}},
        {"the same on a half-covered pixel", {0, 0, 128, 128},
         [](MNImageDescriptor& d) {
             // The bounded colour is scaled by the coverage 128/255: red 0.5 gives 64 and green
             // 0.2 gives 25.7, stored as 26.
             d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0, 0.2f, 0, 0, 0.5f, 1, 1, 1, 1, nullptr, nullptr);
         },
         {0, 26, 64, 128}},
        {"a factor that is not a number clears", {0, 0, 255, 255},
         [](MNImageDescriptor& d) {
             d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0, 0, 1, 0, 0, 0, 1, 1, NAN, nullptr, nullptr);
         },
         {0, 0, 0, 0}},
        {"source atop: half blue over red, alpha kept", {0, 0, 255, 255},
         [](MNImageDescriptor& d) {
             // The colour is passed unpremultiplied: blue 1 at alpha 0.5 adds 127.5, and the red
             // below keeps 255 x (1 - 0.5) = 127.5.
             d.useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(0, 0, 1, 0.5, nullptr,
                                                                                                           nullptr);
         },
         {128, 0, 127, 255}},
        {"source atop on a half-covered pixel", {0, 0, 128, 128},
         [](MNImageDescriptor& d) {
             d.useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(0, 0, 1, 1, nullptr,
                                                                                                           nullptr);
         },
         {128, 0, 0, 128}},
        {"source out where the picture has nothing", {0, 0, 0, 0},
         [](MNImageDescriptor& d) {
             // Source out keeps the colour in proportion to 1 - the picture's alpha. With alpha 0
             // all of it stays, and the factor 0.5 halves red and alpha to 128.
             d.useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 1, 0, 0, 1, 0.5, nullptr, nullptr);
         },
         {0, 0, 128, 128}},
    };
    for (const auto& c : cases) {
        auto image = MNImageDescriptor::initWithCGImageRef(onePixel(c.in));
        const auto number = image->contentMagicNumber();
        c.apply(*image);
        const auto out = pixelOf(image);
        EXPECT_TRUE(near(out, c.expected)) << c.name << ": " << out[0] << " " << out[1] << " " << out[2] << " " << out[3];
        // This must be compared before markContentAsChanged below, which does renew the number. It
        // also shows that reading the pixel back left the number alone.
        EXPECT_EQ(image->contentMagicNumber(), number) << c.name << ": the caller renews the number";
        image->markContentAsChanged();
        EXPECT_NE(image->contentMagicNumber(), number) << c.name;
    }
}
