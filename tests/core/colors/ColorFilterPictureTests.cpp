// A row of multicoloured stars over a checkerboard, one plain and one under each colour, mask and
// stylise filter, drawn at scale 2 into mondrel-colour-filters.png for a person to look at;
// and the same canvas saved, reopened and drawn again, pixel for pixel.

#include "tests/core/colors/ColorFilterTestSupport.h"

#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNStarObject.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNGradient.h"
#include "tests/support/TestOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace colortest;
using platform::Rect;

namespace {

constexpr int kStars = 12;
constexpr double kPitch = 110;

platform::Image checkerboard(int width, int height, int cell)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = ((x / cell + y / cell) % 2) ? 200 : 245;
            std::uint8_t* p = bytes.data() + (std::size_t(y) * width + x) * 4;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}

template <class T> std::shared_ptr<T> place(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    return object;
}

// A star with a gradient from red over orange-yellow to blue across it.
std::shared_ptr<MNStarObject> multicolouredStar(const std::shared_ptr<MNObjectsContainer>& canvas, int index)
{
    auto star = place<MNStarObject>(canvas, Rect(20 + kPitch * index, 50, 100, 100));
    auto fill = added<MNFillWithGradientFilter>(star);
    fill->setGradient(MNGradient::createWithStartAndEnd(1, 0.15f, 0.1f, 1, 0.1f, 0.35f, 1, 1));
    fill->setGradientRelativeStartPoint({0, 0.5});
    fill->setGradientRelativeEndPoint({1, 0.5});
    return star;
}

// 12 stars: plain, then colour controls, hue, invert, replace colour, posterize, rubber stamp,
// pixellate, hexagonal pixellate, halftone, dot screen, page curl.
void buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    const double width = 40 + kPitch * kStars;
    canvas->setSize(platform::Size(width, 200));
    auto board = place<MNImageObject>(canvas, Rect(0, 0, width, 200));
    board->setImageRef(checkerboard(int(width / 2), 100, 10));
    board->setMaskTransform(platform::AffineTransform(width, 0, 0, 200, 0, 0));

    int i = 0;
    multicolouredStar(canvas, i++);
    auto controls = added<MNColorControlFilter>(multicolouredStar(canvas, i++));
    controls->setSaturation(0.2f);
    controls->setBrightness(0.2f);
    added<MNHueAdjustFilter>(multicolouredStar(canvas, i++))->setAngle(120);
    added<MNInvertFilter>(multicolouredStar(canvas, i++));
    auto replace = added<MNReplaceColorFilter>(multicolouredStar(canvas, i++));
    replace->colorHandle()->color()->setRAndGAndBAndAFromColorHandle(0.1, 0.7, 0.2, 1, replace->colorHandle());
    replace->setStrength(0.7f);
    added<MNPosterizeFilter>(multicolouredStar(canvas, i++))->setLevels(2);
    added<MNRubberStampMaskFilter>(multicolouredStar(canvas, i++))->setPressure(0.85f);
    added<MNPixellateFilter>(multicolouredStar(canvas, i++))->setScale(6);
    added<MNHexagonalPixellateFilter>(multicolouredStar(canvas, i++))->setScale(6);
    added<MNHalftoneFilter>(multicolouredStar(canvas, i++))->setWidth(6);
    added<MNDotScreenFilter>(multicolouredStar(canvas, i++))->setWidth(5);
    added<MNPageCurlFilter>(multicolouredStar(canvas, i++))->setTime(0.3f);
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family)
{
    return renderCanvas(canvas, family, 2);
}

// Pixels of star `index` (at scale 2) that are coloured, not the grey board.
int colouredPixels(const platform::Image& picture, int index)
{
    int count = 0;
    const int left = int(2 * (20 + kPitch * index)) - 4, right = left + 208;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = std::max(0, left); x < std::min(picture.width(), right); ++x) {
            const auto p = bgraAt(picture, x, y);
            if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 40)
                ++count;
        }
    return count;
}

} // namespace

