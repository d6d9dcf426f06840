// A canvas showing the borders -- a word and a star with an outer red border, inner and centred
// borders, an outer border with a gap, a gradient border aligned on a rotated rectangle, a
// picture beside a shape sharing one border style (raster and vector ring), a group -- drawn at
// scale 2 through both context families, beside the heightmap of the star as a grey picture, in
// mondrel-borders.png for a person to look at; the same canvas saved, reopened and drawn
// again, pixel for pixel; and the seed document of the reader's fuzz target.

#include "tests/core/fills/FillTestSupport.h"

#include "core/model/MNFilterCollectionsContainer.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNGradientBorderFilter.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNGradient.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/text/Font.h"
#include "tests/support/TestOutput.h"

#include <cstring>

using namespace filltest;
using platform::Color;
using platform::Rect;

namespace {

platform::Image picture(int side)
{
    std::vector<std::uint8_t> bytes(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * side + x) * 4;
            p[0] = std::uint8_t(255 * x / side);
            p[1] = std::uint8_t(255 * y / side);
            p[2] = 120;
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

std::shared_ptr<MNColorBorderFilter> border(const std::shared_ptr<MNBaseObject>& object, std::int32_t type, float radius,
                                            Color color, float inner = 0)
{
    auto made = added<MNColorBorderFilter>(object);
    made->setType(type);
    made->setRadius(radius);
    made->setInnerRadius(inner);
    made->setColor(color);
    return made;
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

const Color kRed = Color::rgb(0.85, 0.05, 0.05, 1);

// The scene, 720 x 340 points. Returns the star.
std::shared_ptr<MNStarObject> buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(platform::Size(720, 340));
    // Top row: a word and a star with an outer red border; an inner and a centred border.
    auto word = MNTextObject::create(canvas);
    canvas->addObject(word);
    word->textContainer()->beginChanges();
    auto font = platform::Font::withName("NimbusSans-Bold", 72);
    word->textContainer()->setFont(font ? *font : platform::Font::defaultFont(72));
    word->textContainer()->setText(u"Logo");
    word->textContainer()->endChanges();
    word->setPosition(platform::Point(110, 255));
    fill(word, Color::rgb(0.15, 0.35, 0.9, 1));
    border(word, 2, 5, kRed);
    auto star = place<MNStarObject>(canvas, Rect(230, 190, 130, 130));
    fill(star, Color::rgb(1, 0.8, 0.1, 1));
    border(star, 2, 6, kRed);
    auto disc = place<MNEllipseObject>(canvas, Rect(390, 200, 110, 110));
    fill(disc, Color::rgb(0.2, 0.6, 0.9, 1));
    border(disc, 1, 10, Color::rgb(0.05, 0.15, 0.45, 1));
    auto box = place<MNRectObject>(canvas, Rect(540, 205, 140, 100));
    fill(box, Color::rgb(0.95, 0.95, 0.9, 1));
    border(box, 0, 5, Color::rgb(0.1, 0.55, 0.25, 1));

    // Bottom row: an outer border with a gap; a gradient border aligned on a rotated rectangle;
    // a picture and a shape sharing one style with a translucent border; a group.
    auto gap = place<MNEllipseObject>(canvas, Rect(30, 40, 100, 100));
    fill(gap, Color::rgb(0.25, 0.2, 0.35, 1));
    border(gap, 2, 12, Color::rgb(1, 0.5, 0, 1), 5);
    auto rotated = place<MNRectObject>(canvas, Rect(170, 50, 120, 70));
    fill(rotated, Color::rgb(0.95, 0.95, 1, 1));
    auto gradient = added<MNGradientBorderFilter>(rotated);
    gradient->setType(0);
    gradient->setRadius(9);
    gradient->setGradient(MNGradient::createWithStartAndEnd(0.1f, 0.8f, 0.3f, 1, 0.1f, 0.2f, 0.7f, 1));
    gradient->setGradientRelativeStartPoint({0, 0.5});
    gradient->setGradientRelativeEndPoint({1, 0.5});
    rotated->setRotation(30);
    auto photo = place<MNImageObject>(canvas, Rect(340, 35, 110, 110));
    photo->setImageRef(picture(64));
    photo->setMaskTransform(platform::AffineTransform(110, 0, 0, 110, 340, 35));
    auto shape = place<MNRectObject>(canvas, Rect(470, 35, 110, 110));
    fill(shape, Color::rgb(0.3, 0.3, 0.3, 1));
    auto style = canvas->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(photo);
    shape->setFilterCollection(style);
    auto sharedBorder = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    style->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(sharedBorder, photo);
    sharedBorder->setType(2);
    sharedBorder->setRadius(7);
    sharedBorder->setOpacity(0.6f);
    sharedBorder->setColor(Color::rgb(0.8, 0, 0.6, 1));
    auto group = MNGroupObject::create(canvas);
    auto left = place<MNEllipseObject>(canvas, Rect(610, 50, 50, 50));
    auto right = place<MNEllipseObject>(canvas, Rect(640, 80, 50, 50));
    canvas->removeObject(left);
    canvas->removeObject(right);
    group->addSubObject(left);
    group->addSubObject(right);
    canvas->addObject(group);
    fill(group, Color::rgb(0.5, 0.8, 0.3, 1));
    border(group, 2, 4, Color::rgb(0.1, 0.3, 0.1, 1));
    return star;
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family, double scale = 2)
{
    return renderCanvas(canvas, family, scale);
}

// The star alone, as its borders see it: its mask at scale 2.
platform::Image starMask(const std::shared_ptr<MNStarObject>& star)
{
    auto compositor = MNCompositor::create(star->objectsContainer(), nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    auto image = compositor->
        compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
            MNCompositor::ObjectSet{star}, Rect(220, 180, 150, 150), true, std::nullopt, 2);
    compositor->teardown();
    return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
}

} // namespace

TEST(BorderPicture, EveryBorderKindInBothFamiliesBesideAHeightmap)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto star = buildScene(canvas);
    const platform::Image cairo = render(canvas, 0);
    const platform::Image accelerated = render(canvas, 1);
    ASSERT_FALSE(cairo.isNull());
    ASSERT_FALSE(accelerated.isNull());
    ASSERT_EQ(cairo.width(), 1440);
    EXPECT_LT(meanByteDifference(cairo, accelerated), 2.0) << "the two families agree";
    // Spot checks at scale 2: coming down the star's middle, red before yellow; the navy ring
    // inside the disc's edge; the gap between the dark disc and its orange ring.
    int y = cairo.height() - 1;
    while (y > 0 && bgraAt(cairo, 2 * 295, y)[3] < 250)
        --y;
    const auto red = bgraAt(cairo, 2 * 295, y - 3);
    EXPECT_GT(red[2], 180) << "the star's red ring above its top point";
    EXPECT_LT(red[1], 60);
    EXPECT_GT(bgraAt(cairo, 2 * 295, y - 40)[1], 150) << "then the star's yellow";
    EXPECT_TRUE(near(bgraAt(cairo, 2 * 395, 2 * 255), {115, 38, 13, 255}, 8)) << "the disc's inner ring";
    EXPECT_TRUE(near(bgraAt(cairo, 2 * 410, 2 * 255), {230, 153, 51, 255}, 8)) << "the disc's blue within";
    EXPECT_EQ(bgraAt(cairo, 2 * 27, 2 * 90)[3], 0) << "the gap of 5 points outside the disc";
    EXPECT_GT(bgraAt(cairo, 2 * 20, 2 * 90)[3], 250) << "the orange ring beyond the gap";

