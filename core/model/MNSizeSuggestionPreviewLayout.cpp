#include "core/model/MNSizeSuggestionPreviewLayout.h"

#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/model/MNObjectsContainer.h"

#include <cmath>

namespace {

bool everyWordFits(const std::u16string& text, const platform::Font& font, double width)
{
    std::u16string word;
    for (char16_t c : text + u" ") {
        if (c != u' ') {
            word += c;
        } else {
            if (HVTextDrawingHelper::sizeOfStringWithPlattformFont(word, font).width > width)
                return false;
            word.clear();
        }
    }
    return true;
}

// The largest size from `size` down to `smallest` (in half points) at which the text fits the
// width on one line; otherwise the text wraps at `wrapSize`, or at `smallest` when a word would
// not fit a line at `wrapSize`.
MNSizeSuggestionPreviewLayout::Text fitText(std::u16string text, double width, double size, double smallest, double wrapSize)
{
    for (; size >= smallest; size -= 0.5) {
        platform::Font font = HVFontsHelper::defaultPlattformFontOfSize(size);
        const platform::Size natural = HVTextDrawingHelper::sizeOfStringWithPlattformFont(text, font);
        if (natural.width <= width)
            return {std::move(text), platform::Rect(0, 0, width, natural.height), std::move(font), false};
    }
    platform::Font font = HVFontsHelper::defaultPlattformFontOfSize(wrapSize);
    if (!everyWordFits(text, font, width))
        font = HVFontsHelper::defaultPlattformFontOfSize(smallest);
    const double height =
        HVTextDrawingHelper::sizeOfStringWithPlattformFontConstrainedToSize(text, font, platform::Size(width, 50)).height;
    return {std::move(text), platform::Rect(0, 0, width, height), std::move(font), true};
}

double number(const platform::ValueDictionary& suggestion, const char* key)
{
    auto it = suggestion.find(key);
    return it == suggestion.end() ? 0.0 : it->second.toDouble().value_or(0.0);
}

} // namespace

std::optional<MNSizeSuggestionPreviewLayout> MNSizeSuggestionPreviewLayout::layoutForSuggestionInSize(
    const platform::ValueDictionary& suggestion, platform::Size size)
{
    if (!(size.width > 0) || !(size.height > 0))
        return std::nullopt;
    const double w = size.width, h = size.height;
    MNSizeSuggestionPreviewLayout layout;

    // The name below the page, across nearly the whole width.
    std::string name;
    if (auto it = suggestion.find("name"); it != suggestion.end() && it->second.asString())
        name = *it->second.asString();
    layout.name = fitText(HVTextDrawingHelper::utf16StringFromUTF8String(name), std::trunc(w - 8), 11, 9, 9);
    const double textHeight = layout.name.rect.size.height;
    layout.name.rect.origin = platform::Point(4, h - 8 - textHeight);

    // The page: the suggestion's proportions fitted into the area above the name, at its top.
    const platform::Rect area = platform::rectInset(platform::Rect(0, 0, w, h - 8 - textHeight), 8, 8);
    const double widthUnits = std::trunc(number(suggestion, "width"));
    const double heightUnits = std::trunc(number(suggestion, "height"));
    if (platform::rectIsNull(area) || !(widthUnits > 0) || !(heightUnits > 0))
        return layout;
    platform::Rect page = HVGeometryHelper::fittedRectInBoundsSize(area, platform::Size(widthUnits, heightUnits));
    page.origin.y = area.origin.y;
    layout.page = page;

    // The size text, centred on the page, 3 points clear of its sides.
    const platform::Rect inner = platform::rectInset(page, 3, 8);
    if (platform::rectIsNull(inner))
        return layout;
    Text sizeText = fitText(HVTextDrawingHelper::utf16StringFromUTF8String(
                                MNObjectsContainer::sizeStringForSizeSuggestionDictionary(suggestion)),
                            inner.size.width, 11, 7, 8);
    sizeText.rect.origin =
        platform::Point(inner.origin.x, inner.origin.y + inner.size.height / 2 - sizeText.rect.size.height / 2);
    layout.sizeText = std::move(sizeText);
    return layout;
}
