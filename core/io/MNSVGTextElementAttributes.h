#pragma once

// What the SVG import reads of one "text" element: its own text nodes, the anchor, the font
// size and family, the absolute position and the per-character lists x, y, dx, dy and rotate,
// and the letter placements those lists give. Font and anchor inside a "style" attribute are
// not read.
//
// The element comes from an outside file: the text and the lists are capped, and a text
// beyond the cap fails the element through the importer instead of being cut.

#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNSVGImporter;
namespace platform {
class XMLElement;
}

// One letter's change: its offset, and its rotation when the element rotates letters.
struct MNSVGTextLetterPlacement {
    platform::Point offset;
    std::optional<float> rotation;
};

class MNSVGTextElementAttributes {
public:
    // UTF-16 units of one text element; a point text is a few words.
    static constexpr std::size_t kMaximumTextLength = 10000;
    // Entries of one per-character list kept: one per possible letter.
    static constexpr std::size_t kMaximumNumberListEntries = kMaximumTextLength;
    static constexpr float kDefaultFontSize = 15.0f;

    static MNSVGTextElementAttributes readFromElementWithSVGImporter(const platform::XMLElement& element,
                                                                     MNSVGImporter& importer);
    // "start" 0 (left), "middle" 2 (centred), "end" 1 (right); none for anything else.
    static std::optional<std::int32_t> textAlignmentForAnchor(std::string_view anchor);

    // Offsets and rotations of the first `letterCount` letters. SVG's y grows downwards and
    // rotates clockwise, letters go the other way. A rotate list shorter than the text
    // repeats its last value, as SVG does.
    std::vector<MNSVGTextLetterPlacement> placementsForLetterCount(std::size_t letterCount) const;

    std::u16string text;
    std::optional<std::int32_t> textAlignment;
    float fontSize = kDefaultFontSize;
    std::optional<std::string> fontFamily;  // non-empty when present
    // The whole "x" and "y" attributes read as one number each (0 when absent).
    float x = 0;
    float y = 0;
    std::vector<float> xs, ys, dxs, dys, rotations;
};
