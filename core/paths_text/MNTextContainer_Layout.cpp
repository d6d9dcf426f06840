// Letter generation: the text laid out one outline per glyph, the ink centred on the origin,
// each outline handed to the letter at the same position; and the combined outlines.

#include "core/helpers/HVPathsHelper.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "platform/foundation/ChangeAnnouncement.h"

#include <cmath>

namespace {
// Covers both control ranges and the line and paragraph separators. Every character that
// isNewlineCharacter accepts is included, so trimming also takes line breaks off both ends; a
// blank (0x20) is not, so outer blanks stay.
bool isControlCharacter(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Works on single characters, so "\r\n" counts as two newlines.
bool isNewlineCharacter(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// A box can be missing in two forms, the null rectangle and the zero rectangle, and both have to
// be kept out of the ink bounds.
bool isNullOrZero(const platform::Rect& r)
{
    return r.isNull() || r == platform::Rect();
}

// A running union that starts from the zero rectangle: the first box replaces it.
void unite(platform::Rect& result, const platform::Rect& box)
{
    // A plain union with the zero rectangle would pull the origin into the result: a box starting
    // at (10, 10) would yield a frame starting at (0, 0).
    result = result == platform::Rect() ? box : platform::rectUnion(result, box);
}

// One character string per glyph: the used characters hold one code point per glyph.
std::vector<std::u16string> splitCodePoints(const std::u16string& text)
{
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate followed by a low one makes one string of two units, and the extra step
        // of `i` passes the second. An unpaired surrogate becomes a string of its own, so "a", a
        // pair and "b" are four units and three strings.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            out.push_back(text.substr(i, 2));
            ++i;
        } else {
            out.emplace_back(1, unit);
        }
    }
    return out;
}
} // namespace

// Gives the text that the layout sees; m_text itself keeps its outer control characters. A text of
// nothing but control characters comes out empty.
std::u16string MNTextContainer::trimmedText() const
{
    std::size_t begin = 0, end = m_text.size();
    while (begin < end && isControlCharacter(m_text[begin]))
        ++begin;
    while (end > begin && isControlCharacter(m_text[end - 1]))
        --end;
    std::u16string trimmed = m_text.substr(begin, end - begin);
    if (!m_omitBreakCharacters)
        return trimmed;
    // Every newline character splits; the parts are joined with one blank each.
    std::u16string joined;
    joined.reserve(trimmed.size());
    // Each newline is replaced by exactly one blank, so the length and every index stay the same,
    // which the string indices in updateLetters depend on. "A\r\nB" becomes A, two blanks and B.
    for (char16_t c : trimmed)
        joined.push_back(isNewlineCharacter(c) ? u' ' : c);
    return joined;
}

