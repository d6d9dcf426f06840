// The large and framed initials: initials over a rule, inside the shipped frame documents,
// stencilled, over a boxed name, crossed by a band, stacked beside a turned name, and inside
// concentric frames; and frame documents that are damaged, of a newer version or without a
// usable placeholder.

#include "LayoutRecipeTestHelpers.h"
#include "ReplacedSuggestionFiles.h"

#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNStarObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"

#include <filesystem>
#include <unistd.h>

using namespace typographytest;

namespace {

// Recipes are run by class name through the helpers, and the tests then pick parts out of each
// result by shown text or object class and compare their rectangles. Heights grow upwards, so
// "below" means a smaller y and a gap is the upper part's origin less the lower part's maxY. The
// frame tests load the shipped documents again as a reference, or swap the folder for files of
// their own while a scope lasts. Results are torn down once their checks are done, before the same
// variable is filled again.
constexpr std::string_view kOverRule = "MNObjectsContainerNameTypographyInitialsNameTaglineGenerator1";
constexpr std::string_view kElegant = "MNObjectsContainerNameTypographElegantInitialsNameGenerator1";
constexpr std::string_view kStencilled = "MNObjectsContainerNameTypographyStenciledInitialsGenerator1";
// This name and kColumn's differ only in the last digit, 2 here and 1 there, though the two
// recipes give quite different layouts.
constexpr std::string_view kOverBox = "MNObjectsContainerNameTypographyHorizontalInitialsGenerator2";
constexpr std::string_view kBand = "MNObjectsContainerNameTypographyOverlayedInitialsGenerator1";
constexpr std::string_view kColumn = "MNObjectsContainerNameTypographyHorizontalInitialsGenerator1";
constexpr std::string_view kFramed = "MNObjectsContainerNameTypographyFramedInitialsGenerator1";

// The user name that marks the initials' place in a frame document. frameDocument writes it and
// the lookups search for it, so both must use the same text.
constexpr const char* kPlaceholder = "placeholderRectObject";

// Files are numbered from 1 while result indexes start at 0, so a caller holding an index adds
// one: result 3 belongs to InitialsFrame4.mondrel.
std::string frameFileName(int number)
{
    return "InitialsFrame" + std::to_string(number) + ".mondrel";
}

// Gives null when what was read is not an MNDocument, so callers assert the pointer before using
// it. They also tear the document down themselves.
std::shared_ptr<MNDocument> shippedFrame(int number)
{
    auto bundle = platform::Bundle::named("core");
    const std::string path = bundle ? bundle->pathForResource(frameFileName(number), {}, "TypographySuggestionFiles") : std::string();
    return std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentFromPath(path));
}

// The union of the rectangles of the canvas's objects other than the one given.
platform::Rect rectOfArtworkWithout(const std::shared_ptr<MNObjectsContainer>& canvas, const std::shared_ptr<MNBaseObject>& left)
{
    platform::Rect all;
    // Makes the first rectangle the starting value of the union, so the default-constructed one
    // never enters it. With no other object on the canvas that default rectangle is returned.
    bool any = false;
    for (const auto& object : canvas->objects())
        if (object != left) {
            all = any ? platform::rectUnion(all, rectOf(object)) : rectOf(object);
            any = true;
        }
    return all;
}

// A frame: a ring and, unless told otherwise, a placeholder rectangle of the frame.
std::shared_ptr<MNDocument> frameDocument(std::optional<platform::Rect> placeholder, bool placeholderIsRectangle = true)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto ring = std::make_shared<MNEllipseObject>();
    ring->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // The scale is the size and the translation the origin, so the ring covers 0 to 300 both ways.
    // A placeholder at (50, 50) of 200 by 200 then lies centred inside it, from 50 to 250.
    ring->setMaskTransform(platform::AffineTransform(300, 0, 0, 300, 0, 0));
    canvas->addObject(ring);
    // Without a rectangle no marker is added at all, which gives a frame whose placeholder lookup
    // finds nothing.
    if (placeholder) {
        // Both kinds of marker get the same place and the same user name. The ellipse is therefore
        // found by name and differs from a usable placeholder in its class alone.
        std::shared_ptr<MNBaseAffineTransformObject> marker;
        if (placeholderIsRectangle)
            marker = std::make_shared<MNRectObject>();
        else
            marker = std::make_shared<MNEllipseObject>();
        marker->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        marker->setMaskTransform(platform::AffineTransform(placeholder->size.width, 0, 0, placeholder->size.height,
                                                           placeholder->origin.x, placeholder->origin.y));
        marker->setUserName(std::string(kPlaceholder));
        canvas->addObject(marker);
    }
    return document;
}

} // namespace

