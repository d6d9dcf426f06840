// The abstract filter: what a document without a key yields, the undoable flags, the scaled
// default, names and categories, copies.

#include "tests/core/filters/FilterTestSupport.h"
#include "tests/core/model/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace filtertest;

namespace {

// Sends a filter through an archive with and without its base keys. The second row is the telling
// one: a new filter of a supporting class starts aligned, yet a document lacking the key must read
// as not aligned, so reading cannot simply keep the values a new filter starts with.
TEST(BaseFilter, MissingKeysReadAsTheirDocumentDefaultsNotTheNewFilterDefaults)
{
    struct Case {
        const char* name;
        bool alignable;
        bool writeBaseKeys;
        bool enabledBefore;
        bool alignBefore;
        bool enabledAfter;
        bool alignAfter;
    };
    // The values before saving are chosen to differ from the expected default where the keys are
    // absent. The first row saves a disabled filter and expects it back enabled, which shows the
    // result comes from the default and not from the saved state.
    const Case cases[] = {
        {"no keys: enabled, not aligned", false, false, false, false, true, false},
        {"no keys, supporting class: still not aligned", true, false, true, true, true, false},
        {"keys written: both kept", true, true, false, true, false, true},
        {"non-supporting class never reads alignment", false, true, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto filter = ChosenFilter::make(0, 0);
        filter->alignable = c.alignable;
        filter->setEnabled(c.enabledBefore);
        if (c.alignable)
            filter->setAlignWithObjectTransform(c.alignBefore);
        // Switches off writing of the base keys, which imitates a document that does not have
        // them.
        filter->writeBaseKeys = c.writeBaseKeys;
        auto read = roundTrip<ChosenFilter>(filter, "MNTestChosenFilter");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->enabled(), c.enabledAfter);
        EXPECT_EQ(read->alignWithObjectTransform(), c.alignAfter);
    }
}

// createNewFilter picks the starting alignment from what the class says it supports, so overriding
// that one method is enough to change the result.
TEST(BaseFilter, ANewSupportingFilterStartsAligned)
{
    struct Alignable : ChosenFilter {
        bool supportsAlignToObjectTransform() const override { return true; }
    };
    EXPECT_TRUE(MNBaseFilter::createNewFilter<Alignable>()->alignWithObjectTransform());
    EXPECT_FALSE(MNBaseFilter::createNewFilter<ChosenFilter>()->alignWithObjectTransform());
}

TEST(BaseFilter, FlagsUndoRedoAndAnUnchangedValueRecordsNothing)
{
    Canvas canvas;
    auto rect = canvas.addRect();
    auto filter = ChosenFilter::make(0, 0);
    filter->alignable = true;
    // Adding is a step of its own, and the counts below are taken after it. The variant that
    // assigns no new defaults keeps the flags as the test set them.
    canvas.step([&] { rect->filterCollection()->addFilterWithoutAssigningNewDefaultValues(filter); });
    const auto steps = canvas.undo->undoCount();
    const auto magic = rect->filterCollection()->currentMagicNumber();

    // The filter is already enabled, so this assigns the value it has. Even inside a step, that
    // must neither record an undo entry nor change the collection's magic number.
    canvas.step([&] { filter->setEnabled(true); });
    EXPECT_EQ(canvas.undo->undoCount(), steps);
    EXPECT_EQ(rect->filterCollection()->currentMagicNumber(), magic) << "nothing marked dirty";

    canvas.step([&] { filter->setEnabled(false); });
    canvas.step([&] { filter->setAlignWithObjectTransform(true); });
    EXPECT_EQ(canvas.undo->undoCount(), steps + 2);
    EXPECT_NE(rect->filterCollection()->currentMagicNumber(), magic);
    // Undo runs newest first: the first call takes back the alignment, the second the enabled
    // flag. The two redos then apply both again in the original order.
    canvas.undo->undo();
    EXPECT_FALSE(filter->alignWithObjectTransform());
    canvas.undo->undo();
    EXPECT_TRUE(filter->enabled());
    canvas.undo->redo();
    canvas.undo->redo();
    EXPECT_FALSE(filter->enabled());
    EXPECT_TRUE(filter->alignWithObjectTransform());
}

TEST(BaseFilter, ScaledDefaultFollowsTheObjectsSize)
{
    struct Case {
        const char* name;
        double width, height;
        double base, minimum, maximum;
        std::int32_t mode;
        double reference;
        bool inverted;
        bool withObject;
        double expected;
    };
    // The plain result is base * dimension / reference, held between minimum and maximum: a
    // smaller side of 200 gives 10 * 200 / 100 = 20. Inverted swaps the ratio, so 10 * 100 / 200 =
    // 5. Modes 0, 1, 2 and 4 take the smaller side, width, area and height; the area row is 10 *
    // 60000 / 100 = 6000. An unknown mode ends at the minimum, inverted or not, while a missing
    // object or an empty side returns the base.
    const Case cases[] = {
        {"smaller side", 300, 200, 10, 2, 50, 0, 100, false, true, 20},
        {"no area: base", 0, 100, 10, 2, 50, 0, 100, false, true, 10},
        {"no object: base", 0, 0, 10, 2, 50, 0, 100, false, false, 10},
        {"unknown mode 5: minimum", 300, 200, 10, 2, 50, 5, 100, false, true, 2},
        {"inverted, reference 100, d 200: halves", 200, 300, 10, 0, 50, 0, 100, true, true, 5},
        {"width", 300, 200, 10, 0, 1000, 1, 100, false, true, 30},
        {"area", 300, 200, 10, 0, 1e9, 2, 100, false, true, 6000},
        {"height", 300, 200, 10, 0, 1000, 4, 100, false, true, 20},
        {"clamped to maximum", 3000, 2000, 10, 0, 50, 0, 100, false, true, 50},
        {"inverted unknown mode: no division by zero", 300, 200, 10, 1, 50, 7, 100, true, true, 1},
    };
    for (const auto& c : cases) {
        // A null shape stands for the case without an object, and rect.get() then passes a null
        // pointer to the function.
        SCOPED_TRACE(c.name);
        // A plain test shape: its mask is exactly the rect, an empty side included.
        auto rect = c.withObject ? doctest::Rect::make(nullptr, platform::Rect(0, 0, c.width, c.height)) : nullptr;
        const double got =
            MNBaseFilter::
                initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObjectScaleInverted(
                    c.base, c.minimum, c.maximum, c.mode, c.reference, rect.get(), c.inverted);
        EXPECT_DOUBLE_EQ(got, c.expected);
    }
}

TEST(BaseFilter, NamesCategoriesAndTimelineTexts)
{
    auto filter = ChosenFilter::make(0, 0);
    EXPECT_EQ(filter->displayNameInTimelineForPropertyKey("radius"), "Radius");
    // An unknown property key yields a fixed text, not an empty string or an error.
    EXPECT_EQ(filter->displayNameInTimelineForPropertyKey("noSuchKey"), "Value key not found!");
    EXPECT_EQ(filter->displayNameKey(), "MNTestChosenFilter");
    EXPECT_EQ(filter->categoryNameKey(), "No Category");

    // Categories outside the known range give an empty result for both names and a null icon. The
    // icon is asked with 1000 and with -1, so both ends of the range are covered.
    EXPECT_FALSE(MNBaseFilter::principalCategoryNameKeyForPrincipalCategory(1000));
    EXPECT_FALSE(MNBaseFilter::principalCategoryNameForPrincipalCategory(1000));
    EXPECT_TRUE(MNBaseFilter::principalCategoryIconForPrincipalCategoryTintedToAppearance(1000, false).isNull());
    EXPECT_TRUE(MNBaseFilter::principalCategoryIconForPrincipalCategoryTintedToAppearance(-1, true).isNull());
    // The order matters, as the index is the category number: category 3 must give
    // "_FilterPrincipalCategory_Glow". A category added or moved has to be changed here as well.
    const char* keys[] = {"Fill", "Border", "Shadow", "Glow", "Effect", "Generator", "Distorter"};
    for (int category = 0; category < 7; ++category) {
        SCOPED_TRACE(category);
        EXPECT_EQ(MNBaseFilter::principalCategoryNameKeyForPrincipalCategory(category),
                  std::string("_FilterPrincipalCategory_") + keys[category]);
        auto name = MNBaseFilter::principalCategoryNameForPrincipalCategory(category);
        // Stops the test before the dereference on the next line when there is no name.
        ASSERT_TRUE(name);
        EXPECT_FALSE(name->empty());
        EXPECT_FALSE(MNBaseFilter::principalCategoryIconForPrincipalCategoryTintedToAppearance(category, false).isNull());
    }
}

TEST(BaseFilter, BaseAnswersFollowTheFilterType)
{
    struct Case {
        std::int32_t type;
        bool behindMask;
        bool additionalPlanes;
    };
    // Type 0 alone orders its planes behind the mask, types 1 and 2 add planes, and types 3 and 4
    // do neither. No type here answers yes to both questions.
    const Case cases[] = {{0, true, false}, {1, false, true}, {2, false, true}, {3, false, false}, {4, false, false}};
    for (const auto& c : cases) {
        auto filter = ChosenFilter::make(0, 0, c.type);
        EXPECT_EQ(filter->planesShouldBeOrderedBehindMask(), c.behindMask) << c.type;
        EXPECT_EQ(filter->returnsAdditionalPlanesAndIsNotJustReplacingMask(), c.additionalPlanes) << c.type;
    }
}

TEST(BaseFilter, CopyKeepsTheFlagsAndHasNoOwner)
{
    Canvas canvas;
    auto rect = canvas.addRect();
    // Created disabled and then aligned, both the opposite of what make(0, 0) gives, so a copy
    // that merely started from defaults would fail the checks below.
    auto filter = ChosenFilter::make(0, 0, 0, false, "x");
    filter->alignable = true;
    filter->setAlignWithObjectTransform(true);
    // The original needs an owner before it is copied; otherwise the check that the copy has none
    // would prove nothing.
    rect->filterCollection()->addFilterWithoutAssigningNewDefaultValues(filter);
    // Copied through the base object type, so the tag shows that the subclass's own field is
    // carried over along with the base flags.
    auto copy = platform::copyAs<ChosenFilter>(std::static_pointer_cast<platform::Object>(filter));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->enabled());
    EXPECT_TRUE(copy->alignWithObjectTransform());
    EXPECT_EQ(copy->tag, "x");
    EXPECT_EQ(copy->filterCollection(), nullptr);
    // Copying must leave the original where it was, still owned by the rectangle's collection.
    EXPECT_EQ(filter->filterCollection(), rect->filterCollection());
    EXPECT_EQ(filter->undoManager(), canvas.undo) << "the filter adopts its canvas's undo manager";
}

} // namespace
