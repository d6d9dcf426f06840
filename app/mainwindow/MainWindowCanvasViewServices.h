#pragma once

// What the document window's canvas button bar asks of the canvas view: zoom, automatic fit,
// live zoom, rendering mode and whether the active canvas can show the smart grid. The canvas
// area answers it today; the canvas view takes it over.

#include "app/panels/ModifiersHelpEntryButtonBarView.h"

#include <cstdint>
#include <memory>
#include <optional>

class MNObjectsContainer;

class MainWindowCanvasViewServices {
public:
    virtual ~MainWindowCanvasViewServices() = default;

    virtual double zoomFactor() const = 0;
    virtual void setZoomFactor(double factor) = 0;
    virtual double minimumZoomFactor() const { return 0.1; }
    virtual double maximumZoomFactor() const { return 10; }
    virtual bool autoAdjustZoomSizeToFitIfViewIsResized() const = 0;
    virtual void setAutoAdjustZoomSizeToFitIfViewIsResized(bool adjust) = 0;
    virtual void willBeginLiveZoom() = 0;
    virtual void didEndLiveZoom() = 0;
    // 0 full, 1 pixel-aligned, 2 wireframe.
    virtual std::int64_t renderingMode() const = 0;
    virtual void setRenderingMode(std::int64_t mode) = 0;
    // Whether the layer of the active canvas can show the smart grid; none while that canvas
    // has no layer.
    virtual std::optional<bool> canDisplaySmartGridForActiveObjectsContainer() const { return std::nullopt; }
    // The canvas being edited, if any.
    virtual std::shared_ptr<MNObjectsContainer> activeObjectsContainer() const = 0;
    // The modifier-key help to show while the user drags, or none.
    virtual std::optional<ModifiersHelpEntryList> topmostModifiersHelpToDisplay() const = 0;
};
