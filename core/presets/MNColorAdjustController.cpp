/*
 * Shifts the hue, scales the saturation and shifts the brightness of the colours a set of objects
 * uses. Collecting stores each colour handle with a copy of its colour, and every slider change
 * recomputes from those copies, so moves don't pile up and neutral values lead back. Results are
 * written through the handles, whose palettes report changes back to the controller as their
 * delegate, and the list of distinct colours is then rebuilt. A change by hand rewrites the saved
 * copies to fit the current sliders. The first change opens an undo group that stays open until it
 * is ended explicitly, at teardown or on destruction.
 */
#include "core/presets/MNColorAdjustController.h"

#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Documents may hold anything: a component outside 0 ... 1 is limited to it and a NaN counts as
// 0, before it is turned into hue, saturation and value.
double unit(double component)
{
    // The negated comparison also catches a NaN, for which a plain "less than or equal" test would
    // be false.
    if (!(component > 0.0))
        return 0.0;
    return component > 1.0 ? 1.0 : component;
}

struct HSV {
    double h = 0, s = 0, v = 0;
};

HSV hsvOf(const MNColor& color)
{
    HSV c;
    convertRGBtoHSV(unit(color.r()), unit(color.g()), unit(color.b()), &c.h, &c.s, &c.v);
    return c;
}

// Into -1 ... 1; the conversion back wraps it into one turn.
double wrappedShift(double hue)
{
    if (!std::isfinite(hue))
        return 0;
    // Steps of 2 are whole turns, so the hue stays the same: 1.25 becomes -0.75, and both stand
    // for 0.25. An infinite hue would never leave these loops, hence the check before them.
    while (hue < -1)
        hue += 2;
    while (hue > 1)
        hue -= 2;
    return hue;
}

} // namespace

const platform::ClassInfo& MNColorAdjustController::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNColorAdjustController>("MNColorAdjustController", Object::classInfo())
            .valueProperty("allCollectedColors", platform::Value::Kind::Array,
                           [](const MNColorAdjustController& controller) {
                               platform::ValueArray colors;
                               for (const auto& color : controller.allCollectedColors())
                                   colors.emplace_back(std::static_pointer_cast<platform::Object>(color));
                               return platform::Value(std::move(colors));
                           })
            .property("hueAdjust", &MNColorAdjustController::hueAdjust, &MNColorAdjustController::setHueAdjust)
            .property("saturationFactor", &MNColorAdjustController::saturationFactor, &MNColorAdjustController::setSaturationFactor)
            .property("brightnessAdjust", &MNColorAdjustController::brightnessAdjust, &MNColorAdjustController::setBrightnessAdjust)
            .registerClass();
    return info;
}

bool MNColorAdjustController::canAdjustColorsOfObjects(const MNBaseObjectList& objects)
{
    // Sub-objects count as well, and the search stops at the first object that reports a handle,
    // even one without a colour.
    for (const auto& object : MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(objects))
        if (object && !object->collectAllUsedColorHandles().empty())
            return true;
    return false;
}

std::shared_ptr<MNColorAdjustController> MNColorAdjustController::create(const MNBaseObjectList& objects,
                                                                         const std::shared_ptr<platform::UndoManager>& undoManager)
{
    auto controller = std::make_shared<MNColorAdjustController>();
    // Collecting registers the controller through shared_from_this(), which works only once a
    // shared pointer owns it, so this can't move into a constructor.
    controller->initWithObjectsAndUndoManager(objects, undoManager);
    return controller;
}

void MNColorAdjustController::initWithObjectsAndUndoManager(const MNBaseObjectList& objects,
                                                            const std::shared_ptr<platform::UndoManager>& undoManager)
{
    m_objects = objects;
    m_undoManager = undoManager;
    collectColorHandlesFromObjects();
}

MNColorAdjustController::~MNColorAdjustController()
{
    // The palettes hold their delegates weakly; only the undo group needs closing here.
    endUndoGroup();
}

void MNColorAdjustController::endUndoGroup()
{
    // The flag makes repeated calls harmless, as from teardown and then the destructor. A change
    // made after this opens a new group.
    if (m_undoGroupStarted && m_undoManager)
        HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(m_undoManager, kUndoContextLabel);
    m_undoGroupStarted = false;
}

void MNColorAdjustController::teardown()
{
    // Comes first because closing the group needs the undo manager, which is released further
    // down.
    endUndoGroup();
    stopBeingDelegateOfContainers();
    m_objects.clear();
    m_allCollectedColorHandles.clear();
    m_allCollectedColorHandlesSet.clear();
    m_handleToOriginalColorMap.clear();
    if (!m_allCollectedColors.empty()) {
        platform::ChangeAnnouncement announce(this, "allCollectedColors");
        m_allCollectedColors.clear();
    }
    m_undoManager.reset();
    Object::teardown();
}

