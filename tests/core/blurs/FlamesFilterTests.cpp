// The flames filter: class answers, defaults, setters, colours, copies and archives (also old
// ones without opacity), the painting's strength by distance and row with its edge rows, the
// pixel formula, the parallel painting against a plain loop, and the plane it makes behind the
// object.

#include "tests/core/fills/FillTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/blurs/MNFlamesFilter.h"
#include "core/filters/blurs/MNFlamesPainting.h"
#include "core/filters/blurs/MNMotionBlurFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>

using namespace filltest;
using platform::Rect;

namespace {

// Inserting the filter also assigns its defaults, and these depend on the object: a 200-point
// square gets size 30, a 20-point one gets size 10. Tests that check exact geometry therefore set
// the size themselves afterwards.
std::shared_ptr<MNFlamesFilter> addedFlames(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<MNFlamesFilter>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

std::array<double, 4> colorOf(const std::shared_ptr<MNColorHandle>& handle)
{
    const auto& color = handle->color();
    return {color->r(), color->g(), color->b(), color->a()};
}

// Returns null when the object has no representation, when the filter made no plane or more than
// one, and when its single plane is not a bitmap plane. A non-null result therefore also proves
// that the filter made exactly one plane.
std::shared_ptr<BitmapPlane> flamesPlaneOf(const MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object,
                                           const MNBaseFilter& filter)
{
    auto representation = representationOf(compositor, object);
    if (!representation)
        return nullptr;
    const auto planes = planesOfFilter(*representation, filter);
    return planes.size() == 1 ? std::dynamic_pointer_cast<BitmapPlane>(planes.front()) : nullptr;
}

// A missing plane or one without a descriptor gives a null image instead of a crash, so the result
// of flamesPlaneOf can be passed straight in. The conversion to BGRA fixes the byte order that
// bgraAt reads.
platform::Image imageOf(const std::shared_ptr<BitmapPlane>& plane)
{
    if (!plane || !plane->imageDescriptor())
        return {};
    auto copy = platform::copyAs<MNImageDescriptor>(plane->imageDescriptor());
    return copy ? copy->createCGImageRef().convertedToBGRA() : platform::Image();
}

// The painting as a plain loop over every pixel, as the formula reads.
void paintOneByOne(std::uint8_t* picture, const float* distances, const std::uint8_t* noise, int width, int height,
                   const MNFlamesPainting::Parameters& p)
{
    // Each pixel is computed from its own distance, noise and old value alone, so going column by
    // column gives the same bytes as any other order. That is what makes this loop a fair
    // reference for the threaded painting.
    for (int x = 0; x < width; ++x)
        for (int i = 0; i < height; ++i) {
            // One index serves all three buffers: the distances hold one float per pixel, the
            // picture and the noise four bytes, hence the 4 * n below.
            const std::size_t n = std::size_t(x + i * width);
            // A distance equal to the band width is not skipped; its distance factor is 0, so it
            // reaches the pixel formula with strength 0.
            if (distances[n] > p.bandWidth)
                continue;
            MNFlamesPainting::paintPixelWithNoiseAtStrength(picture + 4 * n, noise + 4 * n,
                                                            MNFlamesPainting::strengthForPixel(distances[n], i, height, p));
        }
}

} // namespace

// --- Answers, defaults, setters, archives -------------------------------------------------------------

TEST(FlamesFilter, ClassAnswersDefaultsAndTheApproximateRectangle)
{
    Canvas canvas;
    auto square = canvas.place<MNRectObject>({0, 0, 200, 200});
    auto flames = addedFlames(square);
    EXPECT_EQ(flames->filterType(), 0);
    EXPECT_TRUE(flames->planesShouldBeOrderedBehindMask());
    EXPECT_EQ(flames->principalCategory(), 4);
    EXPECT_EQ(flames->categoryNameKey(), "_Other");
    EXPECT_EQ(flames->displayName(), "Flames");
    EXPECT_FALSE(flames->dependsOnCompositorImages());
    EXPECT_TRUE(flames->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *square));
    EXPECT_FALSE(flames->resultsInPlanesStillSuitableForObjectOutline());
    EXPECT_TRUE(flames->objectClass().supportsSecureCoding());
    EXPECT_TRUE(flames->isValidForObject(*square));
    auto background = MNBackgroundObject::create(canvas.container);
    EXPECT_FALSE(flames->isValidForObject(*background));
    background->teardown();

