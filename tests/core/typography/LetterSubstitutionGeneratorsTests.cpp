// The seven letter-substitution generators: the clipart letter map and its bad lines, stencils,
// clipart letters, path filters, transforms, decorative fonts and look-alike characters, and what
// a letter without font or of another kind is offered.

#include "VariantsTestSupport.h"

#include "core/helpers/HVFontsHelper.h"
#include "core/model/MNClipartLibraryFolders.h"
#include "core/objects/MNEllipseObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerCharacterSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerFiltersSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerStenciledLetterSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerTransformedSubstitutionGenerator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/text/FontLibrary.h"
#include "tests/support/ClipartLibraryOfItsOwn.h"

#include <filesystem>
#include <fstream>
#include <set>

using namespace typographytest;

namespace {

using Information = MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;
using SubstitutionGenerator = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator;
using Restore = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator;
using Stenciled = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerStenciledLetterSubstitutionGenerator;
using Clipart = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator;
using Filters = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerFiltersSubstitutionGenerator;
using Transformed = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerTransformedSubstitutionGenerator;
using SpecialFonts = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator;
using Character = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerCharacterSubstitutionGenerator;

// A letter of a component of its own, and the information of a layout that showed it in the font.
struct LaidOut {
    // The member initialiser creates the input before the constructor body runs, and holding it
    // here keeps the component in use for as long as a test works with the letter taken from it.
    std::shared_ptr<Input> input = Input::create();
    std::shared_ptr<TextLetter> letter;
    std::shared_ptr<Information> information;

    // Without a second argument the information carries no font. The tests name such a value
    // noFont and use it to ask what a generator does when the layout's font is unknown.
    explicit LaidOut(char16_t character, std::optional<platform::Font> font = std::nullopt)
    {
        // The string constructor takes the count first, so this is one copy of the character. The
        // whole name is one code unit long, and firstLetter() below is the letter under test.
        input->nameComponent()->forceSetCompleteString(std::u16string(1, character));
        letter = std::dynamic_pointer_cast<TextLetter>(input->nameComponent()->firstLetter());
        information = Information::createWithLetterAndPlatformFont(letter, font);
    }
};

platform::Font helveticaBold(double size)
{
    // The dereference relies on the helper finding this face, so the face has to be available
    // where the tests run. Sizes and margins expected below are measured from it.
    return *HVFontsHelper::plattformFontWithNameSize("HelveticaNeue-Bold", size);
}

// Asks a newly made generator, so nothing set on one carries over to the next question. A test
// that sets a clipart map of its own therefore has to keep its generator and call it directly. The
// result argument is null: the letter and its information are enough here.
template <class Generator> std::int64_t numberOfOffers(const LetterPointer& letter, const std::shared_ptr<Information>& information)
{
    return std::make_shared<Generator>()->numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(letter, nullptr,
                                                                                                                information);
}

// The index counts from zero up to the number of offers. The pointer can come back null even for
// an index below that number, as for a letter without ink, so tests check it before use.
template <class Generator>
LetterPointer offer(const LetterPointer& letter, std::int64_t index, const std::shared_ptr<Information>& information)
{
    return std::make_shared<Generator>()->substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(letter, nullptr, index,
                                                                                                                   information);
}

// Gives null both for no substitute and for a substitute of another kind. One check of the
// returned pointer thus covers the existence of the offer and its type.
std::shared_ptr<ObjectLetter> asObjectLetter(const LetterPointer& letter)
{
    return std::dynamic_pointer_cast<ObjectLetter>(letter);
}

} // namespace

