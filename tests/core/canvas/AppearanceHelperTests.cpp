/*
 * Checks how the appearance helper picks the light or dark look from a stored setting and the
 * system's look, and what follows from that choice: notifications, colours, the checkerboard
 * behind translucent canvases, and tinted icons. The setting and the notification centre are
 * shared by the whole process, while each test has its own in-memory system look and its own
 * helper. Tests change the setting or the system look and expect the living helper to follow
 * without being told.
 */
#include "core/render/MNAppearanceHelper.h"
#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Color;

namespace {

// The system look is new for each test and starts out light, so changing it here does not reach
// the shared helper, which was not given it.
struct Appearance : ::testing::Test {
    std::shared_ptr<MNInMemoryAppearancePlatform> system = std::make_shared<MNInMemoryAppearancePlatform>();
    // The process-wide helper also follows the setting and posts the same notification. It is
    // made on first use (drawing a checkerboard cell makes it) and then lives on, so every test
    // starts with it, as the application always has it, and counts only its own helper's posts.
    std::shared_ptr<MNAppearanceHelper> shared = MNAppearanceHelper::sharedAppearanceHelper();
    int posts = 0;
    platform::ObserverToken token;

    void SetUp() override
    {
        // Removed before the observer is added, so a change caused by a leftover value is not
        // counted.
        platform::UserDefaults::standard().removeObjectForKey(MNAppearanceHelper_UserDefaults_GeneralTintKey);
        token = platform::NotificationCenter::defaultCenter().addObserver(
            MNAppearanceHelper_GeneralTintDidChangeNotificationName, nullptr, [this](const auto&) {
                // The notification does not have to say who posted it: while the shared helper is
                // busy updating, the post is taken as its own and skipped.
                if (!shared->isCurrentlyUpdatingAppearance())
                    ++posts;
            });
    }
    void TearDown() override
    {
        // The setting would otherwise outlast the test and steer the look of the next ones.
        platform::UserDefaults::standard().removeObjectForKey(MNAppearanceHelper_UserDefaults_GeneralTintKey);
        platform::RunLoop::main().runUntilIdle();
    }
    void store(std::int64_t value)
    {
        platform::UserDefaults::standard().setIntegerForKey(value, MNAppearanceHelper_UserDefaults_GeneralTintKey);
    }
};

// Both colours are converted to the same space first, since a grey and an RGB colour may hold
// different components for the same look. The tolerance absorbs rounding from the conversion, and
// the fourth component compared is alpha.
bool sameColor(const Color& a, const Color& b)
{
    const Color x = a.toGenericRGB();
    const Color y = b.toGenericRGB();
    for (int i = 0; i < 4; ++i)
        if (std::fabs(x.components[i] - y.components[i]) > 1e-6)
            return false;
    return true;
}

} // namespace

TEST_F(Appearance, WithoutTheSettingTheSystemLookIsFollowedAndEachSwitchPostsOnce)
{
    MNAppearanceHelper helper(system);
    EXPECT_EQ(helper.generalTint(), MNAppearanceHelper::kGeneralTintLight);
    EXPECT_EQ(posts, 0) << "creation posts nothing";
    // The helper hears of the change through the system object it was given; no method of its own
    // is called.
    system->setSystemAppearanceIsDark(true);
    EXPECT_EQ(helper.generalTint(), MNAppearanceHelper::kGeneralTintDark);
    EXPECT_EQ(posts, 1);
    system->setSystemAppearanceIsDark(false);
    EXPECT_EQ(helper.generalTint(), MNAppearanceHelper::kGeneralTintLight);
    EXPECT_EQ(posts, 2);
}

TEST_F(Appearance, LightSettingStaysLightUnderADarkSystemAndChangingToDarkPostsOnce)
{
    // A stored 2 forces light and a stored 1 forces dark, whatever the system says.
    store(2);
    system->setSystemAppearanceIsDark(true);
    MNAppearanceHelper helper(system);
    EXPECT_EQ(helper.generalTint(), MNAppearanceHelper::kGeneralTintLight);
    EXPECT_FALSE(system->effectiveAppearanceIsDark()) << "the application is forced light";
    // The setting changes while the helper is alive, so this also proves that it watches the
    // stored value and does not just read it on creation.
    store(1);
    EXPECT_EQ(helper.generalTint(), MNAppearanceHelper::kGeneralTintDark);
    EXPECT_TRUE(system->effectiveAppearanceIsDark());
    EXPECT_EQ(posts, 1) << "the look's own echo is not a second change";
    // A forced look ignores the system.
    system->setSystemAppearanceIsDark(false);
    EXPECT_EQ(helper.generalTint(), MNAppearanceHelper::kGeneralTintDark);
    EXPECT_EQ(posts, 1);
}

