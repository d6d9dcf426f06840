// The recipe table: seventy class names in a fixed order. A recipe's place in it orders its
// results among all others (place x 100 + result index) and never moves, also while some of the
// classes are not built: such a place is skipped and the others keep theirs. Seventeen names
// lack the "y" of "Typography"; they are the classes' names as written in documents and kept.
// Classes are found only through this table: no class name ever comes from outside data.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

#include "platform/foundation/ClassInfo.h"
#include "platform/foundation/ClassRegistry.h"

using BaseGenerator = MNObjectsContainerNameTypographySuggestionsBaseGenerator;

// Hands out the table that fixes both numbers derived from a place. The index of a name here
// becomes the registry position in allAvailableGeneratorClasses, which the suggestion run uses for
// the sorting order and also mixes into the random seed of each recipe instance. Swapping two
// names would therefore change the order of the grid and the random choices inside both recipes,
// even for a fixed run seed.
const std::array<std::string_view, BaseGenerator::kNumberOfRegisteredGenerators>& BaseGenerator::registeredGeneratorClassNames()
{
    // The number at the end of a class name says nothing about its place: the TopBottomNameTagline
    // recipe ending in 4 stands at place 3, the one ending in 3 at place 13, so the latter's first
    // result sorts at 1300. A new name belongs at the end, together with a larger
    // kNumberOfRegisteredGenerators. More names than the constant do not compile, while fewer
    // would compile and leave empty entries at the end.
    static constexpr std::array<std::string_view, kNumberOfRegisteredGenerators> names = {
        "MNObjectsContainerNameTypographyTopBottomLineNameGenerator1",
        "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1",
        "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator2",
        "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator4",
        "MNObjectsContainerNameTypographyStackedNameGenerator1",
        "MNObjectsContainerNameTypographyFirstLastLetterNameGenerator1",
        "MNObjectsContainerNameTypographyBoldLightNameGenerator1",
        "MNObjectsContainerNameTypographyLetterExchangeNameTaglineGenerator1",
        "MNObjectsContainerNameTypographyStenciledInitialsGenerator1",
        "MNObjectsContainerNameTypographyHorizontalInitialsGenerator1",
        "MNObjectsContainerNameTypographyHorizontalInitialsGenerator2",
        "MNObjectsContainerNameTypographDotsNameGenerator1",
        "MNObjectsContainerNameTypographyRotatedFramedNameComponentsGenerator1",
        "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator3",
        "MNObjectsContainerNameTypographyFirstCharacterBracketsNameGenerator1",
        "MNObjectsContainerNameTypographVLetterEffectGenerator1",
        "MNObjectsContainerNameTypographCrossNameGenerator1",
        "MNObjectsContainerNameTypographTSubstitutionGenerator1",
        "MNObjectsContainerNameTypographSqueezeNameGenerator1",
        "MNObjectsContainerNameTypographCoverflowNameGenerator1",
        "MNObjectsContainerNameTypographyNameComponentsGenerator1",
        "MNObjectsContainerNameTypographyOverlayedInitialsGenerator1",
        "MNObjectsContainerNameTypographyStenciledNameGenerator1",
        "MNObjectsContainerNameTypographyBorderedNameGenerator1",
        "MNObjectsContainerNameTypographyInitialsNameTaglineGenerator1",
        "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator5",
        "MNObjectsContainerNameTypographyInvertedNameGenerator1",
        "MNObjectsContainerNameTypographyLetterOffsetNameGenerator1",
        "MNObjectsContainerNameTypographyFramedNameBadgeGenerator1",
        "MNObjectsContainerNameTypographyTopBottomNameTaglineClipartSeparatorGenerator1",
        "MNObjectsContainerNameTypographyFramedInitialsGenerator1",
        "MNObjectsContainerNameTypographNamePartsGenerator1",
        "MNObjectsContainerNameTypographLeftBlockGenerator1",
        "MNObjectsContainerNameTypographLowercaseUppercaseGenerator1",
        "MNObjectsContainerNameTypographyWriterLineNameGenerator1",
        "MNObjectsContainerNameTypographyDistortedNameTaglineGenerator1",
        "MNObjectsContainerNameTypographyShrinkingNameTaglineGenerator1",
        "MNObjectsContainerNameTypographyNameComponentsOvalGenerator1",
        "MNObjectsContainerNameTypographyNameComponentsSineGenerator1",
        "MNObjectsContainerNameTypographyTopBottomSubstractOutlineNameTaglineGenerator1",
        "MNObjectsContainerNameTypographyNameComponentsGenerator2",
        "MNObjectsContainerNameTypographySplashesNameGenerator1",
        "MNObjectsContainerNameTypographyNameComponentsCircularBorderGenerator1",
        "MNObjectsContainerNameTypographyVerticalNameTaglineGenerator1",
        "MNObjectsContainerNameTypographySpecialRoundedRectNameGenerator1",
        "MNObjectsContainerNameTypographyNameComponentsWithStrokesGenerator1",
        "MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator1",
        "MNObjectsContainerNameTypographyNameComponentsLEffectGenerator1",
        "MNObjectsContainerNameTypographOverlappingNamesGenerator1",
        "MNObjectsContainerNameTypographyUnderBaselineTaglineEffectGenerator1",
        "MNObjectsContainerNameTypographyFramedFirstLetterEffectGenerator1",
        "MNObjectsContainerNameTypographyMirroredBoldLightNameGenerator1",
        "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator10",
        "MNObjectsContainerNameTypographyDigitalTypeNameGenerator1",
        "MNObjectsContainerNameTypographCLetterEffectGenerator1",
        "MNObjectsContainerNameTypographyAndSymbolEffectGenerator1",
        "MNObjectsContainerNameTypographySimpleFontNameGenerator1",
        "MNObjectsContainerNameTypographNamePartsUnderlinedGenerator1",
        "MNObjectsContainerNameTypographyXORNameGenerator1",
        "MNObjectsContainerNameTypographAVWXLetterEffectGenerator1",
        "MNObjectsContainerNameTypographyMultipleSameLettersEffectGenerator1",
        "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator15",
        "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator13",
        "MNObjectsContainerNameTypographyTriangleNameTaglineGenerator1",
        "MNObjectsContainerNameTypographyNameDistortTaglineGenerator1",
        "MNObjectsContainerNameTypographCheckerboardNameGenerator1",
        "MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator2",
        "MNObjectsContainerNameTypographSymbolLeftNameGenerator1",
        "MNObjectsContainerNameTypographElegantInitialsNameGenerator1",
        "MNObjectsContainerNameTypographDiamondNameGenerator1",
    };
    // The array is a compile-time constant with static storage, so the reference stays valid for
    // the whole program and can be read from several threads without a lock.
    return names;
}