TEST(InitialsRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    // The columns are recipe, name, initials, tagline and number of results. Rows sit on either
    // side of a limit: kOverRule accepts a five-letter name, or a five-letter tagline beside a
    // short name, but gives nothing for "Sun" with "Stud". kOverBox gives nothing when name or
    // tagline is empty, while kColumn is content with either one beside the initials.
    expectCounts({
        {kOverRule, u"Sunri", u"SR", u"", 4},
        {kOverRule, u"Sun", u"SR", u"Studi", 4},
        {kOverRule, u"Sun", u"SR", u"Stud", 0},
        {kOverRule, u"Sunrise", u"", u"Design", 0},
        {kElegant, u"S", u"S", u"", 4},
        {kElegant, u"", u"SR", u"Design", 0},
        {kElegant, u"Sun", u"", u"", 0},
        {kStencilled, u"", u"S", u"", 8},
        {kStencilled, u"Sun", u"", u"Design", 0},
        {kOverBox, u"Sun", u"SR", u"D", 1},
        {kOverBox, u"Sun", u"SR", u"", 0},
        {kOverBox, u"", u"SR", u"Design", 0},
        {kBand, u"S", u"SR", u"", 2},
        {kBand, u"", u"SR", u"Design", 0},
        {kColumn, u"", u"SR", u"D", 2},
        {kColumn, u"S", u"SR", u"", 2},
        {kColumn, u"", u"SR", u"", 0},
        {kFramed, u"", u"S", u"", 4},
        {kFramed, u"Sun", u"", u"Design", 0},
    });
}

TEST(InitialsRecipes, FramedInitialsAreFiledUnderInitialsAndTheOthersUnderLargeInitials)
{
    for (const auto& recipe : {kOverRule, kElegant, kStencilled, kOverBox, kBand, kColumn, kFramed}) {
        auto results = resultsOfRecipe(recipe, sunRiseInput());
        // Without this an empty list would pass, as the loop below would have nothing to check.
        EXPECT_FALSE(results.empty()) << recipe;
        for (const auto& result : results) {
            expectSoundResult(result, std::string(recipe));
            EXPECT_EQ(categoryOf(result), recipe == kFramed ? "Initials" : "LargeInitials") << recipe;
        }
        tearDown(results);
    }
}

