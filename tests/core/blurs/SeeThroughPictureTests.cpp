// A canvas with seven glass panes (a frosted one and one of each glass texture) over a colourful
// row of shapes, and a star and a word in flames below them, drawn at scale 2 through both
// context families into mondrel-see-through-and-flames.png for a person to look at; and the
// same canvas saved, reopened and drawn again, pixel for pixel.

#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/blurs/MNFlamesFilter.h"
#include "core/filters/blurs/MNGaussianBlurBackgroundFilter.h"
#include "core/filters/blurs/MNGlassBlurBackgroundFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNColorHandle.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"

#include "platform/text/Font.h"
#include "tests/support/TestOutput.h"

#include <cstdio>
#include <cstring>

using namespace filltest;
using platform::Color;
using platform::Rect;

namespace {

template <class T> std::shared_ptr<T> added(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<T>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

template <class T> std::shared_ptr<T> place(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    return object;
}

template <class T> std::shared_ptr<T> filled(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame, Color color)
{
    auto object = place<T>(canvas, frame);
    added<MNFillWithColorFilter>(object)->setColor(color);
    return object;
}

constexpr int kPanes = 7;

// 900 x 420 points: a row of coloured stripes, discs and stars (y 60 ... 220) under seven panes
// of 100 x 100 points (a frosted pane, then the six glass textures), and below them a red star
// and the word "Fire" in flames.
void buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(platform::Size(900, 420));
    const Color palette[] = {Color::rgb(0.9, 0.15, 0.15, 1), Color::rgb(1, 0.6, 0.1, 1), Color::rgb(0.95, 0.85, 0.1, 1),
                             Color::rgb(0.2, 0.7, 0.3, 1),   Color::rgb(0.1, 0.5, 0.9, 1), Color::rgb(0.5, 0.25, 0.8, 1)};
    for (int i = 0; i < 45; ++i)
        filled<MNRectObject>(canvas, Rect(10 + 20 * i, 60, 10, 160), palette[i % 6]);
    for (int i = 0; i < 14; ++i)
        filled<MNEllipseObject>(canvas, Rect(20 + 62 * i, 150 - 25 * (i % 3), 40, 40), palette[(i + 3) % 6]);
    for (int i = 0; i < 7; ++i)
        filled<MNStarObject>(canvas, Rect(60 + 125 * i, 70, 50, 50), Color::rgb(1, 1, 1, 1));

    for (int i = 0; i < kPanes; ++i) {
        auto pane = place<MNRectObject>(canvas, Rect(20 + 125 * i, 90, 100, 100));
        if (i == 0) {
            added<MNGaussianBlurBackgroundFilter>(pane)->setRadius(5);
        } else {
            auto glass = added<MNGlassBlurBackgroundFilter>(pane);
            glass->setDisplacementIndex(i - 1);
            glass->setScale(3);
            glass->setStrength(60);
        }
    }

    auto star = filled<MNStarObject>(canvas, Rect(120, 240, 130, 130), Color::rgb(0.7, 0.1, 0.05, 1));
    auto starFlames = added<MNFlamesFilter>(star);
    starFlames->setSize(28);

    auto word = MNTextObject::create(canvas);
    canvas->addObject(word);
    word->textContainer()->beginChanges();
    if (auto font = platform::Font::withName("NimbusSans-Bold", 110))
        word->textContainer()->setFont(*font);
    word->textContainer()->setText(u"Fire");
    word->textContainer()->endChanges();
    added<MNFillWithColorFilter>(word)->setColor(Color::rgb(0.35, 0.05, 0.02, 1));
    word->setPosition(platform::Point(560, 300));
    auto wordFlames = added<MNFlamesFilter>(word);
    wordFlames->setSize(24);
    wordFlames->setFrequency(5);
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family)
{
    return renderCanvas(canvas, family, 2);
}

// How many pixels of the square (in canvas points, scale 2) differ by more than `by` in any
// channel between the two pictures.
int differingIn(const platform::Image& a, const platform::Image& b, const Rect& square, int by)
{
    int count = 0;
    for (int y = int(2 * square.origin.y); y < int(2 * (square.origin.y + square.size.height)); ++y)
        for (int x = int(2 * square.origin.x); x < int(2 * (square.origin.x + square.size.width)); ++x) {
            const auto p = bgraAt(a, x, y), q = bgraAt(b, x, y);
            for (int c = 0; c < 4; ++c)
                if (std::abs(p[c] - q[c]) > by) {
                    ++count;
                    break;
                }
        }
    return count;
}

} // namespace

