/*
 * Turns pointer input into one brush stroke at a time and keeps the settings that shape its tip. A
 * press creates the brush, drags feed it samples, and the release ends it and passes a valid one
 * to the controller together with an action that later calls back into applyInProgressBrush. The
 * settings are read from the user defaults at initialisation; afterwards their setters change them
 * through two shared helpers, which notify observers, save the value and tell the delegates. The
 * same key strings serve property registration, storage, change notification and the inspector
 * entries, so they have to stay identical in all of these places.
 */
#include "core/doodle/MNDoodleControllerBaseBrushTool.h"

#include "core/doodle/MNDoodleController.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Keys = MNPropertyDescriptionKeys;

namespace {

// Observers of this key watch the inspector's list of entries as a whole; setFlag announces it
// because a flag decides whether a slider is in that list.
constexpr const char* kSettingsKey = "propertyEditDictionariesForToolSettings";

// Without the bundle the key itself becomes the visible text, so an entry never ends up without a
// description.
std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// Reads a factor that may be missing, of another type or out of range. A missing or non-numeric
// value gives 1, an integer is accepted as a number, 1.7 becomes 1 and -0.2 becomes 0.
double storedFactor(const MNDoodleControllerBaseTool& tool, std::string_view key)
{
    if (!tool.hasValueForKeyInUserDefaults(key))
        return 1;
    const platform::Value value = tool.valueForKeyInUserDefaults(key);
    double stored = 1;
    if (const double* d = value.asDouble())
        stored = *d;
    else if (const std::int64_t* i = value.asInt64())
        stored = double(*i);
    // The finite test has to come before the result is used, since clamping NaN yields NaN again,
    // which would then spread through every calculation with the factor.
    return std::isfinite(stored) ? std::clamp(stored, 0.0, 1.0) : 1;
}

// Reads a flag that is on unless the defaults clearly say otherwise: a missing value or one that
// is neither boolean nor integer gives true, and of the integers only 0 gives false.
bool storedFlag(const MNDoodleControllerBaseTool& tool, std::string_view key)
{
    if (!tool.hasValueForKeyInUserDefaults(key))
        return true;
    const platform::Value value = tool.valueForKeyInUserDefaults(key);
    if (const bool* b = value.asBool())
        return *b;
    if (const std::int64_t* i = value.asInt64())
        return *i != 0;
    return true;
}

} // namespace

const platform::ClassInfo& MNDoodleControllerBaseBrushTool::classInfo()
{
    using T = MNDoodleControllerBaseBrushTool;
    // The local static makes the registration run once, on the first call. Evaluating the base
    // class's classInfo() as an argument means the base is registered before this class.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<T>("MNDoodleControllerBaseBrushTool", MNDoodleControllerBaseShapeTool::classInfo())
            .property("startRadiusFactor", &T::startRadiusFactor, &T::setStartRadiusFactor)
            .property("middleRadiusFactor", &T::middleRadiusFactor, &T::setMiddleRadiusFactor)
            .property("endRadiusFactor", &T::endRadiusFactor, &T::setEndRadiusFactor)
            .property("penPressureFactor", &T::penPressureFactor, &T::setPenPressureFactor)
            .property("usePenPressureIfAvailable", &T::usePenPressureIfAvailable, &T::setUsePenPressureIfAvailable)
            .property("penOrientationFactor", &T::penOrientationFactor, &T::setPenOrientationFactor)
            .property("useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable",
                      &T::useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable,
                      &T::setUseOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable)
            .registerClass();
    return info;
}

// Assigns the fields directly instead of calling the setters, so loading neither notifies
// observers and delegates nor writes the values just read back to the defaults.
void MNDoodleControllerBaseBrushTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    MNDoodleControllerBaseShapeTool::initWithDoodleController(controller);
    m_startRadiusFactor = storedFactor(*this, "startRadiusFactor");
    m_middleRadiusFactor = storedFactor(*this, "middleRadiusFactor");
    m_endRadiusFactor = storedFactor(*this, "endRadiusFactor");
    m_penPressureFactor = storedFactor(*this, "penPressureFactor");
    m_usePenPressureIfAvailable = storedFlag(*this, "usePenPressureIfAvailable");
    m_penOrientationFactor = storedFactor(*this, "penOrientationFactor");
    m_useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable =
        storedFlag(*this, "useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable");
}

