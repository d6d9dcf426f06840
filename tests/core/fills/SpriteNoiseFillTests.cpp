// The sprite and noise kinds in the generated-pattern fill: a document holding every kind (each
// sprite kind on a grid and at random, filled and stroked, and blurred; both noise kinds) draws
// the same through both context families and again after reopening, and the picture is written
// for a look (mondrel-sprite-noise-fills.png); a pattern of a kind this build lacks reads as
// no pattern while the rest of the document opens, marked damaged.

#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGeneratedPatternFilter.h"
#include "core/model/MNDocument.h"
#include "core/paint/MNClipartGeneratedPattern.h"
#include "core/paint/MNEllipseGeneratedPattern.h"
#include "core/paint/MNLettersGeneratedPattern.h"
#include "core/paint/MNPerlinNoiseGeneratedPattern.h"
#include "core/paint/MNRectsGeneratedPattern.h"
#include "core/paint/MNStarsGeneratedPattern.h"
#include "core/paint/MNStripesGeneratedPattern.h"
#include "core/paint/editor/MNGradientPerlinNoiseGeneratedPattern.h"

#include "platform/foundation/ClassBuilder.h"
#include "tests/support/TestOutput.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace filltest;
using platform::Rect;
using platform::Size;

namespace {

using Sprites = MNBaseSpriteBasedGeneratedPattern;

// The sheet is a grid of 110-unit cells. Each cell holds a 100-unit shape, and the 10 added to
// both canvas sides and to each origin leaves an even margin, so the canvas is 5 * 110 + 10 = 560
// by 6 * 110 + 10 = 670. buildScene and the first test both compute positions from these three
// values, so changing one moves the shapes and the sampled pixels together.
constexpr int kColumns = 5;
constexpr int kRows = 6;
constexpr double kCell = 110;

// An arrow pointing right, for the clipart kind.
platform::Path arrow()
{
    // Seven corners, with close() adding the last edge back to the start. The shaft spans y 0 to
    // 40 and the head y -20 to 60, so the outline dips below zero and its bounds do not start at
    // the origin.
    platform::MutablePath path;
    const platform::Point points[] = {{0, 0}, {60, 0}, {60, -20}, {100, 20}, {60, 60}, {60, 40}, {0, 40}};
    path.addLines(points, 7);
    path.close();
    return path.path();
}

// Rows from the top: stars, rounded squares, circles, letters, clipart, then the noise kinds.
// Columns: grid filled, grid stroked, random filled, random stroked, grid blurred.
void buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(Size(kColumns * kCell + 10, kRows * kCell + 10));
    // Puts one ellipse carrying the given pattern at a column and row. Row 0 gets the largest y:
    // 10 + 5 * 110 = 560, while row 5 sits at y 10. The pattern is set last, after the filter has
    // joined the object, so it is the one left in place whatever adding the filter assigns.
    const auto cell = [&](int column, int row, const std::shared_ptr<MNBaseGeneratedPattern>& pattern) {
        auto object = std::make_shared<MNEllipseObject>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        const double x = 10 + column * kCell, y = 10 + (kRows - 1 - row) * kCell;
        object->setMaskTransform(platform::AffineTransform(100, 0, 0, 100, x, y));
        canvas->addObject(object);
        auto fill = MNBaseFilter::createNewFilter<MNFillWithGeneratedPatternFilter>();
        Canvas::addFilter(object, fill);
        fill->setGeneratedPattern(pattern);
    };
    // Factories rather than patterns, because every cell needs an instance of its own: a pattern
    // has one delegate, and the first test expects that to be the fill holding it. The position in
    // this list is the row number, so reordering it also changes which kind the special case for
    // row 3 below applies to.
    const std::vector<std::function<std::shared_ptr<Sprites>()>> kinds = {
        [] { return MNBaseGeneratedPattern::create<MNStarsGeneratedPattern>(); },
        [] { return MNBaseGeneratedPattern::create<MNRectsGeneratedPattern>(); },
        [] { return MNBaseGeneratedPattern::create<MNEllipseGeneratedPattern>(); },
        [] { return MNBaseGeneratedPattern::create<MNLettersGeneratedPattern>(); },
        [] {
            auto clipart = MNBaseGeneratedPattern::create<MNClipartGeneratedPattern>();
            clipart->setPathRef(arrow());
            return clipart;
        },
    };
    for (int row = 0; row < int(kinds.size()); ++row)
        for (int column = 0; column < kColumns; ++column) {
            auto pattern = kinds[std::size_t(row)]();
            pattern->setBlur(column == 4 ? 4 : 0);
            // Row 3 is the letters kind, which gets a smaller size than the other sprites.
            pattern->setSize(row == 3 ? 8 : 12);
            // Columns 2 and 3 are random and the other three use the grid. The reopened document
            // must give identical pixels, so random positions have to come out the same on every
            // drawing and survive archiving.
            pattern->setPositionsMode(column == 2 || column == 3 ? Sprites::kPositionsModeRandom : Sprites::kPositionsModeGrid);
            pattern->setCount(30);
            pattern->setPathMode(column == 1 || column == 3 ? Sprites::kPathModeStroke : Sprites::kPathModeFill);
            // Set for the filled columns too; only columns 1 and 3 choose the stroke mode.
            pattern->setStrokeLineWidth(12);
            cell(column, row, pattern);
        }
    // The noise row fills three of its five columns: plain Perlin noise, the same with three
    // bands, and the gradient kind. The scene therefore holds 25 + 3 = 28 objects.
    cell(0, 5, MNBaseGeneratedPattern::create<MNPerlinNoiseGeneratedPattern>());
    auto banded = MNBaseGeneratedPattern::create<MNPerlinNoiseGeneratedPattern>();
    banded->setBands(3);
    cell(1, 5, banded);
    cell(2, 5, MNBaseGeneratedPattern::create<MNGradientPerlinNoiseGeneratedPattern>());
}

