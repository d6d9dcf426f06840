// The whole recipe table at work: every one of the seventy places is built, and a few inputs
// (one name beginning with C) fill every category and the uncategorised group, each group in
// the order of its first result.

#include "TypographyTestSupport.h"

#include <limits>
#include <set>

using namespace typographytest;

TEST(WholeTableRun, EverySeventyPlacesAreBuiltInTheTablesOrder)
{
    const auto classes = BaseGenerator::allAvailableGeneratorClasses();
    const auto& names = BaseGenerator::registeredGeneratorClassNames();
    ASSERT_EQ(classes.size(), names.size());
    for (std::size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(classes[i].registryPosition(), std::int64_t(i));
        EXPECT_EQ(classes[i].name(), names[i]);
    }
}

TEST(WholeTableRun, AFewInputsFillEveryCategoryAndTheUncategorisedGroupInTheOrderOfTheirFirstResults)
{
    const std::string prefix = "_TypographySuggestions_GeneratorCategory_";
    std::set<std::string> seen;
    for (auto input : {sunRiseInput(), inputWith(u"Cosmo Lilly", u"CL", u"Creative Design Studio"),
                       inputWith(u"Top&Gallows", u"TG", u"Design Studio")}) {
        auto run = Generator::createWithInput(input);
        RunOutcome outcome = runAndWait(run);
        ASSERT_EQ(outcome.handlerCalls, 1);
        const auto groups = Generator::orderedResultDictionaryByCategoryName(outcome.results);
        std::int64_t previous = std::numeric_limits<std::int64_t>::min();
        for (const auto& group : groups) {
            ASSERT_FALSE(group.results.empty()) << group.categoryNameKey;
            seen.insert(group.categoryNameKey);
            // Groups follow their first results; within a group the run's order holds.
            EXPECT_GT(group.order, previous) << group.categoryNameKey;
            previous = group.order;
            if (group.categoryNameKey != "UNCATEGORIZED") {
                ASSERT_LT(std::size_t(group.order), outcome.results.size());
                EXPECT_EQ(outcome.results[std::size_t(group.order)], group.results.front()) << group.categoryNameKey;
            }
            for (std::size_t i = 1; i < group.results.size(); ++i)
                EXPECT_LT(group.results[i - 1]->sortingOrder(), group.results[i]->sortingOrder()) << group.categoryNameKey;
        }
        // The uncategorised group, when there is one, comes last.
        for (std::size_t i = 0; i + 1 < groups.size(); ++i)
            EXPECT_NE(groups[i].categoryNameKey, "UNCATEGORIZED");
        tearDown(outcome.results);
        run->teardown();
        input->teardown();
    }
    for (const char* suffix : {"Classic", "Stacked", "Frames", "Futuristic", "Decorations", "LargeInitials", "Initials", "ExpandedCharacter",
                               "LetterEffects", "FontEffects", "EmphasizedLetters", "Distorted", "Checkerboard", "Symbols"})
        EXPECT_TRUE(seen.count(prefix + suffix)) << suffix << " is not filled";
    EXPECT_TRUE(seen.count("UNCATEGORIZED")) << "no uncategorised layouts";
    EXPECT_EQ(seen.size(), 15u);
}