TEST(InitialsRecipes, ShortNameAndFiveLetterTaglineGiveInitialsRuleAndTaglineOnly)
{
    // "Moon" has four letters, one short of what the recipe needs from a name, while "Studi" has
    // just the five it needs from a tagline. The layouts therefore rest on the tagline.
    auto results = resultsOfRecipe(kOverRule, inputWith(u"Moon", u"MS", u"Studi"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        auto initials = textShowing(result, u"MS");
        auto tagline = textShowing(result, u"Studi");
        auto rules = objectsOfClass<MNLineObject>(result);
        ASSERT_TRUE(initials && tagline && rules.size() == 1);
        // Two texts, the initials and the tagline, leave no room for the name to appear as a
        // third.
        EXPECT_EQ(objectsOfClass<MNTextObject>(result).size(), 2u);
        EXPECT_DOUBLE_EQ(fontSizeOf(initials), 150);
        const platform::Rect i = rectOf(initials), t = rectOf(tagline);
        EXPECT_NEAR(t.size.width, i.size.width, 1e-6);
        // With the initials' lower edge at y 100, the tagline's top is at 78 and the rule checked
        // next lies at 88, which is 12 below the initials and 10 above the tagline.
        EXPECT_NEAR(i.origin.y - 20 - 2, maxY(t), 1e-6);
        EXPECT_NEAR(rules[0]->fromPoint().y, i.origin.y - 12, 1e-6);
        // The rule runs from left to right, so the difference is positive, and it is half as long
        // as the initials are wide.
        EXPECT_NEAR(rules[0]->toPoint().x - rules[0]->fromPoint().x, i.size.width / 2, 1e-6);
        EXPECT_FLOAT_EQ(rules[0]->width(), 2.5f);
    }
    tearDown(results);
}

TEST(InitialsRecipes, EightStencilledLayoutsComeFromInitialsAlone)
{
    auto results = resultsOfRecipe(kStencilled, inputWith(u"", u"SR", u""));
    ASSERT_EQ(results.size(), 8u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        EXPECT_EQ(objectsOfClass<MNTextObject>(result).size(), 1u);
        auto initials = textShowing(result, u"SR");
        ASSERT_TRUE(initials);
        EXPECT_EQ(initials->enclosingGroupObjectCombineMode(), 1);
        const std::size_t ellipses = objectsOfClass<MNEllipseObject>(result).size();
        const std::size_t stars = objectsOfClass<MNStarObject>(result).size();
        const std::size_t plates = objectsOfClass<MNRectObject>(result).size();
        // The shapes go round in the order ellipse, plate, star. Result 4 gives 1, a plate, and
        // result 5 gives 2, a star; results 6 and 7 are an ellipse and a plate, so stars come from
        // results 2 and 5 only.
        const int shape = index == 6 ? 0 : index == 7 ? 1 : int(index % 3);
        // The three counts together demand exactly one carrier shape in each result, of the
        // expected class and with none of the other two.
        EXPECT_EQ(ellipses, shape == 0 ? 1u : 0u) << index;
        EXPECT_EQ(plates, shape == 1 ? 1u : 0u) << index;
        EXPECT_EQ(stars, shape == 2 ? 1u : 0u) << index;
        if (shape == 2) {
            auto star = objectsOfClass<MNStarObject>(result)[0];
            EXPECT_FLOAT_EQ(star->innerWidthFactor(), 0.8f);
            EXPECT_FLOAT_EQ(star->numberOfSides(), 15);
        }
    }
    tearDown(results);
}

TEST(InitialsRecipes, TheColumnOfInitialsTakesTheTaglineBesideItWhenThereIsNoName)
{
    auto results = resultsOfRecipe(kColumn, inputWith(u"", u"SR", u"Design Studio"));
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        // Result 1 is the variant with a block: its tagline is in capitals, a rectangle is present
        // and the gap to the letters is smaller. Result 0 keeps the tagline as typed and has no
        // rectangle.
        const bool block = result->resultIndexInGenerator() == 1;
        auto side = textShowing(result, block ? u"DESIGN STUDIO" : u"Design Studio");
        // Each initial is a text object of its own here, so the two are looked up separately and
        // not as "SR".
        auto s = textShowing(result, u"S");
        auto r = textShowing(result, u"R");
        ASSERT_TRUE(side && s && r);
        EXPECT_NEAR(side->rotation(), 90, 1e-4);
        // The letters one below the other, 15 apart (whole numbers), centred in one column.
        EXPECT_NEAR(rectOf(s).origin.y - maxY(rectOf(r)), 15, 1.0);
        EXPECT_NEAR(platform::rectMidX(rectOf(s)), platform::rectMidX(rectOf(r)), 1e-6);
        // The letters' common group gives the height of the whole column, including the gap
        // between them, which neither letter's rectangle could.
        auto group = std::dynamic_pointer_cast<MNGroupObject>(s->enclosingGroupObject());
        ASSERT_TRUE(group);
        const platform::Rect g = rectOf(group), t = rectOf(side);
        // The tagline is turned by 90 degrees, so its length runs upwards. It must be as tall as
        // the column and start at the same y, which makes both ends flush.
        EXPECT_NEAR(t.size.height, g.size.height, 1e-6);
        EXPECT_NEAR(t.origin.y, g.origin.y, 1e-6);
        // If the column ends at x 100, the tagline starts at 106 with the block and at 115 without
        // it.
        EXPECT_NEAR(t.origin.x - maxX(g), block ? 6 : 15, 1e-6);
        auto blocks = objectsOfClass<MNRectObject>(result);
        ASSERT_EQ(blocks.size(), block ? 1u : 0u);
        if (block) {
            EXPECT_EQ(blocks[0]->enclosingGroupObjectCombineMode(), 3);
        }
    }
    tearDown(results);
}

