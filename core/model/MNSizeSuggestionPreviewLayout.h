#pragma once

// Where the preview of a canvas size suggestion puts its name, its page and the size text on
// the page, and at which font size: a text too long for its place takes a smaller size, then a
// second line, so no letter is ever cut at the edge of its place.

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

#include <optional>
#include <string>

class MNSizeSuggestionPreviewLayout {
public:
    struct Text {
        std::u16string string;
        platform::Rect rect; // y down, in points
        platform::Font font = platform::Font::defaultFont(11);
        bool wraps = false;  // set on more than one line at word boundaries
    };

    // The layout in an image of `size` points; nothing for an empty size.
    static std::optional<MNSizeSuggestionPreviewLayout> layoutForSuggestionInSize(const platform::ValueDictionary& suggestion,
                                                                                 platform::Size size);

    Text name;
    // Both absent when the suggestion has no positive width and height or no room is left.
    std::optional<platform::Rect> page;
    std::optional<Text> sizeText;
};
