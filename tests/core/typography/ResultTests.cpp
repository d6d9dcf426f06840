// Results: style groups by role, the line-art preview, copies, the letter maps, migrated style
// groups, regeneration, and documents made from results that save and reopen equal.

#include "ProbeRecipe.h"
#include "TypographyTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HVColorHelper.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNLineObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"
#include "tests/support/CanonicalArchive.h"

using namespace typographytest;

namespace {

using Probe = ProbeRecipe<2>;
using FilterGroup = MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup;
using Information = MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;

// Places a rectangle with a given frame on a canvas, so tests that need only distinct objects can
// skip layout code. The canvas must be non-null. Passing no identifier leaves the choice to the
// object, and the rectangle is returned after it has been added.
std::shared_ptr<MNRectObject> rectIn(const std::shared_ptr<MNObjectsContainer>& canvas, platform::Rect frame)
{
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // The frame is expressed as a transform of the unit square: size goes into the scale, origin
    // into the translation. {2, 0, 1, 1} keeps the square at 1 by 1 and moves it 2 to the right.
    rect->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(rect);
    return rect;
}

// Walks the object's filters in order and answers with the first colour fill, so a second fill on
// the same object would go unseen. The object and its filter collection must exist. An empty
// optional means no fill at all, which the preview test uses to prove that something was left
// untinted.
std::optional<platform::Color> fillColourOf(const std::shared_ptr<MNBaseObject>& object)
{
    for (const auto& filter : object->filterCollection()->filters())
        if (auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
            return fill->colorAfterModifiers({});
    return std::nullopt;
}

class Results : public testing::Test {
protected:
    // The probe's body and category are static, and the tests store lambdas there that capture
    // their own locals by reference. Those locals die with the test, so the hooks are reset after
    // it; gtest runs TearDown even when an ASSERT has ended the body early.
    void TearDown() override { Probe::reset(); }
};

} // namespace

// Uses a bare result without a recipe, since groups need only objects and hints. Hints are bit
// sets: the groups carry 1, 3 (bits 1 and 2) and 1024.
TEST_F(Results, StyleGroupsAreFoundByAnyBitOfTheirHints)
{
    auto result = std::make_shared<Result>();
    auto canvas = MNObjectsContainer::create();
    auto a = rectIn(canvas, {0, 0, 1, 1}), b = rectIn(canvas, {2, 0, 1, 1}), c = rectIn(canvas, {4, 0, 1, 1});
    result->filterGroupForObjectsWithStyleHints({a}, 1);
    auto emphasis = result->filterGroupForObjectsWithStyleHints({b}, 3);
    auto artwork = result->filterGroupForObjectsWithStyleHints({c}, 1024);
    // Bit 2 is set in 3 but not in 1 or 1024, so just the second group matches. Asking for 1
    // matches both 1 and 3, and asking for 4 matches nothing, which is reported as an absent list,
    // not as an empty one.
    auto withEmphasis = result->filterGroupsWithStyleHints(2);
    ASSERT_TRUE(withEmphasis);
    ASSERT_EQ(withEmphasis->size(), 1u);
    EXPECT_EQ(withEmphasis->front(), emphasis);
    EXPECT_EQ(result->filterGroupsWithStyleHints(1)->size(), 2u);
    EXPECT_FALSE(result->filterGroupsWithStyleHints(4));
    // The flattened list follows the order in which the groups were made, so the comparison is
    // order-sensitive.
    EXPECT_EQ(*FilterGroup::allObjectsFromFilterGroups(result->filterGroups()),
              (FilterGroup::ObjectList {a, b, c}));
    // No groups, and groups that hold no objects, both give an absent list; callers have to test
    // for it before dereferencing.
    EXPECT_FALSE(FilterGroup::allObjectsFromFilterGroups({}));
    EXPECT_FALSE(FilterGroup::allObjectsFromFilterGroups({FilterGroup::createWithObjects({})}));
    artwork->removeObject(c);
    // Adding null must leave the group empty instead of storing a null entry that later loops
    // would dereference.
    artwork->addObject(nullptr);
    EXPECT_TRUE(artwork->objects().empty());
    // Teardown drops the result's groups. The canvas was made by the test and never handed to the
    // result, so it is torn down separately.
    result->teardown();
    EXPECT_TRUE(result->filterGroups().empty());
    canvas->teardown();
}

// Checks the weight table by itself first, then the tints that a generated preview really shows,
// so a failure tells whether the table or its use is at fault.
TEST_F(Results, ThePreviewTintsEveryRoleButTheWholeLogoWithItsWeight)
{
    // Where hints are combined, one bit decides. 3 contains bit 1, whose own weight is 1.0, yet
    // gives 0.6; 1028 is 1024 + 4 and gives 0.8, not the 0.4 of 4 alone. Hints of 0 weigh the same
    // as 1.
    EXPECT_DOUBLE_EQ(Result::previewWeightForStyleHints(3), 0.6);
    EXPECT_DOUBLE_EQ(Result::previewWeightForStyleHints(1028), 0.8);
    EXPECT_DOUBLE_EQ(Result::previewWeightForStyleHints(2048), 0.5);
    EXPECT_DOUBLE_EQ(Result::previewWeightForStyleHints(4), 0.4);
    EXPECT_DOUBLE_EQ(Result::previewWeightForStyleHints(1), 1.0);
    EXPECT_DOUBLE_EQ(Result::previewWeightForStyleHints(0), 1.0);

    std::shared_ptr<MNBaseObject> main, emphasis, taggedArtwork;
    // The three pointers stay null until the recipe runs this body, so they may be read only after
    // the result has been generated below.
    Probe::body = [&](Probe& probe, std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&) {
        main = probe.newRectObjectWithFrame({0, 0, 50, 20}, 4);
        emphasis = probe.newRectObjectWithFrame({60, 0, 50, 20}, 4);
        taggedArtwork = probe.newRectObjectWithFrame({120, 0, 50, 20}, 4);
        probe.styleGroupForObject(main, 1);
        probe.styleGroupForObject(emphasis, 3);
        probe.styleGroupForObject(taggedArtwork, 1028);
    };
    auto result = probeWithInput<2>(inputWith(u"A"))->generateResultAtIndex(0);
    ASSERT_TRUE(result);
    auto document = result->documentToUseForPreview();
    ASSERT_TRUE(document);
    auto preview = document->primaryObjectsContainer();
    ASSERT_TRUE(preview);
    // The preview must work on a different canvas, because it adds fills and changes the
    // background, neither of which may reach the result.
    EXPECT_NE(preview, result->resultObjectsContainer());
    EXPECT_FALSE(preview->showRulers());
    EXPECT_FALSE(preview->showRulerGuides());
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    EXPECT_EQ(preview->backgroundColor(), appearance->opaqueBackgroundColor());
    // Finds the preview's counterpart of an original object by its unique identifier, which
    // therefore has to survive the copying. An ASSERT that fails in here leaves only the lambda;
    // the test goes on with the next role.
    auto expectTint = [&](const std::shared_ptr<MNBaseObject>& object, double weight) {
        auto shown = preview->objectWithUniqueIdentifier(object->uniqueIdentifier());
        ASSERT_TRUE(shown);
        auto colour = fillColourOf(shown);
        ASSERT_TRUE(colour);
        // The blend fraction is what the weight leaves over: weight 0.6 gives 0.4, 0.8 gives 0.2,
        // and 1.0 gives 0. It is cast to float, hence the small tolerance on the channels.
        const platform::Color expected = HVColorHelper::plattformColorBlendedWithColorWithFraction(
            appearance->lineArtworkColor(), appearance->lineArtworkBackgroundColor(), float(1 - weight));
        EXPECT_NEAR(colour->red(), expected.red(), 1e-6) << weight;
        EXPECT_NEAR(colour->green(), expected.green(), 1e-6) << weight;
        EXPECT_NEAR(colour->blue(), expected.blue(), 1e-6) << weight;
    };
    expectTint(main, 1.0);
    expectTint(emphasis, 0.6);
    expectTint(taggedArtwork, 0.8);
    // The whole-logo group gets no fill; the result's own canvas stays untouched.
    EXPECT_FALSE(fillColourOf(preview->objectWithUniqueIdentifier(result->logoRootObject()->uniqueIdentifier())));
    EXPECT_FALSE(fillColourOf(main));
    document->teardown();
    result->teardown();
}

// The original is first given a category, a sorting order and mapped letters, all different from
// the defaults. Without that, finding the defaults on the copy would prove nothing about what
// copying leaves behind.
TEST_F(Results, ACopyHasItsOwnCanvasAndInputButNoCategoryOrderOrLetterMap)
{
    std::shared_ptr<MNBaseObject> rule;
    Probe::category = [](std::int64_t) { return std::optional<std::string>("Classic"); };
    Probe::body = [&](Probe& probe, std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&) {
        probe.textOfName(kTypographyWholeComponent, platform::Font::defaultFont(50), true, 1);
        rule = probe.newLineObjectFromPointToPoint({0, -10}, {100, -10}, 3, 0);
        probe.styleGroupForObject(rule, 2048);
    };
    auto result = probeWithInput<2>(inputWith(u"Sun"))->generateResultAtIndex(0);
    ASSERT_TRUE(result);
    result->setSortingOrder(501);
    // "Sun" has three letters, each mapped to an object by the recipe's text call. This confirms
    // that the map is filled before the copy is checked for an empty one.
    ASSERT_EQ(result->allInputComponentLettersWithObjects().size(), 3u);

    // The counter is static and earlier tests may have raised it, so only the difference is
    // compared.
    const std::int64_t copiesBefore = Result::numberOfCopiesMade();
    auto copy = platform::copyAs<Result>(result);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Result::numberOfCopiesMade(), copiesBefore + 1);
    // Copy and original share one generator, while canvas and input are separate objects. Changing
    // the generator through either result therefore affects both.
    EXPECT_EQ(copy->generator(), result->generator());
    EXPECT_EQ(copy->resultIndexInGenerator(), 0);
    EXPECT_NE(copy->resultObjectsContainer(), result->resultObjectsContainer());
    EXPECT_NE(copy->resultInputForGenerator(), result->resultInputForGenerator());
    EXPECT_FALSE(copy->categoryNameLocalizationKey());
    EXPECT_EQ(copy->sortingOrder(), 0);
    EXPECT_TRUE(copy->allInputComponentLettersWithObjects().empty());
    for (const auto& letter : result->allInputComponentLettersWithObjects()) {
        EXPECT_FALSE(copy->objectForInputComponentLetter(letter));
    }
    ASSERT_TRUE(copy->logoRootObject());
    EXPECT_EQ(copy->logoRootObject()->objectsContainer(), copy->resultObjectsContainer());
    // The root keeps its identifier although it lives on another canvas, so an identifier names an
    // object only together with its container.
    EXPECT_EQ(copy->logoRootObject()->uniqueIdentifier(), result->logoRootObject()->uniqueIdentifier());
    // Style groups migrated in order, onto the copy's objects.
    ASSERT_EQ(copy->filterGroups().size(), result->filterGroups().size());
    // Groups are compared by position, which the equal sizes asserted just before make possible.
    // Checking the container of the members catches a group that still points at the original's
    // objects.
    for (std::size_t i = 0; i < copy->filterGroups().size(); ++i) {
        EXPECT_EQ(copy->filterGroups()[i]->styleHints(), result->filterGroups()[i]->styleHints());
        for (const auto& object : copy->filterGroups()[i]->objects()) {
            EXPECT_EQ(object->objectsContainer(), copy->resultObjectsContainer());
        }
    }
    // A group whose objects are not on the other canvas migrates empty with its hints.
    auto elsewhere = MNObjectsContainer::create();
    auto migrated = result->filterGroups()[0]->migrateFilterGroupToNewObjectsContainer(elsewhere);
    EXPECT_TRUE(migrated->objects().empty());
    EXPECT_EQ(migrated->styleHints(), result->filterGroups()[0]->styleHints());
    // A null target is accepted too and gives a group without objects, not a null group.
    EXPECT_TRUE(result->filterGroups()[0]->migrateFilterGroupToNewObjectsContainer(nullptr)->objects().empty());
    copy->teardown();
    result->teardown();
}