// The brush goes first because it was created with this tool and should not outlive a tool whose
// base is already torn down. Once the pointer is reset, a second call skips the brush.
void MNDoodleControllerBaseBrushTool::teardown()
{
    if (m_currentInProgressBrush)
        m_currentInProgressBrush->teardown();
    m_currentInProgressBrush.reset();
    MNDoodleControllerBaseShapeTool::teardown();
}

namespace {

// Builds a brush sample from a position and the pen data of the event. An event without
// information takes pressure, altitude and azimuth from the neutral event, so callers need no null
// check.
MNDoodleControllerInProgressBrushPointPointer sampleAt(platform::Point point,
                                                       const MNDoodleControllerBaseTool::EventInformation& information)
{
    const auto& i = information ? *information : *MNDocumentCanvasViewEventInformation::neutral();
    return MNDoodleControllerInProgressBrush::brushPointFromInput(point, i.pressure, i.altitudeAngle, i.azimuthUnitVector);
}

} // namespace

bool MNDoodleControllerBaseBrushTool::toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount,
                                                           const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                           const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDownAtPoint(point, modifiers, clickCount, layer, canvas, information);
    if (const auto controller = doodleController())
        controller->beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath(point, false);
    // A brush can still be here if the previous press never got its release; it is torn down
    // before the new one replaces it.
    if (m_currentInProgressBrush)
        m_currentInProgressBrush->teardown();
    m_currentInProgressBrush = MNDoodleControllerInProgressBrush::initWithBrushTool(
        std::static_pointer_cast<MNDoodleControllerBaseBrushTool>(shared_from_this()));
    // Live updates begin before the first sample is added and end in the mouse-up after the last
    // one, so every sample of the stroke falls between the two calls.
    m_currentInProgressBrush->beginLiveUpdates();
    m_currentInProgressBrush->addInitialBrushPoint(sampleAt(point, information));
    return true;
}

bool MNDoodleControllerBaseBrushTool::toolMouseDraggedFromPointToPoint(platform::Point from, platform::Point to,
                                                                       std::uint64_t modifiers, const Layer& layer,
                                                                       MNDocumentCanvasViewServices* canvas,
                                                                       const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseDraggedFromPointToPoint(from, to, modifiers, layer, canvas, information);
    // Only the end of the movement is sampled, as its start was already added by the preceding
    // press or drag. Without a brush, for instance after a teardown during the drag, the movement
    // adds nothing.
    if (m_currentInProgressBrush)
        m_currentInProgressBrush->addInitialBrushPointAndCollapseVeryNearLastPoint(sampleAt(to, information));
    // The preview is painted by the canvas view, so the new sample becomes visible only once that
    // view redraws.
    if (const auto controller = doodleController())
        if (const auto view = controller->canvasView())
            view->needsRedisplay();
    return true;
}

bool MNDoodleControllerBaseBrushTool::toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers,
                                                         const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                         const EventInformation& information)
{
    MNDoodleControllerBaseShapeTool::toolMouseUpAtPoint(point, modifiers, layer, canvas, information);
    // Taking the brush out of the field first ends its role as the current stroke: from here on
    // neither the preview nor teardown() of this tool reaches it, and whoever receives it below
    // decides when it is torn down.
    const auto brush = std::move(m_currentInProgressBrush);
    m_currentInProgressBrush.reset();
    if (brush) {
        // The release position is added before the live updates end, so the finished outline and
        // the validity test below include it.
        brush->addInitialBrushPointAndCollapseVeryNearLastPoint(sampleAt(point, information));
        brush->endLiveUpdates();
        // Exactly one path disposes of the brush: a valid one is handed on still alive, an invalid
        // one is torn down here.
        if (brush->isValid())
            inProgressBrushHasBeenFinished(brush);
        else
            brush->teardown();
    }
    // Runs even when there was no brush or it was invalid, because the press opened the
    // controller's stroke regardless and it must be closed again.
    if (const auto controller = doodleController()) {
        controller->endApplyingToolToStrokePathAndCleanup();
        if (const auto view = controller->canvasView())
            view->needsRedisplay();
    }
    return true;
}

// Leaves the brush waiting in the controller instead of applying it at once. With the controller
// gone nobody could apply it, so it is torn down here.
void MNDoodleControllerBaseBrushTool::inProgressBrushHasBeenFinished(const MNDoodleControllerInProgressBrushPointer& brush)
{
    const auto controller = doodleController();
    if (!controller) {
        brush->teardown();
        return;
    }
    // The action may be kept for long after this call. Capturing the tool weakly keeps the action
    // from extending the tool's life; if the tool is gone by then, lock() gives null and the
    // action does nothing.
    std::weak_ptr<platform::Object> weak = weak_from_this();
    controller->enterAlteringModeForInProgressBrushAndCallActionOnToolToApply(
        brush, [weak](const MNDoodleControllerInProgressBrushPointer& waiting) {
            // The call is virtual, so the subclass's way of applying the stroke is the one that
            // runs.
            if (const auto tool = std::static_pointer_cast<MNDoodleControllerBaseBrushTool>(weak.lock()))
                tool->applyInProgressBrush(waiting);
        });
}

void MNDoodleControllerBaseBrushTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(
    MNBaseDrawingContext& context, platform::Point point, const EventInformation& information, bool mouseIsDown)
{
    MNDoodleControllerBaseShapeTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(context, point,
                                                                                                 information, mouseIsDown);
    // Drawn after the base so that the stroke lies on top of the shape's preview. The canvas
    // passed on is null when the controller is gone.
    if (m_currentInProgressBrush) {
        const auto controller = doodleController();
        m_currentInProgressBrush->drawInContextInCanvas(context, controller ? controller->canvasView().get() : nullptr);
    }
}

// Shared by all factor setters. The value is limited before it is compared, so setting 1.5 on a
// factor already at 1 counts as no change and causes no notification, save or delegate call. NaN
// or infinity is replaced by the current value and ends the same way.
void MNDoodleControllerBaseBrushTool::setFactor(double& field, double value, const char* key)
{
    // The factors weigh pressure and tilt: outside 0 ... 1 the tip would turn inside out.
    value = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : field;
    if (value == field)
        return;
    willChangeValueForKey(key);
    field = value;
    didChangeValueForKey(key);
    saveValueToUserDefaultsWithKey(platform::Value(value), key);
    makeDelegatesPerform([this](MNDoodleControllerBaseToolDelegate& d) { d.configurationOfToolHasBeenChanged(*this); });
}

// Shared by both flag setters. The change of the single flag is nested inside a change of the
// whole inspector list, since switching a flag adds or removes its slider.
void MNDoodleControllerBaseBrushTool::setFlag(bool& field, bool value, const char* key)
{
    if (value == field)
        return;
    willChangeValueForKey(kSettingsKey);
    willChangeValueForKey(key);
    field = value;
    didChangeValueForKey(key);
    saveValueToUserDefaultsWithKey(platform::Value(value), key);
    makeDelegatesPerform([this](MNDoodleControllerBaseToolDelegate& d) { d.configurationOfToolHasBeenChanged(*this); });
    // The list's change is closed last, when the field already holds the new value, so an observer
    // that rebuilds the list now gets the matching entries.
    didChangeValueForKey(kSettingsKey);
}

void MNDoodleControllerBaseBrushTool::setStartRadiusFactor(double value)
{
    setFactor(m_startRadiusFactor, value, "startRadiusFactor");
}
void MNDoodleControllerBaseBrushTool::setMiddleRadiusFactor(double value)
{
    setFactor(m_middleRadiusFactor, value, "middleRadiusFactor");
}
void MNDoodleControllerBaseBrushTool::setEndRadiusFactor(double value)
{
    setFactor(m_endRadiusFactor, value, "endRadiusFactor");
}
void MNDoodleControllerBaseBrushTool::setPenPressureFactor(double value)
{
    setFactor(m_penPressureFactor, value, "penPressureFactor");
}
void MNDoodleControllerBaseBrushTool::setPenOrientationFactor(double value)
{
    setFactor(m_penOrientationFactor, value, "penOrientationFactor");
}
void MNDoodleControllerBaseBrushTool::setUsePenPressureIfAvailable(bool use)
{
    setFlag(m_usePenPressureIfAvailable, use, "usePenPressureIfAvailable");
}
void MNDoodleControllerBaseBrushTool::setUseOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable(bool use)
{
    setFlag(m_useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable, use,
            "useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable");
}

// Records the present values, so it has to be called before a change is made. The values are
// captured by copy and restored through the setters, which means undoing also updates the
// defaults, observers and delegates; a setting that has not changed since is left alone by its
// setter.
void MNDoodleControllerBaseBrushTool::saveStateToUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager)
{
    MNDoodleControllerBaseShapeTool::saveStateToUndoManager(undoManager);
    if (!undoManager)
        return;
    using T = MNDoodleControllerBaseBrushTool;
    undoManager->registerUndo(*this, [v = m_startRadiusFactor](T& t) { t.setStartRadiusFactor(v); });
    undoManager->registerUndo(*this, [v = m_middleRadiusFactor](T& t) { t.setMiddleRadiusFactor(v); });
    undoManager->registerUndo(*this, [v = m_endRadiusFactor](T& t) { t.setEndRadiusFactor(v); });
    undoManager->registerUndo(*this, [v = m_penPressureFactor](T& t) { t.setPenPressureFactor(v); });
    undoManager->registerUndo(*this, [v = m_penOrientationFactor](T& t) { t.setPenOrientationFactor(v); });
    undoManager->registerUndo(*this, [v = m_useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable](T& t) {
        t.setUseOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable(v);
    });
}