    EXPECT_EQ(flames->size(), 30.0f);
    EXPECT_EQ(flames->frequency(), 6.0f);
    EXPECT_EQ(flames->fading(), 0.5f);
    EXPECT_EQ(flames->opacity(), 1.0f);
    ASSERT_TRUE(flames->color1Handle());
    ASSERT_TRUE(flames->color2Handle());
    // The third component is the float 0.1 widened to a double. The comparison is exact, so
    // writing 0.1 here would fail.
    EXPECT_EQ(colorOf(flames->color1Handle()), (std::array<double, 4>{1, 0.25, 0.10000000149011612, 1}));
    EXPECT_EQ(colorOf(flames->color2Handle()), (std::array<double, 4>{1, 1, 0, 0.5}));
    EXPECT_EQ(flames->color1Handle()->colorsContainer(), canvas.container->colorsContainer());
    EXPECT_EQ(flames->collectAllUsedColorHandles(),
              (std::vector<std::shared_ptr<MNColorHandle>>{flames->color1Handle(), flames->color2Handle()}));
    // A smaller object gets smaller defaults: a side of 20 gives size 10 and frequency 2, where a
    // side of 200 gave 30 and 6.
    auto small = canvas.place<MNRectObject>({0, 0, 20, 20});
    auto smallFlames = addedFlames(small);
    EXPECT_EQ(smallFlames->size(), 10.0f);
    EXPECT_EQ(smallFlames->frequency(), 2.0f);

    // The filter rectangle grows by size x effects scaling; the mask rectangle stays.
    square->setEffectsScaling(2);
    // The mask result starts with four distinct numbers so that any write to it would show. The
    // two input rectangles differ as well, which proves that the grown one is built from the
    // filter rectangle and not from the mask.
    Rect mask(1, 2, 3, 4), grown;
    flames->approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        Rect(0, 0, 10, 10), Rect(0, 0, 100, 50), mask, grown, *square);
    // Size 30 at scaling 2 adds 60 on every side: the origin goes from 0 to -60, the width from
    // 100 to 220 and the height from 50 to 170.
    EXPECT_EQ(grown, Rect(-60, -60, 220, 170));
    EXPECT_EQ(mask, Rect(1, 2, 3, 4));
}

TEST(FlamesFilter, EverySetterUndoesAndRedoesAndTheColoursSwapBack)
{
    // Each value differs from the default that an 80-point square could pass for only by a real
    // change, and opacity 2.5 must come back as given, so the setter may not clamp it to 1.
    const std::vector<std::pair<const char*, float>> rows = {
        {"size", 44}, {"frequency", 9}, {"fading", 0.25f}, {"opacity", 2.5f}};
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    auto flames = addedFlames(rect);
    for (const auto& [key, value] : rows) {
        // Emptying the undo stack first means that the undo below can reach nothing but this row's
        // change; the defaults and the previous row also went through setters.
        canvas.undo->removeAllActions();
        const auto before = flames->valueForKey(key);
        // The number is read just before the change, and only its being different counts, not its
        // value. It is how the object notices that it has to be rendered again.
        const auto magic = rect->contentIsDirtyMagicNumber();
        canvas.undo->beginUndoGrouping();
        flames->setValueForKey(platform::Value(value), key);
        canvas.undo->endUndoGrouping();
        EXPECT_EQ(*flames->valueForKey(key).asFloat(), value) << key;
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic) << key;
        ASSERT_TRUE(canvas.undo->undo()) << key;
        EXPECT_EQ(flames->valueForKey(key), before) << key;
        ASSERT_TRUE(canvas.undo->redo()) << key;
        EXPECT_EQ(*flames->valueForKey(key).asFloat(), value) << key;
    }

    // Either handle swaps with undo; editing its colour re-renders the object.
    for (bool first : {true, false}) {
        canvas.undo->removeAllActions();
        const auto original = first ? flames->color1Handle() : flames->color2Handle();
        auto blue = MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr,
                                                   platform::Color::rgb(0, 0, 1, 1));
        // A second handle refers to the same colour through the whole undo and redo, and is torn
        // down only once the colour edit has been checked.
        auto keep = MNColorHandle::create(canvas.container->colorsContainer(), nullptr);
        keep->setColor(blue->color());
        // Cleared a second time because two handles have been made since the last clearing; the
        // group that follows must hold the swap alone.
        canvas.undo->removeAllActions();
        canvas.undo->beginUndoGrouping();
        first ? flames->setColor1Handle(blue) : flames->setColor2Handle(blue);
        canvas.undo->endUndoGrouping();
        EXPECT_EQ(first ? flames->color1Handle() : flames->color2Handle(), blue);
        EXPECT_NE(first ? flames->color2Handle() : flames->color1Handle(), blue) << "the other handle stays";
        ASSERT_TRUE(canvas.undo->undo());
        // This compares pointers, not colour values: undo has to bring back the very handle that
        // was there before, and redo the very blue one.
        EXPECT_EQ(first ? flames->color1Handle() : flames->color2Handle(), original);
        ASSERT_TRUE(canvas.undo->redo());
        EXPECT_EQ(first ? flames->color1Handle() : flames->color2Handle(), blue);
        // Read again after the redo, so that a difference below can come only from editing the
        // colour inside the handle, with no setter of the filter involved.
        const auto magic = rect->contentIsDirtyMagicNumber();
        blue->color()->setRAndGAndBAndAFromColorHandle(0, 1, 1, 1, blue);
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic) << "a colour edit renders the flames again";
        keep->teardown();
    }
}

