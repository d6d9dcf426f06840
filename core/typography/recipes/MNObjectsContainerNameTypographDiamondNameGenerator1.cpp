/*
 * Builds emblem layouts by loading a numbered artwork document into the container and replacing
 * its named markers with text. The name is scaled to the height of one marker rectangle; the
 * tagline goes into a second marker that is resized around it. Objects are looked up by user name,
 * so control depends on the document being loaded first. At the end the artwork and the texts are
 * gathered into two style groups.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographDiamondNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographDiamondNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographDiamondNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographDiamondNameGenerator1)

namespace {
struct Fonts {
    const char* name;
    const char* tagline;
};
// Indexed directly by the result index, so the rows, the count of 7 returned below and the upper
// bound of 6 in the generator must change together.
constexpr Fonts kFonts[] = {{"Copperplate-Light", "Helvetica"},      {"Kirvy-Light", "Kirvy-Regular"},
                            {"Futura-Medium", "Helvetica"},          {"KaushanScript-Regular", "Helvetica"},
                            {"Skia", "Helvetica"},                   {"ElliotSans-LightItalic", "ElliotSans-Regular"},
                            {"ElliotSans-LightItalic", "ElliotSans-Regular"}};

// The comparisons already reject NaN sizes, but infinity passes them, hence the separate
// finiteness tests.
bool isUsableRect(const platform::Rect& r)
{
    return r.size.width > 0 && r.size.height > 0 && std::isfinite(r.size.width) && std::isfinite(r.size.height) && std::isfinite(r.origin.x) &&
           std::isfinite(r.origin.y);
}
} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 7 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                             const ResultPointer&)
{
    if (index < 0 || index > 6 || !container)
        return;
    // A document that does not read adds nothing: the markers below are then not found.
    addGroupOfObjectsFromFileInTypographySuggestionFilesWithName("Diamond" + std::to_string(index + 1) + ".mondrel");
    auto named = [&](const char* userName) { return container->findFirstObjectWithUserName(userName); };

    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize(kFonts[index].name, 90), true, 0);
    // The name as high as the marked rectangle, whatever its width, centred on it.
    if (auto marker = named("nameRectObject")) {
        // The rectangle is read before its marker is removed. The marker goes even when no name
        // could be made, so it does not stay visible in the emblem.
        const platform::Rect c = rectOfObject(marker);
        removeObject(marker);
        if (name && isUsableRect(c)) {
            scaleObjectFromMeasureToTarget(name, rectOfObject(name).size.height, c.size.height);
            moveObjectToPointWithAnchorPointOnObject(name, {platform::rectMidX(c), platform::rectMidY(c)}, {0.5, 0.5});
        }
    }

    ObjectPointer tagline;
    if (hasLetters(taglineComponent()))
        tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize(kFonts[index].tagline, 32), true, 0);
    // An object with this name but another type counts as missing, because setting the frame below
    // needs the affine transform type.
    auto room = std::dynamic_pointer_cast<MNBaseAffineTransformObject>(named("taglineSubstractObject"));
    if (tagline && room) {
        // The room the marker cuts becomes as wide as the tagline plus its height, centred where
        // the marker was, and the tagline sits in it on top of its group.
        const platform::Rect v = rectOfObject(room);
        // The tagline takes four fifths of the room's height: in a room 50 high it becomes 40
        // high.
        const double factor = scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.height, double(0.8f) * v.size.height);
        scaleObject(tagline, factor, factor);
        // Measured again after scaling. Adding the height to the width leaves half the height free
        // at each end: a tagline of 200 by 40 gives a room 240 wide, and a marker at x 100 with
        // width 300 then starts at 130.
        const platform::Rect t = rectOfObject(tagline);
        const double width = t.size.width + t.size.height;
        if (isUsableRect(v) && width > 0 && std::isfinite(width))
            setFrameOfAffineTransformRectObject({v.origin.x + (v.size.width - width) / 2, v.origin.y, width, v.size.height}, room);
        if (auto group = room->enclosingGroupObject()) {
            container->moveObjectToGroup(tagline, group);
            moveObjectToLastPositionInGroup(tagline, group);
        }
        // Read again because the room may just have changed. If the resize was skipped, this is
        // still the marker's own rectangle.
        const platform::Rect placed = rectOfObject(room);
        moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(placed), platform::rectMidY(placed)}, {0.5, 0.5});
    }

    // Each style group ends at its first object that is not there.
    auto upToFirstMissing = [](std::initializer_list<ObjectPointer> objects) {
        ObjectList found;
        for (const ObjectPointer& object : objects) {
            if (!object)
                break;
            found.push_back(object);
        }
        return found;
    };
    // The order inside the braces matters: without a name, the diamond group alone is styled here
    // and the bottom symbol is left out, even if it exists.
    styleGroupForObjects(upToFirstMissing({named("diamondGroup"), name, named("bottomSymbolGroup")}), MNTypographyStyleHint::MainText);
    styleGroupForObjects(upToFirstMissing({named("rays"), named("lineTop"), named("lineBottom"), tagline}), MNTypographyStyleHint::TextArtwork);
}