// Lays the text out again and fits the letter list to the glyphs. Letters are reused by position,
// so what the user set on them, such as offset or rotation, stays with the position in the list
// and not with the character.
void MNTextContainer::updateLetters()
{
    m_lineOriginPositions.clear();
    // Kept for the change report at the end. It copies pointers, so letters that are reused are
    // the same objects in both lists.
    const LetterList previous = m_letters;

    const std::u16string text = trimmedText();
    // Must count by the same test as trimmedText. For "\n\nAB" it is 2, so the A, at index 0 of
    // the laid-out text, gets string index 2 in m_text.
    std::size_t leadingTrimmed = 0;
    while (leadingTrimmed < m_text.size() && isControlCharacter(m_text[leadingTrimmed]))
        ++leadingTrimmed;
    const platform::Font* font = m_font ? &*m_font : nullptr;
    std::u16string used;
    platform::Rect frame;
    std::vector<platform::Point> origins;
    std::vector<double> baselines;
    std::vector<platform::Point> offsetsBetween;
    std::vector<platform::Point> positions;
    std::vector<std::uint32_t> stringIndices;
    // Passing false keeps the glyphs without ink, so a blank has a letter too and the caret can
    // stand beside it. A layout that gives no result counts as no glyphs, and the letter list ends
    // up empty.
    std::vector<platform::Path> glyphs =
        HVPathsHelper::
            separatePathsFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidthUsedCharactersCompleteTextFrameAndLineOriginsAndLetterBaselineOffsetsAndPathOffsetsBetweenLetterPathOriginsAndPathPositionsSkipEmptyCharacters(
                &text, font, m_textAlignment, m_lineHeightMultiple, m_kerning, m_maximumWidth, &used, &frame,
                &origins, &baselines, &offsetsBetween, &positions, false, &stringIndices)
                .value_or(std::vector<platform::Path>());
    m_completeLetterFrameRect = frame;

    // Archives of older files hold letters for the glyphs with ink only.
    bool lettersForInkOnly = false;
    // Checked just while decoding and when the counts differ. "A B" has three glyphs; if two
    // letters were loaded and a layout without empty glyphs also gives two, the loaded letters
    // belong to A and B.
    if (m_isCurrentlyDecoding && !m_letters.empty() && m_letters.size() != glyphs.size()) {
        auto ink = HVPathsHelper::
            separatePathsFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidthUsedCharactersCompleteTextFrameAndLineOriginsAndLetterBaselineOffsetsAndPathOffsetsBetweenLetterPathOriginsAndPathPositionsSkipEmptyCharacters(
                &text, font, m_textAlignment, m_lineHeightMultiple, m_kerning, m_maximumWidth, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, true);
        lettersForInkOnly = ink && ink->size() == m_letters.size();
    }

    platform::Rect inkBounds;
    for (const platform::Path& glyph : glyphs) {
        if (glyph.isEmpty())
            continue;
        const platform::Rect box = glyph.boundingBox();
        if (!isNullOrZero(box))
            unite(inkBounds, box);
    }
    // Moves the centre of the ink to the origin: ink from (10, 20) with size 40 by 10 has its
    // centre at (30, 25), so t is (−30, −25). Without ink nothing is moved.
    const platform::Point t = inkBounds == platform::Rect()
                                  ? platform::Point()
                                  : platform::Point(-(inkBounds.origin.x + inkBounds.size.width / 2),
                                                    -(inkBounds.origin.y + inkBounds.size.height / 2));
    const platform::AffineTransform centring = platform::transformMakeTranslation(t.x, t.y);
    // Line origins, outlines and letter positions all take the same shift, otherwise caret and
    // letters would drift apart.
    for (const platform::Point& origin : origins)
        m_lineOriginPositions.emplace_back(origin.x + t.x, origin.y + t.y);

    const std::vector<std::u16string> characters = splitCodePoints(used);
    auto self = sharedContainer();
    // A working copy; m_letters keeps its old content until the announcement below.
    LetterList letters = m_letters;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const bool empty = glyphs[i].isEmpty();
        platform::Path moved =
            empty ? platform::Path() : HVPathsHelper::transformPathWithAffineTransform(glyphs[i], &centring);
        LetterPointer letter;
        // Beyond the end of the list a new letter is appended. For an ink-only archive one is
        // inserted for each empty glyph, which moves the loaded letters back by one so that the
        // next glyph with ink finds its own letter again.
        if (i >= letters.size()) {
            letter = MNTextContainerLetter::create(self);
            letters.push_back(letter);
        } else if (empty && lettersForInkOnly) {
            letter = MNTextContainerLetter::create(self);
            letters.insert(letters.begin() + static_cast<std::ptrdiff_t>(i), letter);
        } else {
            letter = letters[i];
        }
        letter->setLetterPath(std::move(moved));
        letter->setIsEmptyLetter(empty);
        letter->setLetter(i < characters.size() ? characters[i] : std::u16string());
        letter->setLetterBaselineOffset(i < baselines.size() ? static_cast<float>(baselines[i]) : 0.0f);
        // Entry i − 1 is the step from glyph i − 1 to glyph i; the first letter has no predecessor
        // and gets zero.
        letter->setLetterOffsetToPrevious(i == 0 || i - 1 >= offsetsBetween.size() ? platform::Point()
                                                                                   : offsetsBetween[i - 1]);
        const platform::Point position = i < positions.size() ? positions[i] : platform::Point();
        letter->setLetterOffsetToFirst(platform::Point(position.x + t.x, position.y + t.y));
        // The layout saw the trimmed text, which keeps every index after the leading
        // control characters.
        letter->setLetterStringIndex(leadingTrimmed + (i < stringIndices.size() ? stringIndices[i] : 0));
    }
    // Letters left over after the text became shorter are detached from the container before they
    // are dropped, because `previous` still holds them.
    for (std::size_t i = glyphs.size(); i < letters.size(); ++i)
        letters[i]->setTextContainer(nullptr);
    if (letters.size() > glyphs.size())
        letters.resize(glyphs.size());
    {
        // The block limits the announcement to the swap of the list, so it is over before the
        // change manager is told.
        platform::ChangeAnnouncement announce(this, "letters");
        m_letters = std::move(letters);
    }

    if (auto manager = changeManager()) {
        auto reporting = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
        const platform::ValueArray before = boxedLetters(previous);
        const platform::ValueArray after = boxedLetters(m_letters);
        manager->objectWillReplaceCollectionWithCollectionWithKey(reporting, before, after, "letters");
        manager->objectDidReplaceCollectionWithCollectionWithKey(reporting, before, after, "letters");
    }
}

// Joins the outlines with each letter's own offset, rotation and scaling applied. Disabled letters
// and empty outlines add nothing; without any others the path is empty.
platform::Path MNTextContainer::createPathForAllLetters() const
{
    platform::MutablePath all;
    for (const auto& letter : m_letters) {
        if (!letter->enabled())
            continue;
        const platform::Path path = letter->createTransformedLetterPath();
        if (!path.isEmpty())
            all.addPath(path);
    }
    return all.path();
}

// Measures the outlines as the layout placed them, without the letters' own changes. Disabled
// letters count as well, and letters that have no path yet are skipped.
platform::Rect MNTextContainer::frameForUntransformedLetters() const
{
    platform::Rect frame;
    for (const auto& letter : m_letters) {
        if (!letter->letterPath())
            continue;
        // An empty outline's box is the null rectangle; it is united like every other box.
        unite(frame, letter->letterPath()->boundingBox());
    }
    return frame;
}

// Includes disabled letters, so the frame can be larger than the box of createPathForAllLetters.
platform::Rect MNTextContainer::frameForTransformedLetters() const
{
    platform::Rect frame;
    for (const auto& letter : m_letters) {
        const platform::Path path = letter->createTransformedLetterPath();
        unite(frame, path.boundingBox());
    }
    return frame;
}
