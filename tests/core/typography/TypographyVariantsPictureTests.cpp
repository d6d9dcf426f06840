// Pictures for a person to look at: the 98 styled variants of the first classic "Sun Rise"
// layout as one contact sheet (under $MONDREL_TEST_PICTURES, or the test's temporary folder).

#include "VariantsTestSupport.h"

using namespace typographytest;

TEST(TypographyVariantsPictures, TheNinetyEightVariantsOfTheSunRiseLayout)
{
    auto classic = firstClassicSunRiseResult();
    ASSERT_TRUE(classic);
    auto manager = VariantsManager::createWithBaseResult(classic);
    auto variants = manager->resultsOfRunWithBaseResultAndRunSeed(classic, kTestRunSeed);
    ASSERT_EQ(variants.size(), 98u);
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    for (const auto& variant : variants)
        canvases.push_back(variant->resultObjectsContainer());
    const platform::Image sheet = contactSheetOfCanvases(canvases, 10, 0.25, 8);
    ASSERT_FALSE(sheet.isNull());
    picturetest::writeForALook(sheet, picturePath("typography-variants-sun-rise.png"));
    tearDown(variants);
    classic->teardown();
}
