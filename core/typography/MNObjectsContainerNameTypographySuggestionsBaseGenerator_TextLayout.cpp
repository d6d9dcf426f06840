// Letters of a component laid out on one baseline: each run of text letters and spaces becomes
// one text object, each object letter a copy of its substitute object, placed one after
// another from x = 0 with the text's alignment point (and an object's bottom edge shifted by its
// baseline translation) at y = 0.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

#include "core/helpers/HVFontsHelper.h"
#include "core/model/MNLogging.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"

#include <unordered_set>

using BaseGenerator = MNObjectsContainerNameTypographySuggestionsBaseGenerator;
using TextLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;
using SeparatorLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter;
using ObjectLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter;
using Information = MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;

namespace {

// The size of the font a run takes when the recipe names none.
constexpr double kDefaultRunFontSize = 20;

// Messages logged here only report: the layout carries on after each of them.
void logLayout(std::string_view message)
{
    MNLogging::logFromObjectTypeMessage("MNObjectsContainerNameTypographySuggestionsBaseGenerator", 0, message);
}

// Walks the text letters of a run against the letters of the text object that shows them: a
// container letter that shows the input letter's character is that letter's. The spaces of the
// run also have container letters (blank ones); they are stepped over, so the letters of every
// word find theirs and not only those before the first space. An input letter without a match
// (a character the layout left out) is skipped.
template <class Visit>
void forEachMatchingContainerLetter(const BaseGenerator::LetterList& inputLetters, const MNTextContainer::LetterList& shown,
                                    Visit&& visit)
{
    // A single index moves forward through the shown letters for the whole walk, so both lists
    // have to be in the same reading order. An input letter that finds no match leaves the index
    // where it is, and the next input letter is tried against the same container letter.
    std::size_t i = 0;
    for (const auto& letter : inputLetters) {
        // The pointer is dereferenced without a test, so callers may pass text letters only. The
        // layout below collects its list from letters for which asTextLetter() succeeded.
        const TextLetter& input = *letter->asTextLetter();
        const std::u16string character = input.letterString();
        // For the text "ab cd" the input list is a, b, c, d and the shown list has a blank at
        // index 2. When c is looked up, the index steps from 2 to 3 and finds it. If the input
        // letter is itself a space, nothing is stepped over, so that it can match a blank.
        while (i < shown.size() && character != u" " && shown[i]->letter() == u" ")
            ++i;
        if (i < shown.size() && shown[i]->letter() == character) {
            visit(letter, input, shown[i]);
            ++i;
        }
    }
}

} // namespace

// Sums the width factors of the separators, each multiplied by the font's space advance. With a
// space 5 wide, factors of 1 and 0.5 give 7.5. Letters of another kind in the list add nothing.
double BaseGenerator::widthOfSeparatorLettersWithFont(const LetterList& separators, const platform::Font& font) const
{
    if (separators.empty())
        return 0;
    // The advance of one space. (The string measure of the text helpers leaves out trailing
    // white space, so it measures a lone space as 0 wide.)
    const double space = font.advanceOfGlyph(font.glyphForCharacter(U' '));
    double width = 0;
    for (const auto& letter : separators)
        if (const auto* separator = dynamic_cast<const SeparatorLetter*>(letter.get()))
            width += separator->widthFactor() * space;
    return width;
}

// Tells in advance whether a range holds anything to show, using the same split into runs as the
// layout. One text letter or object letter is enough; a range of separators alone gives false,
// because the layout would only move its x position for them.
bool BaseGenerator::objectResemblingTextInInputComponentWillReturnValidObjectForInputComponentForRange(const ComponentPointer& component,
                                                                                                       Range range)
{
    if (!component)
        return false;
    for (const auto& run : component->twoDimensionalLetterRunsFromRangeExtraRunForSpace(range, false))
        for (const auto& letter : run)
            if (letter->asTextLetter() || letter->isObjectSubstitutionLetter())
                return true;
    return false;
}

