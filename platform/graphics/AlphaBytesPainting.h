#pragma once

// Painting paths straight into one byte per pixel (rows packed without gaps, the top row first,
// y growing downwards), as masks hold them: cairo's A8 surface over the bytes with the source
// operator, so the painted value replaces a byte where the path covers it fully and blends
// with it along anti-aliased edges. Only the rows and columns the path can touch are handed to
// cairo, so a small dab on a large mask costs what the dab covers.

#include "platform/graphics/Path.h"

#include <cstdint>

namespace platform {

// The path's inside (non-zero rule) becomes `value`. False when nothing could be touched (an
// empty path, a path outside the bytes, or no bytes).
bool fillPathInAlphaBytes(std::uint8_t* bytes, int width, int height, const Path& path, std::uint8_t value);
// Everything outside the path (the bytes' rectangle minus the path, even-odd rule) becomes
// `value`; the inside is left untouched.
bool fillOutsideOfPathInAlphaBytes(std::uint8_t* bytes, int width, int height, const Path& path, std::uint8_t value);

} // namespace platform