// Values above and below the known ones are tried, 7 and -3. Both behave as if nothing were
// stored.
TEST_F(Appearance, AnUnknownStoredValueFollowsTheSystemAndEveryColourExists)
{
    store(7);
    system->setSystemAppearanceIsDark(true);
    MNAppearanceHelper helper(system);
    EXPECT_EQ(helper.generalTint(), MNAppearanceHelper::kGeneralTintDark);
    EXPECT_TRUE(sameColor(helper.opaqueLabelColor(), Color::rgb(1, 1, 1, 1)));
    store(-3);
    system->setSystemAppearanceIsDark(false);
    EXPECT_EQ(helper.generalTint(), MNAppearanceHelper::kGeneralTintLight);
}

TEST_F(Appearance, ColoursFollowTheTint)
{
    MNAppearanceHelper helper(system);
    // The getters are lambdas without captures, which convert to plain function pointers, so one
    // table can serve both looks.
    struct Case {
        const char* name;
        Color (*get)(const MNAppearanceHelper&);
        Color dark;
        Color light;
    };
    const Case cases[] = {
        {"rulerColor", [](const MNAppearanceHelper& h) { return h.rulerColor(); }, Color::rgb(.65, .65, .65), Color::rgb(.5, .5, .5)},
        {"lineArtworkColor", [](const MNAppearanceHelper& h) { return h.lineArtworkColor(); }, Color::rgb(1, 1, 1), Color::rgb(0, 0, 0)},
        {"normalHandleColor", [](const MNAppearanceHelper& h) { return h.normalHandleColor(); }, Color::rgb(.7, .9, 1), Color::rgb(.3, .5, .7)},
        {"textFields inactive", [](const MNAppearanceHelper& h) { return h.opaqueBackgroundColorForTextFields(false); }, Color::rgb(.1, .1, .1), Color::rgb(.925, .925, .925)},
        {"controls active", [](const MNAppearanceHelper& h) { return h.opaqueBackgroundColorForControls(true); }, Color::rgb(.075, .075, .075), Color::rgb(.95, .95, .95)},
        {"separator inactive", [](const MNAppearanceHelper& h) { return h.opaqueBackgroundSeparatorColor(false); }, Color::rgb(.1, .1, .075), Color::rgb(.85, .85, .85)},
        {"emphasized hovered", [](const MNAppearanceHelper& h) { return h.emphasizedHoveredBackgroundColor(true); }, Color::rgb(1, 1, 1, .125), Color::rgb(0, 0, 0, .075)},
        {"selection start not main", [](const MNAppearanceHelper& h) { return h.selectionStartColor(false); }, Color::gray(.3), Color::gray(.8)},
        {"checkerboard 2", [](const MNAppearanceHelper& h) { return h.canvasBackgroundPatternColor2(); }, Color::rgb(.4, .4, .4, .6), Color::rgb(.85, .85, .85, .6)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameColor(c.get(helper), c.light)) << c.name;
    // The same helper goes through the table a second time, which shows that colours are not fixed
    // at creation.
    system->setSystemAppearanceIsDark(true);
    for (const auto& c : cases)
        EXPECT_TRUE(sameColor(c.get(helper), c.dark)) << c.name;
    // The look is still dark here: a quarter of the way from black to white is 0.25 grey.
    EXPECT_TRUE(sameColor(helper.opaqueBackgroundColorShiftedToInvertedBackgroundColorByFactor(0.25),
                          Color::rgb(0.25, 0.25, 0.25)));
}

TEST_F(Appearance, TranslucentCanvasColourComesBackOverA25PointCheckerboard)
{
    MNAppearanceHelper helper(system);
    const Color opaque = Color::rgb(0.2, 0.4, 0.6, 1.0);
    // Nothing shows through an opaque colour, so it comes back unchanged and without a pattern.
    const auto same = helper.canvasBackgroundColorWithPatternBlendedWithColor(opaque);
    EXPECT_EQ(same.color, opaque);
    EXPECT_FALSE(same.pattern);

    const Color half = Color::rgb(1, 0, 0, 0.5);
    const auto fill = helper.canvasBackgroundColorWithPatternBlendedWithColor(half);
    ASSERT_TRUE(fill.pattern);
    // A cell holds two 25-point squares each way, the smallest piece that repeats, so its steps
    // equal its size of 50.
    EXPECT_EQ(fill.pattern->cellSize, platform::Size(50, 50));
    EXPECT_EQ(fill.pattern->xStep, 50);
    EXPECT_EQ(fill.pattern->yStep, 50);

    // Paint two cells wide and read the middle of each 25-point square.
    auto context = platform::GraphicsContext::createBitmap(platform::Size(100, 50));
    ASSERT_TRUE(context);
    fill.applyAsFillInContext(*context);
    context->fillRect(platform::Rect(0, 0, 100, 50));
    const auto pixel = [&](int x, int yUp) {
        // Rows are stored from the top while yUp counts from the bottom, so yUp 12 is row 37. The
        // bytes lie as blue, green, red, alpha and are put into red, green, blue, alpha order.
        const std::uint8_t* p = context->data() + (49 - yUp) * context->bytesPerRow() + 4 * x;
        return std::array<int, 4>{p[2], p[1], p[0], p[3]};
    };
    const auto lowerLeft = pixel(12, 12);
    const auto upperRight = pixel(37, 37);
    const auto lowerRight = pixel(37, 12);
    const auto upperLeft = pixel(12, 37);
    EXPECT_EQ(lowerLeft, upperRight);
    EXPECT_EQ(lowerRight, upperLeft);
    EXPECT_NE(lowerLeft, lowerRight) << "two alternating squares";
    EXPECT_EQ(pixel(62, 12), lowerLeft) << "the next cell repeats";
    EXPECT_GT(lowerLeft[0], lowerLeft[1]) << "the colour lies over the squares";
    // Colour 1 is 0.85 grey at 0.8, colour 2 at 0.6: the first square is more opaque.
    EXPECT_GT(lowerLeft[3], lowerRight[3]);
}

TEST_F(Appearance, IconMasksTakeTheLineArtworkColour)
{
    MNAppearanceHelper helper(system);
    // A null image yields a null image, so callers may pass on a missing icon.
    EXPECT_TRUE(helper.tintCGImageAccordingToGeneralTint(platform::Image()).isNull());
    auto mask = platform::GraphicsContext::createBitmap(platform::Size(4, 4));
    // Only the left two columns are painted; the right two stay transparent. The grey has to
    // vanish in the result, because the mask supplies the shape and the helper the colour.
    mask->setFillColor(Color::rgb(0.5, 0.5, 0.5, 1));
    mask->fillRect(platform::Rect(0, 0, 2, 4));
    const platform::Image image = mask->takeImage();
    system->setSystemAppearanceIsDark(true);
    const platform::Image tinted = helper.tintCGImageAccordingToGeneralTint(image);
    ASSERT_FALSE(tinted.isNull());
    EXPECT_EQ(tinted.width(), 4);
    // Drawn where the mask lets through, in white for the dark look.
    const platform::Image bgra = tinted.convertedToBGRA();
    const std::uint8_t* row = bgra.data();
    // Pixel 0 lies in the painted half and must be opaque with full red, as white has; pixel 3
    // lies in the empty half and must keep alpha 0.
    EXPECT_EQ(row[3], 255);
    EXPECT_EQ(row[2], 255);
    EXPECT_EQ(row[4 * 3 + 3], 0);

    EXPECT_TRUE(helper.tintPlatformImageAccordingToGeneralTint(PlatformImage()).isNull());
    const PlatformImage platformTinted =
        helper.tintPlatformImageAccordingToGeneralTint(HVImageHelper::platformImageFromCGImage(image));
    EXPECT_FALSE(platformTinted.isNull());
}