// Each bad line is parsed alone first, so that an empty map proves that this line was dropped. A
// text of several lines then shows that a broken line does not take its neighbours with it.
TEST(LetterSubstitutionGenerators, MapLinesThatDoNotParseAreReportedAndSkipped)
{
    struct Case {
        const char* name;
        std::string line;
        // Decides two expectations at once: whether the map has entries, and whether the log stays
        // free of a parse report.
        bool parses;
    };
    const Case cases[] = {
        {"a path and characters", "Shapes/Heart = Vv", true},
        {"white space around both sides", "  \tShapes/Heart\t=  Vv \r", true},
        {"two equals signs", "Shapes/Heart = V = v", false},
        {"an equals sign as a character", "Shapes/Heart = ==", false},
        {"no equals sign", "Shapes/Heart Vv", false},
        {"an empty path", " = Vv", false},
        {"no characters", "Shapes/Heart =   ", false},
        {"an absolute path", "/etc/passwd = P", false},
        {"a path up and out", "../../secret = P", false},
        {"a path out half-way", "Shapes/../../secret = P", false},
        {"an empty part of the path", "Shapes//Heart = P", false},
        {"not UTF-8", std::string("Shapes/Heart = \xC3\x28"), false},
        {"an overlong slash", std::string("Shapes\xC0\xAFHeart = P"), false},
    };
    for (const auto& c : cases) {
        // A log for this case alone, made before the parse, so that the report of an earlier bad
        // line cannot count for the present one.
        LogLines log;
        const auto map = Clipart::characterMapFromMapFileData(c.line);
        EXPECT_EQ(!map.empty(), c.parses) << c.name;
        // Looks for the start of the message and leaves the rest open, so the wording after the
        // prefix may change without breaking the test.
        bool reported = false;
        for (const auto& line : log.lines())
            reported = reported || line.rfind("Could not parse line ", 0) == 0;
        // The comparison works in both directions: a refused line has to be reported, and an
        // accepted line must not be.
        EXPECT_EQ(reported, !c.parses) << c.name;
    }
    // Empty lines are no lines; every line is read on its own.
    const auto map = Clipart::characterMapFromMapFileData("\n\nShapes/Heart = Vv\nbroken\n\nBadges/Seal = Oo0\n   \nStars/Sparkles = V");
    // The first good line gives V and v, the second O, o and 0, which makes five keys. The last
    // line adds a path to the V that is already there, and "broken" adds nothing.
    EXPECT_EQ(map.size(), 5u);
    // Paths stand in the order of their lines. That order matters beyond the map, because the
    // index of a clipart offer picks from this list.
    EXPECT_EQ(map.at(u'V'), (std::vector<std::string> {"Shapes/Heart", "Stars/Sparkles"}));
    EXPECT_EQ(map.at(u'0'), (std::vector<std::string> {"Badges/Seal"}));
}

// Upper and lower case are separate keys, so a line has to list both if both are to be served. The
// second half checks that the generator's count follows the map in this.
TEST(LetterSubstitutionGenerators, ALineServesEveryCharacterItListsAndOnlyThose)
{
    const auto both = Clipart::characterMapFromMapFileData("Shapes/Heart = Aa");
    EXPECT_TRUE(both.count(u'A') && both.count(u'a'));
    const auto upper = Clipart::characterMapFromMapFileData("Shapes/Heart = A");
    EXPECT_TRUE(upper.count(u'A'));
    EXPECT_FALSE(upper.count(u'a'));
    // A character outside the basic plane gives its two code units.
    const auto astral = Clipart::characterMapFromMapFileData("Shapes/Heart = \xF0\x9F\x98\x80");
    // The four UTF-8 bytes encode U+1F600. Less 0x10000 that is 0xF600; its upper ten bits, 0x3D,
    // added to 0xD800 give 0xD83D, and its lower ten, 0x200, added to 0xDC00 give 0xDE00. The map
    // is keyed by single UTF-16 units, hence two entries.
    EXPECT_TRUE(astral.count(char16_t(0xD83D)) && astral.count(char16_t(0xDE00)));

    LaidOut a(u'a', helveticaBold(90)), big(u'A', helveticaBold(90));
    // Kept in a variable because the map is state of the generator: the helper templates make a
    // new one for each call and would lose it.
    auto generator = std::make_shared<Clipart>();
    generator->setCharacterStringToClipartsPathMap(upper);
    EXPECT_EQ(generator->numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(big.letter, nullptr, big.information), 1);
    EXPECT_EQ(generator->numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(a.letter, nullptr, a.information), 0);
    // An empty map offers nothing.
    generator->setCharacterStringToClipartsPathMap({});
    EXPECT_EQ(generator->numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(big.letter, nullptr, big.information), 0);
}

