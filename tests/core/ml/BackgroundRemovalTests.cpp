// Leaving the flat background out of a vectorised result: which shapes count as background,
// how the border points vote, and the shown document with and without the option.

#include "core/ml/background/MNGeneratedBackgroundRemoval.h"

#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "support/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::AffineTransform;
using platform::Color;
using platform::Rect;

namespace {

enum class Style { flat, flatWithBorder, gradient };

// A document with one canvas, filled by add(). The cases rely on objects being hit in the order
// they were added: whatever is added first lies in front at a border point.
class BackgroundDocument {
public:
    BackgroundDocument(double width = 400, double height = 300)
        : document(MNDocument::configuredDocumentWithEmptyObjectsContainer()),
          canvas(document->primaryObjectsContainer())
    {
        canvas->setSizeWithoutMovingObjects(platform::Size(width, height));
    }

    template <class T = MNRectObject>
    std::shared_ptr<MNBaseObject> add(Rect frame, Color color, Style style = Style::flat)
    {
        auto object = std::make_shared<T>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // The matrix scales by the frame's size and then moves to its origin, so the unit square
        // lands exactly on the frame. For Rect(-5, -5, 410, 310) it runs from -5 to 405 across and
        // from -5 to 305 down.
        object->setMaskTransform(AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        canvas->addObject(object);
        std::vector<std::shared_ptr<MNBaseFilter>> filters;
        // The gradient keeps its own default colours, so the colour argument has no effect for
        // this style.
        if (style == Style::gradient) {
            filters.push_back(MNBaseFilter::createNewFilter<MNFillWithGradientFilter>());
        } else {
            auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
            fill->setColor(color);
            filters.push_back(fill);
            // The border goes in as a second filter next to the flat fill. That second filter is
            // what should disqualify the shape, as its fill is the same as in the flat style.
            if (style == Style::flatWithBorder)
                filters.push_back(MNBaseFilter::createNewFilter<MNColorBorderFilter>());
        }
        object->filterCollection()->setFilters(filters);
        return object;
    }

    // Declared before canvas because members are initialised in declaration order and canvas is
    // taken from the document.
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNObjectsContainer> canvas;
};

const Color kRed = Color::rgb(0.9, 0.1, 0.1);
const Color kBlue = Color::rgb(0.1, 0.2, 0.9);
const Color kGreen = Color::rgb(0.1, 0.7, 0.2);

// Runs one detection on a fresh removal object, so no earlier identifiers can influence it. An
// absent result and an empty list both come back as an empty vector; tests that must tell them
// apart read the optional themselves.
std::vector<std::string> detected(const BackgroundDocument& d)
{
    MNGeneratedBackgroundRemoval removal;
    removal.prepareToBackgroundIfNecessaryFromOriginalPreviewDocument(d.document, true);
    return removal.backgroundObjectUniqueIdentifiersToRemove().value_or(std::vector<std::string> {});
}

} // namespace

TEST(BackgroundRemoval, AFlatRectangleCoveringTheArtworkDisappearsWhileTheOptionIsOn)
{
    BackgroundDocument d;
    // Reaches 5 units past every edge of the 400 x 300 canvas, so it contains all border points.
    // The ellipse (100 to 300 across, 80 to 220 down) and the small rectangle stay well inside and
    // get no vote.
    auto background = d.add(Rect(-5, -5, 410, 310), kBlue);
    d.add<MNEllipseObject>(Rect(100, 80, 200, 140), kRed);
    d.add(Rect(150, 120, 60, 40), kGreen);
    MNGeneratedBackgroundRemoval removal;
    // Allowing removal in the configuration is not enough: before detection there are no
    // identifiers to remove.
    EXPECT_FALSE(removal.canRemoveBackgroundObjects(true));
    removal.preparePostProcessingOfOriginalPreviewDocument(d.document, true);
    ASSERT_TRUE(removal.backgroundObjectUniqueIdentifiersToRemove());
    EXPECT_EQ(*removal.backgroundObjectUniqueIdentifiersToRemove(), std::vector<std::string>({background->uniqueIdentifier()}));
    EXPECT_TRUE(removal.canRemoveBackgroundObjects(true));

    // Processing answers with another document that lacks the background, two objects instead of
    // three. The source must stay untouched, because switching the option off shows that same
    // document again.
    auto shown = removal.postProcessOriginalPreviewDocument(d.document, true);
    ASSERT_TRUE(shown);
    EXPECT_NE(shown, d.document);
    EXPECT_FALSE(shown->primaryObjectsContainer()->objectWithUniqueIdentifier(background->uniqueIdentifier()));
    EXPECT_EQ(shown->primaryObjectsContainer()->allObjectsIncludingSubObjects().size(), 2u);
    // The unprocessed document keeps it; with the option off it is shown as it is.
    EXPECT_TRUE(d.canvas->objectWithUniqueIdentifier(background->uniqueIdentifier()));
    EXPECT_EQ(d.canvas->allObjectsIncludingSubObjects().size(), 3u);
    EXPECT_EQ(removal.postProcessOriginalPreviewDocument(d.document, false), d.document);
    EXPECT_FALSE(removal.postProcessOriginalPreviewDocument(nullptr, true));

    // Pictures are drawn and written only when the environment variable names a folder; the checks
    // above do not depend on it.
    if (const char* folder = std::getenv("MONDREL_TEST_PICTURES")) {
        auto before = picturetest::renderCanvas(d.canvas, 0, 1.0);
        auto after = picturetest::renderCanvas(shown->primaryObjectsContainer(), 0, 1.0);
        ASSERT_FALSE(before.isNull());
        ASSERT_FALSE(after.isNull());
        auto sheet = picturetest::sheetOf({before, after}, picturetest::SheetLayout::SideBySide,
                                          Color::rgb(0.8, 0.8, 0.8));
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::ImageEncoder::writePNGFile(
                        (std::filesystem::path(folder) / "ml-background-removal.png").string(), sheet)
                        .ok());
    }
}

