/*
 * Answers geometric questions about a snapshot of laid-out letters and draws the hover outline and
 * caret from it, keeping no state between calls. Picking, caret placement and range boxes stay in
 * letter coordinates; only drawing applies the letters transform, so a canvas point has to be
 * mapped back before it is tested. Drawing takes its caret from the same routine callers can
 * query, so both agree on where it stands.
 */
#include "core/paths_text/MNTextContainerEditingOverlay.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>

using platform::Point;
using platform::Rect;

namespace {

constexpr std::int32_t kBlendModeNormal = 0;

bool isZeroRect(const Rect& r)
{
    return r.origin.x == 0 && r.origin.y == 0 && r.size.width == 0 && r.size.height == 0;
}

// Rejects NaN and infinity, which a degenerate transform or font size can carry into the caret's
// end points.
bool finite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

std::optional<std::size_t> MNTextContainerEditingOverlay::letterIndexAtPoint(const std::vector<Letter>& letters, Point point)
{
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const Letter& letter = letters[i];
        // The box test rules out most letters before the costlier outline test. Where letters
        // overlap, the lowest index wins.
        if (letter.transformedPath.isEmpty() || !platform::rectContainsPoint(letter.transformedBox, point))
            continue;
        // Even-odd: the counter of an "o" is not the letter.
        if (letter.transformedPath.containsPoint(point, platform::FillRule::EvenOdd))
            return i;
    }
    return std::nullopt;
}

std::optional<std::pair<Point, Point>>
MNTextContainerEditingOverlay::caretLineForLetterIndex(const std::vector<Letter>& letters, std::size_t caret,
                                                       double fontSize)
{
    const std::size_t n = letters.size();
    if (n == 0 || caret > n)
        return std::nullopt;
    // Position n has no letter of its own, so it borrows the last one: with 3 letters, caret 3
    // uses letter 2 and its right edge.
    const bool atEnd = caret == n;
    const Letter& letter = letters[atEnd ? n - 1 : caret];
    Point from, to;
    if (!letter.isEmptyLetter && !letter.transformedPath.isEmpty()) {
        from = atEnd ? letter.corners[1] : letter.corners[0];
        to = atEnd ? letter.corners[2] : letter.corners[3];
    } else {
        // A blank has no outline to take edges from, so the line rises from its glyph origin. At
        // font size 80 and origin x 100, a caret at the end stands at x 132 and is 56 high.
        const Point o = letter.letterOffsetToFirst;
        const double x = atEnd ? o.x + kTrailingBlankCaretAdvance * fontSize : o.x;
        from = Point(x, o.y);
        to = Point(x, o.y + kCaretHeightPerFontSize * fontSize);
    }
    if (!finite(from) || !finite(to) || (from.x == to.x && from.y == to.y))
        return std::nullopt;
    return std::make_pair(from, to);
}

Rect MNTextContainerEditingOverlay::boxOfLettersInRange(const std::vector<Letter>& letters, std::size_t location,
                                                        std::size_t length)
{
    const std::size_t n = letters.size();
    if (length == 0)
        length = 1;
    if (length > n)
        return Rect(0, 0, 0, 0);
    // The check above ensures length <= n, so this unsigned subtraction cannot wrap. With 5
    // letters, location 4 and length 3 become location 2, covering letters 2 to 4.
    if (location > n - length)
        location = n - length;
    // Starting from the null rectangle, not the zero one, keeps the coordinate origin out of the
    // union.
    Rect box = Rect::null();
    for (std::size_t i = location; i < location + length; ++i) {
        const Rect letterBox = letters[i].transformedBox;
        if (isZeroRect(letterBox) || letterBox.isNull())
            continue;
        box = platform::rectUnion(box, letterBox);
    }
    return box.isNull() ? Rect(0, 0, 0, 0) : box;
}

void MNTextContainerEditingOverlay::drawInContext(MNBaseDrawingContext& context,
                                                  const platform::AffineTransform& lettersTransform,
                                                  const std::vector<Letter>& letters, std::optional<std::size_t> hovered,
                                                  std::optional<std::size_t> picked, std::optional<std::size_t> caret,
                                                  double fontSize, bool brightPhase)
{
    const platform::Color red = platform::Color::rgb(1, 0, 0, 1);
    // An empty picked differs from every index, so the outline shows when nothing is picked.
    if (hovered && *hovered < letters.size() && hovered != picked && !letters[*hovered].transformedPath.isEmpty()) {
        const platform::AffineTransform saved = context.transform();
        context.setTransform(platform::transformConcat(lettersTransform, saved));
        context.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            MNPathDescriptor::create(letters[*hovered].transformedPath), kHoverLineWidth, red, 1.0, kBlendModeNormal);
        context.setTransform(saved);
    }
    if (picked || !caret)
        return;
    const auto line = caretLineForLetterIndex(letters, *caret, fontSize);
    if (!line)
        return;
    // The end points are mapped here instead of through the context, so the letters transform
    // places the line without affecting its stroke width.
    platform::MutablePath path;
    path.moveTo(line->first, &lettersTransform);
    path.lineTo(line->second, &lettersTransform);
    const platform::Color colour = brightPhase ? red : platform::Color::black();
    context.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(path.path()), kCaretLineWidth, colour, brightPhase ? 1.0 : kDimCaretAlpha,
        kBlendModeNormal);
}
