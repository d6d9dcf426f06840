#pragma once

// Shifts every colour a set of objects uses at once: a hue shift, a saturation factor and a
// brightness shift, always computed from the colours as they were when the controller collected
// them (so moving a slider back restores them exactly), plus changes of single colours by hand,
// which later slider moves keep. Every change of one controller's life is one undo step: the
// group opens at the first change and closes at teardown (while it is open the window refuses
// Undo and Redo). Main thread only.

#include "core/modelbase/MNObjectCollections.h"
#include "core/paint/MNColorsContainerDelegate.h"

#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {
class UndoManager;
}
class MNColor;
class MNColorHandle;
class MNColorsContainer;

class MNColorAdjustController : public platform::Object, public MNColorsContainerDelegate {
public:
    using ColorList = std::vector<std::shared_ptr<MNColor>>;
    using HandleList = std::vector<std::shared_ptr<MNColorHandle>>;

    static constexpr const char* kUndoContextLabel = "MNColorAdjustController";

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // YES when some object of the list, or some sub-object at any depth, uses a colour handle.
    static bool canAdjustColorsOfObjects(const MNBaseObjectList& objects);

    // make_shared + initWithObjectsAndUndoManager.
    static std::shared_ptr<MNColorAdjustController> create(const MNBaseObjectList& objects,
                                                           const std::shared_ptr<platform::UndoManager>& undoManager);
    // Collects the handles at once.
    void initWithObjectsAndUndoManager(const MNBaseObjectList& objects, const std::shared_ptr<platform::UndoManager>& undoManager);
    ~MNColorAdjustController() override;
    // Closes the undo group, lets go of everything and stops hearing the palettes; harmless twice.
    void teardown() override;

    const MNBaseObjectList& objects() const { return m_objects; }
    const std::shared_ptr<platform::UndoManager>& undoManager() const { return m_undoManager; }
    // The colours the collected handles show now, each once, in the order first met.
    const ColorList& allCollectedColors() const { return m_allCollectedColors; }
    const HandleList& allCollectedColorHandles() const { return m_allCollectedColorHandles; }
    // The colour a handle is adjusted from (none for a handle not collected).
    std::shared_ptr<MNColor> savedColorForColorHandle(const std::shared_ptr<MNColorHandle>& handle) const;
    bool undoGroupStarted() const { return m_undoGroupStarted; }

    // --- The three values; each ignored when unchanged, else every handle is adjusted.
    // Hues move by hueAdjust × 0.5 of a turn.
    double hueAdjust() const { return m_hueAdjust; }
    void setHueAdjust(double value);
    double saturationFactor() const { return m_saturationFactor; }
    void setSaturationFactor(double value);
    double brightnessAdjust() const { return m_brightnessAdjust; }
    void setBrightnessAdjust(double value);

    // --- Changes by hand, bracketed (the bracket may nest).
    void willBeginManualChangingColors();
    // The colour the changed handles point to now (the palette may have given them another).
    std::shared_ptr<MNColor> manuallyChangeColorToRAndGAndBAndA(const std::shared_ptr<MNColor>& color, double r, double g,
                                                                double b, double a);
    void didEndManualChangingColors();

    void colorsContainerDidChangeColors(const std::shared_ptr<MNColorsContainer>& container, const ColorList& colors) override;

    // How often the colour set was collected, for tests.
    std::int64_t collectCount() const { return m_collectCount; }

private:
    void collectColorHandlesFromObjects();
    void collectColorsFromHandles();
    void willMakeChange();
    void adjustColorHandles();
    void stopBeingDelegateOfContainers();
    void endUndoGroup();

    MNBaseObjectList m_objects;
    HandleList m_allCollectedColorHandles;
    std::unordered_map<const MNColorHandle*, std::shared_ptr<MNColorHandle>> m_allCollectedColorHandlesSet;
    ColorList m_allCollectedColors;
    std::vector<std::shared_ptr<MNColorsContainer>> m_allCollectedColorContainers;
    std::unordered_map<std::shared_ptr<MNColorHandle>, std::shared_ptr<MNColor>> m_handleToOriginalColorMap;
    std::shared_ptr<platform::UndoManager> m_undoManager;
    bool m_undoGroupStarted = false;
    double m_hueAdjust = 0;
    double m_brightnessAdjust = 0;
    double m_saturationFactor = 1;
    std::int64_t m_willBeginManualChangingColorsCallCount = 0;
    bool m_anyColorManuallyChanged = false;
    std::int64_t m_collectCount = 0;
};