// Draws the canvas at two pixels per unit with a compositor made for this one picture, and returns
// a null image when compositing yields nothing, which callers check with isNull(). The shared
// pointer keeps the composited image alive past teardown(), and the conversion to BGRA fixes the
// byte order that the pixel checks rely on.
platform::Image renderAtTwo(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family = 0)
{
    auto compositor = MNCompositor::create(canvas, nullptr, family);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(2);
    compositor->teardown();
    return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
}

// A stripes pattern under a name no build knows once the archive is edited.
class SoonUnknownPattern : public MNStripesGeneratedPattern {
public:
    // The function-local static registers the class once, on the first call, under a name spelled
    // differently from the C++ type. That registered name is the text the second test looks for in
    // the archive.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<SoonUnknownPattern>("MNTestOnlyGeneratedPattern", MNStripesGeneratedPattern::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    // Reports this class instead of the inherited stripes class, so the object is identified by
    // the test-only name.
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
};

// Overwrites each match in place without resizing the data, so both strings must have the same
// length; the two names used here are 26 characters each. The search resumes just after the bytes
// written, so a replacement is not scanned again.
void replaceAll(platform::ValueData& bytes, const std::string& from, const std::string& to)
{
    for (auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end()); at != bytes.end();
         at = std::search(at, bytes.end(), from.begin(), from.end()))
        at = std::copy(to.begin(), to.end(), at);
}

} // namespace

