// A canvas of lit reliefs -- a word in gold, a star with inner and outer bevels, a plastic button
// with waves, a ring border moulded in chrome -- drawn at scale 2 with each material's sphere
// map beside it, in mondrel-reliefs.png for a person to look at; the same canvas saved,
// reopened and drawn again, pixel for pixel.

#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNInnerBevelFilter.h"
#include "core/filters/fills/MNOuterBevelFilter.h"
#include "core/filters/fills/MNShadedBorderFilter.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialFilter.h"
#include "core/helpers/HVNormalValue.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNColorHandle.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/text/Font.h"
#include "tests/support/TestOutput.h"

#include <cstring>

using namespace filltest;
using platform::Color;
using platform::Rect;

namespace {

// The filter joins the object through the collection call that also assigns its default values, so
// callers apply their own settings to the returned filter afterwards. Set before this call, a
// radius or colour could be overwritten by those defaults.
template <class Filter> std::shared_ptr<Filter> added(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<Filter>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

// The mask transform scales by the frame's size and then moves to its origin, so the unit square
// lands on the frame: for Rect(300, 160, 130, 130) the point (1, 1) goes to (430, 290). The object
// is initialised with its canvas before it is added to it.
template <class T> std::shared_ptr<T> place(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    return object;
}

void setLight(const std::shared_ptr<MNShadedMaterialLight>& light, float x, float y, float z, Color color, float brightness,
              float focus)
{
    light->setNormal(HVNormalValue::create(x, y, z));
    // The colour goes into the handle the light already has; the handle itself is not replaced.
    light->colorHandle()->setNewOrEqualColorWithRAndGAndBAndA(color.components[0], color.components[1], color.components[2],
                                                             color.components[3]);
    light->setBrightness(brightness);
    light->setFocus(focus);
}

// A material of the background and lights (direction, colour, brightness, focus).
struct LightSpec {
    float x, y, z;
    Color color;
    float brightness, focus;
};

// Lights are added only until there are as many as specs, and none are taken away. A material that
// starts with more lights than specs keeps the extra ones unchanged, which would break the count
// of two that the reopening test expects.
void shape(const std::shared_ptr<MNShadedMaterial>& material, Color background, const std::vector<LightSpec>& lights)
{
    material->setBackgroundColor(background);
    while (material->lights().size() < lights.size())
        material->addLight(MNShadedMaterialLight::create(material));
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const auto& l = lights[i];
        setLight(material->lights()[i], l.x, l.y, l.z, l.color, l.brightness, l.focus);
    }
}

struct Scene {
    // Filled in the order gold, plastic, chrome, which is also the order in which the picture
    // stacks the sphere maps.
    std::vector<std::shared_ptr<MNShadedMaterial>> materials;
};

// 760 x 300 points: the word, the star, the button, the ring.
Scene buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    Scene scene;
    canvas->setSize(platform::Size(760, 300));
    // The background covers the whole canvas. Its blue (0.95) is slightly above its red (0.93), so
    // it can never pass for a warm pixel when the gold is counted.
    auto background = place<MNRectObject>(canvas, Rect(0, 0, 760, 300));
    added<MNFillWithColorFilter>(background)->setColor(Color::rgb(0.93, 0.93, 0.95, 1));

    // Gold lettering: a warm two-light material on a dark brown ground.
    auto word = MNTextObject::create(canvas);
    canvas->addObject(word);
    // Font and text are set inside one pair of begin and end calls, so that the container takes
    // them as one change.
    word->textContainer()->beginChanges();
    auto font = platform::Font::withName("NimbusSans-Bold", 96);
    // Without the named font the default one is used at the same size, so the word is still drawn
    // on a machine that lacks it.
    word->textContainer()->setFont(font ? *font : platform::Font::defaultFont(96));
    word->textContainer()->setText(u"Gold");
    word->textContainer()->endChanges();
    // The warm-pixel count scans x 20 to 250 and y 170 to 280 of the canvas, a window around this
    // position. Move the word and that window has to move with it.
    word->setPosition(platform::Point(130, 225));
    auto gold = added<MNShadedMaterialFilter>(word);
    shape(gold->shadedMaterial(), Color::rgb(0.35, 0.2, 0.02, 1),
          {{-0.6f, -0.55f, 0.6f, Color::rgb(1, 0.86, 0.45, 1), 1.1f, 0.45f},
           {0.55f, 0.5f, 0.5f, Color::rgb(0.95, 0.6, 0.1, 1), 0.7f, 0.3f}});
    gold->setRadius(0.8f);
    scene.materials.push_back(gold->shadedMaterial());