TEST(InitialsRecipes, FramedInitialsWithoutANameHangTheTaglineNinetyBelowTheFrameWithoutLines)
{
    auto results = resultsOfRecipe(kFramed, inputWith(u"", u"SR", u"Design"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        auto initials = textShowing(result, u"SR");
        auto tagline = textShowing(result, u"Design");
        ASSERT_TRUE(initials && tagline);
        // The initials and the frame around them are members of one group, so the frame is reached
        // through the initials' group as the member that is not the initials.
        auto outer = std::dynamic_pointer_cast<MNGroupObject>(initials->enclosingGroupObject());
        ASSERT_TRUE(outer);
        platform::Rect frame;
        for (const auto& member : outer->subObjects())
            if (member != initials)
                frame = rectOf(member);
        // A frame whose lower edge is at y 200 has the tagline's top at 110.
        EXPECT_NEAR(frame.origin.y - maxY(rectOf(tagline)), 90, 1e-6);
        // Lines only belong to the crossed ring of result 3.
        EXPECT_EQ(objectsOfClass<MNLineObject>(result).size(), result->resultIndexInGenerator() == 3 ? 3u : 0u);
    }
    tearDown(results);
    // With a long name, a short tagline gets a line on either side out to the name's edges.
    results = resultsOfRecipe(kFramed, inputWith(u"Sun Rise", u"SR", u"Design"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        // The name is shown in capitals, so it has to be looked up that way and not as typed.
        auto name = textShowing(result, u"SUN RISE");
        auto tagline = textShowing(result, u"Design");
        ASSERT_TRUE(name && tagline);
        EXPECT_FLOAT_EQ(name->textContainer()->kerning(), 70);
        const platform::Rect n = rectOf(name), t = rectOf(tagline);
        // With a name present the 90 is measured from the name's lower edge and no longer from the
        // frame's.
        EXPECT_NEAR(n.origin.y - maxY(t), 90, 1e-6);
        // Only lines at the tagline's middle height are counted. Result 3 also has the lines of
        // its crossed ring, so counting every line would give too many there.
        std::size_t flanking = 0;
        for (const auto& line : objectsOfClass<MNLineObject>(result))
            if (std::abs(line->fromPoint().y - platform::rectMidY(t)) < 1e-6) {
                ++flanking;
                // Each line has to reach an outer edge of the name: the left one starts at its
                // left edge, the right one ends at its right edge.
                EXPECT_TRUE(std::abs(line->fromPoint().x - n.origin.x) < 1e-6 || std::abs(line->toPoint().x - maxX(n)) < 1e-6);
            }
        EXPECT_EQ(flanking, 2u);
    }
    tearDown(results);
}

TEST(InitialsRecipes, TheBandCutThroughTheInitialsHoldsTheNameBetweenTwoRules)
{
    auto results = resultsOfRecipe(kBand, sunRiseInput());
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        auto initials = textShowing(result, u"SR");
        auto name = textShowing(result, u"Sun Rise");
        auto bands = objectsOfClass<MNRectObject>(result);
        auto rules = objectsOfClass<MNLineObject>(result);
        // The sizes are asserted along with the pointers because bands[0] is read right after.
        ASSERT_TRUE(initials && name && bands.size() == 1 && rules.size() == 2);
        EXPECT_EQ(bands[0]->enclosingGroupObjectCombineMode(), 1);
        EXPECT_FLOAT_EQ(name->textContainer()->kerning(), 3);
        const platform::Rect b = rectOf(bands[0]), n = rectOf(name), i = rectOf(initials);
        EXPECT_NEAR(platform::rectMidY(b), platform::rectMidY(i), 1e-6);
        // The name shares its middle with the band, and the band with the initials, so the cut
        // runs through the middle of the letters.
        EXPECT_NEAR(platform::rectMidY(n), platform::rectMidY(b), 1e-6);
        // As the two are centred on each other, the extra 7 splits evenly: a name 20 high lies in
        // a band 27 high, with 3.5 free above and below.
        EXPECT_NEAR(b.size.height, n.size.height + 7, 1e-6);
        const std::vector<std::uint32_t> hints = styleHintsOf(result);
        EXPECT_EQ(std::count(hints.begin(), hints.end(), 4u) >= 1, true);
    }
    tearDown(results);
}

TEST(InitialsRecipes, TheShippedFramesHoldAPlaceholderRectangleInsideTheirArtwork)
{
    for (int number = 1; number <= 4; ++number) {
        auto document = shippedFrame(number);
        ASSERT_TRUE(document) << frameFileName(number);
        // The shipped files must carry exactly the current version; the test with replaced files
        // shows that a newer one gives no layout.
        EXPECT_EQ(document->documentVersion(), currentDocumentVersion);
        auto canvas = document->primaryObjectsContainer();
        // The cast matters as much as the lookup, since a marker of another class with the right
        // name does not serve as a placeholder.
        auto placeholder = std::dynamic_pointer_cast<MNRectObject>(canvas->findFirstObjectWithUserName(kPlaceholder));
        ASSERT_TRUE(placeholder) << number;
        // The artwork is measured without the placeholder. Otherwise the union would contain it by
        // definition and the check below could not fail.
        const platform::Rect p = rectOf(placeholder), art = rectOfArtworkWithout(canvas, placeholder);
        EXPECT_GT(p.size.width, 100) << number;
        EXPECT_GT(p.size.height, 100) << number;
        EXPECT_TRUE(platform::rectContainsRect(art, p)) << number;
        // Objects inside groups count too, and so does the placeholder itself.
        EXPECT_GE(canvas->allObjectsIncludingSubObjects().size(), 4u) << number;
        document->teardown();
    }
}

TEST(InitialsRecipes, TheInitialsFillEachFramesPlaceholderAndTheNameHangsEightBelowTheFrame)
{
    auto results = resultsOfRecipe(kElegant, sunRiseInput());
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        // The same file the recipe used for this index is read afresh, because the result no
        // longer holds the placeholder to measure against.
        auto frame = shippedFrame(int(index) + 1);
        ASSERT_TRUE(frame);
        auto frameCanvas = frame->primaryObjectsContainer();
        auto marker = frameCanvas->findFirstObjectWithUserName(kPlaceholder);
        // Both rectangles are in the frame document's own coordinates and are carried over to the
        // result's further down.
        const platform::Rect p0 = rectOf(marker), art0 = rectOfArtworkWithout(frameCanvas, marker);

        EXPECT_FALSE(result->resultObjectsContainer()->findFirstObjectWithUserName(kPlaceholder)) << "the placeholder is removed";
        auto initials = textShowing(result, u"SR");
        auto name = textShowing(result, u"SUN RISE");
        auto tagline = textShowing(result, u"Design Studio");
        ASSERT_TRUE(initials && name && tagline) << index;
        // The name and the framed art share a group, so the art is found as the member that is not
        // the name.
        auto framed = std::dynamic_pointer_cast<MNGroupObject>(name->enclosingGroupObject());
        ASSERT_TRUE(framed);
        std::shared_ptr<MNBaseObject> art;
        for (const auto& member : framed->subObjects())
            if (member != name)
                art = member;
        ASSERT_TRUE(art);
        // The frame as drawn, moved as a whole: the placeholder's place follows it.
        const platform::Rect f = rectOf(art);
        // An unchanged width shows that the frame was moved without being scaled, which is what
        // lets the placeholder's place be worked out by a shift alone.
        EXPECT_NEAR(f.size.width, art0.size.width, 1e-6);
        // Keeps the placeholder's offset within the artwork. If it stood at x 50 in art starting
        // at 0 and the art now starts at 400, it is expected at 450, with its size unchanged.
        const platform::Rect p(p0.origin.x - art0.origin.x + f.origin.x, p0.origin.y - art0.origin.y + f.origin.y, p0.size.width,
                               p0.size.height);
        const platform::Rect i = rectOf(initials);
        EXPECT_NEAR(platform::rectMidX(i), platform::rectMidX(p), 1e-6) << index;
        EXPECT_NEAR(platform::rectMidY(i), platform::rectMidY(p), 1e-6) << index;
        // Together with the two limits below this describes a fit that keeps proportions: at least
        // one side fills the placeholder and neither side goes past it.
        EXPECT_TRUE(std::abs(i.size.width - p.size.width) < 0.01 || std::abs(i.size.height - p.size.height) < 0.01) << index;
        EXPECT_LE(i.size.width, p.size.width + 0.01);
        EXPECT_LE(i.size.height, p.size.height + 0.01);
        const platform::Rect n = rectOf(name);
        EXPECT_NEAR(f.origin.y - maxY(n), 8, 1e-6) << index;
        EXPECT_NEAR(platform::rectMidX(n), platform::rectMidX(f), 1e-6) << index;
        // The factor is the float 0.3 widened to double, slightly more than 0.3. For a frame 300
        // high the limit is about 90.0000036, so a plain 0.3 could turn down a name at the full
        // height despite the tolerance.
        EXPECT_LE(n.size.height, double(0.3f) * f.size.height + 1e-6);
        EXPECT_LT(maxY(rectOf(tagline)), n.origin.y);
        frame->teardown();
    }
    tearDown(results);
}