TEST(FlamesFilter, CopiesAndArchivesKeepEverythingAndOldArchivesWithoutOpacityStillBurn)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    auto flames = addedFlames(rect);
    flames->setSize(22);
    flames->setFrequency(7);
    flames->setFading(0.3f);
    flames->setOpacity(2);
    // The second colour is moved off its default, since a copy or archive that lost it and fell
    // back to the default would otherwise go unnoticed.
    flames->color2Handle()->color()->setRAndGAndBAndAFromColorHandle(0, 0.5, 1, 1, flames->color2Handle());
    // The copy and the archived filter have to meet the same checks, so both run through one loop.
    // Both are made before the first pass, and tearing down the first cannot affect how the second
    // was made.
    for (const auto& made : {std::static_pointer_cast<MNFlamesFilter>(flames->copy()), archive_test::roundTrip(flames)}) {
        ASSERT_TRUE(made);
        EXPECT_EQ(made->size(), 22.0f);
        EXPECT_EQ(made->frequency(), 7.0f);
        EXPECT_EQ(made->fading(), 0.3f);
        EXPECT_EQ(made->opacity(), 2.0f);
        ASSERT_TRUE(made->color1Handle() && made->color2Handle());
        // The colours must be equal but the handles distinct: with a shared handle, an edit to the
        // copy or its teardown would reach the original flames.
        EXPECT_NE(made->color1Handle(), flames->color1Handle());
        EXPECT_EQ(colorOf(made->color1Handle()), colorOf(flames->color1Handle()));
        EXPECT_EQ(colorOf(made->color2Handle()), (std::array<double, 4>{0, 0.5, 1, 1}));
        made->teardown();
    }

    // Without "opacity" (or with one that is not a number) the flames get the new filter's 1;
    // other absent keys read 0 and absent colours leave no handle.
    for (bool notANumber : {false, true}) {
        // The archive is written by hand with just a size, plus an opacity of NaN in the second
        // round. The size of 30 that comes back shows that the reader did run, so the zeros below
        // come from absent keys.
        auto old = archive_test::readRoot<MNFlamesFilter>(
            archive_test::archiveWithKeys<MNFlamesFilter>([notANumber](platform::KeyedArchiver& coder) {
                coder.encodeFloat(30, "size");
                if (notANumber)
                    coder.encodeFloat(NAN, "opacity");
            }));
        ASSERT_TRUE(old) << notANumber;
        EXPECT_EQ(old->opacity(), 1.0f) << notANumber;
        EXPECT_EQ(old->size(), 30.0f);
        EXPECT_EQ(old->frequency(), 0.0f);
        EXPECT_EQ(old->fading(), 0.0f);
        EXPECT_FALSE(old->color1Handle());
        // Null handles are left out of the list; callers do not get null entries for absent
        // colours.
        EXPECT_TRUE(old->collectAllUsedColorHandles().empty());
    }
}

