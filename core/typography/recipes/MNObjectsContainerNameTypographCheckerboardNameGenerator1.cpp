/*
 * Lays the name out on a grid with one row for each word and one cell for each letter, then
 * combines the letters with the squares behind them. The result index decides two things
 * separately: the letter case and which cells are filled. Squares and letters are collected in
 * separate lists, because the combine mode is set on the letters as one group above the squares.
 * The tagline is added afterwards and measured against the finished board.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographCheckerboardNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographCheckerboardNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographCheckerboardNameGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographCheckerboardNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // The four results are two letter cases times two square patterns.
    return numberOfLetters(input.nameComponent()) >= 4 ? 4 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Results 2 and 3 keep the name as typed. The conversion comes before the words are split and
    // the letters drawn.
    if (index == 0 || index == 1)
        nameComponent()->convertToUppercase();
    const platform::Font letterFont = fontWithNameAndSize("Arial-BoldMT", 40);
    // Results 0 and 2 start the odd rows with a square, 1 and 3 the even rows.
    const std::int64_t filledRowParity = index == 0 || index == 2 ? 1 : 0;

    ObjectList squares, letters;
    const RangeList words = wordsSplitAtSpaces(nameComponent());
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::int64_t j = 0; j < words[i].length; ++j) {
            // Rows grow downwards: the first word's cells start at y = 0, the second's at -50.
            const platform::Rect cell(kCell * double(j), -kCell * double(i), kCell, kCell);
            // Along a row filled and empty cells alternate, the first one filled in every other row.
            if ((std::int64_t(i) + j) % 2 == filledRowParity)
                squares.push_back(newRectObjectWithFrame(cell, MNRectObject::EdgeModeNone, MNRectObject::kPathModeFill));
            auto letter = textOfName({words[i].location + j, 1}, letterFont, true, 0);
            if (!letter)
                continue;
            // The letter's height above its baseline centred in the cell.
            const platform::Rect r = rectOfObject(letter);
            const double y0 = r.origin.y, h0 = r.size.height;
            // y0 is negative for a letter with a descender, which then hangs below the centred
            // part. With y0 = -8 and h0 = 29, 21 lies above the baseline, so the baseline goes
            // 14.5 above the cell's lower edge and the letter's bottom 6.5 above it. A letter with
            // y0 = 0 is simply centred.
            moveObjectToPointWithAnchorPointOnObject(letter, {cell.origin.x + kCell / 2, cell.origin.y + y0 + (kCell - (h0 + y0)) / 2},
                                                     {0.5, 0});
            letters.push_back(letter);
        }
    }
    if (letters.empty() && squares.empty())
        return;
    auto squaresGroup = squares.empty() ? nullptr : groupFromObjects(squares);
    auto lettersGroup = letters.empty() ? nullptr : groupFromObjects(letters);
    // The letters go in first and so lie on top, where their combine mode can act on the squares.
    ObjectList boardParts;
    if (lettersGroup)
        boardParts.push_back(lettersGroup);
    if (squaresGroup)
        boardParts.push_back(squaresGroup);
    auto board = groupFromObjects(boardParts);
    // The letters are inverted where they cover a square.
    if (lettersGroup && squaresGroup)
        setCombineModeOfObject(lettersGroup, 3);
    // The letters were made with style 0, so the main text style reaches them and the squares
    // together through the board.
    styleGroupForObject(board, MNTypographyStyleHint::MainText);

    if (!board || numberOfLetters(taglineComponent()) < 6)
        return;
    const platform::Rect q = board->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Tangerine", 32), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // As wide as the board, also when that enlarges it.
    scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, q.size.width);
    // Both have the same width by now, so aligning the right edges lines up the left ones too. The
    // tagline's top lies 16 below the board.
    moveObjectToPointWithAnchorPointOnObject(tagline, {q.origin.x + q.size.width, q.origin.y - 16}, {1, 1});
    auto whole = groupFromObjects({board, tagline});
    moveObjectToLastPositionInGroup(tagline, whole);
}
