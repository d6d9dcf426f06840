// The stored pattern archives (the fuzz target's seeds, and any input it found that once went
// wrong) read back and draw without harm. With MONDREL_WRITE_PATTERN_SEEDS set to a folder the
// seeds are written there first:
//
//   MONDREL_WRITE_PATTERN_SEEDS=tests/fixtures/patterns core_paint_tests --gtest_filter='PatternArchiveSeeds*'

#include "tests/support/SourceTree.h"

#include "core/paint/MNBaseGeneratedPattern.h"
#include "core/paint/MNCheckerboardGeneratedPattern.h"
#include "core/paint/MNClipartGeneratedPattern.h"
#include "core/paint/MNEllipseGeneratedPattern.h"
#include "core/paint/MNGridGeneratedPattern.h"
#include "core/paint/MNLettersGeneratedPattern.h"
#include "core/paint/MNPattern.h"
#include "core/paint/MNPerlinNoiseGeneratedPattern.h"
#include "core/paint/MNRectsGeneratedPattern.h"
#include "core/paint/MNStarsGeneratedPattern.h"
#include "core/paint/MNStripesGeneratedPattern.h"
#include "core/paint/editor/MNGradientPerlinNoiseGeneratedPattern.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Puts random positions and stroked paths into one seed, so that the stored ellipse archive
// carries both settings.
std::shared_ptr<MNBaseGeneratedPattern> randomStrokedEllipses()
{
    auto ellipses = MNBaseGeneratedPattern::create<MNEllipseGeneratedPattern>();
    ellipses->setPositionsMode(MNBaseSpriteBasedGeneratedPattern::kPositionsModeRandom);
    ellipses->setPathMode(MNBaseSpriteBasedGeneratedPattern::kPathModeStroke);
    return ellipses;
}

void writeSeeds(const std::string& folder)
{
    // 6 x 5 pixels of 4 bytes each make 120 bytes. All are 200, so the alpha is 200 too and the
    // stored image is partly transparent.
    std::vector<std::uint8_t> pixels(6 * 5 * 4, 200);
    auto clipart = MNBaseGeneratedPattern::create<MNClipartGeneratedPattern>();
    clipart->setPathRef(platform::Path::fromEllipseInRect(platform::Rect(0, 0, 30, 12)));
    // Image patterns and generated patterns are held as platform::Object, the type they share, so
    // that one loop can archive both. The twelve entries match the minimum that the test below
    // expects to read.
    const std::vector<std::pair<std::string, std::shared_ptr<platform::Object>>> seeds = {
        {"preset.archive", MNPattern::defaultPattern()},
        {"pixels.archive", MNPattern::initWithPatternImage(platform::Image::createBGRAFromBytes(pixels.data(), 6, 5))},
        {"stripes.archive", MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>()},
        {"grid.archive", MNBaseGeneratedPattern::create<MNGridGeneratedPattern>()},
        {"checkerboard.archive", MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>()},
        {"stars.archive", MNBaseGeneratedPattern::create<MNStarsGeneratedPattern>()},
        {"rects.archive", MNBaseGeneratedPattern::create<MNRectsGeneratedPattern>()},
        {"ellipse.archive", randomStrokedEllipses()},
        {"letters.archive", MNBaseGeneratedPattern::create<MNLettersGeneratedPattern>()},
        {"clipart.archive", clipart},
        {"noise.archive", MNBaseGeneratedPattern::create<MNPerlinNoiseGeneratedPattern>()},
        {"gradient-noise.archive", MNBaseGeneratedPattern::create<MNGradientPerlinNoiseGeneratedPattern>()},
    };
    std::filesystem::create_directories(folder);
    for (const auto& [name, object] : seeds) {
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(object));
        // A failed ASSERT leaves only this function, not the test that called it: the remaining
        // seeds are not written, but the stored archives are still read. The failure is reported
        // all the same.
        ASSERT_TRUE(bytes) << name;
        ASSERT_TRUE(platform::FileSystem::writeFile(folder + "/" + name, *bytes)) << name;
    }
}

} // namespace

TEST(PatternArchiveSeeds, EveryStoredArchiveReadsAndDraws)
{
    // Writing comes first, so that new seeds are read in the same run when the variable names the
    // fixtures folder. The variable does not change where the archives are read from.
    if (const char* folder = std::getenv("MONDREL_WRITE_PATTERN_SEEDS"))
        writeSeeds(folder);
    const std::string folder = std::string(MONDREL_FIXTURES_DIR) + "/patterns";
    int read = 0;
    // The directory iterator gives its entries in no fixed order, so nothing below may depend on
    // which archive comes first.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        auto bytes = platform::FileSystem::readFile(entry.path().string());
        ASSERT_TRUE(bytes) << entry.path();
        auto value = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNPattern", "MNBaseGeneratedPattern"});
        if (!value)
            continue; // a damaged input must only fail cleanly
        // Each archive gets a new bitmap, so no drawing starts with state left by the one before.
        auto context = platform::GraphicsContext::createBitmap(platform::Size(32, 32));
        if (auto pattern = value->objectAs<MNPattern>()) {
            pattern->drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(
                platform::Rect(0, 0, 32, 32), *context, 0.5, 0.5, platform::Size(1, 1), {});
            ++read;
        } else if (auto generated = value->objectAs<MNBaseGeneratedPattern>()) {
            // The two kinds are drawn through different calls. Only the generated kind is torn
            // down here, after its drawing.
            MNGeneratedPatternRenderContext render;
            generated->alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
                *context, {}, 1, platform::Rect(0, 0, 32, 32), platform::Rect(0, 0, 32, 32), render);
            generated->teardown();
            ++read;
        }
    }
    // Damaged inputs are skipped and not counted, so this minimum is what notices when good seeds
    // stop reading. It has to follow the number of entries in writeSeeds.
    EXPECT_GE(read, 12);
}
