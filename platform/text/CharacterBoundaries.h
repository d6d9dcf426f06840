#pragma once

// Boundaries of user-perceived characters (grapheme clusters) in UTF-16 text, so that a caret
// never stands inside a surrogate pair, an emoji sequence or a base letter with its marks.

#include <cstddef>
#include <string>

namespace platform {

// The boundary before `index` (0 at the start); an index inside a cluster gives its start.
std::size_t previousCharacterBoundary(const std::u16string& text, std::size_t index);
// The boundary after `index` (the text's length at the end); inside a cluster, its end.
std::size_t nextCharacterBoundary(const std::u16string& text, std::size_t index);
// Whether `index` is a boundary (0 and the length always are; beyond the end is not).
bool isCharacterBoundary(const std::u16string& text, std::size_t index);

} // namespace platform
