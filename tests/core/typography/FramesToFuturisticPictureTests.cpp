// Pictures for a person to look at: every layout of the frame, band, stacked, initials,
// expanded-letter and futuristic recipes for "Sun Rise" / "SR" / "Design Studio" and for
// "Top&Gallows" / "TG" / "Design Studio", grouped by category (a label tile starts each group),
// and the four frame documents the elegant initials read, under $MONDREL_TEST_PICTURES or the
// test's temporary folder.

#include "LayoutRecipeTables.h"

#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/Bundle.h"

#include <map>

using namespace typographytest;

namespace {

// A canvas showing the word, to start a category's rows.
std::shared_ptr<MNObjectsContainer> labelCanvas(const std::string& word)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize({420, 160});
    auto text = MNTextObject::create(canvas);
    canvas->addObject(text);
    text->textContainer()->setFont(platform::Font::withNameOrDefault("DejaVuSans-Bold", 44));
    text->textContainer()->setText(std::u16string(word.begin(), word.end()));
    const platform::Rect box = text->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    text->transformUsingAffineTransform(platform::transformMakeTranslation(20 - box.origin.x, 60 - box.origin.y));
    return canvas;
}

// Every result of the recipes for the input, in the run's order, by category in the order of
// each category's first result.
std::vector<std::pair<std::string, ResultList>> resultsByCategory(const std::shared_ptr<Input>& input)
{
    ResultList all;
    for (const auto& recipe : kFramesToFuturisticRecipes)
        for (auto& result : resultsOfRecipe(recipe, input))
            all.push_back(std::move(result));
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->sortingOrder() < b->sortingOrder(); });
    std::vector<std::pair<std::string, ResultList>> groups;
    for (const auto& result : all) {
        const std::string category = categoryOf(result);
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == category; });
        if (it == groups.end())
            groups.push_back({category, {}}), it = groups.end() - 1;
        it->second.push_back(result);
    }
    return groups;
}

std::size_t writeSheet(const std::shared_ptr<Input>& input, const std::string& fileName)
{
    constexpr int kColumns = 6;
    auto groups = resultsByCategory(input);
    std::vector<platform::Image> sections;
    std::size_t drawn = 0;
    for (auto& [category, results] : groups) {
        std::vector<std::shared_ptr<MNObjectsContainer>> canvases {labelCanvas(category + " (" + std::to_string(results.size()) + ")")};
        for (const auto& result : results)
            canvases.push_back(result->resultObjectsContainer());
        sections.push_back(contactSheetOfCanvases(canvases, kColumns, 0.4, 12));
        drawn += results.size();
    }
    if (!sections.empty())
        picturetest::writeForALook(picturetest::sheetOf(sections, picturetest::SheetLayout::Stacked, platform::Color::rgb(0.45, 0.45, 0.5, 1), 20),
                                   picturePath(fileName));
    for (auto& [category, results] : groups)
        tearDown(results);
    return drawn;
}

} // namespace

TEST(FramesToFuturisticPictures, EveryLayoutForSunRiseAndForTopAndGallowsByCategory)
{
    EXPECT_EQ(writeSheet(sunRiseInput(), "typography-frames-to-futuristic-sun-rise.png"), 96u);
    EXPECT_EQ(writeSheet(topAndGallowsInput(), "typography-frames-to-futuristic-top-and-gallows.png"), 81u);
    // Between the two inputs every recipe shows at least one layout.
    for (const auto& recipe : kFramesToFuturisticRecipes) {
        ResultList results = resultsOfRecipe(recipe, sunRiseInput());
        ResultList more = resultsOfRecipe(recipe, topAndGallowsInput());
        EXPECT_GT(results.size() + more.size(), 0u) << recipe;
        tearDown(results);
        tearDown(more);
    }
}

TEST(FramesToFuturisticPictures, TheFourShippedFrameDocumentsAsDrawn)
{
    auto bundle = platform::Bundle::named("core");
    std::vector<std::shared_ptr<MNDocument>> documents;
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    for (int number = 1; number <= 4; ++number) {
        const std::string path =
            bundle->pathForResource("InitialsFrame" + std::to_string(number) + ".mondrel", {}, "TypographySuggestionFiles");
        auto document = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentFromPath(path));
        ASSERT_TRUE(document) << number;
        documents.push_back(document);
        canvases.push_back(document->primaryObjectsContainer());
    }
    const platform::Image sheet = contactSheetOfCanvases(canvases, 4, 1.0);
    EXPECT_FALSE(sheet.isNull());
    picturetest::writeForALook(sheet, picturePath("typography-initials-frames.png"));
    for (const auto& document : documents)
        document->teardown();
}
