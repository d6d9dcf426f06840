// The whole suggestion run with all seventy recipes built: the table resolves every class in its
// order, and a few inputs (one name beginning with C) fill every category a person can see, each
// listed in the order of its first result.

#include "LayoutRecipeTables.h"

#include <set>

using namespace typographytest;

TEST(AllRecipesRun, TheTableResolvesAllSeventyClassesInItsOrder)
{
    const auto& names = BaseGenerator::registeredGeneratorClassNames();
    const auto classes = BaseGenerator::allAvailableGeneratorClasses();
    ASSERT_EQ(classes.size(), names.size()) << "every place of the table is built";
    for (std::size_t place = 0; place < classes.size(); ++place) {
        EXPECT_EQ(classes[place].registryPosition(), std::int64_t(place));
        EXPECT_EQ(classes[place].name(), names[place]);
    }
}

TEST(AllRecipesRun, AFewInputsFillEveryCategoryAndTheUncategorisedGroupInTheOrderOfTheirFirstResults)
{
    const std::set<std::string> categories = {"Classic", "Stacked", "Frames", "Futuristic", "Decorations", "LargeInitials", "Initials",
                                              "ExpandedCharacter", "LetterEffects", "FontEffects", "EmphasizedLetters", "Distorted",
                                              "Checkerboard", "Symbols"};
    const std::string prefix = "_TypographySuggestions_GeneratorCategory_";
    std::set<std::string> seen;
    for (const auto& input : {sunRiseInput(), topAndGallowsInput(), inputWith(u"Cosmo Lilly", u"CL", u"Creative Design Studio")}) {
        auto run = Generator::createWithInput(input);
        RunOutcome outcome = runAndWait(run);
        const auto groups = Generator::orderedResultDictionaryByCategoryName(outcome.results);
        ASSERT_FALSE(groups.empty());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const auto& group = groups[i];
            ASSERT_FALSE(group.results.empty()) << group.categoryName;
            // A group comes at the place of its first result in the run's list (the uncategorised
            // last), and holds its results in run order.
            const auto first = std::find(outcome.results.begin(), outcome.results.end(), group.results.front());
            ASSERT_NE(first, outcome.results.end());
            EXPECT_EQ(group.order, group.categoryNameKey == "UNCATEGORIZED" ? std::numeric_limits<std::int64_t>::max()
                                                                           : std::int64_t(first - outcome.results.begin()));
            if (i > 0) {
                EXPECT_LT(groups[i - 1].order, group.order);
            }
            EXPECT_TRUE(std::is_sorted(group.results.begin(), group.results.end(),
                                       [](const auto& a, const auto& b) { return a->sortingOrder() < b->sortingOrder(); }));
            const std::string key = group.categoryNameKey;
            seen.insert(key.rfind(prefix, 0) == 0 ? key.substr(prefix.size()) : key);
            if (key != "UNCATEGORIZED") {
                EXPECT_NE(group.categoryName, group.categoryNameKey) << "every category has its text: " << key;
            }
        }
        tearDown(outcome.results);
        run->teardown();
    }
    for (const auto& category : categories)
        EXPECT_TRUE(seen.count(category)) << category;
    EXPECT_TRUE(seen.count("UNCATEGORIZED"));
    EXPECT_EQ(seen.size(), categories.size() + 1) << "no other group";
}
