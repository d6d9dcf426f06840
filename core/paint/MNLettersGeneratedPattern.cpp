/*
 * Turns two random numbers into a letter and the letter into a centred, flattened glyph outline. A
 * sprite's path request draws the numbers, picks the letter, asks the shared cache for its outline
 * and scales a copy to the requested size. The cache is the only state shared between renders
 * here, and its mutex guards each access to the map.
 */
#include "core/paint/MNLettersGeneratedPattern.h"

#include "core/helpers/HVPathsHelper.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/text/Font.h"

#include <map>
#include <mutex>

const platform::ClassInfo& MNLettersGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNLettersGeneratedPattern>("MNLettersGeneratedPattern", MNBasePathBasedGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNLettersGeneratedPattern)

namespace {

// Renders on several compositor threads look letters up at once.
struct LetterCache {
    std::mutex mutex;
    // An empty optional records a letter that gave no outline, so the font is not tried again for
    // it.
    std::map<char, std::optional<platform::Path>> outlines;
};

LetterCache& letterCache()
{
    static LetterCache cache;
    return cache;
}

std::optional<platform::Path> makeOutline(char letter)
{
    const std::optional<platform::Font> font =
        platform::Font::withName(MNLettersGeneratedPattern::kFontName, MNLettersGeneratedPattern::kFontSize);
    if (!font)
        return std::nullopt;
    const std::u16string text(1, char16_t(letter));
    const auto outline =
        HVPathsHelper::newPathFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidth(
            &text, &*font, 2, 1.0f, 1.0f, 100000.0f);
    if (!outline || outline->isEmpty())
        return std::nullopt;
    const platform::Path flat = HVPathsHelper::flattenedPathWithFlatness(*outline, MNLettersGeneratedPattern::kOutlineFlatness);
    const platform::Rect box = flat.pathBoundingBox();
    // Written as a negated test so that a NaN extent is refused as well as a zero one.
    if (!(box.size.width > 0 && box.size.height > 0))
        return std::nullopt;
    // Moves the box's centre to the origin: a box at (10, 0) of 60 x 72 is shifted by (-40, -36).
    return flat.copyByTransforming(platform::transformMakeTranslation(-(box.origin.x + box.size.width / 2),
                                                                             -(box.origin.y + box.size.height / 2)));
}

} // namespace

void MNLettersGeneratedPattern::initDefaults()
{
    MNBasePathBasedGeneratedPattern::initDefaults();
    setBlur(0);
    setRotation(0);
}

char MNLettersGeneratedPattern::letterForRandomNumbers(float r1, float r2)
{
    // An r2 of 0.5 gives place 13, 'N' or 'n'. An r2 of exactly 1 gives 26, which the clamp brings
    // back to 25, the last letter.
    int place = int(r2 * 26.0f);
    place = place < 0 ? 0 : (place > 25 ? 25 : place);
    return char((r1 <= 0.5f ? 'A' : 'a') + place);
}

std::optional<platform::Path> MNLettersGeneratedPattern::cachedOutlineOfLetter(char letter)
{
    auto& cache = letterCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto found = cache.outlines.find(letter); found != cache.outlines.end())
            return found->second;
    }
    // Made outside the lock (the font may be loading); the first outline stored wins.
    auto outline = makeOutline(letter);
    std::lock_guard lock(cache.mutex);
    // emplace leaves an existing entry alone, so threads that raced on one letter all return the
    // same stored outline.
    return cache.outlines.emplace(letter, std::move(outline)).first->second;
}

std::size_t MNLettersGeneratedPattern::numberOfCachedLetters()
{
    auto& cache = letterCache();
    std::lock_guard lock(cache.mutex);
    return cache.outlines.size();
}

std::optional<platform::Path> MNLettersGeneratedPattern::pathWithSizeForRender(float x, SpriteRender& render) const
{
    // Two separate statements fix the order of the draws; as arguments of one call their order
    // would be unspecified and a seeded sequence could give other letters.
    const float r1 = randomNumber(render.random);
    const float r2 = randomNumber(render.random);
    const char letter = letterForRandomNumbers(r1, r2);
    if (letter < 'A' || (letter > 'Z' && letter < 'a') || letter > 'z')
        return std::nullopt;
    auto outline = cachedOutlineOfLetter(letter);
    const float scale = x * 0.01f;
    if (!outline || scale == 1.0f)
        return outline;
    return outline->copyByTransforming(platform::transformMakeScale(scale, scale));
}
