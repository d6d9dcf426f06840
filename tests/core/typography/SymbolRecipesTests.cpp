// The symbol layouts: a small symbol of squares, circles or a sunburst left of the name, and the
// name and tagline fitted into the shipped diamond emblems; emblems that are damaged, missing or
// without their marked objects.

#include "DecorationRecipeTestHelpers.h"
#include "ReplacedSuggestionFiles.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNShineObject.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>
#include <cmath>

using namespace typographytest;

namespace {

constexpr std::string_view kSymbol = "MNObjectsContainerNameTypographSymbolLeftNameGenerator1";
constexpr std::string_view kDiamond = "MNObjectsContainerNameTypographDiamondNameGenerator1";

const char* const kEmblemNames[] = {"nameRectObject", "taglineSubstractObject", "diamondGroup", "bottomSymbolGroup",
                                    "lineTop",        "lineBottom",             "rays"};

std::string emblemFileName(int number)
{
    return "Diamond" + std::to_string(number) + ".mondrel";
}

std::shared_ptr<MNDocument> shippedEmblem(int number)
{
    auto bundle = platform::Bundle::named("core");
    const std::string path = bundle ? bundle->pathForResource(emblemFileName(number), {}, "TypographySuggestionFiles") : std::string();
    return std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentFromPath(path));
}

// The rectangles of the symbol's shapes that add to it (not the rings that cut gaps, nor text,
// rule or sunburst).
std::vector<platform::Rect> shapesOfSymbol(const ResultPointer& result)
{
    std::vector<platform::Rect> rects;
    for (const auto& object : result->resultObjectsContainer()->allObjectsIncludingSubObjects())
        if ((std::dynamic_pointer_cast<MNRectObject>(object) || std::dynamic_pointer_cast<MNEllipseObject>(object)) &&
            object->enclosingGroupObjectCombineMode() != 1)
            rects.push_back(rectOf(object));
    return rects;
}

platform::Rect unionOf(const std::vector<platform::Rect>& rects)
{
    platform::Rect all = rects.front();
    for (const auto& r : rects)
        all = platform::rectUnion(all, r);
    return all;
}

} // namespace

TEST(SymbolRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    expectCounts({
        {kSymbol, u"Su", u"", u"Design", 0},
        {kSymbol, u"Sun", u"", u"", 6},
        {kDiamond, u"S", u"", u"", 7},
        {kDiamond, u"", u"SR", u"Design", 0},
    });
}

TEST(SymbolRecipes, TheSymbolStandsLeftOfTheNameAndTheTurnedGridKeepsItsGaps)
{
    ResultList results = resultsOfRecipe(kSymbol, inputWith(u"Sun Rise", u"", u""));
    ASSERT_EQ(results.size(), 6u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "symbol");
        EXPECT_EQ(categoryOf(result), "Symbols");
        const auto name = letterShowing(result, u"SUN RISE");
        ASSERT_TRUE(name);
        const platform::Rect n = rectOf(name);
        const double x = n.origin.x, y = n.origin.y, h = n.size.height;
        // Name and symbol only: no rule without a tagline.
        EXPECT_TRUE(objectsOfClass<MNLineObject>(result).empty());
        const auto shapes = shapesOfSymbol(result);
        ASSERT_FALSE(shapes.empty());
        const platform::Rect s = unionOf(shapes);
        EXPECT_LT(maxX(s), x) << "the symbol stands left of the name";
        switch (index) {
        case 0:
            ASSERT_EQ(shapes.size(), 2u);
            EXPECT_NEAR(s.origin.x, x - 1.8 * h, 0.01);
            EXPECT_NEAR(maxX(s), x - 0.4 * h, 0.01);
            EXPECT_NEAR(maxY(s), y + 1.4 * h, 0.01);
            break;
        case 1:
            ASSERT_EQ(shapes.size(), 3u);
            EXPECT_NEAR(s.origin.x, x - 2.1 * h, 0.01);
            break;
        case 2:
        case 4:
            // Placed as a whole: its right edge 8 left of the name, centred on it.
            EXPECT_NEAR(maxX(s), x - 8, 0.01);
            EXPECT_NEAR(platform::rectMidY(s), y + h / 2, 0.01);
            break;
        case 3:
            ASSERT_EQ(shapes.size(), 4u);
            EXPECT_NEAR(s.origin.x, x - 8 - h, 0.01);
            break;
        case 5:
            EXPECT_EQ(objectsOfClass<MNShineObject>(result).size(), 1u);
            EXPECT_NEAR(shapes.front().size.width, 1.5 * h, 0.01);
            EXPECT_NEAR(maxX(shapes.front()), x - 8, 0.01);
            break;
        }
        if (index == 4) {
            // Turned by 45 degrees, the four squares' centres still lie 0.52 h apart along the
            // grid (0.48 h squares with 0.04 h gaps), and 0.52 h times the root of 2 across it.
            ASSERT_EQ(shapes.size(), 4u);
            std::vector<double> distances;
            for (std::size_t i = 0; i < 4; ++i)
                for (std::size_t j = i + 1; j < 4; ++j)
                    distances.push_back(std::hypot(platform::rectMidX(shapes[i]) - platform::rectMidX(shapes[j]),
                                                   platform::rectMidY(shapes[i]) - platform::rectMidY(shapes[j])));
            std::sort(distances.begin(), distances.end());
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(distances[i], 0.52 * h, 0.01);
            EXPECT_NEAR(distances[4], 0.52 * h * std::sqrt(2.0), 0.01);
            // Each square's box is that of a square on its corner.
            EXPECT_NEAR(shapes.front().size.width, 0.48 * h * std::sqrt(2.0), 0.01);
        }
    }
    tearDown(results);
}

