#pragma once

// Reading a layout back: its text objects by what they show, rectangles, fonts and groups, for
// the tests of the frame, band, stacked, initials, expanded-letter and futuristic recipes.

#include "LayoutRecipeTables.h"

#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"

#include <string>

namespace typographytest {

inline platform::Rect rectOf(const std::shared_ptr<MNBaseObject>& object)
{
    return object ? object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt) : platform::Rect();
}

inline double maxX(const platform::Rect& r)
{
    return r.origin.x + r.size.width;
}

inline double maxY(const platform::Rect& r)
{
    return r.origin.y + r.size.height;
}

inline std::u16string shownText(const std::shared_ptr<MNTextObject>& text)
{
    return text && text->textContainer() ? text->textContainer()->text() : std::u16string();
}

// The first text object of the layout that shows exactly this text; none when there is none.
inline std::shared_ptr<MNTextObject> textShowing(const ResultPointer& result, std::u16string_view shown)
{
    for (const auto& text : objectsOfClass<MNTextObject>(result))
        if (shownText(text) == shown)
            return text;
    return nullptr;
}

// The text objects of the layout that show this text, in canvas order.
inline std::vector<std::shared_ptr<MNTextObject>> textsShowing(const ResultPointer& result, std::u16string_view shown)
{
    std::vector<std::shared_ptr<MNTextObject>> found;
    for (const auto& text : objectsOfClass<MNTextObject>(result))
        if (shownText(text) == shown)
            found.push_back(text);
    return found;
}

// The name the text's font was asked for (the recipe's PostScript name).
inline std::string fontNameOf(const std::shared_ptr<MNTextObject>& text)
{
    return text && text->textContainer() && text->textContainer()->font() ? text->textContainer()->font()->name() : std::string();
}

inline double fontSizeOf(const std::shared_ptr<MNTextObject>& text)
{
    return text && text->textContainer() && text->textContainer()->font() ? text->textContainer()->font()->pointSize() : 0;
}

// The style hints of the result's groups, in order, without the whole-logo group.
inline std::vector<std::uint32_t> styleHintsOf(const ResultPointer& result)
{
    std::vector<std::uint32_t> hints;
    for (const auto& group : result->filterGroups())
        if (group->styleHints() != MNTypographyStyleHint::WholeLogo)
            hints.push_back(group->styleHints());
    return hints;
}

// The objects of the first style group with exactly these hints; empty when there is none.
inline MNBaseObjectList objectsOfStyleGroup(const ResultPointer& result, std::uint32_t hints)
{
    for (const auto& group : result->filterGroups())
        if (group->styleHints() == hints)
            return group->objects();
    return {};
}

// A table row of a counting rule: the input and how many layouts the recipe offers for it.
struct CountCase {
    std::string_view recipe;
    std::u16string name, initials, tagline;
    std::int64_t count;
};

inline void expectCounts(const std::vector<CountCase>& cases)
{
    for (const auto& c : cases) {
        auto input = inputWith(c.name, c.initials, c.tagline);
        EXPECT_EQ(numberOfResultsOfRecipe(c.recipe, input), c.count)
            << c.recipe << " name \"" << std::string(c.name.begin(), c.name.end()) << "\" initials \""
            << std::string(c.initials.begin(), c.initials.end()) << "\" tagline \"" << std::string(c.tagline.begin(), c.tagline.end())
            << "\"";
        input->teardown();
    }
}

inline std::string categoriesOf(const ResultList& results)
{
    std::string all;
    for (const auto& result : results)
        all += (all.empty() ? "" : " ") + categoryOf(result);
    return all;
}

} // namespace typographytest