// Turns the names into classes that can be instantiated, pairing each one with its place in the
// table. The lookup is repeated on every call and nothing is cached here, so the list reflects
// what the registry holds at that moment.
std::vector<MNTypographyGeneratorClass> BaseGenerator::allAvailableGeneratorClasses()
{
    std::vector<MNTypographyGeneratorClass> classes;
    const auto& names = registeredGeneratorClassNames();
    // The table size is the upper limit, since a name adds at most one entry; the vector does not
    // reallocate while it is filled.
    classes.reserve(names.size());
    const auto& registry = platform::ClassRegistry::shared();
    // Counts by index because the place itself has to be stored. If only places 0 and 2 resolve,
    // the list has two entries whose registry positions are 0 and 2, so an index into the returned
    // list must not be used as a place.
    for (std::size_t position = 0; position < names.size(); ++position) {
        // A name without a registered class gives null here, and the test for that has to come
        // first because the two checks after it dereference the pointer. Abstract classes are
        // passed over as well, since no instance could be made of them.
        const platform::ClassInfo* info = registry.classNamed(names[position]);
        // A class of another kind registered under a recipe's name is no recipe.
        if (!info || info->isAbstract() || !info->isSubclassOf(BaseGenerator::classInfo()))
            continue;
        // Stores the place from the table, not classes.size(); otherwise one skipped recipe would
        // shift the orders and seeds of those after it.
        classes.emplace_back(static_cast<std::int64_t>(position), *info);
    }
    // The entries are in ascending place order. The list can be empty, in which case a run over it
    // yields no results.
    return classes;
}
