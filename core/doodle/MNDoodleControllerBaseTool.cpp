/*
 * Holds what doodle tools share: a link to their controller, weakly held delegates, settings
 * stored under the tool's identifier, and a timer for the time the mouse is down. A press starts
 * the timer; a release, teardown or destruction stops it, and in between each firing hands the
 * elapsed time to a hook. Delegates are called from a snapshot, so their list may change during a
 * round. A process-wide table maps identifiers to factories, and a fixed list decides which
 * identifiers are accepted and in what order tools are created.
 */
#include "core/doodle/MNDoodleControllerBaseTool.h"

#include "core/doodle/MNDoodleController.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <map>

const platform::ClassInfo& MNDoodleControllerBaseTool::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerBaseTool>("MNDoodleControllerBaseTool", platform::Object::classInfo())
            .registerClass();
    return info;
}

MNDoodleControllerBaseTool::~MNDoodleControllerBaseTool()
{
    // Covers a tool destroyed in mid-press without teardown, whose repeating timer would otherwise
    // not be cancelled.
    stopPeriodicTimer();
}

void MNDoodleControllerBaseTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    m_doodleController = controller;
    // A repeated init starts without delegates, so they have to be added after this call.
    m_delegates.clear();
}

void MNDoodleControllerBaseTool::teardown()
{
    m_doodleController.reset();
    m_delegates.clear();
    stopPeriodicTimer();
    m_cachedDocumentCanvasViewSingleObjectTool.reset();
    platform::Object::teardown();
}

