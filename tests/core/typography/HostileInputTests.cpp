// What a person types, at its worst, through every recipe that is built and through whole runs:
// every result sound, nothing crashing, an input without letters giving nothing. Recipes added
// to the table are covered here as soon as they are built.

#include "TypographyTestSupport.h"

using namespace typographytest;

namespace {

std::vector<std::string> builtRecipeNames()
{
    std::vector<std::string> names;
    for (const auto& generatorClass : BaseGenerator::allAvailableGeneratorClasses())
        names.push_back(generatorClass.name());
    return names;
}

class EveryBuiltRecipe : public testing::TestWithParam<std::string> {};

} // namespace

TEST_P(EveryBuiltRecipe, SurvivesEveryHostileInputWithSoundResults)
{
    expectRecipeSurvivesHostileInputs(GetParam());
}

INSTANTIATE_TEST_SUITE_P(TypographyRecipes, EveryBuiltRecipe, testing::ValuesIn(builtRecipeNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // The class name without its common prefix.
                             return info.param.substr(std::string_view("MNObjectsContainerNameTypograph").size());
                         });

TEST(TypographyHostileInput, WholeRunsOverHostileInputsDeliverSoundResultsOnTheMainThread)
{
    for (const auto& hostile : hostileInputs()) {
        auto run = Generator::createWithInput(hostile.input);
        RunOutcome outcome = runAndWait(run);
        EXPECT_EQ(outcome.handlerCalls, 1) << hostile.name;
        EXPECT_TRUE(outcome.handlerRanOnMainThread) << hostile.name;
        for (const auto& result : outcome.results)
            expectSoundResult(result, hostile.name + " #" + std::to_string(result->sortingOrder()));
        if (hostile.name == "empty" || hostile.name == "spaces only") {
            EXPECT_TRUE(outcome.results.empty()) << hostile.name;
        }
        tearDown(outcome.results);
        run->teardown();
        hostile.input->teardown();
    }
}