// Checks the map in the resource bundle against the real clipart files: it has to parse without a
// report, keep certain well-matched pairs, and name files that can be drawn.
TEST(LetterSubstitutionGenerators, TheShippedMapOffersLetterLikeClipartThatReads)
{
    auto bundle = platform::Bundle::named("core");
    ASSERT_TRUE(bundle);
    const std::string path = bundle->pathForResource(Clipart::kMapFileName, {}, "TypographySuggestionFiles");
    ASSERT_FALSE(path.empty());
    const auto bytes = platform::FileSystem::readFile(path, 1 << 20);
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    // Has to exist before the parse, since the next check takes an empty log as proof that no line
    // was refused.
    LogLines log;
    const auto map = Clipart::characterMapFromMapFileData(text);
    EXPECT_TRUE(log.lines().empty()) << "every line of the shipped map parses";
    // Both counts are lower bounds, so lines can be added to the map without changing the test.
    // This one counts distinct characters; the next counts line breaks in the raw text.
    EXPECT_GE(map.size(), 30u);
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 20);
    for (const auto& [character, paths] : {std::pair<char16_t, const char*> {u'V', "Shapes/Heart"}, {u'v', "Shapes/Heart"},
                                           {u'O', "Badges/Seal"}, {u'o', "Badges/Seal"}, {u'0', "Badges/Seal"},
                                           {u'C', "Shapes/Crescent Moon"}, {u'c', "Shapes/Crescent Moon"},
                                           {u'I', "Arrows/Up Arrow"}, {u'l', "Arrows/Up Arrow"}, {u'1', "Arrows/Up Arrow"},
                                           {u'S', "Stars/Five-Pointed Star"}}) {
        // Stops the test before map.at(), which throws for a key that is not there.
        ASSERT_TRUE(map.count(character)) << char(character);
        const auto& listed = map.at(character);
        // Asks whether the path is among those listed, not whether it comes first, so further
        // cliparts for the same character do no harm.
        EXPECT_NE(std::find(listed.begin(), listed.end(), paths), listed.end()) << char(character);
    }
    // Every path reads as a clipart with a size.
    std::set<std::string> paths;
    for (const auto& [character, listed] : map)
        paths.insert(listed.begin(), listed.end());
    // The set has dropped repeated paths, so a clipart listed for several characters is read once.
    for (const auto& mapPath : paths) {
        auto clipart = std::make_shared<MNPathClipartObject>();
        // The clipart belongs to no container and gets no identifier; reading its outline from the
        // file needs neither.
        clipart->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
        clipart->setTempFilePath(Clipart::clipartFilePathForMapPath(mapPath));
        const platform::Size size = clipart->startSize();
        // A height of zero would leave the generator nothing to scale by, and the letter would
        // silently have one usable offer fewer than its count says.
        EXPECT_TRUE(size.width > 0 && size.height > 0) << mapPath;
    }
}

// Four small files stand for the ways a clipart can turn out: usable, without height, unreadable
// and absent. The first gives a letter measured against the glyph, the others give null.
TEST(LetterSubstitutionGenerators, AClipartLetterIsAsTallAsTheGlyphAndABadFileGivesNone)
{
    // Made before the files are written, because they go into its folder, and kept to the end of
    // the test, because the generator looks the map paths up there.
    cliparttest::ClipartLibraryOfItsOwn library;
    // An outline 200 wide and 100 high: the ratio of 2 is what the width check below relies on.
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(std::filesystem::path(library.path()) / "Wide.mondrelClipart") << "MOVE:0;0\rLINE:200;0\rLINE:200;100\rLINE:0;100\rCLOS:\r";
    // Both points lie at y = 0, so the outline has a width but no height.
    std::ofstream(std::filesystem::path(library.path()) / "Flat.mondrelClipart") << "MOVE:0;0\rLINE:200;0\rCLOS:\r";
    std::ofstream(std::filesystem::path(library.path()) / "Garbage.mondrelClipart") << "\x01\x02 not an outline";
    auto generator = std::make_shared<Clipart>();
    // All four lines list A, so offers 0 to 3 are Wide, Flat, Garbage and Missing, in the order of
    // the lines.
    generator->setCharacterStringToClipartsPathMap(Clipart::characterMapFromMapFileData(
        "Wide = A\nFlat.mondrelClipart = A\nGarbage = A\nMissing = A"));
    const platform::Font font = helveticaBold(90);
    LaidOut laidOut(u'A', font);
    // The count follows the map and not the files: it is 4 although three of the paths yield no
    // letter. Callers have to expect null for an index below the count.
    ASSERT_EQ(generator->numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(laidOut.letter, nullptr, laidOut.information), 4);

    const platform::Rect glyph = laidOut.letter->boundsOfLetterInPlatformFont(font);
    // The height from the baseline up to the glyph's top, not the height of its box. A glyph with
    // its bottom at -2 and a box 60 high would give 58.
    const double height = glyph.origin.y + glyph.size.height;
    auto wide = asObjectLetter(generator->substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(
        laidOut.letter, nullptr, 0, laidOut.information));
    ASSERT_TRUE(wide);
    auto clipart = std::dynamic_pointer_cast<MNPathClipartObject>(wide->substituteObject());
    ASSERT_TRUE(clipart);
    // The scale of the object is its size in canvas units, not a factor. The outline of 200 by 100
    // becomes 2 * height by height, which keeps its proportions.
    EXPECT_NEAR(clipart->scale().height, height, 1e-9);
    EXPECT_NEAR(clipart->scale().width, 2 * height, 1e-6);
    EXPECT_DOUBLE_EQ(wide->leftMargin(), 0.1 * height);
    EXPECT_DOUBLE_EQ(wide->rightMargin(), 0.1 * height);
    // The clipart stands on the baseline and so needs no shift; its height was measured from there
    // too.
    EXPECT_DOUBLE_EQ(wide->yBaselineTranslation(), 0);
    // No height, no outline, no file: no substitute, and no division by zero.
    for (std::int64_t index : {1, 2, 3})
        EXPECT_FALSE(generator->substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(laidOut.letter, nullptr, index,
                                                                                                         laidOut.information))
            << index;

    // Without the layout's font the clipart is 10 high.
    LaidOut noFont(u'A');
    auto plain = asObjectLetter(generator->substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(
        noFont.letter, nullptr, 0, noFont.information));
    ASSERT_TRUE(plain);
    EXPECT_NEAR(std::dynamic_pointer_cast<MNPathClipartObject>(plain->substituteObject())->scale().height, 10, 1e-9);
}

