// The reflection: the helper's two pixel passes (rows, fade, tint, ripple), the filter's plane
// through a compositor (where it lies for masks, glows, gaps, ripples and blurs; what it
// mirrors), wireframe mode, and its archive with the values older files leave out.

#include "tests/core/shadows/ShadowTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNReflectionFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/helpers/HVImageHelper.h"

#include <cmath>
#include <numbers>

using namespace shadowtest;
using platform::Rect;

namespace {

// W x H pixels, row r (from the top) in grey 10 x (r + 1), opaque.
std::vector<std::uint8_t> rowsOfGrey(int width, int height)
{
    // The grey step of 10 per row lets a test name the source row a pixel came from. The bottom
    // row of five reads 50. A byte holds these values up to 25 rows (250); row 26 would be 260 and
    // wrap to 4.
    std::vector<std::uint8_t> bytes(std::size_t(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bytes.data() + (y * width + x) * 4;
            p[0] = p[1] = p[2] = std::uint8_t(10 * (y + 1));
            p[3] = 255;
        }
    return bytes;
}

// Wraps the long helper call and pins what these tests don't vary: the first argument is null, and
// the start distance of the fade and the offset of the ripple are 0. An empty tint leaves the
// colours alone. The bytes are handed over as a raw pointer, so the vector has to outlive the
// call.
platform::Image firstMethod(const std::vector<std::uint8_t>& bytes, int width, int height, std::int64_t rows, float a0,
                            float a1, std::optional<platform::Color> tint, float strength, float frequency)
{
    return HVImageHelper::
        reflectionImageForImageInContextWithBytesWithContextSizeAndReflectionHeightAndStartOpacityAndEndOpacityAndOpacityStartDistanceAndPlatformTintColorAndWaveDistorsionStrengthAndWaveDistorsionFrequencyAndWaveDistorsionOffset(
            nullptr, bytes.data(), platform::Size(width, height), rows, a0, a1, 0, tint, strength, frequency, 0);
}

// Row counted from the top.
std::array<int, 4> at(const platform::Image& image, int x, int row)
{
    // The channels come back as blue, green, red, alpha with the colour already multiplied by
    // alpha. The red tint test shows both: its pixel reads {0, 0, 25, 127}, red in third place.
    return pixelAtRow(image, x, row);
}

// A ready scene for the filter tests. The white fill matters for the tint, since a tinted white
// reads as the tint itself. The canvas is declared first, so it exists before the square is placed
// on it and is destroyed after the two pointers below it.
struct Scene {
    Canvas canvas{platform::Size{300, 300}};
    std::shared_ptr<MNRectObject> square;
    std::shared_ptr<MNReflectionFilter> reflection;
    // A white 60 x 60 square at (100, 150) with a reflection, after a glow of the radius when
    // one is given.
    explicit Scene(float glowRadius = 0)
    {
        square = canvas.place<MNRectObject>({100, 150, 60, 60});
        added<MNFillWithColorFilter>(square)->setColor(platform::Color::rgb(1, 1, 1, 1));
        if (glowRadius > 0)
            added<MNGlowFilter>(square)->setRadius(glowRadius);
        reflection = added<MNReflectionFilter>(square);
    }
    std::shared_ptr<BitmapPlane> plane(const MNCompositor& compositor) const
    {
        // Gives null both when there is no plane for the filter and when the plane is not a
        // bitmap, so callers assert on the result before they use it.
        return std::dynamic_pointer_cast<BitmapPlane>(planeOf(compositor, square, *reflection));
    }
    // The plane's rect after a full pass.
    Rect planeRect()
    {
        // A fresh compositor per call makes the rect reflect the filter's present settings, with
        // nothing kept from an earlier pass. The rect is copied before the teardown. A missing
        // plane yields an empty rect, which fails the caller's comparison instead of crashing.
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto p = plane(*compositor);
        const Rect r = p ? p->rect() : Rect(0, 0, 0, 0);
        compositor->teardown();
        return r;
    }
};

} // namespace

// --- The pixel passes -------------------------------------------------------------------------------

TEST(ReflectionImage, TheLowestRowsUpsideDownFadingAndTinted)
{
    // Two rows are asked for, with opacity going from 1 to 0. The fade moves by 1 / 2 per row, so
    // row 1 has 0.5 and the end opacity itself is not reached. Row 1 mirrors the source row of
    // grey 40: 40 x 0.5 = 20, and 255 x 0.5 = 127.5 is cut to 127.
    const auto bytes = rowsOfGrey(3, 5);
    const auto plain = firstMethod(bytes, 3, 5, 2, 1, 0, std::nullopt, 0, 0);
    ASSERT_EQ(plain.height(), 2);
    ASSERT_EQ(plain.width(), 3);
    EXPECT_EQ(at(plain, 1, 0), (std::array<int, 4>{50, 50, 50, 255})) << "the bottom row first, at the start opacity";
    EXPECT_EQ(at(plain, 1, 1), (std::array<int, 4>{20, 20, 20, 127})) << "halfway to the end opacity";
    // Equal start and end opacities switch the fade off, which leaves the tint's effect alone: 50
    // x 0.5 = 25 stays in red while blue and green drop to 0. Had the tint's alpha of 0.2 counted,
    // the alpha would be far below 127.
    const auto red = firstMethod(bytes, 3, 5, 1, 0.5f, 0.5f, platform::Color::rgb(1, 0, 0, 0.2), 0, 0);
    EXPECT_EQ(at(red, 0, 0), (std::array<int, 4>{0, 0, 25, 127})) << "tinted red, the tint's alpha ignored";
    const auto white = firstMethod(bytes, 3, 5, 1, 1, 1, platform::Color::rgb(1, 1, 1, 1), 0, 0);
    EXPECT_EQ(at(white, 2, 0), (std::array<int, 4>{50, 50, 50, 255})) << "white changes nothing";
    // More rows than the source: the rest stays clear; none gives nothing.
    const auto tall = firstMethod(bytes, 3, 5, 7, 1, 1, std::nullopt, 0, 0);
    ASSERT_EQ(tall.height(), 7);
    EXPECT_EQ(at(tall, 0, 6)[3], 0);
    // Zero rows must give a null image rather than an image of height 0, so callers can test for
    // it with isNull().
    EXPECT_TRUE(firstMethod(bytes, 3, 5, 0, 1, 1, std::nullopt, 0, 0).isNull());
    // Opacities out of range are held to 0 ... 1.
    EXPECT_EQ(at(firstMethod(bytes, 3, 5, 1, 7, 7, std::nullopt, 0, 0), 0, 0)[3], 255);
}

TEST(ReflectionImage, TheRippleShiftsRowsAndDropsWhatLeavesTheWidth)
{
    // The picture is carried by alpha alone: 40, 80 ... 240 from left to right, the same in both
    // rows. Because the rows are equal, the upside-down order can't be mistaken for a shift.
    const int width = 6;
    std::vector<std::uint8_t> bytes(std::size_t(width * 2 * 4), 0);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < 2; ++y)
            bytes[std::size_t((y * width + x) * 4 + 3)] = std::uint8_t(40 * (x + 1));
    // Row 1's argument is a quarter turn: shifted by the whole strength of one pixel.
    const float frequency = float(std::numbers::pi / 2 / 0.1);
    const auto rippled = firstMethod(bytes, width, 2, 2, 1, 1, std::nullopt, 1, frequency);
    ASSERT_EQ(rippled.height(), 2);
    for (int x = 0; x < width; ++x)
        EXPECT_EQ(at(rippled, x, 0)[3], 40 * (x + 1)) << "row 0 has no shift";
    // A pixel takes its value from one column to the right: column 0 reads 80, column 4 reads 240.
    // The tolerance of 1 allows for the frequency being rounded to a float. Column 5 would need
    // column 6, which doesn't exist, so it stays clear.
    for (int x = 0; x + 1 < width; ++x)
        EXPECT_NEAR(at(rippled, x, 1)[3], 40 * (x + 2), 1) << x;
    EXPECT_EQ(at(rippled, width - 1, 1)[3], 0) << "shifted out of the width";
    // A strength no picture could show changes nothing but what is dropped.
    const auto wild = firstMethod(bytes, width, 2, 2, 1, 1, std::nullopt, INFINITY, frequency);
    EXPECT_EQ(wild.height(), 2);
}

