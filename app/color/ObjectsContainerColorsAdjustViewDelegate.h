#pragma once

class ObjectsContainerColorsAdjustView;

// Told after the colours view rebuilt its swatches (its height may have changed).
class ObjectsContainerColorsAdjustViewDelegate {
public:
    virtual ~ObjectsContainerColorsAdjustViewDelegate() = default;
    virtual void objectsContainerColorsAdjustViewDidRebuild(ObjectsContainerColorsAdjustView& view) = 0;
};