// Index 0 and 1 are the circle stencils, 2 and 3 the square ones. The circles are compared with
// each other first, then measured against the letter, so a change to one place or size shows which
// rule it broke.
TEST(LetterSubstitutionGenerators, StencilsZeroAndOneDifferOnlyInTheCirclesPlaceAndTheBaseline)
{
    const platform::Font font = helveticaBold(90);
    LaidOut laidOut(u'E', font);
    ASSERT_EQ(numberOfOffers<Stenciled>(laidOut.letter, laidOut.information), 4);
    auto centred = asObjectLetter(offer<Stenciled>(laidOut.letter, 0, laidOut.information));
    auto pushed = asObjectLetter(offer<Stenciled>(laidOut.letter, 1, laidOut.information));
    ASSERT_TRUE(centred && pushed);
    // Takes a stencil apart into its shape and its letter. The checks inside are EXPECT and not
    // ASSERT, because ASSERT returns without a value and this lambda has to return a pair.
    const auto partsOf = [](const std::shared_ptr<ObjectLetter>& letter) {
        auto group = std::dynamic_pointer_cast<MNGroupObject>(letter->substituteObject());
        EXPECT_TRUE(group);
        EXPECT_EQ(group->subObjects().size(), 2u);
        // The order in the group is fixed: the shape lies first and the letter last. The letter
        // has to come after the shape to be cut out of it.
        auto ellipse = std::dynamic_pointer_cast<MNEllipseObject>(group->subObjects().front());
        auto text = std::dynamic_pointer_cast<MNTextObject>(group->subObjects().back());
        EXPECT_TRUE(ellipse && text);
        // The letter is cut out of the shape below it.
        EXPECT_EQ(text->enclosingGroupObjectCombineMode(), 1);
        EXPECT_EQ(ellipse->enclosingGroupObjectCombineMode(), 0);
        return std::make_pair(ellipse, text);
    };
    const auto [ellipse0, text0] = partsOf(centred);
    const auto [ellipse1, text1] = partsOf(pushed);
    // The letter sits at the same place in both groups, so the difference between the two stencils
    // comes from the circle alone.
    EXPECT_EQ(text0->maskTransform(), text1->maskTransform());
    EXPECT_EQ(ellipse0->scale(), ellipse1->scale());
    EXPECT_NE(ellipse0->position(), ellipse1->position());
    EXPECT_EQ(centred->leftMargin(), pushed->leftMargin());
    EXPECT_EQ(centred->rightMargin(), pushed->rightMargin());
    EXPECT_NE(centred->yBaselineTranslation(), pushed->yBaselineTranslation());

    // The circle is 1.45 times the letter's longer side, around the letter's middle; the pushed
    // one ends at the letter's right edge with its bottom on the letter's bottom.
    const platform::Rect letterRect = text0->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The longer side sets the size, so that wide and tall letters alike get a shape that reaches
    // beyond them. A letter of 40 by 60 gives e = 60 and a circle 87 across.
    const double e = std::max(letterRect.size.width, letterRect.size.height);
    EXPECT_NEAR(ellipse0->scale().width, 1.45 * e, 1e-9);
    const platform::Rect circle0 = ellipse0->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    EXPECT_NEAR(platform::rectMidX(circle0), platform::rectMidX(letterRect), 1e-6);
    const platform::Rect circle1 = ellipse1->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    EXPECT_NEAR(platform::rectMaxX(circle1), platform::rectMaxX(letterRect), 1e-6);
    EXPECT_NEAR(circle1.origin.y, letterRect.origin.y, 1e-6);
    // The side margin is a twentieth of the circle's diameter, not of the letter's size: with e =
    // 60 it is 4.35.
    EXPECT_NEAR(centred->leftMargin(), 0.05 * 1.45 * e, 1e-9);
    // The centred circle is 0.45 * e larger than the letter's longer side, and half of that, 0.225
    // * e, hangs out below a letter taller than wide. The pushed circle has no such overhang, so
    // the centred one stands lower: by 13.5 for e = 60.
    EXPECT_NEAR(centred->yBaselineTranslation() - pushed->yBaselineTranslation(), -e * 0.5 * 0.45, 1e-9);

    // The squares: rounded corners of a fifth of the letter's height, then sharp ones.
    auto rounded = asObjectLetter(offer<Stenciled>(laidOut.letter, 2, laidOut.information));
    auto square = asObjectLetter(offer<Stenciled>(laidOut.letter, 3, laidOut.information));
    // The shape is the first object of the group here too, as with the circles.
    auto roundedRect = std::dynamic_pointer_cast<MNRectObject>(std::dynamic_pointer_cast<MNGroupObject>(rounded->substituteObject())->subObjects().front());
    auto squareRect = std::dynamic_pointer_cast<MNRectObject>(std::dynamic_pointer_cast<MNGroupObject>(square->substituteObject())->subObjects().front());
    ASSERT_TRUE(roundedRect && squareRect);
    // The radius follows the letter's height, while the side of the square follows the longer
    // side. Two opposite corners are checked on the rounded shape.
    EXPECT_NEAR(roundedRect->edgeRadius_leftTop(), 0.2 * letterRect.size.height, 1e-9);
    EXPECT_NEAR(roundedRect->edgeRadius_rightBottom(), 0.2 * letterRect.size.height, 1e-9);
    EXPECT_EQ(squareRect->edgeRadius_leftBottom(), 0);
    // A square needs less room around the letter than a circle: 1.25 times the longer side against
    // 1.45, so 75 for e = 60.
    EXPECT_NEAR(roundedRect->scale().width, 1.25 * e, 1e-9);

    // Without the layout's font the stencils still come, in the default font.
    LaidOut noFont(u'E');
    EXPECT_EQ(numberOfOffers<Stenciled>(noFont.letter, noFont.information), 4);
    EXPECT_TRUE(offer<Stenciled>(noFont.letter, 0, noFont.information));
}

