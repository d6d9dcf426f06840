// A picture of every gradient-painted effect at scale 2, in both drawing families, written for a
// person to look at (mondrel-gradient-effects.png): a word extruded in colour at 45
// degrees, a star with a gradient extrusion, a gradient shadow, a gradient glow, a picture
// recoloured by a linear and by a radial gradient, and a badge with a patterned ring. The same
// document saves and reopens equal, with the same pixels and the same bytes.

#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/fills/MNColorExtrudeFilter.h"
#include "core/filters/fills/MNColorReplaceGradientFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNGradientExtrudeFilter.h"
#include "core/filters/fills/MNGradientGlowFilter.h"
#include "core/filters/fills/MNGradientShadowFilter.h"
#include "core/filters/fills/MNPatternBorderFilter.h"
#include "core/filters/fills/MNRadialColorReplaceGradientFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNPattern.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/text/Font.h"
#include "tests/support/TestOutput.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace filltest;
using platform::Color;
using platform::Rect;

namespace {

platform::Image photo(int side)
{
    std::vector<std::uint8_t> bytes(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * side + x) * 4;
            // Light and shade: a bright disc on a darker ground, with black and white corners.
            const double dx = x - side / 2.0;
            const double dy = y - side / 2.0;
            const double light = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / side);
            std::uint8_t v = std::uint8_t(60 + 190 * light);
            if (x < side / 6 && y < side / 6)
                v = 0;
            if (x > side * 5 / 6 && y > side * 5 / 6)
                v = 255;
            p[0] = std::uint8_t(v * 0.8);
            p[1] = v;
            p[2] = std::uint8_t(v * 0.9);
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), side, side);
}

template <class Filter> std::shared_ptr<Filter> added(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<Filter>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

void fill(const std::shared_ptr<MNBaseObject>& object, Color color)
{
    added<MNFillWithColorFilter>(object)->setColor(color);
}

template <class T> std::shared_ptr<T> place(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    return object;
}

// The scene, 760 x 400 points.
void buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(platform::Size(760, 400));
    // Top row: a word extruded in colour at 45 degrees, a star with a gradient extrusion, a
    // shape with a gradient shadow and one with a gradient glow.
    auto word = MNTextObject::create(canvas);
    canvas->addObject(word);
    word->textContainer()->beginChanges();
    auto font = platform::Font::withName("NimbusSans-Bold", 70);
    word->textContainer()->setFont(font ? *font : platform::Font::defaultFont(70));
    word->textContainer()->setText(u"Depth");
    word->textContainer()->endChanges();
    word->setPosition(platform::Point(110, 300));
    fill(word, Color::rgb(1, 0.55, 0.1, 1));
    auto extrude = added<MNColorExtrudeFilter>(word);
    extrude->setXOffset(12);
    extrude->setYOffset(-12);
    extrude->setAngle(45);

    auto star = place<MNStarObject>(canvas, Rect(250, 230, 130, 130));
    fill(star, Color::rgb(0.95, 0.85, 0.2, 1));
    auto deep = added<MNGradientExtrudeFilter>(star);
    deep->setXOffset(16);
    deep->setYOffset(-20);
    deep->setInset(0.15f);

    auto shadowed = place<MNRectObject>(canvas, Rect(430, 250, 110, 100));
    fill(shadowed, Color::rgb(0.9, 0.92, 1, 1));
    auto shadow = added<MNGradientShadowFilter>(shadowed);
    shadow->setRadius(4);
    shadow->setXOffset(14);
    shadow->setYOffset(14);
    shadow->setOpacity(1);

    auto glowing = place<MNEllipseObject>(canvas, Rect(600, 250, 110, 110));
    fill(glowing, Color::rgb(0.15, 0.1, 0.3, 1));
    auto glow = added<MNGradientGlowFilter>(glowing);
    glow->setRadius(8);

    // Bottom row: a picture recoloured by the linear gradient, the same picture by the radial
    // one, and a badge with a patterned ring.
    auto linearPhoto = place<MNImageObject>(canvas, Rect(40, 40, 150, 150));
    linearPhoto->setImageRef(photo(96));
    linearPhoto->setMaskTransform(platform::AffineTransform(150, 0, 0, 150, 40, 40));
    added<MNColorReplaceGradientFilter>(linearPhoto);
    auto radialPhoto = place<MNImageObject>(canvas, Rect(230, 40, 150, 150));
    radialPhoto->setImageRef(photo(96));
    radialPhoto->setMaskTransform(platform::AffineTransform(150, 0, 0, 150, 230, 40));
    added<MNRadialColorReplaceGradientFilter>(radialPhoto)->setGradient(
        MNGradient::createWithStartAndEnd(1, 0.3f, 0.8f, 1, 0.1f, 0.3f, 1, 1));

    auto badge = place<MNEllipseObject>(canvas, Rect(470, 45, 140, 140));
    fill(badge, Color::rgb(0.1, 0.35, 0.6, 1));
    auto ring = added<MNPatternBorderFilter>(badge);
    ring->setPattern(MNPattern::defaultPattern());
    ring->setType(MNBaseBorderFilter::kTypeOuter);
    ring->setRadius(14);
    ring->setXStretch(0.5);
    ring->setYStretch(0.5);
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family, double scale = 2)
{
    return renderCanvas(canvas, family, scale);
}

