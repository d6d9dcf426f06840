// The Background command gives the new background a gradient made from the canvas's most used
// colour, and one of the built-in background presets at random when no colour of the canvas suits.

#include "DocumentCommandsTestSupport.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/compositor/MNCompositor.h"
#include "core/filters/MNStylePreset.h"
#include "core/objects/MNBackgroundObject.h"
#include "platform/foundation/UndoManager.h"

#include <set>
#include "core/render/MNImageDescriptor.h"

namespace {

// Sends the addBackground: command to new documents and checks the object that then stands first
// on the canvas. One test paints a rectangle red, follows that red into the two gradient steps and
// on into a composited bitmap. The other collects the filter classes of each built-in background
// preset, then adds and undoes a background repeatedly on an empty canvas and compares what it
// wears with that collection. Both go through the document's real command path, so they cover the
// command together with its undo.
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
    // The colour is set only after the insertion, because that call also assigns default values
    // and could otherwise replace the red.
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
    // Both steps keep the hue and the full alpha of the red (1, 0, 0) and scale it down, to 0.25
    // at the start and 0.5 at the end.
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
    // The bytes run blue, green, red, alpha, so index 2 is red. The darker step gives 0.25 * 255,
    // about 64, which lies above the limit of 50.
    EXPECT_GT(int(corner[2]), 50) << "red";
    EXPECT_LT(int(corner[1]), 10);
}

TEST_F(DocumentCommands, ABackgroundWithoutASuitableColourWearsARandomBuiltInBackgroundPreset)
{
    // The looks the command draws from: the built-in background presets.
    auto probe = std::make_shared<MNBackgroundObject>();
    probe->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    std::set<std::vector<std::string>> looks;
    for (const auto& category : MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory({probe}, false))
        for (const auto& preset : category->filterPresets) {
            std::vector<std::string> names;
            for (const auto& filter : preset->filtersInApplicationOrder())
                names.push_back(filter->objectClass().name());
            looks.insert(names);
        }
    // With a single look the last check on variety would prove little. If two looks were equally
    // likely, twelve draws would all agree about once in 2048 runs.
    ASSERT_GE(looks.size(), 2u);

    auto document = newDocument();
    const auto undo = document->document()->undoManager();
    std::set<std::string> worn;
    for (int attempt = 0; attempt < 12; ++attempt) {
        ASSERT_TRUE(send(*document, "addBackground:"));
        auto background = canvas(*document).objects().front();
        ASSERT_TRUE(background->isKindOfClass("MNBackgroundObject"));
        std::vector<std::string> names;
        for (const auto& filter : background->filterCollection()->filters())
            names.push_back(filter->objectClass().name());
        EXPECT_TRUE(looks.count(names)) << "a look of the background presets";
        // Told apart by their colours as well as their classes.
        std::string key;
        for (const auto& name : names)
            key += name + ";";
        // Each colour adds its channels as whole numbers from 0 to 255, cut off rather than
        // rounded: pure red adds "255,0,0;". Filters without a colour add only their class name.
        for (const auto& filter : background->filterCollection()->filters())
            for (const auto& handle : filter->collectAllUsedColorHandles())
                if (handle && handle->color())
                    key += std::to_string(int(handle->color()->r() * 255)) + "," + std::to_string(int(handle->color()->g() * 255)) +
                           "," + std::to_string(int(handle->color()->b() * 255)) + ";";
        worn.insert(key);
        pump();
        undo->undo();
        pump();
        // Every attempt needs an empty canvas, since a leftover object could lend its colour to
        // the next background or be taken for it by front().
        ASSERT_TRUE(canvas(*document).objects().empty()) << "one undo takes the background away";
    }
    EXPECT_GE(worn.size(), 2u) << "the choice is random";
}
