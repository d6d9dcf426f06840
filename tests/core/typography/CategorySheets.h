#pragma once

// Contact sheets of many recipes' layouts for one input, grouped by category in the order of
// each category's first result, a label tile starting every group.

#include "LayoutRecipeTables.h"

#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace typographytest {

// A canvas showing the word, to start a category's rows.
inline std::shared_ptr<MNObjectsContainer> labelCanvas(const std::string& word)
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
inline std::vector<std::pair<std::string, ResultList>> resultsByCategory(std::span<const std::string_view> recipes,
                                                                         const std::shared_ptr<Input>& input)
{
    ResultList all;
    for (const auto& recipe : recipes)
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

// The sheet of every layout of the recipes for the input, written for a person to look at; the
// number of layouts drawn.
inline std::size_t writeSheetByCategory(std::span<const std::string_view> recipes, const std::shared_ptr<Input>& input,
                                        const std::string& fileName, int columns = 6)
{
    auto groups = resultsByCategory(recipes, input);
    std::vector<platform::Image> sections;
    std::size_t drawn = 0;
    for (auto& [category, results] : groups) {
        std::vector<std::shared_ptr<MNObjectsContainer>> canvases {labelCanvas(category + " (" + std::to_string(results.size()) + ")")};
        for (const auto& result : results)
            canvases.push_back(result->resultObjectsContainer());
        sections.push_back(contactSheetOfCanvases(canvases, columns, 0.4, 12));
        drawn += results.size();
    }
    if (!sections.empty())
        picturetest::writeForALook(
            picturetest::sheetOf(sections, picturetest::SheetLayout::Stacked, platform::Color::rgb(0.45, 0.45, 0.5, 1), 20),
            picturePath(fileName));
    for (auto& [category, results] : groups)
        tearDown(results);
    return drawn;
}

} // namespace typographytest
