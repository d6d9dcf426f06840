// What the pen and the eraser share: the radius profile and the pen pressure and tilt settings,
// limited, stored per tool and undoable; how pressure and tilt are altered; the inspector
// entries, which depend on what the delegates let show.

#include "core/doodle/MNDoodleControllerBaseBrushTool.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Adds nothing but an identifier, so the behaviour under test is that of the base class. The
// identifier also becomes the middle part of the stored keys, as in DoodleTool_TestBrush_size.
class TestBrushTool : public MNDoodleControllerBaseBrushTool {
public:
    std::string identifier() const override { return "TestBrush"; }
};

// Answers both questions with plain flags that start as false, so a delegate added without further
// setup gives an explicit no rather than an empty optional.
struct PenSettingsDelegate : MNDoodleControllerBaseToolDelegate {
    bool orientation = false, pressure = false;
    std::optional<bool> shouldDisplayPenOrientationSettingsForTool(MNDoodleControllerBaseTool&) override { return orientation; }
    std::optional<bool> shouldDisplayPenPressureSettingsForTool(MNDoodleControllerBaseTool&) override { return pressure; }
};

// Names of the stored settings that SetUp clears. A setting that the tests store under a name
// absent from this list would carry over into the next test and change its starting values.
const char* const kKeys[] = {"startRadiusFactor", "middleRadiusFactor", "endRadiusFactor", "penPressureFactor",
                             "usePenPressureIfAvailable", "penOrientationFactor",
                             "useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable", "size", "shape",
                             "strength", "aspectRatio", "rotation"};

struct DoodleBrushTool : ::testing::Test {
    // The user defaults outlive a test, so the keys are cleared before each one. A test then
    // starts from the built-in values even if an earlier one stopped halfway.
    void SetUp() override
    {
        for (const char* key : kKeys)
            platform::UserDefaults::standard().removeObjectForKey(std::string("DoodleTool_TestBrush_") + key);
    }
    // Gives a fresh tool with no controller. Its settings come from the user defaults, so calling
    // this again after a setter shows whether the value was really stored.
    static std::shared_ptr<TestBrushTool> make()
    {
        auto tool = std::make_shared<TestBrushTool>();
        tool->initWithDoodleController(nullptr);
        return tool;
    }
    // Reduces the inspector entries to the setting names they edit, in their order, so the
    // comparisons below check order as well as presence. An entry must be a dictionary with a
    // string under kValueTargetKey.
    static std::vector<std::string> keysOf(const platform::ValueArray& descriptions)
    {
        std::vector<std::string> keys;
        for (const auto& d : descriptions)
            keys.push_back(*d.asDictionary()->at(MNPropertyDescriptionKeys::kValueTargetKey).asString());
        return keys;
    }
};

TEST_F(DoodleBrushTool, PressureAndTiltAreAlteredByTheirFactors)
{
    auto tool = make();
    EXPECT_EQ(tool->strength(), 0); // brushes have no strength
    EXPECT_TRUE(tool->usePenPressureIfAvailable());
    struct Case {
        const char* name;
        bool use;
        double factor, pressure, modifier;
    };
    // The expected modifiers fit 1 - factor * (1 - pressure). With factor 0.5 and pressure 0.4
    // that is 1 - 0.5 * 0.6 = 0.7, and factor 0 leaves 1, the full size.
    for (const Case& c : std::vector<Case>{{"full factor follows the pressure", true, 1, 0.4, 0.4},
                                           {"half factor", true, 0.5, 0.4, 0.7},
                                           {"factor 0 ignores the pressure", true, 0, 0.2, 1},
                                           {"pressure off ignores it too", false, 1, 0.2, 1}}) {
        SCOPED_TRACE(c.name);
        // One tool serves all rows, so both the switch and the factor are set again each time.
        // Otherwise a row would inherit them from the row before.
        tool->setUsePenPressureIfAvailable(c.use);
        tool->setPenPressureFactor(c.factor);
        EXPECT_DOUBLE_EQ(tool->alterPenSizeModifierForInputSizeModifier(c.pressure), c.modifier);
    }
    // Altitude is measured from the surface, so pi / 2 is an upright pen and this one leans 0.6
    // away from it. The factor scales the lean, not the altitude: 0.5 leaves a lean of 0.3, and 0
    // stands the pen upright.
    const double tilted = std::numbers::pi / 2 - 0.6;
    EXPECT_DOUBLE_EQ(tool->alterPenAltitudeForInputAltitude(tilted), tilted);
    tool->setPenOrientationFactor(0);
    EXPECT_DOUBLE_EQ(tool->alterPenAltitudeForInputAltitude(tilted), std::numbers::pi / 2);
    tool->setPenOrientationFactor(0.5);
    EXPECT_DOUBLE_EQ(tool->alterPenAltitudeForInputAltitude(tilted), std::numbers::pi / 2 - 0.3);
    EXPECT_TRUE(tool->shouldPreviewPenAltitudeAndAzimuthVectorInPreview());
    // Between the two checks only this switch changes while the factor stays at 0.5, so the switch
    // alone is enough to turn the preview of the tilt off.
    tool->setUseOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable(false);
    EXPECT_FALSE(tool->shouldPreviewPenAltitudeAndAzimuthVectorInPreview());
}