    // A star with both bevels.
    auto star = place<MNStarObject>(canvas, Rect(300, 160, 130, 130));
    // The star carries a plain fill and two bevels, and has no shaded material to hand to the
    // scene; its bevels make up two of the five reliefs counted after reopening.
    added<MNFillWithColorFilter>(star)->setColor(Color::rgb(0.85, 0.2, 0.2, 1));
    added<MNInnerBevelFilter>(star)->setRadius(0.6f);
    added<MNOuterBevelFilter>(star)->setRadius(0.3f);

    // A plastic button with waves: blue ground, a sharp white highlight, a soft blue fill light.
    auto button = place<MNRectObject>(canvas, Rect(470, 175, 250, 100));
    auto plastic = added<MNShadedMaterialFilter>(button);
    shape(plastic->shadedMaterial(), Color::rgb(0.05, 0.2, 0.55, 1),
          {{-0.4f, -0.6f, 0.7f, Color::rgb(1, 1, 1, 1), 1, 4}, {0.3f, 0.5f, 0.8f, Color::rgb(0.3, 0.55, 1, 1), 0.8f, 0.3f}});
    plastic->setRadius(0.5f);
    plastic->setSurface(MNShadedMaterialFilter::kSurfaceWaves);
    plastic->setSurfaceStrength(0.35f);
    plastic->setSurfaceSize(2);
    scene.materials.push_back(plastic->shadedMaterial());

    // A chrome ring round a disc.
    auto disc = place<MNEllipseObject>(canvas, Rect(60, 30, 110, 110));
    added<MNFillWithColorFilter>(disc)->setColor(Color::rgb(0.1, 0.45, 0.3, 1));
    auto ring = added<MNShadedBorderFilter>(disc);
    ring->setType(MNBaseBorderFilter::kTypeOuter);
    ring->setRadius(14);
    shape(ring->shadedMaterial(), Color::rgb(0.25, 0.27, 0.3, 1),
          {{-0.5f, -0.6f, 0.6f, Color::rgb(1, 1, 1, 1), 1.2f, 1.2f}, {0.6f, 0.4f, 0.3f, Color::rgb(0.6, 0.75, 1, 1), 0.8f, 0.5f}});
    scene.materials.push_back(ring->shadedMaterial());
    return scene;
}

// The default scale of 2 turns the 760 point canvas into 1520 pixels. The reopening test passes 1
// instead, since it only compares two drawings of equal scale.
platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family, double scale = 2)
{
    return renderCanvas(canvas, family, scale);
}

} // namespace