void MNColorAdjustController::stopBeingDelegateOfContainers()
{
    // The list is emptied before the palettes are called, so the member no longer names them
    // during those calls. With no palettes the method returns before it needs shared_from_this().
    const auto containers = std::move(m_allCollectedColorContainers);
    m_allCollectedColorContainers.clear();
    if (containers.empty())
        return;
    auto self = std::static_pointer_cast<MNColorAdjustController>(shared_from_this());
    for (const auto& container : containers)
        container->removeDelegate(self);
}

std::shared_ptr<MNColor> MNColorAdjustController::savedColorForColorHandle(const std::shared_ptr<MNColorHandle>& handle) const
{
    const auto it = m_handleToOriginalColorMap.find(handle);
    return it == m_handleToOriginalColorMap.end() ? nullptr : it->second;
}

// --- Collecting ---------------------------------------------------------------------------------

void MNColorAdjustController::collectColorHandlesFromObjects()
{
    m_allCollectedColorHandles.clear();
    m_allCollectedColorHandlesSet.clear();
    m_handleToOriginalColorMap.clear();
    stopBeingDelegateOfContainers();
    for (const auto& object : MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(m_objects)) {
        if (!object)
            continue;
        const auto handles = object->collectAllUsedColorHandles();
        for (const auto& handle : handles) {
            if (!handle)
                continue;
            // A copy is needed because adjusting writes into the colour object itself. A handle
            // without a colour is still tracked but gets no saved colour, and adjusting passes
            // over it.
            if (handle->color())
                m_handleToOriginalColorMap[handle] = platform::copyAs<MNColor>(handle->color());
            m_allCollectedColorHandles.push_back(handle);
            m_allCollectedColorHandlesSet.emplace(handle.get(), handle);
        }
    }
    collectColorsFromHandles();
    // Handles often share a palette; each palette is listed once, so delegate registration and the
    // suspend and resume calls happen once per palette.
    std::unordered_set<const MNColorsContainer*> seen;
    for (const auto& handle : m_allCollectedColorHandles)
        if (const auto& container = handle->colorsContainer(); container && seen.insert(container.get()).second)
            m_allCollectedColorContainers.push_back(container);
    if (m_allCollectedColorContainers.empty())
        return;
    auto self = std::static_pointer_cast<MNColorAdjustController>(shared_from_this());
    for (const auto& container : m_allCollectedColorContainers)
        container->addDelegate(self);
}

void MNColorAdjustController::collectColorsFromHandles()
{
    ++m_collectCount;
    // Built aside so that the announcement spans only the swap. Duplicates are judged by object,
    // not by value: two handles on one colour give one entry, two equal but separate colours give
    // two.
    ColorList colors;
    std::unordered_set<const MNColor*> seen;
    for (const auto& handle : m_allCollectedColorHandles)
        if (const auto& color = handle->color(); color && seen.insert(color.get()).second)
            colors.push_back(color);
    platform::ChangeAnnouncement announce(this, "allCollectedColors");
    m_allCollectedColors = std::move(colors);
}

void MNColorAdjustController::colorsContainerDidChangeColors(const std::shared_ptr<MNColorsContainer>&, const ColorList&)
{
    // The saved colours stay as they are; only the list of current colours follows the palette.
    collectColorsFromHandles();
}

// --- Adjusting ----------------------------------------------------------------------------------

void MNColorAdjustController::willMakeChange()
{
    if (m_undoGroupStarted || !m_undoManager)
        return;
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(m_undoManager, kUndoContextLabel);
    m_undoGroupStarted = true;
}

void MNColorAdjustController::setHueAdjust(double value)
{
    // True for an equal value and also for a NaN, so a NaN never gets stored.
    if (!(value < m_hueAdjust || value > m_hueAdjust))
        return;
    {
        platform::ChangeAnnouncement announce(this, "hueAdjust");
        m_hueAdjust = value;
    }
    adjustColorHandles();
}

void MNColorAdjustController::setSaturationFactor(double value)
{
    if (!(value < m_saturationFactor || value > m_saturationFactor))
        return;
    {
        platform::ChangeAnnouncement announce(this, "saturationFactor");
        m_saturationFactor = value;
    }
    adjustColorHandles();
}

void MNColorAdjustController::setBrightnessAdjust(double value)
{
    if (!(value < m_brightnessAdjust || value > m_brightnessAdjust))
        return;
    {
        platform::ChangeAnnouncement announce(this, "brightnessAdjust");
        m_brightnessAdjust = value;
    }
    adjustColorHandles();
}