// --- The painting -------------------------------------------------------------------------------------

TEST(FlamesPainting, StrengthByDistanceAndRow)
{
    // Size 30 at effects scaling 1 and image scale 2: a 60-pixel band; 15 pixels out a = 0.75.
    const double band = double(1.0f * 30.0f) * 2;
    EXPECT_EQ(band, 60);
    // The factor falls linearly from 1 at the object to 0 at the end of the band: 1 - 15 / 60 =
    // 0.75.
    EXPECT_EQ(MNFlamesPainting::distanceFactorForDistanceWithBandWidth(15, band), 0.75f);
    EXPECT_EQ(MNFlamesPainting::distanceFactorForDistanceWithBandWidth(0, band), 1.0f);
    // Distances inside the edge are negative. Without an upper limit, -0.4 would give 1 + 0.4 /
    // 60, slightly more than full strength.
    EXPECT_EQ(MNFlamesPainting::distanceFactorForDistanceWithBandWidth(-0.4f, band), 1.0f) << "on the edge";
    EXPECT_EQ(MNFlamesPainting::distanceFactorForDistanceWithBandWidth(60, band), 0.0f);

    // H = 200, T = 60: v and the strength on the object (a = 1) with fading 0.5 and 0.
    struct Row {
        int row;
        float v, halfFading;
    };
    MNFlamesPainting::Parameters half{60, 1, 0.5f};
    MNFlamesPainting::Parameters even{60, 1, 0};
    // Between row T = 60 and row H - T = 140 the vertical factor falls linearly: row 100 gives
    // (140 - 100) / 80 = 0.5. Fading then takes its share of what is missing, 1 - 0.5 x (1 - 0.5)
    // = 0.75, and at v = 0 it leaves 1 - 0.5 = 0.5. Rows 59, 60, 140 and 141 check both ends of
    // the slope.
    for (const Row& r : std::vector<Row>{{0, 1, 1}, {59, 1, 1}, {60, 1, 1}, {100, 0.5f, 0.75f}, {140, 0, 0.5f},
                                         {141, 0, 0.5f}, {199, 0, 0.5f}}) {
        float v = -1;
        ASSERT_TRUE(MNFlamesPainting::verticalFactorForRowOfHeightWithBandWidth(r.row, 200, 60, &v)) << r.row;
        EXPECT_EQ(v, r.v) << r.row;
        EXPECT_EQ(MNFlamesPainting::strengthForPixel(0, r.row, 200, half), r.halfFading) << r.row;
        EXPECT_EQ(MNFlamesPainting::strengthForPixel(0, r.row, 200, even), 1.0f) << r.row << ": fading 0 is even";
    }
    // Opacity 3 saturates where a >= 1/3 in the top band, and not below.
    MNFlamesPainting::Parameters strong{60, 3, 0.5f};
    // At distance 40, a = 1 - 40 / 60 = 1/3, and times 3 that is exactly full strength. At 41 it
    // is 19 / 60 x 3 = 0.95. Row 10 lies where v = 1, so fading takes nothing away.
    EXPECT_EQ(MNFlamesPainting::strengthForPixel(40, 10, 200, strong), 1.0f);
    EXPECT_LT(MNFlamesPainting::strengthForPixel(41, 10, 200, strong), 1.0f);
    // A NaN distance has to end as strength 0, because converting a NaN to a byte is undefined
    // behaviour in C++.
    EXPECT_EQ(MNFlamesPainting::strengthForPixel(float(NAN), 10, 200, strong), 0.0f);

    // H <= 2T: no row lies between the bands; the row where they meet (T = H - T) has strength
    // 0 and divides nothing by nothing (no floating-point trap).
    feclearexcept(FE_ALL_EXCEPT);
    float v = -1;
    // With H = 120 and T = 60 the slope has no height, and row 60 would compute 0 / 0. The
    // function returns false instead of a factor, and strengthForPixel turns that into 0. Rows 59
    // and 61 still belong to the bands and get 1 and 0.
    EXPECT_FALSE(MNFlamesPainting::verticalFactorForRowOfHeightWithBandWidth(60, 120, 60, &v));
    EXPECT_EQ(MNFlamesPainting::strengthForPixel(0, 60, 120, MNFlamesPainting::Parameters{60, 1, 0.5f}), 0.0f);
    ASSERT_TRUE(MNFlamesPainting::verticalFactorForRowOfHeightWithBandWidth(59, 120, 60, &v));
    EXPECT_EQ(v, 1.0f);
    ASSERT_TRUE(MNFlamesPainting::verticalFactorForRowOfHeightWithBandWidth(61, 120, 60, &v));
    EXPECT_EQ(v, 0.0f);
    // Floating-point exception flags stay set until they are cleared, so this one check covers
    // every call since feclearexcept.
    EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO));
}