BaseGenerator::ObjectPointer
BaseGenerator::objectResemblingTextInInputComponentForRangeWithFontsInResultAndOfferPossibleTextSubstitutionsWithFilterGroupStyleHint(
    const ComponentPointer& component, Range range, const FontList& fonts, const ResultPointer& result,
    bool offerPossibleTextSubstitutions, std::uint32_t styleHint)
{
    if (!component)
        return nullptr;
    const auto container = objectsContainerToUseForCommonUtilities();
    ObjectList produced;
    // Remembers which of the produced objects are substitutes, for the style hints at the end. The
    // raw pointers serve only as identities; the produced list keeps the objects alive.
    std::unordered_set<const MNBaseObject*> substitutes;
    // Holds the separators seen since the last visible letter of a run. Those still here when the
    // run ends are trailing ones, whose width has to be added separately.
    LetterList pendingSeparators;
    // The x position at which the next piece starts. Leading spaces, margins, measured widths and
    // trailing spaces all move it on.
    double x = 0.0;
    std::size_t separatorCount = 0;

    for (const LetterList& run : component->twoDimensionalLetterRunsFromRangeExtraRunForSpace(range, false)) {
        // The font is chosen once per run from the number of separators met in earlier runs. With
        // two fonts the first run takes fonts[0]; if it contains one space, the next run takes
        // fonts[1], and with two spaces it is back at fonts[0]. The test for an empty list also
        // prevents a modulo by zero.
        const platform::Font runFont =
            fonts.empty() ? HVFontsHelper::defaultPlattformFontOfSize(kDefaultRunFontSize) : fonts[separatorCount % fonts.size()];
        std::shared_ptr<MNTextObject> textObject;
        ObjectPointer substitute;
        double leftMargin = 0, rightMargin = 0, baselineShift = 0;
        std::u16string string;
        LetterList textLetters;
        std::shared_ptr<Information> substituteInformation;

        for (const LetterPointer& letter : run) {
            if (const TextLetter* text = letter->asTextLetter()) {
                // The text object is made at the first text letter, so a run of separators or an
                // object letter alone leaves no empty text object behind.
                if (!textObject) {
                    textObject = MNTextObject::create(container);
                    // The font and the text are laid out once, when the run is complete.
                    textObject->textContainer()->beginChanges();
                    textObject->textContainer()->setFont(runFont);
                    if (container)
                        container->addObject(textObject);
                    textObject->setScale(platform::Size(1.0, 1.0));
                    produced.push_back(textObject);
                    string.clear();
                }
                string.push_back(text->letter());
                textLetters.push_back(letter);
                // A visible letter follows, so the separators collected so far lie inside the text
                // and are covered by its measured width. Keeping them would count them twice: for
                // "ab cd " only the last space may remain pending.
                pendingSeparators.clear();
            } else if (letter->isSeparatorLetter()) {
                if (textObject) {
                    // Inside the text a separator becomes one plain space whatever its width
                    // factor. The factor counts only for separators before the first or after the
                    // last text letter of a run.
                    string.push_back(u' ');
                    pendingSeparators.push_back(letter);
                } else {
                    // No text object exists yet to carry a leading space, so the space moves the
                    // start position directly.
                    x += widthOfSeparatorLettersWithFont({letter}, runFont);
                }
                ++separatorCount;
            } else {
                const auto* objectLetter = dynamic_cast<const ObjectLetter*>(letter.get());
                if (objectLetter) {
                    // Margins and baseline shift stay 0 if the cast fails, and they are reset for
                    // each run, so one object's margins do not reach the next piece.
                    leftMargin = objectLetter->leftMargin();
                    rightMargin = objectLetter->rightMargin();
                    baselineShift = objectLetter->yBaselineTranslation();
                }
                substituteInformation = Information::createWithLetterAndPlatformFont(letter, runFont);
                // A copy is placed because the object is moved below and added to the container;
                // the object the letter supplies keeps its own position. Without a copy, the run
                // leaves nothing behind and does not advance x on its account.
                auto copied = platform::copyAs<MNBaseObject>(
                    letter->objectToUseAsSubstitutionWithAdditionalLetterInformation(substituteInformation));
                if (copied) {
                    substitute = copied;
                    produced.push_back(copied);
                    substitutes.insert(copied.get());
                    if (container)
                        container->addObject(copied);
                } else {
                    logLayout("No object returned from objectToUseAsSubstitution!");
                }
                pendingSeparators.clear();
            }
        }

        if (textObject) {
            const auto& textContainer = textObject->textContainer();
            // The text has to be set before endChanges() closes the bracket opened when the object
            // was created. The letters and the rectangle read below belong to the finished layout.
            textContainer->setText(string);
            textContainer->endChanges();
            // A copy: every letter edit lays the text out again and replaces the list.
            const MNTextContainer::LetterList shown = textContainer->letters();
            // Mappings are recorded only if the caller wants substitutions and passed a result;
            // the letter adjustments that follow are applied in either case.
            if (offerPossibleTextSubstitutions && result) {
                forEachMatchingContainerLetter(textLetters, shown, [&](const LetterPointer& letter, const TextLetter&,
                                                                       const auto& containerLetter) {
                    result->setInputComponentLetterMapsToObjectWithAdditionalLetterInformation(
                        letter, containerLetter, Information::createWithLetterAndPlatformFont(letter, runFont));
                });
            }
            // Adjustments of the input letter are combined with what the container letter already
            // has: rotation and offset are added, scaling is multiplied. A letter already scaled
            // by 2 with an input factor of 1.5 ends at 3. Neutral values are skipped, which avoids
            // a needless new layout for each unadjusted letter.
            forEachMatchingContainerLetter(textLetters, shown, [](const LetterPointer&, const TextLetter& input,
                                                                const auto& containerLetter) {
                if (input.rotation() != 0)
                    containerLetter->setRotation(containerLetter->rotation() + input.rotation());
                if (input.scalingX() != 1)
                    containerLetter->setScalingX(containerLetter->scalingX() * input.scalingX());
                if (input.scalingY() != 1)
                    containerLetter->setScalingY(containerLetter->scalingY() * input.scalingY());
                if (input.offset().x != 0 || input.offset().y != 0) {
                    const platform::Point offset = containerLetter->offset();
                    containerLetter->setOffset(platform::Point(offset.x + input.offset().x, offset.y + input.offset().y));
                }
            });
            // Measured only after the letter adjustments, since a rotated, scaled or shifted
            // letter can change the rectangle that determines the position and the next x.
            const platform::Rect r = rectOfObject(textObject);
            const platform::Point anchor = textObject->anchorPointToAlignWithOtherTextObjects();
            // Moves by the difference to the target, as the rectangle need not start at 0. With x
            // = 40, no margin and a rectangle starting at 3, the object moves by 37 and its left
            // edge lands on 40; if it is 60 wide, the next x is 100.
            textObject->moveByDelta(x + leftMargin - r.origin.x, baselineShift - anchor.y);
            x = x + leftMargin + rightMargin + r.size.width;
            // Only trailing separators are left by now. One space of width 5 after the text moves
            // x from 100 to 105. Clearing the list keeps it from being counted again in a later
            // run.
            if (!pendingSeparators.empty()) {
                x += widthOfSeparatorLettersWithFont(pendingSeparators, runFont);
                pendingSeparators.clear();
            }
        } else if (substitute) {
            const platform::Rect r = rectOfObject(substitute);
            // Here the lower edge of the rectangle takes the role of the text's alignment point.
            // From x = 105 with margins of 2 and 3 and a width of 20, the left edge lands on 107
            // and the next piece starts at 130.
            substitute->moveByDelta(x + leftMargin - r.origin.x, baselineShift - r.origin.y);
            x = x + leftMargin + rightMargin + r.size.width;
            // The mapping uses run.front(), which is certain to be the object letter only when the
            // run holds a single letter. A longer run is still placed but gets no mapping.
            if (run.size() > 1)
                logLayout("objectsResemblingTextInInputComponent run error: too many letters in run!");
            else if (offerPossibleTextSubstitutions && result)
                result->setInputComponentLetterMapsToObjectWithAdditionalLetterInformation(
                    run.front(), substitute, Information::createWithLetterAndPlatformFont(run.front(), runFont));
        }
    }

    // Every piece gets a filter group of its own, so text and substitutes can carry different
    // hints. A substitute within main text is additionally marked as emphasis; under other hints
    // it is treated like the text. A style hint of 0 creates no groups.
    if (styleHint != 0 && !produced.empty() && result) {
        for (const auto& object : produced) {
            std::uint32_t hints = styleHint;
            if ((styleHint & MNTypographyStyleHint::MainText) && substitutes.count(object.get()))
                hints |= MNTypographyStyleHint::Emphasis;
            result->filterGroupForObjectsWithStyleHints({object}, hints);
        }
    }
    return groupFromObjectsOrObjectIfOnlyOneObject(produced);
}