// The cases lie on both sides of the limit, at 62.5 % and 57.5 %, without testing exactly 60 %. In
// the failing case the band holds the other 42.5 %, so neither colour wins.
TEST(BackgroundRemoval, OneColourMustHoldMoreThanSixtyPercentOfTheBorder)
{
    struct Case {
        const char* what;
        double bandShare; // of the height, a band of another colour along one edge, in front
        bool found;
    };
    // The band takes one whole run of points and its share of the two side runs: the
    // background keeps (3 - 2 x share) / 4 of the points.
    const Case cases[] = {
        {"no band", 0.0, true},
        {"a quarter band: 62.5 %", 0.25, true},
        {"a band of 35 %: 57.5 %", 0.35, false},
    };
    for (const Case& c : cases) {
        BackgroundDocument d;
        // Added before the background so that it is hit first. It starts 5 units outside the
        // canvas, hence the extra 5 in its height: for a share of 0.25 it is 80 high and ends at
        // 75, a quarter of 300.
        if (c.bandShare > 0)
            d.add(Rect(-5, -5, 410, 5 + 300 * c.bandShare), kRed);
        auto background = d.add(Rect(-5, -5, 410, 310), kBlue);
        const auto found = detected(d);
        if (c.found)
            EXPECT_EQ(found, std::vector<std::string>({background->uniqueIdentifier()})) << c.what;
        else
            EXPECT_TRUE(found.empty()) << c.what;
    }
    // Halves of two colours: 50 % each, nothing.
    BackgroundDocument halves;
    // The two shapes meet at x = 200. Each owns one side run completely and half of the two runs
    // along the width, which gives (1 + 0.5 + 0.5) / 4 = 50 %.
    halves.add(Rect(-5, -5, 205, 310), kRed);
    halves.add(Rect(200, -5, 205, 310), kBlue);
    EXPECT_TRUE(detected(halves).empty());
    // Several shapes of the winning colour are all removed.
    BackgroundDocument pieces;
    // Same geometry as the halves, but votes are pooled by colour and not by shape: 50 % and 50 %
    // of blue make 100 %. The identifiers are expected in the order the shapes were added.
    auto left = pieces.add(Rect(-5, -5, 205, 310), kBlue);
    auto right = pieces.add(Rect(200, -5, 205, 310), kBlue);
    EXPECT_EQ(detected(pieces), std::vector<std::string>({left->uniqueIdentifier(), right->uniqueIdentifier()}));
}

TEST(BackgroundRemoval, OnlyShapesWithOneFlatFillCount)
{
    for (Style style : {Style::flatWithBorder, Style::gradient}) {
        BackgroundDocument d;
        auto object = d.add(Rect(-5, -5, 410, 310), kBlue, style);
        // A shape that is not plainly filled has no colour string. It covers all border points
        // here and still gives its colour no votes.
        EXPECT_FALSE(MNGeneratedBackgroundRemoval::colorStringForObject(*object));
        EXPECT_TRUE(detected(d).empty());
    }
    BackgroundDocument flat;
    // For a flat shape the string is the hash of its fill's colour. The cast below relies on add()
    // having put a colour fill first in the filter list, which the default style does.
    auto object = flat.add(Rect(0, 0, 10, 10), Color::rgb(0.5, 0.25, 1.0, 1.0));
    EXPECT_EQ(MNGeneratedBackgroundRemoval::colorStringForObject(*object),
              std::optional<std::string>(std::static_pointer_cast<MNFillWithColorFilter>(object->filterCollection()->filters().front())
                                             ->colorHandle()->color()->colorHash()));
}

