// The frame, band, stacked, initials, expanded-letter and futuristic recipes in a whole run: the
// order of the groups a person sees, the faces the recipes name, and documents made from their
// layouts saved and read back.

#include "LayoutRecipeTestHelpers.h"

#include "platform/text/Font.h"
#include "platform/text/FontLibrary.h"
#include "tests/support/CanonicalArchive.h"
#include "tests/support/PictureTestSupport.h"

#include <set>

using namespace typographytest;

namespace {

// Every PostScript name these recipes ask for.
const std::vector<std::string_view> kFacesOfTheRecipes = {
    "AppleSDGothicNeo-Heavy", "AppleSDGothicNeo-Light", "AppleSDGothicNeo-UltraLight", "Arial-BoldMT", "ArialNarrow-Italic",
    "Avenir", "Avenir-Heavy", "BPdots", "BanglaMN", "CharisSIL", "Cinzel-Regular", "Duvall", "Duvall-Bold",
    "ElliotSans-RegularItalic", "Foglihten", "Gasalt-Black", "GillSans-Light", "GoodTimesRg-Regular", "Helvetica",
    "HelveticaNeue", "HelveticaNeue-Bold", "HelveticaNeue-Light", "HelveticaNeue-Thin", "HelveticaNeue-UltraLight",
    "IncopinsClusters", "LouisaCP", "Monaco", "Nilland-Bold", "Philosopher-Bold", "Prida01", "Prida01Black", "RawengulkBold",
    "Roboto-Black", "Roboto-Bold", "Roboto-Light", "Roboto-Regular", "Roboto-Thin", "STSongti-SC-Light", "Stilu-Bold",
    "Stilu-BoldOblique", "Streetvertising-Bold", "Streetvertising-Light", "Streetvertising-Medium", "Tangerine",
    "Tangerine-Bold", "Times-Bold", "Times-Roman",
};

} // namespace

// Here all recipes run together as one generator run, and the results are then grouped by
// category. The test holds the order of the first four groups, while the other three need only be
// present somewhere.
TEST(FramesToFuturisticRun, SunRiseListsItsGroupsStartingFramesClassicFuturisticStacked)
{
    auto run = Generator::createWithInput(sunRiseInput());
    RunOutcome outcome = runAndWait(run);
    const auto groups = Generator::orderedResultDictionaryByCategoryName(outcome.results);
    std::vector<std::string> names;
    for (const auto& group : groups)
        names.push_back(group.categoryName);
    // This has to stop the test when groups are missing, because the next check reads four names
    // from the start of the list. Seven is those four plus the three looked for afterwards.
    ASSERT_GE(names.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string> {"Frames", "Classic", "Futuristic", "Stacked"}));
    for (const char* category : {"Large Initials", "Initials", "Expanded Characters"})
        EXPECT_NE(std::find(names.begin(), names.end(), category), names.end()) << category;
    for (const auto& group : groups)
        EXPECT_FALSE(group.results.empty()) << group.categoryName;
    // The sorting order labels a failure, since results of many recipes are mixed here and an
    // index within one recipe would be ambiguous.
    for (const auto& result : outcome.results)
        expectSoundResult(result, std::to_string(result->sortingOrder()));
    tearDown(outcome.results);
    run->teardown();
}

TEST(FramesToFuturisticRun, EveryFaceTheRecipesNameResolvesToAnInstalledFaceOtherThanTheSystemFont)
{
    // The count guards the list itself: whoever adds or drops a face has to change both numbers.
    EXPECT_EQ(kFacesOfTheRecipes.size(), 47u);
    // A set drops repeats, so an equal size means that no name is listed twice.
    EXPECT_EQ(std::set<std::string_view>(kFacesOfTheRecipes.begin(), kFacesOfTheRecipes.end()).size(), 47u);
    // The system font serves as the mark of a failed lookup: a face that resolves to it has not
    // been found under its own name.
    const std::string system = platform::Font::systemFont(20).facePostScriptName();
    for (const auto& name : kFacesOfTheRecipes) {
        auto font = platform::Font::withName(name, 20);
        if (!font) {
            // A missing face is recorded and the loop goes on, so one run lists every missing
            // face. The skip also keeps the empty font from being read below.
            ADD_FAILURE() << name << " resolves to no installed face";
            continue;
        }
        EXPECT_FALSE(font->isSubstitute()) << name;
        EXPECT_NE(font->facePostScriptName(), system) << name;
    }
}

// Each layout becomes a document, is saved and read back, and the canvases are compared by what
// they archive to. Any property that is lost or altered on the way shows up as a difference.
TEST(FramesToFuturisticRun, DocumentsMadeFromTheLayoutsSaveAndReopenEqual)
{
    for (const auto& input : {sunRiseInput(), topAndGallowsInput()}) {
        for (const auto& recipe : kFramesToFuturisticRecipes) {
            ResultList results = resultsOfRecipe(recipe, input);
            for (const auto& result : results) {
                // The document gets a copy of the canvas, so tearing the document down leaves the
                // result's own canvas for the final tearDown.
                auto canvas = platform::copyAs<MNObjectsContainer>(result->resultObjectsContainer());
                ASSERT_TRUE(canvas) << recipe;
                auto document = MNDocument::configuredDocumentWithObjectsContainer(canvas);
                auto reopened = picturetest::reopenedDocument(document);
                ASSERT_TRUE(reopened) << recipe;
                // Objects read back are new ones, so they cannot be compared by identity; the
                // canonical archives put both canvases in a form that can be compared by value.
                const auto before = canonicalarchive::canonicalArchiveOf(document->primaryObjectsContainer());
                const auto after = canonicalarchive::canonicalArchiveOf(reopened->primaryObjectsContainer());
                ASSERT_TRUE(before && after) << recipe;
                EXPECT_EQ(*before, *after) << recipe << " #" << result->resultIndexInGenerator();
                reopened->teardown();
                document->teardown();
            }
            tearDown(results);
        }
    }
}

// The faces the decoration-to-font-effect layouts name beyond those above and the decorative
// fonts: each has its entry in the alias table and resolves to an installed face of its own.
TEST(FramesToFuturisticRun, TheFacesOfTheLastLayoutsResolveToInstalledFacesOtherThanTheSystemFont)
{
    // The check is the same as for the long list above: a face of its own, neither a substitute
    // nor the system font, with missing names recorded one by one.
    const std::string system = platform::Font::systemFont(20).facePostScriptName();
    for (const char* name : {"Adelaide-Bold", "CACChampagne", "DevilBreezeMedium", "ElliotSans-Regular", "ElliotSans-LightItalic",
                             "Kirvy-Light", "Kirvy-Regular", "KomikaTitle-Paint", "KomikaTitle-Tall", "OlivessansPimientoBold",
                             "OlivessansPimientoLight", "Prida01Light", "Skia", "Squib", "Stilu-Oblique"}) {
        auto font = platform::Font::withName(name, 20);
        if (!font) {
            ADD_FAILURE() << name << " resolves to no installed face";
            continue;
        }
        EXPECT_FALSE(font->isSubstitute()) << name;
        EXPECT_NE(font->facePostScriptName(), system) << name;
    }
}