// Filter sizes grow with the font, so the table holds them as shares and the test multiplies them
// by the size. Each substitute remains a text object with the letter in it and one filter on top.
TEST(LetterSubstitutionGenerators, TheSixFilteredLettersCarryTheirSizesForTheFont)
{
    struct Case {
        std::int64_t index;
        const char* className;
        std::vector<std::pair<const char*, double>> values; // as shares of the font size
    };
    const Case cases[] = {
        {0, "MNScanlinePathGeneratorFilter", {{"scanlineHeight", 0.02}, {"scanlineDistance", 0.02}}},
        {1, "MNRegularRectHolesPathGeneratorFilter", {{"dotSize", 0.02}, {"xDotDistance", 0.02}, {"yDotDistance", 0.02}}},
        {2, "MNWavePathDistorterFilter", {{"direction", 0}, {"length", 0.1}, {"strength", 0.05}}},
        {3, "MNBranchesPathGeneratorFilter", {{"branchLength", 0.2}, {"branchWidth", 0.01}, {"distanceOnPath", 0.02}}},
        {4, "MNCracksPathGeneratorFilter", {{"crackLength", 1.0 / 7}, {"crackWidth", 0.01}, {"distanceOnPath", 1.0 / 30}}},
        {5, "MNSplatterPathGeneratorFilter", {{"splatterLength", 0.2}, {"splatterSize", 0.05}, {"distanceOnPath", 1.0 / 30}}},
    };
    // Large enough that every size lies inside the filters' ranges.
    const double size = 400;
    const platform::Font font = helveticaBold(size);
    LaidOut laidOut(u'S', font);
    ASSERT_EQ(numberOfOffers<Filters>(laidOut.letter, laidOut.information), 6);
    // Taken from the original letter in the layout's font; the substitute has to take over its
    // lower edge as baseline translation.
    const platform::Rect glyph = laidOut.letter->boundsOfLetterInPlatformFont(font);
    for (const auto& c : cases) {
        auto substitute = asObjectLetter(offer<Filters>(laidOut.letter, c.index, laidOut.information));
        ASSERT_TRUE(substitute) << c.className;
        auto text = std::dynamic_pointer_cast<MNTextObject>(substitute->substituteObject());
        ASSERT_TRUE(text) << c.className;
        EXPECT_EQ(text->textContainer()->text(), u"S");
        const auto& filters = text->filterCollection()->filters();
        // Exactly one filter, so that the check of front() below covers the whole effect.
        ASSERT_EQ(filters.size(), 1u) << c.className;
        EXPECT_EQ(filters.front()->className(), c.className);
        // A share of 0.02 means 8 at size 400, and the tolerance is 0.4. A key the filter does not
        // know yields -1, which fails even for the direction, whose expected value is 0.
        for (const auto& [key, share] : c.values)
            EXPECT_NEAR(filters.front()->valueForKey(key).toDouble().value_or(-1), share * size, 1e-3 * size) << c.className << " " << key;
        // Unlike a clipart letter, which has no baseline shift, the filtered letter takes the
        // glyph's lower edge, so a letter reaching below the baseline still does.
        EXPECT_DOUBLE_EQ(substitute->yBaselineTranslation(), glyph.origin.y);
        // The margins depend on the font size and not on the glyph: 20 on both sides at size 400,
        // for a narrow letter as for a wide one.
        EXPECT_DOUBLE_EQ(substitute->leftMargin(), 0.05 * size);
        EXPECT_DOUBLE_EQ(substitute->rightMargin(), 0.05 * size);
    }
}