TEST(SpriteNoiseFillDocument, EveryKindDrawsAlikeInBothFamiliesAndReopensWithTheSamePixels)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image before = renderAtTwo(canvas);
    ASSERT_FALSE(before.isNull());
    writeForALook(before, mondrel::test::picturePath("mondrel-sprite-noise-fills.png"));
    // Every cell is painted at its centre.
    for (int row = 0; row < kRows - 1; ++row)
        for (int column = 0; column < kColumns; ++column) {
            // The same formula as in buildScene, plus 50 to reach the centre, times 2 for the
            // image scale. Row 0, column 0 gives x = 2 * (10 + 50) = 120 and y = 2 * (560 + 50) =
            // 1220. The noise row is left out of the loop because its last two columns are empty.
            const int x = int(2 * (10 + column * kCell + 50));
            const int y = int(2 * (10 + (kRows - 1 - row) * kCell + 50));
            EXPECT_EQ(bgraAt(before, x, y)[3], 255) << row << ", " << column;
        }
    const platform::Image accelerated = renderAtTwo(canvas, 1);
    ASSERT_FALSE(accelerated.isNull());
    // Two families may round and smooth edges differently, so a small mean difference is accepted
    // here. The reopened document is drawn by the same family as the first picture and has to
    // match it exactly.
    EXPECT_LT(meanByteDifference(before, accelerated), 2.0) << "both families agree";

    std::optional<platform::ValueData> bytes;
    // Also hands back the archived bytes, which are compared below with a second archive made from
    // the reopened document.
    auto reopened = reopenedDocument(document, &bytes);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(samePixels(renderAtTwo(reopened->primaryObjectsContainer()), before));
    std::vector<std::string> kinds;
    for (const auto& object : reopened->primaryObjectsContainer()->objects()) {
        auto fill = std::dynamic_pointer_cast<MNFillWithGeneratedPatternFilter>(object->filterCollection()->filters().back());
        ASSERT_TRUE(fill && fill->generatedPattern());
        // The delegate link has to be restored on reading, and has to point at the fill that was
        // read with the pattern.
        EXPECT_EQ(fill->generatedPattern()->delegate().get(), static_cast<MNGeneratedPatternDelegate*>(fill.get()));
        kinds.push_back(fill->generatedPattern()->objectClass().name());
    }
    std::sort(kinds.begin(), kinds.end());
    // unique() drops only neighbouring duplicates, hence the sort first. The 28 names shrink to
    // five sprite kinds and two noise kinds.
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    EXPECT_EQ(kinds.size(), 7u) << "all seven kinds";
    EXPECT_EQ(MNDocument::archiveDocument(reopened), bytes) << "written again byte for byte";
    reopened->teardown();
    document->teardown();
}

TEST(SpriteNoiseFillDocument, APatternOfAKindThisBuildLacksReadsAsNoneAndTheRestOpens)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(Size(100, 50));
    // Makes a 40 by 40 rectangle at y 5. The calls with 5 and 55 cover x 5 to 45 and 55 to 95, so
    // the two objects do not overlap and each can be judged by its own pixels.
    const auto place = [&](double x) {
        auto object = std::make_shared<MNRectObject>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        object->setMaskTransform(platform::AffineTransform(40, 0, 0, 40, x, 5));
        canvas->addObject(object);
        return object;
    };
    auto patterned = place(5);
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGeneratedPatternFilter>();
    Canvas::addFilter(patterned, fill);
    fill->setGeneratedPattern(MNBaseGeneratedPattern::create<SoonUnknownPattern>());
    auto red = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    Canvas::addFilter(place(55), red);
    red->setColor(platform::Color::rgb(1, 0, 0, 1));

    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    // Done on the finished archive, since the class stays registered in this process and would be
    // found again under its real name.
    replaceAll(*bytes, "MNTestOnlyGeneratedPattern", "MNTestGoneGeneratedPattern");
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    // Marked damaged, so that a save never writes the loss over the file, but read whole.
    EXPECT_TRUE(reopened->isDamaged());
    EXPECT_FALSE(reopened->readBrokePartWay());
    EXPECT_EQ(reopened->unknownPartsLeftOut(), std::vector<std::string>{"MNTestGoneGeneratedPattern"});
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    // Only the pattern is lost: its object and the fill filter that held it are still there, and
    // the patterned object still comes first.
    ASSERT_EQ(objects.size(), 2u);
    auto readFill = std::dynamic_pointer_cast<MNFillWithGeneratedPatternFilter>(objects[0]->filterCollection()->filters().back());
    ASSERT_TRUE(readFill);
    EXPECT_FALSE(readFill->generatedPattern());
    EXPECT_EQ(readFill->patternIndex(), -1);
    const platform::Image picture = renderAtTwo(reopened->primaryObjectsContainer());
    // Pixel (150, 50) at scale 2 is canvas point (75, 25), the centre of the second rectangle. The
    // bytes are in BGRA order, so opaque red reads 0, 0, 255, 255.
    EXPECT_TRUE(near(bgraAt(picture, 150, 50), {0, 0, 255, 255})) << "the other object is drawn";
    reopened->teardown();
    document->teardown();
}