TEST(SymbolRecipes, WithATaglineAShortRuleLiesTwentyOneUnderTheSymbolAndName)
{
    ResultList results = resultsOfRecipe(kSymbol, inputWith(u"Sun Rise", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 6u);
    for (const auto& result : results) {
        SCOPED_TRACE(result->resultIndexInGenerator());
        expectSoundResult(result, "symbol with tagline");
        const auto name = letterShowing(result, u"SUN RISE");
        ASSERT_TRUE(name);
        auto logo = name->enclosingGroupObject();
        ASSERT_TRUE(logo);
        const platform::Rect q = logo->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
        const auto rules = objectsOfClass<MNLineObject>(result);
        ASSERT_EQ(rules.size(), 1u);
        const auto tagline = firstTagline(result);
        ASSERT_TRUE(tagline);
        const platform::Rect t = rectOf(tagline);
        EXPECT_FLOAT_EQ(rules.front()->width(), 0.5f);
        EXPECT_NEAR(rules.front()->fromPoint().y, q.origin.y - 21, 0.01);
        EXPECT_NEAR(std::abs(rules.front()->toPoint().x - rules.front()->fromPoint().x), 0.75 * t.size.width, 0.01);
        EXPECT_NEAR(platform::rectMidX(t), platform::rectMidX(q), 0.01);
        EXPECT_LT(maxY(t), rules.front()->fromPoint().y - 15) << "16 under the rule's box";
        EXPECT_LE(t.size.width, q.size.width + 0.01) << "never wider than symbol and name";
    }
    tearDown(results);
}

TEST(SymbolRecipes, EveryShippedEmblemHoldsTheSevenMarkedObjectsWithTheTaglineRoomInAGroup)
{
    for (int number = 1; number <= 7; ++number) {
        SCOPED_TRACE(number);
        auto document = shippedEmblem(number);
        ASSERT_TRUE(document) << emblemFileName(number) << " does not read";
        auto canvas = document->primaryObjectsContainer();
        for (const char* userName : kEmblemNames)
            EXPECT_TRUE(canvas->findFirstObjectWithUserName(userName)) << userName;
        auto room = canvas->findFirstObjectWithUserName("taglineSubstractObject");
        ASSERT_TRUE(room);
        ASSERT_TRUE(room->enclosingGroupObject());
        EXPECT_EQ(room->enclosingGroupObject()->userName().value_or(""), "bottomSymbolGroup");
        EXPECT_EQ(room->enclosingGroupObjectCombineMode(), 1) << "the room cuts the band under it";
        EXPECT_TRUE(std::dynamic_pointer_cast<MNRectObject>(canvas->findFirstObjectWithUserName("nameRectObject")));
        document->teardown();
    }
}

TEST(SymbolRecipes, TheDiamondFitsTheNameToTheMarkedHeightAndCutsTheTaglinesRoomToItsWidth)
{
    const char* fonts[] = {"Copperplate-Light", "Kirvy-Light", "Futura-Medium", "KaushanScript-Regular", "Skia", "ElliotSans-LightItalic",
                           "ElliotSans-LightItalic"};
    // A long name too: it keeps the marked height and reaches beyond the emblem.
    for (const auto* name : {u"Sun Rise", u"Sun Rise Design Studio Company"}) {
        const std::u16string upper = name == std::u16string_view(u"Sun Rise") ? u"SUN RISE" : u"SUN RISE DESIGN STUDIO COMPANY";
        ResultList results = resultsOfRecipe(kDiamond, inputWith(name, u"", u"Design Studio"));
        ASSERT_EQ(results.size(), 7u);
        for (const auto& result : results) {
            const std::int64_t index = result->resultIndexInGenerator();
            SCOPED_TRACE(index);
            expectSoundResult(result, "diamond");
            EXPECT_EQ(categoryOf(result), "Symbols");
            auto shipped = shippedEmblem(int(index) + 1);
            ASSERT_TRUE(shipped);
            auto shippedCanvas = shipped->primaryObjectsContainer();
            const platform::Rect marker = rectOf(shippedCanvas->findFirstObjectWithUserName("nameRectObject"));
            const platform::Rect room0 = rectOf(shippedCanvas->findFirstObjectWithUserName("taglineSubstractObject"));
            const platform::Rect diamond0 = rectOf(shippedCanvas->findFirstObjectWithUserName("diamondGroup"));
            shipped->teardown();

            auto canvas = result->resultObjectsContainer();
            EXPECT_FALSE(canvas->findFirstObjectWithUserName("nameRectObject")) << "the marker is removed";
            auto diamond = canvas->findFirstObjectWithUserName("diamondGroup");
            ASSERT_TRUE(diamond);
            // The emblem is moved as a whole: places are compared relative to its diamond.
            const platform::Rect d = rectOf(diamond);
            const double dx = d.origin.x - diamond0.origin.x, dy = d.origin.y - diamond0.origin.y;
            const auto text = letterShowing(result, upper);
            ASSERT_TRUE(text);
            EXPECT_EQ(fontNameOf(text), fonts[index]);
            const platform::Rect n = rectOf(text);
            EXPECT_NEAR(n.size.height, marker.size.height, 0.01);
            EXPECT_NEAR(platform::rectMidX(n), platform::rectMidX(marker) + dx, 0.01);
            EXPECT_NEAR(platform::rectMidY(n), platform::rectMidY(marker) + dy, 0.01);
            if (upper.size() > 10) {
                EXPECT_GT(n.size.width, d.size.width) << "a long name reaches beyond the emblem";
            }

            auto room = canvas->findFirstObjectWithUserName("taglineSubstractObject");
            ASSERT_TRUE(room);
            const auto tagline = letterShowing(result, u"Design Studio");
            ASSERT_TRUE(tagline);
            const platform::Rect t = rectOf(tagline), v = rectOf(room);
            EXPECT_NEAR(t.size.height, double(0.8f) * room0.size.height, 0.01);
            EXPECT_NEAR(v.size.width, t.size.width + t.size.height, 0.01);
            EXPECT_NEAR(v.size.height, room0.size.height, 0.01);
            EXPECT_NEAR(platform::rectMidX(v), platform::rectMidX(room0) + dx, 0.01);
            EXPECT_NEAR(platform::rectMidX(t), platform::rectMidX(v), 0.01);
            EXPECT_NEAR(platform::rectMidY(t), platform::rectMidY(v), 0.01);
            ASSERT_EQ(tagline->enclosingGroupObject(), room->enclosingGroupObject()) << "the tagline sits in the room's group";
            EXPECT_EQ(tagline->enclosingGroupObject()->subObjects().back(), tagline) << "on top";
            // Style groups: emblem and name, and the artwork with the tagline.
            const auto main = objectsOfStyleGroup(result, MNTypographyStyleHint::MainText);
            ASSERT_EQ(main.size(), 3u);
            EXPECT_EQ(main[0], diamond);
            EXPECT_EQ(main[1], text);
            EXPECT_EQ(main[2], canvas->findFirstObjectWithUserName("bottomSymbolGroup"));
            const auto art = objectsOfStyleGroup(result, MNTypographyStyleHint::TextArtwork);
            ASSERT_EQ(art.size(), 4u);
            EXPECT_EQ(art[0], canvas->findFirstObjectWithUserName("rays"));
            EXPECT_EQ(art[3], tagline);
        }
        tearDown(results);
    }
}

// An emblem in a test folder of its own: a rectangle of the given frame under each name given
// (and the tagline room inside a group when asked).
std::shared_ptr<MNDocument> emblemDocument(const std::vector<std::pair<const char*, platform::Rect>>& objects, bool roomInGroup)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    for (const auto& [userName, frame] : objects) {
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        rect->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        rect->setUserName(std::string(userName));
        canvas->addObject(rect);
        if (roomInGroup && std::string_view(userName) == "taglineSubstractObject") {
            auto group = MNGroupObject::create(canvas);
            canvas->removeObject(rect);
            group->setSubObjects({rect});
            canvas->addObject(group);
        }
    }
    return document;
}