std::string MNDoodleControllerBaseTool::localizedTitle() const
{
    const std::string id = identifier();
    if (id.empty())
        return {};
    auto bundle = platform::Bundle::named("core");
    // Identifier "Pen" gives "_MNDoodleController_PenTool". Without the bundle this key itself
    // becomes the title.
    const std::string key = "_MNDoodleController_" + id + "Tool";
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

platform::Image MNDoodleControllerBaseTool::platformIcon() const
{
    const std::string id = identifier();
    return id.empty() ? platform::Image() : HVImageHelper::createImageRefFromPNGNamed("Doodle" + id + "Tool");
}

// Made on first request and kept until teardown. The result refers to the member itself, so a
// caller that needs the tool beyond teardown must copy the pointer.
const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& MNDoodleControllerBaseTool::documentCanvasViewSingleObjectTool()
{
    if (!m_cachedDocumentCanvasViewSingleObjectTool)
        m_cachedDocumentCanvasViewSingleObjectTool = createDocumentCanvasViewSingleObjectTool();
    return m_cachedDocumentCanvasViewSingleObjectTool;
}

std::shared_ptr<MNDocumentCanvasViewSingleObjectTool> MNDoodleControllerBaseTool::createDocumentCanvasViewSingleObjectTool()
{
    auto tool = MNDocumentCanvasViewSingleObjectTool::create(identifier(), doodleController());
    tool->setLabel(localizedTitle());
    tool->setIcon(platformIcon());
    return tool;
}

// --- Input -------------------------------------------------------------------------------

bool MNDoodleControllerBaseTool::toolMouseDownAtPoint(platform::Point, std::uint64_t, int, const Layer&,
                                                      MNDocumentCanvasViewServices*, const EventInformation&)
{
    if (auto controller = doodleController())
        controller->autoApplyInProgressBrushIfOutstandingBrushIsAvailable();
    // Ends a timer left by a press whose release never arrived, so that two never run at once, and
    // forgets its last fire time.
    stopPeriodicTimer();
    // The timer gets a weak pointer so that it does not keep the tool alive; a firing after the
    // tool is gone does nothing.
    std::weak_ptr<MNDoodleControllerBaseTool> weak =
        std::static_pointer_cast<MNDoodleControllerBaseTool>(shared_from_this());
    m_periodicCallDuringMouseDownTimer =
        platform::RunLoop::main().scheduleTimer(kPeriodicCallInterval, true, [weak](platform::Timer&) {
            if (auto tool = weak.lock())
                tool->periodicCallFired();
        });
    return false;
}

bool MNDoodleControllerBaseTool::toolMouseUpAtPoint(platform::Point, std::uint64_t, const Layer&,
                                                    MNDocumentCanvasViewServices*, const EventInformation&)
{
    stopPeriodicTimer();
    return false;
}

void MNDoodleControllerBaseTool::periodicCallFired()
{
    // Taken before the hook runs, so the time spent in the hook counts towards the next delta. The
    // first firing of a press has no predecessor and reports 0.
    const double now = platform::Date::now().timeIntervalSinceReferenceDate();
    const double delta = m_periodicCallDuringMouseDownTimerLastFireDate ? now - *m_periodicCallDuringMouseDownTimerLastFireDate : 0;
    // The wall clock can be set back between two firings; the hook then gets 0 instead of a
    // negative time.
    toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(std::max(0.0, delta));
    m_periodicCallDuringMouseDownTimerLastFireDate = now;
}

void MNDoodleControllerBaseTool::stopPeriodicTimer()
{
    if (m_periodicCallDuringMouseDownTimer)
        m_periodicCallDuringMouseDownTimer->invalidate();
    m_periodicCallDuringMouseDownTimer.reset();
    // Has to go together with the timer: a date left over would make the first delta of the next
    // press span the whole pause.
    m_periodicCallDuringMouseDownTimerLastFireDate.reset();
}

// --- User defaults -------------------------------------------------------------------------

std::string MNDoodleControllerBaseTool::userDefaultsKeyForKey(std::string_view key) const
{
    // Identifier "Pen" and key "size" give "DoodleTool_Pen_size". A changed identifier no longer
    // finds the values stored under the old one.
    return "DoodleTool_" + identifier() + "_" + std::string(key);
}

void MNDoodleControllerBaseTool::saveValueToUserDefaultsWithKey(const platform::Value& value, std::string_view key) const
{
    platform::UserDefaults::standard().setObjectForKey(value, userDefaultsKeyForKey(key));
}

platform::Value MNDoodleControllerBaseTool::valueForKeyInUserDefaults(std::string_view key) const
{
    return platform::UserDefaults::standard().objectForKey(userDefaultsKeyForKey(key));
}

bool MNDoodleControllerBaseTool::hasValueForKeyInUserDefaults(std::string_view key) const
{
    return platform::UserDefaults::standard().hasStoredValueForKey(userDefaultsKeyForKey(key));
}

// --- Delegates -----------------------------------------------------------------------------

void MNDoodleControllerBaseTool::addDelegate(const std::shared_ptr<MNDoodleControllerBaseToolDelegate>& delegate)
{
    // Expired entries are swept on each add and remove, so they do not pile up. A null or already
    // listed delegate is not added, so nobody is called twice in a round.
    std::erase_if(m_delegates, [](const auto& weak) { return weak.expired(); });
    if (delegate && std::none_of(m_delegates.begin(), m_delegates.end(),
                                 [&](const auto& weak) { return weak.lock() == delegate; }))
        m_delegates.push_back(delegate);
}

void MNDoodleControllerBaseTool::removeDelegate(const std::shared_ptr<MNDoodleControllerBaseToolDelegate>& delegate)
{
    std::erase_if(m_delegates, [&](const auto& weak) {
        const auto live = weak.lock();
        // With a null argument this removes just the expired entries.
        return !live || live == delegate;
    });
}

std::vector<std::shared_ptr<MNDoodleControllerBaseToolDelegate>> MNDoodleControllerBaseTool::delegates() const
{
    // The strong pointers keep each delegate alive until the round is over, even if a callback
    // releases its last other owner.
    std::vector<std::shared_ptr<MNDoodleControllerBaseToolDelegate>> live;
    live.reserve(m_delegates.size());
    for (const auto& weak : m_delegates)
        if (auto delegate = weak.lock())
            live.push_back(std::move(delegate));
    return live;
}

// A delegate removed by an earlier one in the same round is still called, and one added during the
// round waits for the next.
void MNDoodleControllerBaseTool::makeDelegatesPerform(const std::function<void(MNDoodleControllerBaseToolDelegate&)>& call)
{
    // A copy: a delegate may remove itself.
    for (const auto& delegate : delegates())
        call(*delegate);
}

bool MNDoodleControllerBaseTool::askDelegatesIfPenOrientationSettingsShouldBeDisplayed()
{
    // The first yes ends the search. A delegate without an answer counts as no, and with no
    // delegates the result is false.
    for (const auto& delegate : delegates())
        if (delegate->shouldDisplayPenOrientationSettingsForTool(*this).value_or(false))
            return true;
    return false;
}

bool MNDoodleControllerBaseTool::askDelegatesIfPenPressureSettingsShouldBeDisplayed()
{
    for (const auto& delegate : delegates())
        if (delegate->shouldDisplayPenPressureSettingsForTool(*this).value_or(false))
            return true;
    return false;
}

// --- Drawing helpers -----------------------------------------------------------------------

void MNDoodleControllerBaseTool::highlightPointOnPathWithContextInCanvasViewWithSize(platform::Point point,
                                                                                    MNBaseDrawingContext& context,
                                                                                    MNDocumentCanvasViewServices* canvas,
                                                                                    double size) const
{
    // Dividing by the zoom keeps the dot equally large on screen: size 8 at zoom 2 is drawn 4 wide
    // in canvas units. A missing canvas or a zoom that is not positive counts as 1.
    const double zoom = canvas && canvas->zoomFactor() > 0 ? canvas->zoomFactor() : 1;
    const double diameter = size / zoom;
    const platform::Path circle =
        platform::Path::fromEllipseInRect(platform::Rect(point.x - diameter / 2, point.y - diameter / 2, diameter, diameter));
    context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(MNPathDescriptor::create(circle),
                                                                               platformHighlightColorForTools(), 1, 0);
}

platform::Color MNDoodleControllerBaseTool::platformHighlightColorForTools()
{
    return MNAppearanceHelper::sharedAppearanceHelper()->emphasizedHandleColor();
}

// --- Registry ------------------------------------------------------------------------------

namespace MNDoodleControllerToolRegistry {

namespace {

std::map<std::string, Factory>& factories()
{
    // Created on first use, so registration from another file's static initialiser works whatever
    // the order of initialisation. The table has no lock of its own.
    static std::map<std::string, Factory> table;
    return table;
}

} // namespace

const std::vector<std::string>& toolOrder()
{
    // registerTool refuses an identifier that is not in this list, so a new tool has to be entered
    // here first.
    static const std::vector<std::string> order{"Pen",     "Erase",  "Smear",  "Pinch",     "Push",
                                                "Force",   "Gravity", "Move",  "Smooth",    "Edge",
                                                "RoundEdge", "Straight", "Fill"};
    return order;
}

void registerTool(const std::string& identifier, Factory factory)
{
    // An unknown identifier or an empty factory is ignored without a message. Registering a known
    // one again replaces its factory.
    if (std::find(toolOrder().begin(), toolOrder().end(), identifier) == toolOrder().end() || !factory)
        return;
    factories()[identifier] = std::move(factory);
}

void unregisterTool(const std::string& identifier)
{
    factories().erase(identifier);
}

Factory registeredFactory(const std::string& identifier)
{
    const auto found = factories().find(identifier);
    // An unregistered identifier gives an empty Factory, which the caller must test before calling
    // it.
    return found == factories().end() ? Factory() : found->second;
}

bool isRegistered(const std::string& identifier)
{
    return factories().count(identifier) != 0;
}

std::vector<std::shared_ptr<MNDoodleControllerBaseTool>> createRegisteredTools()
{
    std::vector<std::shared_ptr<MNDoodleControllerBaseTool>> tools;
    // Walks the order list and not the map, which sorts by name: with Fill and Pen registered, Pen
    // still comes first.
    for (const std::string& identifier : toolOrder()) {
        const auto found = factories().find(identifier);
        if (found == factories().end())
            continue;
        // A factory that returns null leaves its tool out. The others are returned as made;
        // initWithDoodleController is not called here.
        if (auto tool = found->second())
            tools.push_back(std::move(tool));
    }
    return tools;
}

} // namespace MNDoodleControllerToolRegistry