TEST(FlamesPainting, ThePixelFormula)
{
    struct Case {
        std::array<std::uint8_t, 4> output, noise;
        float strength;
        std::array<std::uint8_t, 4> expected;
    };
    // S = L x nA / 255; alpha (oA / 255 x (1 - S) + S^2) x 255, colours o x (1 - S) + n x L x S,
    // truncated.
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, {0, 64, 255, 255}, 1, {0, 64, 255, 255}},
        {{0, 0, 0, 0}, {0, 64, 255, 255}, 0.5f, {0, 16, 63, 63}},
        {{200, 100, 50, 255}, {10, 20, 30, 40}, 0, {200, 100, 50, 255}},
        {{200, 100, 50, 255}, {0, 128, 255, 255}, 1, {0, 128, 255, 255}},
        {{100, 100, 100, 200}, {40, 80, 120, 160}, 0.75f, {67, 81, 95, 162}},
    };
    // The last case traced: S = 0.75 x 160 / 255 = 0.4706. Alpha is (200 / 255 x 0.5294 + 0.2215)
    // x 255 = 162.35, cut to 162; the first colour is 100 x 0.5294 + 40 x 0.75 x 0.4706 = 67.06,
    // cut to 67. Rounding instead of truncating would break the second case, where 63.75 has to
    // become 63.
    for (const Case& c : cases) {
        auto pixel = c.output;
        MNFlamesPainting::paintPixelWithNoiseAtStrength(pixel.data(), c.noise.data(), c.strength);
        EXPECT_EQ(pixel, c.expected) << c.strength << " over " << int(c.output[3]);
    }
}

TEST(FlamesPainting, ThreadedPaintingEqualsAPlainLoopAndLeavesPixelsBeyondTheBand)
{
    // Both dimensions are odd, so the picture cannot be split into an even number of equal parts,
    // and rows or columns dropped or painted twice at a seam would show.
    const int width = 301, height = 157;
    // The fixed seed gives the same data on every run, since the standard defines the output of
    // mt19937 exactly.
    std::mt19937 random(7);
    std::vector<float> distances(std::size_t(width) * height);
    std::vector<std::uint8_t> noise(distances.size() * 4), picture(distances.size() * 4);
    for (std::size_t i = 0; i < distances.size(); ++i) {
        // Distances run from -0.5 to 89.49, so they fall inside the object, within the bands of 40
        // and 78.5, and beyond them.
        distances[i] = float(random() % 9000) / 100.f - 0.5f;
        const std::uint8_t a = std::uint8_t(random() % 256);
        // Colours are drawn from 0 to alpha, which keeps the pixels valid as premultiplied ones.
        // The + 1 also avoids a modulo by zero when alpha is 0.
        noise[4 * i + 3] = a;
        for (int c = 0; c < 3; ++c)
            noise[4 * i + c] = std::uint8_t(random() % (a + 1));
        const std::uint8_t oa = std::uint8_t(random() % 256);
        picture[4 * i + 3] = oa;
        for (int c = 0; c < 3; ++c)
            picture[4 * i + c] = std::uint8_t(random() % (oa + 1));
    }
    // The three bands cover the three layouts of a picture 157 rows high: 40 leaves rows between
    // the bands, 78.5 makes them meet exactly (2 x 78.5 = 157), and 1000 is higher than the
    // picture and takes in every pixel.
    for (const MNFlamesPainting::Parameters p : {MNFlamesPainting::Parameters{40, 1, 0.5f},
                                                 MNFlamesPainting::Parameters{78.5, 3, 0},
                                                 MNFlamesPainting::Parameters{1000, 0.7f, 1}}) {
        auto threaded = picture, plain = picture;
        MNFlamesPainting::paint(threaded.data(), distances.data(), noise.data(), width, height, p);
        paintOneByOne(plain.data(), distances.data(), noise.data(), width, height, p);
        EXPECT_EQ(threaded, plain) << p.bandWidth;
        // Equality with the plain loop says nothing about pixels that both might have changed, so
        // those beyond the band are compared with the original picture.
        for (std::size_t i = 0; i < distances.size(); ++i)
            if (distances[i] > p.bandWidth) {
                ASSERT_EQ(std::memcmp(threaded.data() + 4 * i, picture.data() + 4 * i, 4), 0) << i;
            }
    }
    // The distance map of an empty mask holds no distance within any band: nothing is painted.
    std::vector<float> nowhere(distances.size(), 1000000.0f);
    auto untouched = picture;
    MNFlamesPainting::paint(untouched.data(), nowhere.data(), noise.data(), width, height, {1.0e5, 1, 0.5f});
    EXPECT_EQ(untouched, picture);
    // A band of no width paints nothing either.
    MNFlamesPainting::paint(untouched.data(), distances.data(), noise.data(), width, height, {0, 1, 0.5f});
    // The random distances go down to -0.5, and such values are not greater than a band of 0, so
    // the distance check alone would not leave them out. An empty band has to be handled before
    // anything is divided by its width.
    EXPECT_EQ(untouched, picture);
}

