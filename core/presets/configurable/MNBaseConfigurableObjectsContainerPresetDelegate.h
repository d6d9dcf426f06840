#pragma once

// What a configurable preset tells the window that shows it: a marker was clicked, or one of
// its clipart slots wants a clipart chosen. Both have empty defaults, so a delegate answers only
// what it shows.

#include <memory>

class MNBaseConfigurableObjectsContainerPreset;
class MNBaseConfigurableObjectsContainerPresetPointOfInterest;

class MNBaseConfigurableObjectsContainerPresetDelegate {
public:
    virtual ~MNBaseConfigurableObjectsContainerPresetDelegate() = default;
    virtual void configurableObjectsContainerPresetPointOfInterestHasBeenClicked(
        MNBaseConfigurableObjectsContainerPreset& preset,
        const std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest>& pointOfInterest)
    {
        (void)preset;
        (void)pointOfInterest;
    }
    // Whether the delegate shows a clipart chooser at all: without one a clipart request
    // remembers no object.
    virtual bool respondsToConfigurableObjectsContainerPresetRequestsClipart() const { return false; }
    virtual void configurableObjectsContainerPresetRequestsClipart(MNBaseConfigurableObjectsContainerPreset& preset)
    {
        (void)preset;
    }
};