// These substitutes stay text letters and carry the change in their rotation, scaling and offset.
// The other properties of the letter have to come through unchanged.
TEST(LetterSubstitutionGenerators, TheFiveTransformsTurnStretchSquashAndTilt)
{
    const platform::Font font = helveticaBold(90);
    LaidOut laidOut(u'T', font);
    // An offset other than zero in both directions shows that the transforms keep x and add their
    // correction to y instead of replacing it.
    laidOut.letter->setOffset({3, 4});
    const double h = laidOut.letter->boundsOfLetterInPlatformFont(font).size.height;
    struct Case {
        std::int64_t index;
        // Held as float like the letter's own values: the checks compare exactly, and 0.66f is not
        // equal to the double 0.66.
        float rotation, scalingY;
        double offsetY;
    };
    // A vertical scaling moves the letter by half the height it gains or loses. With h = 60, the
    // factor 1.5 adds 30 and gives the offset 4 + 15 = 19; 0.66 takes away 20.4 and gives 4 - 10.2
    // = -6.2. Rotations leave the offset alone.
    const Case cases[] = {
        {0, 180, 1, 4},
        {1, 0, 1.5f, 4 + (1.5 * h - h) * 0.5},
        {2, 0, 0.66f, 4 + (double(0.66f) * h - h) * 0.5},
        {3, 15, 1, 4},
        {4, -15, 1, 4},
    };
    ASSERT_EQ(numberOfOffers<Transformed>(laidOut.letter, laidOut.information), 5);
    for (const auto& c : cases) {
        auto substitute = std::dynamic_pointer_cast<TextLetter>(offer<Transformed>(laidOut.letter, c.index, laidOut.information));
        ASSERT_TRUE(substitute) << c.index;
        EXPECT_EQ(substitute->letter(), u'T');
        EXPECT_EQ(substitute->rotation(), c.rotation) << c.index;
        EXPECT_EQ(substitute->scalingY(), c.scalingY) << c.index;
        EXPECT_EQ(substitute->scalingX(), 1.0f) << c.index;
        EXPECT_DOUBLE_EQ(substitute->offset().x, 3) << c.index;
        EXPECT_DOUBLE_EQ(substitute->offset().y, c.offsetY) << c.index;
    }
    // The rotation is set, not added to one the letter had.
    laidOut.letter->setRotation(40);
    // Adding would give 55 here.
    EXPECT_EQ(std::dynamic_pointer_cast<TextLetter>(offer<Transformed>(laidOut.letter, 3, laidOut.information))->rotation(), 15);
}