TEST(ReflectionImage, TheFullSizeVariantShowsOnlyWhereThePictureIsClear)
{
    // 4 x 6: opaque white in rows 0 ... 2, clear below; mirrored about row 2, three rows.
    std::vector<std::uint8_t> bytes(4 * 6 * 4, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 4; ++k)
                bytes[std::size_t((y * 4 + x) * 4 + k)] = 255;
    // The base line is row 2 and the reflection is three rows high, with no offset, fade, blur,
    // tint or ripple. This variant returns an image as large as the source, with the reflection at
    // its place in it.
    const auto image = HVImageHelper::
        reflectionImageForImageInContextWithBytesWithContextSizeWithYBaseLineAndReflectionHeightAndYOffsetAndStartOpacityAndEndOpacityAndEndBlurAndPlatformTintColorAndWaveDistorsionStrengthAndWaveDistorsionFrequencyAndWaveDistorsionOffset(
            nullptr, bytes.data(), platform::Size(4, 6), 2, 3, 0, 1, 1, 0, std::nullopt, 0, 0, 0);
    ASSERT_EQ(image.width(), 4);
    ASSERT_EQ(image.height(), 6);
    struct Row {
        int row;
        bool shows;
    };
    // Row 2 + k shows source row 2 - k: row 3 shows row 1, row 4 shows row 0, and row 5 would need
    // row -1. Rows 0 and 2 read clear although the source is opaque there, so the result holds the
    // reflection without the picture.
    for (const Row& row : std::vector<Row>{{0, false}, {2, false}, {3, true}, {4, true}, {5, false}}) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(at(image, 1, row.row)[3] > 0, row.shows);
    }
    // A reflection height of 0 gives a null image here too, not a clear one of the full size.
    EXPECT_TRUE(HVImageHelper::
        reflectionImageForImageInContextWithBytesWithContextSizeWithYBaseLineAndReflectionHeightAndYOffsetAndStartOpacityAndEndOpacityAndEndBlurAndPlatformTintColorAndWaveDistorsionStrengthAndWaveDistorsionFrequencyAndWaveDistorsionOffset(
            nullptr, bytes.data(), platform::Size(4, 6), 2, 0, 0, 1, 1, 0, std::nullopt, 0, 0, 0).isNull());
}