void MNColorAdjustController::adjustColorHandles()
{
    willMakeChange();
    // A local copy, so that the palettes resumed at the end are exactly those suspended here, even
    // if the member list changes in between.
    const auto containers = m_allCollectedColorContainers;
    for (const auto& container : containers)
        container->suspendCleaningUpColors();
    // The neutral values give back the saved colours exactly, not through hue and saturation.
    const bool neutral = m_hueAdjust == 0 && m_saturationFactor == 1 && m_brightnessAdjust == 0;
    for (const auto& handle : m_allCollectedColorHandles) {
        const auto& current = handle->color();
        const auto saved = m_handleToOriginalColorMap.find(handle);
        if (!current || saved == m_handleToOriginalColorMap.end())
            continue;
        if (neutral) {
            const MNColor& was = *saved->second;
            // Alpha comes from the current colour, not the saved one, so an opacity changed since
            // collecting survives a return to neutral.
            current->setRAndGAndBAndAFromColorHandle(unit(was.r()), unit(was.g()), unit(was.b()), current->a(), handle);
            continue;
        }
        const HSV c = hsvOf(*saved->second);
        // An adjustment of 1 is half a turn: hue 0.8 gives 1.3, wrapped to -0.7, which is hue 0.3.
        const double h = wrappedShift(c.h + m_hueAdjust * 0.5);
        const double s = std::clamp(c.s * m_saturationFactor, 0.0, 1.0);
        const double v = std::clamp(c.v + m_brightnessAdjust, 0.0, 1.0);
        double r = 0, g = 0, b = 0;
        // std::clamp lets a NaN through, and saturation 0 times an infinite factor is one, so such
        // values become 0 here.
        convertHSVtoRGB(h, std::isfinite(s) ? s : 0.0, std::isfinite(v) ? v : 0.0, &r, &g, &b);
        // The palette may hand the handle another colour: the current one is asked each time.
        handle->color()->setRAndGAndBAndAFromColorHandle(r, g, b, current->a(), handle);
    }
    for (const auto& container : containers)
        container->resumeCleaningUpColors();
    // Runs after the palettes resume, so the list shows the colours the handles hold at the end.
    collectColorsFromHandles();
}

// --- Changes by hand ----------------------------------------------------------------------------

void MNColorAdjustController::willBeginManualChangingColors()
{
    ++m_willBeginManualChangingColorsCallCount;
}

void MNColorAdjustController::didEndManualChangingColors()
{
    if (m_willBeginManualChangingColorsCallCount > 0)
        --m_willBeginManualChangingColorsCallCount;
    // Pairs may nest: after begin, begin, change, end, end, only the second end rebuilds the list.
    // An end without a begin leaves the count at 0.
    if (m_willBeginManualChangingColorsCallCount == 0 && m_anyColorManuallyChanged) {
        collectColorsFromHandles();
        m_anyColorManuallyChanged = false;
    }
}

std::shared_ptr<MNColor> MNColorAdjustController::manuallyChangeColorToRAndGAndBAndA(const std::shared_ptr<MNColor>& color,
                                                                                   double r, double g, double b, double a)
{
    if (!color)
        return nullptr;
    if (color->r() == r && color->g() == g && color->b() == b && color->a() == a)
        return color;
    willMakeChange();
    std::shared_ptr<MNColor> result = color;
    // Handles are walked from a list taken beforehand, since a write may move a handle to another
    // colour. Callers should go on with the returned colour, which may not be the one passed in.
    const auto handles = color->colorHandles();
    if (!m_allCollectedColorHandles.empty() && !handles.empty()) {
        for (const auto& handle : handles) {
            // Other users of the same colour may lie outside the collected objects; their handles
            // are not written through.
            if (!m_allCollectedColorHandlesSet.count(handle.get()) || !handle->color())
                continue;
            handle->color()->setRAndGAndBAndAFromColorHandle(r, g, b, a, handle);
            if (handle->color())
                result = handle->color();
        }
    }
    // Each handle's saved colour becomes the chosen colour with the global adjustment taken
    // back out, so the next slider move lands on the chosen colour again.
    for (const auto& handle : result->colorHandles()) {
        if (!handle->color())
            continue;
        auto saved = platform::copyAs<MNColor>(handle->color());
        const HSV c = hsvOf(*saved);
        // With a hue adjustment of 0.4 and a chosen hue of 0.1, this saves -0.1, which is 0.9. The
        // next adjustment adds 0.2 and arrives at 0.1 again.
        double h = wrappedShift(c.h - m_hueAdjust * 0.5);
        double s = c.s, v = c.v;
        // Dividing needs a factor above 0. At factor 0.5 a chosen saturation of 0.4 is saved as
        // 0.8, which the factor turns back into 0.4; quotients above 1 are held at 1.
        if (m_saturationFactor > 0) {
            s = std::clamp(s / m_saturationFactor, 0.0, 1.0);
            v = std::clamp(v - m_brightnessAdjust, 0.0, 1.0);
        }
        double sr = 0, sg = 0, sb = 0;
        convertHSVtoRGB(h, s, v, &sr, &sg, &sb);
        saved->setR(sr);
        saved->setG(sg);
        saved->setB(sb);
        m_handleToOriginalColorMap[handle] = saved;
    }
    // The list of colours isn't rebuilt here; the flag leaves that to the end of the manual
    // change.
    m_anyColorManuallyChanged = true;
    return result;
}