// Exercises three lookups that behave differently: letter to object, object to letter, and letter
// to font information. The letter has no component, as the maps need only the letter itself.
TEST_F(Results, MappingALetterTwiceReplacesTheForwardEntryAndKeepsBothReverseOnes)
{
    auto result = std::make_shared<Result>();
    auto letter = TextLetter::createWithComponentAndLetter(nullptr, u'S');
    auto canvas = MNObjectsContainer::create();
    auto first = rectIn(canvas, {0, 0, 1, 1}), second = rectIn(canvas, {2, 0, 1, 1});
    auto firstInformation = Information::createWithLetterAndPlatformFont(letter, platform::Font::defaultFont(10));
    auto secondInformation = Information::createWithLetterAndPlatformFont(letter, platform::Font::defaultFont(20));
    EXPECT_FALSE(result->objectForInputComponentLetter(letter));
    EXPECT_FALSE(result->additionalLetterInformationForInputComponentLetter(letter));
    result->setInputComponentLetterMapsToObjectWithAdditionalLetterInformation(letter, first, firstInformation);
    result->setInputComponentLetterMapsToObjectWithAdditionalLetterInformation(letter, second, secondInformation);
    // The later mapping wins in the forward direction, for the object as well as its information.
    // The first object still leads back to the letter, so the reverse map can hold more entries
    // than the forward one: here two objects against one letter.
    EXPECT_EQ(result->objectForInputComponentLetter(letter), second);
    EXPECT_EQ(result->additionalLetterInformationForInputComponentLetter(letter), secondInformation);
    EXPECT_EQ(result->inputComponentLetterForObject(first), letter);
    EXPECT_EQ(result->inputComponentLetterForObject(second), letter);
    EXPECT_EQ(result->allInputComponentLettersWithObjects().size(), 1u);
    EXPECT_EQ(result->allObjectsWithInputComponentLetters(), (std::vector<std::shared_ptr<platform::Object>> {first, second}));
    // A copy of the letter finds the information by identifier, not the object.
    auto copiedLetter = platform::copyAs<BaseLetter>(std::shared_ptr<BaseLetter>(letter));
    EXPECT_EQ(result->additionalLetterInformationForInputComponentLetter(copiedLetter), secondInformation);
    EXPECT_FALSE(result->objectForInputComponentLetter(copiedLetter));

    // Flushing clears the object maps in both directions but leaves the font information, so code
    // that flushes must not expect the information to be gone.
    result->flushInputComponentLetterToObjectMap();
    EXPECT_FALSE(result->objectForInputComponentLetter(letter));
    EXPECT_FALSE(result->inputComponentLetterForObject(first));
    EXPECT_EQ(result->additionalLetterInformationForInputComponentLetter(letter), secondInformation);

    // Mapped again so that removal has something to remove. The second removal and the null one
    // must do nothing.
    result->setInputComponentLetterMapsToObjectWithAdditionalLetterInformation(letter, first, firstInformation);
    result->removeInputComponentLetter(letter);
    result->removeInputComponentLetter(letter);
    result->removeInputComponentLetter(nullptr);
    EXPECT_FALSE(result->objectForInputComponentLetter(letter));
    EXPECT_FALSE(result->inputComponentLetterForObject(first));
    // Unlike flushing, removing a letter drops its information as well.
    EXPECT_FALSE(result->additionalLetterInformationForInputComponentLetter(letter));
    result->teardown();
    canvas->teardown();
}