// --- The filter -------------------------------------------------------------------------------------

TEST(Reflection, DefaultsMirrorHalfTheObjectDirectlyBelowItsMask)
{
    Scene scene;
    for (std::int32_t family : {0, 1}) {
        SCOPED_TRACE(family);
        auto compositor = scene.canvas.compositor(family);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = scene.plane(*compositor);
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->typeFlags(), 0x80000u);
        // The planes reach one point beyond the square: (99, 149, 62, 62).
        EXPECT_EQ(plane->rect(), Rect(99, 118, 62, 31));
        const platform::Image image = imageOf(plane);
        ASSERT_EQ(image.height(), 31);
        // Row 0 mirrors the one-point margin outside the square, so row 1 is the first with
        // content; column 31 is the middle of 62. The fade leaves 0.75 x 30 / 31 x 255, about 185,
        // there and about 6 in row 30, both inside the limits.
        EXPECT_NEAR(pixelAtRow(image, 31, 1)[3], 0.75 * 255, 12) << "0.75 at the mirror line";
        EXPECT_LT(pixelAtRow(image, 31, 30)[3], 12) << "fading to 0";
        compositor->teardown();
    }
}

TEST(Reflection, WhereThePlaneLiesForGlowsGapsRipplesAndBlurs)
{
    {
        // A glow reaches three radii, so 10 / 3 gives 10 points on each side and a height of 62 +
        // 20 = 82. The glow under the line at 149 is mirrored to above it, which puts the plane's
        // top at 159.
        Scene scene(10.f / 3.f);
        // The glow reaches 10 below: L = 20 keeps the mirror line on the mask's bottom edge.
        const Rect r = scene.planeRect();
        EXPECT_NEAR(r.origin.y + r.size.height, 149 + 10, 1) << "the mirrored glow rises above the line";
        EXPECT_NEAR(r.size.height, 82 * 0.5, 1);
    }
    {
        Scene scene;
        // The gap moves the plane without resizing it: 118 - 10 = 108.
        scene.reflection->setHeightOffset(10);
        EXPECT_EQ(scene.planeRect(), Rect(99, 108, 62, 31)) << "a gap of 10 below the mirror line";
    }
    {
        Scene scene;
        // Setting the frequency alone is enough, because the strength already starts at 5. With
        // the initial frequency of 0 the plane keeps its width of 62.
        scene.reflection->setWaveDistortionFrequency(2);
        EXPECT_EQ(scene.planeRect(), Rect(94, 118, 72, 31)) << "the ripple widens the plane by 5 on each side";
    }
    {
        Scene scene;
        // The blur needs room at the left, right and bottom but not at the mirror line: the top
        // stays at 88 + 61 = 149, where it was without blur.
        scene.reflection->setEndBlur(10);
        EXPECT_EQ(scene.planeRect(), Rect(69, 88, 122, 61)) << "30 below, 3 x 10 on each side";
        // planeRect() has torn its compositor down, so the image needs another pass. Row 35 lies
        // beyond the 31 rows of the sharp reflection, where blurred pixels alone can show.
        auto compositor = scene.canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const platform::Image image = imageOf(scene.plane(*compositor));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.height(), 61);
        EXPECT_GT(pixelAtRow(image, 61, 35)[3], 0) << "blurred below the reflection";
        compositor->teardown();
    }
}