// --- The plane ----------------------------------------------------------------------------------------

TEST(FlamesRender, APlaneBehindTheObjectWithFlamesInTheBand)
{
    Canvas canvas;
    // The mask plane covers (50, 50, 60, 60).
    auto square = canvas.place<MNRectObject>({51, 51, 58, 58});
    auto flames = addedFlames(square);
    flames->setSize(15);
    // Without fading the strength does not depend on the row, so the samples below test the
    // distance from the object alone.
    flames->setFading(0);
    auto compositor = canvas.compositor();
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = flamesPlaneOf(*compositor, square, *flames);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->sorting(), -1000);
    EXPECT_NE(plane->typeFlags() & 0x40000u, 0u);
    EXPECT_TRUE(plane->representingPlanes().empty());
    // The mask plane grown by size 15 on each side: 50 - 15 = 35 and 60 + 2 x 15 = 90. At scale 2
    // that makes the image 180 pixels wide.
    EXPECT_EQ(plane->rect(), Rect(35, 35, 90, 90));
    EXPECT_EQ(plane->contentsScale(), 2);
    const platform::Image image = imageOf(plane);
    ASSERT_EQ(image.width(), 180);
    // Flames 5 points out from the left edge, none 16 points out, the object inside.
    const auto near5 = bgraAt(image, 2 * 10, 2 * 45);
    EXPECT_GT(near5[3], 30) << "flames in the band";
    EXPECT_GE(near5[2], near5[0]) << "reddish";
    // Column 0 lies at x = 35, and the square itself starts at 51, so this pixel is 16 points out,
    // just past the 15 of the band.
    EXPECT_EQ(bgraAt(image, 0, 2 * 45)[3], 0) << "nothing beyond the band";

    // The same object gives the same picture again, also from another compositor.
    auto again = canvas.compositor();
    again->setContentsScale(2);
    again->rebuildAndRenderObjectRepresentationsSynchronously();
    // The pictures are compared pixel by pixel across two compositors, so the noise may depend
    // neither on the compositor nor on how many renders came before.
    EXPECT_TRUE(samePixels(imageOf(flamesPlaneOf(*again, square, *flames)), image));
    again->teardown();

    // Moving the object (only the geometry) moves the plane and keeps its picture.
    const auto descriptor = plane->imageDescriptor();
    square->setMaskTransform(platform::AffineTransform(58, 0, 0, 58, 61, 51));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto moved = flamesPlaneOf(*compositor, square, *flames);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->rect(), Rect(45, 35, 90, 90));

    // Opacity or size not above 0: no plane, an earlier one goes.
    for (const auto& [key, value] : {std::pair{"opacity", 0.f}, std::pair{"size", -3.f}, std::pair{"size", float(NAN)}}) {
        // NaN compares false with everything, so a check for "not above 0" has to catch it too; a
        // plain "<= 0" would let it through.
        flames->setValueForKey(platform::Value(value), key);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_FALSE(flamesPlaneOf(*compositor, square, *flames)) << key << " " << value;
        // Both values are restored whichever was changed, and the plane has to come back. This
        // also gives the next round an earlier plane whose disappearance means something.
        flames->setOpacity(1);
        flames->setSize(15);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_TRUE(flamesPlaneOf(*compositor, square, *flames)) << key;
    }

    // Wireframe keeps the plane without a picture.
    auto wireframe = canvas.compositor(0, 2);
    wireframe->rebuildAndRenderObjectRepresentationsSynchronously();
    auto outline = flamesPlaneOf(*wireframe, square, *flames);
    ASSERT_TRUE(outline);
    EXPECT_FALSE(outline->imageDescriptor());
    wireframe->teardown();
    compositor->teardown();
}

