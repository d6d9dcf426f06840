#pragma once

// Reading back the decoration, distorted and symbol layouts, whose letters often come with an
// outline copy (a text object showing the same text with an outline filter): the letters
// themselves, an object's filters of a kind, and the tagline.

#include "LayoutRecipeTestHelpers.h"

#include "core/filters/paths/MNOffsetPathDistorterFilter.h"
#include "core/model/MNFilterCollection.h"

namespace typographytest {

// The object's filters of the class, in order.
template <class Filter> std::vector<std::shared_ptr<Filter>> filtersOf(const std::shared_ptr<MNBaseObject>& object)
{
    std::vector<std::shared_ptr<Filter>> found;
    if (object && object->filterCollection())
        for (const auto& filter : object->filterCollection()->filters())
            if (auto typed = std::dynamic_pointer_cast<Filter>(filter))
                found.push_back(typed);
    return found;
}

inline bool isOutlineCopy(const std::shared_ptr<MNBaseObject>& object)
{
    return !filtersOf<MNOffsetPathDistorterFilter>(object).empty();
}

// The text objects showing exactly this text that are no outline copies, in canvas order.
inline std::vector<std::shared_ptr<MNTextObject>> lettersShowing(const ResultPointer& result, std::u16string_view shown)
{
    std::vector<std::shared_ptr<MNTextObject>> found;
    for (const auto& text : textsShowing(result, shown))
        if (!isOutlineCopy(text))
            found.push_back(text);
    return found;
}

inline std::shared_ptr<MNTextObject> letterShowing(const ResultPointer& result, std::u16string_view shown)
{
    const auto found = lettersShowing(result, shown);
    return found.empty() ? nullptr : found.front();
}

inline std::shared_ptr<MNBaseObject> firstTagline(const ResultPointer& result)
{
    const auto taglines = objectsOfStyleGroup(result, MNTypographyStyleHint::Tagline);
    return taglines.empty() ? nullptr : taglines.front();
}

} // namespace typographytest
