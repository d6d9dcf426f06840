#pragma once

// What the doodle controller may ask of a doodle tool: mouse, scroll and periodic calls while the
// mouse is down, drawing into the canvas overlay, its settings as inspector descriptions, its
// handles, saving its settings for undo, and its identity (identifier, title, icon) in the
// canvas's tool choice. Every tool derives from it and overrides what it needs.
//
// The tools come from a registry (MNDoodleControllerToolRegistry): each tool's source registers
// its class under its identifier, and the controller creates the registered ones in the fixed
// order Pen, Erase, Smear, Pinch, Push, Force, Gravity, Move, Smooth, Edge, RoundEdge,
// Straight, Fill. An identifier nobody registered is skipped.
//
// A stroke tool opens its stroke in its mouse-down override (after the base's) with the
// controller's beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath and
// closes it in its mouse-up override (after the base's) with
// endApplyingToolToStrokePathAndCleanup. Main thread only.

#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNAcceleratedContextViewBaseLayer;
class MNBaseDrawingContext;
class MNDocumentCanvasViewEventInformation;
class MNDocumentCanvasViewHandle;
class MNDocumentCanvasViewServices;
class MNDocumentCanvasViewSingleObjectTool;
class MNDoodleController;
class MNDoodleControllerBaseTool;
namespace platform {
class UndoManager;
}

class MNDoodleControllerBaseToolDelegate {
public:
    virtual ~MNDoodleControllerBaseToolDelegate() = default;
    virtual void configurationOfToolHasBeenChanged(MNDoodleControllerBaseTool&) {}
    virtual std::optional<bool> shouldDisplayPenOrientationSettingsForTool(MNDoodleControllerBaseTool&) { return std::nullopt; }
    virtual std::optional<bool> shouldDisplayPenPressureSettingsForTool(MNDoodleControllerBaseTool&) { return std::nullopt; }
};

class MNDoodleControllerBaseTool : public platform::Object {
public:
    using Layer = std::shared_ptr<MNAcceleratedContextViewBaseLayer>;
    using EventInformation = std::shared_ptr<MNDocumentCanvasViewEventInformation>;
    using HandleList = std::vector<std::shared_ptr<MNDocumentCanvasViewHandle>>;

    // The interval of the periodic call while the mouse is down, in seconds.
    static constexpr double kPeriodicCallInterval = 0.01;