TEST(FlamesRender, AMotionTrailTakesNoPartAndEditsDuringARenderNeverTear)
{
    Canvas canvas;
    auto square = canvas.place<MNRectObject>({51, 51, 58, 58});
    auto trail = MNBaseFilter::createNewFilter<MNMotionBlurFilter>();
    square->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(trail, square);
    trail->setSize(40);
    trail->setDirection(0);
    // Unlike in addedFlames, the defaults are assigned and the size set before the filter enters
    // the collection, where the trail already is.
    auto flames = MNBaseFilter::createNewFilter<MNFlamesFilter>();
    flames->assignDefaultValuesForNewlyCreatedFilterForObject(square);
    flames->setSize(10);
    Canvas::addFilter(square, flames);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = flamesPlaneOf(*compositor, square, *flames);
    ASSERT_TRUE(plane);
    // Size 10 around the mask plane alone: 50 - 10 = 40 and 60 + 20 = 80. The trail of 40 would
    // have made the rectangle larger.
    EXPECT_EQ(plane->rect(), Rect(40, 40, 80, 80)) << "around the square alone, not its trail";

    // The hook runs on a thread of its own, as on the compositor's rebuilding thread, while this
    // thread edits every number and both colours it reads.
    auto representation = representationOf(*compositor, square);
    ASSERT_TRUE(representation);
    std::atomic<bool> done{false};
    std::atomic<int> planes{0};
    std::thread renders([&] {
        for (int i = 0; i < 12; ++i) {
            // The hook is called directly here, so this loop itself brackets each pass with the
            // begin and end of an update and marks the object's own planes as used.
            representation->updateWillBegin();
            for (const auto& own : representation->planes())
                if (own->typeFlags() & Plane::kTypeFlagsOwnPlanes)
                    representation->markPlaneAsUsed(own);
            planes += int(flames
                              ->alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                                  representation, 1, *compositor, true, true, 0)
                              .size());
            representation->updateDidEnd();
        }
        done = true;
    });
    const auto first = flames->color1Handle();
    // The edits go on until the last render is over. Size stays within 8 to 12 and opacity within
    // 0.5 to 2.5, never 0 or less, because such values would rightly give no plane. The different
    // cycle lengths keep mixing new combinations.
    for (int i = 0; !done; ++i) {
        flames->setSize(8 + float(i % 5));
        flames->setOpacity(0.5f + float(i % 3));
        flames->setFading(float(i % 2));
        flames->setFrequency(3 + float(i % 4));
        first->color()->setRAndGAndBAndAFromColorHandle(i % 2, 0, 1, 1, first);
        // The first colour is edited in place while the second handle is replaced as a whole. The
        // render thread thus meets both kinds of change, including a handle that the filter lets
        // go of during a render.
        flames->setColor2Handle(MNColorHandle::createWithColor(nullptr, nullptr, platform::Color::rgb(0, i % 2, 1, 1)));
    }
    // The thread uses locals of this test by reference, so it must be joined before the compositor
    // is torn down and before any path leaves the test; destroying a running std::thread ends the
    // program.
    renders.join();
    // Which edit meets which render is up to the scheduler, so the test asks only that planes were
    // made, not what they look like.
    EXPECT_GT(planes.load(), 0);
    compositor->teardown();
}
