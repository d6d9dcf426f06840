// Adjusting many colours at once: the three values always work from the colours as collected
// (so a slider moved back restores them), a colour changed by hand keeps the choice through later
// slider moves, a handle listed twice gets one result, colours from documents out of range are
// limited first, and everything one controller did undoes and redoes as one step.

#include "tests/core/presets/PresetsTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNColorAdjustController.h"

#include <cmath>
#include <limits>

namespace {

using presetstest::placeShape;
using platform::Color;
using platform::Rect;
using Controller = MNColorAdjustController;

// Takes the first handle that has a colour, skipping null handles and handles without one. The
// result is the live colour object, which an adjustment may replace, so tests ask again after each
// change.
std::shared_ptr<MNColor> colourOf(const std::shared_ptr<MNBaseObject>& object)
{
    for (const auto& handle : object->collectAllUsedColorHandles())
        if (handle && handle->color())
            return handle->color();
    return nullptr;
}

// Needs an object with at least one colour, since the result of colourOf is used without a null
// check.
double hueOf(const std::shared_ptr<MNBaseObject>& object)
{
    return colourOf(object)->h();
}

class ColorAdjustController : public ::testing::Test {
protected:
    void SetUp() override
    {
        red = placeShape<MNRectObject>(canvas, Rect(0, 0, 50, 50), Color::rgb(0.9, 0.1, 0.1));
        blue = placeShape<MNEllipseObject>(canvas, Rect(60, 0, 50, 50), Color::rgb(0.1, 0.2, 0.8));
        green = placeShape<MNRectObject>(canvas, Rect(120, 0, 50, 50), Color::rgb(0.3, 0.7, 0.2));
        // Work queued by placing the shapes runs first and the stack is emptied after it; in the
        // other order a late step could land on the stack and spoil the one-step test.
        platform::RunLoop::main().runUntilIdle();
        undo()->removeAllActions();
    }
    void TearDown() override
    {
        // A controller that changed something keeps an undo group open until its teardown, so the
        // group is closed here, before the document goes. Tests that already tore it down reach
        // this as a repeated call.
        if (controller)
            controller->teardown();
    }
    std::shared_ptr<platform::UndoManager> undo() const { return viewed.document->undoManager(); }
    // Replaces the controller held by the fixture without tearing down the earlier one; a test
    // that makes a second controller calls teardown itself first.
    std::shared_ptr<Controller> makeController(const MNBaseObjectList& objects)
    {
        controller = Controller::create(objects, undo());
        return controller;
    }
    // Text with two decimals per component, in the order red, blue, green. Differences smaller
    // than that do not show, so exact checks read the components instead.
    std::vector<std::string> hashes() const
    {
        return {colourOf(red)->colorHash(), colourOf(blue)->colorHash(), colourOf(green)->colorHash()};
    }