// The position in the font list is also the index of the offer. The name that stands there twice
// therefore counts twice, and removing one of the two would shift the offers after it.
TEST(LetterSubstitutionGenerators, DecorativeLettersAreAsTallAsTheGlyphAndOneFontComesTwice)
{
    const auto& names = SpecialFonts::possibleFontNames();
    // 36 entries but 35 different names: the set below drops the one repeated at 10 and 17.
    ASSERT_EQ(names.size(), 36u);
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 35u);
    EXPECT_EQ(names[10], "FortySecondStreetHB");
    EXPECT_EQ(names[17], "FortySecondStreetHB");

    const platform::Font font = helveticaBold(90);
    LaidOut laidOut(u'R', font);
    const platform::Rect glyph = laidOut.letter->boundsOfLetterInPlatformFont(font);
    ASSERT_EQ(numberOfOffers<SpecialFonts>(laidOut.letter, laidOut.information), 36);
    for (std::int64_t i = 0; i < 36; ++i) {
        auto substitute = asObjectLetter(offer<SpecialFonts>(laidOut.letter, i, laidOut.information));
        ASSERT_TRUE(substitute) << names[std::size_t(i)];
        const platform::Rect r = substitute->substituteObject()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        // The decorative letter is scaled to the glyph's full box height, whatever its own
        // proportions. The tolerance is relative, since the result comes from a division and a
        // multiplication.
        EXPECT_NEAR(r.size.height, glyph.size.height, 1e-6 * glyph.size.height) << names[std::size_t(i)];
        EXPECT_DOUBLE_EQ(substitute->yBaselineTranslation(), glyph.origin.y);
        // The margin is a twentieth of the longer side of the scaled decorative letter itself, so
        // a wide face gets more room than a narrow one of the same height.
        EXPECT_NEAR(substitute->leftMargin(), 0.05 * std::max(r.size.width, r.size.height), 1e-9);
    }
    auto first = asObjectLetter(offer<SpecialFonts>(laidOut.letter, 10, laidOut.information));
    auto second = asObjectLetter(offer<SpecialFonts>(laidOut.letter, 17, laidOut.information));
    // The two offers are separate objects, so their contents are compared through their archives
    // and not their pointers.
    EXPECT_EQ(canonicalarchive::canonicalArchiveOf(first->substituteObject()), canonicalarchive::canonicalArchiveOf(second->substituteObject()));
    EXPECT_EQ(first->leftMargin(), second->leftMargin());

    // A letter without ink cannot be scaled to the glyph: not offered.
    LaidOut blank(u' ', font);
    EXPECT_FALSE(offer<SpecialFonts>(blank.letter, 0, blank.information));
}

// Guards against a decorative name quietly ending in a fallback font. The font asked for has to be
// the face that the alias table leads to, and its family must be neither of the two general ones.
TEST(LetterSubstitutionGenerators, EveryDecorativeFontIsAnInstalledFaceOfItsOwnAndNotTheSystemFont)
{
    auto& library = platform::FontLibrary::shared();
    // Both fallback families are looked up at run time, as they can differ between machines.
    const std::string defaultFamily = HVFontsHelper::defaultPlattformFontOfSize(20).familyName();
    const std::string systemFamily = platform::Font::systemFont(20).familyName();
    auto generator = std::make_shared<SpecialFonts>();
    LogLines log;
    for (std::string_view name : SpecialFonts::possibleFontNames()) {
        const platform::Font font = generator->fontWithNameAndSize(name, 20);
        EXPECT_FALSE(font.isSubstitute()) << name;
        // The face that came back is the first installed face the table names for it.
        std::string expected;
        // The order of the candidates decides: the loop stops at the first one installed, and the
        // generator's font has to be that same face even if later candidates are installed too.
        for (const auto& candidate : library.aliasCandidates(name))
            if (library.faceWithPostScriptName(candidate)) {
                expected = candidate;
                break;
            }
        EXPECT_FALSE(expected.empty()) << name << " has no installed face in the alias table";
        EXPECT_EQ(font.facePostScriptName(), expected) << name;
        EXPECT_EQ(font.familyName(), library.faceWithPostScriptName(expected)->family) << name;
        EXPECT_NE(font.familyName(), defaultFamily) << name;
        EXPECT_NE(font.familyName(), systemFamily) << name;
        // The log was opened before the loop, so it covers the lookups made for this name.
        EXPECT_FALSE(log.contains("Font not found: " + std::string(name))) << name;
    }
}

// The look-alike does not depend on the case of the letter: E and e share one character, S and s
// the other. Letters without an entry have a count of zero.
TEST(LetterSubstitutionGenerators, LookAlikesAreTheEuroForEAndTheDollarForS)
{
    struct Case {
        char16_t character;
        // Empty for a character that has no look-alike; the loop then checks the count and asks
        // for no offer.
        std::optional<char16_t> lookAlike;
    };
    const Case cases[] = {{u'E', 0x20AC}, {u'e', 0x20AC}, {u'S', u'$'}, {u's', u'$'}, {u'x', std::nullopt}, {u'5', std::nullopt}};
    for (const auto& c : cases) {
        LaidOut laidOut(c.character, helveticaBold(40));
        EXPECT_EQ(numberOfOffers<Character>(laidOut.letter, laidOut.information), c.lookAlike ? 1 : 0) << char(c.character);
        if (!c.lookAlike)
            continue;
        auto substitute = std::dynamic_pointer_cast<TextLetter>(offer<Character>(laidOut.letter, 0, laidOut.information));
        ASSERT_TRUE(substitute);
        // The substitute is a plain text letter with another character, not an object drawn in its
        // place.
        EXPECT_EQ(substitute->letter(), *c.lookAlike);
    }
}