TEST(ColorFilterPicture, EveryFilterOnAMulticolouredStarOverACheckerboard)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image cairo = render(canvas, 0);
    const platform::Image accelerated = render(canvas, 1);
    ASSERT_FALSE(cairo.isNull());
    ASSERT_FALSE(accelerated.isNull());

    // The colour family keeps the star's sharp outline: as many coloured pixels as the plain
    // star (colour controls desaturate, so they are left out of the count).
    const int plain = colouredPixels(cairo, 0);
    EXPECT_GT(plain, 8000);
    for (int index : {2, 3, 4})
        EXPECT_NEAR(colouredPixels(cairo, index), plain, plain * 0.02) << index;
    // The hue turned the red tip green: the left point of the star (y up, at scale 2).
    const auto redTip = bgraAt(cairo, 2 * (20 + 22), 2 * 112), greenTip = bgraAt(cairo, 2 * (20 + 2 * kPitch + 22), 2 * 112);
    EXPECT_GT(redTip[2], redTip[1] + 100) << "the plain star is red there";
    EXPECT_GT(greenTip[1], greenTip[2] + 100) << "the hue-turned star is green there";

    writeForALook(sheetOf({cairo, accelerated}, SheetLayout::Stacked), mondrel::test::picturePath("mondrel-colour-filters.png"));
    document->teardown();
}

TEST(ColorFilterDocument, EveryFilterReopensEqualWithTheSamePixels)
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
    const auto& original = canvas->objects();
    ASSERT_EQ(objects.size(), original.size());
    for (std::size_t i = 2; i < objects.size(); ++i) {
        const auto filters = objects[i]->filterCollection()->filters();
        const auto originals = original[i]->filterCollection()->filters();
        ASSERT_EQ(filters.size(), originals.size()) << i;
        const auto& filter = filters.back();
        const auto& source = originals.back();
        EXPECT_EQ(&filter->objectClass(), &source->objectClass()) << i;
        for (const auto& row : source->propertyEditDictionaries()) {
            const auto* d = row.asDictionary();
            const auto key = d ? d->find(MNPropertyDescriptionKeys::kValueTargetKey) : decltype(d->end()){};
            if (!d || key == d->end() || !key->second.asString() || *key->second.asString() == "colorHandle")
                continue;
            const std::string name = *key->second.asString();
            if (!std::isnan(floatOf(source->valueForKey(name)))) {
                EXPECT_EQ(floatOf(filter->valueForKey(name)), floatOf(source->valueForKey(name))) << i << " " << name;
            }
        }
    }
    auto replace = std::dynamic_pointer_cast<MNReplaceColorFilter>(objects[5]->filterCollection()->filters().back());
    ASSERT_TRUE(replace);
    EXPECT_EQ(replace->colorHandle()->color()->g(), 0.7);
    EXPECT_EQ(replace->colorHandle()->colorsContainer(), readCanvas->colorsContainer());
    reopened->teardown();
    document->teardown();
}

TEST(ColorFilterDocument, WriteTheColourFiltersSeedWhenAsked)
{
    writeDocumentSeedWhenAsked("colour-filters.mondrel", buildScene);
}

// Numbers a document may hold, however odd, keep every render finite: no loop runs on without
// end and no image grows with them.
TEST(ColorFilterDocument, ExtremeNumbersRenderWithoutHarm)
{
    const std::vector<float> extremes = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 0.f, 1e-30f};
    for (const auto& make : allFilters()) {
        Canvas canvas;
        auto star = canvas.place<MNStarObject>({20, 20, 80, 80});
        added<MNFillWithGradientFilter>(star);
        auto filter = make();
        star->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, star);
        const std::string name = filter->objectClass().name();
        std::vector<std::string> keys;
        for (const auto& row : filter->propertyEditDictionaries())
            if (const auto* d = row.asDictionary())
                if (auto key = d->find(MNPropertyDescriptionKeys::kValueTargetKey); key != d->end() && key->second.asString() &&
                                                                                    !std::isnan(floatOf(filter->valueForKey(*key->second.asString()))))
                    keys.push_back(*key->second.asString());
        ASSERT_FALSE(keys.empty() && name != "MNInvertFilter") << name;
        for (float value : extremes) {
            for (const auto& key : keys)
                filter->setValueForKey(platform::Value(value), key);
            const platform::Image picture = canvas.render(0, 1);
            EXPECT_FALSE(picture.isNull()) << name << " " << value;
            EXPECT_EQ(picture.width(), 200) << name << " " << value;
        }
    }
}