TEST(SymbolRecipes, DamagedMissingOrIncompleteEmblemsLeaveTheNameAtItsSizeWithoutDividingByZero)
{
    ReplacedSuggestionFiles files;
    // 1: damaged bytes; 2 missing; 3: only a diamond group and the room outside any group;
    // 4: a name marker and a room next to no height (none at all cannot be stored); 5: everything
    // but the rays; 6, 7: missing.
    ASSERT_TRUE(platform::FileSystem::writeFile(files.path(emblemFileName(1)), platform::ValueData {'b', 'p', 'l', 'i', 's', 't', '0', '0'}));
    files.write(emblemFileName(3), emblemDocument({{"diamondGroup", {0, 0, 300, 300}}, {"taglineSubstractObject", {50, 10, 200, 40}}}, false));
    files.write(emblemFileName(4), emblemDocument({{"nameRectObject", {20, 120, 260, 0.0001}}, {"taglineSubstractObject", {50, 10, 200, 0.0001}}}, true));
    files.write(emblemFileName(5), emblemDocument({{"diamondGroup", {0, 0, 300, 300}},
                                                  {"nameRectObject", {20, 120, 260, 60}},
                                                  {"taglineSubstractObject", {50, 10, 200, 40}},
                                                  {"bottomSymbolGroup", {40, 0, 220, 60}},
                                                  {"lineTop", {20, 190, 260, 2}},
                                                  {"lineBottom", {20, 110, 260, 2}}},
                                                 true));
    ResultList results = resultsOfRecipe(kDiamond, inputWith(u"Sun Rise", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 7u) << "every index still gives the name";
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "incomplete emblem");
        const auto name = letterShowing(result, u"SUN RISE");
        ASSERT_TRUE(name);
        const auto main = objectsOfStyleGroup(result, MNTypographyStyleHint::MainText);
        const auto art = objectsOfStyleGroup(result, MNTypographyStyleHint::TextArtwork);
        if (index == 4) {
            // Both marked rectangles: the name as high as its marker, the tagline room adjusted.
            EXPECT_NEAR(rectOf(name).size.height, 60, 0.01);
            const auto tagline = letterShowing(result, u"Design Studio");
            ASSERT_TRUE(tagline);
            EXPECT_NEAR(rectOf(tagline).size.height, double(0.8f) * 40, 0.01);
            // Style groups up to the first missing object: no rays, so no artwork group at all.
            EXPECT_EQ(main.size(), 3u);
            EXPECT_TRUE(art.empty());
            continue;
        }
        EXPECT_TRUE(art.empty()) << "no rays: the artwork group ends before its first object";
        if (index == 3) {
            // A marker of next to no height shrinks the name to it, finite and in its place.
            EXPECT_NEAR(rectOf(name).size.height, 0.0001, 1e-6);
            EXPECT_TRUE(main.empty());
            continue;
        }
        // Without a name marker the name keeps its own size (a 90-point face is more than 60 high).
        EXPECT_GT(rectOf(name).size.height, 60);
        if (index == 2) {
            // The room outside any group still fits the tagline, which stays where it is made.
            const auto tagline = letterShowing(result, u"Design Studio");
            ASSERT_TRUE(tagline);
            EXPECT_NEAR(rectOf(tagline).size.height, double(0.8f) * 40, 0.01);
            // Diamond group and name, then the missing bottom symbol ends the list.
            EXPECT_EQ(main.size(), 2u);
        } else {
            EXPECT_TRUE(main.empty()) << "the first object of the list is missing";
        }
    }
    tearDown(results);
}