// Filters, transforms and decorative letters take their measures from the layout's font and so
// offer nothing without it. The remaining four kinds get by without one.
TEST(LetterSubstitutionGenerators, ALetterWithoutFontGetsNoFilterTransformOrDecorativeLetter)
{
    LaidOut noFont(u'S');
    EXPECT_EQ(numberOfOffers<Filters>(noFont.letter, noFont.information), 0);
    EXPECT_EQ(numberOfOffers<Transformed>(noFont.letter, noFont.information), 0);
    EXPECT_EQ(numberOfOffers<SpecialFonts>(noFont.letter, noFont.information), 0);
    // Missing information counts the same as information without a font.
    EXPECT_EQ(numberOfOffers<Filters>(noFont.letter, nullptr), 0);
    // What needs no font is still offered.
    EXPECT_EQ(numberOfOffers<Restore>(noFont.letter, noFont.information), 1);
    EXPECT_EQ(numberOfOffers<Stenciled>(noFont.letter, noFont.information), 4);
    EXPECT_EQ(numberOfOffers<Character>(noFont.letter, noFont.information), 1);
    // A lower bound, because the number depends on the map in use. The generator was given none
    // here and still offers cliparts for S.
    EXPECT_GT(numberOfOffers<Clipart>(noFont.letter, noFont.information), 0);
}

// Restoring looks for a letter remembered by the exchange first and takes the given letter if
// there is none. Both ways are tried, the second with a stencil as the letter shown.
TEST(LetterSubstitutionGenerators, RestoringGivesTheLetterARecipeExchangedOrTheLetterItself)
{
    LaidOut laidOut(u'K', helveticaBold(40));
    auto restored = std::dynamic_pointer_cast<TextLetter>(offer<Restore>(laidOut.letter, 0, laidOut.information));
    ASSERT_TRUE(restored);
    // The offer is a different object from the letter in the input, so changing it leaves the
    // input as it was.
    EXPECT_NE(restored, laidOut.letter);
    EXPECT_EQ(restored->letter(), u'K');
    // A letter a recipe exchanged for a stencil of its own comes back as the recipe found it.
    auto stencil = offer<Stenciled>(laidOut.letter, 0, laidOut.information);
    // Tells the stencil which letter it replaced; without this link the stencil itself would be
    // the letter to restore.
    stencil->setLetterToRestoreIfExchangedByGenerator(laidOut.letter);
    // Null information is enough here, since restoring uses no font.
    auto back = std::dynamic_pointer_cast<TextLetter>(offer<Restore>(stencil, 0, nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->letter(), u'K');
}

TEST(LetterSubstitutionGenerators, EachGeneratorNamesItsCategory)
{
    const std::string prefix = "_TypographySuggestions_SubstitutionGenerator_";
    // Three generators share the letters category. Their offers end up in one group, which is why
    // the manager's tests find stencils, decorative letters and look-alikes in a single list.
    const std::vector<std::pair<std::shared_ptr<SubstitutionGenerator>, std::string>> cases = {
        {std::make_shared<Restore>(), "OriginalCategory"},      {std::make_shared<Stenciled>(), "LettersCategory"},
        {std::make_shared<Clipart>(), "ClipartCategory"},       {std::make_shared<Filters>(), "FiltersCategory"},
        {std::make_shared<Transformed>(), "TransformedCategory"}, {std::make_shared<SpecialFonts>(), "LettersCategory"},
        {std::make_shared<Character>(), "LettersCategory"},
    };
    for (const auto& [generator, key] : cases) {
        EXPECT_EQ(generator->generatorCategoryKey(), prefix + key);
        EXPECT_FALSE(generator->localizedGeneratorCategory().empty());
        // A text missing from the table would show up as the key itself, so a non-empty string
        // alone would prove little.
        EXPECT_NE(generator->localizedGeneratorCategory(), prefix + key) << "the core table has the text";
    }
    // The base class belongs to no category and answers with an empty text instead of a key.
    EXPECT_EQ(std::make_shared<SubstitutionGenerator>()->localizedGeneratorCategory(), "");
}