TEST_F(DoodleBrushTool, SettingsAreLimitedStoredPerToolAndUndoable)
{
    auto tool = make();
    // Radius factors are held between 0 and 1: 1.5 becomes 1 and -1 becomes 0. NaN compares false
    // with both limits, so it needs a rule of its own, and here it ends as 1.
    tool->setStartRadiusFactor(1.5);
    EXPECT_EQ(tool->startRadiusFactor(), 1);
    tool->setMiddleRadiusFactor(-1);
    EXPECT_EQ(tool->middleRadiusFactor(), 0);
    tool->setEndRadiusFactor(std::nan(""));
    EXPECT_EQ(tool->endRadiusFactor(), 1);
    tool->setEndRadiusFactor(0.25);
    // A second tool sees 0.25, which shows that the setter stores the value at once under a key
    // shared by tools with the same identifier.
    EXPECT_EQ(make()->endRadiusFactor(), 0.25);
    // Out of range when read back from the defaults: limited.
    platform::UserDefaults::standard().setDoubleForKey(7, "DoodleTool_TestBrush_penPressureFactor");
    // A string stands where a boolean belongs. Reading it gives true, which is also the value a
    // tool has with nothing stored.
    platform::UserDefaults::standard().setStringForKey("yes", "DoodleTool_TestBrush_usePenPressureIfAvailable");
    auto read = make();
    EXPECT_EQ(read->penPressureFactor(), 1);
    EXPECT_TRUE(read->usePenPressureIfAvailable());

    auto undo = platform::UndoManager::create();
    undo->beginUndoGrouping();
    // The state has to be saved before the setters run, because undo returns to the values held at
    // this moment. Inside the explicit group the five changes come back with a single undo.
    read->saveStateToUndoManager(undo);
    read->setSize(40);
    read->setStartRadiusFactor(0.1);
    read->setPenOrientationFactor(0.2);
    read->setUseOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable(false);
    read->setUsePenPressureIfAvailable(false);
    undo->endUndoGrouping();
    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(read->size(), 20);
    EXPECT_EQ(read->startRadiusFactor(), 1);
    EXPECT_EQ(read->penOrientationFactor(), 1);
    EXPECT_TRUE(read->useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable());
    EXPECT_FALSE(read->usePenPressureIfAvailable()); // not part of the saved state
}

TEST_F(DoodleBrushTool, TheInspectorEntriesShowPenSettingsOnlyWhenTheDelegatesLetThem)
{
    auto tool = make();
    const std::vector<std::string> shape{"shape", "size", "aspectRatio", "rotation"};
    const std::vector<std::string> profile{"startRadiusFactor", "middleRadiusFactor", "endRadiusFactor"};
    // Takes its first list by value and extends that copy, so shape and profile stay intact for
    // the later comparisons.
    auto concat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    EXPECT_EQ(keysOf(tool->propertyEditDictionariesForToolSettings()), concat(shape, profile));
    auto delegate = std::make_shared<PenSettingsDelegate>();
    delegate->orientation = delegate->pressure = true;
    tool->addDelegate(delegate);
    // With both answers true, the pen entries go between the shape entries and the radius profile,
    // pressure before orientation, each switch directly ahead of its factor.
    EXPECT_EQ(keysOf(tool->propertyEditDictionariesForToolSettings()),
              concat(concat(shape, {"usePenPressureIfAvailable", "penPressureFactor",
                                    "useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable", "penOrientationFactor"}),
                     profile));
    // Switching a feature off hides its factor but leaves the switch itself in the list, so it can
    // be turned on again from the same inspector.
    tool->setUsePenPressureIfAvailable(false);
    tool->setUseOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable(false);
    EXPECT_EQ(keysOf(tool->propertyEditDictionariesForToolSettings()),
              concat(concat(shape, {"usePenPressureIfAvailable", "useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable"}),
                     profile));
}

} // namespace