// The keys whose values must come back from a document, per filter class.
std::vector<std::string> keysOf(const MNBaseFilter& filter)
{
    std::vector<std::string> keys{"enabled"};
    for (const auto& row : filter.propertyEditDictionaries())
        if (auto key = row.asDictionary()->find("ValueTargetKey"); key != row.asDictionary()->end())
            keys.push_back(key->second.stringValue());
    return keys;
}

} // namespace

TEST(GradientEffectsPicture, EveryEffectInBothFamiliesAtScaleTwo)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image cairo = render(canvas, 0);
    const platform::Image accelerated = render(canvas, 1);
    ASSERT_FALSE(cairo.isNull());
    ASSERT_FALSE(accelerated.isNull());
    ASSERT_EQ(cairo.width(), 1520);
    EXPECT_LT(meanByteDifference(cairo, accelerated), 3.0) << "the two families agree";

    // Spot checks at scale 2. The shadow right of its shape: dark blue above, lighter below.
    const auto shadowTop = bgraAt(cairo, 2 * 548, 2 * 330);
    const auto shadowBottom = bgraAt(cairo, 2 * 548, 2 * 250);
    EXPECT_GT(shadowTop[3], 150);
    EXPECT_GT(shadowBottom[1], shadowTop[1] + 20) << "greener towards the bottom";
    // The glow above its disc yellow, below it red.
    const auto above = bgraAt(cairo, 2 * 655, 2 * 364);
    const auto below = bgraAt(cairo, 2 * 655, 2 * 246);
    EXPECT_GT(above[3], 60);
    EXPECT_GT(above[1], below[1] + 30) << "yellow above, red below";
    // The recoloured picture: its black corner black, its middle coloured.
    EXPECT_TRUE(near(bgraAt(cairo, 2 * 45, 2 * 185), {0, 0, 0, 255}, 10)) << "black stays";
    const auto middle = bgraAt(cairo, 2 * 115, 2 * 150);
    EXPECT_GT(middle[2], middle[0] + 60) << "warm hues from the gradient";

    writeForALook(sheetOf({cairo, accelerated}, SheetLayout::SideBySide), mondrel::test::picturePath("mondrel-gradient-effects.png"));
    document->teardown();
}

TEST(GradientEffectsDocument, EveryEffectReopensEqualWithTheSamePixelsAndWritesTheSameBytes)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image before = render(canvas, 0);
    std::optional<platform::ValueData> bytes;
    auto reopened = reopenedDocument(document, &bytes);
    ASSERT_TRUE(reopened);
    auto readCanvas = reopened->primaryObjectsContainer();
    const auto& objects = canvas->objects();
    const auto& readObjects = readCanvas->objects();
    ASSERT_EQ(readObjects.size(), objects.size());
    int compared = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto written = objects[i]->filterCollection()->filters();
        const auto readFilters = readObjects[i]->filterCollection()->filters();
        ASSERT_EQ(readFilters.size(), written.size()) << i;
        for (std::size_t f = 0; f < written.size(); ++f) {
            ASSERT_EQ(&readFilters[f]->objectClass(), &written[f]->objectClass());
            for (const auto& key : keysOf(*written[f])) {
                if (key.find("olorHandle") != std::string::npos)
                    continue;
                EXPECT_EQ(readFilters[f]->valueForKey(key), written[f]->valueForKey(key))
                    << written[f]->displayNameKey() << " " << key;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 40);
    EXPECT_TRUE(samePixels(render(readCanvas, 0), before)) << "the same pixels";
    auto again = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes) << "every key is written back as it was read";
    reopened->teardown();
    document->teardown();
}

// Writes the seed of the document reader's fuzz target when MONDREL_WRITE_DOCUMENT_SEEDS names
// a folder.
TEST(GradientEffectsDocument, WriteTheSeedWhenAsked)
{
    writeDocumentSeedWhenAsked("gradient-effects.mondrel", buildScene);
}