    float largest = 0;
    const platform::Image mask = starMask(star);
    const auto heights = HVImageHelper::heightmapFromMaskImageAndLargestValue(mask, &largest);
    ASSERT_TRUE(heights);
    EXPECT_GT(largest, 40.0f);
    const platform::Image grey =
        HVImageHelper::convertHeightmapToImageRefWithMaskAndLargestValueAndSmoothFactor(*heights, mask, largest, 0);
    ASSERT_FALSE(grey.isNull());

    writeForALook(sheetOf({cairo, accelerated, grey}, SheetLayout::SideBySide), mondrel::test::picturePath("mondrel-borders.png"));
    document->teardown();
}

TEST(BorderDocument, TheBordersReopenEqualWithTheSamePixelsAndWriteTheSameBytes)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image before = render(canvas, 0);
    std::optional<platform::ValueData> bytes;
    auto reopened = reopenedDocument(document, &bytes);
    ASSERT_TRUE(reopened);
    auto readCanvas = reopened->primaryObjectsContainer();
    EXPECT_TRUE(samePixels(render(readCanvas, 0), before));

    const auto& objects = readCanvas->objects();
    ASSERT_EQ(objects.size(), canvas->objects().size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& written = canvas->objects()[i]->filterCollection()->filters();
        const auto& readFilters = objects[i]->filterCollection()->filters();
        ASSERT_EQ(readFilters.size(), written.size()) << i;
        for (std::size_t f = 0; f < written.size(); ++f) {
            auto a = std::dynamic_pointer_cast<MNBaseBorderFilter>(written[f]);
            auto b = std::dynamic_pointer_cast<MNBaseBorderFilter>(readFilters[f]);
            ASSERT_EQ(bool(a), bool(b));
            if (!a)
                continue;
            for (const auto* key : {"type", "radius", "innerRadius", "opacity", "enabled"})
                EXPECT_EQ(b->valueForKey(key), a->valueForKey(key)) << i << " " << key;
        }
    }
    EXPECT_EQ(objects[6]->filterCollection(), objects[7]->filterCollection()) << "the picture and the shape share a style";

    auto again = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes) << "every key is written back as it was read";
    reopened->teardown();
    document->teardown();
}

// Writes the borders seed of the document reader's fuzz target when
// MONDREL_WRITE_DOCUMENT_SEEDS names a folder.
TEST(BorderDocument, WriteTheBordersSeedWhenAsked)
{
    writeDocumentSeedWhenAsked("borders.mondrel", buildScene);
}