TEST(BackgroundRemoval, AHiddenObjectDoesNotCountAtAPoint)
{
    // The gradient shape comes first and holds every border point; the flat one under it is
    // never the first hit.
    BackgroundDocument d;
    d.add(Rect(-5, -5, 410, 310), kRed, Style::gradient);
    d.add(Rect(-5, -5, 410, 310), kBlue);
    EXPECT_TRUE(detected(d).empty());
    const auto objects = d.canvas->allObjectsIncludingSubObjects();
    const std::vector<std::shared_ptr<MNBaseObject>> ordered(objects.begin(), objects.end());
    // The table of outlines can be absent, so it is checked before it is dereferenced.
    auto table = MNGeneratedBackgroundRemoval::outlinesOfObjects(ordered);
    ASSERT_TRUE(table);
    // The point lies inside both shapes, and the hit test answers with the first in the list. That
    // object has no usable colour, and the search does not go on to the blue one behind it.
    EXPECT_EQ(MNGeneratedBackgroundRemoval::hitTestForRemoveBackgroundAtPointInObjectSpaceInObjectsContainerWithObjectToPathPointerMap(
                  platform::Point(1, 150), ordered, *table),
              ordered.front());
    // At x = 500 the point is beyond both shapes, which end at 405, so there is no hit.
    EXPECT_FALSE(MNGeneratedBackgroundRemoval::hitTestForRemoveBackgroundAtPointInObjectSpaceInObjectsContainerWithObjectToPathPointerMap(
        platform::Point(500, 150), ordered, *table));
}

TEST(BackgroundRemoval, SamplesFourRunsOneUnitInsideTheEdges)
{
    const auto points = MNGeneratedBackgroundRemoval::samplePointsForContainerSize(platform::Size(4, 2));
    // The runs lie at y = 1, y = 2 - 1, x = 1 and x = 4 - 1. Each has four points that start at 0
    // and leave out the far end, 4 / 4 = 1 apart along the width and 2 / 4 = 0.5 along the height.
    // At height 2 the first two runs coincide, and their repeated points are kept.
    const std::vector<platform::Point> expected = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                                                   {1, 0}, {1, 0.5}, {1, 1}, {1, 1.5}, {3, 0}, {3, 0.5}, {3, 1}, {3, 1.5}};
    EXPECT_EQ(points, expected);
    EXPECT_TRUE(MNGeneratedBackgroundRemoval::samplePointsForContainerSize(platform::Size(0.9, 0.5)).empty());
    // Without sample points there are no votes, so even a shape that covers the whole canvas is
    // not detected.
    BackgroundDocument tiny(0.5, 0.5);
    tiny.add(Rect(-5, -5, 10, 10), kBlue);
    EXPECT_TRUE(detected(tiny).empty());
}

TEST(BackgroundRemoval, AConfigurationWithoutRemovalDetectsNothing)
{
    BackgroundDocument d;
    d.add(Rect(-5, -5, 410, 310), kBlue);
    MNGeneratedBackgroundRemoval removal;
    removal.preparePostProcessingOfOriginalPreviewDocument(d.document, false);
    // The optional stays unset when the configuration rules removal out; it does not become an
    // empty list.
    EXPECT_FALSE(removal.backgroundObjectUniqueIdentifiersToRemove());
    EXPECT_FALSE(removal.canRemoveBackgroundObjects(false));
    // Identifiers restored with a history item stay as they are, and the configuration still
    // keeps the checkbox off.
    removal.setBackgroundObjectUniqueIdentifiersToRemove(std::vector<std::string> {"restored"});
    removal.preparePostProcessingOfOriginalPreviewDocument(d.document, false);
    EXPECT_EQ(*removal.backgroundObjectUniqueIdentifiersToRemove(), std::vector<std::string>({"restored"}));
    EXPECT_FALSE(removal.canRemoveBackgroundObjects(false));
    // The configuration flag counts per call and is not remembered, so the restored identifier is
    // enough once the flag is true.
    EXPECT_TRUE(removal.canRemoveBackgroundObjects(true));
    // An identifier the document does not hold removes nothing.
    auto shown = removal.postProcessOriginalPreviewDocument(d.document, true);
    EXPECT_EQ(shown->primaryObjectsContainer()->allObjectsIncludingSubObjects().size(), 1u);
}

TEST(BackgroundRemoval, GivesUpBeyondTenThousandOutlines)
{
    BackgroundDocument d(100, 100);
    d.add(Rect(-5, -5, 110, 110), kBlue);
    // With the background this makes 10,001 outlines. The small squares share 100 positions
    // between 40 and 50, far from the edges, so only their number can spoil a detection that would
    // otherwise find the blue shape.
    for (int i = 0; i < 10000; ++i)
        d.add(Rect(40 + (i % 10), 40 + (i / 1000), 1, 1), kRed);
    MNGeneratedBackgroundRemoval removal;
    removal.prepareToBackgroundIfNecessaryFromOriginalPreviewDocument(d.document, true);
    // Giving up has its own flag, which separates it from a search that found no background. With
    // no identifiers stored, processing returns the very same document although the option is on.
    EXPECT_TRUE(removal.lastDetectionGaveUp());
    EXPECT_FALSE(removal.backgroundObjectUniqueIdentifiersToRemove());
    EXPECT_EQ(removal.postProcessOriginalPreviewDocument(d.document, true), d.document);
}