TEST(InitialsRecipes, AFrameThatCannotBeReadOrHasNoUsablePlaceholderGivesNoLayoutForItsIndex)
{
    // Created before the recipe runs, so that the messages of those runs are there to be searched.
    LogLines log;
    {
        // Stands in for the shipped folder until the end of this block. The final run has to come
        // after it to see the shipped frames again.
        ReplacedSuggestionFiles files;
        // 1: damaged bytes; 2: a document of a newer version; 3: a placeholder that is no
        // rectangle; 4 is missing. (A placeholder without width or height cannot come from a
        // file: the reader refuses a transform that does not decompose.)
        ASSERT_TRUE(platform::FileSystem::writeFile(files.path(frameFileName(1)), platform::ValueData {'b', 'p', 'l', 'i', 's', 't', '0', '0'}));
        // The placeholder is a good one, so the raised version number is the only reason left for
        // refusing this frame.
        auto newer = frameDocument(platform::Rect(50, 50, 200, 200));
        newer->setDocumentVersion(currentDocumentVersion + 1);
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(newer)));
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(platform::FileSystem::writeFile(files.path(frameFileName(2)), *bytes));
        files.write(frameFileName(3), frameDocument(platform::Rect(50, 50, 200, 200), false));
        auto results = resultsOfRecipe(kElegant, sunRiseInput());
        EXPECT_TRUE(results.empty());
        tearDown(results);
        // Messages are looked for from files 1, 2 and 4, which cannot be loaded. File 3 is a
        // readable document that fails only on its placeholder, so no such message is expected of
        // it here.
        EXPECT_TRUE(log.contains("Failed to add groupObject from file: InitialsFrame1.mondrel"));
        EXPECT_TRUE(log.contains("Failed to add groupObject from file: InitialsFrame2.mondrel"));
        EXPECT_TRUE(log.contains("Failed to add groupObject from file: InitialsFrame4.mondrel"));

        // No placeholder, a frame with nothing but its placeholder, still no rectangle, a good one.
        files.write(frameFileName(1), frameDocument(std::nullopt));
        {
            // Once the placeholder is taken away nothing is left to draw as a frame, so this
            // document gives no layout although its marker is a proper rectangle.
            auto bare = MNDocument::configuredDocumentWithEmptyObjectsContainer();
            auto marker = std::make_shared<MNRectObject>();
            marker->initWithObjectsContainerAndUniqueIdentifierIfAvailable(bare->primaryObjectsContainer(), std::nullopt);
            marker->setMaskTransform(platform::AffineTransform(100, 0, 0, 100, 0, 0));
            marker->setUserName(std::string(kPlaceholder));
            bare->primaryObjectsContainer()->addObject(marker);
            files.write(frameFileName(2), bare);
        }
        files.write(frameFileName(4), frameDocument(platform::Rect(50, 50, 200, 100)));
        results = resultsOfRecipe(kElegant, sunRiseInput());
        ASSERT_EQ(results.size(), 1u);
        // The index follows the frame's number and not the place in the list: the only result
        // comes from file 4 and still has index 3.
        EXPECT_EQ(results[0]->resultIndexInGenerator(), 3);
        expectSoundResult(results[0], "the good frame");
        auto initials = textShowing(results[0], u"SR");
        ASSERT_TRUE(initials);
        // The placeholder is 200 wide and 100 high, so the height is what limits "SR" and the
        // letters come out 100 high.
        EXPECT_NEAR(rectOf(initials).size.height, 100, 0.01);
        tearDown(results);
    }
    // The shipped folder is back.
    auto results = resultsOfRecipe(kElegant, sunRiseInput());
    // All four layouts return, so nothing from the replaced files lingers after the block.
    EXPECT_EQ(results.size(), 4u);
    tearDown(results);
}
