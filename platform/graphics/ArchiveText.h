#pragma once

// The text forms geometry takes in archives and property lists.

#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "{x, y}", "{w, h}", "{{x, y}, {w, h}}" and "{a, b, c, d, tx, ty}" with the shortest
// C-locale digits that read back to the same double; the readers are strict (spaces optional)
// and answer nullopt for anything else, so a damaged key is noticed rather than read as zero.
namespace ArchiveText {
std::string fromPoint(Point p);
std::string fromSize(Size s);
std::string fromRect(const Rect& r);
std::string fromAffineTransform(const AffineTransform& t);
std::optional<Point> toPoint(std::string_view text);
std::optional<Size> toSize(std::string_view text);
std::optional<Rect> toRect(std::string_view text);
std::optional<AffineTransform> toAffineTransform(std::string_view text);
} // namespace ArchiveText

} // namespace platform
