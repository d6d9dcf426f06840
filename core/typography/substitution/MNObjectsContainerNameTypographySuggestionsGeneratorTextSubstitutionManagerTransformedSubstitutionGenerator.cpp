/*
 * Offers altered copies of a text letter as substitutes: a caller asks how many there are, then
 * fetches each by index. Both questions turn on the same two tests, a text letter and a font from
 * the letter information, so a count of five goes with indices 0 to 4. Each substitute is a fresh
 * copy that gets either a rotation or a vertical scaling with a matching offset, and the letter
 * passed in is only read.
 */
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerTransformedSubstitutionGenerator.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Transformed = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerTransformedSubstitutionGenerator;

namespace {
// Has to agree with the switch below: a further transform needs both a case there and a higher
// count here, or its index is turned away.
constexpr std::int64_t kNumberOfTransforms = 5;
constexpr float kStretchedScaling = 1.5f;
constexpr float kSquashedScaling = 0.66f;
constexpr float kTilt = 15.0f;
} // namespace

const platform::ClassInfo& Transformed::classInfo()
{
    // Built on the first call and kept. The base's class info is an argument, so it exists before
    // this class is registered.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Transformed>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerTransformedSubstitutionGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerTransformedSubstitutionGenerator)

std::optional<std::string> Transformed::generatorCategoryKey() const
{
    return std::string("_TypographySuggestions_SubstitutionGenerator_TransformedCategory");
}

std::int64_t Transformed::numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                              const ResultPointer&,
                                                                                              const InformationPointer& information)
{
    return textLetterOf(letter) && fontOfInformation(information) ? kNumberOfTransforms : 0;
}

Transformed::LetterPointer Transformed::substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(
    const LetterPointer& letter, const ResultPointer&, std::int64_t index, const InformationPointer& information)
{
    const TextLetter* text = textLetterOf(letter);
    const auto font = fontOfInformation(information);
    // The font is tested again because it is dereferenced below, and the index because the
    // switch's default would otherwise accept any number.
    if (!text || !font || index < 0 || index >= kNumberOfTransforms)
        return nullptr;
    auto substitute = platform::copyAs<TextLetter>(letter);
    if (!substitute)
        return nullptr;
    // Measured on the letter passed in, before the copy is scaled, so it is the height that the
    // gain or loss is counted from.
    const double glyphHeight = text->boundsOfLetterInPlatformFont(*font).size.height;
    // A stretched or squashed letter keeps its middle where it was: the offset makes up half of
    // the height it gained or lost.
    const auto scaleVertically = [&](float scaling) {
        substitute->setScalingY(scaling);
        // Read back from the copy, so the offset follows the scaling the letter really holds. With
        // a glyph height of 100, a stretch to 1.5 moves the offset by (150 - 100) / 2 = 25, and a
        // squash to 0.66 by (66 - 100) / 2 = -17.
        const double stored = substitute->scalingY();
        const platform::Point offset = substitute->offset();
        substitute->setOffset(platform::Point(offset.x, offset.y + (stored * glyphHeight - glyphHeight) * 0.5));
    };
    switch (index) {
    case 0:
        substitute->setRotation(180);
        break;
    case 1:
        scaleVertically(kStretchedScaling);
        break;
    case 2:
        scaleVertically(kSquashedScaling);
        break;
    case 3:
        substitute->setRotation(kTilt);
        break;
    // Only index 4 gets here, after the range test above: the tilt of case 3 the other way.
    default:
        substitute->setRotation(-kTilt);
        break;
    }
    return substitute;
}