// The body stays installed for both runs, so the original and the regenerated result come from the
// same code and differ in their input.
TEST_F(Results, RegeneratingMakesANewResultOfTheSameRecipeAndIndexForTheNewInput)
{
    Probe::body = [&](Probe& probe, std::int64_t index, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&) {
        // Font size depends on the index: index 1, used here, gives 40 + 10 = 50.
        probe.textOfName(kTypographyWholeComponent, platform::Font::defaultFont(40 + 10 * double(index)), true, 1);
    };
    auto result = probeWithInput<2>(inputWith(u"Sun"))->generateResultAtIndex(1);
    ASSERT_TRUE(result);
    auto other = result->regenerateResultWithNewInput(inputWith(u"Moon"));
    ASSERT_TRUE(other);
    EXPECT_NE(other, result);
    EXPECT_EQ(other->resultIndexInGenerator(), 1);
    // Comparing the address of the class information shows that the recipe class is the same,
    // while the next check shows that the generator is a new instance. The old result's generator
    // and input are thus left alone.
    EXPECT_EQ(&other->generator()->objectClass(), &Probe::classInfo());
    EXPECT_NE(other->generator(), result->generator());
    EXPECT_EQ(other->resultInputForGenerator()->nameComponent()->completeStringOfTextLetterCharacters(), u"Moon");
    EXPECT_FALSE(result->regenerateResultWithNewInput(inputWith(u"")));
    // Without an input there is nothing to generate from, and the answer is null; callers have to
    // check it.
    EXPECT_FALSE(result->regenerateResultWithNewInput(nullptr));
    other->teardown();
    result->teardown();
}