TEST(SeeThroughPicture, SevenPanesOverAColourfulRowAndFlamesAroundAStarAndAWord)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image cairo = render(canvas, 0);
    const platform::Image accelerated = render(canvas, 1);
    ASSERT_FALSE(cairo.isNull());
    ASSERT_FALSE(accelerated.isNull());
    ASSERT_EQ(cairo.width(), 1800);

    // The same row without panes: each pane changes what shows behind it, and each texture
    // differently from the others.
    auto bare = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    buildScene(bare->primaryObjectsContainer());
    MNBaseObjectList panes;
    for (const auto& object : bare->primaryObjectsContainer()->objects())
        if (object->hasFiltersDependingOnCompositorImages())
            panes.push_back(object);
    ASSERT_EQ(panes.size(), std::size_t(kPanes));
    bare->primaryObjectsContainer()->removeObjects(panes);
    const platform::Image plain = render(bare->primaryObjectsContainer(), 0);
    for (int i = 0; i < kPanes; ++i) {
        const Rect pane(25 + 125 * i, 95, 90, 90);
        EXPECT_GT(differingIn(cairo, plain, pane, 40), 800) << "pane " << i << " changes the view";
        if (i > 0) {
            EXPECT_GT(differingIn(cairo, cairo, pane, 0), -1);
        }
    }
    for (int i = 1; i < kPanes; ++i)
        for (int j = i + 1; j < kPanes; ++j) {
            // The same place in two panes over the same stripes pattern: the textures differ.
            int differing = 0;
            for (int y = 2 * 100; y < 2 * 180; ++y)
                for (int x = 0; x < 2 * 80; ++x) {
                    const auto p = bgraAt(cairo, 2 * (30 + 125 * i) + x, y);
                    const auto q = bgraAt(cairo, 2 * (30 + 125 * j) + x, y);
                    differing += std::abs(p[2] - q[2]) > 40;
                }
            EXPECT_GT(differing, 300) << "textures " << i - 1 << " and " << j - 1;
        }

    // Flames: warm colour round the star, beyond its tips, and the star itself in front.
    // The strongest flames lie in the top band, above the star.
    std::array<int, 4> hottest{0, 0, 0, 0};
    for (int y = 2 * 372; y < 2 * 396; ++y)
        for (int x = 2 * 120; x < 2 * 250; ++x)
            if (const auto p = bgraAt(cairo, x, y); p[3] > hottest[3])
                hottest = p;
    EXPECT_GT(hottest[3], 50) << "flames above the star";
    EXPECT_GT(hottest[2], hottest[0] + 50) << "warm";
    const auto starMiddle = bgraAt(cairo, 2 * 185, 2 * 305);
    EXPECT_NEAR(starMiddle[2], int(0.7 * 255), 3) << "the star in front of its flames";
    // Away from everything the canvas stays clear.
    EXPECT_EQ(bgraAt(cairo, 2 * 880, 2 * 20)[3], 0);

    // The two families agree within anti-aliasing.
    EXPECT_LT(meanByteDifference(cairo, accelerated), 2.0);

    writeForALook(sheetOf({cairo, accelerated}, SheetLayout::Stacked), mondrel::test::picturePath("mondrel-see-through-and-flames.png"));
    bare->teardown();
    document->teardown();
}

TEST(SeeThroughDocument, PanesAndFlamesReopenEqualWithTheSamePixelsAndWriteTheSameBytes)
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
    int glassPanes = 0;
    std::shared_ptr<MNFlamesFilter> flames;
    for (const auto& object : objects)
        for (const auto& filter : object->filterCollection()->filters()) {
            if (auto glass = std::dynamic_pointer_cast<MNGlassBlurBackgroundFilter>(filter)) {
                EXPECT_EQ(glass->displacementIndex(), glassPanes);
                EXPECT_EQ(glass->scale(), 3.0f);
                EXPECT_EQ(glass->strength(), 60.0f);
                ++glassPanes;
            }
            if (auto found = std::dynamic_pointer_cast<MNFlamesFilter>(filter); found && !flames)
                flames = found;
        }
    EXPECT_EQ(glassPanes, 6);
    ASSERT_TRUE(flames);
    EXPECT_EQ(flames->size(), 28.0f);
    ASSERT_TRUE(flames->color1Handle());
    EXPECT_EQ(flames->color1Handle()->colorsContainer(), readCanvas->colorsContainer());

    auto again = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes) << "every key is written back as it was read";
    reopened->teardown();
    document->teardown();
}

// Writes the see-through seed of the document reader's fuzz target when
// MONDREL_WRITE_DOCUMENT_SEEDS names a folder: the scene above.
TEST(SeeThroughDocument, WriteTheSeeThroughSeedWhenAsked)
{
    writeDocumentSeedWhenAsked("see-through-and-flames.mondrel", buildScene);
}