// Appends to the base's entries: the three radius sliders in every case, and for pressure and tilt
// a switch if the delegates want it shown, followed by a slider only while that switch is on. With
// both shown and both on that makes seven entries, with both hidden three.
platform::ValueArray MNDoodleControllerBaseBrushTool::propertyEditDictionariesForToolSettings() const
{
    platform::ValueArray descriptions = MNDoodleControllerBaseShapeTool::propertyEditDictionariesForToolSettings();
    // The delegate questions cannot be asked through a const tool, hence the cast; no field is
    // changed here.
    auto* self = const_cast<MNDoodleControllerBaseBrushTool*>(this);
    const bool orientationShown = self->askDelegatesIfPenOrientationSettingsShouldBeDisplayed();
    const bool pressureShown = self->askDelegatesIfPenPressureSettingsShouldBeDisplayed();
    // The tool itself is the target the editors read and write by key. shared_from_this() requires
    // the tool to be owned by a shared pointer.
    const platform::Value target(std::const_pointer_cast<platform::Object>(shared_from_this()));
    auto entry = [&](const char* editor, const char* key, const char* text, bool spacing) {
        platform::ValueDictionary d{{Keys::kPropertyEditorClassName, editor},
                                    {Keys::kValueTarget, target},
                                    {Keys::kValueTargetKey, key},
                                    {Keys::kTextDescription, localized(text)}};
        // Comparing as string_view compares the characters; comparing the two char pointers would
        // depend on where the literals are stored. The limits match the range setFactor enforces.
        if (std::string_view(editor) == "SliderValueEditor") {
            d["MinValue"] = 0.0;
            d["MaxValue"] = 1.0;
        }
        if (spacing)
            d["HasAdditionalSpacingToPrevious"] = true;
        return d;
    };
    if (pressureShown) {
        descriptions.push_back(entry("BoolValueEditor", "usePenPressureIfAvailable", "_MNDoodleController_UsePenPressureIfAvailable", true));
        if (m_usePenPressureIfAvailable)
            descriptions.push_back(entry("SliderValueEditor", "penPressureFactor", "_MNDoodleController_PenPressureFactor", false));
    }
    if (orientationShown) {
        descriptions.push_back(entry("BoolValueEditor", "useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable",
                                     "_MNDoodleController_UseOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable", true));
        if (m_useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable)
            descriptions.push_back(
                entry("SliderValueEditor", "penOrientationFactor", "_MNDoodleController_PenOrientationFactor", false));
    }
    descriptions.push_back(entry("SliderValueEditor", "startRadiusFactor", "_MNDoodleController_StartRadiusFactor", true));
    descriptions.push_back(entry("SliderValueEditor", "middleRadiusFactor", "_MNDoodleController_MiddleRadiusFactor", false));
    descriptions.push_back(entry("SliderValueEditor", "endRadiusFactor", "_MNDoodleController_EndRadiusFactor", false));
    return descriptions;
}

// Scales the pen's deviation from upright (pi/2) rather than the altitude itself. A pen at pi/4
// with factor 0.5 deviates by -pi/4, half of that is -pi/8, and the result is 3 pi/8; factor 1
// returns the altitude unchanged.
double MNDoodleControllerBaseBrushTool::alterPenAltitudeForInputAltitude(double altitude) const
{
    return (altitude - std::numbers::pi / 2) * m_penOrientationFactor + std::numbers::pi / 2;
}

// Blends between ignoring pressure and following it fully. With f = 0.5 and a modifier of 0.4 the
// result is 1 - 0.5 + 0.2 = 0.7; f = 0 always gives 1 and f = 1 gives the modifier itself.
double MNDoodleControllerBaseBrushTool::alterPenSizeModifierForInputSizeModifier(double modifier) const
{
    if (!m_usePenPressureIfAvailable)
        return 1;
    const double f = m_penPressureFactor;
    return 1 - f + f * modifier;
}