// Takes real layouts from two recipes instead of the probe, so that the archived canvases hold
// what the recipes actually build.
TEST_F(Results, DocumentsMadeFromResultsSaveAndReopenEqual)
{
    auto results = resultsOfRecipe("MNObjectsContainerNameTypographCLetterEffectGenerator1", inputWith(u"Cosmo Lab", u"CL", u"Space Studio"));
    auto classic = resultsOfRecipe("MNObjectsContainerNameTypographyFirstLastLetterNameGenerator1", sunRiseInput());
    results.insert(results.end(), classic.begin(), classic.end());
    // The exact count keeps the loop from passing on fewer layouts than intended. With two passes
    // per result, 16 documents are saved and reopened.
    ASSERT_EQ(results.size(), 8u);
    for (const auto& result : results) {
        for (bool preview : {false, true}) {
            // The plain document gets a copy of the canvas, so the result keeps its own for the
            // preview pass, which runs after this document has been torn down.
            auto document = preview ? result->documentToUseForPreview()
                                    : MNDocument::configuredDocumentWithObjectsContainer(
                                          platform::copyAs<MNObjectsContainer>(result->resultObjectsContainer()));
            std::optional<platform::ValueData> bytes;
            // Besides the reopened document, the helper hands back the bytes it wrote, which are
            // needed below to compare with a second save.
            auto reopened = picturetest::reopenedDocument(document, &bytes);
            ASSERT_TRUE(reopened);
            const auto before = canonicalarchive::canonicalArchiveOf(document->primaryObjectsContainer());
            const auto after = canonicalarchive::canonicalArchiveOf(reopened->primaryObjectsContainer());
            ASSERT_TRUE(before && after);
            EXPECT_EQ(*before, *after) << result->sortingOrder() << (preview ? " preview" : "");
            EXPECT_EQ(reopened->primaryObjectsContainer()->allObjectsIncludingSubObjects().size(),
                      document->primaryObjectsContainer()->allObjectsIncludingSubObjects().size());
            // The reopened document writes the same bytes again.
            auto again = MNDocument::archiveDocument(reopened);
            ASSERT_TRUE(again);
            // Compared by length; the objects themselves were already compared through their
            // canonical archives.
            EXPECT_EQ(again->size(), bytes->size());
            document->teardown();
            reopened->teardown();
        }
    }
    // Results go last, since both passes still draw on their canvases.
    tearDown(results);
}