TEST(ReliefPicture, GoldBevelsPlasticAndARingBesideTheirSphereMaps)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    const Scene scene = buildScene(canvas);
    const platform::Image drawn = render(canvas, 0);
    ASSERT_FALSE(drawn.isNull());
    ASSERT_EQ(drawn.width(), 1520);

    // The word is gold: warm pixels (red well above blue, green between), lit and shaded.
    int warm = 0;
    int darkest = 255, brightest = 0;
    // Canvas points are doubled to reach pixels. The frames of the star and the button start at x
    // 300 or beyond, and the disc's frame ends at y 140, so none of them reaches into this window.
    for (int y = 2 * 170; y < 2 * 280; ++y)
        for (int x = 2 * 20; x < 2 * 250; ++x) {
            const auto p = bgraAt(drawn, x, y);
            // Bytes are blue, green, red, alpha, so p[2] is red and p[0] blue. The margin of 60
            // keeps out neutral pixels whose channels differ by only a few steps.
            if (p[2] > p[0] + 60 && p[1] > p[0]) {
                ++warm;
                darkest = std::min(darkest, p[2]);
                brightest = std::max(brightest, p[2]);
            }
        }
    EXPECT_GT(warm, 5000) << "gold lettering";
    // With no warm pixel at all the start values remain and the difference is 0 - 255 = -255, so
    // this check fails as well.
    EXPECT_GT(brightest - darkest, 80) << "lit and shaded, not flat";
    const int mapSide = 200;
    const int width = drawn.width() + 20 + mapSide;
    // Three maps need 3 * 210 = 630 rows while the drawing has 600, so here the column of maps
    // decides the height.
    const int height = std::max(drawn.height(), int(scene.materials.size()) * (mapSide + 10));
    auto sheet = platform::GraphicsContext::createBitmap(platform::Size(width, height));
    sheet->setFillColor(Color::rgb(1, 1, 1, 1));
    sheet->fillRect(Rect(0, 0, width, height));
    sheet->drawImage(Rect(0, height - drawn.height(), drawn.width(), drawn.height()), drawn);
    for (std::size_t i = 0; i < scene.materials.size(); ++i) {
        // Map sizes round up to multiples of 128, so a request for 200 gives a larger image, which
        // the 200 wide rectangle below scales down.
        const platform::Image map = scene.materials[i]->sphereMapWithSuggestedSizeWithRotation({mapSide, mapSide}, 0);
        ASSERT_FALSE(map.isNull());
        // Positions count down from the sheet's height of 630: the maps start at 420, 210 and 0,
        // leaving 10 between neighbours.
        sheet->drawImage(Rect(drawn.width() + 20, height - double(i + 1) * (mapSide + 10), mapSide, mapSide), map);
    }
    writeForALook(sheet->makeImageCopy(), mondrel::test::picturePath("mondrel-reliefs.png"));
    document->teardown();
}

TEST(ReliefDocument, EveryReliefFilterReopensEqualWithTheSamePixels)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image before = render(canvas, 0, 1);
    std::optional<platform::ValueData> bytes;
    // Besides the reopened document this yields the archived bytes, kept for the comparison with a
    // second archive at the end.
    auto reopened = reopenedDocument(document, &bytes);
    ASSERT_TRUE(reopened);
    auto readCanvas = reopened->primaryObjectsContainer();
    EXPECT_TRUE(samePixels(render(readCanvas, 0, 1), before));

    const auto& objects = readCanvas->objects();
    // Both lists are walked with one index below, so unequal lengths must stop the test here.
    ASSERT_EQ(objects.size(), canvas->objects().size());
    int reliefs = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& written = canvas->objects()[i]->filterCollection()->filters();
        const auto& readFilters = objects[i]->filterCollection()->filters();
        ASSERT_EQ(readFilters.size(), written.size());
        for (std::size_t f = 0; f < written.size(); ++f) {
            // The addresses of the class descriptions are compared, so a filter read back as a
            // base class or a relative would be noticed.
            EXPECT_EQ(&readFilters[f]->objectClass(), &written[f]->objectClass());
            // The list mixes keys of different filter classes. Only those the written filter
            // responds to are compared, and the read filter must then give an equal value.
            for (const char* key : {"radius", "bevelType", "lightAngle", "distributionFactor", "surface", "rotation",
                                    "shadedMaterialRadius"})
                if (written[f]->respondsToKey(key)) {
                    EXPECT_EQ(readFilters[f]->valueForKey(key), written[f]->valueForKey(key)) << key;
                }
            if (auto fill = std::dynamic_pointer_cast<MNShadedMaterialFilter>(readFilters[f])) {
                ++reliefs;
                ASSERT_TRUE(fill->shadedMaterial());
                // The decoded material must name the decoded filter as its owner, a link that has
                // to be made again on reading.
                EXPECT_EQ(fill->shadedMaterial()->superObjectForChangeManager(), fill);
                EXPECT_EQ(fill->shadedMaterial()->lights().size(), 2u);
            }
            reliefs += std::dynamic_pointer_cast<MNBaseBevelFilter>(readFilters[f]) ? 1 : 0;
            reliefs += std::dynamic_pointer_cast<MNShadedBorderFilter>(readFilters[f]) ? 1 : 0;
        }
    }
    // Gold and plastic count 2, the inner and outer bevel 2, the ring 1. A filter lost on reading,
    // or one matching two of the casts, would change the sum.
    EXPECT_EQ(reliefs, 5);
    auto again = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes) << "every key is written back as it was read";
    reopened->teardown();
    document->teardown();
}