    presetstest::ViewedDocument viewed{platform::Size(400, 200)};
    // Initialised from viewed, so it must stay declared after it: members are built in the order
    // of declaration.
    std::shared_ptr<MNObjectsContainer> canvas = viewed.canvas;
    std::shared_ptr<MNRectObject> red;
    std::shared_ptr<MNEllipseObject> blue;
    std::shared_ptr<MNRectObject> green;
    std::shared_ptr<Controller> controller;
};

TEST_F(ColorAdjustController, TheThreeValuesWorkFromTheCollectedColours)
{
    makeController({red, blue, green});
    ASSERT_EQ(controller->allCollectedColors().size(), 3u);
    EXPECT_EQ(controller->allCollectedColorHandles().size(), 3u);
    const auto before = hashes();
    const double redHue = hueOf(red), blueHue = hueOf(blue);

    // A value set to what it is changes nothing and opens no group.
    controller->setHueAdjust(0);
    controller->setSaturationFactor(1);
    controller->setBrightnessAdjust(0);
    EXPECT_FALSE(controller->undoGroupStarted());
    EXPECT_EQ(undo()->groupingLevel(), 0);
    EXPECT_EQ(hashes(), before);

    struct Case {
        // Hue is counted in half turns, so 1 adds 0.5 to a hue that runs from 0 to 1, and 2 comes
        // back to the start.
        double hue, saturation, brightness;
        const char* what;
    };
    // The cases run one after another on the same controller. Were each worked out from the last
    // result, the grey case would lose the hues and the final case could not restore them.
    for (const Case& c : {Case{1, 1, 0, "half a turn"}, Case{2, 1, 0, "a whole turn"}, Case{0, 0, 0, "grey"},
                          Case{0, 1, 0.2, "brighter"}, Case{0, 1, 0, "neutral again"}}) {
        SCOPED_TRACE(c.what);
        controller->setHueAdjust(c.hue);
        controller->setSaturationFactor(c.saturation);
        controller->setBrightnessAdjust(c.brightness);
        if (c.hue == 1) {
            EXPECT_NEAR(hueOf(red), std::fmod(redHue + 0.5, 1.0), 1e-9);
            // The blue has a hue of about 0.643; half a turn more is 1.143, which wraps to 0.143.
            EXPECT_NEAR(hueOf(blue), std::fmod(blueHue + 0.5, 1.0), 1e-9);
        } else if (c.hue == 2) {
            EXPECT_NEAR(hueOf(red), redHue, 1e-9);
            EXPECT_NEAR(colourOf(blue)->b(), 0.8, 1e-9);
        } else if (c.saturation == 0) {
            for (const auto& object : MNBaseObjectList{red, blue, green}) {
                EXPECT_DOUBLE_EQ(colourOf(object)->r(), colourOf(object)->g());
                EXPECT_DOUBLE_EQ(colourOf(object)->g(), colourOf(object)->b());
            }
        } else if (c.brightness == 0.2) {
            // Blue has value 0.8 and green 0.7, their largest components, so adding 0.2 gives 1.0
            // and 0.9.
            EXPECT_NEAR(colourOf(blue)->v(), 1.0, 1e-9);
            EXPECT_NEAR(colourOf(green)->v(), 0.9, 1e-9);
        } else {
            // Compared exactly and not within a tolerance: neutral settings must give back the
            // stored component, free of rounding from a trip through hue and saturation.
            EXPECT_EQ(colourOf(red)->r(), 0.9) << "exactly the saved colours";
            EXPECT_EQ(hashes(), before);
        }
    }
    EXPECT_TRUE(controller->undoGroupStarted());
    // An idle run loop ends the current event; the group must outlast it so that later slider
    // moves join the same step.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_GT(undo()->groupingLevel(), 0) << "the group stays open while the controller lives";
}

TEST_F(ColorAdjustController, AColourChangedByHandKeepsTheChoiceThroughLaterSliderMoves)
{
    makeController({red, blue, green});
    controller->setBrightnessAdjust(0.2);
    const auto shown = colourOf(blue);
    controller->willBeginManualChangingColors();
    // Finds the handles to change through the colour they show now, and returns the colour they
    // show afterwards, which is why the result and not the old pointer is compared below.
    const auto now = controller->manuallyChangeColorToRAndGAndBAndA(shown, 0.2, 0.9, 0.3, 1);
    controller->didEndManualChangingColors();
    ASSERT_TRUE(now);
    EXPECT_EQ(colourOf(blue), now);
    EXPECT_EQ(now->colorHash(), "0.20;0.90;0.30;1.00");
    // Its saved colour is the choice minus 0.2 in value.
    EXPECT_NEAR(controller->savedColorForColorHandle(blue->collectAllUsedColorHandles().front())->v(), 0.7, 1e-9);
    // A small move away and back, because setting the hue to the 0 it already has would change
    // nothing and prove nothing.
    controller->setHueAdjust(0.0001);
    controller->setHueAdjust(0);
    EXPECT_EQ(colourOf(blue)->colorHash(), "0.20;0.90;0.30;1.00") << "the slider moved again: the choice stays";
    // The list of collected colours must follow the replacement, or a second change by hand could
    // not find the colour now in use.
    EXPECT_NE(std::find(controller->allCollectedColors().begin(), controller->allCollectedColors().end(), colourOf(blue)),
              controller->allCollectedColors().end());
    // A change to the colour as it is returns it untouched.
    EXPECT_EQ(controller->manuallyChangeColorToRAndGAndBAndA(colourOf(red), colourOf(red)->r(), colourOf(red)->g(),
                                                            colourOf(red)->b(), colourOf(red)->a()),
              colourOf(red));
}

TEST_F(ColorAdjustController, AHandleListedTwiceGetsOneResult)
{
    // The same object twice: its handle is collected twice.
    makeController({red, red, blue});
    EXPECT_EQ(controller->allCollectedColorHandles().size(), 3u);
    // Handles keep the repeat, three in all, while colours are listed once each: red and blue.
    EXPECT_EQ(controller->allCollectedColors().size(), 2u);
    controller->setHueAdjust(0.5);
    const std::string once = colourOf(red)->colorHash();
    controller->setHueAdjust(0.25);
    controller->setHueAdjust(0.5);
    EXPECT_EQ(colourOf(red)->colorHash(), once);
    // Red starts at hue 0 and 0.5 half turns add 0.25. Turning the repeated handle a second time
    // from its own result would end at 0.5.
    EXPECT_NEAR(hueOf(red), std::fmod(0.0 + 0.25, 1.0), 1e-9);
}

TEST_F(ColorAdjustController, OnlySelectionsWithColoursCanBeAdjustedAndBadComponentsAreLimited)
{
    EXPECT_FALSE(Controller::canAdjustColorsOfObjects({}));
    auto emptyGroup = MNGroupObject::create(canvas);
    canvas->addObject(emptyGroup);
    EXPECT_FALSE(Controller::canAdjustColorsOfObjects({emptyGroup}));
    auto unfilled = placeShape<MNRectObject>(canvas, Rect(0, 100, 10, 10));
    // Without filters the rectangle has no colour to collect, so neither it nor an empty group
    // makes the selection adjustable.
    unfilled->filterCollection()->setFilters({});
    EXPECT_FALSE(Controller::canAdjustColorsOfObjects({unfilled, emptyGroup}));
    // Through a group's member.
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    // Taken off the canvas before it joins the group, so that it is not listed in both places.
    canvas->removeObject(green);
    group->addSubObject(green);
    EXPECT_TRUE(Controller::canAdjustColorsOfObjects({group}));
    makeController({group});
    EXPECT_EQ(controller->allCollectedColors().size(), 1u);

    // A colour out of range (as a document may hold) is limited before it turns.
    auto odd = colourOf(red);
    odd->setR(std::numeric_limits<double>::quiet_NaN());
    odd->setG(1.7);
    odd->setB(-0.3);
    // The first controller still collects the green in the group; it is closed before the
    // fixture's pointer is replaced.
    controller->teardown();
    makeController({red});
    controller->setSaturationFactor(0.5);
    const auto c = colourOf(red);
    // NaN fails both comparisons, so this loop also catches a component that was passed through
    // unlimited.
    for (double component : {c->r(), c->g(), c->b()}) {
        EXPECT_GE(component, 0.0);
        EXPECT_LE(component, 1.0);
    }
    // 1.7 is limited to 1, which makes green the largest component; halving the saturation moves
    // the others towards it and leaves it at 1.
    EXPECT_NEAR(c->g(), 1.0, 1e-9);
}

TEST_F(ColorAdjustController, EverythingOneControllerDidUndoesAndRedoesAsOneStep)
{
    const auto before = hashes();
    makeController({red, blue, green});
    controller->setHueAdjust(0.5);
    // Idling between the changes puts them in separate events, which must still end up in one undo
    // step.
    platform::RunLoop::main().runUntilIdle();
    controller->setSaturationFactor(0.3);
    platform::RunLoop::main().runUntilIdle();
    controller->willBeginManualChangingColors();
    controller->manuallyChangeColorToRAndGAndBAndA(colourOf(green), 1, 1, 0, 1);
    controller->didEndManualChangingColors();
    platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(undo()->canUndo() && undo()->groupingLevel() == 0) << "refused while the group is open";
    const auto after = hashes();
    // Without a visible difference the undo and redo checks below would pass even if nothing had
    // been recorded.
    ASSERT_NE(after, before);
    controller->teardown();
    // A second teardown must do nothing: the group may be closed once only, and the level checked
    // below has to be 0.
    controller->teardown();
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(undo()->groupingLevel(), 0);
    undo()->undo();
    EXPECT_EQ(hashes(), before);
    EXPECT_FALSE(undo()->canUndo()) << "one step";
    undo()->redo();
    EXPECT_EQ(hashes(), after);

    // Saved and read back.
    auto bytes = MNDocument::archiveDocument(viewed.document);
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    std::vector<std::string> reread;
    // The reopened canvas lists its objects in the order they were placed, red, blue, green, which
    // is the order of hashes().
    for (const auto& object : reopened->primaryObjectsContainer()->objects())
        reread.push_back(colourOf(object)->colorHash());
    EXPECT_EQ(reread, after);
    reopened->teardown();
}

} // namespace