TEST(Reflection, TintsAndMirrorsGlowsAndPerspectiveShadowsButNotOtherShadows)
{
    Scene scene;
    // White times red leaves red alone. At row 1 the fade still keeps about 185 of 255, well above
    // the limit of 150; the red channel is index 2.
    setColor(scene.reflection->tintColorHandle(), 1, 0, 0, 1);
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const auto red = pixelAtRow(imageOf(scene.plane(*compositor)), 31, 1);
    EXPECT_GT(red[2], 150);
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(red[1], 0);
    compositor->teardown();

    // A drop shadow far to the side is not mirrored; a perspective shadow is.
    Scene shadowed;
    auto shadow = added<MNShadowFilter>(shadowed.square);
    // Mirroring this shadow would widen the plane by its offset of 40. The width staying at 62
    // shows that the filter leaves it out.
    shadow->setXOffset(40);
    EXPECT_EQ(shadowed.planeRect().size.width, 62);
    Scene perspective;
    auto floor = added<MNPerspectiveShadowFilter>(perspective.square);
    floor->setXOffset(40);
    // With a radius of 0 no blur can widen the plane, so the extra width has to come from the
    // shadow's offset of 40.
    floor->setRadius(0);
    EXPECT_GT(perspective.planeRect().size.width, 62 + 30);
}

TEST(Reflection, WireframeKeepsAPlaneWithoutImageAndMovingOnlyMovesIt)
{
    Scene scene;
    // The second argument selects wireframe mode. The plane must still exist there, while its
    // image is left out.
    auto wireframe = scene.canvas.compositor(0, 2);
    wireframe->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_TRUE(scene.plane(*wireframe));
    EXPECT_FALSE(scene.plane(*wireframe)->imageDescriptor());
    wireframe->teardown();

    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = scene.plane(*compositor);
    ASSERT_TRUE(plane);
    const auto image = plane->imageDescriptor();
    // The transform is a copy, so the move takes effect when it is set back. The same compositor
    // has to run both passes, since the test is about reuse: the plane object and its image stay
    // the same and just the origin goes from 99 to 119.
    auto t = scene.square->maskTransform();
    t.tx += 20;
    scene.square->setMaskTransform(t);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(scene.plane(*compositor), plane);
    EXPECT_EQ(plane->rect().origin.x, 119);
    EXPECT_EQ(plane->imageDescriptor(), image) << "no new image";
    compositor->teardown();
}

TEST(Reflection, ArchivesAndWhatOlderFilesLeaveOut)
{
    // Created without an object, so the tint's handle must come from the creation itself and not
    // from defaults assigned when a filter is added.
    auto reflection = MNBaseFilter::createNewFilter<MNReflectionFilter>();
    ASSERT_TRUE(reflection->tintColorHandle()) << "white from the start";
    EXPECT_EQ(reflection->tintColorHandle()->color()->b(), 1);
    reflection->setWaveDistortionStrength(2.5f);
    reflection->setStartBlur(4);
    // Blue differs from the white a new filter starts with. Reading r as 0 therefore proves that
    // the colour came from the archive.
    setColor(reflection->tintColorHandle(), 0, 0, 1, 1);
    auto read = archive_test::roundTrip(reflection);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->waveDistortionStrength(), 2.5f);
    EXPECT_EQ(read->startBlur(), 4);
    EXPECT_EQ(read->tintColorHandle()->color()->r(), 0);

    // Two keys are stored, both with unusable numbers, and the rest is absent. The fallbacks
    // differ by key: the height is raised to 0.01, the opacity reads 0 rather than a new filter's
    // 0.75, and the wave values and the tint keep what the filter started with.
    auto older = archive_test::readRoot<MNReflectionFilter>(
        archive_test::archiveWithKeys<MNReflectionFilter>([](platform::KeyedArchiver& coder) {
            coder.encodeFloat(-2, "height");
            coder.encodeFloat(NAN, "waveDistortionFrequency");
        }));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->height(), 0.01f) << "a height of 0 or less";
    EXPECT_EQ(older->startOpacity(), 0) << "absent numbers read 0";
    EXPECT_EQ(older->waveDistortionStrength(), 5) << "absent wave keys keep their values";
    EXPECT_EQ(older->waveDistortionFrequency(), 0) << "not a number: the initial value";
    ASSERT_TRUE(older->tintColorHandle()) << "the white tint stays";
    EXPECT_EQ(older->tintColorHandle()->color()->g(), 1);
    older->teardown();
}