    MNDoodleControllerBaseTool() = default;
    ~MNDoodleControllerBaseTool() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Keeps the controller without owning it.
    virtual void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller);
    void teardown() override;
    std::shared_ptr<MNDoodleController> doodleController() const { return m_doodleController.lock(); }

    // --- Identity: every tool answers its registry identifier; the title and icon follow from it
    // ("_MNDoodleController_<identifier>Tool", the image "Doodle<identifier>Tool").
    virtual std::string identifier() const { return {}; }
    virtual std::string localizedTitle() const;
    virtual platform::Image platformIcon() const;

    // The tool's entry in the canvas's tool choice, the same object on every call.
    const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& documentCanvasViewSingleObjectTool();
    virtual std::shared_ptr<MNDocumentCanvasViewSingleObjectTool> createDocumentCanvasViewSingleObjectTool();

    virtual void saveStateToUndoManager(const std::shared_ptr<platform::UndoManager>&) {}

    // --- Input (points in canvas coordinates). The base mouse-down starts the periodic call,
    // the base mouse-up stops it.
    virtual bool toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
                                      MNDocumentCanvasViewServices* canvas, const EventInformation& information);
    virtual bool toolMouseDraggedFromPointToPoint(platform::Point, platform::Point, std::uint64_t, const Layer&,
                                                  MNDocumentCanvasViewServices*, const EventInformation&)
    {
        return false;
    }
    virtual bool toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                                    MNDocumentCanvasViewServices* canvas, const EventInformation& information);
    virtual bool toolMouseMovedToPoint(platform::Point, std::uint64_t, const Layer&, MNDocumentCanvasViewServices*)
    {
        return false;
    }
    virtual bool toolMouseExitedInCanvas(MNDocumentCanvasViewServices*) { return false; }
    // Seconds since the previous call; 0 for the first call after a mouse-down.
    virtual bool toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(double) { return false; }
    // True when the tool used the scroll.
    virtual bool scrollWheelChangedWithDeltaWithModifiersInCanvas(platform::Size, std::uint64_t,
                                                                  MNDocumentCanvasViewServices*)
    {
        return false;
    }
    // Draws the tool's in-progress brush when it has one (that arrives with the brush tools).
    virtual void drawInContextWithMousePointAndEventInformationAndMouseIsDown(MNBaseDrawingContext&, platform::Point,
                                                                             const EventInformation&, bool)
    {
    }

    // --- Settings (observable keys "propertyEditDictionariesForToolSettings" and
    // "additionalPropertyEditDictionaries")
    virtual platform::ValueArray propertyEditDictionariesForToolSettings() const { return {}; }
    virtual platform::ValueArray additionalPropertyEditDictionaries() const { return {}; }

    // --- Handles
    virtual std::optional<HandleList> toolHandlesForCanvasForDoodleController(MNDocumentCanvasViewServices&,
                                                                              MNDoodleController&)
    {
        return std::nullopt;
    }
    virtual void willBeginMovingToolHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) {}
    virtual void toolHandleHasBeenMoved(const std::shared_ptr<MNDocumentCanvasViewHandle>&, platform::Point, bool, bool,
                                        bool)
    {
    }
    virtual void didFinishMovingToolHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) {}
    virtual void selectedHandlesDidChange(const HandleList&) {}
    virtual void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) {}

    // --- Settings in the user defaults: "DoodleTool_<identifier>_<key>".
    std::string userDefaultsKeyForKey(std::string_view key) const;
    void saveValueToUserDefaultsWithKey(const platform::Value& value, std::string_view key) const;
    platform::Value valueForKeyInUserDefaults(std::string_view key) const;
    bool hasValueForKeyInUserDefaults(std::string_view key) const;

    // --- Delegates (held strongly, no equal one twice)
    // The delegates still alive; the tool does not keep them (a shown brush is one, and it keeps
    // its tool).
    std::vector<std::shared_ptr<MNDoodleControllerBaseToolDelegate>> delegates() const;
    void addDelegate(const std::shared_ptr<MNDoodleControllerBaseToolDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNDoodleControllerBaseToolDelegate>& delegate);
    void makeDelegatesPerform(const std::function<void(MNDoodleControllerBaseToolDelegate&)>& call);
    bool askDelegatesIfPenOrientationSettingsShouldBeDisplayed();
    bool askDelegatesIfPenPressureSettingsShouldBeDisplayed();

    // --- Drawing helpers
    // A filled circle of `size` screen points around the canvas point.
    void highlightPointOnPathWithContextInCanvasViewWithSize(platform::Point point, MNBaseDrawingContext& context,
                                                             MNDocumentCanvasViewServices* canvas, double size) const;
    static platform::Color platformHighlightColorForTools();

    // Fires the periodic call now, as the timer would (tests).
    void firePeriodicCallForTesting() { periodicCallFired(); }
    bool hasPeriodicTimer() const { return m_periodicCallDuringMouseDownTimer != nullptr; }

private:
    void periodicCallFired();
    void stopPeriodicTimer();

    std::weak_ptr<MNDoodleController> m_doodleController;
    std::shared_ptr<MNDocumentCanvasViewSingleObjectTool> m_cachedDocumentCanvasViewSingleObjectTool;
    std::vector<std::weak_ptr<MNDoodleControllerBaseToolDelegate>> m_delegates;
    std::shared_ptr<platform::Timer> m_periodicCallDuringMouseDownTimer;
    std::optional<double> m_periodicCallDuringMouseDownTimerLastFireDate;
};

// The tool classes, by identifier. Each tool's source registers itself
// (MNDoodleControllerToolRegistry::registerTool at load); tests register test tools.
namespace MNDoodleControllerToolRegistry {

using Factory = std::function<std::shared_ptr<MNDoodleControllerBaseTool>()>;

// The identifiers in the order the controller creates the tools.
const std::vector<std::string>& toolOrder();
void registerTool(const std::string& identifier, Factory factory);
void unregisterTool(const std::string& identifier);
// The factory registered under the identifier, empty when none (tests put it back).
Factory registeredFactory(const std::string& identifier);
bool isRegistered(const std::string& identifier);
// The registered tools in toolOrder(), new, not yet given a controller.
std::vector<std::shared_ptr<MNDoodleControllerBaseTool>> createRegisteredTools();

} // namespace MNDoodleControllerToolRegistry
