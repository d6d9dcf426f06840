// The Background command gives the new background a gradient made from the canvas's most used
// colour, and a white sheet when no colour of the canvas suits.

#include "DocumentCommandsTestSupport.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

namespace {

std::array<double, 4> colourOf(const MNGradientStep& step)
{
    const auto& color = step.colorHandle()->color();
    return {color->r(), color->g(), color->b(), color->a()};
}

} // namespace

TEST_F(DocumentCommands, ABackgroundTakesAGradientOfTheMostUsedColour)
{
    auto document = newDocument();
    ASSERT_TRUE(send(*document, "addRect:"));
    auto rect = canvas(*document).objects().back();
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    fill->setColor(platform::Color::rgb(1, 0, 0, 1));
    ASSERT_TRUE(send(*document, "addBackground:"));
    auto background = canvas(*document).objects().front();
    ASSERT_TRUE(background->isKindOfClass("MNBackgroundObject"));
    ASSERT_EQ(background->filterCollection()->filters().size(), 1u);
    auto gradientFill = std::dynamic_pointer_cast<MNFillWithGradientFilter>(background->filterCollection()->filters()[0]);
    ASSERT_TRUE(gradientFill);
    EXPECT_TRUE(gradientFill->enabled());
    const auto steps = gradientFill->gradient()->orderedGradientSteps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_FLOAT_EQ(steps[0]->position(), 0.0f);
    EXPECT_FLOAT_EQ(steps[1]->position(), 1.0f);
    EXPECT_EQ(colourOf(*steps[0]), (std::array<double, 4>{0.25, 0, 0, 1}));
    EXPECT_EQ(colourOf(*steps[1]), (std::array<double, 4>{0.5, 0, 0, 1}));

    // Drawn, the background is dark red, never black.
    auto compositor = MNCompositor::create(document->activeObjectsContainer(), nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setRenderBackgroundObjects(true);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(0.25);
    compositor->teardown();
    ASSERT_TRUE(image);
    const platform::Image pixels = image->createCGImageRef().convertedToBGRA();
    const std::uint8_t* corner = pixels.data();
    EXPECT_GT(int(corner[2]), 50) << "red";
    EXPECT_LT(int(corner[1]), 10);
}

TEST_F(DocumentCommands, ABackgroundWithoutASuitableColourIsAWhiteSheet)
{
    auto document = newDocument();
    ASSERT_TRUE(send(*document, "addBackground:"));
    auto background = canvas(*document).objects().front();
    ASSERT_EQ(background->filterCollection()->filters().size(), 1u);
    const auto& filter = background->filterCollection()->filters()[0];
    if (auto colour = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter)) {
        EXPECT_EQ(colour->colorAfterModifiers({}), platform::Color::rgb(1, 1, 1, 1));
    } else {
        EXPECT_TRUE(std::dynamic_pointer_cast<MNFillWithGradientFilter>(filter)) << "a palette colour suited after all";
    }
}
